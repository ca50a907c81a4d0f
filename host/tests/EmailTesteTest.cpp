// "Enviar email de teste…" from the demo desktop, to the demo's mail sink program.
#include "host/frmEmailTeste.h"
#include "host/Desktop.h"
#include "host/frmLumeno.h"
#include "common/modData.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/net/testing/LocalHttpServer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace host;

namespace {

// lumeno-mailsink as a child process, its standard output read through a pipe.
class MailSink
{
public:
    explicit MailSink(int port)
    {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            const std::string p = std::to_string(port);
            execl(LUMENO_MAILSINK, LUMENO_MAILSINK, "--port", p.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        fd_ = out[0];
    }
    ~MailSink()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    // Reads until the output holds text or the time is up; what was read.
    const std::string& ReadUntil(const std::string& text, int milliseconds = 10000)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (output_.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) {
                ui::testkit::ProcessEvents(0);
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            output_.append(buffer, std::size_t(n));
        }
        return output_;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string output_;
};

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
    // The demo's settings, but for the port: a free one, so that runs side by side do not meet.
    const int port = net::testing::ClosedPort();
    SetMailSetting(*desktop, "FXTCPPort", std::to_string(port));
    MailSink sink(port);
    ASSERT_NE(sink.ReadUntil("à escuta").find("localhost:" + std::to_string(port)), std::string::npos);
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

TEST_F(EmailTesteTest, AFailedSendShowsWhyAndNeverThePassword)
{
    int exitCode = -1;
    auto desktop = Desktop::Start({"--demo"}, exitCode);
    ASSERT_TRUE(desktop);
    const std::string password = "Segr3do-do-servidor";
    SetMailSetting(*desktop, "FXTCPPort", std::to_string(net::testing::ClosedPort()));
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
    for (const auto& shown : script.Shown()) EXPECT_EQ(shown.text.find(password), std::string::npos);
    const std::string logs = AllLogs(home);
    EXPECT_NE(logs.find("| Password | ****"), std::string::npos);
    EXPECT_EQ(logs.find(password), std::string::npos);
    EXPECT_TRUE(reports.Reports().empty());
    ui::testkit::Click(window->cmdFechar);
    ui::testkit::ProcessEvents(50);
}

} // namespace
