#pragma once
// Connecting the policies component, the same for every public class: the first successful
// SQLConnect or Login connects the whole component under the service account, after the user's own
// database login has been tested. Passwords arrive scrambled (EncriptSerial) and are restored only
// while a connection string is built.
#include <string>

namespace policies {

// Tries the primary and the secondary server at once and keeps the first that opens (the primary
// when both have). True when the component is connected. Once connected, a call for the same user
// answers True at once; a call for another user first tests that user's login on the server in use
// and then works on under that user. flags has no effect.
bool SQLConnect(const std::string& user, const std::string& password, const std::string& cnUser,
                const std::string& cnPassword, const std::string& cnInitialCatalog, const std::string& cnDataSource,
                const std::string& cnDataSourceSecondary = {}, long flags = 0);

// The same with the service values of the settings ("dtSecurityInfo", "dtUser", "dtPassword",
// "dtInitialCatalog", "dtDataSource" under HKEY_LOCAL_MACHINE\SOFTWARE\Zerband\Lumeno) and one
// server. className is the calling class, for error reports ("Rarireze", "Recibos", ...).
bool Login(const std::string& className, const std::string& user = {}, const std::string& password = {});

} // namespace policies
