// From the demo desktop, the administrator keeps the commission agents of a demo contract: adds one
// through a configuration, gives another terms no configuration has, and removes one.
#include "host/Desktop.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

using namespace host::testing;
namespace tk = ui::testkit;

namespace {

TEST(DemoAgents, TheAdministratorAddsChangesAndRemovesAContractsAgents)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string main =
        demo.Scalar("SELECT TOP 1 apolice_main_id FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2024-004512'");
    const std::string term = demo.Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                         "'MR-2024-004512' ORDER BY data_inicio DESC");
    ASSERT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + main), "1");

    script.AnswerInputBox(term);
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    script.ChoosePopup("mnFicheiro", "mnComissionistas");
    tk::ClickButton(Control<ui::Toolbar>(*policy, "Toolbar2"), "mnRarireze");
    ui::Form* agents = Active("frmComissionistas");
    ASSERT_TRUE(agents);
    auto& list = Control<ui::ListView>(*agents, "ListView1");
    ASSERT_EQ(list.ListItems().Count(), 1);
    EXPECT_EQ(list.ListItems()(1).Text(), "Carlos Mendes");

    // Ana Ferreira through her "Renovação" configuration.
    tk::ClickButton(Control<ui::Toolbar>(*agents, "Toolbar2"), "btNovo");
    ui::Form* detail = Active("frmComissionistasDetalhe");
    ASSERT_TRUE(detail);
    auto& agent = Control<ui::ComboBox>(*detail, "FXComissionista_ID");
    ASSERT_EQ(agent.List(0), "Ana Ferreira");
    tk::ChooseItem(agent, 0);
    auto& tipo = Control<ui::ComboBox>(*detail, "FXTipo_ID");
    tk::ChooseItem(tipo, 1);
    EXPECT_EQ(Control<ui::TextBox>(*detail, "FXComissao").Text(), "8,00 %");
    tk::Click(Control<ui::CommandButton>(*detail, "Command1"));
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(list.ListItems().Count(), 2);
    ASSERT_TRUE(list.SelectedItem());
    EXPECT_EQ(list.SelectedItem()->Text(), "Ana Ferreira");
    EXPECT_EQ(demo.Scalar("SELECT comissao FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + main +
                          " AND comissionista_id = 201"),
              "0,08");

    // Carlos's rate to a value of no configuration: the administrator holds "#0019".
    ui::ListItem* carlos = nullptr;
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        if (list.ListItems()(i).Text() == "Carlos Mendes") carlos = &list.ListItems()(i);
    ASSERT_TRUE(carlos);
    tk::ClickItem(list, *carlos);
    tk::DoubleClick(list);
    detail = Active("frmComissionistasDetalhe");
    ASSERT_TRUE(detail);
    auto& rate = Control<ui::TextBox>(*detail, "FXComissao");
    tk::FocusTo(rate);
    rate.SetText("");
    tk::Type(rate, "7,5");
    tk::FocusTo(Control<ui::CommandButton>(*detail, "Command1"));
    EXPECT_EQ(Control<ui::ComboBox>(*detail, "FXTipo_ID").ListIndex(), -1);
    tk::Click(Control<ui::CommandButton>(*detail, "Command1"));
    tk::ProcessEvents(50);
    EXPECT_EQ(carlos->SubItems(2), "7,50 %");
    EXPECT_EQ(demo.Scalar("SELECT ISNULL(tipo_id, 0) FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " +
                          main + " AND comissionista_id = 202"),
              "0");

    // And Carlos removed.
    tk::ClickItem(list, *carlos);
    script.AnswerMsgBox(ui::vbYes, "Deseja mesmo remover o comissionista Carlos Mendes?");
    tk::ClickButton(Control<ui::Toolbar>(*agents, "Toolbar2"), "btRemover");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(list.ListItems().Count(), 1);
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + main), "1");
    EXPECT_TRUE(reports.Reports().empty());
    ui::Unload(*agents);
}

TEST(DemoAgents, TheAdministratorMovesPartOfAReceiptsCommissionToBrokerage)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string receipt =
        demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000003'");
    const std::string term =
        demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + receipt);

    script.AnswerInputBox(term);
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    auto& tabs = Control<ui::TabStrip>(*policy, "TabStrip2");
    tk::ClickTab(tabs, tabs.Tabs()("tabPremios").Index());
    auto& premiums = Control<ui::ListView>(*policy, "ListView1");
    ASSERT_TRUE(premiums.ListItems().Exists("#" + receipt));
    tk::ClickItem(premiums, premiums.ListItems()("#" + receipt));
    tk::ProcessEvents(20);
    auto& caption = dynamic_cast<ui::Label&>(*policy->FindControl("Label", 29));
    ASSERT_EQ(caption.Caption(), "Comissões:");
    ASSERT_TRUE(caption.Visible()) << "the administrator sees the commissions";
    tk::DoubleClick(caption);
    ui::Form* split = Active("frmApoliceRecibo");
    ASSERT_TRUE(split);
    auto& brokerage = Control<ui::TextBox>(*split, "FXCorretagem");
    auto& mediation = Control<ui::TextBox>(*split, "FXMediacao");
    EXPECT_EQ(brokerage.Tag(), "3");
    EXPECT_EQ(mediation.Text(), "€ 11,71");
    EXPECT_EQ(Control<ui::TextBox>(*split, "FXTotal").Text(), "€ 18,39");

    // Five moved from mediation to brokerage: the difference shows until both are typed.
    const auto retype = [](ui::TextBox& box, const std::string& text, ui::Control& next) {
        tk::FocusTo(box);
        box.SetText("");
        tk::Type(box, text);
        tk::FocusTo(next);
    };
    retype(mediation, "6,71", brokerage);
    auto& difference = Control<ui::Label>(*split, "FXDiferenca");
    EXPECT_TRUE(difference.Visible());
    EXPECT_EQ(difference.Caption(), "€ -5,00");
    EXPECT_TRUE(tk::SaveScreenshot(*split, std::string(LUMENO_ARTIFACTS_DIR) + "/frmApoliceRecibo.png"));
    retype(brokerage, "8", mediation);
    EXPECT_FALSE(difference.Visible());
    tk::Click(*dynamic_cast<ui::CommandButton*>(split->FindControl("Command1", 1)));
    tk::ProcessEvents(50);
    EXPECT_NE(ui::Screen.ActiveForm(), split);

    EXPECT_EQ(demo.Scalar("SELECT comissao_cr FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + receipt), "8");
    EXPECT_EQ(demo.Scalar("SELECT comissao_m FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + receipt), "6,71");
    EXPECT_EQ(Control<ui::TextBox>(*policy, "RcComissao_cr").Text(), "€ 8,00");
    EXPECT_EQ(Control<ui::TextBox>(*policy, "RcComissao_m").Text(), "€ 6,71");
    EXPECT_EQ(Control<ui::Toolbar>(*policy, "Toolbar1").Buttons()("btGravar").Image(), 1) << "nothing left to save";
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
    tk::CloseWindow(*policy);
    tk::ProcessEvents(20);
}

} // namespace
