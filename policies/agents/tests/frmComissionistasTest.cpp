// The agents of a contract and one agent's terms, driven headless as a user does.
#include "policies/agents/frmComissionistas.h"
#include "policies/agents/frmComissionistasDetalhe.h"

#include "db/testing/ForwardingSession.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/Pointer.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using core::Variant;
using policies::Data;
using policies::frmComissionistas;
using policies::frmComissionistasDetalhe;
namespace tk = ui::testkit;

namespace {

std::string refused; // the fragment the refusing backend refuses; nothing while empty

class Agents : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    tk::PromptScript prompts;
    com::standins::testkit::ErrorCapture capture;
    std::shared_ptr<frmComissionistas> list;
    std::unique_ptr<dbschema::BackendWrap> refusing;
    long contract = 0;

    void SetUp() override
    {
        refused.clear();
        for (const char* sql : {
                 "SET IDENTITY_INSERT tbContactos ON",
                 "INSERT INTO tbContactos (contacto_id, nome_union) VALUES (1, 'Cliente')",
                 "INSERT INTO tbContactos (contacto_id, nome_union) VALUES (201, 'Ana Ferreira')",
                 "INSERT INTO tbContactos (contacto_id, nome_union) VALUES (202, 'Carlos Mendes')",
                 "INSERT INTO tbContactos (contacto_id, nome_union) VALUES (203, 'Duarte Lopes')",
                 "SET IDENTITY_INSERT tbContactos OFF",
                 "INSERT INTO tbComissionistas (contacto_id) VALUES (201)",
                 "INSERT INTO tbComissionistas (contacto_id) VALUES (202)",
                 "INSERT INTO tbComissionistas (contacto_id) VALUES (203)",
                 "INSERT INTO tbComissionistas_Bases (descrit, predef) VALUES ('Prémio simples', 1)",
                 "INSERT INTO tbComissionistas_Bases (descrit, predef) VALUES ('Comissão de mediação', 0)",
                 "INSERT INTO tbComissionistas_Comissoes_Tipos (descrit) VALUES ('Angariação')",
                 "INSERT INTO tbComissionistas_Comissoes_Tipos (descrit) VALUES ('Renovação')",
                 "INSERT INTO tbComissionistas_Comissoes_Tipos (descrit) VALUES ('Campanha')",
                 // Ana: type 1 with limits and a reduction, type 2 without a reduction and without limits.
                 "INSERT INTO tbComissionistas_Comissoes (contacto_id, tipo_id, base_id, comissao, reducao_base_id, "
                 "reducao_comissao, franquia, maximo, minimo) VALUES (201, 1, 2, 0.1, 1, 0.02, 0, 500, 5)",
                 "INSERT INTO tbComissionistas_Comissoes (contacto_id, tipo_id, base_id, comissao, reducao_base_id, "
                 "reducao_comissao, franquia, maximo, minimo) VALUES (201, 2, 1, 0.08, NULL, NULL, NULL, NULL, NULL)",
                 // Carlos: type 3 only.
                 "INSERT INTO tbComissionistas_Comissoes (contacto_id, tipo_id, base_id, comissao, franquia) "
                 "VALUES (202, 3, 1, 0.125, 10)",
             })
            component.Execute(sql);
        contract = Contract("'123'");
        component.GrantContract(contract);
    }
    void TearDown() override
    {
        for (int i = 0; i < 8; ++i) {
            ui::Form* f = ui::Screen.ActiveForm();
            if (!f || (f->Name() != "frmComissionistasDetalhe" && f->Name() != "frmComissionistas")) break;
            ui::Unload(*f);
            tk::ProcessEvents(0);
        }
        if (list && list->IsLoaded()) ui::Unload(*list);
        tk::ProcessEvents(0);
    }

    long Contract(const std::string& number, long holder = 1)
    {
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze (apolice_no, contacto_id) VALUES (" +
                                         number + ", " + std::to_string(holder) + ")");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                          std::to_string(id));
        return id;
    }
    long Agent(long contacto, const std::string& more = "", const std::string& values = "", long on = 0)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id" +
                                more + ") VALUES (" + std::to_string(on ? on : contract) + ", " +
                                std::to_string(contacto) + values + ")");
    }
    void Grant(const std::string& right)
    {
        component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" + right +
                          "', '', '" + policies::testing::ConnectedComponent::GroupCode + "1')");
        Data.namedRights.clear(); // read again at the next check
    }
    void OpenList(long on = 0)
    {
        list = std::make_shared<frmComissionistas>();
        list->Apolice_Main_ID = on ? on : contract;
        list->Show(ui::vbModeless);
        tk::ProcessEvents(10);
    }
    // The agent window opened last.
    frmComissionistasDetalhe* Detail()
    {
        tk::ProcessEvents(10);
        ui::Form* f = ui::Screen.ActiveForm();
        return f && f->Name() == "frmComissionistasDetalhe" && f->Visible() ? static_cast<frmComissionistasDetalhe*>(f)
                                                                             : nullptr;
    }
    frmComissionistasDetalhe* OpenDetail(long comissaoId)
    {
        auto w = std::make_shared<frmComissionistasDetalhe>();
        if (list) w->OwnerForm = list;
        w->Comissao_ID = comissaoId;
        w->Apolice_Main_ID = contract;
        w->Show(ui::vbModeless);
        tk::ProcessEvents(10);
        return w.get();
    }
    std::string Row(long comissaoId)
    {
        db::Recordset rs(component.database.Connection(),
                         "SELECT * FROM tbClientes_Rarireze_Comissoes WHERE comissao_id = " + std::to_string(comissaoId));
        if (rs.EOF()) return "none";
        std::string out;
        for (const char* c : {"comissionista_id", "tipo_id", "base_id", "comissao", "reducao_base_id",
                              "reducao_comissao", "franquia", "maximo", "minimo"}) {
            const Variant v = rs[c].Value();
            out += (out.empty() ? "" : " ") + (v.IsNull() ? std::string("Null") : core::CStr(v));
        }
        return out;
    }
    long Count()
    {
        return core::CLng(component.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Comissoes"));
    }
    static std::string Selected(const ui::ComboBox& c) { return c.ListIndex() < 0 ? "" : c.List(c.ListIndex()); }
    static std::vector<std::string> Texts(const ui::ListItem& item)
    {
        std::vector<std::string> out{item.Text()};
        for (int i = 1; i <= 7; ++i) out.push_back(item.SubItems(i));
        return out;
    }
    // Leaves a box with a typed text, through the focus as a user does.
    static void TypeInto(ui::TextBox& box, const std::string& text, ui::Control& next)
    {
        tk::FocusTo(box);
        box.SetText("");
        tk::Type(box, text);
        tk::FocusTo(next);
    }
    void UseRefusingBackend()
    {
        refusing = std::make_unique<dbschema::BackendWrap>(
            dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                return std::unique_ptr<db::Session>(
                    std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refused));
            });
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
    }
};

TEST_F(Agents, TheListShowsEachAgentsTermsAndItsHeader)
{
    const long other = Contract("'456'", 999);
    const long none = Contract("NULL");
    const struct
    {
        long on;
        const char* header;
    } headers[] = {{contract, "Apólice Nº 123 (Cliente)"}, {other, "Apólice Nº 456"}, {none, "Apólice Nº "}};
    for (const auto& h : headers) {
        OpenList(h.on);
        EXPECT_EQ(list->PDescrit.Caption(), h.header);
        EXPECT_EQ(list->ListView1.ListItems().Count(), 0);
        ui::Unload(*list);
    }

    const long full = Agent(201, ", base_id, comissao, reducao_base_id, reducao_comissao, franquia, maximo, minimo",
                            ", 1, 0.125, 2, 0.02, 1234.5, 500, 5");
    const long bare = Agent(999, ", base_id, comissao", ", 77, NULL");
    OpenList();
    EXPECT_EQ(list->Caption(), "Comissionistas");
    ASSERT_EQ(list->ListView1.ListItems().Count(), 2);
    auto& items = list->ListView1.ListItems();
    EXPECT_EQ(Texts(items("#" + std::to_string(full))),
              (std::vector<std::string>{"Ana Ferreira", "Prémio simples", "12,50 %", "Comissão de mediação", "2,00 %",
                                        "1.234,50", "500,00", "5,00"}));
    EXPECT_EQ(Texts(items("#" + std::to_string(bare))),
              (std::vector<std::string>{" ", " ", " ", " - - - ", " - - - ", " - - - ", " - - - ", " - - - "}));
    EXPECT_EQ(list->ListView1.ColumnHeaders()(3).Alignment(), ui::lvwColumnRight);
    EXPECT_EQ(list->ListView1.ColumnHeaders()(1).Width(), 4000);

    // Fill(id) rewrites that row only; Fill(0) rebuilds the list.
    component.Execute("UPDATE tbClientes_Rarireze_Comissoes SET comissao = 0.05, maximo = NULL");
    const long added = Agent(202);
    long id = full;
    list->Fill(id);
    EXPECT_EQ(items("#" + std::to_string(full)).SubItems(2), "5,00 %");
    EXPECT_EQ(items("#" + std::to_string(full)).SubItems(6), " - - - ");
    EXPECT_EQ(items("#" + std::to_string(bare)).SubItems(2), " ");
    EXPECT_EQ(items.Count(), 2);
    id = 0;
    list->Fill(id);
    EXPECT_EQ(items.Count(), 3);
    EXPECT_TRUE(items.Exists("#" + std::to_string(added)));
    EXPECT_EQ(items("#" + std::to_string(bare)).SubItems(2), "5,00 %");
    EXPECT_TRUE(capture.Reports().empty());

    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(*list, std::string(LUMENO_ARTIFACTS_DIR) + "/frmComissionistas.png"));
}

TEST_F(Agents, ThePopupOffersOpenAndRemoveOnlyForARowClicked)
{
    Agent(201);
    Agent(202);
    OpenList();
    ui::ListView& lv = list->ListView1;
    ui::ListItem& row = lv.ListItems()(1);
    const double emptyY = lv.Height() - 300;
    const struct
    {
        const char* what;
        std::function<void()> mouse;
        bool enabled;
    } cases[] = {
        {"a right click on a row", [&] { tk::ClickItem(lv, row, ui::vbRightButton); }, true},
        {"a right click on empty space", [&] { tk::ClickAt(lv, 600, emptyY, ui::vbRightButton); }, false},
        {"a left click on a row, then a right click on empty space",
         [&] {
             tk::ClickItem(lv, row);
             tk::ClickAt(lv, 600, emptyY, ui::vbRightButton);
         },
         false},
        {"a key onto a row, then a right click on empty space",
         [&] {
             tk::ClickItem(lv, row);
             tk::PressKey(lv, ui::vbKeyDown);
             tk::ClickAt(lv, 600, emptyY, ui::vbRightButton);
         },
         false},
    };
    for (const auto& c : cases) {
        prompts.ChoosePopup("mnFicheiro", "");
        c.mouse();
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        EXPECT_EQ(list->mnAbrir.Enabled(), c.enabled) << c.what;
        EXPECT_EQ(list->mnRemover.Enabled(), c.enabled) << c.what;
        EXPECT_TRUE(list->mnNovo.Enabled()) << c.what;
    }

    // A double click opens the row; the toolbar's keys run their commands.
    tk::ClickItem(lv, row);
    tk::DoubleClick(lv);
    tk::ProcessEvents(10);
    ASSERT_TRUE(Detail());
    EXPECT_EQ(Detail()->Comissao_ID, core::CLng(Variant(row.Key().substr(1))));
    ui::Unload(*Detail());
    tk::ClickButton(list->Toolbar2, "btNovo");
    ASSERT_TRUE(Detail());
    EXPECT_EQ(Detail()->Comissao_ID, 0);
    EXPECT_EQ(Detail()->Apolice_Main_ID, contract);
    EXPECT_EQ(Detail()->OwnerForm.lock(), list);
    ui::Unload(*Detail());
    tk::ClickButton(list->Toolbar2, "btAbrir");
    ASSERT_TRUE(Detail());
    ui::Unload(*Detail());
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para apagar este registo");
    tk::ClickButton(list->Toolbar2, "btRemover");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(list->Toolbar2.Buttons()("btNovo").Caption(), "Novo      ");
}

TEST_F(Agents, RemovingNeedsBothRightsAndAYes)
{
    const long ana = Agent(201);
    const long carlos = Agent(202);
    OpenList();
    // A press on Carlos slid over Ana leaves Carlos highlighted: the removal is about him.
    tk::SlideItem(list->ListView1, list->ListView1.ListItems()("#" + std::to_string(carlos)),
                  list->ListView1.ListItems()("#" + std::to_string(ana)));

    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para apagar este registo, contacte o administrador");
    list->mnRemover_Click();
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbCritical | ui::vbSystemModal);

    Grant("#0042");
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo, contacte");
    list->mnRemover_Click();

    component.GrantContract(contract);
    prompts.AnswerMsgBox(ui::vbNo, "Deseja mesmo remover o comissionista Carlos Mendes?");
    list->mnRemover_Click();
    EXPECT_EQ(prompts.Shown().back().title, "Remover Comissionista");
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(list->ListView1.ListItems().Count(), 2);

    prompts.AnswerMsgBox(ui::vbYes, "Deseja mesmo remover o comissionista Carlos Mendes?");
    list->mnRemover_Click();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Row(carlos), "none");
    EXPECT_NE(Row(ana), "none");
    ASSERT_EQ(list->ListView1.ListItems().Count(), 1);
    EXPECT_EQ(list->ListView1.ListItems()(1).Text(), "Ana Ferreira");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Agents, ANewAgentStartsOnTheTypeOfItsPlaceAndItsConfiguration)
{
    // n agents on the contract: 0 gives the first type, 1 and 2 the next, 3 or more the last (3 types).
    const struct
    {
        int agents;
        const char* type;
    } cases[] = {{0, "Angariação"}, {1, "Renovação"}, {2, "Campanha"}, {4, "Campanha"}};
    for (const auto& c : cases) {
        component.Execute("DELETE FROM tbClientes_Rarireze_Comissoes");
        for (int i = 0; i < c.agents; ++i) Agent(900 + i);
        auto* w = OpenDetail(0);
        // Ana comes first; her configurations are of types 1 and 2.
        EXPECT_EQ(Selected(w->FXComissionista_ID), "Ana Ferreira") << c.agents;
        const std::string type = c.type;
        if (type == "Angariação") {
            EXPECT_EQ(Selected(w->FXTipo_ID), "Angariação");
            EXPECT_EQ(Selected(w->FXBase_ID), "Comissão de mediação");
            EXPECT_EQ(w->FXComissao.Text(), "10,00 %");
            EXPECT_EQ(w->FXFranquia_C.Value(), ui::vbUnchecked);
            EXPECT_EQ(w->FXFranquia.Text(), "0,00");
            EXPECT_EQ(w->FXMaximo.Text(), "500,00");
            EXPECT_EQ(w->FXMinimo.Text(), "5,00");
            EXPECT_EQ(Selected(w->FXReducao_Base_ID), "Prémio simples");
            EXPECT_EQ(w->FXReducao_Comissao.Text(), "2,00 %");
        } else if (type == "Renovação") {
            EXPECT_EQ(Selected(w->FXTipo_ID), "Renovação") << "a configuration without reduction is recognised";
            EXPECT_EQ(w->FXComissao.Text(), "8,00 %");
            EXPECT_EQ(w->FXMaximo_C.Value(), ui::vbChecked);
            EXPECT_TRUE(w->FXMaximo.Locked());
            EXPECT_EQ(w->FXMaximo.Text(), "");
            EXPECT_EQ(Selected(w->FXReducao_Base_ID), "");
        } else {
            // No configuration of that type: the defaults, which match nothing.
            EXPECT_EQ(Selected(w->FXTipo_ID), "") << c.agents;
            EXPECT_EQ(Selected(w->FXBase_ID), "Prémio simples");
            EXPECT_EQ(w->FXComissao.Text(), "0,00 %");
            for (auto* check : {&w->FXFranquia_C, &w->FXMinimo_C, &w->FXMaximo_C})
                EXPECT_EQ(check->Value(), ui::vbChecked);
        }
        ui::Unload(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Agents, AnExistingRowShowsItsTermsAndTheMatchSettlesItsType)
{
    const long ana = Agent(201, ", tipo_id, base_id, comissao, franquia, maximo, minimo", ", 3, 1, 0.08, 12.5, NULL, 0");
    auto* w = OpenDetail(ana);
    EXPECT_EQ(w->Caption(), "Comissionista");
    EXPECT_EQ(Selected(w->FXComissionista_ID), "Ana Ferreira");
    EXPECT_EQ(Selected(w->FXTipo_ID), "") << "type 3 stored, but the values are no configuration of Ana's";
    EXPECT_EQ(w->FXComissao.Text(), "8,00 %");
    EXPECT_EQ(w->FXFranquia_C.Value(), ui::vbUnchecked);
    EXPECT_EQ(w->FXFranquia.Text(), "12,50");
    EXPECT_EQ(w->FXMaximo_C.Value(), ui::vbChecked);
    EXPECT_EQ(w->FXMinimo_C.Value(), ui::vbUnchecked);
    EXPECT_EQ(w->FXMinimo.Text(), "0,00");
    ui::Unload(*w);

    component.Execute("UPDATE tbClientes_Rarireze_Comissoes SET tipo_id = 1, franquia = NULL, minimo = NULL");
    w = OpenDetail(ana);
    EXPECT_EQ(Selected(w->FXTipo_ID), "Renovação") << "the values are Ana's type 2";
}

TEST_F(Agents, ApplyingAndMatchingConfigurations)
{
    Grant("#0019");
    Grant("#0040");
    auto* w = OpenDetail(0);
    ASSERT_EQ(Selected(w->FXTipo_ID), "Angariação");
    const struct
    {
        const char* what;
        std::function<void()> act;
        const char* type;
        const char* comissao;
    } cases[] = {
        {"choosing type 2 applies it", [&] { tk::ChooseItem(w->FXTipo_ID, 1); }, "Renovação", "8,00 %"},
        {"changing the rate clears the type", [&] { TypeInto(w->FXComissao, "9", w->FXFranquia_C); }, "", "9,00 %"},
        {"back to the configured rate finds it again", [&] { TypeInto(w->FXComissao, "8", w->FXFranquia_C); },
         "Renovação", "8,00 %"},
        {"unticking a limit gives 0, which a null limit does not match",
         [&] { tk::Click(w->FXFranquia_C); }, "", "8,00 %"},
        {"ticking it again gives null", [&] { tk::Click(w->FXFranquia_C); }, "Renovação", "8,00 %"},
        {"choosing type 1 applies it", [&] { tk::ChooseItem(w->FXTipo_ID, 0); }, "Angariação", "10,00 %"},
        {"Delete in the reduction base clears it and the reduction",
         [&] { tk::PressKey(w->FXReducao_Base_ID, ui::vbKeyDelete, ui::vbShiftMask); }, "", "10,00 %"},
        {"a type the agent lacks changes nothing, and stays shown", [&] { tk::ChooseItem(w->FXTipo_ID, 2); },
         "Campanha", "10,00 %"},
        {"12,345 is kept as 0,1235", [&] { TypeInto(w->FXComissao, "12,345", w->FXFranquia_C); }, "", "12,35 %"},
    };
    for (const auto& c : cases) {
        c.act();
        tk::ProcessEvents(0);
        EXPECT_EQ(Selected(w->FXTipo_ID), c.type) << c.what;
        EXPECT_EQ(w->FXComissao.Text(), c.comissao) << c.what;
    }
    EXPECT_EQ(Selected(w->FXReducao_Base_ID), "");
    EXPECT_EQ(w->FXReducao_Comissao.Text(), "0,00 %");
    EXPECT_EQ(w->FXComissao.Tag(), "0,1235");

    // What is compared is what is stored: saved, the row matches a configuration holding it.
    component.Execute("INSERT INTO tbComissionistas_Comissoes (contacto_id, tipo_id, base_id, comissao, "
                      "reducao_base_id, reducao_comissao, franquia, maximo, minimo) VALUES (201, 3, 2, 0.1235, NULL, "
                      "0, 0, 500, 5)");
    w->Tipos_Check();
    EXPECT_EQ(Selected(w->FXTipo_ID), "Campanha");
    tk::Click(w->Command1);
    EXPECT_EQ(Row(core::CLng(component.Scalar("SELECT MAX(comissao_id) FROM tbClientes_Rarireze_Comissoes"))),
              "201 3 2 0,1235 Null 0 0 500 5");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Agents, SaveRefusalsComeInOrderAndLeaveTheWindowAsItWas)
{
    const long carlos = Agent(202, ", tipo_id, base_id, comissao, franquia", ", 3, 1, 0.125, 10");
    const struct
    {
        const char* what;
        std::function<void(frmComissionistasDetalhe&)> setup;
        long comissaoId;
        const char* message;
        bool security;
    } cases[] = {
        {"the contract right", [&](auto&) { component.Execute("DELETE FROM tbClientes_Rarireze_Permitions"); }, 0,
         "Não tem permissões para alterar (ou gravar) este registo", true},
        {"no agent", [](auto& w) { w.FXComissionista_ID.SetListIndex(-1); }, 0,
         "Tem de selecionar um dos comissionistas.", false},
        {"rate 0", [&](auto& w) { TypeInto(w.FXComissao, "0", w.FXFranquia_C); }, 0,
         "Não pode definir a comissão com o valor zero (0).", false},
        {"no type without #0019", [&](auto& w) { TypeInto(w.FXComissao, "3", w.FXFranquia_C); }, 0,
         "Não tem permissões para especificar comissões diferentes das pré-configuradas", true},
        {"a new row without #0040", [](auto&) {}, 0, "Não tem permissões para registar este registo", true},
        {"an existing row without #0041", [&](auto&) { Grant("#0040"); }, carlos,
         "Não tem permissões para modificar este registo", true},
        {"a new row for an agent on the contract",
         [&](auto& w) {
             w.FXComissionista_ID.SetListIndex(1);
             w.FXTipo_ID.SetListIndex(2);
         },
         0,
         "Não pode adicionar este comissionista porque já existe neste contrato de apólice.", false},
        {"an existing row changed to an agent on the contract",
         [&](auto& w) {
             Grant("#0041");
             Agent(201);
             w.FXComissionista_ID.SetListIndex(0);
             w.FXTipo_ID.SetListIndex(0);
         },
         carlos, "Não pode adicionar este comissionista porque já existe neste contrato de apólice.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        component.GrantContract(contract);
        auto* w = OpenDetail(c.comissaoId);
        c.setup(*w);
        const std::string before = Row(carlos);
        const long count = Count();
        const std::string comissao = w->FXComissao.Tag();
        prompts.AnswerMsgBox(ui::vbOK, c.message);
        tk::Click(w->Command1);
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(prompts.Shown().back().title, c.security ? "Sistema de Segurança" : "Comissionista");
        EXPECT_TRUE(w->IsLoaded());
        EXPECT_EQ(w->FXComissao.Tag(), comissao);
        EXPECT_EQ(Row(carlos), before);
        EXPECT_EQ(Count(), count);
        ui::Unload(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Agents, OkWritesAndRefreshesTheListCancelWritesNothing)
{
    Grant("#0040");
    Grant("#0041");
    const long carlos = Agent(202, ", tipo_id, base_id, comissao, franquia", ", 3, 1, 0.125, 10");
    OpenList();

    auto* w = OpenDetail(0);
    TypeInto(w->FXComissao, "7", w->FXFranquia_C);
    tk::Click(w->Command2);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(Count(), 1);

    // Ana through her type 1: the list is rebuilt with her row selected.
    w = OpenDetail(0);
    ASSERT_EQ(Selected(w->FXTipo_ID), "Renovação") << "the second agent gets the second type";
    tk::ChooseItem(w->FXTipo_ID, 0);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/frmComissionistasDetalhe.png"));
    tk::Click(w->Command1);
    EXPECT_FALSE(w->IsLoaded());
    const long ana = core::CLng(component.Scalar("SELECT MAX(comissao_id) FROM tbClientes_Rarireze_Comissoes"));
    EXPECT_EQ(Row(ana), "201 1 2 0,1 1 0,02 0 500 5");
    ASSERT_EQ(list->ListView1.ListItems().Count(), 2);
    ASSERT_TRUE(list->ListView1.SelectedItem());
    EXPECT_EQ(list->ListView1.SelectedItem()->Key(), "#" + std::to_string(ana));

    // Carlos's row changed to terms of no configuration: only that row is rewritten.
    Grant("#0019");
    w = OpenDetail(carlos);
    EXPECT_EQ(Selected(w->FXTipo_ID), "Campanha");
    TypeInto(w->FXComissao, "15", w->FXFranquia_C);
    tk::Click(w->Command1);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(Row(carlos), "202 Null 1 0,15 Null Null 10 Null Null");
    EXPECT_EQ(list->ListView1.ListItems()("#" + std::to_string(carlos)).SubItems(2), "15,00 %");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Agents, ARefusedWriteLeavesTheTableAndTheWindow)
{
    Grant("#0019");
    Grant("#0040");
    Grant("#0041");
    const long carlos = Agent(202, ", tipo_id, base_id, comissao", ", 3, 1, 0.125");
    UseRefusingBackend();
    for (const char* fragment : {"INSERT INTO tbClientes_Rarireze_Comissoes", "SELECT @@Identity",
                                 "UPDATE tbClientes_Rarireze_Comissoes"}) {
        SCOPED_TRACE(fragment);
        const bool update = std::string(fragment).rfind("UPDATE", 0) == 0;
        auto* w = OpenDetail(update ? carlos : 0);
        TypeInto(w->FXComissao, "4", w->FXFranquia_C);
        refused = fragment;
        tk::Click(w->Command1);
        refused.clear();
        EXPECT_TRUE(w->IsLoaded());
        EXPECT_EQ(Count(), 1);
        EXPECT_EQ(Row(carlos), "202 3 1 0,125 Null Null Null Null Null");
        EXPECT_EQ(Data.SqlServer().TransactionCount(), 0);
        ui::Unload(*w);
    }
    ASSERT_EQ(capture.Reports().size(), 3u);
    EXPECT_EQ(capture.Reports()[0].project, "Recibos");
    EXPECT_EQ(capture.Reports()[0].procedure, "Command1_Click");
}

} // namespace
