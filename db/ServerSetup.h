#pragma once
// Creates an empty embedded server: its folder and master catalog, an administrator login and the
// given catalogs, each built from the schema of db/.
#include "db/Migrations.h"

#include <string>
#include <vector>

namespace dbschema {

// A connection string for a catalog of a server, as the system writes them.
std::string ConnectionStringFor(const std::string& dataSource, const std::string& catalog, const std::string& user,
                                const std::string& password, const std::string& provider = "SQLOLEDB.1");

// Throws db::DbError when the server exists already or a catalog cannot be built. The password is
// kept only as a salted hash.
void CreateServer(const std::string& dataSource, const std::vector<std::string>& catalogs,
                  const std::string& adminLogin, const std::string& adminPassword);

// Adds a catalog built from the schema (or from the migrations given) to an existing server.
void CreateCatalog(const std::string& dataSource, const std::string& catalog, const std::string& adminLogin,
                   const std::string& adminPassword, const std::vector<Migration>& migrations = SchemaMigrations());

} // namespace dbschema
