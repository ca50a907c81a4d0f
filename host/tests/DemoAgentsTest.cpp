// From the demo desktop, the administrator keeps the commission agents of a demo contract: adds one
// through a configuration, gives another terms no configuration has, and removes one.
#include "host/Desktop.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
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

} // namespace
