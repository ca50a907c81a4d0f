#include "db/testing/TestDatabase.h"

#include "db/ServerSetup.h"
#include "db/testing/PgCluster.h"
#include "db/testing/WriteCheck.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Server.h"
#include "platform/db/pg/PgServer.h"
#include "platform/db/pg/TsqlSchema.h"
#include "platform/db/tsql/Values.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <stdlib.h>
#include <stdexcept>
#include <unistd.h>

namespace dbschema {

namespace {
// The advisory lock of the test cluster's logins.
constexpr const char* LoginsLock = "7411220";

db::ConnectionSettings ClusterAdministrator(PgCluster& cluster)
{
    db::ConnectionSettings admin;
    admin.provider = "PostgreSQL";
    admin.dataSource = cluster.DataSource();
    admin.userId = cluster.User();
    admin.password = cluster.Password();
    return admin;
}
} // namespace

PgCluster& TestCluster()
{
    PgCluster* cluster = PgCluster::Instance();
    if (!cluster) throw std::runtime_error("the tests run on PostgreSQL, but " + PgCluster::MissingReason());
    return *cluster;
}

std::string PgBareTemplate()
{
    PgCluster& cluster = TestCluster();
    return cluster.Template("lumeno_tsql", [&](const std::string& db) { cluster.Psql(db, db::pg::TsqlSchemaSql()); });
}

namespace {
// The template `name`: the tsql schema and the migrations given, run as T-SQL through the
// PostgreSQL provider.
std::string MigratedTemplate(const std::string& name, const std::vector<Migration>& migrations)
{
    PgCluster& cluster = TestCluster();
    const std::string bare = PgBareTemplate();
    return cluster.Template(name, [&](const std::string& db) {
        db::Connection cn;
        cn.Open(cluster.ConnectionString(db));
        ApplyMigrations(cn, migrations);
        cn.Close();
    }, bare);
}

// A template's name for a set of migrations, the same in every program sharing the cluster.
std::string TemplateNameFor(const std::vector<Migration>& migrations)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    const auto add = [&](const std::string& text) {
        for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
        hash = (hash ^ 0xff) * 1099511628211ull;
    };
    for (const auto& m : migrations) {
        add(std::to_string(m.version));
        add(m.sql);
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("lumeno_catalog_") + hex;
}
} // namespace

std::string PgSchemaTemplate()
{
    return MigratedTemplate("lumeno_schema", SchemaMigrations());
}

TlsTestCluster::TlsTestCluster()
{
    if (TestEngine() != Engine::Postgres) return;
    static const bool serving = [] {
        // The run's cluster that serves TLS when the run started one, else one of the program's own.
        const char* shared = std::getenv("LUMENO_TEST_PG_CLUSTER");
        const std::string tls = shared && *shared ? PgCluster::TlsFile(shared) : std::string();
        if (!tls.empty() && ::access(tls.c_str(), R_OK) == 0)
            ::setenv("LUMENO_TEST_PG_CLUSTER", tls.c_str(), 1);
        else
            ::unsetenv("LUMENO_TEST_PG_CLUSTER");
        PgCluster& cluster = TestCluster();
        const std::string authority = cluster.Attached() ? cluster.Authority() : cluster.ServeTls();
        ::setenv("PGSSLROOTCERT", authority.c_str(), 1);
        return true;
    }();
    (void)serving;
}

TestDatabase::TestDatabase() : engine_(TestEngine())
{
    FixtureWrites fixture;
    if (engine_ == Engine::Postgres) {
        PgCluster& cluster = TestCluster();
        pg_ = std::make_unique<PgDatabase>(cluster, PgSchemaTemplate());
        // The desktop's own connection string on a network server: the system's provider, the
        // server's TCP address; so the same fixtures (and provider wraps) serve both engines.
        dataSource_ = "tcp:127.0.0.1," + std::to_string(cluster.Port());
        catalog_ = pg_->Name();
        user_ = cluster.User();
        password_ = cluster.Password();
        return;
    }
    std::random_device rd;
    const char* alphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (int i = 0; i < 20; ++i) password_ += alphabet[rd() % 56];
    CreateServer(dataSource_, {catalog_}, user_, password_);
}

TestDatabase::~TestDatabase()
{
    if (connection_.State() != db::adStateClosed) connection_.Close();
    if (!pg_) return;
    catalogs_.clear();
    pg_.reset();
    if (roles_.empty()) return;
    // Gone with the catalog, their grants hold the roles no more. A failure here leaves a role
    // the next test sets again; the lock goes with this program's session at the latest.
    PgCluster& cluster = TestCluster();
    const auto tryRun = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    for (const auto& role : roles_)
        tryRun([&] { db::pg::PgServer(ClusterAdministrator(cluster)).DropLogin(role.first); });
    tryRun([&] { cluster.Admin("SELECT pg_advisory_unlock(" + std::string(LoginsLock) + ")"); });
}

std::string TestDatabase::ConnectionString() const
{
    return ConnectionStringFor(dataSource_, catalog_, user_, password_);
}

void TestDatabase::AddLogin(const std::string& name, const std::string& password)
{
    FixtureWrites fixture;
    if (!pg_) {
        db::Server::SetLogin(dataSource_, name, password, false);
        return;
    }
    PgCluster& cluster = TestCluster();
    if (roles_.empty()) cluster.Admin("SELECT pg_advisory_lock(" + std::string(LoginsLock) + ")");
    roles_.emplace_back(name, password);
    std::vector<std::string> catalogs{catalog_};
    for (const auto& added : catalogs_) catalogs.push_back(added->Name());
    db::pg::PgServer(ClusterAdministrator(cluster)).SetLogin(name, password, false, catalogs);
}

std::string TestDatabase::AddCatalog(const std::string& name, const std::vector<Migration>& migrations)
{
    FixtureWrites fixture;
    if (!pg_) {
        CreateCatalog(dataSource_, name, user_, password_, migrations);
        return name;
    }
    PgCluster& cluster = TestCluster();
    const std::string from = MigratedTemplate(TemplateNameFor(migrations), migrations);
    catalogs_.push_back(std::make_unique<PgDatabase>(cluster, from));
    const std::string& catalog = catalogs_.back()->Name();
    if (!roles_.empty()) {
        db::pg::PgServer server(ClusterAdministrator(cluster));
        for (const auto& [login, password] : roles_) server.SetLogin(login, password, false, {catalog});
    }
    return catalog;
}

db::Connection& TestDatabase::Connection()
{
    if (connection_.State() == db::adStateClosed) connection_.Open(ConnectionString());
    return connection_;
}

void TestDatabase::PinClock(const core::DateTime* fixed)
{
    FixtureWrites fixture;
    core::SetClockForTests(fixed);
    if (!pg_) return;
    const std::string moment = fixed ? db::tsql::CanonicalText(db::tsql::MomentFromSerial(fixed->Serial())) : "";
    TestCluster().Admin("ALTER DATABASE \"" + pg_->Name() + "\" " +
                        (fixed ? "SET tsql.clock = '" + moment + "'" : std::string("RESET tsql.clock")));
    if (connection_.State() != db::adStateClosed) {
        connection_.Close();
        connection_.Open(ConnectionString());
    }
}

} // namespace dbschema
