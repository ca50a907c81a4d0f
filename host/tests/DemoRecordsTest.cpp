// From the demo desktop, a user opens one record of each kind the policies component keeps.
#include "host/DemoSetup.h"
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
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/Later.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace host;
using namespace host::testing;

namespace {

TEST(DemoRecords, EachKindOpensFromTheMenuInItsWindow)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    const auto scalar = [&](const std::string& sql) { return demo.Scalar(sql); };
    const struct
    {
        const char* command;
        std::string key;
        const char* window;
        const char* screenshot;
    } cases[] = {
        {"mnAbrirRecibo", scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000003'"),
         "frmApolice", nullptr},
        {"mnAbrirBem",
         scalar("SELECT apolice_link_id FROM tbClientes_Rarireze_Bem_Links WHERE descrit LIKE 'Renault Clio%'"),
         "frmRisco", "lumeno_demo_bem"},
        {"mnAbrirActa", scalar("SELECT acta_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'ACT-2025-0041'"),
         "frmActas", "lumeno_demo_acta"},
    };
    com::standins::testkit::ErrorCapture reports;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ui::testkit::PromptScript script;
        script.AnswerInputBox(c.key);
        ASSERT_TRUE(form.CommandMenu(c.command));
        form.CommandMenu(c.command)->Click();
        EXPECT_TRUE(form.StatusText().ends_with("pedido enviado para o registo " + c.key + ".")) << form.StatusText();
        ui::testkit::ProcessEvents(50);
        ui::Form* opened = ui::Screen.ActiveForm();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->Name(), c.window);
        if (c.screenshot) {
            std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
            const std::string png = std::string(LUMENO_ARTIFACTS_DIR) + "/" + c.screenshot + ".png";
            EXPECT_TRUE(ui::testkit::SaveScreenshot(*opened, png));
        }
        ui::testkit::CloseWindow(*opened);
        ui::testkit::ProcessEvents(50);
        EXPECT_EQ(script.Pending(), 0u);
    }

    // The payment plan of a receipt: the menu command returns once the plan is closed.
    ui::testkit::PromptScript script;
    const std::string recibo =
        scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000006'");
    script.AnswerInputBox(recibo);
    std::string shown;
    ui::testkit::Later later;
    ui::Load(later);
    later.After(50, [&] {
        ui::Form* plan = ui::Screen.ActiveForm();
        if (!plan) return;
        shown = plan->Name();
        std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
        EXPECT_TRUE(ui::testkit::SaveScreenshot(*plan, std::string(LUMENO_ARTIFACTS_DIR) + "/lumeno_demo_plano.png"));
        ui::testkit::CloseWindow(*plan);
    });
    form.CommandMenu("mnPlanoPagamentos")->Click();
    EXPECT_EQ(shown, "frmPlanoPag");
    EXPECT_TRUE(form.StatusText().ends_with("fechado o plano do registo " + recibo + ".")) << form.StatusText();
    EXPECT_TRUE(reports.Reports().empty());
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(form, std::string(LUMENO_ARTIFACTS_DIR) + "/lumeno_demo_desktop.png"));
}

} // namespace
