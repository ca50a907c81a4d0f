#include "search/component/RegistryConnection.h"

#include "common/modEncriptSerial.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "search/component/Data.h"

namespace search {

namespace {

std::string Restore(const std::string& scrambled)
{
    return modEncriptSerial::DencriptSerial(scrambled, ComponentTexts);
}

bool IsOpen(db::Connection& cn) { return cn.State() == db::adStateOpen; }

// Step 3.2: one connection value of the entry into its variable. False when it had to be read and
// is missing.
bool ReadValue(const std::string& key, const char* name, std::string& variable, bool always)
{
    if (!always && !variable.empty()) return true;
    const core::Variant value = modRegistry::ObterValorString(key, name, core::Variant::Null(), false);
    if (value.IsNull() || value.IsEmpty()) return false;
    variable = core::CStr(value);
    return true;
}

} // namespace

std::string EntryKey(const std::string& entry)
{
    return "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY\\" + entry;
}

std::string ServiceString(const std::string& user, const std::string& clearPassword, long timeout)
{
    return modSQLConnection::ComposeVerified({{"Provider", Data.gProvider},
                                              {"Persist Security Info", Data.strSQLSecurityInfo},
                                              {"User ID", user},
                                              {"Password", clearPassword},
                                              {"Initial Catalog", Data.strSQLInitialCatalog},
                                              {"Data Source", Data.strSQLDataSource},
                                              {"Connect Timeout", std::to_string(timeout)}});
}

bool PrepareConnection(EntryPoint which, const std::optional<std::string>& registryEntry, EntryInstance instance,
                       EntrySteps& steps, const std::function<void()>& statusCheck)
{
    // 3.
    if (!instance.bSQLConnectionGiven) {
        if (statusCheck) statusCheck();
        const bool readAll = which == EntryPoint::AppLoad;
        if (readAll || registryEntry) {
            const std::string key = EntryKey(registryEntry.value_or(""));
            // The service password stays scrambled, as the entry keeps it.
            const struct
            {
                const char* name;
                std::string& variable;
            } values[] = {{"dtSecurityInfo", Data.strSQLSecurityInfo},
                          {"dtUser", Data.strSQLUser},
                          {"dtPassword", Data.strSQLPassword},
                          {"dtInitialCatalog", Data.strSQLInitialCatalog},
                          {"dtDataSource", Data.strSQLDataSource}};
            for (const auto& v : values)
                if (!ReadValue(key, v.name, v.variable, readAll)) return false;
        }
        Data.gProvider = "SQLOLEDB.1";
        instance.lngTimeout = 15;
    }

    // 4. The logged-in user's own login proves itself on the server.
    if (which == EntryPoint::AppLoad || !instance.bLoginTested) {
        db::Connection test;
        test.SetConnectionString(ServiceString(Data.gExtUser, Restore(Data.gExtPassword), instance.lngTimeout));
        steps.StartPassingOver();
        try {
            test.Open();
        } catch (...) {
            return false;
        }
        if (!IsOpen(test)) return false;
        steps([&] { test.Close(); });
        if (which == EntryPoint::AppLoad) instance.bLoginTested = true;
    }

    // 5.
    steps([&] {
        db::Connection& shared = Data.SqlServer();
        if (IsOpen(shared)) return;
        Data.strSQLMasterConnString = modEncriptSerial::EncriptSerial(
            ServiceString(Data.strSQLUser, Restore(Data.strSQLPassword), instance.lngTimeout), ComponentTexts);
        shared.SetConnectionString(Restore(Data.strSQLMasterConnString));
        shared.Open();
    });
    // 6.
    steps([&] {
        db::Connection& prints = Data.SqlServer_Prints();
        if (IsOpen(prints)) return;
        prints.SetConnectionString(ServiceString(Data.strSQLUser, Restore(Data.strSQLPassword), instance.lngTimeout));
        prints.Open();
    });
    return true;
}

} // namespace search
