#pragma once
// The schema of the shared database as numbered SQL files (db/schema/NNNN_name.sql, in the
// database's own T-SQL), applied in order by a runner that records each version in the catalog.
// A subsystem adds its tables with a new file; files already applied are never run again, and a file
// that lands after a higher-numbered one still runs.
#include <functional>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace dbschema {

// The demo's embedded server (a folder of $LUMENO_HOME/servers): `lumeno --demo` makes it and brings
// its catalogs up to date at every start.
inline constexpr const char* DemoDataSource = "Demo";

// The table of a catalog's version rows.
inline constexpr char kVersionTable[] = "tbSchema_Versoes";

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
// Applies them as above, but only records, without running it, each version of recordOnly not
// recorded yet: what the catalog's own data proves was done by another program.
int ApplyMigrations(db::Connection& connection, const std::vector<Migration>& migrations,
                    const std::vector<int>& recordOnly);
// The highest version applied (0 for a catalog without any); reads without writing.
int SchemaVersion(db::Connection& connection);

// What a catalog is, decided from its tables, columns and version rows without writing anything.
enum class CatalogKind {
    New,        // no tables: a new shared catalog
    Shared,     // the shared catalog, at some version of this program
    Accounting, // the accounting product's own catalog, whether or not this program upgraded it
};
struct CatalogDecision
{
    CatalogKind kind = CatalogKind::New;
    std::vector<int> recordOnly;         // versions the catalog holds without their rows (its base)
    std::vector<std::string> strayTables; // tables an earlier upgrade with the other set left in it
};
// Decides the catalog's kind and base; throws db::DbError, in Portuguese and naming what it found,
// for a catalog of neither kind, of both, or whose rows and columns disagree.
CatalogDecision DecideCatalog(db::Connection& connection);

// The tables a run touches as their owner: those the migrations still to run alter, index or drop,
// and those this program makes in the catalog; the version table is in both.
struct MigrationTables
{
    std::vector<std::string> changed;
    std::vector<std::string> made;
};

// What `lumeno-server migrate` did to a catalog.
struct MigrationReport
{
    CatalogDecision decision;
    MigrationTables tables;
    int applied = 0;
    int version = 0;
};
// Decides the catalog's kind (DecideCatalog: nothing is written before) and applies the set that is
// its own. beforeWriting is called between the two, and may refuse by throwing. Running it again
// applies nothing; a second run at the same time applies what the first has not.
MigrationReport MigrateCatalog(db::Connection& connection,
                               const std::function<void(const MigrationTables&)>& beforeWriting = {});
// The lines that tell the administrator what MigrateCatalog did to the catalog named.
std::string MigrationReportText(const std::string& catalog, const MigrationReport& report);

// The versions of the list the catalog has not recorded, read without writing anything (a catalog
// without tbSchema_Versoes lacks them all).
std::vector<int> MissingVersions(db::Connection& connection, const std::vector<Migration>& migrations = SchemaMigrations());
// What the user of a catalog that lacks a version of this program is told, naming the command that
// brings it up to date (on the demo's server, the demo's start); empty when the catalog has them all.
std::string OutdatedCatalogText(db::Connection& connection);
// The same for the accounting catalog of the link, named by its server and catalog: as a payment or
// an undo is refused (nothing was written), or as the component first connects.
enum class OutdatedWhen { Writing, FirstConnection };
std::string OutdatedAccountingText(const std::string& server, const std::string& catalog,
                                   OutdatedWhen when = OutdatedWhen::Writing);

} // namespace dbschema
