// From the demo desktop, the administrator files a scan of a policy's particular conditions from its
// button, opens it, replaces it from the right-click popup, opens a filed proposal, and meets a link
// whose archive row is gone; and files, opens and replaces an amendment's scan.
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

// The shell's opener, replaced by a script that writes what it is asked to open into a log.
class ShellLog
{
public:
    explicit ShellLog(const std::string& home) : log_(home + "/opened.txt")
    {
        const std::string opener = home + "/opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log_ << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
    }
    ~ShellLog() { ::unsetenv("LUMENO_SHELL_OPEN"); }
    // What was opened so far, once there are count lines or after three seconds.
    std::vector<std::string> Opened(size_t count) const
    {
        return tk::FileLinesWhen(log_, count, 3000);
    }

private:
    std::string log_;
};

TEST(DemoScans, TheAdministratorFilesOpensAndReplacesAPolicysScans)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    ShellLog shell(demo.home.Path());
    const auto opened = [&](size_t count) { return shell.Opened(count); };
    const auto open = [&](const std::string& number) -> ui::Form* {
        script.AnswerInputBox(demo.Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = '" +
                                          number + "' ORDER BY data_inicio DESC"));
        demo.Window().CommandMenu("mnAbrirApolice")->Click();
        return Active("frmApolice");
    };

    // No scans yet: the particular conditions are filed from the user's folder.
    ui::Form* policy = open("AU-2025-0004410");
    ASSERT_TRUE(policy);
    auto& cond = Control<ui::Toolbar>(*policy, "Toolbar11");
    EXPECT_EQ(cond.Buttons()(1).Image(), 1);
    const std::string scan = demo.home.Path() + "/condicoes.pdf";
    std::ofstream(scan) << "%PDF-1.4 scan";
    script.AnswerMsgBox(ui::vbYes, "Pretende importar uma imagem para este registo?");
    script.AnswerOpenFile(scan);
    tk::ClickButton(cond, "btDocumento");
    tk::ProcessEvents(20);
    const std::string id = cond.Tag();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(cond.Buttons()(1).Image(), 2);
    EXPECT_FALSE(fs::exists(scan)) << "the file left its folder";
    const std::string stored = demo.Scalar("SELECT path FROM tbArquivo_Documental WHERE doc_id = " + id) +
                               demo.Scalar("SELECT filename FROM tbArquivo_Documental WHERE doc_id = " + id);
    EXPECT_TRUE(fs::exists(stored)) << stored;
    auto lines = opened(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], stored);
    // The next click opens it again; a right click replaces it.
    tk::ClickButton(cond, "btDocumento");
    EXPECT_EQ(opened(2).size(), 2u);
    std::ofstream(scan) << "%PDF-1.4 corrigida";
    script.ChoosePopup("mnImportarSubstituir", "mnImportarSubstituirItem");
    script.AnswerOpenFile(scan);
    tk::ClickButton(cond, "btDocumento", ui::vbRightButton);
    tk::ProcessEvents(20);
    EXPECT_EQ(script.PopupEntries().back(), std::vector<std::string>{"Substituir Condições Particulares"});
    EXPECT_NE(cond.Tag(), id);
    EXPECT_EQ(opened(3).size(), 3u);
    tk::CloseWindow(*policy);

    // A filed proposal opens from the archive.
    policy = open("AU-2024-0001873");
    ASSERT_TRUE(policy);
    tk::ClickButton(Control<ui::Toolbar>(*policy, "Toolbar10"), "btDocumento");
    lines = opened(4);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[3].find("Proposta PR-24-0311.pdf"), std::string::npos) << lines[3];
    tk::CloseWindow(*policy);

    // A link whose archive row is gone is cleared and the import offered.
    policy = open("MR-2024-004512");
    ASSERT_TRUE(policy);
    script.AnswerMsgBox(ui::vbNo, "Esta apólice não tem nenhuma digitalização associada.");
    tk::ClickButton(Control<ui::Toolbar>(*policy, "Toolbar11"), "btDocumento");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2024-004512' AND "
                          "cond_doc_id IS NOT NULL"),
              "0");
    tk::CloseWindow(*policy);
    ::unsetenv("LUMENO_SHELL_OPEN");
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST(DemoScans, TheAdministratorFilesAndReplacesAnAmendmentsScan)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    ShellLog shell(demo.home.Path());
    const auto opened = [&](size_t count) { return shell.Opened(count); };
    const std::string samples = demo.home.Path() + "/Digitalizacoes/";
    const std::string scan = samples + "Acta ACT-2026-0012 assinada.pdf";
    ASSERT_TRUE(fs::exists(scan)) << "the demo leaves samples to file";

    // An amendment without a scan: the button offers the import, files the sample and opens it.
    script.AnswerInputBox(demo.Scalar("SELECT acta_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'ACT-2026-0012'"));
    demo.Window().CommandMenu("mnAbrirActa")->Click();
    ui::Form* acta = Active("frmActas");
    ASSERT_TRUE(acta);
    auto& bar = Control<ui::Toolbar>(*acta, "Toolbar7");
    EXPECT_EQ(bar.Buttons()(1).Image(), 1);
    script.AnswerMsgBox(ui::vbYes, "Pretende importar uma imagem para este registo?");
    script.AnswerOpenFile(scan);
    tk::ClickButton(bar, "btDigitalizar");
    tk::ProcessEvents(20);
    const std::string id = bar.Tag();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(bar.Buttons()(1).Image(), 2);
    EXPECT_FALSE(fs::exists(scan));
    const auto stored = [&](const std::string& doc) {
        return demo.Scalar("SELECT path FROM tbArquivo_Documental WHERE doc_id = " + doc) +
               demo.Scalar("SELECT filename FROM tbArquivo_Documental WHERE doc_id = " + doc);
    };
    auto lines = opened(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], stored(id));

    // Replaced from the right-click menu by the second sample: filed, linked and opened.
    script.ChoosePopup("mnImportarActa", "mnImportarActaSubstituir");
    script.AnswerOpenFile(samples + "Acta ACT-2025-0041 segunda via.pdf");
    tk::ClickButton(bar, "btDigitalizar", ui::vbRightButton);
    tk::ProcessEvents(20);
    EXPECT_EQ(script.PopupEntries().back(), std::vector<std::string>{"Substituir Acta"});
    const std::string replaced =
        demo.Scalar("SELECT doc_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'ACT-2026-0012'");
    EXPECT_NE(replaced, id);
    lines = opened(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], stored(replaced));
    EXPECT_NE(lines[1].find("Acta ACT-2025-0041 segunda via.pdf"), std::string::npos) << lines[1];
    EXPECT_TRUE(fs::exists(stored(id))) << "the first scan stays filed";
    tk::CloseWindow(*acta);

    // A filed amendment opens its scan at once.
    script.AnswerInputBox(demo.Scalar("SELECT acta_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'ACT-2025-0041'"));
    demo.Window().CommandMenu("mnAbrirActa")->Click();
    acta = Active("frmActas");
    ASSERT_TRUE(acta);
    tk::ClickButton(Control<ui::Toolbar>(*acta, "Toolbar7"), "btDigitalizar");
    lines = opened(3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[2].find("Acta ACT-2025-0041.pdf"), std::string::npos) << lines[2];
    tk::CloseWindow(*acta);
    ::unsetenv("LUMENO_SHELL_OPEN");
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace
