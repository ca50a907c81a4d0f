// ALTER TABLE … ALTER COLUMN as the server runs it: the column takes its new type and nullability,
// every stored value is converted or the whole change is refused, and what stands on the table
// (identity, defaults, indexes, views) stays.
#include "TestServer.h"

#include "db/testing/PgCluster.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class AlterColumn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s.cn.Execute(
            "CREATE TABLE tbBem (bem_id int IDENTITY(1,1) PRIMARY KEY, ano int NULL, matricula varchar(20) NULL,"
            " valor money NOT NULL DEFAULT 1.5, codigo varchar(10) NULL DEFAULT '7', lugares int NULL)");
        s.cn.Execute("CREATE UNIQUE INDEX ix_ano ON tbBem (ano)");
        s.cn.Execute("CREATE UNIQUE INDEX ix_matricula ON tbBem (matricula)");
        s.cn.Execute("CREATE VIEW vwBem AS SELECT bem_id, ano, valor FROM tbBem");
        s.cn.Execute(
            "INSERT INTO tbBem (ano, matricula, valor, codigo, lugares) VALUES (2019, 'AA-00-01', 10.25, '12', 5)");
        s.cn.Execute(
            "INSERT INTO tbBem (ano, matricula, valor, codigo, lugares) VALUES (NULL, 'BB-00-02', 3, 'CH 12', NULL)");
    }

    // The first column of every row as "type:value", rows joined by ", ".
    std::string Column(const std::string& sql)
    {
        db::Recordset rs = s.cn.Execute(sql);
        std::string out;
        for (; !rs.EOF(); rs.MoveNext())
            out += (out.empty() ? "" : ", ") + std::to_string(int(rs.Fields(0L).Type())) + ":" +
                   dbtest::Show(rs.Fields(0L).Value());
        return out;
    }
    std::string Error(const std::string& sql) { return dbtest::ErrorOf(s.cn, sql); }

    dbtest::TestServer s;
};

} // namespace

TEST_F(AlterColumn, ValuesAreConvertedToTheNewType)
{
    const struct
    {
        const char* alter;
        const char* read;
        std::string shown;
    } cases[] = {
        {"ALTER TABLE tbBem ALTER COLUMN ano varchar(10) NULL", "SELECT ano FROM tbBem ORDER BY bem_id",
         std::to_string(db::adVarChar) + ":String(\"2019\"), " + std::to_string(db::adVarChar) + ":Null"},
        {"ALTER TABLE tbBem ALTER COLUMN codigo int NULL", "SELECT codigo FROM tbBem WHERE bem_id = 1",
         std::to_string(db::adInteger) + ":Long(12)"},
        {"ALTER TABLE tbBem ALTER COLUMN valor decimal(10,2) NOT NULL", "SELECT valor FROM tbBem ORDER BY bem_id",
         std::to_string(db::adNumeric) + ":Currency(10.25), " + std::to_string(db::adNumeric) + ":Currency(3)"},
        {"ALTER TABLE tbBem ALTER COLUMN lugares money NULL", "SELECT lugares FROM tbBem ORDER BY bem_id",
         std::to_string(db::adCurrency) + ":Currency(5), " + std::to_string(db::adCurrency) + ":Null"},
        {"ALTER TABLE tbBem ALTER COLUMN lugares int NULL", "SELECT lugares * 2 FROM tbBem WHERE bem_id = 1",
         std::to_string(db::adInteger) + ":Long(10)"},
        {"ALTER TABLE tbBem ALTER COLUMN matricula varchar(8) NULL", "SELECT matricula FROM tbBem WHERE bem_id = 2",
         std::to_string(db::adVarChar) + ":String(\"BB-00-02\")"},
    };
    s.cn.Execute("UPDATE tbBem SET codigo = '0' WHERE bem_id = 2");
    for (const auto& c : cases) {
        Column(c.read); // read once before: what was prepared then describes the old type
        s.cn.Execute(c.alter);
        EXPECT_EQ(Column(c.read), c.shown) << c.alter;
    }
    // The year is text now: what is typed comes back as typed, and a batch uses the new type at once.
    EXPECT_EQ(s.Rows("UPDATE tbBem SET ano = '2019/20' WHERE bem_id = 1\nSELECT ano FROM tbBem WHERE bem_id = 1"),
              "2019/20");
    // Sums over the converted money stay exact.
    EXPECT_EQ(s.Rows("SELECT SUM(valor) FROM tbBem"), "13.25");
}

TEST_F(AlterColumn, AValueThatDoesNotConvertLeavesTheTableAsItWas)
{
    EXPECT_EQ(Error("ALTER TABLE tbBem ALTER COLUMN codigo int NULL"),
              std::to_string(db::errServerRefused) +
                  "/245: Conversion failed when converting the varchar value 'CH 12' to data type int.");
    EXPECT_EQ(Column("SELECT codigo FROM tbBem ORDER BY bem_id"), std::to_string(db::adVarChar) + ":String(\"12\"), " +
                                                                      std::to_string(db::adVarChar) +
                                                                      ":String(\"CH 12\")");
    EXPECT_NE(Error("ALTER TABLE tbBem ALTER COLUMN matricula varchar(5) NULL").find("/8152:"), std::string::npos);
    EXPECT_EQ(s.Rows("SELECT matricula FROM tbBem WHERE bem_id = 1"), "AA-00-01");
    EXPECT_NE(Error("ALTER TABLE tbBem ALTER COLUMN falta int NULL").find("/4924:"), std::string::npos);
    EXPECT_NE(Error("ALTER TABLE tbBem ALTER COLUMN bem_id bigint NOT NULL").find("/4928:"), std::string::npos);
}

TEST_F(AlterColumn, NullAndNotNull)
{
    EXPECT_NE(Error("ALTER TABLE tbBem ALTER COLUMN ano int NOT NULL").find("/515:"), std::string::npos);
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM tbBem WHERE ano IS NULL"), "1");
    s.cn.Execute("UPDATE tbBem SET ano = 2001 WHERE ano IS NULL");
    s.cn.Execute("ALTER TABLE tbBem ALTER COLUMN ano int NOT NULL");
    EXPECT_NE(Error("INSERT INTO tbBem (ano) VALUES (NULL)").find("/515:"), std::string::npos);
    s.cn.Execute("ALTER TABLE tbBem ALTER COLUMN ano int NULL");
    EXPECT_EQ(Error("INSERT INTO tbBem (ano, matricula) VALUES (NULL, 'CC')"), "");
}

TEST_F(AlterColumn, IdentityDefaultsIndexesAndViewsStay)
{
    s.cn.Execute("ALTER TABLE tbBem ALTER COLUMN ano varchar(10) NULL");
    s.cn.Execute("ALTER TABLE tbBem ALTER COLUMN valor decimal(10,2) NOT NULL");
    s.cn.Execute("ALTER TABLE tbBem ALTER COLUMN codigo varchar(30) NULL");
    // Identity and defaults: the next row numbers itself and takes both defaults in the new types.
    EXPECT_EQ(s.Rows("INSERT INTO tbBem (ano, matricula) VALUES ('2020', 'DD')\nSELECT @@IDENTITY"), "3");
    EXPECT_EQ(Column("SELECT valor FROM tbBem WHERE bem_id = 3"), std::to_string(db::adNumeric) + ":Currency(1.5)");
    EXPECT_EQ(s.Rows("SELECT codigo FROM tbBem WHERE bem_id = 3"), "7");
    // Both unique indexes still refuse a second equal value, the altered column's included.
    EXPECT_NE(Error("INSERT INTO tbBem (ano, matricula) VALUES ('2019', 'EE')").find("/2627:"), std::string::npos);
    EXPECT_NE(Error("INSERT INTO tbBem (ano, matricula) VALUES ('1999', 'DD')").find("/2627:"), std::string::npos);
    // The view reads the column in its new type.
    EXPECT_EQ(Column("SELECT ano FROM vwBem WHERE bem_id = 1"), std::to_string(db::adVarChar) + ":String(\"2019\")");
    EXPECT_EQ(s.Rows("SELECT SUM(valor) FROM vwBem"), "14.75");
}

TEST_F(AlterColumn, OtherConnectionsSeeTheNewTypeAndARollbackUndoesIt)
{
    db::Connection other;
    other.Open(s.ConnectionString());
    EXPECT_EQ(other.Execute("SELECT ano FROM tbBem WHERE bem_id = 1").Fields(0L).Type(), db::adInteger);
    s.cn.BeginTrans();
    s.cn.Execute("ALTER TABLE tbBem ALTER COLUMN ano varchar(10) NULL");
    s.cn.Execute("UPDATE tbBem SET ano = 'dois mil' WHERE bem_id = 1");
    EXPECT_EQ(s.Rows("SELECT ano FROM tbBem WHERE bem_id = 1"), "dois mil");
    s.cn.RollbackTrans();
    EXPECT_EQ(Column("SELECT ano FROM tbBem ORDER BY bem_id"),
              std::to_string(db::adInteger) + ":Long(2019), " + std::to_string(db::adInteger) + ":Null");
    s.cn.Execute("BEGIN TRAN\nALTER TABLE tbBem ALTER COLUMN ano varchar(10) NULL\nCOMMIT");
    EXPECT_EQ(Column("SELECT ano FROM tbBem WHERE bem_id = 1"), std::to_string(db::adVarChar) + ":String(\"2019\")");
    // A connection learns of another's commit when it next reads: from then on it has the new type.
    other.Execute("SELECT COUNT(*) FROM tbBem");
    EXPECT_EQ(other.Execute("SELECT ano FROM tbBem WHERE bem_id = 1").Fields(0L).Type(), db::adVarChar);
}

TEST_F(AlterColumn, ADroppedTableLeavesItsViewsToTheNextTableOfItsName)
{
    s.cn.Execute("CREATE VIEW vwBemAno AS SELECT ano FROM vwBem WHERE ano IS NOT NULL");
    // Undone with its transaction, the drop leaves the views as they were.
    s.cn.BeginTrans();
    s.cn.Execute("DROP TABLE tbBem");
    s.cn.RollbackTrans();
    EXPECT_EQ(Column("SELECT ano FROM vwBemAno"), std::to_string(db::adInteger) + ":Long(2019)");

    s.cn.Execute("DROP TABLE tbBem");
    EXPECT_NE(Error("SELECT ano FROM vwBemAno").find("/208:"), std::string::npos) << Error("SELECT ano FROM vwBemAno");
    s.cn.Execute("CREATE TABLE tbBem (bem_id int IDENTITY(1,1) PRIMARY KEY, ano int NULL, valor money NOT NULL)");
    s.cn.Execute("INSERT INTO tbBem (ano, valor) VALUES (2024, 2)");
    s.cn.Execute("INSERT INTO tbBem (ano, valor) VALUES (NULL, 3)");
    EXPECT_EQ(Column("SELECT ano FROM vwBemAno"), std::to_string(db::adInteger) + ":Long(2024)");
    EXPECT_EQ(Column("SELECT valor FROM vwBem ORDER BY bem_id"),
              std::to_string(db::adCurrency) + ":Currency(2), " + std::to_string(db::adCurrency) + ":Currency(3)");
}

// A default is converted from its T-SQL as the server reads it when a row takes it: the money
// default 1.5 becomes the text 1.5 (its stored money value would give 1.50), the text default of a
// date stays the text it was written as.
TEST_F(AlterColumn, DefaultsAreConvertedAsTheValuesAre)
{
    s.cn.Execute("CREATE TABLE tbPadrao (id int IDENTITY(1,1) PRIMARY KEY, v money NULL DEFAULT 1.5,"
                 " t varchar(10) NULL DEFAULT ('15'), d datetime NULL DEFAULT GETDATE(),"
                 " dt datetime NULL DEFAULT '20240307', nome nvarchar(20) NULL DEFAULT N'ação',"
                 " x varchar(10) NULL DEFAULT 'abc', sinal varchar(10) NULL DEFAULT 'a*/b\\', marca int NULL)");
    const core::DateTime now = core::FromCivil({2024, 3, 7, 16, 45, 0});
    s.PinServerClock(&now);
    const std::string newRow = " FROM tbPadrao WHERE id = (SELECT MAX(id) FROM tbPadrao)";
    const struct
    {
        const char* alter;
        const char* column;
        std::string error; // "" when the change is made
        std::string shown; // the column of a row that takes its default, after the change
    } cases[] = {
        {"ALTER TABLE tbPadrao ALTER COLUMN v varchar(10) NULL", "v", "",
         std::to_string(db::adVarChar) + ":String(\"1.5\")"},
        {"ALTER TABLE tbPadrao ALTER COLUMN t int NULL", "t", "", std::to_string(db::adInteger) + ":Long(15)"},
        {"ALTER TABLE tbPadrao ALTER COLUMN d smalldatetime NULL", "d", "",
         std::to_string(db::adDBTimeStamp) + ":Date(2024-03-07 16:45:00)"},
        {"ALTER TABLE tbPadrao ALTER COLUMN dt varchar(20) NULL", "dt", "",
         std::to_string(db::adVarChar) + ":String(\"20240307\")"},
        {"ALTER TABLE tbPadrao ALTER COLUMN nome varchar(20) NULL", "nome", "",
         std::to_string(db::adVarChar) + ":String(\"ação\")"},
        {"ALTER TABLE tbPadrao ALTER COLUMN sinal nvarchar(10) NULL", "sinal", "",
         std::to_string(db::adVarWChar) + ":String(\"a*/b\\\")"},
        {"ALTER TABLE tbPadrao ALTER COLUMN x int NULL", "x",
         std::to_string(db::errServerRefused) +
             "/245: Conversion failed when converting the varchar value 'abc' to data type int.",
         std::to_string(db::adVarChar) + ":String(\"abc\")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Error(c.alter), c.error) << c.alter;
        s.cn.Execute("INSERT INTO tbPadrao (marca) VALUES (1)");
        EXPECT_EQ(Column(std::string("SELECT ") + c.column + newRow), c.shown) << c.alter;
    }
    s.PinServerClock(nullptr);
}

// A catalog made before columns kept their defaults' T-SQL: the default the catalog holds is converted.
TEST_F(AlterColumn, DefaultsOfAnEarlierCatalogAreConvertedToo)
{
    s.cn.Close();
    if (s.pg) {
        s.pg->Psql("COMMENT ON COLUMN \"tbBem\".\"valor\" IS NULL; COMMENT ON COLUMN \"tbBem\".\"codigo\" IS NULL");
    } else {
        sqlite3* raw = nullptr;
        sqlite3_open((s.home.Path() + "/servers/Teste/Livro.db").c_str(), &raw);
        const char* strip = "PRAGMA writable_schema = ON;"
                            " UPDATE sqlite_schema SET sql = replace(replace(sql, '/*lumeno:default 1.5*/ ', ''),"
                            " '/*lumeno:default ''7''*/ ', '') WHERE name = 'tbBem';"
                            " PRAGMA writable_schema = RESET;";
        ASSERT_EQ(sqlite3_exec(raw, strip, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        // Connections still open read the catalog again; none of the table's defaults keeps T-SQL.
        int version = 0, kept = -1;
        auto intOf = [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::atoi(values[0]);
            return 0;
        };
        sqlite3_exec(raw, "PRAGMA schema_version", intOf, &version, nullptr);
        sqlite3_exec(raw, ("PRAGMA schema_version = " + std::to_string(version + 1)).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "SELECT instr(sql, 'lumeno:default') FROM sqlite_schema WHERE name = 'tbBem'", intOf, &kept,
                     nullptr);
        sqlite3_close(raw);
        ASSERT_EQ(kept, 0);
    }
    s.cn.Open(s.ConnectionString());
    ASSERT_EQ(s.Rows("SELECT COUNT(*) FROM tbBem"), "2");
    s.cn.Execute("UPDATE tbBem SET codigo = '0' WHERE bem_id = 2");
    s.cn.Execute("ALTER TABLE tbBem ALTER COLUMN codigo int NULL");
    s.cn.Execute("ALTER TABLE tbBem ALTER COLUMN valor decimal(10,2) NOT NULL");
    s.cn.Execute("INSERT INTO tbBem (ano, matricula) VALUES (2020, 'DD')");
    EXPECT_EQ(Column("SELECT codigo FROM tbBem WHERE bem_id = 3"), std::to_string(db::adInteger) + ":Long(7)");
    EXPECT_EQ(Column("SELECT valor FROM tbBem WHERE bem_id = 3"), std::to_string(db::adNumeric) + ":Currency(1.5)");
}
