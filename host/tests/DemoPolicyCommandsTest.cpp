// From the demo desktop, a user deletes a proposal and puts another back in force through the policy
// menu of the menu-bar toolbar, and checks both by opening them again.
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
#include "platform/ui/Label.h"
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

class DemoPolicyCommands : public ::testing::Test
{
protected:
    winreg::TempHome home;
    int exitCode = -1;
    std::unique_ptr<DemoBook> book;
    std::unique_ptr<Desktop> desktop;
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;

    void SetUp() override
    {
        com::standins::RegisterStandIns();
        desktop = StartDemo({"--demo"}, exitCode, book);
        ASSERT_TRUE(desktop);
    }
    void Execute(const std::string& sql) { DemoExecute(*desktop, sql); }
    std::string Scalar(const std::string& sql) { return DemoScalar(*desktop, sql); }
    // Opens the term from the desktop's command; nullptr when no policy window came up.
    ui::Form* Open(const std::string& id, const std::string& message = {})
    {
        script.AnswerInputBox(id);
        if (!message.empty()) script.AnswerMsgBox(ui::vbOK, message);
        desktop->Window().CommandMenu("mnAbrirApolice")->Click();
        ui::testkit::ProcessEvents(50);
        ui::Form* opened = ui::Screen.ActiveForm();
        return opened && opened->Name() == "frmApolice" && opened->Visible() ? opened : nullptr;
    }
    // Chooses an entry of the policy menu, popped up from the menu-bar toolbar; answer is the one
    // question the command asks.
    void PolicyCommand(ui::Form& window, const std::string& entry, const std::string& answer)
    {
        auto* bar = dynamic_cast<ui::Toolbar*>(window.FindControl("Toolbar2"));
        ASSERT_TRUE(bar);
        script.ChoosePopup("mnFicheiro", entry);
        script.AnswerMsgBox(ui::vbYes, answer);
        ui::testkit::ClickButton(*bar, "mnRarireze");
        ui::testkit::ProcessEvents(50);
    }
    static std::string Caption(ui::Form& window)
    {
        auto* label = dynamic_cast<ui::Label*>(window.FindControl("Descrit2"));
        return label ? label->Caption() : std::string("(no caption)");
    }
};

TEST_F(DemoPolicyCommands, AUserDeletesARejectedProposalAndCannotOpenItAgain)
{
    const std::string id = Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE proposta_no = 'PR-25-0098'");
    ASSERT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental WHERE related_id = " + id), "1");
    ui::Form* window = Open(id);
    ASSERT_TRUE(window);
    PolicyCommand(*window, "mnEliminarApolice", "Deseja apagar a apólice nº ");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_id = " + id), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Obs WHERE apolice_id = " + id), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + id), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental WHERE related_id = " + id), "0");

    // Opening it again finds nothing to open.
    EXPECT_FALSE(Open(id, "Não há nenhuma apólice com o número «" + id + "»."));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(DemoPolicyCommands, AUserPutsAProposalBackInForceAndFindsItInForceOnReopening)
{
    // The first window a class opens is only hidden when it closes; a later one unloads, so the
    // command reloads it in place through its load step.
    ui::Form* first = Open(Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE proposta_no = 'PR-25-0044'"));
    ASSERT_TRUE(first);
    ui::testkit::CloseWindow(*first);
    ui::testkit::ProcessEvents(50);
    const std::string id = Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE proposta_no = 'PR-25-0120'");
    ui::Form* window = Open(id);
    ASSERT_TRUE(window);
    ASSERT_NE(window, first);
    EXPECT_EQ(Caption(*window), "Proposta de Apólice (Não está em vigor)");
    PolicyCommand(*window, "mnConverterVigor", "Deseja converter esta apólice para o estado em vigor?");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Scalar("SELECT nvigor FROM tbClientes_Rarireze WHERE apolice_id = " + id), "False");
    ui::Form* reloaded = ui::Screen.ActiveForm();
    ASSERT_TRUE(reloaded && reloaded->Name() == "frmApolice");
    EXPECT_EQ(Caption(*reloaded), "Proposta de Apólice") << "reloaded in force";
    ui::testkit::CloseWindow(*reloaded);
    ui::testkit::ProcessEvents(50);

    window = Open(id);
    ASSERT_TRUE(window);
    EXPECT_EQ(Caption(*window), "Proposta de Apólice");
    ui::testkit::CloseWindow(*window);
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace
