// Money and decimals as the server keeps them: exact whole numbers of their scale, with the server's
// result types, rounding and range errors. Each case gives the statement and the column as the
// server returns it: its type and its value written with the type's decimals.
#include "TestServer.h"

#include "platform/core/Currency.h"
#include "platform/db/Command.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/Server.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <random>

namespace {

// "money 0.9999", "numeric(16,13) 2.5000000000000", "int 3", "NULL".
std::string AsServerShows(db::Field& f)
{
    std::string type;
    switch (f.Type()) {
    case db::adCurrency: type = f.DefinedSize() == 4 ? "smallmoney" : "money"; break;
    case db::adNumeric:
        type = "numeric(" + std::to_string(f.Precision()) + "," + std::to_string(f.NumericScale()) + ")";
        break;
    case db::adInteger: type = "int"; break;
    case db::adBigInt: type = "bigint"; break;
    case db::adDouble: type = "float"; break;
    case db::adBoolean: type = "bit"; break;
    default: type = "text"; break;
    }
    const core::Variant v = f.Value();
    if (v.IsNull()) return type + " NULL";
    const int scale = f.Type() == db::adCurrency ? 4 : f.NumericScale();
    std::string value;
    if (v.IsCurrency()) {
        const long long raw = v.CurrencyValue().Raw();
        char buf[48];
        const unsigned long long a = raw < 0 ? 0ULL - static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw);
        std::snprintf(buf, sizeof buf, "%s%llu.%04llu", raw < 0 ? "-" : "", a / 10000, a % 10000);
        value = buf;
        if (scale < 4) value.resize(value.size() - std::size_t(4 - scale) - (scale == 0 ? 1 : 0));
        if (scale > 4) value.append(std::size_t(scale - 4), '0');
    } else if (f.Type() == db::adNumeric || f.Type() == db::adDouble) {
        char buf[96];
        if (f.Type() == db::adNumeric)
            std::snprintf(buf, sizeof buf, "%.*f", scale, v.NumberValue());
        else
            std::snprintf(buf, sizeof buf, "%.15g", v.NumberValue());
        value = buf;
    } else {
        value = dbtest::Plain(v);
    }
    return type + " " + value;
}

struct Case {
    const char* sql;
    const char* expected;
};

class ExactNumbers : public ::testing::Test
{
protected:
    dbtest::TestServer s;

    void SetUp() override
    {
        s.cn.Execute("CREATE TABLE tbValores (id int IDENTITY(1,1) PRIMARY KEY, premio money NULL, taxa decimal(18,2) NULL,"
                     " pequeno smallmoney NULL, ativo bit NULL, n int NULL, f float NULL)");
        s.cn.Execute("INSERT INTO tbValores (premio, taxa, pequeno, ativo, n, f) VALUES (0.10, 0.10, 0.10, 1, 2000000000, 0.1)");
        s.cn.Execute("INSERT INTO tbValores (premio, taxa, pequeno, ativo, n, f) VALUES (-12.3456, 2.35, 1, 0, 2000000000, 2)");
        s.cn.Execute("INSERT INTO tbValores (premio, taxa, pequeno, ativo, n, f) VALUES (100, 100, NULL, 1, 1, NULL)");
    }

    std::string Shown(const std::string& sql)
    {
        db::Recordset rs = s.cn.Execute(sql);
        if (rs.EOF()) return "no row";
        return AsServerShows(rs.Fields(0L));
    }
    std::string Error(const std::string& sql) { return dbtest::ErrorOf(s.cn, sql); }
    void Expect(std::initializer_list<Case> cases)
    {
        for (const auto& c : cases) EXPECT_EQ(Shown(c.sql), c.expected) << c.sql;
    }
};


} // namespace

TEST_F(ExactNumbers, MoneyAndDecimalArithmeticFollowTheServersTypes)
{
    Expect({
              {"SELECT CAST(1 AS money) / 3 * 3", "money 0.9999"},
              {"SELECT CAST(0.1 AS money) + CAST(0.2 AS money)", "money 0.3000"},
              {"SELECT CASE WHEN CAST(0.1 AS money) + CAST(0.2 AS money) = CAST(0.3 AS money) THEN 1 ELSE 0 END", "int 1"},
              {"SELECT CAST(7 AS money) / CAST(2 AS money)", "money 3.5000"},
              {"SELECT CAST(2 AS money) / 3", "money 0.6667"},
              {"SELECT CAST(10 AS smallmoney) * 2", "smallmoney 20.0000"},
              {"SELECT 0.1 + 0.2", "numeric(2,1) 0.3"},
              {"SELECT 1.5 * 2.25", "numeric(6,3) 3.375"},
              {"SELECT CAST(10 AS decimal(5,2)) / 4", "numeric(16,13) 2.5000000000000"},
              {"SELECT CAST(2.5 AS decimal(4,1)) * CAST(2 AS money)", "numeric(24,5) 5.00000"},
              {"SELECT CAST(1 AS money) * 1.5e0", "float 1.5"},
              {"SELECT CAST(123.456 AS numeric(5,2))", "numeric(5,2) 123.46"},
              {"SELECT CAST(-123.455 AS numeric(5,2))", "numeric(5,2) -123.46"},
              {"SELECT CAST('7.125' AS money)", "money 7.1250"},
              {"SELECT CAST(1.23456789 AS money)", "money 1.2346"},
              {"SELECT ROUND(CAST(2.345 AS decimal(10,3)), 2)", "numeric(10,3) 2.350"},
              {"SELECT ROUND(CAST(12.3456 AS money), 2)", "money 12.3500"},
              {"SELECT ROUND(CAST(-2.5 AS decimal(3,1)), 0)", "numeric(3,1) -3.0"},
              {"SELECT ROUND(CAST(2.99 AS decimal(4,2)), 1, 1)", "numeric(4,2) 2.90"},
              {"SELECT ABS(CAST(-2.5 AS money))", "money 2.5000"},
              {"SELECT FLOOR(CAST(-2.5 AS decimal(5,1)))", "numeric(5,0) -3"},
              {"SELECT CEILING(CAST(2.1 AS money))", "money 3.0000"},
              {"SELECT -CAST(1.5 AS money)", "money -1.5000"},
              // More leading zeros in the fraction than the fast path's powers of ten.
              {"SELECT CAST(0.00000000000000000025 * 4 AS float)", "float 1e-18"},
    });
    EXPECT_EQ(Shown("SELECT CAST(1 AS decimal(18,2)) / CAST(3 AS decimal(18,2))").substr(0, 14), "numeric(38,20)");
    EXPECT_EQ(dbtest::Show(s.Scalar("SELECT CAST(CAST(1 AS decimal(18,2)) / CAST(3 AS decimal(18,2)) AS varchar(40))")),
              "String(\"0.33333333333333333333\")");
    // The text of a decimal keeps its scale; money shows two decimals.
    EXPECT_EQ(dbtest::Show(s.Scalar("SELECT CAST(CAST(1.5 AS decimal(6,3)) AS varchar(20))")), "String(\"1.500\")");
    EXPECT_EQ(dbtest::Show(s.Scalar("SELECT CAST(CAST(1234.5678 AS money) AS varchar(20))")), "String(\"1234.57\")");
    EXPECT_EQ(dbtest::Show(s.Scalar("SELECT CONVERT(varchar(20), CAST(1234.5678 AS money), 1)")), "String(\"1,234.57\")");
}

TEST_F(ExactNumbers, ColumnsSumCompareSortAndGroupExactly)
{
    Expect({
              {"SELECT SUM(premio) FROM tbValores", "money 87.7544"},
              {"SELECT AVG(premio) FROM tbValores", "money 29.2515"},
              {"SELECT SUM(taxa) FROM tbValores", "numeric(38,2) 102.45"},
              {"SELECT AVG(taxa) FROM tbValores", "numeric(38,6) 34.150000"},
              {"SELECT MIN(premio) FROM tbValores", "money -12.3456"},
              {"SELECT MAX(taxa) FROM tbValores", "numeric(18,2) 100.00"},
              {"SELECT SUM(pequeno) FROM tbValores", "money 1.1000"},
              {"SELECT COUNT(*) FROM tbValores WHERE premio > 0.1", "int 1"},
              {"SELECT COUNT(*) FROM tbValores WHERE premio >= 0.1", "int 2"},
              {"SELECT COUNT(*) FROM tbValores WHERE premio = 0.10", "int 1"},
              {"SELECT COUNT(*) FROM tbValores WHERE taxa = premio", "int 2"},
              {"SELECT COUNT(*) FROM tbValores WHERE premio BETWEEN -12.3456 AND 0.1", "int 2"},
              {"SELECT COUNT(*) FROM tbValores WHERE premio IN (100, 0.1)", "int 2"},
              {"SELECT COUNT(*) FROM tbValores WHERE taxa < 2.351", "int 2"},
        {"SELECT COUNT(*) FROM tbValores WHERE taxa > 2.349", "int 2"},
        {"SELECT COUNT(*) FROM tbValores WHERE taxa > 2.351", "int 1"},
              {"SELECT COUNT(*) FROM tbValores WHERE premio * 2 > f", "int 1"},
              {"SELECT TOP 1 premio FROM tbValores ORDER BY premio", "money -12.3456"},
              {"SELECT TOP 1 premio FROM tbValores ORDER BY premio DESC", "money 100.0000"},
    });
    s.cn.Execute("INSERT INTO tbValores (premio) VALUES (0.1)");
    EXPECT_EQ(s.Rows("SELECT premio, COUNT(*) FROM tbValores GROUP BY premio ORDER BY premio"),
              "-12.3456|1\n0.1|2\n100|1");
}

TEST_F(ExactNumbers, ValuesOutsideTheTypeFailAndAreNeverStored)
{
    const char* overflow[] = {
        "INSERT INTO tbValores (premio) VALUES (1e30)",
        "INSERT INTO tbValores (premio) VALUES (922337203685477.5808)",
        "INSERT INTO tbValores (premio) VALUES (-922337203685477.5809)",
        "INSERT INTO tbValores (pequeno) VALUES (214748.3648)",
        "INSERT INTO tbValores (taxa) VALUES (12345678901234567.5)",
        "UPDATE tbValores SET taxa = taxa * 100000000000000000",
        "UPDATE tbValores SET premio = premio * 1e30",
        "SELECT CAST(1234.5 AS numeric(5,2))",
        "SELECT SUM(n) FROM tbValores",
        "SELECT CAST(922337203685477 AS money) * 10",
    };
    for (const char* sql : overflow) EXPECT_NE(Error(sql).find("/8115: Arithmetic overflow"), std::string::npos) << sql;
    EXPECT_EQ(s.Rows("SELECT COUNT(*), SUM(premio), SUM(taxa) FROM tbValores"), "3|87.7544|102.45");
    EXPECT_EQ(s.Rows("SELECT * FROM tbValores WHERE id = 1"), "1|0.1|0.1|0.1|True|2000000000|0.10000000000000001");
    s.cn.Execute("INSERT INTO tbValores (premio, pequeno) VALUES (922337203685477.5807, -214748.3648)");
    EXPECT_EQ(Shown("SELECT MAX(premio) FROM tbValores"), "money 922337203685477.5807");
    EXPECT_NE(Error("SELECT SUM(ativo) FROM tbValores").find("/8117: Operand data type bit is invalid for sum operator."),
              std::string::npos);
    EXPECT_NE(Error("SELECT AVG(ativo) FROM tbValores").find("/8117: Operand data type bit is invalid for avg operator."),
              std::string::npos);
}

TEST_F(ExactNumbers, IsNullCoalesceAndNullIfTakeTheServersTypes)
{
    Expect({
              {"SELECT ISNULL(CAST(NULL AS int), 2.7)", "int 2"},
              {"SELECT ISNULL(CAST(NULL AS money), 2)", "money 2.0000"},
              {"SELECT ISNULL(premio, 0) FROM tbValores WHERE id = 1", "money 0.1000"},
              {"SELECT ISNULL(pequeno, 1.23456) FROM tbValores WHERE id = 3", "smallmoney 1.2346"},
              {"SELECT COALESCE(NULL, 1, 2.5)", "numeric(11,1) 1.0"},
              {"SELECT COALESCE(CAST(NULL AS money), 2)", "money 2.0000"},
              {"SELECT COALESCE(pequeno, premio) FROM tbValores WHERE id = 3", "money 100.0000"},
              {"SELECT NULLIF(CAST(1 AS money), 1)", "money NULL"},
              {"SELECT NULLIF(CAST(2.50 AS decimal(4,2)), 2.5)", "numeric(4,2) NULL"},
              {"SELECT NULLIF(CAST(2.50 AS decimal(4,2)), 2.51)", "numeric(4,2) 2.50"},
              {"SELECT CASE WHEN id = 1 THEN premio ELSE 1 END FROM tbValores WHERE id = 3", "money 1.0000"},
    });
    // ISNULL cuts the replacement to the first argument's length.
    EXPECT_EQ(dbtest::Show(s.Scalar("SELECT ISNULL(CAST(NULL AS varchar(3)), 'abcdef')")), "String(\"abc\")");
}

TEST_F(ExactNumbers, IdentitiesAreWholeNumeric38)
{
    s.cn.Execute("INSERT INTO tbValores (premio) VALUES (1)");
    Expect({
              {"SELECT @@IDENTITY", "numeric(38,0) 4"},
              {"SELECT SCOPE_IDENTITY()", "numeric(38,0) 4"},
              {"SELECT IDENT_CURRENT('tbValores')", "numeric(38,0) 4"},
              {"SELECT @@IDENTITY + 1", "numeric(38,0) 5"},
    });
}

TEST_F(ExactNumbers, ParametersAndRecordsetWritesKeepCurrencyExact)
{
    const core::Currency amount = core::Currency::FromRaw(123456789012345LL); // 12 345 678 901.2345
    db::Command insert(s.cn, "INSERT INTO tbValores (premio, taxa) VALUES (?, ?)");
    insert.Execute(nullptr, {core::Variant(amount), core::Variant(amount)});
    db::Recordset rs(s.cn, "SELECT premio, taxa FROM tbValores WHERE id = 4");
    EXPECT_EQ(rs["premio"].Value().CurrencyValue().Raw(), amount.Raw());
    EXPECT_EQ(rs["taxa"].Value().CurrencyValue().Raw(), 123456789012300LL); // rounded to the column's scale
    EXPECT_EQ(dbtest::Show(s.Scalar("SELECT COUNT(*) FROM tbValores WHERE premio = 12345678901.2345")), "Long(1)");
}

std::string MoneyLiteral(long long raw)
{
    char buf[48];
    const unsigned long long a = raw < 0 ? 0ULL - static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw);
    std::snprintf(buf, sizeof buf, "%s%llu.%04llu", raw < 0 ? "-" : "", a / 10000, a % 10000);
    return buf;
}

// Any sequence of amounts sums in SQL to exactly the Currency sum of the same amounts.
TEST_F(ExactNumbers, SumOfRandomAmountsEqualsTheCurrencySum)
{
    s.cn.Execute("CREATE TABLE tbSoma (v money NOT NULL)");
    std::mt19937_64 random(20261213);
    std::uniform_int_distribution<long long> raw(-10000000000LL, 10000000000LL); // up to a million, in 1/10000
    for (int round = 0; round < 5; ++round) {
        s.cn.Execute("DELETE FROM tbSoma");
        core::Currency total;
        std::string batch;
        for (int i = 0; i < 300; ++i) {
            const core::Currency amount = core::Currency::FromRaw(raw(random));
            total = total + amount;
            batch += "INSERT INTO tbSoma (v) VALUES (" + MoneyLiteral(amount.Raw()) + ")\n";
        }
        s.cn.Execute(batch);
        EXPECT_EQ(s.Scalar("SELECT SUM(v) FROM tbSoma").CurrencyValue().Raw(), total.Raw()) << "round " << round;
        EXPECT_EQ(dbtest::Show(s.Scalar("SELECT COUNT(*) FROM tbSoma HAVING SUM(v) = " + MoneyLiteral(total.Raw()))),
                  "Long(300)");
    }
}

// A catalog an earlier build wrote (money and decimals as doubles) is converted when opened: a
// file of the embedded engine, whichever engine the run chose.
TEST(ExactNumbersCatalog, FloatingPointCatalogConvertsWithoutLosingACent)
{
    dbtest::TestServer s(dbschema::Engine::Embedded);
    db::Server::CreateCatalog("Teste", "Antigo");
    sqlite3* old = nullptr;
    ASSERT_EQ(sqlite3_open((s.home.Path() + "/servers/Teste/Antigo.db").c_str(), &old), SQLITE_OK);
    const char* script =
        "CREATE TABLE \"tbRecibos\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"premio\" money real,"
        " \"taxa\" decimal real(10,2), \"pequeno\" smallmoney real, \"grande\" numeric real(38,2), \"f\" float,"
        " \"nome\" varchar(20) COLLATE BINARY);"
        "CREATE INDEX \"ixPremio\" ON \"tbRecibos\" (\"premio\");"
        "INSERT INTO tbRecibos (premio, taxa, pequeno, grande, f, nome) VALUES (0.1, 0.1, 0.1, 0.1, 0.1, 'a');"
        "INSERT INTO tbRecibos (premio, taxa, pequeno, grande, f, nome) VALUES (1234567.89, 99999999.99, -214748.3648,"
        " 123456789012.34, 1.5, 'b');"
        "INSERT INTO tbRecibos (premio, taxa, pequeno, grande, f, nome) VALUES (-0.0001, NULL, NULL, NULL, NULL, 'c');"
        "INSERT INTO tbRecibos (premio, taxa, pequeno, grande, f, nome) VALUES (922337203685.4775, 0.3, 0.3, 0.3, 0.3, 'd');"
        "INSERT INTO tbRecibos (premio, nome) VALUES (1e30, 'e');";
    ASSERT_EQ(sqlite3_exec(old, script, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(old);
    sqlite3_close(old);

    db::Connection cn;
    cn.Open("Provider=SQLOLEDB.1;User ID=sa;Password=" + std::string(dbtest::kPassword) +
            ";Initial Catalog=Antigo;Data Source=Teste");
    auto rows = [&](const std::string& sql) {
        db::Recordset rs = cn.Execute(sql);
        std::string out;
        for (; !rs.EOF(); rs.MoveNext()) {
            if (!out.empty()) out += "\n";
            for (long i = 0; i < rs.Fields().Count(); ++i) out += (i ? "|" : "") + dbtest::Show(rs.Fields(i).Value());
        }
        return out;
    };
    EXPECT_EQ(rows("SELECT premio, taxa, pequeno, grande, f FROM tbRecibos WHERE nome <> 'e' ORDER BY id"),
              "Currency(0.1)|Currency(0.1)|Currency(0.1)|Currency(0.1)|Double(0.10000000000000001)\n"
              "Currency(1234567.89)|Currency(99999999.99)|Currency(-214748.3648)|Currency(123456789012.34)|Double(1.5)\n"
              "Currency(-0.0001)|Null|Null|Null|Null\n"
              "Currency(922337203685.4775)|Currency(0.3)|Currency(0.3)|Currency(0.3)|Double(0.29999999999999999)");
    EXPECT_EQ(rows("SELECT SUM(premio) FROM tbRecibos WHERE nome <> 'e'"), "Currency(922338438253.4674)");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM tbRecibos WHERE premio = 0.1 AND taxa = 0.1 AND grande = 0.1"), "Long(1)");
    // A value no money can hold stays as it was rather than being lost.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM tbRecibos WHERE nome = 'e' AND premio IS NOT NULL"), "Long(1)");
    // New rows and the index keep working; the identity goes on.
    cn.Execute("INSERT INTO tbRecibos (premio, nome) VALUES (0.2, 'f')");
    EXPECT_EQ(rows("SELECT id FROM tbRecibos WHERE premio = 0.2"), "Long(6)");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM syscolumns WHERE id = OBJECT_ID('tbRecibos') AND xtype = 60"), "Long(1)");
    cn.Close();
    // Opened again: nothing left to convert, the values as they were.
    cn.Open("Provider=SQLOLEDB.1;User ID=sa;Password=" + std::string(dbtest::kPassword) +
            ";Initial Catalog=Antigo;Data Source=Teste");
    EXPECT_EQ(rows("SELECT SUM(premio) FROM tbRecibos WHERE nome <> 'e'"), "Currency(922338438253.6674)");
}
