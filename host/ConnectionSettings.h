#pragma once
// The desktop's connection values, kept where the components' Login reads them: "dtSecurityInfo",
// "dtUser", "dtPassword" (scrambled), "dtInitialCatalog" and "dtDataSource" under
// "HKEY_LOCAL_MACHINE\SOFTWARE\Zerband\Lumeno".
#include "common/modErrors.h"

#include <optional>
#include <string>

namespace db {
class DbError;
}

namespace host {

inline constexpr const char* SettingsKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno";
// The texts of the desktop's own error reports.
inline constexpr modErrors::ErrorSource HostTexts{"Lumeno", "lumeno"};

struct ConnectionSettings
{
    std::string securityInfo;
    std::string user;
    std::string password; // scrambled
    std::string initialCatalog;
    std::string dataSource;

    // Read as Login reads them (the shadow settings file first); nullopt when one is missing.
    static std::optional<ConnectionSettings> Read();
    // Stores them as registry values. A shadow settings file line for one of them would hide the
    // registry from readers, so such a line gets the new value too.
    bool Write() const;
    // A connection string for the desktop's own connection; the password is restored only here.
    std::string ConnectionString() const;
};

// Why the server refused these settings, in the user's words, when it refused the login or the
// catalog (absent, or not given to the login); "" for any other failure.
std::string ConnectionRefusal(const db::DbError& error, const ConnectionSettings& settings);

} // namespace host
