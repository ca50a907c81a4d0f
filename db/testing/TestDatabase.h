#pragma once
// A database for one test, on the engine $LUMENO_TEST_ENGINE chooses (see TestEngine.h).
// Embedded: a temporary $LUMENO_HOME holding a server "Teste" with the catalog "Lumeno" built from
// db/, and an administrator login with a password made for this fixture.
// PostgreSQL: a database of the test cluster copied from a template holding the tsql schema and
// every db/ migration (made once per cluster), reached as the cluster's superuser through the
// system's own provider at the server's TCP address ("tcp:127.0.0.1,port"); the temporary
// $LUMENO_HOME is there too.
#include "db/Migrations.h"
#include "db/testing/TestEngine.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/winreg/testing/TempHome.h"

#include <memory>
#include <string>
#include <vector>

namespace dbschema {

class PgCluster;
class PgDatabase;

// The test cluster, started or attached on the first call; throws when the server is not installed.
PgCluster& TestCluster();
// The template of an empty catalog (the tsql schema only) and of the schema's catalog (also every
// db/ migration, run as T-SQL through the PostgreSQL provider).
std::string PgBareTemplate();
std::string PgSchemaTemplate();

// A member placed before a test's databases: on PostgreSQL the program's test cluster is then one
// that serves TLS, for the components that ask for an encrypted, verified connection (the shared
// cluster serves none): the run's TLS cluster (pg_test_cluster), else one of the program's own.
// Nothing on the embedded engine.
struct TlsTestCluster
{
    TlsTestCluster();
};

class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Engine DatabaseEngine() const { return engine_; }
    const std::string& DataSource() const { return dataSource_; }
    const std::string& Catalog() const { return catalog_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    std::string ConnectionString() const;
    // Adds a login that may open the catalog. On PostgreSQL a login is a role of the whole cluster:
    // from the first one on, the test holds the cluster's logins until the database goes (tests of
    // other programs that add logins wait), and its roles go with it.
    void AddLogin(const std::string& name, const std::string& password);
    // Adds a catalog built from the migrations given, on the same server, that the fixture's login
    // and the added ones may open; returns its name: `name` on the embedded engine, a name unique in
    // the cluster on PostgreSQL (a copy of a template made once per set of migrations, dropped with
    // the test's database).
    std::string AddCatalog(const std::string& name, const std::vector<Migration>& migrations);
    const std::string& Home() const { return home_.Path(); }
    // An open connection to the catalog, made on first use.
    db::Connection& Connection();
    // Pins the time the test runs at (nullptr lets it run): the platform's clock and the server's
    // GETDATE. The embedded engine reads the platform's clock; a PostgreSQL server keeps its own,
    // pinned for the sessions opened from then on (this fixture's connection is opened again).
    void PinClock(const core::DateTime* fixed);

private:
    winreg::TempHome home_;
    Engine engine_;
    std::unique_ptr<PgDatabase> pg_;
    std::vector<std::unique_ptr<PgDatabase>> catalogs_;
    std::string dataSource_ = "Teste";
    std::string catalog_ = "Lumeno";
    std::string user_ = "sa";
    std::string password_;
    db::Connection connection_;
    std::vector<std::pair<std::string, std::string>> roles_;
};

} // namespace dbschema
