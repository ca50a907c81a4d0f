// From the demo desktop, the administrator sends a demo amendment with an attachment to the mail
// sink: the sink prints it, the amendment counts its opening mail and the client's archive keeps
// the report and the attachment.
#include "host/tests/DemoDesktop.h"
#include "host/tests/MailSink.h"
#include "common/modRegistry.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace host::testing;
namespace tk = ui::testkit;
namespace fs = std::filesystem;

namespace {

TEST(DemoActaEmailSend, TheAdministratorSendsAnAmendmentWithAFileAndFindsItFiled)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    MailSink sink;
    ASSERT_NE(sink.Port(), 0);
    demo.Execute("UPDATE tbConfig SET valor = '" + std::to_string(sink.Port()) +
                 "' WHERE module_id = 451 AND variavel = 'FXTCPPort'");
    const std::string home = demo.home.Path();
    const std::string acta = demo.Scalar("SELECT acta_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'ACT-2025-0107'");
    ASSERT_EQ(demo.Scalar("SELECT ISNULL(email_intro, 0) FROM tbClientes_Rarireze_Actas WHERE acta_id = " + acta), "0");

    script.AnswerInputBox(acta);
    demo.Window().CommandMenu("mnAbrirActa")->Click();
    ui::Form* window = Active("frmActas");
    ASSERT_TRUE(window);
    tk::Click(Control<ui::CommandButton>(*window, "Command3"));
    ui::Form* mail = Active("frmActas_Email");
    ASSERT_TRUE(mail);
    tk::Click(Control<ui::CheckBox>(*mail, "FXIncluirAnexos"));
    std::ofstream(home + "/Proposta assinada.pdf") << "%PDF-1.4 proposta";
    script.AnswerOpenFile(home + "/Proposta assinada.pdf");
    auto& bar = Control<ui::Toolbar>(*mail, "Toolbar1");
    bar.ButtonClick(bar.Buttons()("btProcurar"));

    script.AnswerMsgBox(ui::vbOK, "Todos os documentos foram importados para o Arquivo Documental.");
    script.AnswerMsgBox(ui::vbOK, "O email foi enviado com sucesso.");
    tk::Click(Control<ui::CommandButton>(*mail, "Command3"));
    EXPECT_EQ(script.Pending(), 0u);

    // As the sink prints it.
    const std::string printed = sink.ReadUntil("=== Fim da mensagem ===");
    const std::string caption = "Acta nº:       " + acta;
    EXPECT_NE(printed.find("Para: apolices@tagide.pt\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Assunto: " + caption + " (Apólice Nº AT-2024-000377)\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("filename=\"Proposta assinada.pdf\""), std::string::npos) << printed;

    // Counted, and filed in the client's folder of the archive.
    EXPECT_EQ(demo.Scalar("SELECT email_intro FROM tbClientes_Rarireze_Actas WHERE acta_id = " + acta), "1");
    for (const std::string& descrit : {caption, caption + " (Anexo 1)"}) {
        const std::string file =
            demo.Scalar("SELECT path + filename FROM tbArquivo_Documental WHERE descrit = '" + descrit + "'");
        EXPECT_TRUE(fs::is_regular_file(file)) << descrit << ": " << file;
        EXPECT_EQ(fs::path(file).parent_path().filename().string(),
                  demo.Scalar("SELECT contacto_id FROM tbClientes_Rarireze_Actas WHERE acta_id = " + acta))
            << file;
    }
    EXPECT_TRUE(reports.Reports().empty());
    ui::Form* again = Active("frmActas");
    ASSERT_TRUE(again) << "the amendment window is shown again";
    tk::CloseWindow(*again);
}

} // namespace
