// From the demo desktop, a user asks for the receipts history of a policy on the receipt selected in
// its premium list, and for the other histories from the history button's menu.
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
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

using namespace host;
using namespace host::testing;

namespace {

TEST(DemoHistories, TheHistoryButtonAndItsItemsSayTheirWindowsAreNotOnThisDesktop)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;
    const auto scalar = [&](const std::string& sql) { return demo.Scalar(sql); };
    const std::string term = scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                    "'AU-2024-0001873' ORDER BY data_inicio DESC");
    const std::string id = scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000003'");
    script.AnswerInputBox(term);
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* window = ui::Screen.ActiveForm();
    ASSERT_TRUE(window && window->Name() == "frmApolice");
    auto* list = dynamic_cast<ui::ListView*>(window->FindControl("ListView1"));
    auto* toolbar = dynamic_cast<ui::Toolbar*>(window->FindControl("Toolbar1"));
    ASSERT_TRUE(list && toolbar);
    ASSERT_TRUE(list->ListItems().Exists("#" + id));
    ui::testkit::ClickItem(*list, list->ListItems()("#" + id));

    // The history windows are not on this desktop yet: each entry says so, opens no empty window
    // and leaves the policy window usable on the receipt chosen.
    const struct
    {
        const char* item; // "" for the button itself
        const char* message;
    } cases[] = {
        {"", "O histórico de recibos não está disponível neste posto."},
        {"btmnRenovacoes", "O histórico das renovações não está disponível neste posto."},
        {"btmnSuspensoes", "O histórico das suspensões não está disponível neste posto."},
    };
    for (const auto& c : cases) {
        script.AnswerMsgBox(ui::vbOK, c.message);
        if (*c.item)
            ui::testkit::ChooseButtonMenu(*toolbar, "btHistorico", c.item);
        else
            ui::testkit::ClickButton(*toolbar, "btHistorico");
        ui::testkit::ProcessEvents(50);
        EXPECT_EQ(script.Pending(), 0u) << c.message;
        EXPECT_EQ(ui::Screen.ActiveForm(), window) << c.message;
        EXPECT_TRUE(window->Enabled()) << c.message;
        EXPECT_EQ(list->SelectedItem(), &list->ListItems()("#" + id));
    }
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
    ui::testkit::CloseWindow(*window);
    ui::testkit::ProcessEvents(50);
}

} // namespace
