// From the demo desktop, a user opens the receipts history of a policy on the receipt selected in
// its premium list, and the renewals history from the history button's menu.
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

TEST(DemoHistories, TheHistoryButtonOpensTheReceiptsAndRenewalsOfTheContractBesideThePolicy)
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

    const struct
    {
        const char* item; // "" for the button itself
        const char* name;
        const char* caption;
    } cases[] = {
        {"", "frmHistoricoRecibos", "Histórico de Recibos"},
        {"btmnRenovacoes", "frmHistoricoRenovacoes", "Histórico de Renovações"},
    };
    for (const auto& c : cases) {
        if (*c.item)
            ui::testkit::ChooseButtonMenu(*toolbar, "btHistorico", c.item);
        else
            ui::testkit::ClickButton(*toolbar, "btHistorico");
        ui::testkit::ProcessEvents(50);
        ui::Form* history = ui::Screen.ActiveForm();
        ASSERT_TRUE(history && history->Name() == c.name) << c.name;
        EXPECT_EQ(history->Caption(), c.caption);
        EXPECT_EQ(history->Owner(), window) << "owned by the policy window";
        EXPECT_TRUE(window->Enabled()) << "which stays usable";
        ui::testkit::CloseWindow(*history);
        ui::testkit::ProcessEvents(50);
        EXPECT_TRUE(window->Visible());
    }
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
    ui::testkit::CloseWindow(*window);
    ui::testkit::ProcessEvents(50);
}

} // namespace
