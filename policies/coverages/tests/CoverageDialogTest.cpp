// The dialog that registers a term's own coverage or group, driven as a user does over the fixture
// term, with the policy window on its coverages tab.
#include "policies/coverages/frmCobertura.h"
#include "db/testing/TestEngine.h"
#include "policies/coverages/logic/CoverageDialog.h"
#include "policies/coverages/tests/CoverageFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace policies;
using namespace coverage_testing;
using core::Variant;
namespace tk = ui::testkit;

namespace {

class Dialog : public Coverages
{
public:
    void SetUp() override
    {
        Coverages::SetUp();
        Load();
        window->CoverageLoader = [w = window.get()](long id) { w->Fill_Coberturas(id); };
        window->TabStrip2.SetSelectedItem(window->TabStrip2.Tabs()("tabCoberturas"));
    }
    void TearDown() override
    {
        if (dialog && dialog->IsLoaded()) ui::Unload(*dialog);
        Coverages::TearDown();
    }
    std::shared_ptr<frmCobertura> dialog;
    frmCobertura& Open(long id, bool withMain = true)
    {
        dialog = std::make_shared<frmCobertura>();
        if (withMain) dialog->Main = window;
        dialog->Apolice_ID = term;
        dialog->ID = id;
        dialog->Show(ui::vbModeless, window.get());
        tk::ProcessEvents(5);
        return *dialog;
    }
    int Choose(const std::string& textContains)
    {
        for (int i = 0; i < dialog->FXDepende.ListCount(); ++i)
            if (dialog->FXDepende.List(i).find(textContains) != std::string::npos) {
                tk::ChooseItem(dialog->FXDepende, i);
                return i;
            }
        ADD_FAILURE() << textContains;
        return -1;
    }
    void Retype(ui::TextBox& box, const std::string& text)
    {
        tk::FocusTo(box);
        box.SetSelStart(0);
        box.SetSelLength(long(box.Text().size()));
        tk::Type(box, text);
    }
    // depende_id, code, descrit and the six flags of an own entry ("~" for null).
    std::string Entry(long id)
    {
        db::Recordset rs(component.database.Connection(),
                         "SELECT depende_id, code, descrit, valor, texto, taxa, franquia, copagamento, premio_fixo, "
                         "apolice_id FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE cobertura_user_id = " +
                             std::to_string(id));
        if (rs.EOF()) return "none";
        std::string out;
        for (long i = 0; i < rs.Fields().Count(); ++i) {
            const Variant v = rs.Fields(i).Value();
            out += (i ? "|" : "") + (v.IsNull() ? std::string("~") : core::CStr(v));
        }
        return out;
    }
    long Count()
    {
        return core::CLng(component.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Coberturas_UserSpecific"));
    }
};

TEST(CoverageDialogStatements, TheDependencyListReadsTheCatalogueAndTheTermsOwnEntries)
{
    EXPECT_EQ(coverages::DependeDeSQL(12, 345),
              "SELECT tbCoberturas.cobertura_id, CASE WHEN tbCoberturas.depende_id is not null THEN '    ' ELSE '' "
              "END + ' ' + CASE WHEN tbCoberturas.code IS null THEN '' ELSE tbCoberturas.code END + ' - ' +  "
              "tbCoberturas.descrit as descrit, code FROM tbCoberturas LEFT JOIN tbSeguradoras_Ramos ON "
              "tbCoberturas.ramo_descrit_id = tbSeguradoras_Ramos.ramo_descrit_id WHERE tbSeguradoras_Ramos.ramo_id = "
              "12 UNION SELECT  CASE WHEN cobertura_user_id < 10000000 THEN (10000000 + cobertura_user_id) ELSE "
              "cobertura_user_id END as cobertura_id, CASE WHEN depende_id is not null THEN '    ' ELSE '' END + ' ' + "
              "CASE WHEN code IS null THEN '' ELSE code END + ' - ' +  descrit as descrit, code FROM "
              "tbClientes_Rarireze_Coberturas_UserSpecific WHERE apolice_id =  345  ORDER BY code");
}

TEST_F(Dialog, OKWritesTheEntryOfTheModeChosenAndTheTreeShowsIt)
{
    const std::string t = std::to_string(term);
    const struct
    {
        std::string name;
        std::function<long(Dialog&)> act; // fills the dialog; the entry opened (0: a new one)
        std::string row;                  // "{id}" stands for the entry's id
        std::string parent;               // the node's parent key; "" for a group
    } cases[] = {
        {"a new coverage without a parent",
         [](Dialog& d) {
             d.Open(0);
             d.Retype(d.dialog->FXDescrit_Cobertura_Code, "C1");
             d.Retype(d.dialog->FXDescrit_Cobertura, "Vidros d'Ouro");
             tk::Click(d.dialog->FXValor);
             tk::Click(d.dialog->FXFranquia);
             return 0L;
         },
         "0|C1|Vidros d'Ouro|1|0|0|1|0|0|" + t, "#ORFAO"},
        {"a parent chosen, then cleared with Delete",
         [](Dialog& d) {
             d.Open(0);
             d.Choose("A - Responsabilidade");
             tk::PressKey(d.dialog->FXDepende, 46);
             EXPECT_EQ(d.dialog->FXDepende.ListIndex(), -1);
             d.Retype(d.dialog->FXDescrit_Cobertura_Code, "C2");
             d.Retype(d.dialog->FXDescrit_Cobertura, "Quebra");
             tk::Click(d.dialog->FXTexto);
             tk::Click(d.dialog->FXTaxa);
             tk::Click(d.dialog->FXCopagamento);
             tk::Click(d.dialog->FXPremio_Fixo);
             return 0L;
         },
         "0|C2|Quebra|0|1|1|0|1|1|" + t, "#ORFAO"},
        {"a coverage under the term's own group",
         [](Dialog& d) {
             d.Open(0);
             d.Choose(" - Extras");
             d.Retype(d.dialog->FXDescrit_Cobertura_Code, "C3");
             d.Retype(d.dialog->FXDescrit_Cobertura, "Som");
             return 0L;
         },
         std::to_string(ownGroup) + "|C3|Som|0|0|0|0|0|0|" + t, "#" + std::to_string(ownGroup)},
        {"a new group, whatever the checks say",
         [](Dialog& d) {
             d.Open(0);
             tk::Click(d.dialog->Option1);
             EXPECT_FALSE(d.dialog->FXValor.Enabled());
             EXPECT_TRUE(d.dialog->FXTaxa.Enabled());
             d.Retype(d.dialog->FXDescrit_Grupo_Code, "G'1");
             d.Retype(d.dialog->FXDescrit_Grupo, "Grupo d'Ele");
             tk::Click(d.dialog->FXTaxa);
             d.dialog->FXValor.SetValue(1);
             return 0L;
         },
         "~|G'1|Grupo d'Ele|0|0|~|~|~|~|" + t, ""},
        {"the own group made into a coverage",
         [](Dialog& d) {
             d.Open(d.ownGroup);
             EXPECT_TRUE(d.dialog->Option1.Value());
             EXPECT_EQ(d.dialog->FXDescrit_Grupo.Text(), "Extras");
             tk::Click(d.dialog->Option2);
             d.Retype(d.dialog->FXDescrit_Cobertura_Code, "X");
             d.Retype(d.dialog->FXDescrit_Cobertura, "Extra");
             tk::Click(d.dialog->FXValor);
             return d.ownGroup;
         },
         "0|X|Extra|1|0|0|0|0|0|" + t, "#ORFAO"},
        {"the own coverage made into a group",
         [](Dialog& d) {
             d.Open(d.ownCoverage);
             EXPECT_TRUE(d.dialog->Option2.Value());
             EXPECT_EQ(d.dialog->FXDescrit_Cobertura.Text(), "Som");
             EXPECT_EQ(d.dialog->FXDepende.ItemData(d.dialog->FXDepende.ListIndex()), 1);
             EXPECT_EQ(d.dialog->FXValor.Value(), 1);
             EXPECT_EQ(d.dialog->FXFranquia.Value(), 1);
             tk::Click(d.dialog->Option1);
             d.Retype(d.dialog->FXDescrit_Grupo_Code, "GS");
             d.Retype(d.dialog->FXDescrit_Grupo, "Som");
             tk::Click(d.dialog->FXTaxa);
             return d.ownCoverage;
         },
         "~|GS|Som|0|0|0|1|0|0|" + t, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        const long before = Count();
        const long opened = c.act(*this);
        window->SetCobert_Changed(true);
        tk::Click(dialog->Command2);
        tk::ProcessEvents(5);
        EXPECT_FALSE(dialog->IsLoaded());
        const long id = dialog->ID;
        if (opened != 0) {
            EXPECT_EQ(id, opened);
        }
        EXPECT_EQ(Count(), before + (opened == 0 ? 1 : 0));
        std::string row = c.row;
        EXPECT_EQ(Entry(id), row);
        const std::string key = "#" + std::to_string(id);
        ASSERT_TRUE(window->TreeView1.Nodes().Exists(key));
        EXPECT_EQ(Node(key).Parent() ? Node(key).Parent()->Key() : "", c.parent);
        EXPECT_EQ(window->TreeView1.SelectedItem(), &Node(key));
        EXPECT_EQ(window->CoberturaIndex, Node(key).Index());
        EXPECT_FALSE(window->Cobert_Changed());
    }
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Dialog, RefusalsKeepTheDialogOpenAndWriteNothing)
{
    const struct
    {
        std::string name;
        bool group;
        std::string code, descrit;
        std::function<void(Dialog&)> setup;
        std::string message, title;
    } cases[] = {
        {"coverage code", false, " ", "Algo", nullptr, "Tem de indicar um codigo para a descrição para a cobertura.",
         "Rarireze de Seguros"},
        {"coverage description", false, "C", "  ", nullptr, "Tem de indicar uma descrição para a cobertura.",
         "Rarireze de Seguros"},
        {"group code", true, "", "Algo", nullptr, "Tem de indicar um código para a descrição do grupo.",
         "Rarireze de Seguros"},
        {"group description", true, "G", "", nullptr, "Tem de indicar uma descrição para a cobertura.",
         "Rarireze de Seguros"},
        {"no term", false, "C", "Algo", [](Dialog& d) { d.dialog->Apolice_ID = 0; },
         "Não foi indicado um valor para o parametro APOLICE_ID. Contacte o administrador do sistema.",
         "Rarireze de Seguros"},
        {"no right", false, "C", "Algo",
         [](Dialog& d) { d.component.Execute("DELETE FROM tbClientes_Rarireze_Permitions"); },
         "Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do sistema para que este "
         "lhe estabeleça as permissões necessárias.",
         "Sistema de Segurança"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        component.GrantContract(term);
        const long before = Count();
        Open(0);
        if (c.group) tk::Click(dialog->Option1);
        Retype(c.group ? dialog->FXDescrit_Grupo_Code : dialog->FXDescrit_Cobertura_Code, c.code);
        Retype(c.group ? dialog->FXDescrit_Grupo : dialog->FXDescrit_Cobertura, c.descrit);
        if (c.setup) c.setup(*this);
        const size_t shown = prompts.Shown().size();
        prompts.AnswerMsgBox(ui::vbOK, c.message);
        tk::Click(dialog->Command2);
        ASSERT_EQ(prompts.Shown().size(), shown + 1);
        EXPECT_EQ(prompts.Shown().back().text, c.message);
        EXPECT_EQ(prompts.Shown().back().title, c.title);
        EXPECT_TRUE(dialog->IsLoaded());
        EXPECT_EQ(dialog->ID, 0);
        EXPECT_EQ(Count(), before);
        ui::Unload(*dialog);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Dialog, WithoutTheCoverageTabOrWithoutThePolicyWindowTheEntryIsWrittenAndTheTreeLeftAlone)
{
    window->TabStrip2.SetSelectedItem(window->TabStrip2.Tabs()(1));
    ASSERT_NE(window->TabStrip2.SelectedItem()->Key(), "tabCoberturas");
    const int nodes = window->TreeView1.Nodes().Count();
    for (bool withMain : {true, false}) {
        SCOPED_TRACE(withMain);
        const long before = Count();
        Open(0, withMain);
        EXPECT_EQ(dialog->FXDepende.ListCount(), withMain ? 14 : 0);
        Retype(dialog->FXDescrit_Cobertura_Code, "N");
        Retype(dialog->FXDescrit_Cobertura, "Nova");
        tk::Click(dialog->Command2);
        EXPECT_FALSE(dialog->IsLoaded());
        EXPECT_EQ(Count(), before + 1);
        EXPECT_EQ(Entry(dialog->ID), "0|N|Nova|0|0|0|0|0|0|" + std::to_string(term));
        EXPECT_EQ(window->TreeView1.Nodes().Count(), nodes);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Dialog, ANewEntryWhoseIdCannotBeReadIsNotKept)
{
    std::string fragment = "@@Identity";
    dbschema::BackendWrap wrap(dbschema::TestProvider(), [&fragment](db::Backend& engine, const db::ConnectionSettings& settings) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(settings), fragment));
    });
    Reconnect();
    const long before = Count();
    Open(0);
    Retype(dialog->FXDescrit_Cobertura_Code, "F");
    Retype(dialog->FXDescrit_Cobertura, "Falha");
    tk::Click(dialog->Command2);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Command2_Click");
    EXPECT_TRUE(dialog->IsLoaded());
    EXPECT_EQ(dialog->ID, 0);
    EXPECT_EQ(Count(), before);
    fragment.clear();
    tk::Click(dialog->Command2);
    EXPECT_FALSE(dialog->IsLoaded());
    EXPECT_EQ(Count(), before + 1);
    EXPECT_EQ(Entry(dialog->ID).substr(0, 9), "0|F|Falha");
    Reconnect();
}

TEST_F(Dialog, TheDialogRenders)
{
    Open(ownCoverage);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(*dialog, std::string(LUMENO_ARTIFACTS_DIR) + "/frmCobertura.png"));
    EXPECT_GE(dialog->ScaleHeight(), dialog->Command2.Top() + dialog->Command2.Height());
}

} // namespace
