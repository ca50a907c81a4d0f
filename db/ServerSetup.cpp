#include "db/ServerSetup.h"

#include "db/Migrations.h"
#include "platform/db/Connection.h"
#include "platform/db/Server.h"

namespace dbschema {

namespace {
std::string Quote(const std::string& v)
{
    // OLE DB rules: a value with ; or quotes goes between quotes, the quote doubled inside.
    const bool plain = v.find_first_of(";'\"") == std::string::npos && (v.empty() || (v.front() != ' ' && v.back() != ' '));
    if (plain) return v;
    std::string out = "\"";
    for (char c : v) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}
} // namespace

std::string ConnectionStringFor(const std::string& dataSource, const std::string& catalog, const std::string& user,
                                const std::string& password, const std::string& provider)
{
    return "Provider=" + Quote(provider) + ";Persist Security Info=True;User ID=" + Quote(user) + ";Password=" + Quote(password) +
           ";Initial Catalog=" + Quote(catalog) + ";Data Source=" + Quote(dataSource) + ";Connect Timeout=15";
}

void CreateCatalog(const std::string& dataSource, const std::string& catalog, const std::string& adminLogin,
                   const std::string& adminPassword, const std::vector<Migration>& migrations)
{
    db::Server::CreateCatalog(dataSource, catalog);
    db::Connection cn;
    cn.Open(ConnectionStringFor(dataSource, catalog, adminLogin, adminPassword));
    ApplyMigrations(cn, migrations);
}

void CreateServer(const std::string& dataSource, const std::vector<std::string>& catalogs,
                  const std::string& adminLogin, const std::string& adminPassword)
{
    db::Server::Create(dataSource);
    db::Server::SetLogin(dataSource, adminLogin, adminPassword, true);
    for (const auto& c : catalogs) CreateCatalog(dataSource, c, adminLogin, adminPassword);
}

} // namespace dbschema
