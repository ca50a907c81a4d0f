// The component's mail state and the TLS switches of its two senders, through the SMTP stand-ins.
#include "policies/host/MailState.h"

#include "platform/com/Com.h"
#include "platform/com/standins/StandIns.h"
#include "platform/core/Conversions.h"
#include "platform/net/testing/LocalSmtpServer.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

using namespace policies;
using com::CallByName;
using com::standins::SmtpClient;
using core::Variant;

namespace {

class MailStateTest : public ::testing::Test
{
protected:
    winreg::TempHome home;
    void SetUp() override
    {
        com::standins::RegisterStandIns();
        MailState.Reset();
    }
    void TearDown() override { MailState.Reset(); }

    // One send as the senders make it, each object new and kept in MailState; the final status.
    std::int32_t Send(int port, MailTlsSwitches switches, const std::string& to, const std::string& user = "")
    {
        MailState.MailClient = com::CreateObjectByClsid(SmtpClient::ClassId);
        CallByName(MailState.MailClient, "Host", com::vbLet, "127.0.0.1");
        CallByName(MailState.MailClient, "Port", com::vbLet, port);
        CallByName(MailState.MailClient, "Tls", com::vbLet, switches.first);
        CallByName(MailState.MailClient, "StartTls", com::vbLet, switches.second);
        CallByName(MailState.MailClient, "UserName", com::vbLet, user);
        CallByName(MailState.MailClient, "Password", com::vbLet, user.empty() ? "" : "senha-do-correio");
        MailState.MailMessage = com::CreateObjectByClsid(com::standins::SmtpMessage::ClassId);
        const std::string body = home.Path() + "/corpo.htm";
        std::ofstream(body) << "<p>Acta</p>";
        CallByName(MailState.MailMessage, "BodyFormat", com::vbLet, 3);
        CallByName(MailState.MailMessage, "LoadHtmlBody", com::vbMethod, body);
        MailState.MailFrom = com::CreateObjectByClsid(com::standins::SmtpAddress::ClassId);
        CallByName(MailState.MailFrom, "Address", com::vbLet, "apolices@corretora.pt");
        CallByName(MailState.MailMessage, "From", com::vbSet, MailState.MailFrom);
        MailState.MailRecipient = com::CreateObjectByClsid(com::standins::SmtpAddress::ClassId);
        CallByName(MailState.MailRecipient, "Address", com::vbLet, to);
        CallByName(MailState.MailMessage, "AddTo", com::vbMethod, MailState.MailRecipient);
        MailState.MailAttachment = com::CreateObjectByClsid(com::standins::SmtpAttachment::ClassId);
        CallByName(MailState.MailAttachment, "File", com::vbLet, body);
        CallByName(MailState.MailMessage, "AddAttachment", com::vbMethod, MailState.MailAttachment);
        const Variant job = CallByName(MailState.MailClient, "Send", com::vbMethod, MailState.MailMessage, true);
        for (int i = 0; i < 1000; ++i) {
            const std::int32_t status = core::CLng(CallByName(MailState.MailClient, "JobStatus", com::vbMethod, job));
            if (status >= 2) return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }
};

TEST_F(MailStateTest, EachSendersTlsDerivationAgainstAServerWithoutTls)
{
    const struct {
        const char* sender;
        Variant fxtls;
        bool login;
        MailTlsSwitches switches;
        std::int32_t status; // the plain server: TLS required fails, a login with TLS wanted fails, the rest send
    } cases[] = {
        {"notice", Variant(), false, {false, false}, SmtpClient::JobSent},
        {"notice", Variant("0"), false, {false, true}, SmtpClient::JobSent},
        {"notice", Variant("1"), false, {true, true}, SmtpClient::JobFailed},
        {"amendment", Variant(), false, {false, false}, SmtpClient::JobSent},
        {"amendment", Variant("0"), false, {false, false}, SmtpClient::JobSent},
        {"amendment", Variant("1"), false, {true, true}, SmtpClient::JobFailed},
        // With a login and no stated mode, the login goes only over TLS; a stated plain mode keeps it.
        {"notice", Variant(), true, {false, true}, SmtpClient::JobFailed},
        {"notice", Variant("0"), true, {false, true}, SmtpClient::JobFailed},
        {"amendment", Variant(), true, {false, true}, SmtpClient::JobFailed},
        {"amendment", Variant("0"), true, {false, false}, SmtpClient::JobSent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sender) + " FXTLS " + (c.fxtls.IsEmpty() ? "absent" : core::CStr(c.fxtls)) +
                     (c.login ? " with a login" : ""));
        const MailTlsSwitches switches = std::string(c.sender) == "notice" ? NoticeTlsSwitches(c.fxtls, c.login)
                                                                           : AmendmentTlsSwitches(c.fxtls, c.login);
        EXPECT_EQ(switches, c.switches);
        net::testing::LocalSmtpServer server;
        EXPECT_EQ(Send(server.Port(), switches, "executivo@corretora.pt", c.login ? "corretora" : ""), c.status);
        const std::string error = core::CStr(CallByName(MailState.MailClient, "JobErrorText", com::vbMethod, 1));
        EXPECT_EQ(error.empty(), c.status == SmtpClient::JobSent) << error;
        const std::vector<std::string> commands = server.Commands();
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "AUTH"),
                  c.login && c.status == SmtpClient::JobSent ? 1 : 0);
        if (c.login && c.status == SmtpClient::JobFailed) {
            EXPECT_NE(error.find("O servidor de email não oferece ligação segura (STARTTLS): o utilizador e a "
                                 "palavra-passe não foram enviados."),
                      std::string::npos)
                << error;
        }
    }
}

TEST_F(MailStateTest, ASecondSendReplacesTheObjectsOfTheFirst)
{
    net::testing::LocalSmtpServer server;
    ASSERT_EQ(Send(server.Port(), {}, "primeiro@corretora.pt"), SmtpClient::JobSent);
    const std::weak_ptr<core::Object> firstClient = MailState.MailClient.ObjectValue();
    const std::weak_ptr<core::Object> firstRecipient = MailState.MailRecipient.ObjectValue();
    const std::weak_ptr<core::Object> firstAttachment = MailState.MailAttachment.ObjectValue();
    EXPECT_EQ(core::CStr(CallByName(MailState.MailRecipient, "Address", com::vbGet)), "primeiro@corretora.pt");
    EXPECT_FALSE(firstClient.expired()) << "the last send's objects stay until the next";

    ASSERT_EQ(Send(server.Port(), {}, "segundo@corretora.pt"), SmtpClient::JobSent);
    EXPECT_TRUE(firstClient.expired());
    EXPECT_TRUE(firstRecipient.expired());
    EXPECT_TRUE(firstAttachment.expired());
    EXPECT_EQ(core::CStr(CallByName(MailState.MailRecipient, "Address", com::vbGet)), "segundo@corretora.pt");
    ASSERT_EQ(server.Messages().size(), 2u);
    EXPECT_EQ(server.Messages()[1].recipients, std::vector<std::string>{"segundo@corretora.pt"});
}

} // namespace
