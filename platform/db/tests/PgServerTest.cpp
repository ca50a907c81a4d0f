#include "db/testing/PgCluster.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/pg/PgServer.h"
#include "platform/db/pg/PgSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>
#include <unistd.h>

using dbschema::PgCluster;
using db::pg::PgServer;
using db::pg::PgSession;

namespace {

struct Failure {
    long native = -1;
    std::string text;
};

Failure FailureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::DbError& e) {
        return {e.NativeError(), e.Description()};
    }
    return {};
}

class PgServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pg_ = PgCluster::Instance();
        if (!pg_) GTEST_SKIP() << PgCluster::MissingReason();
    }

    db::ConnectionSettings Settings(const std::string& user, const std::string& password,
                                    const std::string& catalog = "postgres") const
    {
        db::ConnectionSettings s;
        s.provider = "PostgreSQL";
        s.dataSource = pg_->DataSource();
        s.initialCatalog = catalog;
        s.userId = user;
        s.password = password;
        return s;
    }
    void TearDown() override
    {
        for (const auto& c : catalogs_) pg_->DropDatabase(c);
    }
    db::ConnectionSettings Admin() const { return Settings(pg_->User(), pg_->Password()); }
    // A name no other test of the program uses; a catalog's is dropped when the test ends.
    std::string Unique(const std::string& stem, bool catalog = true)
    {
        static int n = 0;
        const std::string name = stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(++n);
        if (catalog) catalogs_.push_back(name);
        return name;
    }

    PgCluster* pg_ = nullptr;
    std::vector<std::string> catalogs_;
};

std::string One(PgSession& s, const std::string& sql)
{
    std::string out;
    s.RunSql(sql, {}, [&](std::unique_ptr<db::RowSet> rs) {
        if (rs && rs->rows > 0) out = core::CStr(db::CellValue(*rs, rs->At(0, 0), rs->fields[0]));
    });
    return out;
}

} // namespace

TEST(PgConnect, DataSourcesNameServersPortsAndTls)
{
    struct Case {
        const char* dataSource;
        const char* host;
        const char* port;
        bool tls, network;
    } cases[] = {
        {"db.escritorio", "db.escritorio", "", false, false},
        {"db.escritorio:6432", "db.escritorio", "6432", false, false},
        {"tcp:db.escritorio,6432", "db.escritorio", "6432", false, true},
        {"TLS:db.escritorio:6432", "db.escritorio", "6432", true, true},
        {"tls:db.escritorio", "db.escritorio", "", true, true},
        {"/run/postgresql:5433", "/run/postgresql", "5433", false, false},
        {"tcp:[::1]", "[::1]", "", false, true},
        {"Escritorio", "Escritorio", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataSource);
        const auto a = db::pg::ParseDataSource(c.dataSource);
        EXPECT_EQ(a.host, c.host);
        EXPECT_EQ(a.port, c.port);
        EXPECT_EQ(a.tls, c.tls);
        EXPECT_EQ(db::pg::NamesNetworkServer(c.dataSource), c.network);
    }
    EXPECT_EQ(db::pg::ApplicationName("ana", "posto-7"), "Lumeno ana@posto-7");
    // The server keeps 63 bytes of plain ASCII.
    EXPECT_EQ(db::pg::ApplicationName("joão", "posto"), "Lumeno jo??o@posto");
    EXPECT_EQ(db::pg::ApplicationName("ana", std::string(80, 'm')).size(), 63u);
}

TEST_F(PgServerTest, TheSystemsConnectionStringsReachTheServerAndItListsWhoHoldsALock)
{
    PgServer admin(Admin());
    const std::string catalog = Unique("livro");
    admin.CreateCatalog(catalog);
    pg_->Psql(catalog, "CREATE TABLE apolice (id int PRIMARY KEY, premio numeric(19,4)); INSERT INTO apolice VALUES (1, 10)");

    // The desktop's own provider name: the Data Source names the server.
    const auto open = [&](const std::string& machine) {
        auto cn = std::make_unique<db::Connection>();
        cn->Open(db::ConnectionString::Compose({{"Provider", "SQLOLEDB.1"},
                                                {"User ID", pg_->User()},
                                                {"Password", pg_->Password()},
                                                {"Initial Catalog", catalog},
                                                {"Data Source", "tcp:" + pg_->TcpDataSource()},
                                                {"Workstation ID", machine}}));
        return cn;
    };
    auto first = open("posto-a");
    auto second = open("posto-b");
    first->BeginTrans();
    first->Execute("UPDATE apolice SET premio = 11 WHERE id = 1");
    auto waiting = std::async(std::launch::async, [&] {
        return FailureOf([&] { second->Execute("UPDATE apolice SET premio = 12 WHERE id = 1"); });
    });

    // The second waits for the first: the list tells on which machine the lock is held.
    PgServer::Activity holder, waiter;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         waiter.waitsOn.find("bloqueado") == std::string::npos && std::chrono::steady_clock::now() < end;) {
        for (const auto& a : admin.Connections()) {
            if (a.catalog != catalog) continue;
            if (a.machine == "posto-a") holder = a;
            if (a.machine == "posto-b") waiter = a;
        }
        if (waiter.waitsOn.find("bloqueado") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(holder.login, pg_->User());
    EXPECT_EQ(holder.application, "Lumeno " + pg_->User() + "@posto-a");
    EXPECT_EQ(holder.state, "idle in transaction");
    EXPECT_EQ(waiter.waitsOn, "Lock: transactionid (bloqueado por " + std::to_string(holder.pid) + ")");
    first->CommitTrans();
    EXPECT_EQ(waiting.get().native, -1);

    EXPECT_EQ(FailureOf([&] {
                  db::Connection cn;
                  cn.Open("Provider=SQLOLEDB.1;Data Source=tcp:" + pg_->TcpDataSource() + ";Encrypt=talvez");
              }).native,
              0);
}

TEST_F(PgServerTest, LoginsReachOnlyTheCatalogsGivenThemAndGoWithTheirRights)
{
    PgServer admin(Admin());
    const std::string given = Unique("dado"), other = Unique("outro");
    admin.CreateCatalog(given);
    admin.CreateCatalog(other);
    EXPECT_EQ(FailureOf([&] { admin.CreateCatalog(given); }).native, 1801);
    // The schema of the system's T-SQL is there.
    EXPECT_EQ(pg_->Psql(given, "SELECT count(*) FROM pg_namespace WHERE nspname = 'tsql'"), "1");
    const std::string login = Unique("leitor", false);
    admin.SetLogin(login, "senha um", false, {given});
    // A table the migrations add later is the login's too.
    pg_->Psql(given, "CREATE TABLE recibo (id serial PRIMARY KEY, valor numeric(19,4))");
    {
        PgSession s(Settings(login, "senha um", given));
        s.RunSql("INSERT INTO recibo (valor) VALUES (5)", {}, {});
        EXPECT_EQ(One(s, "SELECT count(*) FROM recibo"), "1");
        EXPECT_EQ(One(s, "SELECT count(*) FROM tsql.sysobjects WHERE name = 'recibo'"), "1");
        EXPECT_EQ(FailureOf([&] { s.RunSql("DROP TABLE recibo", {}, {}); }).native != -1, true);
        // The server's notices stay out of the program's output.
        testing::internal::CaptureStderr();
        s.RunSql("DROP TABLE IF EXISTS nenhuma", {}, {});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    EXPECT_EQ(FailureOf([&] { PgSession s(Settings(login, "senha um", other)); }).native, 4060);
    EXPECT_EQ(pg_->Psql("postgres", "SELECT left(rolpassword, 14) FROM pg_authid WHERE rolname = '" + login + "'"),
              "SCRAM-SHA-256$");

    admin.SetLogin(login, "senha dois", false, {given});
    EXPECT_EQ(FailureOf([&] { PgSession s(Settings(login, "senha um", given)); }).native, 18456);
    EXPECT_EQ(FailureOf([&] { PgSession s(Settings(login, "senha dois", given)); }).native, -1);
    const auto logins = admin.Logins();
    EXPECT_NE(std::find(logins.begin(), logins.end(), login), logins.end());

    admin.DropLogin(login);
    EXPECT_EQ(FailureOf([&] { PgSession s(Settings(login, "senha dois", given)); }).native, 18456);
    EXPECT_EQ(FailureOf([&] { admin.DropLogin(login); }).native, 15151);
    EXPECT_EQ(FailureOf([&] { admin.DropLogin(pg_->User()); }).native, 15151);
    EXPECT_EQ(FailureOf([&] { admin.SetLogin(std::string(64, 'x'), "s", false, {}); }).native, 0);
}

TEST_F(PgServerTest, ALoginGoesWhileAnotherCatalogIsBeingDropped)
{
    PgServer admin(Admin());
    const std::string given = Unique("dado"), going = Unique("a_sair");
    admin.CreateCatalog(given);
    admin.CreateCatalog(going);
    const std::string login = Unique("leitor", false);
    admin.SetLogin(login, "senha", false, {given});
    // A DROP DATABASE under way marks its catalog invalid before it goes: it is listed, and no one connects.
    pg_->Psql("postgres", "UPDATE pg_database SET datconnlimit = -2 WHERE datname = '" + going + "'");
    EXPECT_EQ(FailureOf([&] { admin.DropLogin(login); }).text, "");
    const auto logins = admin.Logins();
    EXPECT_EQ(std::find(logins.begin(), logins.end(), login), logins.end());
}

TEST_F(PgServerTest, EncryptConnectsOnlyToAServerWhoseCertificateVerifies)
{
    // Certificates made for this test, in the cluster's own folder (removed with it), and one of an
    // authority the server's certificate does not come from.
    const std::string dir = pg_->MakeTlsCertificates();
    ASSERT_EQ(std::system(("cd " + dir + " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout outra.key"
                           " -out outra.crt -subj /CN=Outra >/dev/null 2>&1").c_str()), 0);
    const auto connect = [&](const std::string& authority, const std::string& dataSource, const char* encrypt) {
        ::setenv("PGSSLROOTCERT", (dir + "/" + authority).c_str(), 1);
        auto s = Admin();
        s.dataSource = dataSource;
        s.encrypt = std::string(encrypt) == "yes";
        Failure f = FailureOf([&] {
            PgSession session(s);
            if (One(session, "SELECT CASE WHEN ssl THEN 'sim' END FROM pg_stat_ssl WHERE pid = pg_backend_pid()") != "sim")
                throw db::DbError(db::errProviderFailure, "not encrypted", 99);
        });
        ::unsetenv("PGSSLROOTCERT");
        return f;
    };
    const std::string tcp = pg_->TcpDataSource();
    // Not yet serving TLS: an encrypted connection is refused, not made in clear.
    Failure clear = connect("ca.crt", "tcp:" + tcp, "yes");
    EXPECT_EQ(clear.native, db::nativeServerUnverified);
    EXPECT_NE(clear.text.find("o servidor não aceita ligações cifradas"), std::string::npos) << clear.text;

    pg_->SetTls(true);
    EXPECT_EQ(connect("ca.crt", "tcp:" + tcp, "yes").native, -1);
    EXPECT_EQ(connect("ca.crt", "tls:" + tcp, "no").native, -1);
    const Failure untrusted = connect("outra.crt", "tcp:" + tcp, "yes");
    EXPECT_EQ(untrusted.native, db::nativeServerUnverified);
    EXPECT_EQ(untrusted.text, "Não foi possível estabelecer uma ligação cifrada ao servidor de dados 'tcp:" + tcp +
                                  "': o certificado do servidor não foi verificado.");
    // The name in the certificate must be the host's.
    EXPECT_EQ(connect("ca.crt", "tls:localhost:" + std::to_string(pg_->Port()), "no").native,
              db::nativeServerUnverified);
    pg_->SetTls(false);
}
