// The demo as its administrator and as the restricted login "consulta" see a policy window.
#include "host/Desktop.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace host;
using namespace host::testing;
namespace tk = ui::testkit;

namespace {

// The main toolbar's buttons that a right can take away, and the outer tabs.
const char* const RestrictedButtons[] = {"btRenovar", "btAnular", "btApagar",  "btNovo",     "btPagamentos",
                                         "btConverter", "btDevolver", "btEliminar", "btImprimir", "btCartas"};
const char* const RightsTabs[] = {"permissoes", "tabDocumentos"};

struct OpenedPolicy
{
    ui::Form* window = nullptr;
    std::shared_ptr<core::Object> held;
    ui::Toolbar* toolbar = nullptr;
    ui::TabStrip* tabs = nullptr;
};

// Opens the demo term of that policy number from the desktop's command, at 1920x1080.
OpenedPolicy OpenAtFullHd(DemoDesktop& demo, tk::PromptScript& script, const std::string& apoliceNo)
{
    OpenedPolicy p;
    script.AnswerInputBox(demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = '" + apoliceNo +
                                      "' ORDER BY data_inicio DESC"));
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    tk::ProcessEvents(50);
    p.window = ui::Screen.ActiveForm();
    if (!p.window || p.window->Name() != "frmApolice") return {};
    p.held = p.window->weak_from_this().lock();
    p.window->Move(0, 0, 1920 * 15, 1080 * 15);
    tk::ProcessEvents(50);
    p.toolbar = dynamic_cast<ui::Toolbar*>(p.window->FindControl("Toolbar1"));
    p.tabs = dynamic_cast<ui::TabStrip*>(p.window->FindControl("TabStrip1"));
    return p;
}

// The buttons shown whole inside the toolbar, by key.
std::set<std::string> ShownButtons(ui::Toolbar& toolbar)
{
    std::set<std::string> shown;
    for (int i = 1; i <= toolbar.Buttons().Count(); ++i) {
        const ui::ToolbarButton& b = toolbar.Buttons()(i);
        if (b.Visible() && b.Style() != ui::tbrSeparator && b.Left() + b.Width() <= toolbar.Width())
            shown.insert(b.Key());
    }
    return shown;
}

std::set<std::string> Tabs(ui::TabStrip& tabs)
{
    std::set<std::string> keys;
    for (int i = 1; i <= tabs.Tabs().Count(); ++i)
        keys.insert(tabs.Tabs()(i).Key());
    return keys;
}

} // namespace

TEST(DemoRights, TheAdministratorSeesEveryButtonAndTabAndConsultaDoesNot)
{
    com::standins::testkit::ErrorCapture reports;
    std::set<std::string> adminButtons, adminTabs;
    // A component stays connected to the catalog it first reached for the life of the process: on
    // PostgreSQL, where each demo book's catalog has a name of its own, consulta's desktop comes to
    // the administrator's book.
    std::unique_ptr<DemoBook> book;
    {
        DemoDesktop demo;
        ASSERT_TRUE(demo.desktop);
        tk::PromptScript script;
        OpenedPolicy p = OpenAtFullHd(demo, script, "SA-2024-010044");
        ASSERT_TRUE(p.window && p.toolbar && p.tabs);
        adminButtons = ShownButtons(*p.toolbar);
        adminTabs = Tabs(*p.tabs);
        // Every button of the policy page; the risk buttons belong to another page.
        for (int i = 1; i <= p.toolbar->Buttons().Count(); ++i) {
            const ui::ToolbarButton& b = p.toolbar->Buttons()(i);
            const std::string key = b.Key();
            if (b.Style() == ui::tbrSeparator || key == "btNovoBem" || key == "btEliminarBem") continue;
            EXPECT_TRUE(adminButtons.count(key)) << key << " not shown";
        }
        for (const char* key : RestrictedButtons)
            EXPECT_TRUE(adminButtons.count(key)) << key;
        for (const char* tab : RightsTabs)
            EXPECT_TRUE(adminTabs.count(tab)) << tab;
        EXPECT_EQ(p.tabs->Tabs().Count(), 5) << "every outer tab of the term";
        std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
        EXPECT_TRUE(tk::SaveScreenshot(*p.window, std::string(LUMENO_ARTIFACTS_DIR) + "/frmApolice_demo_admin.png"));
        EXPECT_EQ(script.Pending(), 0u);
        tk::CloseWindow(*p.window);
        tk::ProcessEvents(20);
        book = std::move(demo.book);
    }
    {
        DemoDesktop demo({"--demo", "--user", "consulta"}, std::move(book));
        ASSERT_TRUE(demo.desktop) << "the demo starts as consulta";
        EXPECT_EQ(demo.desktop->Session().Settings()->user, "consulta");
        tk::PromptScript script;
        OpenedPolicy p = OpenAtFullHd(demo, script, "SA-2024-010044");
        ASSERT_TRUE(p.window && p.toolbar && p.tabs);
        const auto buttons = ShownButtons(*p.toolbar);
        const auto tabs = Tabs(*p.tabs);
        for (const char* key : RestrictedButtons) {
            const bool kept = std::string(key) == "btImprimir" || std::string(key) == "btCartas";
            EXPECT_EQ(buttons.count(key), kept ? 1u : 0u) << key;
        }
        for (const char* tab : RightsTabs)
            EXPECT_FALSE(tabs.count(tab)) << tab;
        EXPECT_EQ(tabs.size() + 2, adminTabs.size());
        EXPECT_EQ(script.Pending(), 0u);
        tk::CloseWindow(*p.window);
        tk::ProcessEvents(20);
    }
    EXPECT_TRUE(reports.Reports().empty());
}

TEST(DemoRights, AnUnknownDemoUserIsRefused)
{
    winreg::TempHome home;
    com::standins::RegisterStandIns();
    int exitCode = -1;
    EXPECT_FALSE(Desktop::Start({"--demo", "--user", "ninguem"}, exitCode));
    EXPECT_EQ(exitCode, 2);
    EXPECT_FALSE(Desktop::Start({"--user", "consulta"}, exitCode));
    EXPECT_EQ(exitCode, 2);
}

namespace {

std::vector<std::string> Entries(ui::ListView& list)
{
    std::vector<std::string> rows;
    for (int i = 1; i <= list.ListItems().Count(); ++i) {
        const ui::ListItem& item = list.ListItems()(i);
        rows.push_back(item.Text() + " " + item.SubItems(1) + " " + item.SubItems(3) + item.SubItems(4) +
                       item.SubItems(5) + item.SubItems(6));
    }
    return rows;
}

// Brings the rights tab forward and returns its list.
ui::ListView* RightsTab(OpenedPolicy& p)
{
    tk::ClickTab(*p.tabs, p.tabs->Tabs()("permissoes").Index());
    tk::ProcessEvents(20);
    return dynamic_cast<ui::ListView*>(p.window->FindControl("ucVxPermitions1"));
}

} // namespace

TEST(DemoRights, AGroupAddedFromTheListAndAnotherRemovedAreStoredAndShownOnReopening)
{
    com::standins::testkit::ErrorCapture reports;
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    tk::PromptScript script;
    const std::string contract = demo.Scalar("SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                             "'SA-2024-010044' ORDER BY data_inicio DESC");
    OpenedPolicy p = OpenAtFullHd(demo, script, "SA-2024-010044");
    ASSERT_TRUE(p.window && p.tabs);
    ui::ListView* list = RightsTab(p);
    ASSERT_TRUE(list);
    EXPECT_EQ(Entries(*list), (std::vector<std::string>{"Grupo Administradores SimSimSimSim",
                                                        "Grupo Comerciais SimSimSimIndefinido",
                                                        "Grupo Consulta SimIndefinidoIndefinidoIndefinido"}));
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(*p.window, std::string(LUMENO_ARTIFACTS_DIR) + "/frmApolice_permissoes.png"));
    // The three buttons stand clear of the list, inside the page.
    ui::Control* frame = p.window->FindControl("Frame_Permissoes");
    for (const char* n : {"Command11", "Command12", "Command13"}) {
        ui::Control* button = p.window->FindControl(n);
        ASSERT_TRUE(button) << n;
        EXPECT_GE(button->Left(), list->Left() + list->Width()) << n;
        EXPECT_LE(button->Left() + button->Width(), frame->Width()) << n;
        EXPECT_LE(button->Top() + button->Height(), frame->Height()) << n;
    }

    // "Inserir Grupo" offers the groups the contract does not list yet: only Contabilidade.
    script.ChoosePopup("mnPermissoes", "mnPermissao", 0);
    tk::Click(*dynamic_cast<ui::CommandButton*>(p.window->FindControl("Command12")));
    tk::ProcessEvents(20);
    ASSERT_EQ(list->ListItems().Count(), 4);
    EXPECT_EQ(Entries(*list).back(), "Grupo Contabilidade SimIndefinidoIndefinidoIndefinido");
    // Its rights edited in the boxes under the buttons: change granted, change of rights refused.
    const auto right = [&](int i) { return dynamic_cast<ui::ComboBox*>(p.window->FindControl("cbDireito", i)); };
    ASSERT_TRUE(right(0) && right(3));
    EXPECT_FALSE(right(1)->Enabled()) << "no entry selected";
    tk::ClickItem(*list, list->ListItems()(1));
    EXPECT_EQ(right(3)->Text(), "Sim") << "Administradores hold every right";
    tk::ClickItem(*list, list->ListItems()(4));
    EXPECT_EQ(right(0)->Text(), "Sim");
    EXPECT_EQ(right(1)->Text(), "Indefinido");
    tk::ChooseItem(*right(1), 0);
    tk::ChooseItem(*right(3), 1);
    EXPECT_EQ(Entries(*list).back(), "Grupo Contabilidade SimSimIndefinidoNão");
    EXPECT_EQ(right(1)->Text(), "Sim") << "the entry stays selected";
    EXPECT_TRUE(tk::SaveScreenshot(*p.window, std::string(LUMENO_ARTIFACTS_DIR) + "/frmApolice_permissoes_direitos.png"));
    // Comerciais selected and removed.
    tk::ClickItem(*list, list->ListItems()(2));
    tk::Click(*dynamic_cast<ui::CommandButton*>(p.window->FindControl("Command11")));
    tk::ProcessEvents(20);
    EXPECT_EQ(Entries(*list), (std::vector<std::string>{"Grupo Administradores SimSimSimSim",
                                                        "Grupo Consulta SimIndefinidoIndefinidoIndefinido",
                                                        "Grupo Contabilidade SimSimIndefinidoNão"}));
    ASSERT_EQ(p.toolbar->Buttons()("btGravar").Image(), 16) << "the edit is pending";
    tk::ClickButton(*p.toolbar, "btGravar");
    tk::ProcessEvents(50);
    EXPECT_EQ(demo.Scalar("SELECT group_code FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + contract),
              "$00011111$00041000$00031102");
    tk::CloseWindow(*p.window);
    tk::ProcessEvents(50);

    OpenedPolicy again = OpenAtFullHd(demo, script, "SA-2024-010044");
    ASSERT_TRUE(again.window && again.tabs);
    ui::ListView* reopened = RightsTab(again);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(Entries(*reopened), (std::vector<std::string>{"Grupo Administradores SimSimSimSim",
                                                            "Grupo Consulta SimIndefinidoIndefinidoIndefinido",
                                                            "Grupo Contabilidade SimSimIndefinidoNão"}));
    tk::CloseWindow(*again.window);
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

// A premium receipt moved to the contract's earlier term through the popup menu is listed there; a
// demo receipt returned to the insurer keeps the books balanced.
TEST(DemoRights, AUserMovesAPremiumToAnotherTermAndReturnsAReceiptWithTheBooksBalanced)
{
    com::standins::testkit::ErrorCapture reports;
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    tk::PromptScript script;
    OpenedPolicy p = OpenAtFullHd(demo, script, "AT-2024-000377");
    ASSERT_TRUE(p.window);
    auto* premios = dynamic_cast<ui::ListView*>(p.window->FindControl("ListView1"));
    ASSERT_TRUE(premios && premios->ListItems().Count() > 1);
    const int rows = premios->ListItems().Count();
    // The last receipt of the term: not yet paid, so it can be returned afterwards.
    ui::ListItem& first = premios->ListItems()(rows);
    const std::string id = first.Key().substr(1);
    const std::string from = demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + id);
    const std::string main = demo.Scalar("SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " + from);
    const std::string terms = demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_main_id = " + main);
    ASSERT_NE(terms, "1") << "the contract has another term";
    const std::string target = demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_main_id = " +
                                           main + " AND apolice_id <> " + from + " ORDER BY data_inicio");
    tk::ClickItem(*premios, first);
    tk::ProcessEvents(20);
    // The first entry is the earliest term.
    script.ChoosePopup("mnRecibos", "mnPremioAnuidade", 0);
    script.AnswerMsgBox(ui::vbYes, "Deseja transferir o recibo selecionado para a anuidade de ");
    tk::ClickItem(*premios, first, ui::vbRightButton);
    tk::ProcessEvents(100);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + id), target);
    // The window now shows the target term with the receipt listed and selected.
    ui::Form* front = ui::Screen.ActiveForm();
    ASSERT_TRUE(front && front->Name() == "frmApolice");
    auto* moved = dynamic_cast<ui::ListView*>(front->FindControl("ListView1"));
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->ListItems().Exists("#" + id));

    // Returning it from there: asked, done, the books balance.
    ui::ListItem& back = moved->ListItems()("#" + id);
    tk::ClickItem(*moved, back);
    tk::ProcessEvents(20);
    auto* toolbar = dynamic_cast<ui::Toolbar*>(front->FindControl("Toolbar1"));
    ASSERT_TRUE(toolbar);
    script.AnswerMsgBox(ui::vbYes, "Deseja devolver o recibo de prémio nº ");
    tk::ClickButton(*toolbar, "btDevolver");
    tk::ProcessEvents(50);
    EXPECT_EQ(demo.Scalar("SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + id), "6");
    demo.ExpectBalancedBooks();
    // The return reversed what the demo had posted: the issue and its return, every contact square.
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbContactos_ContasCorrentes WHERE related_id = " + id), "4");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbContactos_ContasCorrentes WHERE related_id = " + id +
                          " GROUP BY contacto_id HAVING SUM(debito) <> SUM(credito)"),
              "(none)");
    // The window's lines take the numbers after the demo's, on the sub-accounts the demo made.
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbPOC_Lancamentos_Details GROUP BY ano, reg_no HAVING COUNT(*) > 1"),
              "(none)");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbPOC_SubContas GROUP BY conta_id, contacto_id HAVING COUNT(*) > 1"),
              "(none)");
    tk::CloseWindow(*front);
    tk::ProcessEvents(50);
    EXPECT_TRUE(reports.Reports().empty());
}

// The demo receipts as the panes and lists read them: rates as fractions, a due and an emission date
// on every one.
TEST(DemoData, ReceiptsKeepTheirRatesAsFractionsAndEveryOneHasItsDates)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    ASSERT_NE(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos"), "0");
    const struct
    {
        const char* what;
        const char* where;
    } cases[] = {
        {"rates in percent units", "comissao_m_perc > 1 OR comissao_c_perc > 1 OR comissao_cr_perc > 1"},
        {"receipts without a due date", "data_vencimento IS NULL"},
        {"receipts without an emission date", "data_emissao IS NULL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(demo.Scalar(std::string("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE ") + c.where), "0")
            << c.what;
    EXPECT_NE(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE comissao_m_perc > 0.079 AND "
                          "comissao_m_perc < 0.081"),
              "0")
        << "the demo receipts of 8 % read 0,08";
}

// Every demo receipt that the savers post holds its legs as they post them: the client on the side of
// its kind for its total (square once returned), the insurer on the other, and two ledger lines per
// movement; receipts collected through the insurer, advance and provisional ones hold none.
TEST(DemoData, EveryPostedReceiptHoldsItsLegsAndLedgerLines)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    demo.ExpectBalancedBooks();
    const std::string receipts = "FROM tbClientes_Rarireze_Recibos r INNER JOIN tbClientes_Rarireze a ON a.apolice_id = "
                                 "r.apolice_id WHERE ISNULL(r.p_directo, 0) = 0 AND ISNULL(r.premio_total, 0) <> 0 AND ";
    // The receipt's own legs: a payment by the client (7, 76) or to the client (28, 29) and its undo (9, 77,
    // 32, 33) stand apart.
    const auto balance = [](const std::string& contact) {
        return "ISNULL((SELECT SUM(c.debito - c.credito) FROM tbContactos_ContasCorrentes c WHERE c.related_id = "
               "r.recibo_id AND c.tipo_id NOT IN (7, 9, 76, 77, 28, 29, 32, 33) AND c.contacto_id = " +
               contact + "), -0.0001)";
    };
    // A refund or indemnity shown paid holds its payment: the client is owed nothing more on it.
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) " + receipts + "r.tipo_id IN (3, 5) AND ISNULL(r.pp_valor, 0) <> 0 AND "
                          "ISNULL((SELECT SUM(c.debito - c.credito) FROM tbContactos_ContasCorrentes c WHERE "
                          "c.related_id = r.recibo_id AND c.contacto_id = ISNULL(r.contacto_id, a.contacto_id)), 0) <> 0"),
              "0");
    EXPECT_NE(demo.Scalar("SELECT COUNT(*) " + receipts + "r.tipo_id IN (3, 5) AND ISNULL(r.pp_valor, 0) <> 0"), "0");
    const struct
    {
        const char* kinds;
        const char* client; // the client's balance, debits less credits
        const char* what;
    } cases[] = {
        {"1, 9", "r.premio_total", "premiums and reimbursements debit the client"},
        {"3, 5", "-r.premio_total", "refunds and indemnities credit the client"},
        {"6, 7, 8, 10", "0", "returned receipts are square"},
    };
    for (const auto& c : cases) {
        const std::string kinds = std::string("r.tipo_id IN (") + c.kinds + ")";
        EXPECT_NE(demo.Scalar("SELECT COUNT(*) " + receipts + kinds), "0") << c.what;
        EXPECT_EQ(demo.Scalar("SELECT COUNT(*) " + receipts + kinds + " AND " +
                              balance("ISNULL(r.contacto_id, a.contacto_id)") + " <> " + c.client),
                  "0")
            << c.what << ": the client";
        EXPECT_EQ(demo.Scalar("SELECT COUNT(*) " + receipts + kinds + " AND " + balance("a.seguradora_id") +
                              " <> -(" + c.client + ")"),
                  "0")
            << c.what << ": the insurer";
        EXPECT_EQ(demo.Scalar("SELECT COUNT(*) " + receipts + kinds +
                              " AND (SELECT COUNT(*) FROM tbPOC_Lancamentos_Details d WHERE d.related_id = r.recibo_id) "
                              "<> (SELECT COUNT(*) FROM tbContactos_ContasCorrentes c WHERE c.related_id = r.recibo_id)"),
                  "0")
            << c.what << ": the ledger lines";
    }
    EXPECT_NE(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE p_directo = 1 OR tipo_id IN (2, 4)"), "0");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbContactos_ContasCorrentes c INNER JOIN tbClientes_Rarireze_Recibos r ON "
                          "r.recibo_id = c.related_id WHERE r.p_directo = 1 OR r.tipo_id IN (2, 4)"),
              "0");
}
