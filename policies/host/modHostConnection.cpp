#include "policies/host/modHostConnection.h"

#include "common/modEncriptSerial.h"
#include "common/modSQLConnection.h"
#include "common/modErrors.h"
#include "common/modRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"

#include <optional>

namespace policies {

namespace {

using modSQLConnection::CloseQuietly;
using modSQLConnection::OpenAsync;

const std::string SettingsKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno";
constexpr modErrors::ErrorSource SQLConnectTexts{"ZB Software", "ZB Software"};

std::string Scramble(const std::string& clear)
{
    return modEncriptSerial::EncriptSerial(clear, ComponentTexts);
}

std::string Restore(const std::string& scrambled)
{
    return modEncriptSerial::DencriptSerial(scrambled, ComponentTexts);
}

// Every string asks for an encrypted, verified connection: Login's server comes from the settings as
// SQLConnect's comes from the host.
std::string BuildString(const std::string& securityInfo, const std::string& user, const std::string& clearPassword,
                        const std::string& catalog, const std::string& server)
{
    return modSQLConnection::ComposeVerified({{"Provider", "SQLOLEDB.1"},
                                              {"Persist Security Info", securityInfo},
                                              {"User ID", user},
                                              {"Password", clearPassword},
                                              {"Initial Catalog", catalog},
                                              {"Data Source", server},
                                              {"Connect Timeout", "15"}});
}

bool IsOpen(const db::Connection& cn) { return cn.State() == db::adStateOpen; }
bool IsConnecting(const db::Connection& cn) { return cn.State() == db::adStateConnecting; }

// Opens a connection with the user's own login; true when it opened. It is closed again at once.
bool TestLogin(const std::string& text, bool waitAsync)
{
    db::Connection test;
    if (waitAsync) {
        OpenAsync(test, text);
        ui::WaitWhile([&] { return IsConnecting(test); });
    } else {
        try {
            test.Open(text);
        } catch (...) {
            return false;
        }
    }
    const bool open = IsOpen(test);
    CloseQuietly(test);
    return open;
}

// The answer of a component that is connected already: True for the same user; for another user,
// whether that user's login opens on the server in use (then the component works under him).
std::optional<bool> AnswerWhenConnected(const std::string& user, const std::string& password, bool waitAsync)
{
    if (!Data.bSQLConnected || !IsOpen(Data.SqlServer())) return std::nullopt;
    if (user == Data.strCurrentUser) return true;
    const std::string& server = Data.bSQLUseSecondary ? Data.strSQLDataSourceSecondary : Data.strSQLDataSource;
    if (!TestLogin(BuildString(Data.strSQLSecurityInfo, user, Restore(password), Data.strSQLInitialCatalog, server),
                   waitAsync))
        return false;
    Data.strCurrentUser = user;
    Data.strCurrentPassword = password;
    return true;
}

// Points the shared connection at the service string and opens it; false when it does not open.
bool OpenShared(const std::string& scrambled)
{
    try {
        db::Connection& shared = Data.SqlServer();
        CloseQuietly(shared);
        shared.SetConnectionString(Restore(scrambled));
        shared.Open();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

bool SQLConnect(const std::string& user, const std::string& password, const std::string& cnUser,
                const std::string& cnPassword, const std::string& cnInitialCatalog, const std::string& cnDataSource,
                const std::string& cnDataSourceSecondary, long flags)
{
    const modErrors::ErrorTail trap{SQLConnectTexts};
    std::optional<bool> answer;
    const bool prepared = trap.Bare("SQLConnect", "SQLConnect", false, [&] {
        answer = AnswerWhenConnected(user, password, true);
        if (answer) return true;
        Data.strSQLSecurityInfo = "False";
        Data.strSQLUser = cnUser;
        Data.strSQLPassword = cnPassword;
        Data.strSQLInitialCatalog = cnInitialCatalog;
        Data.strSQLDataSource = cnDataSource;
        Data.strSQLDataSourceSecondary = cnDataSourceSecondary;
        Data.bSQLUseSecondary = false;
        const std::string primary = BuildString(Data.strSQLSecurityInfo, cnUser, Restore(cnPassword),
                                                cnInitialCatalog, cnDataSource);
        Data.strSQLMasterConnString = Scramble(primary);
        // Without a secondary server the probe's second choice is the primary again.
        Data.strSQLSecondaryConnString =
            cnDataSourceSecondary.empty()
                ? Data.strSQLMasterConnString
                : Scramble(BuildString(Data.strSQLSecurityInfo, cnUser, Restore(cnPassword), cnInitialCatalog,
                                       cnDataSourceSecondary));
        return true;
    });
    if (!prepared) return false;
    if (answer) return *answer;

    bool useSecondary = false;
    {
        db::Connection primary, secondary;
        OpenAsync(primary, Restore(Data.strSQLMasterConnString));
        if (!Data.strSQLDataSourceSecondary.empty()) OpenAsync(secondary, Restore(Data.strSQLSecondaryConnString));
        // The host's windows stay live while the two servers are tried.
        ui::WaitWhile([&] {
            return !IsOpen(primary) && !IsOpen(secondary) && (IsConnecting(primary) || IsConnecting(secondary));
        });
        const bool primaryOpen = IsOpen(primary);
        useSecondary = !primaryOpen && IsOpen(secondary);
        CloseQuietly(primary);
        CloseQuietly(secondary);
        if (!primaryOpen && !useSecondary) return false;
    }

    const std::string& server = useSecondary ? Data.strSQLDataSourceSecondary : Data.strSQLDataSource;
    if (!TestLogin(BuildString(Data.strSQLSecurityInfo, user, Restore(password), Data.strSQLInitialCatalog, server),
                   true))
        return false;

    Data.bSQLUseSecondary = useSecondary;
    if (!OpenShared(useSecondary ? Data.strSQLSecondaryConnString : Data.strSQLMasterConnString)) return false;
    Data.strCurrentUser = user;
    Data.strCurrentPassword = password;
    Data.bSQLConnected = true;
    return true;
}

bool Login(const std::string& className, const std::string& user, const std::string& password)
{
    const modErrors::ErrorTail trap{ComponentTexts};
    return trap(className, "Login", false, [&] {
        if (auto answer = AnswerWhenConnected(user, password, false)) return *answer;

        const struct {
            const char* name;
            std::string* target;
        } settings[] = {
            {"dtSecurityInfo", &Data.strSQLSecurityInfo}, {"dtUser", &Data.strSQLUser},
            {"dtPassword", &Data.strSQLPassword},         {"dtInitialCatalog", &Data.strSQLInitialCatalog},
            {"dtDataSource", &Data.strSQLDataSource},
        };
        for (const auto& setting : settings) {
            const core::Variant value = modRegistry::ObterValorString(SettingsKey, setting.name, core::Null, false);
            if (value.IsNull()) return false;
            *setting.target = value.IsEmpty() ? std::string() : core::CStr(value);
        }

        if (!TestLogin(BuildString(Data.strSQLSecurityInfo, user, Restore(password), Data.strSQLInitialCatalog,
                                   Data.strSQLDataSource),
                       false))
            return false;
        Data.strCurrentUser = user;
        Data.strCurrentPassword = password;

        if (!IsOpen(Data.SqlServer())) {
            Data.strSQLMasterConnString =
                Scramble(BuildString(Data.strSQLSecurityInfo, Data.strSQLUser, Restore(Data.strSQLPassword),
                                     Data.strSQLInitialCatalog, Data.strSQLDataSource));
            // The settings name one server: the probe's retry on "the other one" tries it again
            // instead of opening an empty string.
            Data.strSQLSecondaryConnString = Data.strSQLMasterConnString;
            Data.bSQLUseSecondary = false;
            db::Connection& shared = Data.SqlServer();
            CloseQuietly(shared);
            shared.SetConnectionString(Restore(Data.strSQLMasterConnString));
            shared.Open();
        }
        Data.bSQLConnected = true;
        return true;
    });
}

} // namespace policies
