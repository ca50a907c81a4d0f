// From the demo desktop, the administrator opens the notices of SA-2024-010044 with one of its
// receipts selected, sees that receipt's notices marked among the contract's, filters to them and
// opens a notice's letter.
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace host::testing;
namespace tk = ui::testkit;
namespace fs = std::filesystem;

TEST(DemoNotices, TheAdministratorSeesAReceiptsNoticesAndOpensALetter)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string log = demo.home.Path() + "/opened.txt";
    const std::string opener = demo.home.Path() + "/opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);

    const std::string receipt = demo.Scalar(
        "SELECT r.recibo_id FROM tbClientes_Rarireze_Recibos r JOIN tbClientes_Rarireze t ON t.apolice_id = "
        "r.apolice_id WHERE t.apolice_no = 'SA-2024-010044' AND r.recibo_no = '2024000015'");
    script.AnswerInputBox(
        demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + receipt));
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    auto& receipts = Control<ui::ListView>(*policy, "ListView1");
    tk::ClickItem(receipts, receipts.ListItems()("#" + receipt));
    tk::ClickButton(Control<ui::Toolbar>(*policy, "Toolbar1"), "btImprimir");
    ui::Form* avisos = Active("frmApoliceAvisos");
    ASSERT_TRUE(avisos);
    auto& list = Control<ui::ListView>(*avisos, "ListView1");
    auto& box = Control<ui::CheckBox>(*avisos, "Check1");
    EXPECT_GT(list.ListItems().Count(), 2);
    int marked = 0;
    for (int i = 1; i <= list.ListItems().Count(); ++i) {
        const ui::ListItem& item = list.ListItems()(i);
        EXPECT_EQ(item.Selected(), item.SubItems(4) == "2024000015") << item.Key();
        EXPECT_EQ(item.Bold(), item.Selected()) << item.Key();
        EXPECT_NE(item.Text(), "Aviso de participação de sinistro");
        if (item.Selected()) ++marked;
    }
    // Its first and second notice, and the notice of its instalment.
    EXPECT_EQ(marked, 3);
    ASSERT_TRUE(box.Visible());

    tk::Click(box);
    ASSERT_EQ(list.ListItems().Count(), 3);
    EXPECT_EQ(list.ListItems()(1).Text(), "Aviso de cobrança");
    EXPECT_EQ(list.ListItems()(2).Text(), "Segundo aviso de cobrança");
    EXPECT_EQ(list.ListItems()(3).Text(), "Aviso de prestação");
    list.ListItems()(2).SetSelected(true);
    tk::Click(Control<ui::CommandButton>(*avisos, "Command1"));
    std::vector<std::string> lines = tk::FileLinesWhen(log, 1, 3000);
    ::unsetenv("LUMENO_SHELL_OPEN");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(demo.home.Path() + "/Mailing/Aviso_", 0), 0u) << lines[0];
    EXPECT_TRUE(fs::exists(lines[0]));
    EXPECT_TRUE(reports.Reports().empty());
}
