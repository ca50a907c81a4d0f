#include "TestServer.h"

#include "db/testing/PgCluster.h"
#include "db/testing/TestDatabase.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/Server.h"
#include "platform/db/tsql/Values.h"

namespace dbtest {

TestServer::TestServer(dbschema::Engine engine)
{
    if (engine == dbschema::Engine::Postgres) {
        pg = std::make_unique<dbschema::PgDatabase>(dbschema::TestCluster(), dbschema::PgBareTemplate());
        cn.Open(ConnectionString());
        return;
    }
    db::Server::Create("Teste");
    db::Server::CreateCatalog("Teste", "Livro");
    db::Server::SetLogin("Teste", "sa", kPassword, true);
    cn.Open(ConnectionString());
}

TestServer::~TestServer()
{
    if (cn.State() != db::adStateClosed) cn.Close();
}

std::string TestServer::ConnectionString(const std::string& user, const std::string& password) const
{
    if (pg) {
        dbschema::PgCluster& cluster = dbschema::TestCluster();
        const bool admin = user == "sa" && password == kPassword;
        return db::ConnectionString::Compose({{"Provider", "PostgreSQL"},
                                              {"Data Source", cluster.DataSource()},
                                              {"Initial Catalog", pg->Name()},
                                              {"User ID", admin ? cluster.User() : user},
                                              {"Password", admin ? cluster.Password() : password}});
    }
    return "Provider=SQLOLEDB.1;Persist Security Info=True;User ID=" + user + ";Password=" + password +
           ";Initial Catalog=Livro;Data Source=Teste;Connect Timeout=15";
}

std::string TestServer::AdminLogin() const { return pg ? dbschema::TestCluster().User() : "sa"; }

std::string TestServer::AdminPassword() const { return pg ? dbschema::TestCluster().Password() : kPassword; }

void TestServer::DropConnections()
{
    if (!pg) {
        db::Server::DropConnections("Teste");
        return;
    }
    pg->Psql("SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity"
             " WHERE datname = current_database() AND pid <> pg_backend_pid()");
}

core::Variant TestServer::Scalar(const std::string& sql)
{
    db::Recordset rs = cn.Execute(sql);
    if (rs.State() != db::adStateOpen || rs.EOF()) throw std::runtime_error("no row: " + sql);
    return rs.Fields(0L).Value();
}

std::string TestServer::Rows(const std::string& sql)
{
    db::Recordset rs = cn.Execute(sql);
    std::string out;
    for (; !rs.EOF(); rs.MoveNext()) {
        if (!out.empty()) out += "\n";
        for (long i = 0; i < rs.Fields().Count(); ++i) out += (i ? "|" : "") + Plain(rs.Fields(i).Value());
    }
    return out;
}

void TestServer::PinServerClock(const core::DateTime* fixed)
{
    if (!pg) {
        core::SetClockForTests(fixed);
        return;
    }
    pg->Psql("ALTER DATABASE \"" + pg->Name() + "\" " +
             (fixed ? "SET tsql.clock = '" + Plain(core::Variant(*fixed)) + "'" : std::string("RESET tsql.clock")));
    if (cn.State() != db::adStateClosed) cn.Close();
    cn.Open(ConnectionString());
}

std::string Plain(const core::Variant& v)
{
    if (v.IsNull()) return "NULL";
    if (v.IsDate()) return db::tsql::CanonicalText(db::tsql::MomentFromSerial(v.DateValue().Serial()));
    if (v.IsString()) return v.StringRef();
    if (v.IsCurrency()) return v.CurrencyValue().ToInvariantString();
    if (v.IsBoolean()) return v.BoolValue() ? "True" : "False";
    const std::string d = v.ToDebugString();
    return d.substr(d.find('(') + 1, d.size() - d.find('(') - 2);
}

std::string Show(const core::Variant& v)
{
    if (v.IsDate()) return "Date(" + Plain(v) + ")";
    return v.ToDebugString();
}

std::string ErrorOf(db::Connection& cn, const std::string& sql)
{
    try {
        cn.Execute(sql);
    } catch (const db::DbError& e) {
        return std::to_string(e.Number()) + "/" + std::to_string(e.NativeError()) + ": " + e.Description();
    }
    return "";
}

} // namespace dbtest
