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
#include "platform/ui/ListView.h"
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

TEST(DemoSave, ASaveOverAnotherDesktopsSaveOfTheSameTermShowsWhoChangedItAndWritesNothing)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    const auto scalar = [&](const std::string& sql) { return demo.Scalar(sql); };
    const std::string id = scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                  "'AU-2024-0001873' ORDER BY data_inicio DESC");
    const std::string premioBefore = scalar("SELECT premio FROM tbClientes_Rarireze WHERE apolice_id = " + id);
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;
    script.AnswerInputBox(id);
    form.CommandMenu("mnAbrirApolice")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* window = ui::Screen.ActiveForm();
    ASSERT_TRUE(window && window->Name() == "frmApolice");
    auto* premio = dynamic_cast<ui::TextBox*>(window->FindControl("FXPremio"));
    auto* numero = dynamic_cast<ui::TextBox*>(window->FindControl("FXapolice_no"));
    auto* toolbar = dynamic_cast<ui::Toolbar*>(window->FindControl("Toolbar1"));
    ASSERT_TRUE(premio && numero && toolbar);

    // This user types a premium while the other desktop saves a new number for the same term.
    ui::testkit::FocusTo(*premio);
    premio->SetText("");
    ui::testkit::Type(*premio, "412,35");
    ui::testkit::FocusTo(*numero);
    demo.Execute("UPDATE tbClientes_Rarireze SET apolice_no = 'AU-2024-0005555', modified_by = 'consulta',"
                 " modified_date = '2026-03-02 09:15:00' WHERE apolice_id = " + id);

    script.AnswerMsgBox(ui::vbNo, "Este registo foi alterado por consulta em 02-03-2026 09:15 depois de o ter "
                                  "aberto. As suas alterações não foram gravadas.");
    ui::testkit::ClickButton(*toolbar, "btGravar");
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u) << "the message was shown";
    EXPECT_EQ(scalar("SELECT apolice_no FROM tbClientes_Rarireze WHERE apolice_id = " + id), "AU-2024-0005555")
        << "the other desktop's save is stored whole";
    EXPECT_EQ(scalar("SELECT premio FROM tbClientes_Rarireze WHERE apolice_id = " + id), premioBefore)
        << "nothing of this save was written";
    EXPECT_EQ(premio->Text(), "€ 412,35") << "the premium is still in this window";
    EXPECT_EQ(numero->Text(), "AU-2024-0001873");
    EXPECT_EQ(toolbar->Buttons()("btGravar").Image(), 16) << "the edit is still pending";

    // Reloaded, the window shows the other desktop's term and saves over it.
    script.AnswerMsgBox(ui::vbYes, "Este registo foi alterado por consulta");
    ui::testkit::ClickButton(*toolbar, "btGravar");
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(numero->Text(), "AU-2024-0005555");
    ui::testkit::FocusTo(*premio);
    premio->SetText("");
    ui::testkit::Type(*premio, "412,35");
    ui::testkit::FocusTo(*numero);
    ui::testkit::ClickButton(*toolbar, "btGravar");
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(scalar("SELECT premio FROM tbClientes_Rarireze WHERE apolice_id = " + id), "412,35");
    EXPECT_EQ(scalar("SELECT apolice_no FROM tbClientes_Rarireze WHERE apolice_id = " + id), "AU-2024-0005555");
    ui::testkit::CloseWindow(*window);
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
    demo.ExpectBalancedBooks();
}

TEST(DemoSave, ASaveOverAnotherDesktopsSaveOfTheSameReceiptShowsWhoChangedItAndWritesNothing)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    const auto scalar = [&](const std::string& sql) { return demo.Scalar(sql); };
    const std::string term = scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                    "'AU-2024-0001873' ORDER BY data_inicio DESC");
    const std::string id = scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000003'");
    const std::string books = scalar("SELECT COUNT(*) FROM tbContactos_ContasCorrentes");
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;
    script.AnswerInputBox(term);
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* window = ui::Screen.ActiveForm();
    ASSERT_TRUE(window && window->Name() == "frmApolice");
    auto* list = dynamic_cast<ui::ListView*>(window->FindControl("ListView1"));
    auto* total = dynamic_cast<ui::TextBox*>(window->FindControl("RcPremio_Total"));
    auto* numero = dynamic_cast<ui::TextBox*>(window->FindControl("RcRecibo_No"));
    auto* toolbar = dynamic_cast<ui::Toolbar*>(window->FindControl("Toolbar1"));
    ASSERT_TRUE(list && total && numero && toolbar);
    ASSERT_TRUE(list->ListItems().Exists("#" + id));
    ui::testkit::ClickItem(*list, list->ListItems()("#" + id));

    // The other desktop stores 180 while this user types 170.
    demo.Execute("UPDATE tbClientes_Rarireze_Recibos SET premio_total = 180, modified_by = 'consulta',"
                 " modified_date = '2026-03-02 09:15:00' WHERE recibo_id = " + id);
    ui::testkit::FocusTo(*total);
    total->SetText("");
    ui::testkit::Type(*total, "170");
    ui::testkit::FocusTo(*numero);
    script.AnswerMsgBox(ui::vbYes, "O prémio total é inferior ao premio comercial.");
    script.AnswerMsgBox(ui::vbNo, "Este registo foi alterado por consulta em 02-03-2026 09:15 depois de o ter "
                                  "aberto. As suas alterações não foram gravadas.");
    ui::testkit::ClickButton(*toolbar, "btGravar");
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u) << "the message was shown";
    EXPECT_EQ(scalar("SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + id), "180");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tbContactos_ContasCorrentes"), books) << "nothing posted";
    EXPECT_EQ(total->Text(), "€ 170,00") << "this user's total is still in the pane";
    EXPECT_EQ(toolbar->Buttons()("btGravar").Image(), 16) << "the edit is still pending";

    // Reloaded, the pane shows the stored 180.
    script.AnswerMsgBox(ui::vbYes, "O prémio total é inferior ao premio comercial.");
    script.AnswerMsgBox(ui::vbYes, "Este registo foi alterado por consulta");
    ui::testkit::ClickButton(*toolbar, "btGravar");
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(total->Text(), "€ 180,00");
    EXPECT_EQ(toolbar->Buttons()("btGravar").Image(), 1) << "nothing pending after the reload";
    EXPECT_EQ(scalar("SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + id), "180");
    ui::testkit::CloseWindow(*window);
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace
