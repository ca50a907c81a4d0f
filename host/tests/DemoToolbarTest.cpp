// From the demo desktop, a user goes through every button of a policy window's main toolbar and the
// menus of its menu-bar toolbar, and closes the window with its close button.
#include "host/Desktop.h"
#include "host/HostSession.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PopupScreenshot.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace host;
using namespace host::testing;
namespace tk = ui::testkit;

namespace {

// The prompt script that keeps where each popup opened and pictures the policy menu the first time.
class MenuBarScript : public tk::PromptScript
{
public:
    std::string path;
    bool taken = false;
    std::vector<std::string> popups;
    ui::Menu* PopupMenu(ui::Form& owner, ui::Menu& menu, int flags, double x, double y, ui::Menu* def) override
    {
        popups.push_back(menu.Name());
        if (!taken && menu.Name() == "mnFicheiro") taken = tk::SavePopupScreenshot(owner, menu, x, y, path);
        return PromptScript::PopupMenu(owner, menu, flags, x, y, def);
    }
};

class DemoToolbar : public ::testing::Test
{
protected:
    winreg::TempHome home;
    int exitCode = -1;
    std::unique_ptr<DemoBook> book;
    std::unique_ptr<Desktop> desktop;
    com::standins::testkit::ErrorCapture reports;
    MenuBarScript script;
    ui::Form* window = nullptr;
    // The policy window lives on until the test has looked at it closed.
    std::shared_ptr<core::Object> held;
    ui::Toolbar* toolbar = nullptr;

    void SetUp() override
    {
        com::standins::RegisterStandIns();
        desktop = StartDemo({"--demo"}, exitCode, book);
        ASSERT_TRUE(desktop);
        script.path = std::string(LUMENO_ARTIFACTS_DIR) + "/frmApolice_menu_apolices.png";
    }
    void Execute(const std::string& sql) { DemoExecute(*desktop, sql); }
    std::string Scalar(const std::string& sql) { return DemoScalar(*desktop, sql); }
    // Opens the term of that policy number from the desktop's command.
    void Open(const std::string& apoliceNo)
    {
        script.AnswerInputBox(
            Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = '" + apoliceNo + "'"));
        desktop->Window().CommandMenu("mnAbrirApolice")->Click();
        tk::ProcessEvents(50);
        window = ui::Screen.ActiveForm();
        ASSERT_TRUE(window && window->Name() == "frmApolice" && window->Visible());
        held = window->weak_from_this().lock();
        toolbar = dynamic_cast<ui::Toolbar*>(window->FindControl("Toolbar1"));
        ASSERT_TRUE(toolbar);
    }
    // Presses a main-toolbar button; the name of the window in front afterwards.
    std::string Press(const std::string& key)
    {
        tk::ClickButton(*toolbar, key);
        tk::ProcessEvents(50);
        ui::Form* front = ui::Screen.ActiveForm();
        return front ? front->Name() : std::string();
    }
    // Closes the window in front when it is the one named, and comes back to the policy window.
    void CloseFront(const std::string& name)
    {
        ui::Form* front = ui::Screen.ActiveForm();
        ASSERT_TRUE(front && front->Name() == name) << name;
        tk::CloseWindow(*front);
        tk::ProcessEvents(20);
        window->SetFocus();
        tk::ProcessEvents(20);
    }
};

TEST_F(DemoToolbar, EveryMainToolbarButtonRunsItsCommandOpensItsWindowOrSaysItIsNotThere)
{
    Open("SA-2024-010044");
    auto* tabs = dynamic_cast<ui::TabStrip*>(window->FindControl("TabStrip2"));
    auto* premios = dynamic_cast<ui::ListView*>(window->FindControl("ListView1"));
    ASSERT_TRUE(tabs && premios);
    ASSERT_GT(premios->ListItems().Count(), 0);

    // Save with nothing changed: no question, the clean picture stays.
    EXPECT_EQ(Press("btGravar"), "frmApolice");
    EXPECT_EQ(toolbar->Buttons()("btGravar").Image(), 1);

    // The finder opens over the window.
    EXPECT_EQ(Press("btProcurar"), "frmApoliceProcurar");
    CloseFront("frmApoliceProcurar");

    // The notices open over the window.
    EXPECT_EQ(Press("btImprimir"), "frmApoliceAvisos");
    CloseFront("frmApoliceAvisos");

    // The letters open over the window, which stays usable.
    EXPECT_EQ(Press("btCartas"), "frmImpressoes");
    EXPECT_TRUE(window->Enabled());
    CloseFront("frmImpressoes");

    // The client card is an outside viewer: its stand-in says so.
    script.AnswerMsgBox(ui::vbOK, "A ficha do cliente nº ");
    Press("btCliente");
    EXPECT_EQ(script.Pending(), 0u);

    // The insured risks of the term.
    EXPECT_EQ(Press("btRisco"), "frmRisco");
    CloseFront("frmRisco");

    // Deleting the policy asks first; No keeps it.
    script.AnswerMsgBox(ui::vbNo, "Deseja apagar a apólice nº ");
    Press("btApagar");
    EXPECT_EQ(script.Pending(), 0u);

    // The receipt commands act on the receipt selected in the tab in front.
    tk::ClickItem(*premios, premios->ListItems()(1));
    tk::ProcessEvents(20);
    // Collection opens the receipt's payment plan, owned by the window.
    EXPECT_EQ(Press("btPagamentos"), "frmPlanoPag");
    CloseFront("frmPlanoPag");
    // Converting, returning and deleting the receipt each ask first; No leaves it as it was.
    const std::string receipts = "SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE tipo_id = 1";
    const std::string before = Scalar(receipts);
    for (const auto& [key, question] : {std::pair{"btConverter", "Deseja converter este recibo para recibo normal?"},
                                        std::pair{"btDevolver", "Deseja devolver o recibo de prémio nº "},
                                        std::pair{"btEliminar", "Deseja apagar o Prémio com número de série: "}}) {
        script.AnswerMsgBox(ui::vbNo, question);
        EXPECT_EQ(Press(key), "frmApolice") << key;
        EXPECT_EQ(script.Pending(), 0u) << key;
    }
    EXPECT_EQ(Scalar(receipts), before);
    EXPECT_TRUE(window->Enabled());

    // Cancelling and the receipts history open beside the window.
    EXPECT_EQ(Press("btAnular"), "frmApoliceAnular");
    CloseFront("frmApoliceAnular");
    EXPECT_EQ(Press("btHistorico"), "frmHistoricoRecibos");
    CloseFront("frmHistoricoRecibos");
    // Renewing opens the renewal dialog over the disabled window; Cancelar gives the window back.
    EXPECT_EQ(Press("btRenovar"), "frmRenovacao");
    EXPECT_FALSE(window->Enabled());
    tk::Click(*ui::Screen.ActiveForm()->FindControl("Cancelar"));
    tk::ProcessEvents(20);
    EXPECT_TRUE(window->Enabled());
    window->SetFocus();
    tk::ProcessEvents(20);

    // A new premium receipt on the premium tab; the finder asks about it first, and Cancel keeps it
    // in the pane with no finder open.
    const int rows = premios->ListItems().Count();
    Press("btNovo");
    ASSERT_EQ(premios->ListItems().Count(), rows + 1);
    EXPECT_EQ(premios->ListItems()(rows + 1).Key(), "") << "the new receipt's row";
    script.AnswerMsgBox(ui::vbCancel, "Foram feitas alterações ao recibo de prémio.");
    EXPECT_EQ(Press("btProcurar"), "frmApolice");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(premios->ListItems().Count(), rows + 1);

    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(DemoToolbar, TheCollectionButtonOpensThePlanOfTheRefundOrClaimReceiptSelected)
{
    Open("AU-2025-0004410");
    auto* tabs = dynamic_cast<ui::TabStrip*>(window->FindControl("TabStrip2"));
    ASSERT_TRUE(tabs);
    const struct
    {
        int tab;
        const char* list;
        const char* receipt;
    } cases[] = {{2, "ListView3", "E-2026-0031"}, {3, "ListView5", "I-2026-0051"}};
    for (const auto& c : cases) {
        tk::ClickTab(*tabs, c.tab);
        tk::ProcessEvents(20);
        auto* list = dynamic_cast<ui::ListView*>(window->FindControl(c.list));
        ASSERT_TRUE(list);
        const std::string key = "#" + Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" +
                                             std::string(c.receipt) + "'");
        ASSERT_TRUE(list->ListItems().Exists(key)) << c.receipt;
        tk::ClickItem(*list, list->ListItems()(key));
        tk::ProcessEvents(20);
        ASSERT_EQ(Press("btPagamentos"), "frmPlanoPag") << c.receipt;
        auto* numero = dynamic_cast<ui::Label*>(ui::Screen.ActiveForm()->FindControl("Label10"));
        ASSERT_TRUE(numero);
        EXPECT_EQ(numero->Caption(), "Cobrança do Recibo: " + std::string(c.receipt)) << "the receipt selected";
        CloseFront("frmPlanoPag");
        EXPECT_TRUE(window->Enabled()) << c.receipt;
    }
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(DemoToolbar, TheMenuBarOpensEachMenuUnderItsButtonAndTheCloseButtonClosesTheWindow)
{
    Open("SA-2024-010044");
    auto* bar = dynamic_cast<ui::Toolbar*>(window->FindControl("Toolbar2"));
    ASSERT_TRUE(bar);
    auto* tabs = dynamic_cast<ui::TabStrip*>(window->FindControl("TabStrip2"));
    ASSERT_TRUE(tabs);
    // The receipt menus follow the inner tab in front.
    for (const auto& [tab, key, menu] :
         {std::tuple{1, "mnRarireze", "mnFicheiro"}, std::tuple{1, "mnPremios", "mnRecibos"},
          std::tuple{2, "mnEstornos", "mnEstornos"}, std::tuple{3, "mnSinistros", "mnSinistros"}}) {
        tk::ClickTab(*tabs, tab);
        tk::ProcessEvents(20);
        script.ChoosePopup(menu, "");
        tk::ClickButton(*bar, key);
        tk::ProcessEvents(20);
    }
    // No help on this desktop yet: the button says so.
    script.AnswerMsgBox(ui::vbOK, "A ajuda não está disponível neste posto.");
    tk::ClickButton(*bar, "mnAjuda");
    EXPECT_EQ(script.popups, (std::vector<std::string>{"mnFicheiro", "mnRecibos", "mnEstornos", "mnSinistros"}));
    EXPECT_TRUE(script.taken) << "the policy menu's picture";
    EXPECT_EQ(script.Pending(), 0u);

    // Closing through the owner window the desktop's request gave it.
    Press("btSair");
    tk::ProcessEvents(100);
    // Gone from the screen (the first window a class opened is only hidden, to be shown again).
    EXPECT_FALSE(window->Visible());
    EXPECT_NE(ui::Screen.ActiveForm(), window);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(DemoToolbar, TheDemoAdministratorRenewsTheContractEndingThisMonth)
{
    const std::string old = Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-000418'");
    const std::string termo = Scalar("SELECT data_termo FROM tbClientes_Rarireze WHERE apolice_id = " + old);
    Open("MR-2025-000418");
    EXPECT_EQ(Press("btRenovar"), "frmRenovacao");
    ui::Form* dialog = ui::Screen.ActiveForm();
    tk::Click(*dialog->FindControl("Command1"));
    tk::ProcessEvents(100);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_NE(ui::Screen.ActiveForm(), dialog);
    EXPECT_TRUE(window->Enabled());
    const std::string renewed =
        Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-000418' AND apolice_id <> " + old);
    ASSERT_NE(renewed, old);
    // The window shows the new term: its dates follow the old end, its objects, coverages, note and
    // the amendment moved to it.
    auto* inicio = dynamic_cast<ui::MaskEdBox*>(window->FindControl("FXData_Inicio"));
    ASSERT_TRUE(inicio);
    EXPECT_EQ(inicio->Text(),
              core::Format(core::Variant(core::DateTime(core::CDate(core::Variant(termo)).Serial() + 1)), "dd-mm-yyyy"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " + renewed), "4");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Coberturas WHERE apolice_id = " + renewed), "6");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE apolice_id = " + renewed), "3");
    EXPECT_EQ(Scalar("SELECT apolice_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'ACT-MR-418-1'"), renewed);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Obs WHERE apolice_id = " + renewed +
                     " AND descrit LIKE '%d''Almeida%'"),
              "1");
    // The note shows on the tab "Outros".
    auto* tabs = dynamic_cast<ui::TabStrip*>(window->FindControl("TabStrip2"));
    ASSERT_TRUE(tabs);
    for (int i = 1; i <= tabs->Tabs().Count(); ++i)
        if (tabs->Tabs()(i).Key() == "tabOutros") tk::ClickTab(*tabs, i);
    tk::ProcessEvents(20);
    auto* obs = dynamic_cast<ui::TextBox*>(window->FindControl("ucVxObs1"));
    ASSERT_TRUE(obs);
    EXPECT_NE(obs->Text().find("D. Conceição d'Almeida"), std::string::npos) << obs->Text();
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace

TEST_F(DemoToolbar, TheFinderReloadsTheWindowOnTheNewestTermOfThePolicyOrObjectTyped)
{
    Open("SA-2024-010044");
    auto* numero = dynamic_cast<ui::TextBox*>(window->FindControl("FXapolice_no"));
    auto* inicio = dynamic_cast<ui::MaskEdBox*>(window->FindControl("FXData_Inicio"));
    ASSERT_TRUE(numero && inicio);
    const auto find = [&](const char* box, const char* key) {
        ASSERT_EQ(Press("btProcurar"), "frmApoliceProcurar");
        ui::Form* finder = ui::Screen.ActiveForm();
        ui::Control* typed = finder->FindControl(box);
        ASSERT_TRUE(typed);
        tk::Click(*typed);
        tk::Type(*typed, key);
        tk::PressKey(*typed, ui::vbKeyReturn);
        tk::ProcessEvents(50);
        EXPECT_EQ(ui::Screen.ActiveForm(), window) << key;
    };
    // The last digits of a policy number: the newest of its five annual terms.
    find("FXApolice_No", "377");
    EXPECT_EQ(numero->Text(), "AT-2024-000377");
    EXPECT_EQ(Scalar("SELECT YEAR(MAX(data_inicio)) FROM tbClientes_Rarireze WHERE apolice_no = 'AT-2024-000377'"),
              inicio->Text().substr(6));
    // A plate, inside an insured object's description: the car is insured on the motor contract and,
    // since the household contract's renewal term, there too; the newer term wins.
    find("FXRisco", "45-QX-18");
    EXPECT_EQ(numero->Text(), "MR-2025-000418");
    find("FXRisco", "12-AB-34");
    EXPECT_EQ(numero->Text(), "AU-2025-0004410");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}
