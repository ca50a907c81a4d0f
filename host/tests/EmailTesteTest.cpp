// "Enviar email de teste…" from the demo desktop, to the demo's mail sink program.
#include "host/frmEmailTeste.h"
#include "host/DemoMail.h"
#include "host/Desktop.h"
#include "host/frmLumeno.h"
#include "host/tests/MailSink.h"
#include "common/modData.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/net/testing/LocalHttpServer.h"
#include "platform/net/testing/LocalSmtpServer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/FailingFiles.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace host;

namespace {

void SetMailSetting(Desktop& desktop, const std::string& name, const std::string& value)
{
    db::Connection cn;
    cn.Open(desktop.Session().Settings()->ConnectionString());
    const std::string variavel = modData::FormatSQLValue(core::Variant(name), 4);
    cn.Execute("DELETE FROM tbConfig WHERE module_id = 451 AND variavel = " + variavel);
    cn.Execute("INSERT INTO tbConfig (variavel, valor, module_id) VALUES (" + variavel + ", " +
               modData::FormatSQLValue(core::Variant(value), 4) + ", 451)");
}

std::string AllLogs(const winreg::TempHome& home)
{
    std::string all;
    if (!std::filesystem::exists(home.Path() + "/logs")) return all;
    for (const auto& entry : std::filesystem::directory_iterator(home.Path() + "/logs")) {
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        all += text.str();
    }
    return all;
}

frmEmailTeste* OpenWindow(Desktop& desktop)
{
    desktop.Window().CommandMenu("mnEmailTeste")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* shown = ui::Screen.ActiveForm();
    if (!shown || shown->Name() != "frmEmailTeste") return nullptr;
    return static_cast<frmEmailTeste*>(shown);
}

class EmailTesteTest : public ::testing::Test
{
protected:
    winreg::TempHome home;
};

TEST_F(EmailTesteTest, TheDemoAdministratorSendsATestMessageThatTheSinkPrints)
{
    int exitCode = -1;
    auto desktop = Desktop::Start({"--demo"}, exitCode);
    ASSERT_TRUE(desktop);
    // The demo's settings, but for the port: the sink's own, so that runs side by side do not meet.
    host::testing::MailSink sink;
    const int port = sink.Port();
    ASSERT_NE(port, 0);
    SetMailSetting(*desktop, "FXTCPPort", std::to_string(port));
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;

    frmEmailTeste* window = OpenWindow(*desktop);
    ASSERT_TRUE(window);
    EXPECT_NE(window->lbDefinicoes.Caption().find("Servidor: localhost, porta " + std::to_string(port) +
                                                  ", sem TLS, sem utilizador."),
              std::string::npos)
        << window->lbDefinicoes.Caption();
    EXPECT_NE(window->lbDefinicoes.Caption().find("Lumeno Seguros (demonstração) <apolices@lumeno-demo.pt>"),
              std::string::npos);
    ui::testkit::Type(window->FXDestino, "administrador@lumeno-demo.pt");

    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    const std::string png = std::string(LUMENO_ARTIFACTS_DIR) + "/email_teste.png";
    std::filesystem::remove(png);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*window, png));

    script.AnswerMsgBox(ui::vbOK, "O email foi enviado com sucesso.");
    ui::testkit::Click(window->cmdEnviar);
    EXPECT_EQ(script.Pending(), 0u);
    const std::string printed = sink.ReadUntil("=== Fim da mensagem ===");
    EXPECT_NE(printed.find("De: apolices@lumeno-demo.pt"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Para: administrador@lumeno-demo.pt"), std::string::npos) << printed;
    EXPECT_NE(printed.find(std::string("Assunto: ") + frmEmailTeste::Subject), std::string::npos) << printed;
    EXPECT_TRUE(reports.Reports().empty());

    ui::testkit::Click(window->cmdFechar);
    ui::testkit::ProcessEvents(50);
}

// The demo as it is: its settings send to localhost:2525, and the first send starts the sink there,
// which keeps the message in the demo's mail folder. The status line says where.
TEST_F(EmailTesteTest, TheDemoSendsToASinkItStartsItself)
{
    int exitCode = -1;
    auto desktop = Desktop::Start({"--demo"}, exitCode);
    ASSERT_TRUE(desktop);
    {
        // Another demo's sink on the port would take the message: this one would not be the starter.
        net::testing::SmtpServerBehaviour none;
        none.port = static_cast<unsigned short>(DemoMailPort);
        try {
            net::testing::LocalSmtpServer free(none);
        } catch (const std::exception&) {
            GTEST_SKIP() << "port " << DemoMailPort << " is in use on this machine";
        }
    }
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;
    frmEmailTeste* window = OpenWindow(*desktop);
    ASSERT_TRUE(window);
    ui::testkit::Type(window->FXDestino, "administrador@lumeno-demo.pt");
    script.AnswerMsgBox(ui::vbOK, "O email foi enviado com sucesso.");
    ui::testkit::Click(window->cmdEnviar);
    EXPECT_EQ(script.Pending(), 0u);

    const std::string kept = DemoMailFolder() + "/mensagem-0001.eml";
    std::string text;
    EXPECT_TRUE(ui::testkit::ProcessEventsUntil(
        [&] {
            std::ifstream in(kept);
            std::ostringstream read;
            read << in.rdbuf();
            text = read.str();
            return text.find("\r\n\r\n") != std::string::npos;
        },
        5000))
        << kept;
    EXPECT_NE(text.find("<administrador@lumeno-demo.pt>"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("Subject: ")), std::string::npos) << text;
    EXPECT_NE(desktop->Window().StatusText().find("As mensagens enviadas ficam em " + DemoMailFolder()),
              std::string::npos)
        << desktop->Window().StatusText();
    EXPECT_TRUE(reports.Reports().empty());
    ui::testkit::Click(window->cmdFechar);
    ui::testkit::ProcessEvents(50);
}

TEST_F(EmailTesteTest, ALoginWithNoStatedTlsModeIsNeverSentInClear)
{
    int exitCode = -1;
    auto desktop = Desktop::Start({"--demo"}, exitCode);
    ASSERT_TRUE(desktop);
    net::testing::SmtpServerBehaviour behaviour;
    behaviour.user = "corretora";
    behaviour.password = "Segr3do-do-servidor";
    net::testing::LocalSmtpServer server(behaviour);
    SetMailSetting(*desktop, "FXTCPPort", std::to_string(server.Port()));
    SetMailSetting(*desktop, "FXUsername", behaviour.user);
    SetMailSetting(*desktop, "FXPassword", behaviour.password);
    ui::testkit::PromptScript script;

    frmEmailTeste* window = OpenWindow(*desktop);
    ASSERT_TRUE(window);
    EXPECT_NE(window->lbDefinicoes.Caption().find(", com STARTTLS, utilizador corretora."), std::string::npos)
        << window->lbDefinicoes.Caption();
    ui::testkit::Type(window->FXDestino, "administrador@lumeno-demo.pt");
    script.AnswerMsgBox(ui::vbOK, "O email não foi enviado com sucesso.\r\n\r\nDescrição: ");
    ui::testkit::Click(window->cmdEnviar);
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_FALSE(script.Shown().empty());
    EXPECT_NE(script.Shown().back().text.find("O servidor de email não oferece ligação segura (STARTTLS): o utilizador "
                                              "e a palavra-passe não foram enviados."),
              std::string::npos)
        << script.Shown().back().text;
    const std::vector<std::string> commands = server.Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "AUTH"), 0);
    EXPECT_TRUE(server.Messages().empty());
    ui::testkit::Click(window->cmdFechar);
    ui::testkit::ProcessEvents(50);
}

TEST_F(EmailTesteTest, AFailedSendShowsWhyAndNeverThePassword)
{
    int exitCode = -1;
    auto desktop = Desktop::Start({"--demo"}, exitCode);
    ASSERT_TRUE(desktop);
    const std::string password = "Segr3do-do-servidor";
    const int closed = net::testing::ClosedPort();
    SetMailSetting(*desktop, "FXTCPPort", std::to_string(closed));
    SetMailSetting(*desktop, "FXUsername", "corretora");
    SetMailSetting(*desktop, "FXPassword", password);
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;

    frmEmailTeste* window = OpenWindow(*desktop);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->lbDefinicoes.Caption().find(password), std::string::npos);
    script.AnswerMsgBox(ui::vbOK, "Tem de indicar o endereço de email");
    ui::testkit::Click(window->cmdEnviar);
    ui::testkit::Type(window->FXDestino, "administrador@lumeno-demo.pt");
    script.AnswerMsgBox(ui::vbOK, "O email não foi enviado com sucesso.\r\n\r\nDescrição: ");
    ui::testkit::Click(window->cmdEnviar);
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[1].buttons & ui::vbCritical, ui::vbCritical);
    EXPECT_GT(script.Shown()[1].text.size(), std::string("O email não foi enviado com sucesso.\r\n\r\nDescrição: ").size())
        << "the reason follows";
    // In words first; libcurl's text only among the details.
    EXPECT_NE(script.Shown()[1].text.find("Descrição: O servidor de email «localhost» recusou a ligação na porta " +
                                          std::to_string(closed)),
              std::string::npos)
        << script.Shown()[1].text;
    EXPECT_LT(script.Shown()[1].text.find("recusou a ligação"), script.Shown()[1].text.find("\r\nDetalhes: "));
    for (const auto& shown : script.Shown()) EXPECT_EQ(shown.text.find(password), std::string::npos);
    const std::string logs = AllLogs(home);
    EXPECT_NE(logs.find("| Password | ****"), std::string::npos);
    EXPECT_EQ(logs.find(password), std::string::npos);
    EXPECT_TRUE(reports.Reports().empty());
    ui::testkit::Click(window->cmdFechar);
    ui::testkit::ProcessEvents(50);
}

// The message's body file the disk does not take whole: nothing is left and nothing is sent; the
// user is told why.
TEST_F(EmailTesteTest, ABodyTheDiskDoesNotTakeWholeIsNeitherLeftNorSent)
{
    int exitCode = -1;
    auto desktop = Desktop::Start({"--demo"}, exitCode);
    ASSERT_TRUE(desktop);
    SetMailSetting(*desktop, "FXTCPPort", std::to_string(net::testing::ClosedPort()));
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;
    frmEmailTeste* window = OpenWindow(*desktop);
    ASSERT_TRUE(window);
    ui::testkit::Type(window->FXDestino, "administrador@lumeno-demo.pt");
    const std::string body = home.Path() + "/email_teste.htm";
    for (const auto& failure : winreg::testkit::FailingWrites(200)) {
        SCOPED_TRACE(failure.what);
        winreg::testkit::FailingOutputs outputs(failure);
        script.AnswerMsgBox(ui::vbOK, "A gravação do ficheiro falhou: nada foi escrito em\r\n" + body +
                                          "\r\n\r\nO disco está cheio.");
        ui::testkit::Click(window->cmdEnviar);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(script.Shown().back().buttons & ui::vbExclamation, ui::vbExclamation);
        EXPECT_FALSE(std::filesystem::exists(body));
        EXPECT_TRUE(window->cmdEnviar.Enabled());
    }
    // A send tried would have said, at the closed port, that the mail was not sent: one message each.
    EXPECT_EQ(script.Shown().size(), 4u);
    EXPECT_TRUE(reports.Reports().empty());
    ui::testkit::Click(window->cmdFechar);
    ui::testkit::ProcessEvents(50);
}

} // namespace
