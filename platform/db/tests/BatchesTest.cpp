// Batches as the server runs them: names resolved statement by statement, so a batch may create a
// table, a temporary table or a view and use it; transactions written in the text nest.
#include "TestServer.h"

#include "platform/db/DbError.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* sql;
    const char* rows; // every row of the last result, as TestServer::Rows writes them
};

class Batches : public ::testing::Test
{
protected:
    dbtest::TestServer s;
    std::string Error(const std::string& sql) { return dbtest::ErrorOf(s.cn, sql); }
};

} // namespace

TEST_F(Batches, ABatchCreatesAndUsesItsObjects)
{
    const Case cases[] = {
        {"CREATE TABLE tbNovo (id int IDENTITY(1,1) PRIMARY KEY, valor money NULL)\n"
         "INSERT INTO tbNovo (valor) VALUES (1.5)\nINSERT INTO tbNovo (valor) VALUES (2.25)\n"
         "SELECT COUNT(*), SUM(valor) FROM tbNovo",
         "2|3.75"},
        {"SELECT id, valor INTO #copia FROM tbNovo WHERE valor > 2\nSELECT id, valor FROM #copia", "2|2.25"},
        {"CREATE TABLE #t (n int)\nINSERT INTO #t (n) VALUES (1)\nINSERT INTO #t (n) SELECT n + 1 FROM #t\n"
         "SELECT SUM(n) FROM #t",
         "3"},
        {"ALTER TABLE tbNovo ADD nota varchar(10) NULL\nUPDATE tbNovo SET nota = 'x' WHERE id = 1\n"
         "SELECT nota FROM tbNovo WHERE id = 1",
         "x"},
        {"IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbOutro') CREATE TABLE tbOutro (a int)\n"
         "INSERT INTO tbOutro (a) VALUES (4)\nSELECT a FROM tbOutro",
         "4"},
    };
    for (const auto& c : cases) EXPECT_EQ(s.Rows(c.sql), c.rows) << c.sql;
    s.cn.Execute("CREATE VIEW vNovo AS SELECT valor * 2 AS dobro FROM tbNovo");
    EXPECT_EQ(s.Rows("DROP VIEW vNovo\nCREATE VIEW vNovo AS SELECT valor * 3 AS triplo FROM tbNovo\n"
                     "SELECT triplo FROM vNovo ORDER BY triplo"),
              "4.5\n6.75");
    // The same batch again: translated against the catalog as it is each time.
    const char* again = "IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tbVolta') DROP TABLE tbVolta\n"
                        "CREATE TABLE tbVolta (v money)\nINSERT INTO tbVolta (v) VALUES (0.1)\nSELECT SUM(v) FROM tbVolta";
    EXPECT_EQ(s.Rows(again), "0.1");
    EXPECT_EQ(s.Rows(again), "0.1");
}

TEST_F(Batches, AnUnknownNameFailsWhenItsStatementRunsAndEarlierOnesStay)
{
    s.cn.Execute("CREATE TABLE tbA (n int)");
    EXPECT_NE(Error("INSERT INTO tbA (n) VALUES (1)\nSELECT * FROM tbNaoExiste\nINSERT INTO tbA (n) VALUES (2)")
                  .find("/208: Invalid object name 'tbNaoExiste'."),
              std::string::npos);
    EXPECT_EQ(s.Rows("SELECT n FROM tbA"), "1");
    EXPECT_NE(Error("SELECT * FROM tbNaoExiste").find("/208: Invalid object name 'tbNaoExiste'."), std::string::npos);
    EXPECT_NE(Error("DROP TABLE tbA\nSELECT n FROM tbA").find("/208:"), std::string::npos);
}

// A point saved again under a name goes back to the newest of that name; an older one of the name
// stays reachable only while a point of another name lies between them.
TEST_F(Batches, ASavePointNameUsedAgainGoesBackToTheNewest)
{
    s.cn.Execute("CREATE TABLE tbS (n int)");
    const Case cases[] = {
        {"BEGIN TRAN\nINSERT INTO tbS (n) VALUES (1)\nSAVE TRAN p\nINSERT INTO tbS (n) VALUES (2)\nSAVE TRAN q\n"
         "INSERT INTO tbS (n) VALUES (3)\nSAVE TRAN p\nINSERT INTO tbS (n) VALUES (4)\nROLLBACK TRAN p\n"
         "SELECT COUNT(*), MAX(n) FROM tbS",
         "3|3"},
        {"ROLLBACK TRAN q\nSELECT COUNT(*), MAX(n) FROM tbS", "2|2"},
        {"ROLLBACK TRAN p\nSELECT COUNT(*), MAX(n) FROM tbS", "1|1"},
        {"SAVE TRAN r\nINSERT INTO tbS (n) VALUES (5)\nSAVE TRAN r\nINSERT INTO tbS (n) VALUES (6)\nSAVE TRAN r\n"
         "INSERT INTO tbS (n) VALUES (7)\nROLLBACK TRAN r\nSELECT COUNT(*), MAX(n) FROM tbS",
         "3|6"},
        {"ROLLBACK TRAN r\nSELECT COUNT(*), MAX(n), @@TRANCOUNT FROM tbS", "3|6|1"},
        {"COMMIT\nSELECT COUNT(*), @@TRANCOUNT FROM tbS", "3|0"},
    };
    for (const auto& c : cases) EXPECT_EQ(s.Rows(c.sql), c.rows) << c.sql;
}

// Points named one by one, more of them than the session keeps prepared: each stays reachable, and
// the transaction verbs keep working after the names pushed them out.
TEST_F(Batches, ManyPointsNamedOneByOneStayReachable)
{
    s.cn.Execute("CREATE TABLE tbP (n int)");
    for (int round = 0; round < 2; ++round) {
        std::string batch = "BEGIN TRAN";
        for (int k = 1; k <= 40; ++k)
            batch += "\nSAVE TRAN p" + std::to_string(k) + "\nINSERT INTO tbP (n) VALUES (" + std::to_string(k) + ")";
        s.cn.Execute(batch);
        // The first round commits its two rows, the second rolls everything back.
        const int kept = round * 2;
        EXPECT_EQ(s.Rows("ROLLBACK TRAN p30\nSELECT COUNT(*), MAX(n), @@TRANCOUNT FROM tbP"),
                  std::to_string(kept + 29) + "|29|1");
        EXPECT_EQ(s.Rows("ROLLBACK TRAN p3\nSELECT COUNT(*), MAX(n) FROM tbP"), std::to_string(kept + 2) + "|2");
        EXPECT_EQ(s.Rows(std::string(round == 0 ? "COMMIT" : "ROLLBACK") + "\nSELECT COUNT(*), @@TRANCOUNT FROM tbP"),
                  "2|0");
    }
}

TEST_F(Batches, TransactionsInTheTextNestWithTheirCount)
{
    s.cn.Execute("CREATE TABLE tbT (n int)");
    const Case cases[] = {
        {"BEGIN TRAN\nBEGIN TRANSACTION\nSELECT @@TRANCOUNT", "2"},
        {"INSERT INTO tbT (n) VALUES (1)\nCOMMIT\nSELECT @@TRANCOUNT", "1"},
        {"SAVE TRAN antes\nINSERT INTO tbT (n) VALUES (2)\nROLLBACK TRAN antes\nSELECT @@TRANCOUNT, COUNT(*) FROM tbT",
         "1|1"},
        {"COMMIT TRAN\nSELECT @@TRANCOUNT, COUNT(*) FROM tbT", "0|1"},
        {"BEGIN TRAN\nBEGIN TRAN\nINSERT INTO tbT (n) VALUES (3)\nCOMMIT\nROLLBACK\nSELECT @@TRANCOUNT, COUNT(*) FROM tbT",
         "0|1"},
    };
    for (const auto& c : cases) EXPECT_EQ(s.Rows(c.sql), c.rows) << c.sql;
    EXPECT_NE(Error("COMMIT").find("/3902:"), std::string::npos);
    EXPECT_NE(Error("ROLLBACK TRANSACTION").find("/3903:"), std::string::npos);
    EXPECT_NE(Error("SAVE TRANSACTION x").find("/628:"), std::string::npos);
    // The connection's own BeginTrans keeps the provider's rule: one at a time.
    s.cn.Execute("BEGIN TRAN");
    EXPECT_THROW(s.cn.BeginTrans(), db::DbError);
    s.cn.Execute("ROLLBACK");
    EXPECT_EQ(s.Rows("SELECT @@TRANCOUNT"), "0");
}
