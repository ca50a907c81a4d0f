// Saving the policy window: its change flags, the save chain, the term's writer (checks, state,
// columns, propagation, agents, view rights) and the rights tab, against a fixture catalog.
#include "policies/policy_window/frmApolice.h"

#include "common/modControls.h"
#include "common/modSQLConnection.h"
#include "db/testing/ForwardingSession.h"
#include "db/testing/InterleavedWriter.h"
#include "db/testing/TestEngine.h"
#include "db/testing/StatementLog.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/policy_window/frmApolice_Menus.h"

#include <gtest/gtest.h>

using namespace policies;
using core::Variant;

namespace {

// ---- A notification pop-up that records what it was asked to show ----
std::vector<std::string> noticesShown;

class FakeNotice : public com::Class<FakeNotice>
{
public:
    const char* ClassName() const override { return "NotificationPopup"; }
    static const com::DispatchTable<FakeNotice>& Members()
    {
        static const com::DispatchTable<FakeNotice> table{com::Method("ShowNotice", &FakeNotice::ShowNotice)};
        return table;
    }
    void ShowNotice(Variant& a, Variant& title, Variant& text, Variant& owner, Variant& code, Variant& b)
    {
        noticesShown.push_back(core::CStr(title) + "|" + core::CStr(text) + "|" + core::CStr(code));
    }
};

// ---- A backend that refuses the n-th statement (or row write) of the connections it opens ----
struct Refusal
{
    long countdown = 0; // 0: refuse nothing
    long seen = 0;
    void Check()
    {
        ++seen;
        if (countdown > 0 && --countdown == 0) throw db::DbError(50000, "Instrução recusada (teste)", 50000, "");
    }
};
Refusal refusal;

class RefusingSession : public dbschema::ForwardingSession
{
public:
    using ForwardingSession::ForwardingSession;
    long Execute(std::string_view text, const std::vector<Variant>& p,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        // The probe's question and the shared right checks (which fail closed, with their own message)
        // are not the writer's statements.
        const bool own = text.find("@@TRANCOUNT") == std::string_view::npos &&
                         text.find("tbGroups_Users_Links") == std::string_view::npos &&
                         text.find("tbSecurityPolicies") == std::string_view::npos &&
                         text.find("_Permitions WHERE (") == std::string_view::npos;
        if (own) refusal.Check();
        return ForwardingSession::Execute(text, p, onRows, forUpdate);
    }
    db::RowKey InsertRow(const std::string& t, bool temp, const db::ColumnValues& v) override
    {
        refusal.Check();
        return ForwardingSession::InsertRow(t, temp, v);
    }
    bool UpdateRow(const std::string& t, bool temp, db::RowKey& id, const db::ColumnValues& v,
                   const std::vector<std::pair<std::string, db::RawValue>>& o) override
    {
        refusal.Check();
        return ForwardingSession::UpdateRow(t, temp, id, v, o);
    }
    bool DeleteRow(const std::string& t, bool temp, const db::RowKey& id) override
    {
        refusal.Check();
        return ForwardingSession::DeleteRow(t, temp, id);
    }
};

// Contacts: the client 1 (user code $0301), staff 201 ($0201) and 202 ($0202), introducer 211
// ($0211), insurers 101 and 102, the brokerage 301 with an office.
class SaveWindow : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    com::ScopedClass notice{"Teste.NotificationPopup", [] { return std::make_shared<FakeNotice>(); },
                            frmApolice::NotificationPopupClassId};
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();
    long ramo = 0, produto = 0, balcao = 0, forma = 0, forma2 = 0, local = 0, anual = 0, temporario = 0;

    void SetUp() override
    {
        noticesShown.clear();
        refusal = {};
        component.Execute("SET IDENTITY_INSERT tbContactos ON");
        for (const auto& [id, name] : std::initializer_list<std::pair<int, const char*>>{{1, "Maria Santos"},
                                                                                         {101, "Atlântida Seguros"},
                                                                                         {102, "Lusa Previdente"},
                                                                                         {201, "Ana Ferreira"},
                                                                                         {202, "Carlos Mendes"},
                                                                                         {211, "Paulo Sequeira"},
                                                                                         {301, "Velmor Mediação"}})
            component.Execute("INSERT INTO tbContactos (contacto_id, nome_union) VALUES (" + std::to_string(id) +
                              ", '" + name + "')");
        component.Execute("SET IDENTITY_INSERT tbContactos OFF");
        for (const char* sql :
             {"INSERT INTO tbSeguradoras (contacto_id) VALUES (101)",
              "INSERT INTO tbSeguradoras (contacto_id) VALUES (102)",
              "INSERT INTO tbColaboradores (contacto_id) VALUES (201)",
              "INSERT INTO tbColaboradores (contacto_id) VALUES (202)",
              "INSERT INTO tbOutsourcing (contacto_id) VALUES (211)",
              "INSERT INTO tbEmpresas (contacto_id, descrit) VALUES (301, 'Velmor')",
              "INSERT INTO tbClientes (contacto_id, comercial_id, executivo_id, origem_id) VALUES (1, "
              "202, 201, 211)"})
            component.Execute(sql);
        for (const auto& [contacto, code] : std::initializer_list<std::pair<int, const char*>>{
                 {1, "$0301"}, {201, "$0201"}, {202, "$0202"}, {211, "$0211"}})
            component.Execute("INSERT INTO tbUsers (descrit, code, contacto_id) VALUES ('u" + std::string(code) +
                              "', '" + code + "', " + std::to_string(contacto) + ")");
        balcao =
            component.Insert("INSERT INTO tbContactos_Moradas (contacto_id, descrit, morada) VALUES (301, 'Porto', "
                             "'Rua de Júlio Dinis, 240')");
        const long auto_ = component.Insert("INSERT INTO tbRamos (descrit) VALUES ('Automóvel')");
        ramo = component.Insert("INSERT INTO tbSeguradoras_Ramos (seguradora_id, ramo_descrit_id) VALUES (101, " +
                                std::to_string(auto_) + ")");
        produto =
            component.Insert("INSERT INTO tbSeguradoras_Produtos (seguradora_id, ramo_id, descrit) VALUES (101, " +
                             std::to_string(ramo) + ", 'Auto Particular')");
        forma = component.Insert("INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit) VALUES ('Anual')");
        forma2 = component.Insert("INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit) VALUES ('Semestral')");
        local = component.Insert("INSERT INTO tbClientes_Rarireze_Locais_Pagamento (descrit) VALUES ('Mediador')");
        anual = component.Insert("INSERT INTO tbClientes_Rarireze_Duracoes (descrit) VALUES ('Ano e seguintes')");
        temporario = component.Insert("INSERT INTO tbClientes_Rarireze_Duracoes (descrit) VALUES ('Temporário')");
    }
    void TearDown() override
    {
        // The closing questions about what a test left unsaved are not what these tests check.
        window->AbortExit = true;
        if (window->IsLoaded()) ui::Unload(*window);
    }

    // A complete term of client 1 with insurer 101; extra columns and values override the defaults.
    long Term(std::map<std::string, std::string> values = {}, bool grant = true, const std::string& rights = "1111")
    {
        std::map<std::string, std::string> row = {
            {"contacto_id", "1"},
            {"seguradora_id", "101"},
            {"ramo_id", std::to_string(ramo)},
            {"produto_id", std::to_string(produto)},
            {"forma_pagamento_id", std::to_string(forma)},
            {"local_pagamento_id", std::to_string(local)},
            {"duracao_id", std::to_string(temporario)},
            {"data_inicio", "'2025-01-01'"},
            {"data_termo", "'2025-12-31'"},
            {"apolice_no", "'AP-1'"},
            {"tipo_id", "1"},
            {"nvigor", "0"},
            {"created_by", "'outro'"},
        };
        for (auto& [k, v] : values)
            row[k] = v;
        std::string columns, list;
        for (auto& [k, v] : row) {
            columns += (columns.empty() ? "" : ", ") + k;
            list += (list.empty() ? "" : ", ") + v;
        }
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze (" + columns + ") VALUES (" + list + ")");
        if (!row.count("apolice_main_id"))
            component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                              std::to_string(id));
        if (grant) component.GrantContract(id, rights);
        return id;
    }
    bool Open(long id)
    {
        window->Working = false;
        window->IsNew = false;
        window->Apolice_ID = id;
        window->Username = component.user;
        return window->Fill();
    }
    std::string Column(long term, const std::string& column)
    {
        const Variant v = component.Scalar("SELECT " + column +
                                           " FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term));
        if (v.IsNull()) return "Null";
        if (v.IsDate()) return core::Format(v, "yyyy-mm-dd");
        return core::CStr(v);
    }
    std::string Text(const std::string& sql)
    {
        const Variant v = component.Scalar(sql);
        return v.IsNull() ? "Null" : v.IsEmpty() ? "Empty" : core::CStr(v);
    }
    long Count(const std::string& sql) { return core::CLng(component.Scalar("SELECT COUNT(*) FROM " + sql)); }
    void Grant(const std::string& right)
    {
        component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" + right +
                          "', '', '" + policies::testing::ConnectedComponent::GroupCode + "1')");
    }
    // Everything the term's writer may touch, as one text.
    std::string Snapshot()
    {
        std::string out;
        const auto dump = [&](const std::string& sql) {
            db::Recordset rs(component.database.Connection(), sql);
            for (; !rs.EOF(); rs.MoveNext()) {
                for (long i = 0; i < rs.Fields().Count(); ++i) {
                    const Variant v = rs.Fields(i).Value();
                    out += (v.IsNull() ? std::string("~") : core::CStr(v)) + ",";
                }
                out += "\n";
            }
        };
        dump("SELECT * FROM tbClientes_Rarireze ORDER BY apolice_id");
        dump("SELECT * FROM tbClientes_Rarireze_Obs ORDER BY obs_id");
        dump("SELECT * FROM tbClientes_Rarireze_Comissoes ORDER BY comissao_id");
        dump("SELECT * FROM tbClientes_Rarireze_Permitions ORDER BY permition_id");
        dump("SELECT * FROM tbGuias_Details ORDER BY guia_detail_id");
        return out;
    }
    // The opening's timers have run: nothing but the save touches the connection any more.
    void Settle()
    {
        ui::testkit::ProcessEvents(30);
        for (ui::Timer* t : {&window->Timer1, &window->Timer2, &window->Timer3})
            t->SetEnabled(false);
    }
    // The shared connection reopened over the refusing backend.
    std::unique_ptr<dbschema::BackendWrap> refusing;
    void UseRefusingBackend()
    {
        refusing = std::make_unique<dbschema::BackendWrap>(
            dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                return std::unique_ptr<db::Session>(std::make_unique<RefusingSession>(engine.Open(settings)));
            });
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
    }
};

TEST_F(SaveWindow, TheSignsShowWhetherAnySectionIsPending)
{
    const long id = Term();
    ASSERT_TRUE(Open(id));
    window->Show();
    window->TabStrip2.Tabs()(1).SetSelected(true);
    auto image = [&] { return window->Toolbar1.Buttons()("btGravar").Image(); };
    auto menu = [&] { return window->Menus()->mnGravar.Enabled(); };
    EXPECT_EQ(image(), 1);
    EXPECT_FALSE(menu());

    window->SetChanged(true);
    EXPECT_EQ(image(), 16);
    EXPECT_TRUE(menu());
    EXPECT_FALSE(window->FXApolice_Verified.Visible());
    // Another section written clean leaves the term pending, and shows it.
    window->SetCobert_Changed(false);
    EXPECT_TRUE(window->Changed());
    EXPECT_EQ(image(), 16);
    EXPECT_TRUE(menu());
    window->SetRecibo_Changed_Devolucao(true);
    window->SetChanged(false);
    EXPECT_TRUE(window->FXApolice_Verified.Visible());
    EXPECT_EQ(image(), 16) << "the premium's return data is still pending";
    window->SetRecibo_Changed_Devolucao(false);
    EXPECT_EQ(image(), 1);
    EXPECT_FALSE(menu());

    // A direct write changes the value only.
    window->RcChanged = true;
    EXPECT_TRUE(window->Recibo_Changed());
    EXPECT_EQ(image(), 1);
    window->RcChanged = false;

    // While a pane is being filled, neither value reaches a flag or a sign.
    window->Recibos.ShowInProgress = true;
    for (bool v : {true, false}) {
        window->SetEstorno_Changed(v);
        window->SetChanged(v);
    }
    window->Recibos.ShowInProgress = false;
    EXPECT_FALSE(window->Estorno_Changed());
    EXPECT_FALSE(window->Changed());
    EXPECT_EQ(image(), 1);

    // The premium flags take writes only with the premiums tab shown.
    window->TabStrip2.Tabs()(2).SetSelected(true);
    window->SetRecibo_Changed(true);
    window->SetRecibo_Changed_Devolucao(true);
    EXPECT_FALSE(window->Recibo_Changed());
    EXPECT_FALSE(window->Recibo_Changed_Devolucao());
    EXPECT_EQ(image(), 1);
    window->SetEstorno_Changed_Devolucao(true);
    window->SetSinistro_Changed_Devolucao(true);
    window->SetSinistro_Changed(true);
    EXPECT_TRUE(window->Sinistro_Changed());
    EXPECT_EQ(image(), 16);

    // A load clears the return data as well.
    window->Recibos.SnChanged = false;
    ASSERT_TRUE(Open(id));
    EXPECT_FALSE(window->Estorno_Changed_Devolucao());
    EXPECT_FALSE(window->Sinistro_Changed_Devolucao());
    EXPECT_EQ(image(), 1);
}

TEST_F(SaveWindow, TheChecksRefuseInOrderBeforeAnyTransaction)
{
    const long missing = -1;
    const struct
    {
        std::map<std::string, std::string> values;
        const char* message;
        std::string focus;
    } cases[] = {
        {{{"forma_pagamento_id", "NULL"}, {"local_pagamento_id", "NULL"}},
         "Não é possível gravar a apólice sem indicar a forma de pagamento.",
         "FXForma_Pagamento_id"},
        {{{"local_pagamento_id", "NULL"}},
         "Não é possível gravar a apólice sem indicar o local de pagamento.",
         "FXLocal_Pagamento_id"},
        {{{"data_inicio", "NULL"}, {"data_termo", "NULL"}},
         "Não é possível gravar a apólice sem indicar a data inicial do contrato.",
         "FXData_Inicio"},
        {{{"data_termo", "NULL"}},
         "Não é possível gravar a apólice sem indicar a data de termo do contato.",
         "FXData_Termo"},
        {{{"data_inicio", "'2026-01-01'"}},
         "Não é possível gravar a apólice porque a data de inicio é superior à data de termo do contrato.",
         "FXData_Inicio"},
        {{{"duracao_id", "NULL"}}, "Não é possível gravar a apólice sem indicar o tipo de duração.", "FXDuracao_id"},
        {{{"seguradora_id", "NULL"}, {"ramo_id", "NULL"}},
         "Não é possível gravar a apólice sem indicar uma seguradora.",
         "TabStrip1"},
        {{{"ramo_id", "NULL"}}, "Não é possível gravar a apólice sem indicar o ramo.", "TabStrip1"},
    };
    (void)missing;
    window->Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const long id = Term(c.values);
        ASSERT_TRUE(Open(id));
        const std::string before = Snapshot();
        window->SetChanged(true);
        prompts.AnswerMsgBox(ui::vbOK, c.message);
        EXPECT_FALSE(window->Gravar());
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(prompts.Shown().back().title, window->Caption());
        EXPECT_EQ(prompts.Shown().back().buttons, ui::vbCritical);
        const ui::Control* focused = window->ActiveControl();
        EXPECT_EQ(focused ? focused->Name() : "", c.focus);
        EXPECT_TRUE(window->Changed());
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Data.SqlServer().TransactionCount(), 0);
    }

    // The record right comes first: no field check runs.
    const long refused = Term({{"forma_pagamento_id", "NULL"}}, true, "1011");
    ASSERT_TRUE(Open(refused));
    window->SetChanged(true);
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    EXPECT_FALSE(window->Gravar());
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(prompts.Pending(), 0u);

    // The short period: the first duration by name asks; No keeps the term pending at its start date.
    const long curto = Term({{"duracao_id", std::to_string(anual)}, {"data_termo", "'2025-12-26'"}});
    ASSERT_TRUE(Open(curto));
    const std::string before = Snapshot();
    window->SetChanged(true);
    prompts.AnswerMsgBox(ui::vbNo, "Atenção: o periodo da apólice é inferior a 1 ano.");
    EXPECT_FALSE(window->Gravar());
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbQuestion | ui::vbYesNo);
    EXPECT_EQ(window->ActiveControl() ? window->ActiveControl()->Name() : "", "FXData_Inicio");
    EXPECT_EQ(Snapshot(), before);
    prompts.AnswerMsgBox(ui::vbYes, "Atenção: o periodo da apólice é inferior a 1 ano.");
    EXPECT_TRUE(window->Gravar());
    EXPECT_FALSE(window->Changed());
    // Another duration asks nothing, however short the term.
    const long temp = Term({{"data_termo", "'2025-01-10'"}});
    ASSERT_TRUE(Open(temp));
    window->SetChanged(true);
    EXPECT_TRUE(window->Gravar());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SaveWindow, TheStateOfTheTermFollowsItsNumberAndRejection)
{
    const struct
    {
        std::string tipo, nvigor, numero, motivo;
        std::string tipoOut, nvigorOut, caption;
        bool anular, renovar, locked;
    } cases[] = {
        {"1", "0", "'AP-1'", "NULL", "1", "False", "Apólice Nova, AP-1", true, true, false},
        {"2", "1", "'AP-1'", "NULL", "2", "True", "Apólice Continuada (Não está em vigor), AP-1", false, false, false},
        {"3", "1", "'AP-1'", "NULL", "3", "True", "Apólice Anulada (Não está em vigor), AP-1", true, false, false},
        {"4", "0", "'AP-1'", "NULL", "1", "False", "Apólice Nova, AP-1", true, true, false},
        {"5", "1", "'AP-1'", "'Risco'", "1", "True", "Apólice Nova (Não está em vigor), AP-1", true, true, false},
        {"NULL", "0", "'AP-1'", "NULL", "1", "False", "Apólice Nova, AP-1", true, true, false},
        {"6", "1", "'AP-1'", "NULL", "6", "True", "Apólice Suspensa (Não está em vigor), AP-1", false, false, false},
        {"1", "0", "NULL", "'Risco'", "5", "True", "Proposta de Apólice Reprovada (Não está em vigor)", false, false,
         false},
        {"5", "1", "NULL", "NULL", "4", "False", "Proposta de Apólice", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const long id = Term(
            {{"tipo_id", c.tipo}, {"nvigor", c.nvigor}, {"apolice_no", c.numero}, {"motivo_reprovacao", c.motivo}});
        ASSERT_TRUE(Open(id));
        window->FXapolice_no.SetLocked(true);
        window->SetChanged(true);
        ASSERT_TRUE(window->Gravar());
        EXPECT_EQ(Column(id, "tipo_id"), c.tipoOut);
        EXPECT_EQ(Column(id, "nvigor"), c.nvigorOut);
        EXPECT_EQ(window->Descrit2.Caption(), c.caption);
        EXPECT_EQ(window->NotInForce(), c.nvigorOut == "True");
        EXPECT_EQ(window->Menus()->mnAnular.Enabled(), c.anular);
        EXPECT_EQ(window->Toolbar1.Buttons()("btAnular").Enabled(), c.anular);
        EXPECT_EQ(window->Menus()->mnRenovar.Enabled(), c.renovar);
        EXPECT_EQ(window->FXapolice_no.Locked(), c.numero != "NULL");
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SaveWindow, TheFullAndTheRestrictedStatements)
{
    const long id = Term({{"comercial_id", "202"},
                          {"executivo_id", "201"},
                          {"origem_id", "211"},
                          {"apolice_no", "'ab-12/3 (x)'"},
                          {"created_by", "'outro'"}});
    ASSERT_TRUE(Open(id));
    window->FXComercial_id.AddItem("Ana Ferreira");
    window->FXComercial_id.SetItemData(window->FXComercial_id.NewIndex(), 201);
    window->FXComercial_id.SetListIndex(1);
    window->FXapolice_no.SetText("ab-12/3 (x)");
    window->FXPremio.SetText("120,50");
    window->FXPremio.SetTag("120,5");
    window->SetChanged(true);
    {
        dbschema::StatementLog log;
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
        ASSERT_TRUE(window->Gravar());
        const auto full = log.Matching("UPDATE tbClientes_Rarireze SET  contacto_id");
        ASSERT_EQ(full.size(), 1u);
        const std::string sql = full[0];
        EXPECT_NE(sql.find("tomador_id = null,  comercial_id = 201,  executivo_id=201,  envio_contacto_id=null,  "
                           "envio_morada_id=null, origem_id = 211,  proposta_no = null,  apolice_no = 'ab-12/3 (x)', "
                           "apolice_no_converted = 'AB123X',  ramo_id = "),
                  std::string::npos)
            << sql;
        EXPECT_NE(sql.find(" premio = 120.5, "), std::string::npos) << sql;
        EXPECT_NE(sql.find(",  modified_date = GETDATE(), modified_by = 'ana' WHERE apolice_id=" + std::to_string(id)),
                  std::string::npos)
            << sql;
    }
    EXPECT_EQ(Column(id, "comercial_id"), "201");
    EXPECT_EQ(Column(id, "apolice_no_converted"), "AB123X");
    EXPECT_EQ(Column(id, "premio"), "120,5");

    // A holder of "#0051" who did not create the contract keeps the stored sales people.
    Grant("#0051");
    ASSERT_TRUE(Open(id));
    window->FXComercial_id.AddItem("Carlos Mendes");
    window->FXComercial_id.SetItemData(window->FXComercial_id.NewIndex(), 202);
    window->FXComercial_id.SetListIndex(1);
    window->FXOrigem_ID.SetListIndex(-1);
    window->SetChanged(true);
    {
        dbschema::StatementLog log;
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
        ASSERT_TRUE(window->Gravar());
        const auto restricted = log.Matching("UPDATE tbClientes_Rarireze SET  contacto_id");
        ASSERT_EQ(restricted.size(), 1u);
        EXPECT_NE(restricted[0].find("tomador_id = null,  envio_contacto_id = null,  envio_morada_id=null,  "
                                     "proposta_no = null"),
                  std::string::npos)
            << restricted[0];
        EXPECT_EQ(restricted[0].find("comercial_id"), std::string::npos);
        EXPECT_NE(restricted[0].find(" WHERE apolice_id = " + std::to_string(id)), std::string::npos);
    }
    EXPECT_EQ(Column(id, "comercial_id"), "201");
    EXPECT_EQ(Column(id, "origem_id"), "211");
    EXPECT_EQ(window->FXComercial_id.ItemData(window->FXComercial_id.ListIndex()), 201) << "the stored one shown again";
    EXPECT_EQ(window->FXOrigem_ID.ItemData(window->FXOrigem_ID.ListIndex()), 211);

    // The creator, in the same letter case, gets the full statement.
    component.Execute("UPDATE tbClientes_Rarireze SET created_by = 'ana'");
    ASSERT_TRUE(Open(id));
    window->FXComercial_id.AddItem("Carlos Mendes");
    window->FXComercial_id.SetItemData(window->FXComercial_id.NewIndex(), 202);
    window->FXComercial_id.SetListIndex(1);
    window->SetChanged(true);
    ASSERT_TRUE(window->Gravar());
    EXPECT_EQ(Column(id, "comercial_id"), "202");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SaveWindow, ContractColumnsReachTheTermsOfTheInsurerAndTheNewestTermReachesTheSubPolicies)
{
    const long older = Term({{"data_inicio", "'2024-01-01'"}, {"data_termo", "'2024-12-31'"}});
    const long newest = Term({{"apolice_main_id", std::to_string(older)}, {"proposta_no", "'P-9'"}}, false);
    const long otherInsurer = Term(
        {{"apolice_main_id", std::to_string(older)}, {"seguradora_id", "102"}, {"data_inicio", "'2023-01-01'"}}, false);
    const long sub1 = Term({{"apolice_master_id", std::to_string(older)}, {"data_inicio", "'2020-01-01'"}});
    const long sub2 =
        Term({{"apolice_main_id", std::to_string(sub1)}, {"apolice_master_id", std::to_string(older)}}, false);
    const long stranger = Term();
    component.Execute("INSERT INTO tbGuias (seguradora_id) VALUES (101)");
    component.Execute("INSERT INTO tbGuias (seguradora_id) VALUES (102)");
    component.Execute("INSERT INTO tbGuias_Details (guia_id, apolice_no) VALUES (1, 'AP-1')");
    component.Execute("INSERT INTO tbGuias_Details (guia_id, apolice_no, apolice_main_id) VALUES (1, 'AP-1', 0)");
    component.Execute("INSERT INTO tbGuias_Details (guia_id, apolice_no, apolice_main_id) VALUES (1, 'AP-1', " +
                      std::to_string(stranger) + ")");
    component.Execute("INSERT INTO tbGuias_Details (guia_id, apolice_no) VALUES (2, 'AP-1')");

    // The older term: its dates reach the terms of insurer 101; no copy to the sub-policies.
    ASSERT_TRUE(Open(older));
    modControls::SetControlValue(window->FXData_Contrato, Variant(core::DateSerial(2024, 2, 3)), 0);
    window->FXAnulacao_Motivo.SetText("Venda do veículo");
    window->SetChanged(true);
    ASSERT_TRUE(window->Gravar());
    for (long t : {older, newest})
        EXPECT_EQ(Column(t, "data_contrato"), "2024-02-03");
    EXPECT_EQ(Column(newest, "anulacao_motivo"), "Venda do veículo");
    EXPECT_EQ(Column(otherInsurer, "data_contrato"), "Null");
    EXPECT_EQ(Column(sub1, "data_contrato"), "Null");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbGuias_Details WHERE apolice_main_id = " + std::to_string(older)), "2");
    EXPECT_EQ(Text("SELECT apolice_main_id FROM tbGuias_Details WHERE guia_detail_id = 3"), std::to_string(stranger));
    EXPECT_EQ(Text("SELECT apolice_main_id FROM tbGuias_Details WHERE guia_detail_id = 4"), "Null");

    // The newest: every term of every sub-policy gets its contract columns and the office shown.
    ASSERT_TRUE(Open(newest));
    modControls::SetControlValue(window->FXBalcao_ID, Variant(balcao), 0);
    window->SetChanged(true);
    ASSERT_TRUE(window->Gravar());
    for (long t : {sub1, sub2}) {
        EXPECT_EQ(Column(t, "data_contrato"), "2024-02-03");
        EXPECT_EQ(Column(t, "proposta_no"), "P-9");
        EXPECT_EQ(Column(t, "anulacao_motivo"), "Venda do veículo");
        EXPECT_EQ(Column(t, "balcao_id"), std::to_string(balcao));
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// The cancellation is contract-wide, but only when the user changed it here: saving an older term
// leaves the newest term's cancellation, and a date typed wrong is refused instead of written as none.
TEST_F(SaveWindow, TheCancellationReachesTheOtherTermsOnlyWhenChangedHereAndAMistypedDateIsRefused)
{
    const long older = Term({{"data_inicio", "'2024-01-01'"}, {"data_termo", "'2024-12-31'"}});
    const long newest = Term({{"apolice_main_id", std::to_string(older)}, {"tipo_id", "3"},
                              {"anulacao_data", "'2025-06-30'"}, {"anulacao_motivo", "'Venda do veículo'"}},
                             false);
    window->Show();

    // The older term, its cancellation boxes as loaded (empty): the newest keeps its cancellation.
    ASSERT_TRUE(Open(older));
    Settle();
    ui::testkit::FocusTo(window->FXProposta_No);
    ui::testkit::Type(window->FXProposta_No, "P-2");
    ASSERT_TRUE(window->Changed());
    ASSERT_TRUE(window->Gravar());
    EXPECT_EQ(Column(older, "proposta_no"), "P-2");
    EXPECT_EQ(Column(newest, "anulacao_data"), "2025-06-30");
    EXPECT_EQ(Column(newest, "anulacao_motivo"), "Venda do veículo");
    EXPECT_EQ(Column(older, "anulacao_data"), "Null");

    // The newest term: a date typed wrong keeps the focus with the date boxes' message, and a save
    // with it is refused, the stored date kept.
    ASSERT_TRUE(Open(newest));
    Settle();
    ui::testkit::FocusTo(window->FXAnulacao_Data);
    ASSERT_EQ(window->ActiveControl(), &window->FXAnulacao_Data);
    ui::testkit::PressKey(window->FXAnulacao_Data, ui::vbKeyHome);
    ui::testkit::Type(window->FXAnulacao_Data, "31022025");
    prompts.AnswerMsgBox(ui::vbOK, "O valor que introduziu não é uma data válida.");
    ui::testkit::FocusTo(window->FXProposta_No);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(window->ActiveControl(), &window->FXAnulacao_Data);
    prompts.AnswerMsgBox(ui::vbOK, "O valor que introduziu não é uma data válida.");
    EXPECT_FALSE(window->Gravar());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(window->Changed());
    EXPECT_EQ(Column(newest, "anulacao_data"), "2025-06-30");
    EXPECT_EQ(Column(older, "anulacao_data"), "Null");

    // A date changed here reaches every term of the contract.
    ui::testkit::PressKey(window->FXAnulacao_Data, ui::vbKeyHome);
    ui::testkit::Type(window->FXAnulacao_Data, "15072025");
    ui::testkit::FocusTo(window->FXProposta_No);
    EXPECT_EQ(window->ActiveControl(), &window->FXProposta_No);
    ASSERT_TRUE(window->Gravar());
    for (long t : {older, newest}) {
        EXPECT_EQ(Column(t, "anulacao_data"), "2025-07-15") << t;
        EXPECT_EQ(Column(t, "anulacao_motivo"), "Venda do veículo") << t;
    }
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SaveWindow, TheNoteIsKeptOnePerTermAndOnlyOnceShown)
{
    const long id = Term();
    component.Execute("INSERT INTO tbClientes_Rarireze_Obs (apolice_id, descrit) VALUES (" + std::to_string(id) +
                      ", 'antes')");
    ASSERT_TRUE(Open(id));
    window->SetChanged(true);
    ASSERT_TRUE(window->Gravar());
    EXPECT_EQ(Text("SELECT descrit FROM tbClientes_Rarireze_Obs"), "antes") << "a note nobody saw is left alone";

    window->Fill_Obs();
    EXPECT_EQ(window->ucVxObs1.Text(), "antes");
    EXPECT_FALSE(window->Changed());
    window->ucVxObs1.SetText("O'Neil diz: 'sim'");
    EXPECT_TRUE(window->Changed());
    ASSERT_TRUE(window->Gravar());
    EXPECT_EQ(Text("SELECT descrit FROM tbClientes_Rarireze_Obs"), "O'Neil diz: 'sim'");
    EXPECT_EQ(Count("tbClientes_Rarireze_Obs"), 1);
    window->ucVxObs1.SetText("");
    ASSERT_TRUE(window->Gravar());
    EXPECT_EQ(Count("tbClientes_Rarireze_Obs"), 0);
    window->ucVxObs1.SetText("nova");
    ASSERT_TRUE(window->Gravar());
    EXPECT_EQ(Text("SELECT descrit FROM tbClientes_Rarireze_Obs WHERE apolice_id = " + std::to_string(id)), "nova");
}

TEST_F(SaveWindow, TheAgentsFollowTheSalesPersonWithTheirQuestionsAskedBeforeTheTransaction)
{
    component.Execute("INSERT INTO tbComissionistas_Comissoes (contacto_id, tipo_id, base_id, comissao, franquia, "
                      "maximo, minimo) VALUES (201, 1, 3, 12.5, 10, NULL, 2)");
    component.Execute(
        "INSERT INTO tbComissionistas_Comissoes (contacto_id, tipo_id, base_id, comissao) VALUES (202, 2, "
        "1, 5)");
    const long id = Term({{"comercial_id", "NULL"}});
    const auto main = std::to_string(id);
    const auto choose = [&](long person, const char* name) {
        window->FXComercial_id.Clear();
        if (person == 0) return;
        window->FXComercial_id.AddItem(name);
        window->FXComercial_id.SetItemData(0, person);
        window->FXComercial_id.SetListIndex(0);
    };
    const auto agents = [&] {
        return Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + main) + ":" +
               Text("SELECT MIN(comissionista_id) FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + main);
    };

    // No agent, a sales person with a configuration of kind 1: the automatic agent and its notice.
    ASSERT_TRUE(Open(id));
    choose(201, "Ana Ferreira");
    window->SetChanged(true);
    ASSERT_TRUE(window->Gravar());
    EXPECT_EQ(agents(), "1:201");
    EXPECT_EQ(Text("SELECT CAST(comissao AS varchar(20)) + '|' + CAST(franquia AS varchar(20)) + '|' + "
                   "ISNULL(CAST(maximo AS varchar(20)), '~') + '|' + CAST(base_id AS varchar(5)) FROM "
                   "tbClientes_Rarireze_Comissoes"),
              "12.5000|10.00|~|3");
    ASSERT_FALSE(noticesShown.empty());
    EXPECT_EQ(noticesShown[0],
              "Novo Comissionista!|O sistema definiu automaticamente o comissionista desta apólice, de "
              "acordo com o comercial selecionado.|AbrirComissionistas");

    // Changed to a person without a configuration: asked; No keeps the agent.
    ASSERT_TRUE(Open(id));
    choose(202, "Carlos Mendes");
    window->SetChanged(true);
    prompts.AnswerMsgBox(ui::vbNo, "O comercial que indicou não está inscrito na tabela de comissionistas. Pretende "
                                   "remover o anterior comissionista Ana Ferreira desta apólice?");
    ASSERT_TRUE(window->Gravar());
    EXPECT_EQ(agents(), "1:201");
    EXPECT_EQ(prompts.Shown().back().title, "Comissionistas");

    // Cleared while the agent is the previous sales person: Yes removes every agent.
    ASSERT_TRUE(Open(id));
    EXPECT_EQ(Column(id, "comercial_id"), "202");
    component.Execute("UPDATE tbClientes_Rarireze SET comercial_id = 201");
    ASSERT_TRUE(Open(id));
    choose(0, "");
    window->SetChanged(true);
    prompts.AnswerMsgBox(ui::vbYes, "O comercial desta apólice foi removido.\n\r\n\rPretende também remover o "
                                    "comissionista Ana Ferreira desta apólice?");
    ASSERT_TRUE(window->Gravar());
    EXPECT_EQ(agents(), "0:Null");

    // One agent, the sales person changed to one with a configuration: Yes swaps them.
    component.Execute("INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id) VALUES (" + main +
                      ", 202)");
    component.Execute("UPDATE tbComissionistas_Comissoes SET tipo_id = 1 WHERE contacto_id = 202");
    component.Execute("UPDATE tbClientes_Rarireze SET comercial_id = 201");
    ASSERT_TRUE(Open(id));
    choose(202, "Carlos Mendes");
    window->SetChanged(true);
    prompts.AnswerMsgBox(ui::vbYes, "Pretende também trocar o comissionista Carlos Mendes pelo comissionista Carlos "
                                    "Mendes nesta apólice?");
    ASSERT_TRUE(window->Gravar());
    EXPECT_EQ(agents(), "1:202");

    // Several agents and a changed sales person: nothing changes, one notice, all in one commit.
    component.Execute("INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id) VALUES (" + main +
                      ", 211)");
    ASSERT_TRUE(Open(id));
    choose(201, "Ana Ferreira");
    window->SetChanged(true);
    noticesShown.clear();
    ASSERT_TRUE(window->Gravar());
    EXPECT_EQ(agents(), "2:202");
    ASSERT_FALSE(noticesShown.empty());
    EXPECT_EQ(noticesShown[0].substr(0, 18), "Comissionistas...|");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SaveWindow, AnAutomaticAgentAnotherSaveAddedMeanwhileIsNotAddedTwice)
{
    component.Execute(
        "INSERT INTO tbComissionistas_Comissoes (contacto_id, tipo_id, base_id, comissao) VALUES (201, 1, "
        "3, 12.5)");
    const long id = Term({{"comercial_id", "NULL"}});
    const auto main = std::to_string(id);
    ASSERT_TRUE(Open(id));
    window->FXComercial_id.Clear();
    window->FXComercial_id.AddItem("Ana Ferreira");
    window->FXComercial_id.SetItemData(0, 201);
    window->FXComercial_id.SetListIndex(0);
    window->SetChanged(true);
    // The other user's save adds the agent once this one has found the contract without one.
    dbschema::InterleavedWriter interleaving("FROM tbClientes_Rarireze_Comissoes LEFT JOIN", [&] {
        component.Execute("INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id, tipo_id, "
                          "base_id, comissao) VALUES (" +
                          main + ", 201, 1, 3, 12.5)");
    });
    Data.SqlServer().Close();
    interleaving.WatchNextConnection();
    Data.SqlServer().Open(component.database.ConnectionString());
    noticesShown.clear();
    EXPECT_TRUE(window->Gravar());
    interleaving.Finish();
    EXPECT_TRUE(interleaving.Ran());
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + main), "1");
    for (const auto& notice : noticesShown)
        EXPECT_EQ(notice.rfind("Novo Comissionista!", 0), std::string::npos) << notice;
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SaveWindow, TheViewRightsFollowTheExecutiveSalesPersonIntroducerAndClient)
{
    const long id = Term({{"executivo_id", "201"}, {"comercial_id", "NULL"}, {"origem_id", "NULL"}}, false);
    const auto main = std::to_string(id);
    const auto users = [&] { return Text("SELECT user_code FROM tbClientes_Rarireze_Permitions"); };
    component.Execute("INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, user_code, group_code) VALUES (" +
                      main + ", '$00071111$02011100$09991000', '')");
    // Executive 201 → 202: 201's entry withdrawn, 202's put in front with the E1 notice; the client's
    // entry appended at the end.
    ASSERT_TRUE(Open(id));
    window->FXExecutivo_Id.Clear();
    window->FXExecutivo_Id.AddItem("Carlos Mendes");
    window->FXExecutivo_Id.SetItemData(0, 202);
    window->FXExecutivo_Id.SetListIndex(0);
    window->SetChanged(true);
    ASSERT_TRUE(window->Gravar());
    EXPECT_EQ(users(), "$02021100$00071111$09991000$03011000");
    ASSERT_EQ(noticesShown.size(), 1u) << "E2 finds the entry there already";
    EXPECT_EQ(noticesShown[0],
              "Permissões Alteradas!|O sistema definiu automaticamente o executivo com permissões para "
              "visualizar este Contrato.|AbrirComissionistas");

    // Executive 202 → 201 while 202 becomes the sales person: 202 keeps the entry; the introducer
    // gets "1000".
    ASSERT_TRUE(Open(id));
    window->FXExecutivo_Id.Clear();
    window->FXExecutivo_Id.AddItem("Ana Ferreira");
    window->FXExecutivo_Id.SetItemData(0, 201);
    window->FXExecutivo_Id.SetListIndex(0);
    window->FXComercial_id.Clear();
    window->FXComercial_id.AddItem("Carlos Mendes");
    window->FXComercial_id.SetItemData(0, 202);
    window->FXComercial_id.SetListIndex(0);
    window->FXOrigem_ID.Clear();
    window->FXOrigem_ID.AddItem("Paulo Sequeira");
    window->FXOrigem_ID.SetItemData(0, 211);
    window->FXOrigem_ID.SetListIndex(0);
    window->SetChanged(true);
    noticesShown.clear();
    ASSERT_TRUE(window->Gravar());
    EXPECT_EQ(users(), "$02111000$02011100$02021100$00071111$09991000$03011000");
    EXPECT_EQ(noticesShown.size(), 2u);

    // A code that is only part of another entry is no entry: the client's is still added.
    component.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = '$03011$00071111'");
    ASSERT_TRUE(Open(id));
    window->SetChanged(true);
    ASSERT_TRUE(window->Gravar());
    EXPECT_NE(users().find("$03011000"), std::string::npos) << users();

    // A null user_code becomes the client's entry alone.
    component.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = NULL, group_code = '" +
                      std::string(policies::testing::ConnectedComponent::GroupCode) + "1111'");
    ASSERT_TRUE(Open(id));
    window->SetChanged(true);
    ASSERT_TRUE(window->Gravar());
    EXPECT_EQ(users(), "$03011000");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SaveWindow, TheRightsTabWritesTheContractAndItsSubPoliciesAndRefusesWithoutTheRight)
{
    const long id = Term({}, true, "1111");
    const long sub = Term({{"apolice_master_id", "0"}}, false);
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_master_id = " + std::to_string(id) +
                      " WHERE apolice_id = " + std::to_string(sub));
    Term({{"apolice_main_id", std::to_string(sub)}, {"apolice_master_id", std::to_string(id)}}, false);
    ASSERT_TRUE(Open(id));
    window->ucVxPermitions1.GroupCodes = "$00011111 ";
    window->ucVxPermitions1.UserCodes = std::string(policies::testing::ConnectedComponent::UserCode) + "1111O'N01000";
    window->ucVxPermitions1.PermitionsChanged();
    EXPECT_TRUE(window->Permition_Changed());
    EXPECT_EQ(window->Toolbar1.Buttons()("btGravar").Image(), 16);
    ASSERT_TRUE(window->Gravar());
    EXPECT_FALSE(window->Permition_Changed());
    EXPECT_EQ(
        Text("SELECT group_code FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + std::to_string(id)),
        "$00011111");
    EXPECT_EQ(
        Text("SELECT user_code FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + std::to_string(id)),
        "$00071111O'N01000");
    // The sub-policy had no rights row: it gets one, once.
    EXPECT_EQ(Count("tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + std::to_string(sub)), 1);
    EXPECT_EQ(
        Text("SELECT group_code FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + std::to_string(sub)),
        "$00011111");

    // Without the right to change rights: the message, False, the edits kept pending.
    component.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = '$00071110' WHERE apolice_main_id = " +
                      std::to_string(id));
    window->ucVxPermitions1.GroupCodes = "";
    window->ucVxPermitions1.PermitionsChanged();
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar as permissões deste registo");
    EXPECT_FALSE(window->Gravar());
    EXPECT_TRUE(window->Permition_Changed());
    EXPECT_EQ(
        Text("SELECT group_code FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + std::to_string(id)),
        "$00011111");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SaveWindow, TheChainStopsAtTheFirstRefusalWithTheEarlierSectionsSaved)
{
    static int coverageCalls = 0, renewals = 0;
    static bool coverageAnswer = true;
    coverageCalls = renewals = 0;
    frmApolice::SavePartsOf().Gravar_Coberturas = [](frmApolice& w) {
        ++coverageCalls;
        w.Recibos.RenewAfterSave = true;
        return coverageAnswer;
    };
    frmApolice::SavePartsOf().mnRenovar_Click = [](frmApolice&) { ++renewals; };
    struct Restore
    {
        ~Restore() { frmApolice::SavePartsOf() = {}; }
    } restore;

    const long id = Term({{"premio", "10"}});
    ASSERT_TRUE(Open(id));
    // Nothing pending: True, HasSaved, no writer called.
    EXPECT_TRUE(window->Gravar());
    EXPECT_TRUE(window->HasSaved);
    EXPECT_EQ(coverageCalls, 0);

    // The term saved, the coverages refuse: rights not attempted, no renewal.
    coverageAnswer = false;
    window->FXPremio.SetTag("99");
    window->SetChanged(true);
    window->SetCobert_Changed(true);
    window->ucVxPermitions1.PermitionsChanged();
    EXPECT_FALSE(window->Gravar());
    EXPECT_EQ(Column(id, "premio"), "99");
    EXPECT_FALSE(window->Changed());
    EXPECT_TRUE(window->Cobert_Changed());
    EXPECT_TRUE(window->Permition_Changed());
    EXPECT_EQ(renewals, 0);
    EXPECT_EQ(window->MousePointer(), ui::vbDefault);

    // Everything saves: the renewal asked for runs once, after the chain.
    coverageAnswer = true;
    EXPECT_TRUE(window->Gravar());
    EXPECT_EQ(renewals, 1);
    EXPECT_FALSE(window->Recibos.RenewAfterSave);
}

TEST_F(SaveWindow, AWriterRefusedAtAnyStatementLeavesItsRowsAndTheWindowAsTheyWere)
{
    component.Execute(
        "INSERT INTO tbComissionistas_Comissoes (contacto_id, tipo_id, base_id, comissao) VALUES (201, 1, "
        "1, 10)");
    component.Execute("INSERT INTO tbGuias (seguradora_id) VALUES (101)");
    // A proposal (term 1) that gets its number, a sales person and loses its executive; its
    // sub-policy (term 2) follows it. The same rows before every run.
    const auto seed = [&] {
        for (const char* table : {"tbClientes_Rarireze", "tbClientes_Rarireze_Obs", "tbClientes_Rarireze_Comissoes",
                                  "tbClientes_Rarireze_Permitions", "tbGuias_Details"})
            component.Execute(std::string("DELETE FROM ") + table);
        component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze ON");
        const std::string common =
            "contacto_id, seguradora_id, ramo_id, produto_id, forma_pagamento_id, "
            "local_pagamento_id, duracao_id, data_inicio, data_termo, nvigor, created_by, created_date";
        const std::string values = "1, 101, " + std::to_string(ramo) + ", " + std::to_string(produto) + ", " +
                                   std::to_string(forma2) + ", " + std::to_string(local) + ", " +
                                   std::to_string(temporario) +
                                   ", '2025-01-01', '2025-12-31', 0, 'outro', '2025-01-01'";
        component.Execute("INSERT INTO tbClientes_Rarireze (apolice_id, apolice_main_id, tipo_id, executivo_id, " +
                          common + ") VALUES (1, 1, 4, 202, " + values + ")");
        component.Execute("INSERT INTO tbClientes_Rarireze (apolice_id, apolice_main_id, apolice_master_id, tipo_id, " +
                          common + ") VALUES (2, 2, 1, 1, " + values + ")");
        component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze OFF");
        component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze_Permitions ON");
        component.Execute("INSERT INTO tbClientes_Rarireze_Permitions (permition_id, apolice_main_id, user_code, "
                          "group_code) VALUES (1, 1, '$00071111$02021100', '')");
        component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze_Permitions OFF");
        component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze_Obs ON");
        component.Execute("INSERT INTO tbClientes_Rarireze_Obs (obs_id, apolice_id, descrit) VALUES (1, 1, 'nota')");
        component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze_Obs OFF");
        component.Execute("SET IDENTITY_INSERT tbGuias_Details ON");
        component.Execute("INSERT INTO tbGuias_Details (guia_detail_id, guia_id, apolice_no) VALUES (1, 1, 'NOVA-1')");
        component.Execute("SET IDENTITY_INSERT tbGuias_Details OFF");
    };
    const auto edit = [&] {
        ASSERT_TRUE(Open(1));
        Settle();
        window->Fill_Obs();
        window->FXapolice_no.SetText("NOVA-1");
        window->ucVxObs1.SetText("nota nova");
        window->FXComercial_id.Clear();
        window->FXComercial_id.AddItem("Ana Ferreira");
        window->FXComercial_id.SetItemData(0, 201);
        window->FXComercial_id.SetListIndex(0);
        window->FXExecutivo_Id.Clear();
        window->FXForma_Pagamento_id.Clear();
        window->FXForma_Pagamento_id.AddItem("Anual");
        window->FXForma_Pagamento_id.SetItemData(0, forma);
        window->FXForma_Pagamento_id.SetListIndex(0);
        window->SetChanged(true);
    };
    static int listRebuilt = 0;
    listRebuilt = 0;
    window->Recibos.Fill_Recibos = [] { ++listRebuilt; };
    UseRefusingBackend();

    // One complete save counts the writer's statements and shows what it does.
    seed();
    const std::string before = Snapshot();
    edit();
    refusal.seen = 0;
    ASSERT_TRUE(window->Gravar_Apolice());
    const long statements = refusal.seen;
    EXPECT_EQ(Column(1, "tipo_id"), "1");
    EXPECT_EQ(Column(2, "comercial_id"), "201") << "the sub-policy follows";
    EXPECT_EQ(Text("SELECT apolice_main_id FROM tbGuias_Details"), "1");
    EXPECT_EQ(Text("SELECT descrit FROM tbClientes_Rarireze_Obs"), "nota nova");
    EXPECT_EQ(Text("SELECT comissionista_id FROM tbClientes_Rarireze_Comissoes"), "201");
    EXPECT_EQ(Text("SELECT user_code FROM tbClientes_Rarireze_Permitions"), "$02011100$00071111$03011000");
    EXPECT_EQ(window->Descrit2.Caption(), "Apólice Nova, NOVA-1");
    EXPECT_EQ(listRebuilt, 1) << "the payment form changed";
    EXPECT_EQ(noticesShown.size(), 2u);
    ASSERT_GT(statements, 15);

    // Refuse the first statement, then the second, ... until a save runs past them all.
    long refused = 0;
    for (long n = 1; n <= statements + 1; ++n) {
        SCOPED_TRACE("statement " + std::to_string(n));
        refusal.countdown = 0;
        seed();
        edit();
        const std::string caption = window->Descrit2.Caption();
        const bool anular = window->Menus()->mnAnular.Enabled();
        noticesShown.clear();
        listRebuilt = 0;
        const size_t reports = capture.Reports().size();
        refusal.countdown = n;
        const bool saved = window->Gravar();
        if (refusal.countdown > 0) {
            EXPECT_TRUE(saved);
            break;
        }
        ++refused;
        EXPECT_FALSE(saved);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(window->Changed());
        EXPECT_EQ(window->Descrit2.Caption(), caption);
        EXPECT_EQ(window->Menus()->mnAnular.Enabled(), anular);
        EXPECT_TRUE(noticesShown.empty());
        EXPECT_EQ(listRebuilt, 0);
        EXPECT_EQ(Data.SqlServer().TransactionCount(), 0);
        ASSERT_EQ(capture.Reports().size(), reports + 1);
        EXPECT_EQ(capture.Reports().back().procedure, "Gravar_Apolice");
        EXPECT_NE(capture.Reports().back().text.find("| TabStrip2 = "), std::string::npos);
    }
    EXPECT_GE(refused, statements - 1) << "every statement of the writer was refused once";
}

TEST_F(SaveWindow, TheRightsWriterRefusedAtAnyStatementLeavesTheRightsAsTheyWereAndTheTermSaved)
{
    const long id = Term({{"premio", "10"}});
    const long sub = Term({}, false);
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_master_id = " + std::to_string(id) +
                      " WHERE apolice_id = " + std::to_string(sub));
    Term({{"apolice_main_id", std::to_string(sub)}, {"apolice_master_id", std::to_string(id)}}, false);
    component.Execute("INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, user_code, group_code) VALUES (" +
                      std::to_string(sub) + ", '$09991000', '$00011000')");
    // The coverage step runs between the term and the rights: it arms the refusal there.
    static long armAt = 0;
    armAt = 0;
    frmApolice::SavePartsOf().Gravar_Coberturas = [](frmApolice&) {
        refusal.seen = 0;
        refusal.countdown = armAt;
        return true;
    };
    struct Restore
    {
        ~Restore() { frmApolice::SavePartsOf() = {}; }
    } restore;
    UseRefusingBackend();
    const auto rights = [&] {
        std::string out;
        db::Recordset rs(component.database.Connection(),
                         "SELECT apolice_main_id, group_code, user_code FROM tbClientes_Rarireze_Permitions ORDER BY "
                         "permition_id");
        for (; !rs.EOF(); rs.MoveNext())
            for (long i = 0; i < 3; ++i)
                out += core::CStr(rs.Fields(i).Value()) + "|";
        return out;
    };
    const auto edit = [&](const std::string& premio) {
        ASSERT_TRUE(Open(id));
        Settle();
        window->FXPremio.SetTag(premio);
        window->SetChanged(true);
        window->SetCobert_Changed(true);
        window->ucVxPermitions1.GroupCodes = "$00011111";
        window->ucVxPermitions1.UserCodes = std::string(policies::testing::ConnectedComponent::UserCode) + "1111";
        window->ucVxPermitions1.PermitionsChanged();
    };
    // A first save gives the client the entry the term's writer keeps adding; the rights writer then
    // starts from these rows every time.
    ASSERT_TRUE(Open(id));
    window->SetChanged(true);
    ASSERT_TRUE(window->Gravar());
    const std::string before = rights();
    long statements = 0;
    for (long k = 1;; ++k) {
        SCOPED_TRACE("statement " + std::to_string(k));
        edit(std::to_string(20 + k));
        armAt = k;
        const size_t reports = capture.Reports().size();
        const bool saved = window->Gravar();
        armAt = 0;
        if (refusal.countdown > 0) {
            // Past the last statement: everything saved.
            refusal.countdown = 0;
            EXPECT_TRUE(saved);
            statements = k - 1;
            break;
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(Column(id, "premio"), std::to_string(20 + k)) << "the term was saved before";
        EXPECT_FALSE(window->Changed());
        EXPECT_TRUE(window->Permition_Changed());
        EXPECT_EQ(rights(), before);
        EXPECT_EQ(Data.SqlServer().TransactionCount(), 0);
        ASSERT_EQ(capture.Reports().size(), reports + 1);
        EXPECT_EQ(capture.Reports().back().procedure, "Gravar_Permitions");
        EXPECT_NE(capture.Reports().back().text.find("| TabStrip1 = "), std::string::npos);
        ASSERT_LT(k, 20);
    }
    // The contract, the sub-policy once per term that names the master.
    EXPECT_EQ(statements, 4);
    EXPECT_EQ(rights(), std::to_string(id) + "|$00011111|$00071111|" + std::to_string(sub) + "|$00011111|$00071111|");
    EXPECT_NE(before, rights());
}

} // namespace

TEST_F(SaveWindow, ASaveOverAnotherUsersChangeSinceTheTermWasLoadedWritesNothingAndSaysWhoAndWhen)
{
    const struct
    {
        std::string by, when, message;
    } cases[] = {
        {"'carla.mendes'", "'2025-03-01 10:20:00'",
         "Este registo foi alterado por carla.mendes em 01-03-2025 10:20 depois de o ter aberto. As suas alterações "
         "não foram gravadas."},
        {"NULL", "NULL", "Este registo foi alterado depois de o ter aberto. As suas alterações não foram gravadas."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const long id = Term();
        ASSERT_TRUE(Open(id));
        Settle();
        // Another user, on a connection of his own, changes the number and saves first.
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_no = 'AP-2', modified_by = " + c.by +
                          ", modified_date = " + c.when + " WHERE apolice_id = " + std::to_string(id));
        window->FXProposta_No.SetText("P-7");
        window->SetChanged(true);
        const std::string before = Snapshot();
        prompts.AnswerMsgBox(ui::vbNo, c.message);
        EXPECT_FALSE(window->Gravar());
        EXPECT_EQ(prompts.Pending(), 0u);
        ASSERT_FALSE(prompts.Shown().empty());
        EXPECT_EQ(prompts.Shown().back().text, c.message + "\n\nDeseja voltar a carregar o registo? As alterações que fez perdem-se.");
        EXPECT_EQ(prompts.Shown().back().buttons, ui::vbExclamation | ui::vbYesNo);
        EXPECT_EQ(Snapshot(), before) << "nothing written";
        EXPECT_EQ(Column(id, "apolice_no"), "AP-2");
        EXPECT_EQ(window->FXProposta_No.Text(), "P-7") << "the edits stay in the window";
        EXPECT_TRUE(window->Changed());

        // Asked again, the user reloads: the window shows the other user's term, unchanged.
        prompts.AnswerMsgBox(ui::vbYes, c.message);
        EXPECT_FALSE(window->Gravar());
        EXPECT_EQ(window->FXapolice_no.Text(), "AP-2");
        EXPECT_FALSE(window->Changed());
        EXPECT_EQ(Snapshot(), before);

        // Loaded afresh, the window saves; and saves again over its own save.
        EXPECT_EQ(window->FXProposta_No.Text(), "");
        window->FXProposta_No.SetText("P-7");
        window->SetChanged(true);
        EXPECT_TRUE(window->Gravar());
        EXPECT_EQ(Column(id, "proposta_no"), "P-7");
        EXPECT_EQ(Column(id, "apolice_no"), "AP-2");
        window->FXProposta_No.SetText("P-8");
        window->SetChanged(true);
        EXPECT_TRUE(window->Gravar());
        EXPECT_EQ(Column(id, "proposta_no"), "P-8");
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SaveWindow, TwoPeopleSavingOneTermAtOnceTheLaterIsToldAndNoEditIsLost)
{
    // The other person saves in the gap that the check that the term is as loaded leaves open, as a
    // server lets a second connection in: the check must hold the row until the save commits.
    auto theirs = std::make_shared<frmApolice>();
    for (int run = 1; run <= 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const long id = Term();
        ASSERT_TRUE(Open(id));
        Settle();
        theirs->Working = false;
        theirs->IsNew = false;
        theirs->Apolice_ID = id;
        theirs->Username = "carla.mendes";
        ASSERT_TRUE(theirs->Fill());
        ui::testkit::ProcessEvents(30);
        for (ui::Timer* t : {&theirs->Timer1, &theirs->Timer2, &theirs->Timer3})
            t->SetEnabled(false);

        db::Connection otherConnection;
        bool otherSaved = true;
        // Both names end the table's: the check's (locking) read and the plain one it would be without its lock.
        dbschema::InterleavedWriter interleaving("modified_date FROM tbClientes_Rarireze ", [&] {
            modSQLConnection::ConnectionScope scope(Data, otherConnection);
            theirs->FXProposta_No.SetText("P-DELES");
            theirs->SetChanged(true);
            prompts.AnswerMsgBox(ui::vbNo, "Este registo foi alterado por ");
            otherSaved = theirs->Gravar();
        });
        otherConnection.Open(component.database.ConnectionString());
        Data.SqlServer().Close();
        interleaving.WatchNextConnection();
        Data.SqlServer().Open(component.database.ConnectionString());

        window->FXProposta_No.SetText("P-MEU");
        window->SetChanged(true);
        EXPECT_TRUE(window->Gravar());
        interleaving.Finish();
        EXPECT_FALSE(otherSaved);
        EXPECT_EQ(prompts.Pending(), 0u);
        ASSERT_FALSE(prompts.Shown().empty());
        EXPECT_EQ(prompts.Shown().back().text.rfind("Este registo foi alterado por " + component.user + " em ", 0), 0u)
            << prompts.Shown().back().text;
        EXPECT_TRUE(theirs->Changed()) << "their edit stays in their window";
        EXPECT_EQ(Column(id, "proposta_no"), "P-MEU");
        EXPECT_EQ(Column(id, "modified_by"), component.user);
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
    }
    theirs->AbortExit = true;
    if (theirs->IsLoaded()) ui::Unload(*theirs);
    EXPECT_TRUE(capture.Reports().empty());
}
