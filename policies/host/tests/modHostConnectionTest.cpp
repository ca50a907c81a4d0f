#include "policies/host/modHostConnection.h"

#include "common/modEncriptSerial.h"
#include "db/ServerSetup.h"
#include "db/testing/TestNetwork.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "platform/winreg/Registry.h"
#include "platform/winreg/testing/TempHome.h"
#include "policies/host/Data.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>

using policies::Data;

namespace {

dbschema::Network& network = dbschema::TestNetwork();

const std::string ServicePassword = "serviço;Data Source=Outro;\"x'";
const std::string AnaPassword = "segredo;ana";

std::string Scrambled(const std::string& clear)
{
    return modEncriptSerial::EncriptSerial(clear, policies::ComponentTexts);
}
std::string Restored(const std::string& scrambled)
{
    return modEncriptSerial::DencriptSerial(scrambled, policies::ComponentTexts);
}

// Two servers, "Principal" and "Secundario", each with the catalog "Lumeno", the service login
// "servico" and the users ana and bea; "Desligado" answers nobody.
class HostConnection : public ::testing::Test
{
protected:
    winreg::TempHome home;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::ScriptedPrompts prompts;

    void SetUp() override
    {
        dbschema::UseTestNetwork();
        com::standins::RegisterStandIns();
        modEncriptSerial::State().Reset();
        Data.Reset();
        for (const char* server : {"Principal", "Secundario"}) {
            dbschema::CreateServer(server, {"Lumeno"}, "servico", ServicePassword);
            db::Server::SetLogin(server, "ana", AnaPassword, false);
            db::Server::SetLogin(server, "bea", "segredo bea", false);
        }
        network.Clear();
    }
    void TearDown() override
    {
        Data.Reset();
        network.Clear();
    }

    bool Connect(const std::string& user, const std::string& password, const std::string& primary,
                 const std::string& secondary)
    {
        return policies::SQLConnect(user, Scrambled(password), "servico", Scrambled(ServicePassword), "Lumeno",
                                    primary, secondary);
    }
    static std::string SharedServer()
    {
        db::Recordset rs = Data.SqlServer().Execute("SELECT 1 AS um");
        EXPECT_FALSE(rs.EOF());
        return db::ConnectionString::Parse(Data.SqlServer().ConnectionString()).Get("Data Source");
    }
    static void SetSetting(const std::string& name, const std::string& value)
    {
        winreg::HKEY key = 0;
        ASSERT_EQ(winreg::RegCreateKey(winreg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerband\\Lumeno", &key),
                  winreg::ERROR_SUCCESS);
        const auto bytes = winreg::StringData(value);
        ASSERT_EQ(winreg::RegSetValueEx(key, name, 0, winreg::REG_SZ, bytes.data(), winreg::DWORD(bytes.size())),
                  winreg::ERROR_SUCCESS);
        winreg::RegCloseKey(key);
    }
    static void LoginSettings(const std::string& servicePassword)
    {
        SetSetting("dtSecurityInfo", "True");
        SetSetting("dtUser", "servico");
        SetSetting("dtPassword", Scrambled(servicePassword));
        SetSetting("dtInitialCatalog", "Lumeno");
        SetSetting("dtDataSource", "Principal");
    }
};

} // namespace

TEST_F(HostConnection, ThePrimaryIsKeptWhenItAnswers)
{
    network.delayMs["Secundario"] = 300;
    ASSERT_TRUE(Connect("ana", AnaPassword, "Principal", "Secundario"));
    EXPECT_TRUE(Data.bSQLConnected);
    EXPECT_FALSE(Data.bSQLUseSecondary);
    EXPECT_EQ(SharedServer(), "Principal");
    EXPECT_EQ(Data.strCurrentUser, "ana");
    EXPECT_EQ(Restored(Data.strCurrentPassword), AnaPassword);
    // The service strings are kept scrambled, with every value quoted where it has to be.
    const std::string primary = Restored(Data.strSQLMasterConnString);
    EXPECT_EQ(primary, "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=servico;Password=\"serviço;Data "
                       "Source=Outro;\"\"x'\";Encrypt=yes;Initial Catalog=Lumeno;Data Source=Principal;Connect "
                       "Timeout=15");
    EXPECT_EQ(Data.strSQLMasterConnString.find("servico"), std::string::npos);
    EXPECT_EQ(db::ConnectionString::Parse(Restored(Data.strSQLSecondaryConnString)).Get("Data Source"), "Secundario");
    EXPECT_EQ(db::ConnectionString::Parse(primary).Get("Password"), ServicePassword);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(HostConnection, TheSecondaryIsKeptWhenThePrimaryDoesNotAnswer)
{
    const struct { const char* primary; int primaryDelay, secondaryDelay; } cases[] = {
        {"Desligado", 0, 0},
        // Failing at once, the primary leaves the wait to the secondary.
        {"Desligado", 0, 150},
        // Only the secondary has opened at the moment of choosing.
        {"Principal", 400, 0},
    };
    for (const auto& c : cases) {
        Data.Reset();
        network.Clear();
        network.delayMs[c.primary] = c.primaryDelay;
        network.delayMs["Secundario"] = c.secondaryDelay;
        ASSERT_TRUE(Connect("ana", AnaPassword, c.primary, "Secundario")) << c.primary << " " << c.secondaryDelay;
        EXPECT_TRUE(Data.bSQLUseSecondary);
        EXPECT_EQ(SharedServer(), "Secundario");
        EXPECT_EQ(Data.strSQLDataSource, c.primary);
        EXPECT_EQ(network.Opens("ana@Secundario"), 1);
        EXPECT_EQ(network.Opens("ana@" + std::string(c.primary)), 0);
    }
}

TEST_F(HostConnection, NoServerAnswering)
{
    EXPECT_FALSE(Connect("ana", AnaPassword, "Desligado", "Desligado2"));
    EXPECT_FALSE(Data.bSQLConnected);
    EXPECT_EQ(Data.SqlServer().State(), db::adStateClosed);
    // The new values stay for a later reconnection.
    EXPECT_EQ(Data.strSQLDataSource, "Desligado");
    EXPECT_EQ(Data.strSQLDataSourceSecondary, "Desligado2");
    EXPECT_EQ(db::ConnectionString::Parse(Restored(Data.strSQLMasterConnString)).Get("Data Source"), "Desligado");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(HostConnection, AWrongUserPasswordConnectsNothing)
{
    EXPECT_FALSE(Connect("ana", "errada", "Principal", "Secundario"));
    EXPECT_FALSE(Connect("ninguem", AnaPassword, "Principal", ""));
    EXPECT_FALSE(Data.bSQLConnected);
    EXPECT_EQ(Data.SqlServer().State(), db::adStateClosed);
    EXPECT_EQ(Data.strCurrentUser, "");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(HostConnection, WithoutASecondaryServerOnlyThePrimaryIsTried)
{
    ASSERT_TRUE(Connect("ana", AnaPassword, "Principal", ""));
    EXPECT_FALSE(Data.bSQLUseSecondary);
    EXPECT_EQ(network.Opens("servico@"), 0);
    // A lost connection is reopened on the primary whichever string the probe tries.
    EXPECT_EQ(Restored(Data.strSQLSecondaryConnString), Restored(Data.strSQLMasterConnString));
}

TEST_F(HostConnection, ASharedConnectionThatDoesNotOpenAnswersFalse)
{
    // The service login opens the probe, then the server refuses the shared connection.
    network.refuse = [](const db::ConnectionSettings& s, int nth) { return s.userId == "servico" && nth >= 2; };
    EXPECT_FALSE(Connect("ana", AnaPassword, "Principal", ""));
    EXPECT_FALSE(Data.bSQLConnected);
}

TEST_F(HostConnection, AConnectedComponentAnswersAtOnceForTheSameUser)
{
    ASSERT_TRUE(Connect("ana", AnaPassword, "Principal", "Secundario"));
    const std::string master = Data.strSQLMasterConnString;
    network.Clear();
    EXPECT_TRUE(Connect("ana", "outra", "Desligado", "Desligado2"));
    EXPECT_TRUE(policies::Login("Recibos", "ana", Scrambled("outra")));
    EXPECT_EQ(Data.strSQLDataSource, "Principal");
    EXPECT_EQ(Data.strSQLMasterConnString, master);
    EXPECT_EQ(network.Opens("ana@Principal") + network.Opens("servico@Principal"), 0);
}

TEST_F(HostConnection, AnotherUserMustProveHisLogin)
{
    ASSERT_TRUE(Connect("ana", AnaPassword, "Desligado", "Secundario"));
    EXPECT_FALSE(Connect("bea", "errada", "Principal", ""));
    EXPECT_FALSE(policies::Login("Actas", "bea", Scrambled("errada")));
    EXPECT_EQ(Data.strCurrentUser, "ana");
    EXPECT_TRUE(Connect("bea", "segredo bea", "Principal", ""));
    EXPECT_EQ(Data.strCurrentUser, "bea");
    // Tested on the server in use, and the component stays on it.
    EXPECT_EQ(network.Opens("bea@Secundario"), 3);
    EXPECT_EQ(network.Opens("bea@Principal"), 0);
    EXPECT_EQ(SharedServer(), "Secundario");
    EXPECT_TRUE(Data.bSQLUseSecondary);
}

TEST_F(HostConnection, LoginTakesTheServiceValuesFromTheSettings)
{
    LoginSettings(ServicePassword);
    EXPECT_FALSE(policies::Login("Rarireze", "ana", Scrambled("errada")));
    EXPECT_FALSE(Data.bSQLConnected);
    ASSERT_TRUE(policies::Login("Rarireze", "ana", Scrambled(AnaPassword)));
    EXPECT_TRUE(Data.bSQLConnected);
    EXPECT_EQ(Data.strCurrentUser, "ana");
    EXPECT_EQ(SharedServer(), "Principal");
    const std::string master = Restored(Data.strSQLMasterConnString);
    // The settings' server is reached encrypted and verified, as SQLConnect's is.
    EXPECT_NE(master.find(";Encrypt=yes;Initial Catalog=Lumeno;"), std::string::npos) << master;
    EXPECT_NE(master.find(";Persist Security Info=True;User ID=servico;"), std::string::npos);
    // The settings name one server: the probe's retry on the other server tries that one again.
    EXPECT_EQ(Restored(Data.strSQLSecondaryConnString), master);
    EXPECT_FALSE(Data.bSQLUseSecondary);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(HostConnection, LoginWithASettingMissing)
{
    SetSetting("dtSecurityInfo", "True");
    SetSetting("dtUser", "servico");
    EXPECT_FALSE(policies::Login("Rarireze", "ana", Scrambled(AnaPassword)));
    EXPECT_EQ(Data.strSQLSecurityInfo, "True");
    EXPECT_EQ(Data.strSQLUser, "servico");
    EXPECT_EQ(Data.strSQLMasterConnString, "");
    EXPECT_EQ(network.Opens("ana@Principal"), 0);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(HostConnection, LoginKeepsASharedConnectionThatIsOpen)
{
    LoginSettings(ServicePassword);
    const std::string other = dbschema::ConnectionStringFor("Secundario", "Lumeno", "servico", ServicePassword);
    Data.SqlServer().Open(other);
    ASSERT_TRUE(policies::Login("Bens", "ana", Scrambled(AnaPassword)));
    EXPECT_TRUE(Data.bSQLConnected);
    EXPECT_EQ(Data.SqlServer().ConnectionString(), other);
    EXPECT_EQ(Data.strSQLMasterConnString, "");
}

TEST_F(HostConnection, LoginReportsARefusedServiceLogin)
{
    LoginSettings("errada");
    EXPECT_FALSE(policies::Login("Pagamentos", "ana", Scrambled(AnaPassword)));
    EXPECT_FALSE(Data.bSQLConnected);
    EXPECT_EQ(Data.strCurrentUser, "ana");
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].application, "Ombrix Software");
    EXPECT_EQ(reports[0].object, "Pagamentos");
    EXPECT_EQ(reports[0].procedure, "Login");
    EXPECT_NE(reports[0].text.find("Login failed for user 'servico'."), std::string::npos);
}
