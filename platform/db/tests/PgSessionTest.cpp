#include "db/testing/PgCluster.h"
#include "platform/core/Conversions.h"
#include "platform/core/testing/ErrorOf.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/pg/PgSession.h"
#include "platform/db/pg/TsqlSchema.h"
#include "platform/db/tsql/Values.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using core::Variant;
using core::testkit::ErrorOf;
using dbschema::PgCluster;
using dbschema::PgDatabase;
using db::pg::PgSession;

namespace {

class PgSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pg_ = PgCluster::Instance();
        if (!pg_) GTEST_SKIP() << PgCluster::MissingReason();
        db_ = std::make_unique<PgDatabase>(*pg_, Template(*pg_));
    }

    // A database holding the tsql schema, copied by every test.
    static std::string Template(PgCluster& pg)
    {
        static const std::string name = [&] {
            const std::string made = pg.CreateDatabase();
            pg.Psql(made, db::pg::TsqlSchemaSql());
            return made;
        }();
        return name;
    }

    db::ConnectionSettings Settings(const std::string& dataSource = {}) const
    {
        db::ConnectionSettings s;
        s.provider = "PostgreSQL";
        s.dataSource = dataSource.empty() ? pg_->DataSource() : dataSource;
        s.initialCatalog = db_->Name();
        s.userId = pg_->User();
        s.password = pg_->Password();
        return s;
    }
    std::unique_ptr<PgSession> Open(const std::string& dataSource = {}) const
    {
        return std::make_unique<PgSession>(Settings(dataSource));
    }

    // The rows of one statement.
    static std::unique_ptr<db::RowSet> Rows(PgSession& s, const std::string& sql, const std::vector<Variant>& params = {})
    {
        std::unique_ptr<db::RowSet> out;
        s.RunSql(sql, params, [&](std::unique_ptr<db::RowSet> rs) { out = std::move(rs); });
        return out;
    }
    static Variant Value(PgSession& s, const std::string& sql)
    {
        auto rs = Rows(s, sql);
        if (!rs || rs->rows == 0) return Variant();
        return db::CellValue(*rs, rs->At(0, 0), rs->fields[0]);
    }
    static long NativeOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const db::DbError& e) {
            return e.NativeError();
        }
        return -1;
    }

    PgCluster* pg_ = nullptr;
    std::unique_ptr<PgDatabase> db_;
};

} // namespace

TEST_F(PgSessionTest, ServerErrorsCarryTheNumbersTheSystemTestsFor)
{
    auto s = Open();
    s->RunSql("CREATE TABLE pai (id int PRIMARY KEY, nome varchar(10) NOT NULL UNIQUE)", {}, {});
    s->RunSql("CREATE TABLE filho (id int PRIMARY KEY, pai_id int REFERENCES pai (id))", {}, {});
    s->RunSql("INSERT INTO pai VALUES (1, 'a')", {}, {});
    const struct {
        const char* sql;
        long number;
        long native;
    } cases[] = {
        {"INSERT INTO pai VALUES (1, 'b')", db::errIntegrityViolation, 2627},
        {"INSERT INTO pai VALUES (2, 'a')", db::errIntegrityViolation, 2627},
        {"INSERT INTO filho VALUES (1, 99)", db::errIntegrityViolation, 547},
        {"DELETE FROM pai", db::errIntegrityViolation, -1}, // no child yet: succeeds
        {"INSERT INTO pai VALUES (3, NULL)", db::errIntegrityViolation, 515},
        {"SELECT 2147483647 + 1", db::errServerRefused, 8115},
        {"SELECT 1 / 0", db::errServerRefused, 8134},
        {"SELECT id FROM pai WHERE id = '1 OR 1=1'", db::errServerRefused, 245},
        {"SELECT * FROM tbNada", db::errServerRefused, 208},
        {"SELECT nada FROM pai", db::errServerRefused, 207},
        {"CREATE TABLE pai (x int)", db::errServerRefused, 2714},
    };
    for (const auto& c : cases) {
        if (c.native < 0) {
            EXPECT_EQ(NativeOf([&] { s->RunSql(c.sql, {}, {}); }), -1) << c.sql;
            continue;
        }
        long number = 0, native = 0;
        std::string statement;
        try {
            s->RunSql(c.sql, {}, {});
        } catch (const db::DbError& e) {
            number = e.Number();
            native = e.NativeError();
            statement = e.Statement();
        }
        EXPECT_EQ(native, c.native) << c.sql;
        EXPECT_EQ(number, c.number) << c.sql;
        EXPECT_EQ(statement, c.sql);
    }

    // Logins and catalogs, as a connection string names them.
    const struct {
        std::string password, catalog;
        long number, native;
    } logins[] = {
        {pg_->Password() + "x", db_->Name(), db::errLoginFailed, 18456},
        {pg_->Password(), "tbNenhum", db::errProviderFailure, 4060},
    };
    for (const auto& l : logins) {
        db::Connection cn;
        const std::string cs = db::ConnectionString::Compose({{"Provider", "PostgreSQL"},
                                                              {"Data Source", pg_->DataSource()},
                                                              {"Initial Catalog", l.catalog},
                                                              {"User ID", pg_->User()},
                                                              {"Password", l.password}});
        try {
            cn.Open(cs);
            ADD_FAILURE() << l.catalog << " opened";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.Number(), l.number) << l.catalog;
            EXPECT_EQ(e.NativeError(), l.native) << l.catalog;
        }
    }
}

TEST_F(PgSessionTest, AFailedStatementLeavesNestedTransactionsOpenWithTheirRows)
{
    auto s = Open();
    auto other = Open();
    s->RunSql("CREATE TABLE t (id int PRIMARY KEY)", {}, {});
    s->TextBegin();
    s->RunSql("INSERT INTO t VALUES (1)", {}, {});
    s->TextBegin();
    EXPECT_EQ(s->TransactionCount(), 2);
    EXPECT_EQ(NativeOf([&] { s->RunSql("INSERT INTO t VALUES (1)", {}, {}); }), 2627);
    EXPECT_EQ(NativeOf([&] { s->RunSql("SELECT * FROM tbNada", {}, {}); }), 208);
    EXPECT_EQ(s->TransactionCount(), 2);
    s->RunSql("INSERT INTO t VALUES (2)", {}, {});
    s->TextSave("antes");
    s->RunSql("INSERT INTO t VALUES (3)", {}, {});
    s->TextRollback("antes");
    EXPECT_EQ(s->TransactionCount(), 2);
    s->TextCommit();
    EXPECT_EQ(Value(*other, "SELECT count(*) FROM t").NumberValue(), 0) << "committed at the inner COMMIT";
    s->TextCommit();
    EXPECT_EQ(s->TransactionCount(), 0);
    EXPECT_EQ(Value(*other, "SELECT string_agg(id::text, ',' ORDER BY id) FROM t").StringRef(), "1,2");

    // The connection's own verbs: one level, a second BEGIN refused, rollback undoes it all.
    s->BeginTrans();
    EXPECT_EQ(ErrorOf([&] { s->BeginTrans(); }), db::errTransactionActive);
    s->RunSql("INSERT INTO t VALUES (4)", {}, {});
    EXPECT_EQ(NativeOf([&] { s->RunSql("INSERT INTO t VALUES (4)", {}, {}); }), 2627);
    s->RollbackTrans();
    EXPECT_EQ(ErrorOf([&] { s->CommitTrans(); }), db::errNoTransaction);
    EXPECT_EQ(NativeOf([&] { s->TextCommit(); }), 3902);
    EXPECT_EQ(Value(*s, "SELECT count(*) FROM t").NumberValue(), 2);
}

TEST_F(PgSessionTest, LockWaitsAndLongStatementsEndAtTheCommandTimeout)
{
    auto holder = Open();
    auto s = Open();
    holder->RunSql("CREATE TABLE t (id int PRIMARY KEY, n int)", {}, {});
    holder->RunSql("INSERT INTO t VALUES (1, 0)", {}, {});
    holder->BeginTrans();
    holder->RunSql("UPDATE t SET n = 1 WHERE id = 1", {}, {});

    s->SetCommandTimeout(1);
    s->BeginTrans();
    s->RunSql("INSERT INTO t VALUES (2, 0)", {}, {});
    long number = 0, native = -1;
    try {
        s->RunSql("UPDATE t SET n = 2 WHERE id = 1", {}, {});
    } catch (const db::DbError& e) {
        number = e.Number();
        native = e.NativeError();
    }
    EXPECT_EQ(number, db::errTimeoutExpired);
    EXPECT_EQ(native, 1222);
    // The lock timeout ends the statement, not the transaction.
    EXPECT_EQ(s->TransactionCount(), 1);
    EXPECT_EQ(Value(*s, "SELECT count(*) FROM t").NumberValue(), 2);

    try {
        s->RunSql("SELECT pg_sleep(30)", {}, {});
        ADD_FAILURE() << "no timeout";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.Number(), db::errTimeoutExpired);
        EXPECT_EQ(e.NativeError(), 0);
    }
    EXPECT_EQ(s->TransactionCount(), 1);
    s->CommitTrans();
    holder->CommitTrans();
    EXPECT_EQ(Value(*s, "SELECT string_agg(id || ':' || n, ',' ORDER BY id) FROM t").StringRef(), "1:1,2:0");
}

TEST_F(PgSessionTest, TheDeadlockVictimGets1205AndLosesItsWholeTransaction)
{
    auto a = Open();
    auto b = Open();
    a->RunSql("CREATE TABLE t (id int PRIMARY KEY, n int)", {}, {});
    a->RunSql("INSERT INTO t VALUES (1, 0), (2, 0)", {}, {});
    a->BeginTrans();
    b->BeginTrans();
    a->RunSql("UPDATE t SET n = 1 WHERE id = 1", {}, {});
    b->RunSql("UPDATE t SET n = 2 WHERE id = 2", {}, {});
    // a waits for b's row in a thread of its own; b then asks for a's row: one of them must give way.
    auto waiting = std::async(std::launch::async, [&] { return NativeOf([&] { a->RunSql("UPDATE t SET n = 1 WHERE id = 2", {}, {}); }); });
    // Only once a waits does b's request close the circle.
    auto c = Open();
    for (int i = 0; i < 3000 && Value(*c, "SELECT count(*) FROM pg_locks WHERE NOT granted").NumberValue() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const long bNative = NativeOf([&] { b->RunSql("UPDATE t SET n = 2 WHERE id = 1", {}, {}); });
    const long aNative = waiting.get();
    ASSERT_TRUE((aNative == 1205) != (bNative == 1205)) << aNative << " " << bNative;
    PgSession& victim = aNative == 1205 ? *a : *b;
    PgSession& winner = aNative == 1205 ? *b : *a;
    EXPECT_EQ(victim.TransactionCount(), 0);
    EXPECT_EQ(winner.TransactionCount(), 1);
    winner.CommitTrans();
    EXPECT_EQ(Value(*c, "SELECT string_agg(id || ':' || n, ',' ORDER BY id) FROM t").StringRef(),
              &winner == a.get() ? "1:1,2:1" : "1:2,2:2");
}

TEST_F(PgSessionTest, AConnectionEndedByTheServerFailsItsNextStatementAndStaysEnded)
{
    auto s = Open();
    auto admin = Open();
    s->RunSql("CREATE TABLE t (id int PRIMARY KEY)", {}, {});
    s->BeginTrans();
    s->RunSql("INSERT INTO t VALUES (1)", {}, {});
    const Variant pid = Value(*s, "SELECT pg_backend_pid()");
    admin->RunSql("SELECT pg_terminate_backend($1, 10000)", {pid}, {});
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            s->RunSql("INSERT INTO t VALUES (2)", {}, {});
            ADD_FAILURE() << "the statement ran";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.Number(), db::errProviderFailure);
            EXPECT_EQ(e.Description(), "A ligação ao servidor de dados foi interrompida.");
        }
        EXPECT_EQ(s->TransactionCount(), 0);
    }
    EXPECT_EQ(ErrorOf([&] { s->BeginTrans(); }), db::errProviderFailure);
    EXPECT_EQ(Value(*admin, "SELECT count(*) FROM t").NumberValue(), 0);
}

TEST_F(PgSessionTest, UsualDatesAreReadWithoutTheParserAsTheParserReadsThem)
{
    auto s = Open();
    // Texts the short way takes (dashes, dots, slashes, with and without seconds, the first and
    // last years) and texts just beside it (the 29th, minutes without seconds, fractions, blanks),
    // each in the styles the components convert with.
    const std::string texts = "('2015-03-07'), ('2015-03-07 14:05:09'), ('1753-01-01 00:00:00'), "
                              "('9999-12-28 23:59:59'), ('2015.03.07'), ('2015/12/28 00:00:01'), ('2015-03-29'), "
                              "('2015-02-28 23:59:59'), ('2015-03-07 14:05'), (' 2015-03-07'), "
                              "('2015-03-07 14:05:09.5'), ('2015-03-07 14:05:09.999'), (NULL)";
    EXPECT_EQ(Value(*s, "SELECT count(*) FROM (VALUES " + texts + ") AS v(x), (VALUES (0), (101), (102), (103), (120), "
                        "(NULL)) AS st(y) WHERE tsql.to_datetime(x, y) IS NOT DISTINCT FROM "
                        "tsql.parse_datetime(x, y, false)").NumberValue(), 78);
    EXPECT_EQ(Value(*s, "SELECT string_agg(tsql.to_datetime(x, 103)::text, ',') FROM (VALUES ('2015-03-07'), "
                        "('2015-03-07 14:05:09'), ('1999.12.28')) AS v(x)").StringRef(),
              "2015-03-07 00:00:00,2015-03-07 14:05:09,1999-12-28 00:00:00");
}

TEST_F(PgSessionTest, ValuesComeBackWithTheirKindsAndFieldTypes)
{
    auto s = Open(pg_->TcpDataSource());
    s->RunSql("CREATE TABLE v (i2 smallint, i4 int, i8 bigint, m numeric(19,4), d numeric(10,2), f float8, "
              "s varchar(20), txt text, dt timestamp, b boolean, bin bytea)",
              {}, {});
    // 12:00:00.010, as datetime keeps it (in 1/300 s).
    const Variant date(core::DateTime(db::tsql::SerialOf(db::tsql::MomentFromSerial(45000.5 + 0.01 / 86400))));
    const std::vector<Variant> in = {Variant(std::int16_t(-7)),
                                     Variant(123456),
                                     Variant(9007199254740993LL),
                                     Variant(core::Currency::FromRaw(-12345678)),
                                     Variant(core::Currency::FromRaw(25000)),
                                     Variant(0.1),
                                     Variant("Conceição"),
                                     Variant(std::string(3000, 'x')),
                                     date,
                                     Variant(true),
                                     Variant::Null()};
    s->RunSql("INSERT INTO v VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)", in, {});
    s->RunSql("UPDATE v SET bin = '\\x00ff41'::bytea", {}, {});
    auto rs = Rows(*s, "SELECT * FROM v");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->rows, 1u);
    const struct {
        const char* name;
        int adoType;
        core::VbVarType kind;
        Variant value;
    } expected[] = {
        {"i2", db::adSmallInt, core::vbInteger, in[0]},
        {"i4", db::adInteger, core::vbLong, in[1]},
        {"i8", db::adBigInt, core::vbDouble, Variant(9007199254740993.0)},
        {"m", db::adNumeric, core::vbCurrency, in[3]},
        {"d", db::adNumeric, core::vbCurrency, in[4]},
        {"f", db::adDouble, core::vbDouble, in[5]},
        {"s", db::adVarChar, core::vbString, in[6]},
        {"txt", db::adLongVarChar, core::vbString, in[7]},
        {"dt", db::adDBTimeStamp, core::vbDate, date},
        {"b", db::adBoolean, core::vbBoolean, in[9]},
        {"bin", db::adVarBinary, core::vbString, Variant(std::string("\0\xff" "A", 3))},
    };
    ASSERT_EQ(rs->fields.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = expected[i];
        const db::FieldMeta& f = rs->fields[i];
        EXPECT_EQ(f.name, e.name);
        EXPECT_EQ(f.adoType, e.adoType) << e.name;
        EXPECT_EQ(f.baseTable, "v") << e.name;
        const Variant got = db::CellValue(*rs, rs->At(0, i), f);
        EXPECT_EQ(got.VarType(), e.kind) << e.name << " " << got.ToDebugString();
        // A bigint beyond a Long is a Double, as near as it gets.
        if (std::string(e.name) == "i8") continue;
        EXPECT_TRUE(got.SameAs(e.value)) << e.name << ": " << got.ToDebugString() << " vs " << e.value.ToDebugString();
    }
    // Nulls of every kind stay Null.
    s->RunSql("DELETE FROM v", {}, {});
    s->RunSql("INSERT INTO v DEFAULT VALUES", {}, {});
    rs = Rows(*s, "SELECT * FROM v");
    for (std::size_t i = 0; i < rs->fields.size(); ++i)
        EXPECT_TRUE(db::CellValue(*rs, rs->At(0, i), rs->fields[i]).IsNull()) << rs->fields[i].name;
}

TEST_F(PgSessionTest, ARecordsetStreamsThousandsOfRows)
{
    db::Connection cn(pg_->ConnectionString(db_->Name()));
    cn.Open();
    cn.Execute("CREATE TABLE t (id int PRIMARY KEY, premio money)");
    auto s = Open();
    s->RunSql("INSERT INTO t SELECT g, g + 0.25 FROM generate_series(1, 5000) g", {}, {});
    db::Recordset rs(cn, "SELECT id, premio FROM t ORDER BY id");
    long expected = 1;
    for (; !rs.EOF() && expected <= 10; rs.MoveNext(), ++expected)
        ASSERT_EQ(long(rs["id"].Value().NumberValue()), expected);
    // Another statement while rows are pending: the reader keeps its rows.
    long changed = 0;
    cn.Execute("UPDATE t SET premio = 0", &changed);
    EXPECT_EQ(changed, 5000);
    for (; !rs.EOF(); rs.MoveNext(), ++expected) {
        ASSERT_EQ(long(rs["id"].Value().NumberValue()), expected);
        ASSERT_EQ(rs["premio"].Value().CurrencyValue().Raw(), expected * 10000 + 2500);
    }
    EXPECT_EQ(expected, 5001);

    // Inside a transaction, a statement that fails half way through its rows leaves it open.
    cn.BeginTrans();
    cn.Execute("INSERT INTO t VALUES (0, 1)");
    try {
        db::Recordset bad(cn, "SELECT 10000 / (id - 4000) FROM t ORDER BY id");
        while (!bad.EOF()) bad.MoveNext();
        ADD_FAILURE() << "no division by zero";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.NativeError(), 8134);
    }
    EXPECT_EQ(cn.TransactionCount(), 1);
    cn.Execute("INSERT INTO t VALUES (-1, 1)");
    cn.CommitTrans();

    // A reader left after a few rows: the rest is dropped and the transaction goes on.
    s->BeginTrans();
    s->RunSql("INSERT INTO t VALUES (-2, 1)", {}, {});
    for (int i = 0; i < 20; ++i) {
        db::RowSet rows;
        auto cursor = s->OpenSqlCursor("SELECT id FROM t ORDER BY id", {}, rows);
        ASSERT_TRUE(cursor);
        EXPECT_TRUE(cursor->Fetch(rows, 3));
        ASSERT_EQ(rows.rows, 3u);
        EXPECT_EQ(db::CellValue(rows, rows.At(0, 0), rows.fields[0]).NumberValue(), -2);
    }
    EXPECT_EQ(Value(*s, "SELECT count(*) FROM t").NumberValue(), 5003);
    s->RollbackTrans();
    db::Recordset count(cn, "SELECT count(*) AS n FROM t");
    EXPECT_EQ(long(count["n"].Value().NumberValue()), 5002);
}

namespace {

// A connection on the test's database, with a small table written and filled in T-SQL.
class PgTsqlTest : public PgSessionTest
{
protected:
    void SetUp() override
    {
        PgSessionTest::SetUp();
        if (IsSkipped()) return;
        cn_ = std::make_unique<db::Connection>(pg_->ConnectionString(db_->Name()));
        cn_->Open();
        cn_->Execute("CREATE TABLE Clientes (id int IDENTITY(1,1) PRIMARY KEY, nome varchar(40) NOT NULL, "
                     "premio money NULL, nascido datetime NULL)");
        cn_->Execute("INSERT INTO Clientes (nome, premio, nascido) VALUES ('José', 10.5, '2024-01-31'), "
                     "('Ana', 0.3333, '1990-12-31 23:59:59'), ('zé', NULL, NULL)");
    }

    // The first field of the last rows a text gives, as text ("Null" for Null).
    std::string Scalar(const std::string& text)
    {
        db::Recordset rs(*cn_, text);
        const Variant v = rs.EOF() ? Variant() : rs[0L].Value();
        return v.IsNull() ? "Null" : core::CStr(v);
    }

    std::unique_ptr<db::Connection> cn_;
};

} // namespace

TEST_F(PgTsqlTest, StatementsGiveTheServersResults)
{
    const struct {
        const char* text;
        const char* expected; // as the value's text
    } cases[] = {
        // Text compares without case but with accents; LIKE takes sets and ranges.
        {"SELECT COUNT(*) FROM Clientes WHERE nome = 'JOSÉ'", "1"},
        {"SELECT COUNT(*) FROM Clientes WHERE nome = 'JOSE'", "0"},
        {"SELECT COUNT(*) FROM Clientes WHERE nome LIKE '[a-j]%'", "2"},
        {"SELECT COUNT(*) FROM Clientes WHERE nome LIKE '[^a]%'", "2"},
        {"SELECT '5' + 3", "8"},
        {"SELECT 'a' + nome FROM Clientes WHERE id = 2", "aAna"},
        // Money divides and sums to the ten-thousandth.
        {"SELECT CAST(10 AS money) / 3", "3,3333"},
        {"SELECT SUM(premio) FROM Clientes", "10,8333"},
        {"SELECT AVG(premio) FROM Clientes", "5,4167"},
        {"SELECT CONVERT(varchar(10), nascido, 103) FROM Clientes WHERE id = 1", "31/01/2024"},
        {"SELECT CONVERT(varchar(10), nascido, 102) FROM Clientes WHERE id = 1", "2024.01.31"},
        {"SELECT CONVERT(varchar(19), nascido, 120) FROM Clientes WHERE id = 2", "1990-12-31 23:59:59"},
        {"SELECT CONVERT(datetime, '31/12/2023', 103)", "31-12-2023"},
        {"SELECT DATEDIFF(year, '2023-12-31', '2024-01-01')", "1"},
        {"SELECT DATEDIFF(month, '2024-01-31', '2024-02-01')", "1"},
        {"SELECT DATEDIFF(day, nascido, '1991-01-01') FROM Clientes WHERE id = 2", "1"},
        {"SELECT COUNT(*) FROM sysobjects WHERE name = 'clientes' AND xtype = 'U'", "1"},
        {"SELECT COUNT(*) FROM syscolumns WHERE id = OBJECT_ID('Clientes')", "4"},
        {"IF EXISTS (SELECT * FROM sysobjects WHERE name = 'Clientes') SELECT 'sim' ELSE SELECT 'não'", "sim"},
        {"SELECT ISNULL(premio, 0) FROM Clientes WHERE id = 3", "0"},
    };
    // Money stays money through arithmetic and aggregates.
    {
        db::Recordset rs(*cn_, "SELECT SUM(premio) AS s, CAST(10 AS money) / 3 AS q FROM Clientes");
        EXPECT_EQ(rs["s"].Value().VarType(), core::vbCurrency);
        EXPECT_EQ(rs["q"].Value().VarType(), core::vbCurrency);
    }
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(Scalar(c.text), c.expected) << c.text;
        } catch (const db::DbError& e) {
            ADD_FAILURE() << c.text << ": " << e.what();
        }
    }
}

TEST_F(PgTsqlTest, BatchesNestTransactionsAndKeepReadingByKey)
{
    // A failing statement inside nested transactions leaves them open with the rows before it.
    EXPECT_EQ(NativeOf([&] {
                  cn_->Execute("BEGIN TRAN; BEGIN TRAN; INSERT INTO Clientes (nome) VALUES ('Rui'); "
                               "INSERT INTO Clientes (nome) VALUES (NULL)");
              }),
              515);
    EXPECT_EQ(cn_->TransactionCount(), 2);
    EXPECT_EQ(Scalar("SELECT @@TRANCOUNT"), "2");
    cn_->Execute("COMMIT TRAN");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Clientes"), "4");
    cn_->Execute("ROLLBACK TRAN");
    EXPECT_EQ(cn_->TransactionCount(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Clientes"), "3");
    EXPECT_EQ(NativeOf([&] { cn_->Execute("COMMIT TRAN"); }), 3902);

    // SELECT ... INTO a temporary table, read back in the same session.
    cn_->Execute("SELECT id, nome, premio INTO #t FROM Clientes WHERE premio IS NOT NULL");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM #t"), "2");
    EXPECT_EQ(Scalar("SELECT SUM(premio) FROM #t"), "10,8333");

    // A changed row moves on the server's disk; TOP without ORDER BY still reads by key.
    cn_->Execute("UPDATE Clientes SET premio = premio + 1 WHERE id = 1");
    EXPECT_EQ(Scalar("SELECT TOP 1 nome FROM Clientes"), "José");
    EXPECT_EQ(Scalar("SELECT @@ROWCOUNT"), "1");
    long changed = 0;
    cn_->Execute("UPDATE Clientes SET premio = 1 WHERE id > 1", &changed);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(Scalar("SELECT @@ROWCOUNT"), "2");

    // A table made by a batch is known to the statements after it, and a dropped one is gone.
    cn_->Execute("CREATE TABLE Notas (n int PRIMARY KEY, texto varchar(10))\nINSERT INTO Notas VALUES (1, 'a')");
    EXPECT_EQ(Scalar("SELECT texto FROM Notas WHERE n = 1"), "a");
    cn_->Execute("DROP TABLE Notas");
    EXPECT_EQ(NativeOf([&] { Scalar("SELECT texto FROM Notas"); }), 208);
}

TEST_F(PgTsqlTest, IdentityFollowsTheLastInsertAndExplicitValuesMoveTheNextOne)
{
    EXPECT_EQ(Scalar("SELECT @@IDENTITY"), "3");
    cn_->Execute("INSERT INTO Clientes (nome) VALUES ('Rui')");
    EXPECT_EQ(Scalar("SELECT SCOPE_IDENTITY()"), "4");
    // Many rows at once: the last one's.
    cn_->Execute("INSERT INTO Clientes (nome) SELECT nome FROM Clientes WHERE id < 4");
    EXPECT_EQ(Scalar("SELECT @@IDENTITY"), "7");
    EXPECT_EQ(Scalar("SELECT MAX(id) FROM Clientes"), "7");

    // Given by the statement: refused while IDENTITY_INSERT is off; when on, the next one follows it.
    EXPECT_EQ(NativeOf([&] { cn_->Execute("INSERT INTO Clientes (id, nome) VALUES (50, 'x')"); }), 544);
    cn_->Execute("SET IDENTITY_INSERT Clientes ON\nINSERT INTO Clientes (id, nome) VALUES (50, 'x')\n"
                 "SET IDENTITY_INSERT Clientes OFF");
    EXPECT_EQ(Scalar("SELECT @@IDENTITY"), "50");
    cn_->Execute("SET IDENTITY_INSERT Clientes ON; INSERT INTO Clientes (id, nome) VALUES (20, 'y'); "
                 "SET IDENTITY_INSERT Clientes OFF");
    cn_->Execute("INSERT INTO Clientes (nome) VALUES ('z')");
    EXPECT_EQ(Scalar("SELECT @@IDENTITY"), "51");
    EXPECT_EQ(Scalar("SELECT IDENT_CURRENT('Clientes')"), "51");

    // A table without one: no identity.
    cn_->Execute("CREATE TABLE Notas (n int PRIMARY KEY)");
    cn_->Execute("INSERT INTO Notas VALUES (1)");
    EXPECT_EQ(Scalar("SELECT @@IDENTITY"), "Null");
    // Both in one text, as a caller that reads its new key does.
    EXPECT_EQ(Scalar("INSERT INTO Clientes (nome) VALUES ('w'); SELECT SCOPE_IDENTITY() AS id"), "52");
}

TEST_F(PgTsqlTest, ATextHoldingTheCharacterZeroIsRefusedWholeNeverCut)
{
    // The server's texts cannot hold it: as a value or in the statement's text, refused, nothing stored.
    const std::string zero("O'\0Neil", 7);
    db::Command update(*cn_, "UPDATE Clientes SET nome = ? WHERE id = 1");
    for (const auto& run : std::vector<std::function<void()>>{
             [&] { update.Execute(nullptr, {Variant(zero)}); },
             [&] { cn_->Execute("UPDATE Clientes SET nome = 'O''" + zero.substr(2) + "' WHERE id = 1"); }}) {
        try {
            run();
            ADD_FAILURE() << "stored";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.Description(), "O servidor de dados não guarda textos com o carácter de código 0.");
        }
    }
    EXPECT_EQ(Scalar("SELECT nome FROM Clientes WHERE id = 1"), "José");
}
