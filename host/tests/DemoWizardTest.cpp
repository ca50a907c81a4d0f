// From the demo desktop, a user runs the new-receipt wizard on a demo client and ends in the policy
// window with the new receipt filled in; saves it, closes the window, and the next wizard comes up
// until it is cancelled.
#include "host/Desktop.h"
#include "host/HostSession.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

using namespace host;
using namespace host::testing;

namespace {

template <class C> C& Control(ui::Form& form, const char* name)
{
    auto* c = dynamic_cast<C*>(form.FindControl(name));
    if (!c) throw std::runtime_error(std::string("no control ") + name + " in " + form.Name());
    return *c;
}

TEST(DemoWizard, AUserRegistersAReceiptThroughTheWizardAndEndsInThePolicyWindowWithItFilled)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    const auto scalar = [&](const std::string& sql) { return demo.Scalar(sql); };
    const std::string term = scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'SA-2024-010044'");
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;

    form.CommandMenu("mnNovoRecibo")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* wizard = ui::Screen.ActiveForm();
    ASSERT_TRUE(wizard && wizard->Name() == "frmReciboNovo");
    auto& cliente = Control<ui::TextBox>(*wizard, "FXCliente_ID");
    auto& apolices = Control<ui::ListView>(*wizard, "ListView1");
    auto& tipo = Control<ui::ComboBox>(*wizard, "FXTipo_ID");
    auto& numero = Control<ui::TextBox>(*wizard, "FXRecibo_No");
    auto& total = Control<ui::TextBox>(*wizard, "FXPremio_Total");
    auto& finalizar = Control<ui::CommandButton>(*wizard, "Command3");
    EXPECT_FALSE(finalizar.Enabled());

    // The client by part of the name: one client, whose terms are listed.
    ui::testkit::FocusTo(cliente);
    ui::testkit::Type(cliente, "gomes");
    ui::testkit::FocusTo(numero);
    EXPECT_EQ(cliente.Text(), "Rui Miguel Ferreira Gomes");
    ASSERT_TRUE(apolices.ListItems().Exists("#" + term));
    ui::testkit::ClickItem(apolices, apolices.ListItems()("#" + term));
    EXPECT_EQ(apolices.SelectedItem()->Text(), "SA-2024-010044 (01-09-2024)");
    ASSERT_GT(tipo.ListCount(), 0);
    EXPECT_EQ(tipo.List(tipo.ListIndex()), "Recibo de prémio");
    ui::testkit::FocusTo(numero);
    ui::testkit::Type(numero, "AS-2025-0901");
    ui::testkit::FocusTo(total);
    total.SetText("");
    ui::testkit::Type(total, "70,15");
    ui::testkit::FocusTo(numero);
    EXPECT_EQ(total.Text(), "€ 70,15");
    ASSERT_TRUE(finalizar.Enabled());
    ui::testkit::ProcessEvents(20);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*wizard, std::string(LUMENO_ARTIFACTS_DIR) + "/frmReciboNovo.png"));

    ui::testkit::Click(finalizar);
    ui::testkit::ProcessEvents(50);
    ui::Form* window = ui::Screen.ActiveForm();
    ASSERT_TRUE(window && window->Name() == "frmApolice");
    EXPECT_EQ(Control<ui::TabStrip>(*window, "TabStrip2").SelectedItem()->Index(), 1) << "the premiums' tab";
    auto& premios = Control<ui::ListView>(*window, "ListView1");
    ASSERT_TRUE(premios.SelectedItem());
    EXPECT_EQ(premios.SelectedItem()->Key(), "") << "the new receipt's row";
    EXPECT_EQ(Control<ui::TextBox>(*window, "RcRecibo_No").Text(), "AS-2025-0901");
    EXPECT_EQ(Control<ui::TextBox>(*window, "RcPremio_Total").Text(), "€ 70,15");
    ui::testkit::SaveScreenshot(*window, std::string(LUMENO_ARTIFACTS_DIR) + "/frmApolice_recibo_do_assistente.png");

    // The demo term's receipts reach its end: the user dates the receipt inside the term and saves.
    Control<ui::MaskEdBox>(*window, "RcData_Inicio").SetText("01-08-2025");
    Control<ui::MaskEdBox>(*window, "RcData_Fim").SetText("31-08-2025");
    auto& toolbar = Control<ui::Toolbar>(*window, "Toolbar1");
    ui::testkit::ClickButton(toolbar, "btGravar");
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(toolbar.Buttons()("btGravar").Image(), 1) << "nothing pending after the save";
    EXPECT_EQ(scalar("SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'AS-2025-0901' AND "
                     "tipo_id = 1 AND apolice_id = " +
                     term),
              "70,15");

    // Closing the window brings the next wizard; cancelling it ends the round.
    ui::testkit::CloseWindow(*window);
    ui::testkit::ProcessEvents(50);
    ui::Form* next = ui::Screen.ActiveForm();
    ASSERT_TRUE(next && next->Name() == "frmReciboNovo");
    EXPECT_EQ(Control<ui::TextBox>(*next, "FXCliente_ID").Text(), "");
    ui::testkit::Click(Control<ui::CommandButton>(*next, "Command2"));
    ui::testkit::ProcessEvents(50);
    ui::Form* after = ui::Screen.ActiveForm();
    EXPECT_TRUE(!after || after->Name() != "frmReciboNovo");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty())
        << reports.Reports().front().procedure << ": " << reports.Reports().front().text;
}

} // namespace
