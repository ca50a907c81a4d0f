#include "host/testing/DemoBook.h"

#include "common/modEncriptSerial.h"
#include "db/Migrations.h"
#include "db/ServerSetup.h"
#include "db/testing/WriteCheck.h"
#include "host/ConnectionSettings.h"
#include "host/DemoData.h"
#include "host/DemoSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/pg/PgServer.h"

#include <stdexcept>

namespace host::testing {

namespace {

using dbschema::PgCluster;

// A demo login's password on the test cluster: letters and digits, as the demo draws them, and
// known to every program of the run.
std::string LoginPassword(const std::string& login) { return "Demo" + login + dbschema::TestCluster().Password(); }

// Gives the demo's logins the catalog: the administrator and the restricted viewer.
void GiveLogins(PgCluster& cluster, const std::string& catalog)
{
    db::ConnectionSettings admin;
    admin.provider = "PostgreSQL";
    admin.dataSource = cluster.DataSource();
    admin.userId = cluster.User();
    admin.password = cluster.Password();
    db::pg::PgServer server(admin);
    server.SetLogin(DemoUser, LoginPassword(DemoUser), true, {catalog});
    server.SetLogin(DemoViewer, LoginPassword(DemoViewer), false, {catalog});
}

std::string DemoTemplate()
{
    PgCluster& cluster = dbschema::TestCluster();
    return cluster.Template("lumeno_demo", [&](const std::string& db) {
        db::Connection cn;
        cn.Open(cluster.ConnectionString(db));
        ApplyDemoData(cn);
        cn.Close();
        GiveLogins(cluster, db);
    }, dbschema::PgSchemaTemplate());
}

std::string AccountingTemplate()
{
    PgCluster& cluster = dbschema::TestCluster();
    return cluster.Template("lumeno_demo_accounting", [&](const std::string& db) {
        db::Connection cn;
        cn.Open(cluster.ConnectionString(db));
        dbschema::ApplyMigrations(cn, dbschema::AccountingMigrations());
        ApplyDemoData(cn, AccountingDemoFiles());
        cn.Close();
        GiveLogins(cluster, db);
    }, dbschema::PgBareTemplate());
}

std::string Server() { return "tcp:127.0.0.1," + std::to_string(dbschema::TestCluster().Port()); }

// The catalog opened as the cluster's administrator.
void Administrator(db::Connection& cn, const std::string& catalog)
{
    PgCluster& cluster = dbschema::TestCluster();
    cn.Open(dbschema::ConnectionStringFor(Server(), catalog, cluster.User(), cluster.Password()));
}

} // namespace

DemoBook::DemoBook()
    : catalog_(dbschema::TestCluster(), DemoTemplate()), accounting_(dbschema::TestCluster(), AccountingTemplate())
{
    dbschema::FixtureWrites fixture;
    db::Connection cn;
    Administrator(cn, Catalog());
    // The accounting link names this book's accounting catalog, on the same server.
    cn.Execute("UPDATE tbDefs SET valor = '" + AccountingCatalog() + "' WHERE variavel = 'iDatabase_db'");
    cn.Execute("UPDATE tbDefs SET valor = '" + Server() + "' WHERE variavel = 'iDatabase_host'");
}

void DemoBook::Place(const std::string& login)
{
    dbschema::FixtureWrites fixture;
    db::Connection cn;
    Administrator(cn, Catalog());
    const ConnectionSettings settings{"False", login, modEncriptSerial::EncriptSerial(LoginPassword(login), HostTexts),
                                      Catalog(), Server()};
    std::string out;
    if (settings.password.empty() || !settings.Write()) out += "the desktop's settings were not written\n";
    WriteDemoSearchSettings(settings, out);
    PlaceDemoArchive(cn, out);
    PlaceDemoTemplates(cn, out, false);
    if (!out.empty()) throw std::runtime_error("the demo book is not in place: " + out);
}

std::unique_ptr<Desktop> StartDemo(const std::vector<std::string>& args, int& exitCode,
                                   std::unique_ptr<DemoBook>& book)
{
    if (dbschema::TestEngine() != dbschema::Engine::Postgres || args.empty() || args[0] != "--demo")
        return Desktop::Start(args, exitCode);
    const bool asUser = args.size() == 3 && args[1] == "--user";
    const std::string login = asUser ? args[2] : std::string(DemoUser);
    if ((args.size() != 1 && !asUser) || (login != DemoUser && login != DemoViewer))
        return Desktop::Start(args, exitCode);
    if (!book) book = std::make_unique<DemoBook>();
    book->Place(login);
    std::unique_ptr<Desktop> desktop = Desktop::Start({}, exitCode);
    if (desktop) desktop->UseDemoFolders();
    return desktop;
}

} // namespace host::testing
