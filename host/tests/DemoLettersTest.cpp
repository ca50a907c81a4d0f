// From the demo desktop, the administrator writes to the holder of AU-2024-0001873: "Cartas" files a
// letter in the holder's archive folder and opens it, then views a letter, then starts the mail
// program on a message with the letter attached; the opener and the mail program are recorded.
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/Form.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace host::testing;
namespace tk = ui::testkit;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& path, std::size_t count)
{
    return tk::FileLinesWhen(path, count, 5000);
}

} // namespace

TEST(DemoLetters, TheAdministratorFilesViewsAndMailsALetterToTheHolder)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string opened = demo.home.Path() + "/opened.txt", mailed = demo.home.Path() + "/mailed.txt";
    const std::string opener = demo.home.Path() + "/opener.sh", mailer = demo.home.Path() + "/mailer.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    // The attachment, one line per message.
    std::ofstream(mailer) << "#!/bin/sh\nwhile [ $# -gt 0 ]; do [ \"$1\" = --attach ] && printf '%s\\n' \"$2\" >> '"
                          << mailed << "'; shift; done\n";
    fs::permissions(opener, fs::perms::owner_all);
    fs::permissions(mailer, fs::perms::owner_all);
    ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
    ::setenv("LUMENO_SHELL_MAIL", mailer.c_str(), 1);

    const std::string holder =
        demo.Scalar("SELECT TOP 1 contacto_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2024-0001873'");
    script.AnswerInputBox(demo.Scalar(
        "SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2024-0001873' ORDER BY data_inicio DESC"));
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    const auto letters = [&](const char* key) {
        tk::ClickButton(Control<ui::Toolbar>(*policy, "Toolbar1"), "btCartas");
        ui::Form* cartas = Active("frmImpressoes");
        ASSERT_TRUE(cartas) << key;
        const auto held = std::dynamic_pointer_cast<ui::Form>(cartas->shared_from_this());
        tk::ClickButton(Control<ui::Toolbar>(*cartas, "Toolbar2"), key);
        tk::ProcessEvents(20);
        EXPECT_FALSE(held->IsLoaded()) << key << ": the letters window has closed";
        policy->SetFocus();
        tk::ProcessEvents(20);
    };

    script.AnswerMsgBox(ui::vbOK, "O documento foi guardado com sucesso no arquivo documental.");
    letters("btAnexar");
    const auto open = Lines(opened, 1);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(fs::path(open[0]).parent_path().filename().string(), holder) << open[0];
    EXPECT_TRUE(fs::exists(open[0]));
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbArquivo_Documental WHERE contacto_id = " + holder +
                          " AND filename = '" + fs::path(open[0]).filename().string() + "' AND created_by = 'sa'"),
              "1");

    letters("btVisualizar");
    const auto viewed = Lines(opened, 2);
    ASSERT_EQ(viewed.size(), 2u);
    EXPECT_EQ(viewed[1].rfind(demo.home.Path() + "/Mailing/", 0), 0u) << viewed[1];
    std::ifstream letter(viewed[1]);
    std::stringstream text;
    text << letter.rdbuf();
    EXPECT_NE(text.str().find("AU-2024-0001873"), std::string::npos);

    letters("btEmail");
    const auto mail = Lines(mailed, 1);
    ::unsetenv("LUMENO_SHELL_OPEN");
    ::unsetenv("LUMENO_SHELL_MAIL");
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0].rfind(demo.home.Path() + "/Mailing/", 0), 0u) << mail[0];
    EXPECT_TRUE(fs::exists(mail[0]));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}
