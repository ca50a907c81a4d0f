#include "host/ConnectionSettings.h"

#include "common/modEncriptSerial.h"
#include "common/modRegistry.h"
#include "db/ServerSetup.h"
#include "platform/core/Conversions.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/winreg/Registry.h"

namespace host {

namespace {
struct Entry
{
    const char* name;
    std::string ConnectionSettings::*member;
};
constexpr Entry Entries[] = {
    {"dtSecurityInfo", &ConnectionSettings::securityInfo}, {"dtUser", &ConnectionSettings::user},
    {"dtPassword", &ConnectionSettings::password},         {"dtInitialCatalog", &ConnectionSettings::initialCatalog},
    {"dtDataSource", &ConnectionSettings::dataSource},
};
} // namespace

std::optional<ConnectionSettings> ConnectionSettings::Read()
{
    ConnectionSettings s;
    for (const Entry& e : Entries) {
        core::Variant v = modRegistry::ObterValorString(SettingsKey, e.name);
        if (v.IsNull() || v.IsEmpty()) return std::nullopt;
        s.*e.member = core::CStr(v);
    }
    return s;
}

bool ConnectionSettings::Write() const
{
    std::string path = SettingsKey;
    std::uint32_t root = modRegistry::FormatarChave(path);
    winreg::HKEY key = 0;
    if (root == 0 || winreg::RegCreateKey(root, path, &key) != winreg::ERROR_SUCCESS) return false;
    winreg::RegCloseKey(key);
    bool ok = true;
    for (const Entry& e : Entries) {
        const std::string& value = this->*e.member;
        ok = modRegistry::DefinirValorString(SettingsKey, e.name, value, true) && ok;
        if (!modRegistry::ReadShadow(SettingsKey, e.name).empty())
            ok = modRegistry::WriteShadow(SettingsKey, e.name, value) && ok;
    }
    return ok;
}

std::string ConnectionSettings::ConnectionString() const
{
    return dbschema::ConnectionStringFor(dataSource, initialCatalog, user,
                                         modEncriptSerial::DencriptSerial(password, HostTexts));
}

std::string ConnectionRefusal(const db::DbError& error, const ConnectionSettings& settings)
{
    if (error.NativeError() == 18456 || error.Number() == db::errLoginFailed)
        return "O servidor recusou o utilizador «" + settings.user + "»: o utilizador não existe ou a palavra-passe "
               "não é a dele.";
    if (error.NativeError() == 4060)
        return "A base de dados «" + settings.initialCatalog + "» não existe no servidor, ou o utilizador «" +
               settings.user + "» não a pode abrir.";
    return {};
}

} // namespace host
