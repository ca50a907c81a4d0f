// From the demo desktop, a user edits a policy, saves it, closes it and finds the change on reopening.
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
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

using namespace host;
using namespace host::testing;

namespace {

TEST(DemoSave, AUserEditsAPolicysNumberAndPremiumSavesAndSeesThemOnReopening)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    const auto scalar = [&](const std::string& sql) { return demo.Scalar(sql); };
    const std::string id = scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                  "'AU-2024-0001873' ORDER BY data_inicio DESC");
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;
    const auto open = [&]() -> ui::Form* {
        script.AnswerInputBox(id);
        form.CommandMenu("mnAbrirApolice")->Click();
        ui::testkit::ProcessEvents(50);
        ui::Form* opened = ui::Screen.ActiveForm();
        return opened && opened->Name() == "frmApolice" ? opened : nullptr;
    };
    const auto box = [](ui::Form& window, const char* name) {
        return dynamic_cast<ui::TextBox*>(window.FindControl(name));
    };

    ui::Form* window = open();
    ASSERT_TRUE(window);
    ui::TextBox* numero = box(*window, "FXapolice_no");
    ui::TextBox* premio = box(*window, "FXPremio");
    ASSERT_TRUE(numero && premio);
    ui::testkit::FocusTo(*numero);
    numero->SetText("");
    ui::testkit::Type(*numero, "AU-2024-0009999");
    ui::testkit::FocusTo(*premio);
    premio->SetText("");
    ui::testkit::Type(*premio, "412,35");
    ui::testkit::FocusTo(*numero);
    auto* toolbar = dynamic_cast<ui::Toolbar*>(window->FindControl("Toolbar1"));
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->Buttons()("btGravar").Image(), 16) << "the edit is pending";
    ui::testkit::ClickButton(*toolbar, "btGravar");
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(toolbar->Buttons()("btGravar").Image(), 1) << "nothing pending after the save";
    EXPECT_EQ(scalar("SELECT apolice_no FROM tbClientes_Rarireze WHERE apolice_id = " + id), "AU-2024-0009999");
    EXPECT_EQ(scalar("SELECT apolice_no_converted FROM tbClientes_Rarireze WHERE apolice_id = " + id), "AU20240009999");
    EXPECT_EQ(scalar("SELECT premio FROM tbClientes_Rarireze WHERE apolice_id = " + id), "412,35");
    ui::testkit::CloseWindow(*window);
    ui::testkit::ProcessEvents(50);

    window = open();
    ASSERT_TRUE(window);
    EXPECT_EQ(box(*window, "FXapolice_no")->Text(), "AU-2024-0009999");
    EXPECT_EQ(box(*window, "FXPremio")->Text(), "€ 412,35");
    ui::testkit::CloseWindow(*window);
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace
