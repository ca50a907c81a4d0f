#include "search/component/GeneralConnection.h"

#include "common/modEncriptSerial.h"
#include "common/modSQLConnection.h"
#include "common/modRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/ui/Prompts.h"
#include "search/component/Data.h"

namespace search {

namespace {

using modSQLConnection::CloseQuietly;
using modSQLConnection::OpenAsync;

const std::string QryKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY";
const std::string ZerbandKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\";
const std::string DefaultDataServerKey = "Shared\\QRY";
constexpr modErrors::ErrorSource SQLConnectTexts{"ZB Software", "ZB Software"};

std::string Scramble(const std::string& clear) { return modEncriptSerial::EncriptSerial(clear, ComponentTexts); }
std::string Restore(const std::string& scrambled)
{
    return modEncriptSerial::DencriptSerial(scrambled, ComponentTexts);
}

bool IsOpen(const db::Connection& cn) { return cn.State() == db::adStateOpen; }
bool IsConnecting(const db::Connection& cn) { return cn.State() == db::adStateConnecting; }

// Opens a connection with a user's own login while the message loop runs; true only when it
// opened. It is closed again at once.
bool TestLogin(const std::string& text)
{
    db::Connection test;
    OpenAsync(test, text);
    ui::WaitWhile([&] { return IsConnecting(test); });
    const bool open = IsOpen(test);
    CloseQuietly(test);
    return open;
}

bool SharedOpen() { return IsOpen(Data.SqlServer()); }

// The user's login tested on the server the shared connection uses.
bool TestOnServerInUse(const std::string& user, const std::string& password)
{
    const std::string& server = Data.bSQLUseSecondary ? Data.strSQLDataSourceSecondary : Data.strSQLDataSource;
    return TestLogin(
        ComposeConnectionString(Data.strSQLSecurityInfo, user, Restore(password), Data.strSQLInitialCatalog, server));
}

// Points the shared connection at a scrambled service string and opens it; false when it does not open.
bool OpenShared(const std::string& scrambled)
{
    try {
        db::Connection& shared = Data.SqlServer();
        CloseQuietly(shared);
        shared.SetConnectionString(Restore(scrambled));
        shared.Open();
        return IsOpen(shared);
    } catch (...) {
        return false;
    }
}

} // namespace

std::string ComposeConnectionString(const std::string& securityInfo, const std::string& user,
                                    const std::string& clearPassword, const std::string& catalog,
                                    const std::string& server)
{
    return modSQLConnection::ComposeVerified({{"Provider", "SQLOLEDB.1"},
                                              {"Persist Security Info", securityInfo},
                                              {"User ID", user},
                                              {"Password", clearPassword},
                                              {"Initial Catalog", catalog},
                                              {"Data Source", server},
                                              {"Connect Timeout", "15"}});
}

bool SQLConnect(const std::string& user, const std::string& password, const std::string& cnUser,
                const std::string& cnPassword, const std::string& cnInitialCatalog, const std::string& cnDataSource,
                const std::string& cnDataSourceSecondary, long flags)
{
    const modErrors::ErrorTail trap{SQLConnectTexts};
    return trap.Bare("SQLConnect", "SQLConnect", false, [&] {
        if (Data.bSQLConnected && SharedOpen()) {
            if (user == Data.strCurrentUser) return true;
            // Another user works on the connection in use only with a login of his own.
            if (!TestOnServerInUse(user, password)) return false;
            Data.strCurrentUser = user;
            Data.strCurrentPassword = password;
            return true;
        }

        if (flags == 0)
            Data.gRegistryServer = "Revuzezezoroz";
        else if (flags == 1)
            Data.gRegistryServer = "Lumeno";

        Data.strSQLSecurityInfo = "False";
        Data.strSQLUser = cnUser;
        Data.strSQLPassword = cnPassword;
        Data.strSQLInitialCatalog = cnInitialCatalog;
        Data.strSQLDataSource = cnDataSource;
        Data.strSQLDataSourceSecondary = cnDataSourceSecondary;
        Data.bSQLUseSecondary = false;

        const std::string clearService = Restore(cnPassword);
        Data.strSQLMasterConnString = Scramble(
            ComposeConnectionString(Data.strSQLSecurityInfo, cnUser, clearService, cnInitialCatalog, cnDataSource));
        Data.strSQLSecondaryConnString = Scramble(ComposeConnectionString(Data.strSQLSecurityInfo, cnUser, clearService,
                                                                          cnInitialCatalog, cnDataSourceSecondary));

        bool primaryChosen = false, secondaryChosen = false;
        {
            db::Connection primary, secondary;
            OpenAsync(primary, Restore(Data.strSQLMasterConnString));
            if (!Data.strSQLDataSourceSecondary.empty()) OpenAsync(secondary, Restore(Data.strSQLSecondaryConnString));
            // The host's windows stay live while the two servers are tried.
            ui::WaitWhile([&] {
                return !IsOpen(primary) && !IsOpen(secondary) && (IsConnecting(primary) || IsConnecting(secondary));
            });
            primaryChosen = IsOpen(primary);
            secondaryChosen = !primaryChosen && IsOpen(secondary);
            CloseQuietly(primary);
            CloseQuietly(secondary);
        }
        if (!primaryChosen && !secondaryChosen) return false;

        const std::string& server = secondaryChosen ? Data.strSQLDataSourceSecondary : Data.strSQLDataSource;
        if (!TestLogin(ComposeConnectionString(Data.strSQLSecurityInfo, user, Restore(password),
                                               Data.strSQLInitialCatalog, server)))
            return false;
        // A component whose data connection does not open is not connected: every search would fail.
        if (!OpenShared(secondaryChosen ? Data.strSQLSecondaryConnString : Data.strSQLMasterConnString)) return false;
        Data.bSQLUseSecondary = secondaryChosen;
        Data.strCurrentUser = user;
        Data.strCurrentPassword = password;
        Data.bSQLConnected = true;
        return true;
    });
}

bool Login(const std::string& extUser, const std::string& extPassword)
{
    return Trap("General", "Login", false, [&] {
        if (extUser != Data.strCurrentUser && SharedOpen() && !TestOnServerInUse(extUser, extPassword)) return false;

        Data.bSQLConnected = false;
        const core::Variant server = modRegistry::ObterValorString(QryKey, "DataServer", core::Null, false);
        Data.gDataServerKey = server.IsNull() ? DefaultDataServerKey : core::CStr(server);
        Data.gExtUser = extUser;
        Data.gExtPassword = extPassword;
        // A missing value cannot become text: Login fails there, keeping what it set before.
        const std::string key = ZerbandKey + Data.gDataServerKey;
        Data.strSQLUser = core::CStr(modRegistry::ObterValorString(key, "dtUser", core::Null, false));
        Data.strSQLPassword = core::CStr(modRegistry::ObterValorString(key, "dtPassword", core::Null, false));
        Data.strCurrentUser = Data.gExtUser;
        Data.bSQLConnected = true;
        return true;
    });
}

std::string EncriptS(const std::string& text) { return modEncriptSerial::EncriptSerial(text, ComponentTexts); }

} // namespace search
