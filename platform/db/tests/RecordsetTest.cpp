#include "TestServer.h"

#include "platform/core/Conversions.h"
#include "platform/core/testing/ErrorOf.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

using core::testkit::ErrorOf;

using dbtest::Plain;
using dbtest::Show;

namespace {

class Recordsets : public ::testing::Test
{
protected:
    dbtest::TestServer s;

    void SetUp() override
    {
        s.cn.Execute("CREATE TABLE tbRecibos (recibo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, recibo_no varchar(20) "
                     "NULL, premio money NULL, pago bit NULL DEFAULT (0), data_emissao datetime NULL, created_date "
                     "datetime NULL DEFAULT (getdate()))");
        const char* rows[] = {"('R-1', 10.5, 1, '2024-01-15')", "('r-2', 20, 0, '2024-02-15')",
                              "('Ç-3', NULL, 0, NULL)", "('R-4', 40.25, 1, '2024-04-15')"};
        for (const char* r : rows)
            s.cn.Execute(std::string("INSERT INTO tbRecibos (recibo_no, premio, pago, data_emissao) VALUES ") + r);
    }
    std::string Walk(db::Recordset& rs, const char* field = "recibo_no")
    {
        std::string out;
        for (; !rs.EOF(); rs.MoveNext()) out += (out.empty() ? "" : ",") + Plain(rs[field].Value());
        return out;
    }
};

} // namespace

TEST_F(Recordsets, MoveAroundTheRows)
{
    db::Recordset rs(s.cn, "SELECT * FROM tbRecibos ORDER BY recibo_id");
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_FALSE(rs.BOF());
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    rs.MoveLast();
    EXPECT_EQ(Plain(rs["recibo_no"].Value()), "R-4");
    rs.MovePrevious();
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    const core::Variant mark = rs.Bookmark();
    rs.Move(-2);
    EXPECT_EQ(Plain(rs["recibo_no"].Value()), "R-1");
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    EXPECT_EQ(rs.AbsolutePosition(), db::adPosBOF);
    EXPECT_EQ(ErrorOf([&] { rs.MovePrevious(); }), db::adErrNoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs["recibo_no"].Value(); }), db::adErrNoCurrentRecord);
    rs.SetBookmark(mark);
    EXPECT_EQ(Plain(rs["recibo_no"].Value()), "Ç-3");
    rs.Move(5);
    EXPECT_TRUE(rs.EOF());
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), db::adErrNoCurrentRecord);
    rs.SetAbsolutePosition(2);
    EXPECT_EQ(Plain(rs["recibo_no"].Value()), "r-2");
    rs.MoveFirst();
    EXPECT_EQ(Walk(rs), "R-1,r-2,Ç-3,R-4");

    db::Recordset empty(s.cn, "SELECT * FROM tbRecibos WHERE recibo_id < 0");
    EXPECT_TRUE(empty.EOF() && empty.BOF());
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_EQ(ErrorOf([&] { empty.MoveFirst(); }), db::adErrNoCurrentRecord);
}

TEST_F(Recordsets, FieldsByIndexAndByNameWithoutRegardToCase)
{
    db::Recordset rs(s.cn, "SELECT recibo_id, Recibo_No, premio * 2 FROM tbRecibos WHERE recibo_id = 1");
    EXPECT_EQ(rs.Fields().Count(), 3);
    EXPECT_EQ(rs.Fields(1).Name(), "Recibo_No");
    EXPECT_EQ(Plain(rs.Fields("RECIBO_NO").Value()), "R-1");
    EXPECT_EQ(rs.Fields(2).Name(), "");
    EXPECT_EQ(Show(rs.Fields(2).Value()), "Currency(21)");
    EXPECT_EQ(rs.Fields().Find("premio"), nullptr);
    EXPECT_EQ(ErrorOf([&] { rs.Fields("premio"); }), db::adErrItemNotFound);
    EXPECT_EQ(ErrorOf([&] { rs.Fields(3); }), db::adErrItemNotFound);
    long seen = 0;
    for (db::Field& f : rs.Fields()) seen += f.Name().empty() ? 0 : 1;
    EXPECT_EQ(seen, 2);
}

TEST_F(Recordsets, NullIsAStateOfTheValue)
{
    db::Recordset rs(s.cn, "SELECT premio, data_emissao FROM tbRecibos WHERE recibo_id = 3");
    EXPECT_TRUE(rs["premio"].IsNull());
    EXPECT_EQ(Show(rs["premio"].ValueOr(core::Currency(0))), "Currency(0)");
    EXPECT_EQ(ErrorOf([&] { core::CDbl(rs["premio"].Value()); }), core::errInvalidUseOfNull);
    EXPECT_EQ(rs["data_emissao"].ActualSize(), 0);
}

TEST_F(Recordsets, FieldTypesComeFromTheDeclaredColumnTypes)
{
    s.cn.Execute("CREATE TABLE tbTipos (a int, b smallint, c tinyint, d bigint, e bit, f money, g smallmoney, h float,"
                 " i real, j decimal(10,2), k numeric(18,0), l datetime, m smalldatetime, n char(5), o varchar(40),"
                 " p text, q nchar(3), r nvarchar(30), s ntext)");
    s.cn.Execute("INSERT INTO tbTipos VALUES (1, 2, 3, 4, 1, 5.5, 6.25, 7.5, 8.5, 9.99, 10, '2024-03-07 10:00:00',"
                 " '2024-03-07 10:00:00', 'abc', 'def', 'ghi', 'jk', 'lmn', 'opq')");
    const struct {
        const char* name;
        int type;
        const char* value;
        long size;
    } cases[] = {
        {"a", db::adInteger, "Long(1)", 4},
        {"b", db::adSmallInt, "Integer(2)", 2},
        {"c", db::adUnsignedTinyInt, "Byte(3)", 1},
        {"d", db::adBigInt, "Long(4)", 8},
        {"e", db::adBoolean, "Boolean(True)", 1},
        {"f", db::adCurrency, "Currency(5.5)", 8},
        {"g", db::adCurrency, "Currency(6.25)", 4},
        {"h", db::adDouble, "Double(7.5)", 8},
        {"i", db::adSingle, "Single(8.5)", 4},
        {"j", db::adNumeric, "Currency(9.99)", 19},
        {"k", db::adNumeric, "Currency(10)", 19},
        {"l", db::adDBTimeStamp, "Date(2024-03-07 10:00:00)", 16},
        {"m", db::adDBTimeStamp, "Date(2024-03-07 10:00:00)", 4},
        {"n", db::adChar, "String(\"abc  \")", 5},
        {"o", db::adVarChar, "String(\"def\")", 40},
        {"p", db::adLongVarChar, "String(\"ghi\")", 2147483647},
        {"q", db::adWChar, "String(\"jk \")", 3},
        {"r", db::adVarWChar, "String(\"lmn\")", 30},
        {"s", db::adLongVarWChar, "String(\"opq\")", 1073741823},
    };
    db::Recordset rs(s.cn, "SELECT * FROM tbTipos");
    for (const auto& c : cases) {
        db::Field& f = rs[c.name];
        EXPECT_EQ(f.Type(), c.type) << c.name;
        EXPECT_EQ(Show(f.Value()), c.value) << c.name;
        EXPECT_EQ(f.DefinedSize(), c.size) << c.name;
    }
    EXPECT_EQ(rs["j"].Precision(), 10);
    EXPECT_EQ(rs["j"].NumericScale(), 2);
    EXPECT_EQ(rs["f"].NumericScale(), 4);
    EXPECT_EQ(rs["o"].ActualSize(), 3);
    // Computed columns are typed from what they hold.
    db::Recordset calc(s.cn, "SELECT a * 2 AS x, h * 2 AS y, o + 'x' AS z, DATEADD(dd, 1, l) AS w, COUNT(*) AS n FROM "
                             "tbTipos GROUP BY a, h, o, l");
    EXPECT_EQ(calc["x"].Type(), db::adInteger);
    EXPECT_EQ(calc["y"].Type(), db::adDouble);
    EXPECT_EQ(calc["z"].Type(), db::adVarChar);
    EXPECT_EQ(calc["w"].Type(), db::adDBTimeStamp);
    EXPECT_EQ(calc["n"].Type(), db::adInteger);
}

TEST_F(Recordsets, UpdatableRecordsetsAddChangeAndDeleteRows)
{
    db::Recordset rs(s.cn, "SELECT * FROM tbRecibos WHERE premio > 15 ORDER BY recibo_id", db::adOpenKeyset,
                     db::adLockOptimistic);
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), db::adEditAdd);
    rs["recibo_no"].SetValue("R-5");
    rs["premio"].SetValue(12.345678);
    rs["data_emissao"].SetValue("07-03-2024");
    EXPECT_EQ(Show(rs["premio"].Value()), "Currency(12.3457)");
    rs.Update();
    EXPECT_EQ(Show(rs["recibo_id"].Value()), "Long(5)"); // the new identity, read back after Update
    EXPECT_EQ(Show(rs["pago"].Value()), "Boolean(False)");
    EXPECT_TRUE(rs["created_date"].Value().IsDate());
    EXPECT_EQ(Show(s.Scalar("SELECT @@IDENTITY")), "Currency(5)");
    EXPECT_EQ(s.Rows("SELECT recibo_no, premio, data_emissao FROM tbRecibos WHERE recibo_id = 5"),
              "R-5|12.3457|2024-03-07 00:00:00");

    rs.MoveFirst();
    EXPECT_EQ(Plain(rs["recibo_no"].Value()), "r-2");
    rs["premio"].SetValue(core::Currency(22));
    EXPECT_EQ(Show(rs["premio"].OriginalValue()), "Currency(20)");
    rs.CancelUpdate();
    EXPECT_EQ(Show(rs["premio"].Value()), "Currency(20)");
    rs["premio"].SetValue(core::Currency(21));
    rs.MoveNext(); // leaving the row writes it
    EXPECT_EQ(s.Rows("SELECT premio FROM tbRecibos WHERE recibo_id = 2"), "21");
    EXPECT_EQ(Plain(rs["recibo_no"].Value()), "R-4");
    rs.Delete();
    EXPECT_EQ(ErrorOf([&] { rs["recibo_no"].Value(); }), db::adErrNoCurrentRecord);
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.MoveNext();
    EXPECT_EQ(Plain(rs["recibo_no"].Value()), "R-5");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM tbRecibos WHERE recibo_id = 4"), "0");
    EXPECT_EQ(ErrorOf([&] { rs["recibo_id"].SetValue(9); }), 0); // the row id is read, not written...
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), db::errServerRefused); // ...the server refuses an identity change
    rs.CancelUpdate();
}

TEST_F(Recordsets, OptimisticUpdateFailsWhenAnotherConnectionChangedTheRow)
{
    db::Recordset rs(s.cn, "SELECT * FROM tbRecibos WHERE recibo_id = 1", db::adOpenKeyset, db::adLockOptimistic);
    db::Connection other(s.ConnectionString());
    other.Open();
    other.Execute("UPDATE tbRecibos SET premio = 99 WHERE recibo_id = 1");
    rs["premio"].SetValue(core::Currency(11));
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), db::errRowNotLocated);
    rs.CancelUpdate();
    EXPECT_EQ(s.Rows("SELECT premio FROM tbRecibos WHERE recibo_id = 1"), "99");
    // Values the other connection did not touch may still be written.
    rs["recibo_no"].SetValue("R-1a");
    rs.Update();
    EXPECT_EQ(s.Rows("SELECT recibo_no, premio FROM tbRecibos WHERE recibo_id = 1"), "R-1a|99");
}

TEST_F(Recordsets, ReadOnlyAndJoinedSourcesRefuseChanges)
{
    db::Recordset ro(s.cn, "SELECT * FROM tbRecibos");
    EXPECT_EQ(ErrorOf([&] { ro.AddNew(); }), db::adErrFeatureNotAvailable);
    EXPECT_EQ(ErrorOf([&] { ro["premio"].SetValue(1); }), db::adErrFeatureNotAvailable);
    EXPECT_EQ(ErrorOf([&] { ro.Delete(); }), db::adErrFeatureNotAvailable);
    db::Recordset joined(s.cn, "SELECT a.recibo_no FROM tbRecibos a JOIN tbRecibos b ON a.recibo_id = b.recibo_id",
                         db::adOpenKeyset, db::adLockOptimistic);
    EXPECT_EQ(ErrorOf([&] { joined.AddNew(); }), db::adErrFeatureNotAvailable);
    db::Recordset calc(s.cn, "SELECT recibo_id, premio * 2 AS dobro FROM tbRecibos", db::adOpenKeyset,
                       db::adLockOptimistic);
    EXPECT_EQ(ErrorOf([&] { calc["dobro"].SetValue(1); }), db::adErrFeatureNotAvailable);
}

// Rows are found again by the table's key, also when the statement does not list it.
TEST_F(Recordsets, RowsAreChangedThroughTheirKeyWhenTheStatementDoesNotListIt)
{
    db::Recordset rs(s.cn, "SELECT recibo_no, premio FROM tbRecibos WHERE premio > 15 ORDER BY premio",
                     db::adOpenKeyset, db::adLockOptimistic);
    EXPECT_EQ(rs.Fields().Count(), 2);
    EXPECT_EQ(Plain(rs["recibo_no"].Value()), "r-2");
    rs["premio"].SetValue(core::Currency(21));
    rs.MoveNext();
    EXPECT_EQ(Plain(rs["recibo_no"].Value()), "R-4");
    rs.Delete();
    rs.AddNew();
    rs["recibo_no"].SetValue("R-5");
    rs["premio"].SetValue(core::Currency(50));
    rs.Update();
    rs["premio"].SetValue(core::Currency(55)); // the new row is found by its key too
    rs.Update();
    EXPECT_EQ(Show(rs["premio"].Value()), "Currency(55)");
    EXPECT_EQ(s.Rows("SELECT recibo_id, recibo_no, premio FROM tbRecibos ORDER BY recibo_id"),
              "1|R-1|10.5\n2|r-2|21\n3|Ç-3|NULL\n5|R-5|55");
}

// A table is updatable through its primary key or, lacking one, a unique key; without either
// its rows are read only, whatever the lock asked for.
TEST_F(Recordsets, TablesWithoutAPrimaryOrUniqueKeyAreReadOnly)
{
    const struct {
        const char* create;
        bool updatable;
    } cases[] = {
        {"CREATE TABLE tbChaves (codigo varchar(10) NOT NULL, ramo int NOT NULL, nome varchar(40) NULL, "
         "PRIMARY KEY (codigo, ramo))",
         true},
        {"CREATE TABLE tbChaves (codigo varchar(10) NOT NULL, ramo int NULL, nome varchar(40) NULL, "
         "CONSTRAINT UQ_tbChaves UNIQUE (codigo))",
         true},
        {"CREATE TABLE tbChaves (codigo varchar(10) NOT NULL, ramo int NULL, nome varchar(40) NULL)\n"
         "CREATE UNIQUE INDEX IX_tbChaves ON tbChaves (codigo)",
         true},
        {"CREATE TABLE tbChaves (codigo varchar(10) NOT NULL, ramo int NULL, nome varchar(40) NULL)\n"
         "CREATE INDEX IX_tbChaves ON tbChaves (codigo)",
         false},
        {"CREATE TABLE tbChaves (codigo varchar(10) NOT NULL, ramo int NULL, nome varchar(40) NULL)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.create);
        s.cn.Execute(c.create);
        s.cn.Execute("INSERT INTO tbChaves (codigo, ramo, nome) VALUES ('A', 1, 'um')");
        s.cn.Execute("INSERT INTO tbChaves (codigo, ramo, nome) VALUES ('B', 1, 'dois')");
        {
            db::Recordset rs(s.cn, "SELECT nome FROM tbChaves ORDER BY nome", db::adOpenKeyset, db::adLockOptimistic);
            EXPECT_EQ(Plain(rs["nome"].Value()), "dois");
            if (c.updatable) {
                rs["nome"].SetValue("duas");
                rs.Update();
                rs.MoveNext();
                rs.Delete();
                db::Recordset add(s.cn, "SELECT codigo, ramo, nome FROM tbChaves WHERE 1 = 0", db::adOpenKeyset,
                                  db::adLockOptimistic);
                add.AddNew();
                add["codigo"].SetValue("C");
                add["ramo"].SetValue(2);
                add["nome"].SetValue("três");
                add.Update();
                add["codigo"].SetValue("D"); // a changed key still finds the row after
                add.Update();
                add["nome"].SetValue("quatro");
                add.Update();
                EXPECT_EQ(Plain(add["codigo"].Value()), "D");
                EXPECT_EQ(s.Rows("SELECT codigo, nome FROM tbChaves ORDER BY codigo"), "B|duas\nD|quatro");
            } else {
                EXPECT_EQ(ErrorOf([&] { rs["nome"].SetValue("duas"); }), db::adErrFeatureNotAvailable);
                EXPECT_EQ(ErrorOf([&] { rs.Delete(); }), db::adErrFeatureNotAvailable);
                EXPECT_EQ(ErrorOf([&] { rs.AddNew(); }), db::adErrFeatureNotAvailable);
                EXPECT_EQ(s.Rows("SELECT codigo, nome FROM tbChaves ORDER BY codigo"), "A|um\nB|dois");
            }
        }
        s.cn.Execute("DROP TABLE tbChaves");
    }
}

TEST_F(Recordsets, FindSearchesFromTheCurrentRow)
{
    db::Recordset rs(s.cn, "SELECT * FROM tbRecibos ORDER BY recibo_id", db::adOpenStatic);
    rs.Find("recibo_no = 'R-2'");
    EXPECT_EQ(Plain(rs["recibo_id"].Value()), "2");
    rs.Find("recibo_no LIKE 'r*'", 1);
    EXPECT_EQ(Plain(rs["recibo_id"].Value()), "4");
    rs.Find("premio > 15", 0, db::adSearchBackward);
    EXPECT_EQ(Plain(rs["recibo_id"].Value()), "4");
    rs.Find("premio < 15", 1, db::adSearchBackward);
    EXPECT_EQ(Plain(rs["recibo_id"].Value()), "1");
    rs.Find("data_emissao = #02/15/2024#", 0, db::adSearchForward, rs.Bookmark());
    EXPECT_EQ(Plain(rs["recibo_id"].Value()), "2");
    rs.Find("recibo_no = 'ç-3'");
    EXPECT_EQ(Plain(rs["recibo_id"].Value()), "3");
    rs.Find("recibo_no = 'nada'");
    EXPECT_TRUE(rs.EOF());
    rs.MoveLast();
    rs.Find("premio = NULL", 0, db::adSearchBackward);
    EXPECT_EQ(Plain(rs["recibo_id"].Value()), "3");
    rs.Find("premio = 1000", 0, db::adSearchBackward);
    EXPECT_TRUE(rs.BOF());
    EXPECT_EQ(ErrorOf([&] { rs.Find("premio = 1 AND pago = 1"); }), db::adErrInvalidArgument);
    EXPECT_EQ(ErrorOf([&] { rs.Find("nada = 1"); }), db::adErrItemNotFound);
}

TEST_F(Recordsets, FilterAndSortChangeTheRowsShown)
{
    db::Recordset rs(s.cn, "SELECT * FROM tbRecibos", db::adOpenStatic);
    rs.SetFilter(core::Variant("pago = 1 OR (premio >= 20 AND recibo_no LIKE 'r%')"));
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(Walk(rs), "R-1,r-2,R-4");
    rs.SetSort("premio DESC");
    EXPECT_EQ(Walk(rs), "R-4,r-2,R-1");
    rs.SetFilter(core::Variant(long(db::adFilterNone)));
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.SetSort("recibo_no");
    EXPECT_EQ(Walk(rs), "Ç-3,R-1,r-2,R-4");
    rs.SetSort("");
    EXPECT_EQ(Walk(rs), "R-1,r-2,Ç-3,R-4");
    EXPECT_EQ(ErrorOf([&] { rs.SetFilter(core::Variant("premio ~ 3")); }), db::adErrInvalidArgument);
    EXPECT_EQ(ErrorOf([&] { rs.SetSort("nada"); }), db::adErrItemNotFound);
}

TEST_F(Recordsets, RequeryCloseAndStateFollowTheSource)
{
    db::Recordset edit(s.cn, "SELECT * FROM tbRecibos", db::adOpenKeyset, db::adLockOptimistic);
    edit["premio"].SetValue(1);
    EXPECT_EQ(ErrorOf([&] { edit.Requery(); }), db::adErrIllegalOperation);
    edit.CancelUpdate();

    db::Recordset rs(s.cn, "SELECT * FROM tbRecibos WHERE pago = 1");
    EXPECT_EQ(rs.State(), db::adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 2);
    s.cn.Execute("UPDATE tbRecibos SET pago = 1");
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.Close();
    EXPECT_EQ(rs.State(), db::adStateClosed);
    EXPECT_EQ(ErrorOf([&] { rs.EOF(); }), db::adErrObjectClosed);
    EXPECT_EQ(ErrorOf([&] { rs.Close(); }), db::adErrObjectClosed);
    rs.Open("SELECT * FROM tbRecibos", s.cn);
    EXPECT_EQ(ErrorOf([&] { rs.Open("SELECT 1", s.cn); }), db::adErrObjectOpen);
    db::Recordset none(s.cn, "UPDATE tbRecibos SET pago = 0");
    EXPECT_EQ(none.State(), db::adStateClosed);
    db::Recordset table(s.cn, "tbRecibos", db::adOpenStatic, db::adLockReadOnly, db::adCmdTable);
    EXPECT_EQ(table.RecordCount(), 4);
}

TEST_F(Recordsets, ARecordsetLetGoLeavesNothingToTheNextOne)
{
    // What recordsets let go of is kept for the next ones opened: none of a filter, a sort, an edit,
    // a lock, fields or rows comes with it.
    {
        db::Recordset edit(s.cn, "SELECT * FROM tbRecibos", db::adOpenKeyset, db::adLockOptimistic);
        edit.SetFilter(core::Variant("pago = 1"));
        edit.SetSort("premio DESC");
        edit["premio"].SetValue(1);
        db::Recordset texts(s.cn, "SELECT recibo_no, data_emissao FROM tbRecibos ORDER BY recibo_id");
        EXPECT_EQ(Walk(texts), "R-1,r-2,Ç-3,R-4");
    }
    db::Recordset numbers(s.cn, "SELECT recibo_id, premio FROM tbRecibos WHERE recibo_id < 3 ORDER BY recibo_id");
    db::Recordset names(s.cn, "SELECT premio, recibo_no FROM tbRecibos WHERE recibo_id > 1 ORDER BY recibo_id");
    for (db::Recordset* rs : {&numbers, &names}) {
        EXPECT_EQ(rs->Filter(), "");
        EXPECT_EQ(rs->Sort(), "");
        EXPECT_EQ(rs->EditMode(), db::adEditNone);
        EXPECT_EQ(rs->LockType(), db::adLockReadOnly);
        EXPECT_EQ(rs->CursorType(), db::adOpenForwardOnly);
        EXPECT_EQ(rs->Fields().Count(), 2);
        EXPECT_EQ(ErrorOf([&] { rs->Fields("data_emissao"); }), db::adErrItemNotFound);
    }
    EXPECT_EQ(Walk(numbers, "premio"), "10.5,20");
    EXPECT_EQ(Walk(names), "r-2,Ç-3,R-4");
    // A recordset closed and opened again reads the new statement's fields and rows.
    names.Close();
    names.Open("SELECT recibo_no FROM tbRecibos WHERE recibo_id = 4", s.cn);
    EXPECT_EQ(names.Fields().Count(), 1);
    EXPECT_EQ(Walk(names), "R-4");
}

TEST_F(Recordsets, RowsStayReadableAfterTheConnectionCloses)
{
    db::Recordset rs(s.cn, "SELECT recibo_no FROM tbRecibos ORDER BY recibo_id");
    s.cn.Close();
    EXPECT_EQ(Walk(rs), "R-1,r-2,Ç-3,R-4");
    EXPECT_EQ(ErrorOf([&] { rs.Requery(); }), db::adErrInvalidConnection);
}

TEST_F(Recordsets, TextsHoldingNulCharactersComeBackWhole)
{
    // A picture kept as text: NULs, and characters beyond ASCII, anywhere in it.
    const std::string picture("\xc3\xbf\xc3\x98\0\0\x10JFIF\0\xc2\x81\xe2\x82\xac end", 19);
    s.cn.Execute("CREATE TABLE tbModelos (modelo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, code text NULL, "
                 "nome varchar(50) NULL)");
    {
        db::Recordset add(s.cn, "SELECT * FROM tbModelos WHERE 1 = 0", db::adOpenKeyset, db::adLockOptimistic);
        add.AddNew();
        add["code"].SetValue(core::Variant(picture));
        add["nome"].SetValue(core::Variant(std::string("a\0b", 3)));
        add.Update();
        EXPECT_EQ(add["code"].Value().StringRef(), picture) << "read back after Update";
    }
    db::Recordset rs(s.cn, "SELECT code, nome FROM tbModelos");
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs["code"].Value().StringRef(), picture);
    EXPECT_EQ(rs["nome"].Value().StringRef(), std::string("a\0b", 3));

    db::Recordset edit(s.cn, "SELECT * FROM tbModelos", db::adOpenKeyset, db::adLockOptimistic);
    edit["code"].SetValue(core::Variant(picture + picture));
    edit.Update();
    db::Recordset again(s.cn, "SELECT code FROM tbModelos WHERE code IS NOT NULL");
    EXPECT_EQ(again["code"].Value().StringRef(), picture + picture);
}
