#include "TestServer.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/PgCluster.h"
#include "db/testing/TestDatabase.h"
#include "db/testing/TestEngine.h"

#include "platform/core/DateFunctions.h"
#include "platform/db/Command.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/Server.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

db::DbError ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::DbError& e) {
        return e;
    }
    return db::DbError(0, "no error");
}

// Polls State() while the open runs, as callers do while yielding to their message loop.
long WaitWhileConnecting(db::Connection& cn, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (cn.State() == db::adStateConnecting && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
    return cn.State();
}

// Another process holding the master catalog: logins cannot be read until it lets go.
struct MasterLock {
    sqlite3* db = nullptr;
    explicit MasterLock(const std::string& home)
    {
        sqlite3_open((home + "/servers/Teste/master.db").c_str(), &db);
        sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
    }
    ~MasterLock() { Release(); }
    void Release()
    {
        if (!db) return;
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }
};

// A server that has not answered yet. The embedded one: another process holding its master
// catalog. A PostgreSQL one: a listener in front of the server that lets nothing through until
// released, then passes every byte on both ways.
class SilentServer
{
public:
    explicit SilentServer(dbtest::TestServer& s) : s_(s)
    {
        if (!s.pg) {
            lock_ = std::make_unique<MasterLock>(s.home.Path());
            return;
        }
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0 || ::pipe(wake_) != 0)
            throw std::runtime_error("no listener");
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~SilentServer()
    {
        if (!thread_.joinable()) return;
        stop_ = true;
        (void)!::write(wake_[1], "x", 1);
        thread_.join();
        for (int fd : {listener_, wake_[0], wake_[1]}) ::close(fd);
    }
    // The test's catalog through this server, without a login.
    std::string ConnectionString() const
    {
        if (!s_.pg) return "Provider=SQLOLEDB.1;Initial Catalog=Livro;Data Source=Teste";
        return db::ConnectionString::Compose({{"Provider", "PostgreSQL"},
                                              {"Data Source", "tcp:127.0.0.1," + std::to_string(port_)},
                                              {"Initial Catalog", s_.pg->Name()}});
    }
    void Release()
    {
        if (lock_) lock_->Release();
        released_ = true;
        if (thread_.joinable()) (void)!::write(wake_[1], "x", 1);
    }

private:
    static int Upstream()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(std::uint16_t(dbschema::TestCluster().Port()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    void Serve()
    {
        std::vector<int> waiting;
        std::vector<std::pair<int, int>> pairs; // client, server
        char buf[16384];
        while (!stop_) {
            if (released_) {
                for (int c : waiting) pairs.emplace_back(c, Upstream());
                waiting.clear();
            }
            std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const auto& [c, u] : pairs) {
                fds.push_back({c, POLLIN, 0});
                fds.push_back({u, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;
            if (fds[0].revents) (void)!::read(wake_[0], buf, sizeof buf);
            if (fds[1].revents) {
                const int c = ::accept(listener_, nullptr, nullptr);
                if (c >= 0) waiting.push_back(c);
            }
            for (std::size_t i = 2; i < fds.size(); ++i) {
                if (!fds[i].revents) continue;
                auto& p = pairs[(i - 2) / 2];
                const int from = fds[i].fd, to = from == p.first ? p.second : p.first;
                const ssize_t n = from < 0 ? -1 : ::read(from, buf, sizeof buf);
                if (n <= 0 || to < 0 || ::write(to, buf, std::size_t(n)) != n) {
                    for (int* fd : {&p.first, &p.second}) {
                        if (*fd >= 0) ::close(*fd);
                        *fd = -1; // left out of the poll from now on
                    }
                }
            }
        }
        for (int c : waiting) ::close(c);
        for (const auto& [c, u] : pairs)
            for (int fd : {c, u})
                if (fd >= 0) ::close(fd);
    }

    dbtest::TestServer& s_;
    std::unique_ptr<MasterLock> lock_;
    int listener_ = -1, wake_[2] = {-1, -1}, port_ = 0;
    std::atomic<bool> released_{false}, stop_{false};
    std::thread thread_;
};

} // namespace

TEST(ConnectionString, ReadsTheOleDbForms)
{
    const auto cs = db::ConnectionString::Parse(
        "Provider=SQLOLEDB.1;Persist Security Info=True;User ID=sa;Password=\"a;b\"\"c\";Initial Catalog = Lumeno ;"
        "Data Source='D''Ávila';Connect Timeout=15;pwd===x");
    EXPECT_EQ(cs.Get("provider"), "SQLOLEDB.1");
    EXPECT_EQ(cs.Get("Password"), "a;b\"c");
    EXPECT_EQ(cs.Get("initial catalog"), "Lumeno");
    EXPECT_EQ(cs.Get("database"), "Lumeno");
    EXPECT_EQ(cs.Get("Server"), "D'Ávila");
    EXPECT_EQ(cs.Get("pwd="), "x"); // "==" is an "=" inside a key
    EXPECT_EQ(cs.Get("uid"), "sa");
    EXPECT_EQ(db::ConnectionString::Parse("Data Source=A;Server=B").Get("data source"), "B");
    for (const char* bad : {"Password='abc", "=x", "Data Source"})
        EXPECT_EQ(ErrorOf([&] { db::ConnectionString::Parse(bad); }).Number(), -2147217805) << bad;
}

TEST(Connection, LoginsAreCheckedByTheServer)
{
    dbtest::TestServer s;
    db::Connection other;
    db::DbError e = ErrorOf([&] { other.Open(s.ConnectionString(s.AdminLogin(), "errada")); });
    EXPECT_EQ(e.Number(), db::errLoginFailed);
    EXPECT_EQ(e.NativeError(), 18456);
    EXPECT_EQ(e.Description(), "Login failed for user '" + s.AdminLogin() + "'.");
    EXPECT_EQ(other.State(), db::adStateClosed);
    EXPECT_EQ(ErrorOf([&] { other.Open(s.ConnectionString("ninguem", dbtest::kPassword)); }).Description(),
              "Login failed for user 'ninguem'.");
    // User and password given to Open take the place of those in the string.
    other.Open(s.ConnectionString("ninguem", "errada"), s.AdminLogin(), s.AdminPassword());
    EXPECT_EQ(other.State(), db::adStateOpen);
}

TEST(Connection, LoginsAreCheckedAgainstTheServersHashes)
{
    dbtest::TestServer s;
    db::Connection other;
    // Login names without case, as the server compares them.
    other.Open(s.ConnectionString("SA", dbtest::kPassword));
    EXPECT_EQ(other.State(), db::adStateOpen);
    other.Close();
    other.Open("Provider=SQLOLEDB.1;Initial Catalog=Livro;Data Source=Teste", "sa", dbtest::kPassword);
    EXPECT_EQ(other.DefaultDatabase(), "Livro");
    // The master catalog keeps no password in clear.
    db::Connection master;
    master.Open("Provider=SQLOLEDB.1;Initial Catalog=master;Data Source=Teste", "sa", dbtest::kPassword);
    db::Recordset rs(master, "SELECT password_hash FROM syslogins");
    EXPECT_EQ(rs.Fields(0L).Value().StringRef().find(dbtest::kPassword), std::string::npos);
    EXPECT_EQ(rs.Fields(0L).Value().StringRef().rfind("$argon2", 0), 0u);
}

TEST(Connection, AMissingServerFailsLikeAnUnreachableOne)
{
    winreg::TempHome home;
    for (const std::string& ds : std::vector<std::string>{"Nenhum", home.Path() + "/nao/existe"}) {
        db::Connection cn;
        const db::DbError e = ErrorOf([&] { cn.Open("Provider=SQLOLEDB.1;User ID=sa;Password=x;Data Source=" + ds); });
        EXPECT_EQ(e.Number(), db::errProviderFailure) << ds;
        EXPECT_EQ(cn.State(), db::adStateClosed);
    }
    // A network server that does not answer.
    {
        db::Connection cn;
        EXPECT_EQ(ErrorOf([&] { cn.Open("Provider=SQLOLEDB.1;User ID=sa;Password=x;Data Source=tcp:127.0.0.1,1"); })
                      .Number(),
                  db::errProviderFailure);
        EXPECT_EQ(cn.State(), db::adStateClosed);
    }
    dbtest::TestServer s;
    db::Connection cn;
    const db::DbError missing = ErrorOf([&] { cn.Open(s.ConnectionString() + ";Initial Catalog=Outra"); });
    EXPECT_EQ(missing.NativeError(), 4060);
    for (const char* unsafe : {"Data Source=../Teste", "Data Source=Teste;Initial Catalog=../Livro"})
        EXPECT_EQ(ErrorOf([&] { cn.Open(std::string("Provider=SQLOLEDB.1;") + unsafe, "sa", dbtest::kPassword); }).Number(),
                  db::errProviderFailure)
            << unsafe;
    EXPECT_EQ(ErrorOf([&] { cn.Open("Provider=Outro.Fornecedor;Data Source=Teste", "sa", "x"); }).Number(),
              db::adErrProviderNotFound);
}

TEST(Connection, AsynchronousOpenIsConnectingUntilTheServerAnswers)
{
    dbtest::TestServer s;
    SilentServer silent(s);
    db::Connection cn;
    cn.Open(silent.ConnectionString(), s.AdminLogin(), s.AdminPassword(), db::adAsyncConnect);
    EXPECT_EQ(cn.State(), db::adStateConnecting);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(cn.State(), db::adStateConnecting);
    EXPECT_EQ(ErrorOf([&] { cn.Execute("SELECT 1"); }).Number(), db::adErrStillConnecting);
    silent.Release();
    EXPECT_EQ(WaitWhileConnecting(cn), db::adStateOpen);
    EXPECT_EQ(dbtest::Show(cn.Execute("SELECT @@TRANCOUNT as valor").Fields(0L).Value()), "Long(0)");
}

TEST(Connection, AsynchronousOpenThatFailsEndsClosedWithTheError)
{
    dbtest::TestServer s;
    db::Connection cn;
    cn.Open(s.ConnectionString("sa", "errada"), "", "", db::adAsyncConnect);
    EXPECT_EQ(WaitWhileConnecting(cn), db::adStateClosed);
    ASSERT_EQ(cn.Errors().size(), 1u);
    EXPECT_EQ(cn.Errors()[0].description, "Login failed for user 'sa'.");

    SilentServer silent(s);
    db::Connection slow;
    slow.SetConnectionTimeout(1);
    const auto start = std::chrono::steady_clock::now();
    slow.Open(silent.ConnectionString(), s.AdminLogin(), s.AdminPassword(), db::adAsyncConnect);
    EXPECT_EQ(WaitWhileConnecting(slow), db::adStateClosed);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
    ASSERT_EQ(slow.Errors().size(), 1u);
    EXPECT_EQ(slow.Errors()[0].number, db::errTimeoutExpired);
}

TEST(Connection, BatchesGiveTheLastRowsAndCountChanges)
{
    dbtest::TestServer s;
    s.cn.Execute("CREATE TABLE t (id int IDENTITY(1,1) PRIMARY KEY, n int)");
    db::Recordset last = s.cn.Execute("INSERT INTO t (n) VALUES (5)\nSELECT @@Identity as last");
    EXPECT_EQ(dbtest::Show(last["last"].Value()), "Currency(1)");
    EXPECT_EQ(dbtest::Show(s.Scalar("SELECT 1 AS a; SELECT 2 AS b")), "Long(2)");
    long affected = -1;
    db::Recordset none = s.cn.Execute("INSERT INTO t (n) VALUES (6); UPDATE t SET n = n + 1", &affected);
    EXPECT_EQ(none.State(), db::adStateClosed);
    EXPECT_EQ(affected, 3);
    std::vector<std::string> seen;
    s.cn.ExecuteEach("SELECT COUNT(*) AS c FROM t SELECT MAX(n) AS m FROM t",
                     [&](db::Recordset& rs) { seen.push_back(rs.Fields(0L).Name() + "=" + dbtest::Plain(rs.Fields(0L).Value())); });
    EXPECT_EQ(seen, (std::vector<std::string>{"c=2", "m=7"}));
}

TEST(Connection, RefusedStatementsCarryTheNumbersAndTheStatement)
{
    dbtest::TestServer s;
    s.cn.Execute("CREATE TABLE t (id int PRIMARY KEY, nome varchar(10) NOT NULL)");
    const std::string bad = "SELECT * FROM tbNaoExiste";
    db::DbError e = ErrorOf([&] { s.cn.Execute(bad); });
    EXPECT_EQ(e.Number(), db::errServerRefused);
    EXPECT_EQ(e.NativeError(), 208);
    EXPECT_EQ(e.Statement(), bad);
    EXPECT_EQ(e.Description(), "Invalid object name 'tbNaoExiste'.");
    EXPECT_EQ(ErrorOf([&] { s.cn.Execute("SELECT nada FROM t"); }).NativeError(), 207);
    EXPECT_EQ(ErrorOf([&] { s.cn.Execute("INSERT INTO t (id) VALUES (1)"); }).Number(), db::errIntegrityViolation);
    const core::RuntimeError& asRuntime = e; // the error tails read Number and Description
    EXPECT_EQ(asRuntime.Number(), -2147217900);
    s.cn.Close();
    EXPECT_EQ(ErrorOf([&] { s.cn.Execute("SELECT 1"); }).Number(), db::adErrInvalidConnection);
    EXPECT_EQ(ErrorOf([&] { db::Recordset rs(s.cn, "SELECT 1"); }).Number(), db::adErrInvalidConnection);
    EXPECT_EQ(ErrorOf([&] { s.cn.Close(); }).Number(), db::adErrObjectClosed);
}

TEST(Connection, OneTransactionAtATimeOwnedByWhoBeganIt)
{
    dbtest::TestServer s;
    s.cn.Execute("CREATE TABLE t (n int)");
    EXPECT_EQ(s.cn.BeginTrans("ActualizarContrato"), 1);
    EXPECT_EQ(s.cn.TransactionOwner(), "ActualizarContrato");
    EXPECT_EQ(ErrorOf([&] { s.cn.BeginTrans("Gravar"); }).Number(), db::errTransactionActive);
    s.cn.Execute("INSERT INTO t VALUES (1)");
    s.cn.CommitTrans();
    EXPECT_EQ(s.cn.TransactionOwner(), "");
    EXPECT_EQ(ErrorOf([&] { s.cn.CommitTrans(); }).Number(), db::errNoTransaction);
    EXPECT_EQ(ErrorOf([&] { s.cn.RollbackTrans(); }).Number(), db::errNoTransaction);
    try {
        db::Transaction tx(s.cn, "Gravar");
        s.cn.Execute("INSERT INTO t VALUES (2)");
        throw std::runtime_error("falhou a meio");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(s.cn.TransactionCount(), 0);
    {
        db::Transaction tx(s.cn);
        s.cn.Execute("INSERT INTO t VALUES (3)");
        tx.Commit();
    }
    EXPECT_EQ(s.Rows("SELECT n FROM t ORDER BY n"), "1\n3");
    // Closing inside a transaction loses it, never commits it.
    s.cn.BeginTrans();
    s.cn.Execute("INSERT INTO t VALUES (4)");
    s.cn.Close();
    s.cn.Open(s.ConnectionString());
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM t"), "2");
}

TEST(Connection, ReadersDoNotWaitForAWriterAndWritersWaitUpToTheTimeout)
{
    dbtest::TestServer s;
    s.cn.Execute("CREATE TABLE t (n int)");
    s.cn.Execute("INSERT INTO t VALUES (1)");
    db::Connection other(s.ConnectionString());
    other.Open();
    s.cn.BeginTrans();
    s.cn.Execute("UPDATE t SET n = 2");
    EXPECT_EQ(dbtest::Plain(other.Execute("SELECT n FROM t").Fields(0L).Value()), "1");
    other.SetCommandTimeout(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ErrorOf([&] { other.Execute("UPDATE t SET n = 3"); }).Number(), db::errTimeoutExpired);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
    s.cn.CommitTrans();
    other.Execute("UPDATE t SET n = 3");
    EXPECT_EQ(s.Rows("SELECT n FROM t"), "3");
}

// A session watched for its waits is told once when a statement begins to wait for another
// session's lock, and waits as long as any other: up to its timeout, or until the lock is let go.
TEST(Connection, AWatchedWriterIsToldWhenItBeginsToWaitAndWaitsAsAnyOther)
{
    // A PostgreSQL session's waits are seen in the server's own view of its backend, by the peers'
    // watcher (PeerWaits), not by the session.
    if (dbschema::TestEngine() == dbschema::Engine::Postgres) GTEST_SKIP() << "the embedded engine's busy handler";
    dbtest::TestServer s;
    s.cn.Execute("CREATE TABLE t (n int)");
    s.cn.Execute("INSERT INTO t VALUES (1)");
    std::atomic<int> told{0};
    dbschema::BackendWrap wrap("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& settings) {
        std::unique_ptr<db::Session> session = engine.Open(settings);
        session->OnLockWait([&] { ++told; });
        return session;
    });
    db::Connection other(s.ConnectionString());
    other.Open();
    other.Execute("UPDATE t SET n = 0");
    EXPECT_EQ(told.load(), 0) << "nothing held";
    s.cn.BeginTrans();
    s.cn.Execute("UPDATE t SET n = 2");
    other.SetCommandTimeout(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ErrorOf([&] { other.Execute("UPDATE t SET n = 3"); }).Number(), db::errTimeoutExpired);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
    EXPECT_EQ(told.load(), 1);
    // Let go once the next write is told waiting; it then goes through.
    std::atomic<bool> over{false};
    std::thread later([&] {
        while (told < 2 && !over) std::this_thread::yield();
        s.cn.CommitTrans();
    });
    other.SetCommandTimeout(60);
    EXPECT_NO_THROW(other.Execute("UPDATE t SET n = 3"));
    over = true;
    later.join();
    EXPECT_EQ(told.load(), 2);
    EXPECT_EQ(s.Rows("SELECT n FROM t"), "3");
}

TEST(Connection, CommandTimeoutStopsALongStatement)
{
    dbtest::TestServer s;
    s.cn.Execute("CREATE TABLE t (n int)");
    for (int i = 0; i < 10; ++i) s.cn.Execute("INSERT INTO t VALUES (" + std::to_string(i) + ")");
    s.cn.SetCommandTimeout(1);
    const db::DbError e = ErrorOf([&] { s.cn.Execute("SELECT COUNT(*) FROM t a, t b, t c, t d, t e, t f, t g, t h, t i, t j"); });
    EXPECT_EQ(e.Number(), db::errTimeoutExpired);
    EXPECT_EQ(dbtest::Plain(s.Scalar("SELECT COUNT(*) FROM t")), "10");
}

TEST(Command, BindsValuesToItsMarkers)
{
    dbtest::TestServer s;
    s.cn.Execute("CREATE TABLE t (id int, nome varchar(20), quando datetime, valor money)");
    db::Command ins(s.cn, "INSERT INTO t (id, nome, quando, valor) VALUES (?, ?, ?, ?)");
    long n = 0;
    ins.Execute(&n, {core::Variant(1), core::Variant("O'Neil"), core::Variant(core::FromCivil({2015, 3, 7, 14, 5, 9})),
                     core::Variant(core::Currency::FromRaw(125000))});
    EXPECT_EQ(n, 1);
    db::Command sel(s.cn, "SELECT nome, quando, valor FROM t WHERE id = ? AND nome LIKE ?");
    db::Recordset rs = sel.Execute(nullptr, {1, "o'%"});
    EXPECT_EQ(dbtest::Plain(rs[0L].Value()) + "|" + dbtest::Plain(rs[1L].Value()) + "|" + dbtest::Plain(rs[2L].Value()),
              "O'Neil|2015-03-07 14:05:09|12.5");
    EXPECT_EQ(ErrorOf([&] { sel.Execute(nullptr, {1}); }).Number(), db::errServerRefused);
}

TEST(Connection, StatementsThatDifferOnlyInValuesKeepTheirOwnValues)
{
    dbtest::TestServer s;
    s.cn.Execute("CREATE TABLE t (id int, nome varchar(20), quando datetime)");
    for (int i = 1; i <= 3; ++i)
        s.cn.Execute("INSERT INTO t (id, nome, quando) VALUES (" + std::to_string(i) + ", 'n" + std::to_string(i) +
                     "', '2015-03-0" + std::to_string(i) + "')");
    EXPECT_EQ(s.Rows("SELECT id, nome, quando FROM t ORDER BY 1"),
              "1|n1|2015-03-01 00:00:00\n2|n2|2015-03-02 00:00:00\n3|n3|2015-03-03 00:00:00");
    EXPECT_EQ(s.Rows("SELECT id, nome FROM t ORDER BY 2 DESC"), "3|n3\n2|n2\n1|n1");
    EXPECT_EQ(s.Rows("SELECT TOP 2 id FROM t ORDER BY 1"), "1\n2");
    EXPECT_EQ(s.Rows("SELECT TOP 1 id FROM t ORDER BY 1"), "1");
}

TEST(Connection, SharedTranslationsDoNotCarryOneStatementsValues)
{
    dbtest::TestServer s;
    s.cn.Execute("CREATE TABLE t (c varchar(3), n numeric(10,2), i int)");
    s.cn.Execute("INSERT INTO t (c, n, i) VALUES ('a', 0, 0)");
    s.cn.Execute("UPDATE t SET c = ISNULL(NULL, 'ab')");
    EXPECT_NE(dbtest::ErrorOf(s.cn, "UPDATE t SET c = ISNULL(NULL, 'abcdef')").find("8152"), std::string::npos);
    s.cn.Execute("UPDATE t SET n = 1.5 * 2");
    s.cn.Execute("UPDATE t SET n = 1.5555 * 2");
    EXPECT_EQ(s.Rows("SELECT c, n FROM t"), "ab|3.11");
    s.cn.Execute("UPDATE t SET i = 1 + 1");
    EXPECT_NE(dbtest::ErrorOf(s.cn, "UPDATE t SET i = 3000000000 + 1").find("8115"), std::string::npos);
    // A decimal keeps its scale in text, as the server writes it.
    EXPECT_EQ(dbtest::Show(s.Scalar("SELECT CAST(1.50 AS varchar)")), "String(\"1.50\")");
    EXPECT_EQ(dbtest::Show(s.Scalar("SELECT CAST(1.5 AS varchar)")), "String(\"1.5\")");
    EXPECT_EQ(dbtest::Show(s.Scalar("SELECT CAST(2.125 AS varchar)")), "String(\"2.125\")");
}

TEST(Connection, ADroppedSessionFailsItsStatementsAndLosesItsTransaction)
{
    dbtest::TestServer s;
    s.cn.Execute("CREATE TABLE t (n int)");
    s.cn.BeginTrans("Gravar");
    s.cn.Execute("INSERT INTO t VALUES (1)");
    s.DropConnections();
    EXPECT_EQ(s.cn.State(), db::adStateOpen);
    const db::DbError e = ErrorOf([&] { s.cn.Execute("SELECT @@TRANCOUNT as valor"); });
    EXPECT_EQ(e.Number(), db::errProviderFailure);
    EXPECT_EQ(ErrorOf([&] { s.cn.CommitTrans(); }).Number(), db::errProviderFailure);
    s.cn.Close();
    s.cn.Open(s.ConnectionString());
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM t"), "0");
    EXPECT_EQ(s.cn.TransactionCount(), 0);
}

// A desktop's connection left open while another process upgrades the catalog.
TEST(Connection, TablesAnotherSessionChangedAreReadAgainAfterAVersionCheckOrARefusal)
{
    dbtest::TestServer s;
    s.cn.Execute("CREATE TABLE t (id int NOT NULL PRIMARY KEY, a int NULL)");
    s.cn.Execute("INSERT INTO t (id, a) VALUES (1, 2)");
    db::Connection desktop;
    desktop.Open(s.ConnectionString());
    const auto fields = [&](const std::string& sql) {
        db::Recordset rs(desktop, sql);
        return rs.Fields().Count();
    };
    ASSERT_EQ(fields("SELECT * FROM t"), 2);
    desktop.NoteCatalogVersion("1");

    // A version check that reads another version: every table is read again.
    s.cn.Execute("ALTER TABLE t ADD b int NULL");
    desktop.NoteCatalogVersion("2");
    EXPECT_EQ(fields("SELECT * FROM t"), 3);

    // Without one, a column the session has not seen is looked for again before it is refused, by a
    // statement and by a recordset that streams its rows.
    s.cn.Execute("ALTER TABLE t ADD c int NULL");
    desktop.Execute("UPDATE t SET c = 5 WHERE id = 1");
    s.cn.Execute("ALTER TABLE t ADD d int NULL");
    {
        db::Recordset rs(desktop, "SELECT d, c FROM t WHERE id = 1");
        EXPECT_EQ(dbtest::Plain(rs["c"].Value()), "5");
    }
    EXPECT_EQ(ErrorOf([&] { desktop.Execute("UPDATE t SET e = 1"); }).Description(), "Invalid column name 'e'.");
}

// A reader the session prepared before another session (another process's upgrade) added a column
// to its table streams the table as it now is, inside a transaction or not: the engine refuses the old
// plan, and the statement is prepared again instead of the user reading the engine's words.
TEST(Connection, AStreamingReaderOfATableAnotherSessionChangedReadsItAsItNowIs)
{
    dbtest::TestServer s;
    s.cn.Execute("CREATE TABLE t (id int NOT NULL PRIMARY KEY, a int NULL)");
    s.cn.Execute("INSERT INTO t (id, a) VALUES (1, 2)");
    db::Connection desktop;
    desktop.Open(s.ConnectionString());
    const auto fields = [&] {
        db::Recordset rs(desktop, "SELECT * FROM t");
        EXPECT_FALSE(rs.EOF());
        return rs.Fields().Count();
    };
    ASSERT_EQ(fields(), 2);
    ASSERT_EQ(fields(), 2);
    // The embedded engine sees the change one statement late (its schema is read again at the read
    // after); neither refuses the reader.
    s.cn.Execute("ALTER TABLE t ADD b int NULL");
    EXPECT_EQ(ErrorOf([&] { fields(); }).Description(), "no error");
    EXPECT_EQ(fields(), 3);

    s.cn.Execute("ALTER TABLE t ADD c int NULL");
    {
        db::Transaction tx(desktop);
        EXPECT_EQ(ErrorOf([&] { fields(); }).Description(), "no error");
        desktop.Execute("UPDATE t SET c = 7 WHERE id = 1");
        tx.Commit();
    }
    EXPECT_EQ(s.Rows("SELECT c FROM t WHERE id = 1"), "7");
    EXPECT_EQ(fields(), 4);
}

// A column another session (another process's upgrade) added since this session last read the
// table, written by the session's very next statement: found, not refused. The session has run a
// statement since it read the table, with nothing changed, so nothing before that next one tells it.
TEST(Connection, AColumnAnotherSessionAddedIsFoundByTheNextStatementThatWritesIt)
{
    dbtest::TestServer s;
    s.cn.Execute("CREATE TABLE t (id int NOT NULL PRIMARY KEY, a int NULL)");
    s.cn.Execute("INSERT INTO t (id, a) VALUES (1, 2)");
    db::Connection desktop;
    desktop.Open(s.ConnectionString());
    const struct
    {
        const char* change;
        std::function<std::string()> use;
        const char* found;
    } cases[] = {
        {"ALTER TABLE t ADD c int NULL",
         [&] {
             desktop.Execute("UPDATE t SET c = 5 WHERE id = 1");
             return s.Rows("SELECT c FROM t WHERE id = 1");
         },
         "5"},
        {"ALTER TABLE t ADD d varchar(10) NULL",
         [&] {
             desktop.Execute("INSERT INTO t (id, a, d) VALUES (2, 3, 'dois')");
             return s.Rows("SELECT a, d FROM t WHERE id = 2");
         },
         "3|dois"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Read twice: the second finds nothing changed since the first.
        for (int read = 0; read < 2; ++read) {
            db::Recordset rs(desktop, "SELECT * FROM t WHERE id = 1");
            ASSERT_FALSE(rs.EOF());
        }
        s.cn.Execute(c.change);
        std::string found;
        try {
            found = c.use();
        } catch (const db::DbError& e) {
            found = e.Description();
        }
        EXPECT_EQ(found, c.found);
    }
}
