// From the demo desktop, the administrator gives a demo policy a new bank account through the NIB
// button, saves the policy and finds that NIB when opening it again.
#include "host/Desktop.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace host::testing;
namespace tk = ui::testkit;

namespace {

TEST(DemoBankAccounts, AnAccountAddedAndChosenIsThePolicysNibOnceSaved)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string id = demo.Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                       "'AU-2025-0003050' ORDER BY data_inicio DESC");
    const auto open = [&]() -> ui::Form* {
        script.AnswerInputBox(id);
        demo.Window().CommandMenu("mnAbrirApolice")->Click();
        return Active("frmApolice");
    };
    ui::Form* policy = open();
    ASSERT_TRUE(policy);
    auto& tabs = Control<ui::TabStrip>(*policy, "TabStrip2");
    tk::ClickTab(tabs, tabs.Tabs()("tabOutros").Index());
    tk::Click(*policy->FindControl("FXNIB_Abrir"));
    ui::Form* accounts = Active("frmNIBs");
    ASSERT_TRUE(accounts);
    auto& list = Control<ui::ListView>(*accounts, "ListView1");
    ASSERT_EQ(list.ListItems().Count(), 1) << "the client's account, stored with blanks";

    tk::ClickButton(Control<ui::Toolbar>(*accounts, "Toolbar3"), "adicionar");
    ui::Form* account = Active("frmNIBs_Details");
    ASSERT_TRUE(account);
    auto& bank = Control<ui::ComboBox>(*account, "FXBanco_ID");
    EXPECT_TRUE(bank.Visible());
    tk::ChooseItem(bank, 0);
    tk::FocusTo(*account->FindControl("FXNIB"));
    tk::Type(*account->FindControl("FXNIB"), "003500970000555566667");
    tk::FocusTo(*account->FindControl("FXIBAN"));
    EXPECT_EQ(Control<ui::TextBox>(*account, "FXIBAN").Text(), "PT50003500970000555566667");
    tk::Click(Control<ui::CommandButton>(*account, "OK"));
    tk::ProcessEvents(50);
    ASSERT_EQ(list.ListItems().Count(), 2);
    ASSERT_TRUE(list.SelectedItem());
    EXPECT_EQ(list.SelectedItem()->SubItems(1), "003500970000555566667");
    tk::Click(Control<ui::CommandButton>(*accounts, "OK"));
    tk::ProcessEvents(50);
    EXPECT_EQ(Control<ui::TextBox>(*policy, "FXNIB").Text(), "003500970000555566667");

    auto& toolbar = Control<ui::Toolbar>(*policy, "Toolbar1");
    EXPECT_EQ(toolbar.Buttons()("btGravar").Image(), 16) << "the NIB is an edit of the policy";
    tk::ClickButton(toolbar, "btGravar");
    tk::ProcessEvents(50);
    EXPECT_EQ(demo.Scalar("SELECT nib_iban FROM tbClientes_Rarireze WHERE apolice_id = " + id),
              "003500970000555566667");
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);

    policy = open();
    ASSERT_TRUE(policy);
    EXPECT_EQ(Control<ui::TextBox>(*policy, "FXNIB").Text(), "003500970000555566667");
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace
