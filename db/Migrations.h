#pragma once
// The schema of the shared database as numbered SQL files (db/schema/NNNN_name.sql, in the
// database's own T-SQL), applied in order by a runner that records each version in the catalog.
// A subsystem adds its tables with a new file; files already applied are never run again, and a file
// that lands after a higher-numbered one still runs.
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace dbschema {

struct Migration {
    int version = 0;
    std::string name;
    std::string sql; // batches separated by lines holding only GO
};

// The files of db/schema, built into the program, in version order.
const std::vector<Migration>& SchemaMigrations();
// The files of db/contabilidade: the accounting product's own catalog, a database apart.
const std::vector<Migration>& AccountingMigrations();

// Batches of a script: lines holding only GO (any case) separate them.
std::vector<std::string> SplitBatches(const std::string& script);

// Applies, each in its own transaction and in version order, the migrations whose version the catalog
// has not recorded (a file numbered below one already applied still runs); returns
// how many were applied. A failing migration is rolled back and raises db::DbError naming it.
int ApplyMigrations(db::Connection& connection, const std::vector<Migration>& migrations = SchemaMigrations());
// The highest version applied (0 for a catalog without any).
int SchemaVersion(db::Connection& connection);

// The versions of the list the catalog has not recorded, read without writing anything (a catalog
// without tbSchema_Versoes lacks them all).
std::vector<int> MissingVersions(db::Connection& connection, const std::vector<Migration>& migrations = SchemaMigrations());
// What the user of a catalog that lacks a version of this program is told, naming the server and the
// catalog of the connection; empty when the catalog has them all.
std::string OutdatedCatalogText(db::Connection& connection);

} // namespace dbschema
