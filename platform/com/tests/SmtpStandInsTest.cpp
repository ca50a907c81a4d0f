// The SMTP component's stand-ins, created by their class ids, against the local SMTP server.
#include "platform/com/Com.h"
#include "platform/com/standins/StandIns.h"
#include "platform/core/Conversions.h"
#include "platform/net/testing/LocalSmtpServer.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace com;
using namespace com::standins;
using core::Variant;
using net::testing::LocalSmtpServer;
using net::testing::SmtpServerBehaviour;

namespace {

const std::string Password = "Pa55-s3gr3d0";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every log of the home, as one text.
std::string AllLogs(const winreg::TempHome& home)
{
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(home.Path() + "/logs"))
        all += ReadAll(entry.path().string());
    return all;
}

class SmtpStandInsTest : public ::testing::Test
{
protected:
    winreg::TempHome home;
    CallCapture capture;
    void SetUp() override { RegisterStandIns(); }

    Variant Address(const std::string& address, const std::string& name)
    {
        Variant a = CreateObjectByClsid(SmtpAddress::ClassId);
        CallByName(a, "Address", vbLet, address);
        CallByName(a, "Name", vbLet, name);
        return a;
    }

    // A client and a message as the senders build them; the body in a file of the home.
    std::pair<Variant, Variant> Build(int port, bool tls, bool startTls, const std::string& attachment = {})
    {
        Variant client = CreateObjectByClsid(SmtpClient::ClassId);
        CallByName(client, "Host", vbLet, "127.0.0.1");
        CallByName(client, "Port", vbLet, port);
        CallByName(client, "Tls", vbLet, tls);
        CallByName(client, "StartTls", vbLet, startTls);
        CallByName(client, "UserName", vbLet, "corretora");
        CallByName(client, "Password", vbLet, Password);
        CallByName(client, "Timeout", vbLet, 1);

        const std::string body = home.Path() + "/Anulacao.htm";
        std::ofstream(body) << "<html><body><p>Anulação</p></body></html>";
        Variant message = CreateObjectByClsid(SmtpMessage::ClassId);
        CallByName(message, "Subject", vbLet, "Atenção! Anulação da Apólice nº 123");
        CallByName(message, "BodyFormat", vbLet, 1);
        EXPECT_EQ(CallByName(message, "LoadHtmlBody", vbMethod, body), Variant(true));
        CallByName(message, "From", vbSet, Address("apolices@corretora.pt", "Corretora"));
        CallByName(message, "AddTo", vbMethod, Address("executivo@corretora.pt", "Executivo"));
        CallByName(message, "AddCc", vbMethod, Address("comercial@corretora.pt", "Comercial"));
        EXPECT_EQ(CallByName(message, "Prepare", vbMethod), Variant(true));
        if (!attachment.empty()) {
            Variant a = CreateObjectByClsid(SmtpAttachment::ClassId);
            CallByName(a, "File", vbLet, attachment);
            CallByName(message, "AddAttachment", vbMethod, a);
        }
        CallByName(message, "EmbedImages", vbLet, true);
        return {client, message};
    }

    // Polls as the senders do, with a pause; the statuses read, the last one ending the wait.
    std::vector<std::int32_t> Wait(Variant& client, Variant job)
    {
        std::vector<std::int32_t> seen;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            const std::int32_t status = core::CLng(CallByName(client, "JobStatus", vbMethod, job));
            if (seen.empty() || seen.back() != status) seen.push_back(status);
            if (status >= 2) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return seen;
    }
};

TEST_F(SmtpStandInsTest, AJobComesBackAtOnceAndEndsSentFailedOrGivenUp)
{
    const std::string attachment = home.Path() + "/Condicoes.pdf";
    std::ofstream(attachment, std::ios::binary) << std::string("%PDF\0\x01\x02", 7);
    const struct {
        const char* name;
        std::function<void(SmtpServerBehaviour&)> behaviour;
        bool tls, startTls;
        std::int32_t status;
        std::string errorHas;
    } cases[] = {
        {"sent", [](SmtpServerBehaviour&) {}, false, false, SmtpClient::JobSent, ""},
        // With a login, "when offered" never sends it in clear.
        {"STARTTLS when offered, none offered", [](SmtpServerBehaviour&) {}, false, true, SmtpClient::JobFailed,
         "não oferece ligação segura"},
        {"TLS required, none offered", [](SmtpServerBehaviour&) {}, true, true, SmtpClient::JobFailed, "STARTTLS"},
        {"recipient refused", [](SmtpServerBehaviour& b) { b.refuseRecipients = {"comercial@corretora.pt"}; }, false,
         false, SmtpClient::JobFailed, "550"},
        {"server stalls", [](SmtpServerBehaviour& b) { b.stallAt = "CONNECT"; }, false, false,
         SmtpClient::JobTimedOut, "não respondeu a tempo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpServerBehaviour behaviour;
        behaviour.user = "corretora";
        behaviour.password = Password;
        c.behaviour(behaviour);
        LocalSmtpServer server(behaviour);
        auto [client, message] = Build(server.Port(), c.tls, c.startTls, attachment);

        const auto started = std::chrono::steady_clock::now();
        const Variant job = CallByName(client, "Send", vbMethod, message, true);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200)) << "at once";
        EXPECT_GT(core::CLng(job), 0);
        const auto statuses = Wait(client, job);
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(statuses.back(), c.status);
        for (std::size_t i = 0; i + 1 < statuses.size(); ++i) EXPECT_EQ(statuses[i], SmtpClient::JobSending);
        if (c.status == SmtpClient::JobTimedOut) {
            EXPECT_EQ(statuses.front(), SmtpClient::JobSending);
        }

        const std::int32_t result = core::CLng(CallByName(client, "JobResult", vbMethod, job));
        const std::string error = core::CStr(CallByName(client, "JobErrorText", vbMethod, job));
        if (c.status == SmtpClient::JobSent) {
            EXPECT_EQ(result, 0);
            ASSERT_EQ(server.Messages().size(), 1u);
            EXPECT_EQ(server.Messages()[0].authUser, "corretora");
            EXPECT_EQ(server.Messages()[0].recipients,
                      (std::vector<std::string>{"executivo@corretora.pt", "comercial@corretora.pt"}));
            EXPECT_NE(server.Messages()[0].data.find("Condicoes.pdf"), std::string::npos);
        } else {
            EXPECT_NE(result, 0);
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
        }
    }

    // The log shows every call, the password masked; nothing anywhere holds it.
    const auto passwords = capture.CallsTo("Password");
    ASSERT_EQ(passwords.size(), std::size(cases));
    EXPECT_EQ(passwords[0].args, std::vector<std::string>{"****"});
    EXPECT_EQ(passwords[0].progId, "Smtp.Client");
    for (const char* member : {"Host", "Port", "Tls", "StartTls", "UserName", "Timeout", "Subject", "BodyFormat",
                               "LoadHtmlBody", "From", "AddTo", "AddCc", "Prepare", "AddAttachment", "EmbedImages",
                               "Address", "Name", "File", "Send", "JobStatus", "JobResult", "JobErrorText"})
        EXPECT_FALSE(capture.CallsTo(member).empty()) << member;
    const std::string logs = AllLogs(home);
    EXPECT_NE(logs.find("| Password | ****"), std::string::npos);
    EXPECT_NE(logs.find("| Send | SmtpMessage | True | 1"), std::string::npos) << logs;
    EXPECT_EQ(logs.find(Password), std::string::npos);
    for (const auto& call : capture.Calls())
        for (const auto& arg : call.args) EXPECT_EQ(arg.find(Password), std::string::npos) << call.member;
}

TEST_F(SmtpStandInsTest, AMessageThatCannotGoFailsItsJob)
{
    LocalSmtpServer server;
    Variant client = CreateObjectByClsid(SmtpClient::ClassId);
    CallByName(client, "Host", vbLet, "127.0.0.1");
    CallByName(client, "Port", vbLet, server.Port());

    Variant message = CreateObjectByClsid(SmtpMessage::ClassId);
    EXPECT_EQ(CallByName(message, "Prepare", vbMethod), Variant(false)) << "no sender, no recipient";
    CallByName(message, "From", vbSet, Address("apolices@corretora.pt", ""));
    EXPECT_EQ(CallByName(message, "Prepare", vbMethod), Variant(false)) << "no recipient";
    CallByName(message, "AddTo", vbMethod, Address("executivo@corretora.pt", ""));
    EXPECT_EQ(CallByName(message, "Prepare", vbMethod), Variant(true));
    EXPECT_EQ(CallByName(message, "LoadHtmlBody", vbMethod, home.Path() + "/falta.htm"), Variant(false));

    const Variant job = CallByName(client, "Send", vbMethod, message, true);
    EXPECT_EQ(Wait(client, job).back(), SmtpClient::JobFailed);
    EXPECT_NE(core::CLng(CallByName(client, "JobResult", vbMethod, job)), 0);
    EXPECT_NE(core::CStr(CallByName(client, "JobErrorText", vbMethod, job)).find("falta.htm"), std::string::npos);
    EXPECT_TRUE(server.Commands().empty());
    EXPECT_EQ(core::CLng(CallByName(client, "JobStatus", vbMethod, 99)), 0) << "an unknown job";
}

} // namespace
