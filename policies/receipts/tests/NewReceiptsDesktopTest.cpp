// From the demo desktop, a user opens a policy, right-clicks its premium list and creates receipts of
// each list from the popup menus, saves each and finds it listed.
#include "host/Desktop.h"
#include "host/HostSession.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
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

using namespace host;
using namespace host::testing;

namespace {

// The prompt script that also takes a picture of the first popup menu it is asked to show.
class PictureOfThePopup : public ui::testkit::PromptScript
{
public:
    std::string path;
    bool taken = false;
    ui::Menu* PopupMenu(ui::Form& owner, ui::Menu& menu, int flags, double x, double y, ui::Menu* def) override
    {
        // Beside the premium list, where the user clicked.
        if (!taken && !path.empty()) taken = ui::testkit::SavePopupScreenshot(owner, menu, 1500, 6200, path);
        return PromptScript::PopupMenu(owner, menu, flags, x, y, def);
    }
};

TEST(NewReceiptsDesktop, AUserCreatesEachKindOfReceiptFromThePopupMenusSavesItAndSeesItListed)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    const auto scalar = [&](const std::string& sql) { return demo.Scalar(sql); };
    const std::string term = scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'SA-2024-010044'");
    com::standins::testkit::ErrorCapture reports;
    PictureOfThePopup script;
    script.path = std::string(LUMENO_ARTIFACTS_DIR) + "/frmApolice_menu_premios.png";
    script.AnswerInputBox(term);
    form.CommandMenu("mnAbrirApolice")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* window = ui::Screen.ActiveForm();
    ASSERT_TRUE(window && window->Name() == "frmApolice");
    const auto control = [&](const char* name) { return window->FindControl(name); };
    auto* tabs = dynamic_cast<ui::TabStrip*>(control("TabStrip2"));
    auto* toolbar = dynamic_cast<ui::Toolbar*>(control("Toolbar1"));
    auto* premios = dynamic_cast<ui::ListView*>(control("ListView1"));
    ASSERT_TRUE(tabs && toolbar && premios);
    ASSERT_GT(premios->ListItems().Count(), 0);

    const auto type = [&](const char* box, const std::string& value, const char* leaveTo) {
        auto* b = dynamic_cast<ui::TextBox*>(control(box));
        ASSERT_TRUE(b) << box;
        ui::testkit::FocusTo(*b);
        b->SetText("");
        ui::testkit::Type(*b, value);
        ui::testkit::FocusTo(*control(leaveTo));
    };
    // The demo term's receipts reach its end: the user dates the new premium inside the term.
    const auto period = [&](const char* inicio, const char* fim) {
        for (const auto& [box, text] : {std::pair{"RcData_Inicio", inicio}, std::pair{"RcData_Fim", fim}}) {
            auto* b = dynamic_cast<ui::MaskEdBox*>(control(box));
            ASSERT_TRUE(b) << box;
            b->SetText(text);
        }
    };
    const auto save = [&](const char* listName, const std::string& numero, const std::string& tipo) {
        ui::testkit::ClickButton(*toolbar, "btGravar");
        ui::testkit::ProcessEvents(50);
        EXPECT_EQ(toolbar->Buttons()("btGravar").Image(), 1) << numero << ": nothing pending after the save";
        const std::string id =
            scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" + numero + "'");
        ASSERT_NE(id, "(none)") << numero << " was not saved";
        EXPECT_EQ(scalar("SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + id), tipo) << numero;
        auto* list = dynamic_cast<ui::ListView*>(control(listName));
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->ListItems().Exists("#" + id)) << numero << " is listed";
    };

    // An advance premium, then a normal one, each from a right click on the premium list.
    script.ChoosePopup("mnRecibos", "mnPremioAntecipado");
    ui::testkit::ClickItem(*premios, premios->ListItems()(1), ui::vbRightButton);
    ui::testkit::ProcessEvents(20);
    EXPECT_TRUE(script.taken) << "the popup menu's picture";
    EXPECT_EQ(premios->ListItems()(premios->ListItems().Count()).Key(), "") << "the new receipt's row";
    period("01-06-2025", "30-06-2025");
    type("RcRecibo_No", "NR-A-1", "RcGuia_No");
    type("RcPremio_Comercial", "62", "RcGuia_No");
    type("RcPremio_Total", "68,5", "RcGuia_No");
    save("ListView1", "NR-A-1", "2");

    script.ChoosePopup("mnRecibos", "mnCriarPremio");
    ui::testkit::ClickItem(*premios, premios->ListItems()(1), ui::vbRightButton);
    ui::testkit::ProcessEvents(20);
    EXPECT_EQ(dynamic_cast<ui::TextBox*>(control("RcPremio_Total"))->Text(), "€ 68,50") << "a twelfth of 822,00";
    period("01-07-2025", "31-07-2025");
    type("RcRecibo_No", "NR-P-1", "RcGuia_No");
    save("ListView1", "NR-P-1", "1");

    // A refund and an indemnity from the empty panes' links.
    ui::testkit::ClickTab(*tabs, 2);
    script.ChoosePopup("mnEstornos", "mnEstorno");
    ui::testkit::Click(*control("Label5"));
    ui::testkit::ProcessEvents(20);
    type("EsRecibo_No", "NR-E-1", "EsGuia_No");
    type("EsPremio_Comercial", "10", "EsGuia_No");
    type("EsPremio_Total", "12", "EsGuia_No");
    save("ListView3", "NR-E-1", "3");

    ui::testkit::ClickTab(*tabs, 3);
    script.ChoosePopup("mnSinistros", "mnRegistarSinistro");
    ui::testkit::Click(*control("Label44"));
    ui::testkit::ProcessEvents(20);
    type("SnRecibo_No", "NR-I-1", "SnGuia_No");
    type("SnValor", "300", "SnGuia_No");
    save("ListView5", "NR-I-1", "5");

    // A reimbursement from a right click on the row already selected: the new row stays chosen.
    auto* sinistros = dynamic_cast<ui::ListView*>(control("ListView5"));
    ASSERT_TRUE(sinistros && sinistros->ListItems().Count() > 0);
    ui::testkit::ClickItem(*sinistros, sinistros->ListItems()(1));
    ui::testkit::ProcessEvents(20);
    script.ChoosePopup("mnSinistros", "mnReembolso");
    ui::testkit::ClickItem(*sinistros, sinistros->ListItems()(1), ui::vbRightButton);
    ui::testkit::ProcessEvents(20);
    type("SnRecibo_No", "NR-R-1", "SnGuia_No");
    type("SnValor", "45", "SnGuia_No");
    save("ListView5", "NR-R-1", "9");
    ui::testkit::SaveScreenshot(*window, std::string(LUMENO_ARTIFACTS_DIR) + "/frmApolice_novos_sinistros.png");

    ui::testkit::CloseWindow(*window);
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace
