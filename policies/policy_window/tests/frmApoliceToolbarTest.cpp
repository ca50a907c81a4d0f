// The policy window's main toolbar and menu-bar toolbar, driven as a user does on a fixture database:
// the dispatch by key and inner tab, the notices, letters and finder windows it opens, the finder's
// questions, the client card, the close button, and where the menu-bar popups open.
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/frmApolice_Menus.h"

#include "common/frmMainChilds.h"
#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/documents/frmApoliceAvisos.h"
#include "policies/documents/frmApoliceProcurar.h"
#include "policies/documents/frmImpressoes.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/policy_window/tests/PolicyWindowFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace policies;
using core::Variant;
namespace tk = ui::testkit;

namespace {

// The prompt script that also keeps where each popup menu was asked to open.
class PopupPlaces : public tk::PromptScript
{
public:
    struct Place
    {
        std::string menu;
        double x, y;
    };
    std::vector<Place> places;
    ui::Menu* PopupMenu(ui::Form& owner, ui::Menu& menu, int flags, double x, double y, ui::Menu* def) override
    {
        places.push_back({menu.Name(), x, y});
        return PromptScript::PopupMenu(owner, menu, flags, x, y, def);
    }
};

// Refuses the removal of a term's row while asked to; every other statement goes through.
bool refuseTermDelete = false;
class TermDeleteRefusal : public dbschema::ForwardingSession
{
public:
    using ForwardingSession::ForwardingSession;
    long Execute(std::string_view text, const std::vector<Variant>& p,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (refuseTermDelete && text.find("DELETE FROM tbClientes_Rarireze WHERE") != std::string_view::npos)
            throw db::DbError(50000, "Instrução recusada (teste)", 50000, std::string(text));
        return ForwardingSession::Execute(text, p, onRows, forUpdate);
    }
};

// The client 1 and the insurer 101.
class MainToolbar : public policies::testing::PolicyWindowFixture<PopupPlaces>
{
protected:
    // The notices, letters, finder and histories, as their modules bring them.
    policies::testing::InstalledWindows installed;
    void SetUp() override
    {
        com::standins::RegisterStandIns();
        Contacts({{1, "Maria Santos"}, {101, "Atlântida"}}, {101});
    }
    void InnerTab(int index) { window->TabStrip2.SetSelectedItem(window->TabStrip2.Tabs()(index)); }
    void Press(const std::string& key)
    {
        window->Toolbar1_ButtonClick(window->Toolbar1.Buttons()(key));
        tk::ProcessEvents(20);
    }
    // The window of that name the toolbar has just shown; nullptr when another is in front.
    template <class W> static W* OpenedOne(const std::string& name)
    {
        tk::ProcessEvents(20);
        ui::Form* f = ui::Screen.ActiveForm();
        return f && f->Name() == name && f->Visible() ? dynamic_cast<W*>(f) : nullptr;
    }
};

} // namespace

TEST(Toolbar1Procedure, EachKeyReachesItsProcedureWithEachInnerTabInFront)
{
    const char* const tabs[] = {"tabPremios", "tabEstornos", "tabSinistros", "tabCoberturas", "tabOutros"};
    const struct
    {
        const char* key;
        std::array<const char*, 5> byTab;
    } cases[] = {
        {"btRisco",
         {"FXRisco_Label2_Click", "FXRisco_Label2_Click", "FXRisco_Label2_Click", "FXRisco_Label2_Click",
          "FXRisco_Label2_Click"}},
        {"btGravar", {"Gravar", "Gravar", "Gravar", "Gravar", "Gravar"}},
        {"btRenovar", {"mnRenovar_Click", "mnRenovar_Click", "mnRenovar_Click", "mnRenovar_Click", "mnRenovar_Click"}},
        {"btAnular", {"mnAnular_Click", "mnAnular_Click", "mnAnular_Click", "mnAnular_Click", "mnAnular_Click"}},
        {"btApagar",
         {"mnEliminarApolice_Click", "mnEliminarApolice_Click", "mnEliminarApolice_Click", "mnEliminarApolice_Click",
          "mnEliminarApolice_Click"}},
        {"btNovo", {"mnCriarPremio_Click", "mnEstorno_Click", "mnRegistarSinistro_Click", "", ""}},
        {"btPagamentos", {"Label98_Click", "Label6_Click", "Label1_Click", "", ""}},
        {"btConverter", {"mnConverter_Click", "", "", "", ""}},
        {"btDevolver", {"mnDevolverRecibo_Click", "mnDevolverEstorno_Click", "mnDevolverSinistro_Click", "", ""}},
        {"btEliminar", {"mnEliminarRegisto_Click", "mnEliminarEstorno_Click", "mnEliminarSinistro_Click", "", ""}},
        {"btImprimir", {"Avisos", "Avisos", "Avisos", "Avisos", "Avisos"}},
        {"btCartas", {"Cartas", "Cartas", "Cartas", "Cartas", "Cartas"}},
        {"btCliente", {"Cliente", "Cliente", "Cliente", "Cliente", "Cliente"}},
        {"btHistorico",
         {"OpenHistoricoRecibos", "OpenHistoricoRecibos", "OpenHistoricoRecibos", "OpenHistoricoRecibos",
          "OpenHistoricoRecibos"}},
        {"btProcurar", {"Procurar", "Procurar", "Procurar", "Procurar", "Procurar"}},
        {"btSair", {"Sair", "Sair", "Sair", "Sair", "Sair"}},
        // The risk buttons, separators and unknown keys run nothing.
        {"btNovoBem", {"", "", "", "", ""}},
        {"btEliminarBem", {"", "", "", "", ""}},
        {"btBarRecibos", {"", "", "", "", ""}},
        {"", {"", "", "", "", ""}},
        {"BTGRAVAR", {"", "", "", "", ""}},
    };
    for (const auto& c : cases)
        for (int tab = 1; tab <= 5; ++tab)
            EXPECT_EQ(frmApolice::Toolbar1Procedure(c.key, tab, tabs[tab - 1]), c.byTab[size_t(tab - 1)])
                << c.key << " on " << tabs[tab - 1];
}

TEST_F(MainToolbar, TheButtonsAreDesignedInTheirOrderWithTheirCaptionsTipsPicturesAndItems)
{
    const struct
    {
        const char* key;
        const char* caption;
        const char* tip;
        int image;
        int style;
        bool visible;
        std::vector<std::string> items;
    } buttons[] = {
        {"btGravar", "    Gravar    ", "Gravar os dados da apólice", 1, ui::tbrDefault, true, {}},
        {"btRenovar", "Renovar", "Renovar a apólice", 2, ui::tbrDefault, true, {}},
        {"btAnular", "Anular", "Anular a apólice", 3, ui::tbrDefault, true, {}},
        {"btBarRecibos", "", "", 0, ui::tbrSeparator, true, {}},
        {"btNovo", "Novo", "Novo recibo de prémio, estorno ou sinistro", 4, ui::tbrDefault, true, {}},
        {"btPagamentos", "Cobrança", "Plano de Pagamentos do Cliente (recibo)", 5, ui::tbrDefault, true, {}},
        {"btConverter",
         "Converter",
         "Converter recibo provisório ou antecipado em recibo normal",
         6,
         ui::tbrDefault,
         true,
         {}},
        {"btDevolver",
         "Devolver",
         "Devolver à companhia o recibo de prémio, estorno ou sinistro",
         7,
         ui::tbrDefault,
         true,
         {}},
        {"btEliminar",
         "Eliminar",
         "Eliminar registo de recibo de prémio, estorno ou sinistro",
         8,
         ui::tbrDefault,
         true,
         {}},
        {"btBarBens", "", "", 0, ui::tbrSeparator, false, {}},
        {"btNovoBem",
         "Novo Risco",
         "Registar um novo Bem Segurado",
         10,
         ui::tbrDropdown,
         false,
         {"btInserirAutomovel|Inserir Automóvel", "btInserirMoto|Inserir Moto", "btInserirBarco|Inserir Embarcação",
          "btInserirImovel|Inserir Imóvel", "btInserirPessoa|Inserir Pessoa", "btInserirOutro|Inserir Outro"}},
        {"btEliminarBem", "Eliminar", "Eliminar o registo de bem segurado", 11, ui::tbrDefault, false, {}},
        {"", "", "", 0, ui::tbrSeparator, true, {}},
        {"btImprimir",
         "Avisos",
         "Impressões",
         24,
         ui::tbrDefault,
         true,
         {"printApolice|Impressões da Apólice", "|-", "printPremios|Impressões dos Recibos de Prémios",
          "printEstornos|Impressões dos Recibos de Estornos", "printSinistros|Impressões dos Recibos de Sinistros"}},
        {"btCartas", "Cartas", "", 11, ui::tbrDefault, true, {}},
        {"btImprimir_bar", "", "", 0, ui::tbrSeparator, true, {}},
        {"btApagar", "Apagar", "Remover o registo da apólice", 12, ui::tbrDefault, true, {}},
        {"btCliente", "Cliente", "Ver ficha do cliente", 23, ui::tbrDefault, true, {}},
        {"btRisco", "Risco", "", 21, ui::tbrDefault, true, {}},
        {"btHistorico",
         "Histórico",
         "Histórico desta Apólice",
         18,
         ui::tbrDropdown,
         true,
         {"btmnRecibos|Histórico de Recibos", "btmnRenovacoes|Histórico das Renovações",
          "btmnActas|Histórico de Actas", "btmnSuspensoes|Histórico de Suspenções"}},
        {"btProcurar", "Procurar", "", 22, ui::tbrDefault, true, {}},
        {"", "", "", 0, ui::tbrSeparator, true, {}},
        {"btSair", "Sair", "Fechar a janela da apólice", 19, ui::tbrDefault, true, {}},
    };
    auto& bt = window->Toolbar1.Buttons();
    ASSERT_EQ(bt.Count(), int(std::size(buttons)));
    for (int i = 1; i <= bt.Count(); ++i) {
        const auto& b = bt(i);
        const auto& c = buttons[i - 1];
        EXPECT_EQ(b.Key(), c.key) << i;
        EXPECT_EQ(b.Caption(), c.caption) << i;
        EXPECT_EQ(b.ToolTipText(), c.tip) << i;
        EXPECT_EQ(b.Image(), c.image) << i;
        EXPECT_EQ(b.Style(), c.style) << i;
        EXPECT_EQ(b.Visible(), c.visible) << i;
        std::vector<std::string> items;
        for (int m = 1; m <= b.ButtonMenuCount(); ++m)
            items.push_back(b.ButtonMenus(m).Key() + "|" + b.ButtonMenus(m).Text());
        EXPECT_EQ(items, c.items) << i;
    }
    EXPECT_FALSE(bt("btImprimir").ButtonMenus("printApolice").Enabled());
    EXPECT_EQ(window->Toolbar1.ImageListControl()->Count(), 24) << "a picture for every image number";

    const struct
    {
        const char* key;
        const char* caption;
        bool visible;
    } menus[] = {{"mnRarireze", "&Apólices ", true}, {"mnPremios", "&Prémios  ", true},
                 {"mnEstornos", "&Estornos", true},  {"mnSinistros", "&Sinistros", true},
                 {"mnBens", "&Bens    ", false},     {"mnAjuda", "&Ajuda    ", true}};
    auto& bar = window->Toolbar2.Buttons();
    ASSERT_EQ(bar.Count(), int(std::size(menus)));
    for (int i = 1; i <= bar.Count(); ++i) {
        EXPECT_EQ(bar(i).Key(), menus[i - 1].key) << i;
        EXPECT_EQ(bar(i).Caption(), menus[i - 1].caption) << i;
        EXPECT_EQ(bar(i).Visible(), menus[i - 1].visible) << i;
        EXPECT_EQ(bar(i).Image(), 0) << i;
    }
}

TEST_F(MainToolbar, ReceiptButtonsActOnTheReceiptTabsOnlyAndConvertOnThePremiumsOnly)
{
    Show(Term());
    int collections = 0;
    window->Recibos.Label98_Click = [&] { ++collections; };
    // On the coverages and other-data tabs the receipt buttons do nothing: no question, no new row, no
    // collection, no report.
    for (int tab : {4, 5}) {
        InnerTab(tab);
        for (const char* key : {"btNovo", "btPagamentos", "btConverter", "btDevolver", "btEliminar"}) {
            Press(key);
            EXPECT_EQ(window->MousePointer(), ui::vbDefault) << key;
        }
        EXPECT_FALSE(window->RcNew || window->EsNew || window->SnNew) << tab;
    }
    EXPECT_EQ(collections, 0);
    EXPECT_TRUE(prompts.Shown().empty());
    // Converting is for premium receipts: on the refund and claim tabs it does nothing either.
    for (int tab : {2, 3}) {
        InnerTab(tab);
        Press("btConverter");
    }
    EXPECT_TRUE(prompts.Shown().empty());
    // The collection button on the premium tab reaches the premium pane's collection link.
    InnerTab(1);
    Press("btPagamentos");
    EXPECT_EQ(collections, 1);
    EXPECT_EQ(window->MousePointer(), ui::vbDefault);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(MainToolbar, NoticesGetTheSelectedSavedReceiptOfTheTabInFrontAndLettersTheContract)
{
    const long term = Term();
    Show(term);
    const struct
    {
        const char* what;
        int tab;
        std::vector<std::string> keys; // of the tab's list
        int selected;                  // 0: none
        long recibo;
    } cases[] = {
        {"an empty premium list", 1, {}, 0, 0},
        {"the selected premium", 1, {"#41", "#42"}, 2, 42},
        {"a premium typed but not saved", 1, {"#41", ""}, 2, 0},
        {"no row selected", 1, {"#41"}, 0, 0},
        {"the selected refund", 2, {"#77"}, 1, 77},
        {"the selected claim", 3, {"#90", "#91"}, 1, 90},
        {"the coverages tab", 4, {}, 0, 0},
    };
    for (const auto& c : cases) {
        InnerTab(c.tab);
        ui::ListView* list = c.tab == 2 ? &window->ListView3 : c.tab == 3 ? &window->ListView5 : &window->ListView1;
        list->ListItems().Clear();
        for (const auto& key : c.keys)
            list->ListItems().Add(-1, key, "row");
        list->SetSelectedItem(c.selected ? &list->ListItems()(c.selected) : nullptr);
        Press("btImprimir");
        auto* avisos = OpenedOne<frmApoliceAvisos>("frmApoliceAvisos");
        ASSERT_TRUE(avisos) << c.what;
        EXPECT_EQ(avisos->Recibo_ID, c.recibo) << c.what;
        EXPECT_EQ(avisos->Apolice_Main_ID, term) << c.what;
        EXPECT_EQ(avisos->Main.lock(), window) << c.what;
        EXPECT_EQ(avisos->Owner(), window.get()) << c.what;
        ui::Unload(*avisos);
    }
    EXPECT_TRUE(capture.Reports().empty());

    Press("btCartas");
    auto* cartas = OpenedOne<frmImpressoes>("frmImpressoes");
    ASSERT_TRUE(cartas);
    EXPECT_EQ(cartas->Related_ID, term);
    EXPECT_EQ(cartas->ObjMain.lock(), window);
    EXPECT_EQ(cartas->Owner(), window.get());
    EXPECT_TRUE(window->Enabled()) << "the window stays usable";
}

TEST_F(MainToolbar, TheClientCardLogsInAndOpensTheHoldersContactForTheCallingClass)
{
    Show(Term());
    window->MainClass = Variant("(classe)");
    {
        com::standins::CallCapture calls;
        prompts.AnswerMsgBox(ui::vbOK, com::standins::ClientCardViewer::MessageText("1"));
        Press("btCliente");
        const auto all = calls.Calls();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].progId, "ClientCardViewer");
        EXPECT_EQ(all[0].member, "Login");
        EXPECT_EQ(all[0].args, (std::vector<std::string>{Data.strCurrentUser}));
        EXPECT_EQ(all[1].member, "Registo");
        ASSERT_EQ(all[1].args.size(), 5u);
        EXPECT_EQ(all[1].args[1], "1") << "the holder";
        EXPECT_EQ(all[1].args[2], "");
        EXPECT_EQ(all[1].args[3], "");
        EXPECT_EQ(all[1].args[4], "(classe)") << "the calling class";
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(prompts.Shown().back().title, com::standins::ClientCardViewer::MessageTitle);
    }
    // A holder with no contact row: nothing is created.
    {
        com::standins::CallCapture calls;
        window->Contacto_ID = 999;
        Press("btCliente");
        EXPECT_TRUE(calls.Calls().empty());
    }
    EXPECT_EQ(window->MousePointer(), ui::vbDefault);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(MainToolbar, TheFinderAsksAboutEachChangedSectionInOrderAndOpensWithTheWindowsPlace)
{
    const std::string tail = "\n\r\n\rDeseja gravar as alterações efectuadas?";
    const std::string term = "Foram feitas alterações a esta apólice.";
    const std::string premio = "Foram feitas alterações ao recibo de prémio.";
    const std::string cobert = "Foram feitas alterações às coberturas desta apólice.";
    const struct
    {
        const char* what;
        bool changed, premium, coverages;
        std::vector<std::pair<int, std::string>> answers;
        bool opens;
        bool changedAfter, coveragesAfter;
    } cases[] = {
        {"nothing changed", false, false, false, {}, true, false, false},
        {"No to every section", true, false, true, {{ui::vbNo, term}, {ui::vbNo, cobert}}, true, false, false},
        {"Cancel on the second keeps the first answer",
         true,
         false,
         true,
         {{ui::vbNo, term}, {ui::vbCancel, cobert}},
         false,
         false,
         true},
        {"Cancel on the first", true, false, true, {{ui::vbCancel, term}}, false, true, true},
    };
    const long id = Term(", apolice_no", ", 'AP-1'");
    Show(id);
    window->CallbackClass = Variant("(host)");
    window->MainClass = Variant("(classe)");
    window->clCurrentIndex = 3;
    window->clCurrentObject = 4;
    window->clLast_Related_ID = 5;
    for (const auto& c : cases) {
        InnerTab(1);
        window->SetChanged(c.changed);
        window->SetCobert_Changed(c.coverages);
        const size_t before = prompts.Shown().size();
        for (const auto& [answer, line] : c.answers)
            prompts.AnswerMsgBox(answer, line + tail);
        Press("btProcurar");
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        ASSERT_EQ(prompts.Shown().size() - before, c.answers.size()) << c.what;
        for (size_t i = before; i < prompts.Shown().size(); ++i) {
            EXPECT_EQ(prompts.Shown()[i].title, window->Caption()) << c.what;
            EXPECT_EQ(prompts.Shown()[i].buttons, ui::vbQuestion + ui::vbYesNoCancel) << c.what;
        }
        auto* finder = OpenedOne<frmApoliceProcurar>("frmApoliceProcurar");
        EXPECT_EQ(finder != nullptr, c.opens) << c.what;
        if (finder) {
            EXPECT_EQ(finder->Main.lock(), window);
            EXPECT_EQ(core::CStr(finder->ObjC), "(host)");
            EXPECT_EQ(core::CStr(finder->ObjM), "(classe)");
            EXPECT_EQ(finder->clCurrentIndex, 3);
            EXPECT_EQ(finder->clCurrentObject, 4);
            EXPECT_EQ(finder->clLast_Related_ID, 5);
            EXPECT_EQ(finder->Owner(), window.get());
            ui::Unload(*finder);
        }
        EXPECT_EQ(window->Changed(), c.changedAfter) << c.what;
        EXPECT_EQ(window->Cobert_Changed(), c.coveragesAfter) << c.what;
        EXPECT_EQ(window->MousePointer(), ui::vbDefault) << c.what;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(id)), 1);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(MainToolbar, AYesWhoseSaveFailsEndsTheFinderCommand)
{
    // The user may open the contract but not change it: the save refuses.
    const long id = Term(", apolice_no", ", 'AP-2'", 0, false);
    component.GrantContract(id, "1000");
    Show(id);
    window->SetChanged(true);
    window->SetCobert_Changed(true);
    prompts.AnswerMsgBox(ui::vbYes, "Foram feitas alterações a esta apólice.");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    Press("btProcurar");
    // No question about the coverages followed, and no finder opened.
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(prompts.Shown().size(), 2u);
    EXPECT_FALSE(OpenedOne<frmApoliceProcurar>("frmApoliceProcurar"));
    EXPECT_TRUE(window->Changed()) << "the term's work stays in the window";
    EXPECT_TRUE(window->Cobert_Changed());
    EXPECT_EQ(window->MousePointer(), ui::vbDefault);
    EXPECT_TRUE(window->Enabled());
    window->SetChanged(false);
}

TEST_F(MainToolbar, ANewTermIsRemovedWithItsRightsOnlyOnceTheFinderReloadsTheWindow)
{
    component.GrantCreate();
    const long other = Term(", apolice_no", ", 'AP-3'");
    const struct
    {
        const char* what;
        bool changed;
    } cases[] = {{"never changed", false}, {"changed, and No to its question", true}};
    component.Execute("INSERT INTO tbContadores (proposta_no) VALUES (41)");
    for (const auto& c : cases) {
        if (window->IsLoaded()) {
            window->AbortExit = true;
            ui::Unload(*window);
        }
        window = std::make_shared<frmApolice>();
        window->Contacto_ID = 1;
        window->NovaApolice_Seguradora_ID = 101;
        window->IsNew = true;
        Show(0);
        ASSERT_TRUE(window->IsNew) << c.what;
        const long created = window->Apolice_ID;
        const std::string contract = std::to_string(window->Apolice_Main_ID);
        const auto rows = [&] {
            return Count("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(created)) +
                   Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + contract);
        };
        ASSERT_GE(rows(), 2) << c.what << ": the term and its rights";
        window->SetChanged(c.changed);
        if (c.changed) prompts.AnswerMsgBox(ui::vbNo, "Foram feitas alterações a esta apólice.");
        Press("btProcurar");
        auto* finder = OpenedOne<frmApoliceProcurar>("frmApoliceProcurar");
        ASSERT_TRUE(finder) << c.what;
        EXPECT_GE(rows(), 2) << c.what << ": the term is still shown while the finder is open";
        EXPECT_TRUE(window->IsNew) << c.what;
        EXPECT_FALSE(window->Changed()) << c.what;

        ASSERT_TRUE(finder->Abrir(other, 1, 0)) << c.what;
        EXPECT_EQ(rows(), 0) << c.what << ": the new term and its rights are gone";
        EXPECT_EQ(window->Apolice_ID, other) << c.what;
        EXPECT_FALSE(window->IsNew) << c.what;
        EXPECT_FALSE(OpenedOne<frmApoliceProcurar>("frmApoliceProcurar")) << c.what;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(other)), 1);
    }
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(MainToolbar, ANewTermWhoseRemovalFailsKeepsItsRightsAndTheWindowOnIt)
{
    component.GrantCreate();
    const long other = Term(", apolice_no", ", 'AP-4'");
    component.Execute("INSERT INTO tbContadores (proposta_no) VALUES (41)");
    dbschema::BackendWrap wrap(dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
        return std::unique_ptr<db::Session>(std::make_unique<TermDeleteRefusal>(engine.Open(settings)));
    });
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    window->Contacto_ID = 1;
    window->NovaApolice_Seguradora_ID = 101;
    window->IsNew = true;
    Show(0);
    const long created = window->Apolice_ID;
    const std::string contract = std::to_string(window->Apolice_Main_ID);
    const auto rights = [&] {
        return Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + contract);
    };
    const long rightsBefore = rights();
    ASSERT_GT(rightsBefore, 0);
    Press("btProcurar");
    auto* finder = OpenedOne<frmApoliceProcurar>("frmApoliceProcurar");
    ASSERT_TRUE(finder);

    refuseTermDelete = true;
    EXPECT_FALSE(finder->Abrir(other, 1, 0));
    refuseTermDelete = false;
    // The rights went in the same transaction as the refused row: both stay, and so does the window.
    EXPECT_EQ(rights(), rightsBefore);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(created)), 1);
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 0);
    EXPECT_EQ(window->Apolice_ID, created);
    EXPECT_TRUE(window->IsNew);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "ApoliceEncontrada");

    // The user tries again, and the finder goes on.
    ASSERT_TRUE(finder->Abrir(other, 1, 0));
    EXPECT_EQ(rights(), 0);
    EXPECT_EQ(window->Apolice_ID, other);
    EXPECT_FALSE(window->IsNew);
}

TEST_F(MainToolbar, RenewSaysSoWithoutARenewalDialogAndOtherwiseHandsItTheTermDisabled)
{
    Show(Term());
    struct Reset
    {
        ~Reset() { frmApolice::ChildDialogsOf() = {}; }
    } reset;
    ASSERT_TRUE(window->Menus());
    // The toolbar's button and the menu's "&Renovar Apólice" alike.
    const struct
    {
        const char* path;
        std::function<void()> click;
    } paths[] = {
        {"btRenovar", [&] { Press("btRenovar"); }},
        {"mnRenovar", [&] { window->Menus()->mnRenovar.Click(); }},
    };
    for (const auto& p : paths) {
        frmApolice::ChildDialogsOf().Renovacao = nullptr;
        const size_t shown = prompts.Shown().size();
        prompts.AnswerMsgBox(ui::vbOK, "A apólice não pode ser renovada neste posto: o diálogo de renovação não está "
                                       "instalado.");
        p.click();
        EXPECT_EQ(prompts.Pending(), 0u) << p.path;
        ASSERT_EQ(prompts.Shown().size(), shown + 1) << p.path;
        EXPECT_EQ(prompts.Shown().back().title, window->Caption()) << p.path;
        EXPECT_TRUE(window->Enabled()) << p.path;

        long given = 0;
        frmApolice::ChildDialogsOf().Renovacao = [&](frmApolice&, long apolice) { given = apolice; };
        p.click();
        EXPECT_EQ(given, window->Apolice_ID) << p.path;
        EXPECT_FALSE(window->Enabled()) << p.path << ": until the dialog's Reactivate";
        window->Reactivate(7, nullptr);
        EXPECT_TRUE(window->Enabled()) << p.path;
        EXPECT_EQ(prompts.Shown().size(), shown + 1) << p.path;
        EXPECT_EQ(window->MousePointer(), ui::vbDefault) << p.path;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(MainToolbar, CloseUnloadsAtOnceWithoutAnOwnerAndThroughTheOwnersTimerWithOne)
{
    for (const bool owned : {false, true}) {
        if (window->IsLoaded()) {
            window->AbortExit = true;
            ui::Unload(*window);
        }
        window = std::make_shared<frmApolice>();
        std::shared_ptr<frmMainChilds> owner;
        if (owned) {
            owner = std::make_shared<frmMainChilds>();
            owner->LoadForm();
            window->frmParent = owner;
        }
        Show(Term());
        window->Toolbar1_ButtonClick(window->Toolbar1.Buttons()("btSair"));
        if (owned) {
            EXPECT_EQ(owner->Killme.Interval(), 10);
            EXPECT_TRUE(window->IsLoaded()) << "it waits for the owner's timer";
            tk::ProcessEvents(100);
            EXPECT_FALSE(owner->IsLoaded()) << "the owner window went";
        }
        EXPECT_FALSE(window->IsLoaded()) << (owned ? "with its owner" : "at once");
        EXPECT_EQ(window->MousePointer(), ui::vbDefault);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(MainToolbar, TheOwnersTimerKeepsBothWhenTheUserCancelsTheClosingQuestion)
{
    auto owner = std::make_shared<frmMainChilds>();
    owner->LoadForm();
    window->frmParent = owner;
    Show(Term());
    window->SetChanged(true);
    prompts.AnswerMsgBox(ui::vbCancel, "Foram feitas alterações a esta apólice.");
    Press("btSair");
    tk::ProcessEvents(100);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(window->IsLoaded());
    EXPECT_TRUE(owner->IsLoaded());
    window->SetChanged(false);
}

TEST_F(MainToolbar, MenuBarPopupsOpenUnderTheirButtonsAfterAResize)
{
    Show(Term());
    window->SetWidth(window->Width() + 3000);
    window->SetHeight(window->Height() + 1500);
    tk::ProcessEvents(20);
    ASSERT_NE(window->Frame15.Width(), 11895) << "the menu bar's frame widened with the resize";
    const struct
    {
        const char* key;
        const char* menu;
    } cases[] = {{"mnRarireze", "mnFicheiro"},
                 {"mnPremios", "mnRecibos"},
                 {"mnEstornos", "mnEstornos"},
                 {"mnSinistros", "mnSinistros"},
                 {"mnAjuda", ""}};
    for (const auto& c : cases) {
        prompts.places.clear();
        if (*c.menu) prompts.ChoosePopup(c.menu, "");
        auto& button = window->Toolbar2.Buttons()(c.key);
        window->Toolbar2_ButtonClick(button);
        if (!*c.menu) {
            EXPECT_TRUE(prompts.places.empty()) << c.key << " opens nothing";
            continue;
        }
        ASSERT_EQ(prompts.places.size(), 1u) << c.key;
        EXPECT_EQ(prompts.places[0].menu, c.menu);
        // At the button's left edge, over the lower part of the button (the toolbar's own top is not
        // counted), from where the frame is now.
        EXPECT_DOUBLE_EQ(prompts.places[0].x, window->Frame15.Left() + window->Toolbar2.Left() + button.Left())
            << c.key;
        EXPECT_DOUBLE_EQ(prompts.places[0].y, window->Frame15.Top() + button.Top() + button.Height()) << c.key;
    }
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(MainToolbar, DropDownItemsOpenTheirHistoriesAndThePrintItemsOnlyProbe)
{
    Show(Term());
    // An item of a key the handler does not know opens nothing.
    window->Toolbar1.Buttons()("btHistorico").AddButtonMenu(-1, "btmnOutro", "Outro");
    const struct
    {
        const char* button;
        const char* item;
        const char* opens; // "" for none
    } cases[] = {
        {"btHistorico", "btmnRecibos", "frmHistoricoRecibos"},
        {"btHistorico", "btmnRenovacoes", "frmHistoricoRenovacoes"},
        {"btHistorico", "btmnActas", "frmHistoricoActas"},
        {"btHistorico", "btmnSuspensoes", "frmHistoricoSuspensoes"},
        {"btImprimir", "printPremios", ""},
        {"btImprimir", "printEstornos", ""},
        {"btImprimir", "printSinistros", ""},
        {"btHistorico", "btmnOutro", ""},
    };
    for (const auto& c : cases) {
        window->SetFocus();
        tk::ProcessEvents(20);
        window->Toolbar1_ButtonMenuClick(window->Toolbar1.Buttons()(c.button).ButtonMenus(c.item));
        ui::Form* front = OpenedOne<ui::Form>(*c.opens ? c.opens : "frmApolice");
        ASSERT_TRUE(front) << c.item;
        if (*c.opens) {
            EXPECT_EQ(front->Owner(), window.get()) << c.item;
            ui::Unload(*front);
        }
        EXPECT_TRUE(window->Enabled()) << c.item;
    }
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(MainToolbar, AnErrorInTheClickIsReportedUnderItsNameAndLeavesTheWindowUsable)
{
    Show(Term());
    InnerTab(1);
    window->Recibos.Label98_Click = [] { core::Raise(91); };
    window->SetEnabled(false);
    Press("btPagamentos");
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Toolbar1_ButtonClick");
    EXPECT_TRUE(window->Enabled());
    EXPECT_EQ(window->MousePointer(), ui::vbDefault);
}
