// The demo as its administrator and as the restricted login "consulta" see a policy window.
#include "host/Desktop.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/Form.h"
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
    }
    {
        DemoDesktop demo({"--demo", "--user", "consulta"});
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
