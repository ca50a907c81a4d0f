#include "platform/db/Backend.h"

#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/Server.h"
#include "platform/db/pg/PgSession.h"
#include "platform/db/sqlite/SqliteSession.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace db {

namespace {

// The embedded engine: Data Source is a server folder, Initial Catalog a database file in it. A
// Data Source that names a network server reaches it instead, so that the system's own connection
// strings run against either engine.
class SqliteBackend final : public Backend
{
public:
    std::unique_ptr<Session> Open(const ConnectionSettings& s) override
    {
        if (pg::NamesNetworkServer(s.dataSource)) return std::make_unique<pg::PgSession>(s);
        const std::string folder = ServerFolder(s.dataSource);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(folder + "/master.db", ec))
            throw DbError(errProviderFailure,
                          "O servidor de dados '" + s.dataSource + "' não existe ou não está acessível.", 17);
        if (!Server::VerifyLogin(folder, s.userId, s.password, s.connectTimeout))
            throw DbError(errLoginFailed, "Login failed for user '" + s.userId + "'.", 18456);
        const std::string catalog = s.initialCatalog.empty() ? "master" : s.initialCatalog;
        const std::string path = FindCatalogFile(folder, catalog);
        // The master catalog holds the logins: only an administrator opens it (and it is no one
        // else's default catalog).
        const bool master = path == FindCatalogFile(folder, "master");
        if (path.empty() || (master && !Server::IsAdministrator(folder, s.userId)))
            throw DbError(errProviderFailure,
                          "Cannot open database \"" + catalog + "\" requested by the login. The login failed.", 4060);
        return std::make_unique<sqlite::SqliteSession>(path, folder, s);
    }
};

std::string Key(std::string name)
{
    for (auto& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    // A provider version ("SQLOLEDB.1") selects the same backend as its name.
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot + 1 < name.size() &&
        name.find_first_not_of("0123456789", dot + 1) == std::string::npos)
        name.resize(dot);
    return name;
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Backend>> backends;
    Registry()
    {
        auto embedded = std::make_shared<SqliteBackend>();
        // The system's own provider names reach the embedded engine.
        for (const char* name : {"", "sqloledb", "lumeno.sqlite"}) backends[name] = embedded;
        backends["postgresql"] = pg::MakeBackend();
    }
};

Registry& TheRegistry()
{
    static Registry r;
    return r;
}

} // namespace

std::string EncryptedDataSource(const std::string& dataSource)
{
    if (!pg::NamesNetworkServer(dataSource) || pg::ParseDataSource(dataSource).tls) return dataSource;
    return "tls:" + dataSource.substr(4);
}

void RegisterBackend(const std::string& provider, std::shared_ptr<Backend> backend)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.backends[Key(provider)] = std::move(backend);
}

std::shared_ptr<Backend> FindBackend(const std::string& provider)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.backends.find(Key(provider));
    return it == r.backends.end() ? nullptr : it->second;
}

} // namespace db
