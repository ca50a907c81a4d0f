#include "TestServer.h"

#include "platform/core/testing/ErrorOf.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using core::testkit::ErrorOf;
using dbtest::Plain;

namespace {

// Far more rows than one fetch takes, so a recordset opened on them still has rows pending.
constexpr long kRows = 5000;

class Streaming : public ::testing::Test
{
protected:
    dbtest::TestServer s;

    void SetUp() override { Rebuild(); }

    void Rebuild()
    {
        s.cn.Execute("IF OBJECT_ID('tbRecibos') IS NOT NULL DROP TABLE tbRecibos");
        s.cn.Execute("CREATE TABLE tbRecibos (recibo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, premio money NULL)");
        s.cn.BeginTrans();
        for (long i = 1; i <= kRows; ++i)
            s.cn.Execute("INSERT INTO tbRecibos (premio) VALUES (" + std::to_string(i) + ".25)");
        s.cn.CommitTrans();
    }

    // Walks the rest of rs: whether the ids run on from `from` to the last row with their
    // premiums as written at the start (id + 0.25).
    static std::string CheckRest(db::Recordset& rs, long from)
    {
        long expected = from;
        for (; !rs.EOF(); rs.MoveNext(), ++expected) {
            const long id = long(rs["recibo_id"].Value().NumberValue());
            const std::string premio = Plain(rs["premio"].Value());
            if (id != expected || premio != std::to_string(expected) + ".25")
                return "row " + std::to_string(expected) + " reads " + std::to_string(id) + " " + premio;
        }
        if (expected != kRows + 1) return "ends after " + std::to_string(expected - 1);
        return "";
    }
};

} // namespace

TEST_F(Streaming, AReadOnlyRecordsetReadsEveryRowInOrderAndCountsThemAll)
{
    db::Recordset rs(s.cn, "SELECT recibo_id, premio FROM tbRecibos ORDER BY recibo_id");
    for (int i = 0; i < 10; ++i)
        rs.MoveNext();
    // The count fetches the rest without moving.
    EXPECT_EQ(rs.RecordCount(), kRows);
    EXPECT_EQ(rs.AbsolutePosition(), 11);
    EXPECT_EQ(CheckRest(rs, 11), "");
    rs.MoveLast();
    EXPECT_EQ(Plain(rs["recibo_id"].Value()), std::to_string(kRows));

    // Move past the fetched rows, Find and Filter over the whole result.
    db::Recordset moved(s.cn, "SELECT recibo_id, premio FROM tbRecibos ORDER BY recibo_id");
    moved.Move(kRows - 2);
    EXPECT_EQ(Plain(moved["recibo_id"].Value()), std::to_string(kRows - 1));
    db::Recordset found(s.cn, "SELECT recibo_id, premio FROM tbRecibos ORDER BY recibo_id");
    found.Find("recibo_id = 4321");
    EXPECT_EQ(Plain(found["premio"].Value()), "4321.25");
    db::Recordset filtered(s.cn, "SELECT recibo_id, premio FROM tbRecibos ORDER BY recibo_id");
    filtered.SetFilter(core::Variant("recibo_id > 4990"));
    EXPECT_EQ(filtered.RecordCount(), 10);

    // Requery starts again from a fresh statement; Close ends it.
    s.cn.Execute("DELETE FROM tbRecibos WHERE recibo_id > 4000");
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 4000);
    rs.Close();
    EXPECT_EQ(ErrorOf([&] { rs.EOF(); }), db::adErrObjectClosed);
}

TEST_F(Streaming, OtherStatementsOnTheConnectionWhileARecordsetReads)
{
    const struct
    {
        const char* name;
        std::function<void(db::Connection&)> run;
        // What another connection then reads, as "count|sum".
        const char* seen;
    } cases[] = {
        {"write to the listed table",
         [](db::Connection& cn) { cn.Execute("UPDATE tbRecibos SET premio = 0 WHERE recibo_id > 4000"); },
         "5000|8003000"},
        {"transaction begun and committed",
         [](db::Connection& cn) {
             cn.BeginTrans();
             cn.Execute("INSERT INTO tbRecibos (premio) VALUES (1)");
             cn.CommitTrans();
         },
         "5001|12503751"},
        {"transaction rolled back",
         [](db::Connection& cn) {
             cn.BeginTrans();
             cn.Execute("INSERT INTO tbRecibos (premio) VALUES (1)");
             cn.RollbackTrans();
         },
         "5000|12503750"},
        {"a write in the statement's own text",
         [](db::Connection& cn) { cn.Execute("BEGIN TRAN DELETE FROM tbRecibos WHERE recibo_id = 5000 COMMIT TRAN"); },
         "4999|12498749.75"},
        {"plain read", [](db::Connection& cn) { cn.Execute("SELECT COUNT(*) FROM tbRecibos").Close(); },
         "5000|12503750"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        db::Recordset rs(s.cn, "SELECT recibo_id, premio FROM tbRecibos ORDER BY recibo_id");
        for (int i = 0; i < 10; ++i)
            rs.MoveNext();
        c.run(s.cn);
        // The written rows are there for everyone at once, not when the reader ends.
        db::Connection other(s.ConnectionString());
        other.Open();
        db::Recordset sums(other, "SELECT COUNT(*) AS n, SUM(premio) AS total FROM tbRecibos");
        EXPECT_EQ(Plain(sums["n"].Value()) + "|" + Plain(sums["total"].Value()), c.seen);
        // The reader goes on with the rows as they were when it opened.
        EXPECT_EQ(CheckRest(rs, 11), "");
    }
}

TEST_F(Streaming, RowsPendingWhenTheConnectionClosesStayReadable)
{
    db::Recordset rs(s.cn, "SELECT recibo_id, premio FROM tbRecibos ORDER BY recibo_id");
    rs.MoveNext();
    s.cn.Close();
    EXPECT_EQ(CheckRest(rs, 2), "");
}

TEST_F(Streaming, ARowReadByPositionLeavesTheCurrentRowWhereItStands)
{
    db::Recordset rs(s.cn, "SELECT recibo_id, premio FROM tbRecibos ORDER BY recibo_id");
    rs.MoveNext();
    // Beyond the first fetch: fetched up to that row, nothing moved, the rest still pending.
    ASSERT_TRUE(rs.HasRow(kRows - 1));
    EXPECT_EQ(Plain(rs.ValueAt(kRows - 1, 1)), std::to_string(kRows - 1) + ".25");
    EXPECT_EQ(long(rs.ValueAt(1, 0).NumberValue()), 1);
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    EXPECT_FALSE(rs.Fetched());
    EXPECT_FALSE(rs.HasRow(kRows + 1));
    EXPECT_FALSE(rs.HasRow(0));
    EXPECT_TRUE(rs.Fetched());
    EXPECT_EQ(ErrorOf([&] { rs.ValueAt(kRows + 1, 0); }), 3021);
    EXPECT_EQ(ErrorOf([&] { rs.ValueAt(1, 2); }), 3265);
    EXPECT_EQ(CheckRest(rs, 2), "");
}

// A statement kept from an earlier recordset of the same text serves the next one: with its own
// values, from its first row, never shared by two recordsets reading at once, and following a
// change of the table it reads.
TEST_F(Streaming, ReopeningATextReadsItsOwnRowsEachTime)
{
    auto text = [](long from) {
        return "SELECT recibo_id, premio FROM tbRecibos WHERE recibo_id >= " + std::to_string(from) + " ORDER BY recibo_id";
    };
    {
        db::Recordset first(s.cn, text(1));
        first.Move(3);
    } // closed with rows pending: its statement is kept
    for (const long from : {1L, 2L, 4990L, 1L}) {
        db::Recordset rs(s.cn, text(from));
        EXPECT_EQ(CheckRest(rs, from), "") << from;
    }

    // Two recordsets of one text reading in turns, each at its own pace.
    db::Recordset a(s.cn, text(1));
    db::Recordset b(s.cn, text(1));
    a.Move(2500);
    EXPECT_EQ(CheckRest(b, 1), "");
    EXPECT_EQ(CheckRest(a, 2501), "");

    // The table made again with another column: the same text reads the new table.
    s.cn.Execute("DROP TABLE tbRecibos");
    s.cn.Execute("CREATE TABLE tbRecibos (recibo_id int NOT NULL, extra int NULL, premio money NULL)");
    s.cn.Execute("INSERT INTO tbRecibos (recibo_id, extra, premio) VALUES (7, 1, 7.5)");
    db::Recordset after(s.cn, text(1));
    ASSERT_FALSE(after.EOF());
    EXPECT_EQ(Plain(after["premio"].Value()), "7.5");
    after.MoveNext();
    EXPECT_TRUE(after.EOF());
}

// A reader that only moves on reads past the first fetch where the statement stands; going back
// from there, or anything else that needs other rows, reads the same rows again.
TEST_F(Streaming, GoingBackAfterReadingOnGivesTheSameRows)
{
    const struct
    {
        const char* name;
        std::function<void(db::Recordset&)> run;
        long current; // the id of the row it leaves current
    } cases[] = {
        {"MovePrevious", [](db::Recordset& rs) { rs.MovePrevious(); }, 2999},
        {"MoveFirst", [](db::Recordset& rs) { rs.MoveFirst(); }, 1},
        {"Move back", [](db::Recordset& rs) { rs.Move(-1500); }, 1500},
        {"Move on", [](db::Recordset& rs) { rs.Move(7); }, 3007},
        {"MoveLast", [](db::Recordset& rs) { rs.MoveLast(); }, kRows},
        {"AbsolutePosition", [](db::Recordset& rs) { rs.SetAbsolutePosition(12); }, 12},
        {"Bookmark", [](db::Recordset& rs) {
             const core::Variant mark = rs.Bookmark();
             rs.Move(40);
             rs.SetBookmark(mark);
         }, 3000},
        {"RecordCount", [](db::Recordset& rs) { EXPECT_EQ(rs.RecordCount(), kRows); }, 3000},
        {"Find backward", [](db::Recordset& rs) { rs.Find("recibo_id = 7", 0, db::adSearchBackward); }, 7},
        {"Find forward", [](db::Recordset& rs) { rs.Find("recibo_id = 4321"); }, 4321},
        {"Filter", [](db::Recordset& rs) { rs.SetFilter(core::Variant("recibo_id > 4990")); }, 4991},
        {"row by position", [](db::Recordset& rs) { EXPECT_EQ(long(rs.ValueAt(2, 0).NumberValue()), 2); }, 3000},
        {"a write on the connection",
         [this](db::Recordset&) { s.cn.Execute("UPDATE tbRecibos SET premio = 0 WHERE recibo_id < 10"); }, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        db::Recordset rs(s.cn, "SELECT recibo_id, premio FROM tbRecibos ORDER BY recibo_id");
        for (long i = 1; i < 3000; ++i)
            rs.MoveNext();
        ASSERT_EQ(Plain(rs["recibo_id"].Value()), "3000");
        EXPECT_EQ(rs.AbsolutePosition(), 3000);
        c.run(rs);
        ASSERT_FALSE(rs.EOF());
        EXPECT_EQ(CheckRest(rs, c.current), "");
        // Back to the first row of them all: the rows as the recordset opened on them.
        rs.SetFilter(core::Variant(std::string()));
        rs.MoveFirst();
        EXPECT_EQ(CheckRest(rs, 1), "");
    }
}

TEST_F(Streaming, ReadToItsEndARecordsetCountsAndGoesBack)
{
    db::Recordset rs(s.cn, "SELECT recibo_id, premio FROM tbRecibos ORDER BY recibo_id");
    EXPECT_EQ(CheckRest(rs, 1), "");
    EXPECT_EQ(rs.RecordCount(), kRows);
    EXPECT_EQ(rs.AbsolutePosition(), db::adPosEOF);
    EXPECT_EQ(ErrorOf([&] { rs["premio"].Value(); }), 3021);
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), 3021);
    rs.MovePrevious();
    EXPECT_EQ(Plain(rs["recibo_id"].Value()), std::to_string(kRows));
    rs.MoveFirst();
    EXPECT_EQ(CheckRest(rs, 1), "");
}

// Another connection changes rows the reader has passed: read again, they are as they were when
// the recordset opened.
TEST_F(Streaming, RowsReadAgainAreThoseTheRecordsetOpenedOn)
{
    db::Recordset rs(s.cn, "SELECT recibo_id, premio FROM tbRecibos ORDER BY recibo_id");
    for (long i = 1; i <= 2000; ++i)
        rs.MoveNext();
    db::Connection other(s.ConnectionString());
    other.Open();
    other.Execute("UPDATE tbRecibos SET premio = 0 WHERE recibo_id < 100 OR recibo_id > 4900");
    other.Execute("DELETE FROM tbRecibos WHERE recibo_id BETWEEN 1000 AND 1100");
    rs.MoveFirst();
    EXPECT_EQ(CheckRest(rs, 1), "");
}

// Values handed out own what they hold: the next move leaves them whole. A computed column is
// typed by its first value, wherever it comes.
TEST_F(Streaming, ValuesReadStayWholeAfterTheNextMove)
{
    db::Recordset rs(s.cn,
                     "SELECT recibo_id, 'Recibo ' + CONVERT(varchar(10), recibo_id) + ' de um cliente do Porto' AS texto,"
                     " CASE WHEN recibo_id > 2500 THEN recibo_id * 2 END AS dobro FROM tbRecibos ORDER BY recibo_id");
    std::vector<core::Variant> texts, doubles;
    for (; !rs.EOF(); rs.MoveNext()) {
        texts.push_back(rs["texto"].Value());
        doubles.push_back(rs["dobro"].Value());
    }
    ASSERT_EQ(long(texts.size()), kRows);
    std::string wrong;
    for (long id = 1; id <= kRows && wrong.empty(); ++id) {
        const std::string text = "Recibo " + std::to_string(id) + " de um cliente do Porto";
        const std::string twice = id > 2500 ? "Long(" + std::to_string(2 * id) + ")" : "Null";
        if (Plain(texts[std::size_t(id - 1)]) != text || dbtest::Show(doubles[std::size_t(id - 1)]) != twice)
            wrong = std::to_string(id) + ": " + Plain(texts[std::size_t(id - 1)]) + " " +
                    dbtest::Show(doubles[std::size_t(id - 1)]);
    }
    EXPECT_EQ(wrong, "");
}
