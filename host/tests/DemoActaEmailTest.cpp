// From the demo desktop, the administrator sends a demo amendment: "&Enviar Acta" opens the e-mail
// window on the insurer's addresses, a recipient is picked, two files attached and the report previewed.
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace host::testing;
namespace tk = ui::testkit;
namespace fs = std::filesystem;

namespace {

TEST(DemoActaEmail, TheAdministratorPicksTheRecipientAttachesTwoFilesAndPreviewsTheReport)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string home = demo.home.Path();
    const std::string opened = home + "/opened.txt", opener = home + "/opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);

    const std::string acta = demo.Scalar("SELECT acta_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'ACT-2025-0107'");
    script.AnswerInputBox(acta);
    demo.Window().CommandMenu("mnAbrirActa")->Click();
    ui::Form* window = Active("frmActas");
    ASSERT_TRUE(window);
    tk::Click(Control<ui::CommandButton>(*window, "Command3"));
    ui::Form* mail = Active("frmActas_Email");
    ASSERT_TRUE(mail);

    // The insurer's own address first, then its linked contact's.
    auto& to = Control<ui::ComboBox>(*mail, "FXDestinatario");
    ASSERT_EQ(to.ListCount(), 2);
    EXPECT_EQ(to.List(0), "apolices@tagide.pt");
    EXPECT_EQ(to.Text(), "apolices@tagide.pt");
    tk::ChooseItem(to, 1);
    EXPECT_EQ(to.Text(), "marta.pires@tagide.pt");

    tk::Click(Control<ui::CheckBox>(*mail, "FXIncluirAnexos"));
    for (const char* name : {"Proposta assinada.pdf", "Mapa de salarios.xlsx"}) {
        std::ofstream(home + "/" + name) << "x";
        script.AnswerOpenFile(home + "/" + name);
        auto& bar = Control<ui::Toolbar>(*mail, "Toolbar1");
        bar.ButtonClick(bar.Buttons()("btProcurar"));
    }
    auto& files = Control<ui::ListView>(*mail, "ListView2");
    ASSERT_EQ(files.ListItems().Count(), 2);
    EXPECT_EQ(files.ListItems()(1).Text(), "Proposta assinada.pdf");
    EXPECT_EQ(files.ListItems()(2).SmallIcon(), 9);
    fs::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(*mail, std::string(LUMENO_ARTIFACTS_DIR) + "/frmActas_Email_demo.png"));

    tk::Click(Control<ui::CommandButton>(*mail, "Command1"));
    std::string path;
    tk::ProcessEventsUntil([&] { return std::getline(std::ifstream(opened) >> std::ws, path).good(); }, 3000);
    ::unsetenv("LUMENO_SHELL_OPEN");
    EXPECT_EQ(fs::path(path).filename().string(), "Acta_" + acta + ".htm");
    std::ifstream in(path, std::ios::binary);
    const std::string report(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(report.find("AT-2024-000377"), std::string::npos) << report;
    EXPECT_EQ(report.find("apolice_no"), std::string::npos) << report;
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
    tk::CloseWindow(*mail);
    tk::CloseWindow(*window);
}

} // namespace
