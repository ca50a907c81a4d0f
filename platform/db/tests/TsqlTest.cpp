// What the T-SQL of the system means on the embedded engine: each case checks the value the shared
// server gives, including the cases where SQLite alone would quietly answer something else.
#include "TestServer.h"

#include "platform/core/DateFunctions.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

using dbtest::Show;

namespace {

class Tsql : public ::testing::Test
{
protected:
    dbtest::TestServer s;

    void SetUp() override
    {
        s.cn.Execute("CREATE TABLE dbo.tbPessoas (pessoa_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,"
                     " nome varchar(50) NULL, apelido varchar(50) NULL, premio money NULL, taxa decimal(10,2) NULL,"
                     " ativo bit NULL, nascimento datetime NULL, codigo char(5) NULL, obs text NULL)");
        s.cn.Execute("INSERT INTO tbPessoas (nome, apelido, premio, taxa, ativo, nascimento, codigo) VALUES"
                     " ('Ana', 'Silva', 7.00, 7.00, 1, CONVERT(DATETIME,'1980-05-31 00:00:00',102), 'A1')");
        s.cn.Execute("INSERT INTO tbPessoas (nome, apelido, premio, taxa, ativo, nascimento, codigo) VALUES"
                     " ('álvaro', 'Sá', 10.5, 1.25, 0, CONVERT(DATETIME,'1975-12-01 10:30:00',102), 'B2')");
        s.cn.Execute("INSERT INTO tbPessoas (nome, apelido, premio) VALUES ('JOSÉ', NULL, NULL)");
    }
    std::string Value(const std::string& sql) { return Show(s.Scalar(sql)); }
    std::string Error(const std::string& sql) { return dbtest::ErrorOf(s.cn, sql); }
};

struct Case {
    const char* sql;
    const char* expected;
};

} // namespace

TEST_F(Tsql, PlusJoinsTextsAndAddsNumbers)
{
    const Case cases[] = {
        {"SELECT 'a' + 'b'", "String(\"ab\")"},
        {"SELECT 'O' + CHAR(39) + 'Neil'", "String(\"O'Neil\")"},
        {"SELECT nome + ' ' + apelido FROM tbPessoas WHERE pessoa_id = 1", "String(\"Ana Silva\")"},
        {"SELECT c.nome + ' ' + c.apelido AS n FROM tbPessoas c WHERE c.pessoa_id = 2", "String(\"álvaro Sá\")"},
        {"SELECT nome + ' ' + apelido FROM tbPessoas WHERE pessoa_id = 3", "Null"},
        {"SELECT x + y FROM (SELECT nome AS x, codigo AS y FROM tbPessoas WHERE pessoa_id = 1) AS q",
         "String(\"AnaA1   \")"},
        {"SELECT CASE WHEN apelido IS NULL THEN '' ELSE apelido END + '!' FROM tbPessoas WHERE pessoa_id = 3",
         "String(\"!\")"},
        {"SELECT '5' + 3", "Long(8)"},
        {"SELECT 3 + '5'", "Long(8)"},
        {"SELECT premio + 1 FROM tbPessoas WHERE pessoa_id = 1", "Currency(8)"},
        {"SELECT pessoa_id + 1 FROM tbPessoas WHERE pessoa_id = 1", "Long(2)"},
        {"SELECT nascimento + 1 FROM tbPessoas WHERE pessoa_id = 1", "Date(1980-06-01 00:00:00)"},
        {"SELECT NULL + 'x'", "Null"},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
    EXPECT_NE(Error("SELECT 'abc' + 1").find("245"), std::string::npos);
}

TEST_F(Tsql, ExactNumbersDivideAsDecimalsAndDivisionByZeroFails)
{
    const Case cases[] = {
        {"SELECT premio / 2 FROM tbPessoas WHERE pessoa_id = 1", "Currency(3.5)"},
        // decimal(10,2) / int is numeric(21,13): more decimals than Currency keeps.
        {"SELECT taxa / 2 FROM tbPessoas WHERE pessoa_id = 1", "Double(3.5)"},
        {"SELECT premio FROM tbPessoas WHERE pessoa_id = 1", "Currency(7)"},
        {"SELECT 7 / 2", "Long(3)"},
        {"SELECT -7 / 2", "Long(-3)"},
        {"SELECT 7.0 / 2", "Double(3.5)"},
        {"SELECT 7 % 3", "Long(1)"},
        {"SELECT AVG(pessoa_id) FROM tbPessoas", "Long(2)"},
        {"SELECT SUM(premio) FROM tbPessoas", "Currency(17.5)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
    for (const char* sql : {"SELECT 1 / 0", "SELECT premio / 0 FROM tbPessoas", "SELECT 5 % 0",
                            "SELECT pessoa_id FROM tbPessoas WHERE premio / (pessoa_id - 1) > 0"})
        EXPECT_NE(Error(sql).find("8134: Divide by zero error encountered."), std::string::npos) << sql;
}

TEST_F(Tsql, DatesConvertStepAndCountAsOnTheServer)
{
    const Case cases[] = {
        {"SELECT CAST('2015-03-07' AS datetime)", "Date(2015-03-07 00:00:00)"},
        {"SELECT CONVERT(DATETIME,'2015-03-07 14:05:09',102)", "Date(2015-03-07 14:05:09)"},
        {"SELECT CONVERT(DATETIME, '2024-3-7 0:00:00', 102)", "Date(2024-03-07 00:00:00)"},
        {"SELECT CONVERT(DATETIME, '07/03/2015', 103)", "Date(2015-03-07 00:00:00)"},
        {"SELECT CONVERT(DATETIME,' 1900-01-01 10:15:00 ',103)", "Date(1900-01-01 10:15:00)"},
        {"SELECT CONVERT(DATETIME, '2015-03-07 14:05:09', 120)", "Date(2015-03-07 14:05:09)"},
        {"SELECT DATEADD(mm, 1, '2024-01-31')", "Date(2024-02-29 00:00:00)"},
        {"SELECT DATEADD(month, 1, CONVERT(DATETIME,'2023-01-31 08:00:00',102))", "Date(2023-02-28 08:00:00)"},
        {"SELECT DATEADD(yy, 1, '2024-02-29')", "Date(2025-02-28 00:00:00)"},
        {"SELECT DATEADD(dd, -1, '2024-03-01')", "Date(2024-02-29 00:00:00)"},
        {"SELECT DATEADD(hh, 25, '2024-03-01')", "Date(2024-03-02 01:00:00)"},
        {"SELECT DATEDIFF(mm, '2024-01-31', '2024-02-01')", "Long(1)"},
        {"SELECT DATEDIFF(yy, '2024-12-31', '2025-01-01')", "Long(1)"},
        {"SELECT DATEDIFF(dd, '2024-01-01 23:59:59', '2024-01-02 00:00:00')", "Long(1)"},
        {"SELECT DATEDIFF(day, '2024-03-10', '2024-03-01')", "Long(-9)"},
        {"SELECT DATEDIFF(wk, '2024-03-09', '2024-03-10')", "Long(1)"},
        {"SELECT YEAR(nascimento) FROM tbPessoas WHERE pessoa_id = 1", "Long(1980)"},
        {"SELECT MONTH('2015-03-07')", "Long(3)"},
        {"SELECT DAY(nascimento) FROM tbPessoas WHERE pessoa_id = 2", "Long(1)"},
        {"SELECT DATEPART(dw, '2024-03-10')", "Long(1)"},
        {"SELECT DATEPART(hh, nascimento) FROM tbPessoas WHERE pessoa_id = 2", "Long(10)"},
        {"SELECT DATENAME(dd, '2024-03-07')", "String(\"7\")"},
        {"SELECT DATENAME(mm, '2024-03-07')", "String(\"Março\")"},
        {"SELECT CONVERT(varchar(10), nascimento, 103) FROM tbPessoas WHERE pessoa_id = 1", "String(\"31/05/1980\")"},
        {"SELECT CONVERT(varchar, nascimento, 120) FROM tbPessoas WHERE pessoa_id = 2", "String(\"1975-12-01 10:30:00\")"},
        {"SELECT CONVERT(varchar(8), nascimento, 108) FROM tbPessoas WHERE pessoa_id = 2", "String(\"10:30:00\")"},
        {"SELECT MAX(nascimento) FROM tbPessoas", "Date(1980-05-31 00:00:00)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nascimento = '1980-05-31'", "Long(1)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nascimento >= '1980-5-31' AND nascimento < '1980-06-01'", "Long(1)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nascimento BETWEEN '1975-01-01' AND '1980-05-31'", "Long(2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
    EXPECT_NE(Error("SELECT CONVERT(DATETIME, '2023-02-29', 102)").find("242"), std::string::npos);
    EXPECT_NE(Error("SELECT CAST('amanhã' AS datetime)").find("241"), std::string::npos);
}

TEST_F(Tsql, GetDateIsTheServerClock)
{
    const core::DateTime fixed = core::FromCivil({2024, 3, 7, 14, 5, 9});
    s.PinServerClock(&fixed);
    EXPECT_EQ(Value("SELECT GETDATE() AS DATE"), "Date(2024-03-07 14:05:09)");
    EXPECT_EQ(Value("SELECT YEAR(GETDATE()) as ano"), "Long(2024)");
    EXPECT_EQ(Value("SELECT CAST(YEAR(GETDATE())-1 as varchar) + '-' + CAST(MONTH(GETDATE()) as varchar) + '-' + "
                    "DATENAME(dd,GETDATE()) + ' 0:00:00'"),
              "String(\"2023-3-7 0:00:00\")");
    s.cn.Execute("UPDATE tbPessoas SET nascimento = GETDATE() WHERE pessoa_id = 3");
    EXPECT_EQ(Value("SELECT nascimento FROM tbPessoas WHERE pessoa_id = 3"), "Date(2024-03-07 14:05:09)");
    s.PinServerClock(nullptr);
}

TEST_F(Tsql, TextFunctions)
{
    const Case cases[] = {
        {"SELECT LEN('abc  ')", "Long(3)"},
        {"SELECT LEN('  abc')", "Long(5)"},
        {"SELECT LEN(codigo) FROM tbPessoas WHERE pessoa_id = 1", "Long(2)"},
        {"SELECT LEN(nome) FROM tbPessoas WHERE pessoa_id = 2", "Long(6)"},
        {"SELECT CONVERT(varchar(3), 'abcdef')", "String(\"abc\")"},
        {"SELECT CAST('abcdef' AS varchar(2))", "String(\"ab\")"},
        {"SELECT CAST('ab' AS char(4)) + '|'", "String(\"ab  |\")"},
        {"SELECT CAST(12345 AS varchar(3))", "String(\"*\")"},
        {"SELECT CAST(premio AS varchar) FROM tbPessoas WHERE pessoa_id = 2", "String(\"10.50\")"},
        {"SELECT CAST(taxa AS varchar(20)) FROM tbPessoas WHERE pessoa_id = 2", "String(\"1.25\")"},
        {"SELECT CAST(CAST('000123' as numeric) as varchar)", "String(\"123\")"},
        {"SELECT LEFT('abcdef', 2) + RIGHT('abcdef', 2)", "String(\"abef\")"},
        {"SELECT SUBSTRING('ação', 2, 2)", "String(\"çã\")"},
        {"SELECT SUBSTRING('abcdef', 0, 3)", "String(\"ab\")"},
        {"SELECT CHARINDEX('SÉ', nome) FROM tbPessoas WHERE pessoa_id = 3", "Long(3)"},
        {"SELECT CHARINDEX('x', 'abc')", "Long(0)"},
        {"SELECT UPPER('água') + LOWER('ÇÃO')", "String(\"ÁGUAção\")"},
        {"SELECT LTRIM('  a ') + '|' + RTRIM(' a  ') + '|'", "String(\"a | a|\")"},
        {"SELECT REPLACE('Rua do CAMPO', 'campo', 'Prado')", "String(\"Rua do Prado\")"},
        {"SELECT ASCII('é')", "Long(233)"},
        {"SELECT CHAR(233)", "String(\"é\")"},
        {"SELECT STR(123.456, 8, 2)", "String(\"  123.46\")"},
        {"SELECT STR(42)", "String(\"        42\")"},
        {"SELECT ISNULL(apelido, 'sem') FROM tbPessoas WHERE pessoa_id = 3", "String(\"sem\")"},
        {"SELECT COALESCE(NULL, apelido, nome) FROM tbPessoas WHERE pessoa_id = 3", "String(\"JOSÉ\")"},
        {"SELECT NULLIF('a', 'A')", "Null"},
        {"SELECT SPACE(2) + REPLICATE('ab', 2)", "String(\"  abab\")"},
        {"SELECT ISNUMERIC('12.5') + ISNUMERIC('12a')", "Long(1)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
}

TEST_F(Tsql, NumberFunctionsAndConversions)
{
    const Case cases[] = {
        {"SELECT ROUND(2.5, 0)", "Currency(3)"},
        {"SELECT ROUND(1234, -2)", "Long(1200)"},
        {"SELECT ROUND(1.005, 2)", "Currency(1.01)"},
        {"SELECT ROUND(2.567, 1, 1)", "Currency(2.5)"},
        {"SELECT ABS(-3)", "Long(3)"},
        {"SELECT FLOOR(-1.5)", "Currency(-2)"},
        {"SELECT CEILING(1.2)", "Currency(2)"},
        {"SELECT CAST('42' AS int)", "Long(42)"},
        {"SELECT CAST(2.9 AS int)", "Long(2)"},
        {"SELECT CAST('7.125' AS money)", "Currency(7.125)"},
        {"SELECT CAST(1.23456789 AS money)", "Currency(1.2346)"},
        {"SELECT CAST('1.5' AS float)", "Double(1.5)"},
        {"SELECT CAST(-1 AS bit)", "Boolean(True)"},
        {"SELECT CONVERT(money, '10')", "Currency(10)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
    EXPECT_NE(Error("SELECT CAST('12.5' AS int)").find("245"), std::string::npos);
    EXPECT_NE(Error("SELECT CAST(300 AS tinyint)").find("8115"), std::string::npos);
}

TEST_F(Tsql, WholeNumberArithmeticBeyondSixtyFourBitsFails)
{
    // Operands typed only at run time (texts, parameters) take the engine's functions.
    for (const char* sql : {"SELECT '9223372036854775807' + 1", "SELECT '-9223372036854775807' - 2",
                            "SELECT '4611686018427387904' * 2", "SELECT ('-9223372036854775807' - 1) / -1"})
        EXPECT_NE(Error(sql).find("8115"), std::string::npos) << sql;
    EXPECT_EQ(Value("SELECT CAST('9223372036854775806' + 1 AS varchar)"), "String(\"9223372036854775807\")");
    EXPECT_EQ(Value("SELECT CAST('-4611686018427387904' * 2 AS varchar)"), "String(\"-9223372036854775808\")");
}

TEST_F(Tsql, WholeNumberArithmeticKeepsItsTypeAndOverflowsWith8115)
{
    // The result of + - * on whole numbers has the larger operand's type; beyond it the server fails.
    const Case fits[] = {
        {"SELECT 2147483646 + 1", "Long(2147483647)"},
        {"SELECT -2147483647 - 1", "Long(-2147483648)"},
        {"SELECT 46340 * 46340", "Long(2147395600)"},
        {"SELECT CAST(2147483647 AS bigint) + 1", "Double(2147483648)"},
        {"SELECT CAST(254 AS tinyint) + CAST(1 AS tinyint)", "Byte(255)"},
        {"SELECT CAST(32766 AS smallint) + CAST(1 AS smallint)", "Integer(32767)"},
        {"SELECT CAST(300 AS smallint) + CAST(1 AS tinyint)", "Integer(301)"},
        {"SELECT 1 + NULL", "Null"},
    };
    for (const auto& c : fits) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
    const Case overflows[] = {
        {"SELECT 2147483647 + 1", "data type int."},
        {"SELECT -2147483647 - 2", "data type int."},
        {"SELECT 65536 * 65536", "data type int."},
        {"SELECT pessoa_id * 2147483647 FROM tbPessoas WHERE pessoa_id = 2", "data type int."},
        {"SELECT CAST(9223372036854775807 AS bigint) + 1", "data type bigint."},
        {"SELECT CAST(-9223372036854775807 AS bigint) - 2", "data type bigint."},
        {"SELECT CAST(4294967296 AS bigint) * CAST(4294967296 AS bigint)", "data type bigint."},
        {"SELECT CAST(255 AS tinyint) + CAST(1 AS tinyint)", "data type tinyint."},
        {"SELECT CAST(2 AS tinyint) - CAST(3 AS tinyint)", "data type tinyint."},
        {"SELECT CAST(32767 AS smallint) + CAST(1 AS smallint)", "data type smallint."},
    };
    for (const auto& c : overflows)
        EXPECT_NE(Error(c.sql).find(std::string("/8115: Arithmetic overflow error converting expression to ") + c.expected),
                  std::string::npos)
            << c.sql << "\n" << Error(c.sql);
}

TEST_F(Tsql, TextComparesWithoutCaseEvenForAccentedLetters)
{
    const Case cases[] = {
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome = 'josé'", "Long(1)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome = 'JOSE'", "Long(0)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome = 'ÁLVARO'", "Long(1)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome IN ('ana', 'ÁLVARO')", "Long(2)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE UPPER(nome) = 'josé'", "Long(1)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome + '' = 'JOSÉ   '", "Long(1)"},
        {"SELECT CASE WHEN 'Ação' = 'AÇÃO' THEN 1 ELSE 0 END", "Long(1)"},
        {"SELECT CASE WHEN 'e' = 'é' THEN 1 ELSE 0 END", "Long(0)"},
        {"SELECT CASE WHEN 'abc' = 'abc   ' THEN 1 ELSE 0 END", "Long(1)"},
        {"SELECT CASE WHEN 'b' > 'Á' THEN 1 ELSE 0 END", "Long(1)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE codigo = 'a1'", "Long(1)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
    s.cn.Execute("INSERT INTO tbPessoas (nome) VALUES ('josé')");
    s.cn.Execute("INSERT INTO tbPessoas (nome) VALUES ('Zé')");
    s.cn.Execute("INSERT INTO tbPessoas (nome) VALUES ('alberto')");
    EXPECT_EQ(s.Rows("SELECT nome FROM tbPessoas ORDER BY nome"), "alberto\nálvaro\nAna\nJOSÉ\njosé\nZé");
    EXPECT_EQ(s.Rows("SELECT nome + '' AS n FROM tbPessoas ORDER BY n DESC"), "Zé\nJOSÉ\njosé\nAna\nálvaro\nalberto");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM (SELECT DISTINCT nome FROM tbPessoas) AS d"), "Long(5)");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM (SELECT DISTINCT UPPER(nome) + '' AS n FROM tbPessoas) AS d"), "Long(5)");
    EXPECT_EQ(s.Rows("SELECT nome, COUNT(*) FROM tbPessoas WHERE nome LIKE 'j%' GROUP BY nome"), "JOSÉ|2");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM (SELECT nome FROM tbPessoas UNION SELECT 'ANA') AS u"), "Long(5)");
}

TEST_F(Tsql, LikeUsesTheServersPatterns)
{
    const Case cases[] = {
        {"SELECT CASE WHEN 'x$000721100y' LIKE '%$0007[012]1[012][012]%' THEN 1 ELSE 0 END", "Long(1)"},
        {"SELECT CASE WHEN 'x$000731100y' LIKE '%$0007[012]1[012][012]%' THEN 1 ELSE 0 END", "Long(0)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome LIKE 'jos%'", "Long(1)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome LIKE 'JOSÉ'", "Long(1)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome LIKE 'jose'", "Long(0)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome LIKE '_na'", "Long(1)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome LIKE '[a-c]%'", "Long(2)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome LIKE '[^a]%'", "Long(2)"}, // á is not a
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome LIKE '[^aá]%'", "Long(1)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome NOT LIKE '%a%'", "Long(1)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE codigo LIKE 'A1'", "Long(1)"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome Like ('%an%')", "Long(1)"},
        {"SELECT CASE WHEN '50%' LIKE '50!%' ESCAPE '!' THEN 1 ELSE 0 END", "Long(1)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
}

TEST_F(Tsql, TopInQueriesSubqueriesAndUnionBranches)
{
    EXPECT_EQ(s.Rows("SELECT TOP 1 nome FROM tbPessoas ORDER BY pessoa_id DESC"), "JOSÉ");
    EXPECT_EQ(s.Rows("SELECT TOP (2) pessoa_id FROM tbPessoas ORDER BY pessoa_id"), "1\n2");
    EXPECT_EQ(s.Rows("SELECT nome FROM tbPessoas WHERE pessoa_id = (SELECT TOP 1 pessoa_id FROM tbPessoas ORDER BY "
                     "premio DESC)"),
              "álvaro");
    EXPECT_EQ(s.Rows("SELECT TOP 1 pessoa_id FROM tbPessoas UNION SELECT TOP 1 pessoa_id FROM tbPessoas ORDER BY "
                     "pessoa_id DESC"),
              "1");
    EXPECT_EQ(s.Rows("SELECT TOP 1 * FROM (SELECT pessoa_id, nome FROM tbPessoas WHERE ISNUMERIC(pessoa_id) = 1) AS "
                     "SOURCE WHERE pessoa_id > 1 ORDER BY pessoa_id"),
              "2|álvaro");
}

// A UNION column has the widest type of its branches; every branch's numbers are read at that type.
TEST_F(Tsql, UnionBranchesMeetAtTheirCommonType)
{
    EXPECT_EQ(s.Rows("SELECT 0 AS taxa UNION ALL SELECT 0.012 UNION ALL SELECT 5"), "0\n0.012\n5");
    EXPECT_EQ(s.Rows("SELECT 0.5 UNION ALL SELECT 12.25"), "0.5\n12.25");
    EXPECT_EQ(s.Rows("SELECT pessoa_id, 'a' FROM tbPessoas WHERE pessoa_id = 1 UNION ALL SELECT 2.75, 'b' ORDER BY 1"),
              "1|a\n2.75|b");
    EXPECT_EQ(s.Rows("SELECT premio FROM tbPessoas WHERE pessoa_id = 1 UNION ALL SELECT 0.0001"), "7\n0.0001");
    EXPECT_EQ(Value("SELECT SUM(v) FROM (SELECT 1 AS v UNION ALL SELECT 0.25) AS u"), "Currency(1.25)");
}

// A UNION may be ordered by the first branch's columns written with their tables' names, as the
// server matches them to that branch's select list; a column in no branch still fails.
TEST_F(Tsql, UnionOrderedByTheFirstBranchsQualifiedColumns)
{
    s.cn.Execute("CREATE TABLE tbLotes (lote_id int IDENTITY(1,1) PRIMARY KEY, created_date datetime NULL, "
                 "created_by varchar(20) NULL)");
    s.cn.Execute("CREATE TABLE tbLinhas (linha_id int IDENTITY(1,1) PRIMARY KEY, lote_id int NULL, tipo int NULL)");
    s.cn.Execute("INSERT INTO tbLotes (created_date, created_by) VALUES (CONVERT(DATETIME,'2025-03-01',102), 'B')");
    s.cn.Execute("INSERT INTO tbLotes (created_date, created_by) VALUES (CONVERT(DATETIME,'2025-01-15',102), 'a')");
    for (const char* line : {"(1, 1)", "(2, 2)", "(1, 2)", "(2, 1)"})
        s.cn.Execute(std::string("INSERT INTO tbLinhas (lote_id, tipo) VALUES ") + line);
    const std::string branches =
        "SELECT tbLinhas.linha_id, tbLotes.lote_id, tbLotes.created_by FROM tbLinhas LEFT JOIN tbLotes ON "
        "tbLinhas.lote_id = tbLotes.lote_id WHERE tbLinhas.tipo = 1 UNION SELECT tbLinhas.linha_id, tbLotes.lote_id, "
        "tbLotes.created_by FROM tbLinhas LEFT JOIN tbLotes ON tbLinhas.lote_id = tbLotes.lote_id WHERE tbLinhas.tipo = 2";
    EXPECT_EQ(s.Rows("SELECT tbLinhas.linha_id, tbLotes.created_date FROM tbLinhas LEFT JOIN tbLotes ON tbLinhas.lote_id "
                     "= tbLotes.lote_id WHERE tbLinhas.tipo = 1 UNION SELECT tbLinhas.linha_id, tbLotes.created_date "
                     "FROM tbLinhas LEFT JOIN tbLotes ON tbLinhas.lote_id = tbLotes.lote_id WHERE tbLinhas.tipo = 2 "
                     "ORDER BY tbLotes.created_date, tbLinhas.linha_id"),
              "2|2025-01-15 00:00:00\n4|2025-01-15 00:00:00\n1|2025-03-01 00:00:00\n3|2025-03-01 00:00:00");
    EXPECT_EQ(s.Rows(branches + " ORDER BY tbLotes.lote_id DESC, tbLinhas.linha_id"), "2|2|a\n4|2|a\n1|1|B\n3|1|B");
    // Text compares without case: "a" before "B".
    EXPECT_EQ(s.Rows(branches + " ORDER BY tbLotes.created_by, tbLinhas.linha_id DESC"), "4|2|a\n2|2|a\n3|1|B\n1|1|B");
    EXPECT_FALSE(Error(branches + " ORDER BY tbLinhas.tipo").empty());
}

TEST_F(Tsql, LeftJoinsKeepTheRowsTheServerGives)
{
    s.cn.Execute("CREATE TABLE tbA (a_id int PRIMARY KEY, b_id int NULL)");
    s.cn.Execute("CREATE TABLE tbB (b_id int PRIMARY KEY, c_id int NULL)");
    s.cn.Execute("CREATE TABLE tbC (c_id int PRIMARY KEY, grupo int NULL)");
    // a1 -> b1 -> c1 (group 1), a2 -> b2 -> c2 (group 2), a3 -> no b, a4 -> b3 -> no c.
    s.cn.Execute("INSERT INTO tbA VALUES (1, 1)");
    s.cn.Execute("INSERT INTO tbA VALUES (2, 2)");
    s.cn.Execute("INSERT INTO tbA VALUES (3, 9)");
    s.cn.Execute("INSERT INTO tbA VALUES (4, 3)");
    s.cn.Execute("INSERT INTO tbB VALUES (1, 1)");
    s.cn.Execute("INSERT INTO tbB VALUES (2, 2)");
    s.cn.Execute("INSERT INTO tbB VALUES (3, 9)");
    s.cn.Execute("INSERT INTO tbC VALUES (1, 1)");
    s.cn.Execute("INSERT INTO tbC VALUES (2, 2)");
    const std::string from = "SELECT tbA.a_id FROM tbA LEFT JOIN tbB ON tbA.b_id = tbB.b_id LEFT JOIN tbC ON "
                             "tbB.c_id = tbC.c_id WHERE ";
    const Case cases[] = {
        {"tbC.grupo = 1", "1"},
        {"tbC.grupo <> 1", "2"},
        {"tbB.b_id > 0", "1\n2\n4"},
        {"tbC.grupo IS NULL", "3\n4"},
        {"ISNULL(tbC.grupo, 0) = 0", "3\n4"},
        {"(tbC.grupo = 1 OR tbA.a_id = 3)", "1\n3"},
        {"tbA.a_id > 1", "2\n3\n4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.Rows(from + c.sql + " ORDER BY tbA.a_id"), c.expected) << c.sql;
    // Each branch of a UNION on its own.
    EXPECT_EQ(s.Rows(from + "tbC.grupo = 2 UNION " + from + "tbB.c_id = 9 UNION " + from + "tbB.b_id IS NULL"),
              "2\n3\n4");
    // Tables under aliases.
    EXPECT_EQ(s.Rows("SELECT a.a_id, c.grupo FROM tbA a LEFT JOIN tbB b ON a.b_id = b.b_id LEFT JOIN tbC c ON "
                     "b.c_id = c.c_id WHERE b.c_id < 5 ORDER BY a.a_id"),
              "1|1\n2|2");
}

TEST_F(Tsql, AJoinWithoutAnOrderListsItsFirstTablesRowsInKeyOrder)
{
    s.cn.Execute("CREATE TABLE tbPai (pai_id int IDENTITY(1,1) PRIMARY KEY, nome varchar(10))");
    s.cn.Execute("CREATE TABLE tbFilho (filho_id int IDENTITY(1,1) PRIMARY KEY, pai_id int, nome varchar(10))");
    for (const char* nome : {"A", "B", "C", "D"})
        s.cn.Execute(std::string("INSERT INTO tbPai (nome) VALUES ('") + nome + "')");
    // Children made in the reverse order of their parents; D has none.
    for (const char* filho : {"3, 'c'", "2, 'b'", "1, 'a'"})
        s.cn.Execute(std::string("INSERT INTO tbFilho (pai_id, nome) VALUES (") + filho + ")");
    EXPECT_EQ(s.Rows("SELECT tbPai.nome, f.nome FROM tbPai LEFT JOIN tbFilho f ON f.pai_id = tbPai.pai_id"),
              "A|a\nB|b\nC|c\nD|NULL");
    EXPECT_EQ(s.Rows("SELECT f.nome, p.nome FROM tbFilho f LEFT JOIN tbPai p ON f.pai_id = p.pai_id WHERE p.pai_id > 0"),
              "c|C\nb|B\na|A");
}

TEST_F(Tsql, StoredValuesKeepTheirTypes)
{
    s.cn.Execute("INSERT INTO tbPessoas (nome, ativo, nascimento, premio) VALUES ('Bit', -1, '2015-3-7', '12.5')");
    EXPECT_EQ(s.Rows("SELECT ativo, CAST(ativo AS int), nascimento, premio FROM tbPessoas WHERE nome = 'Bit'"),
              "True|1|2015-03-07 00:00:00|12.5");
    s.cn.Execute("UPDATE tbPessoas SET ativo = 5, nascimento = '07/03/2015 10:00' WHERE nome = 'Bit'");
    EXPECT_EQ(s.Rows("SELECT CAST(ativo AS int), nascimento FROM tbPessoas WHERE nome = 'Bit'"), "1|2015-03-07 10:00:00");
    EXPECT_NE(Error("INSERT INTO tbPessoas (codigo) VALUES ('abcdefg')").find("8152"), std::string::npos);
    s.cn.Execute("INSERT INTO tbPessoas (codigo) VALUES ('abc     ')");
    EXPECT_EQ(Value("SELECT codigo + '|' FROM tbPessoas WHERE codigo = 'abc'"), "String(\"abc  |\")");
    EXPECT_NE(Error("INSERT INTO tbPessoas (premio) VALUES ('muito')").find("235"), std::string::npos);
    EXPECT_NE(Error("INSERT INTO tbPessoas (ativo) VALUES ('talvez')").find("245"), std::string::npos);
    EXPECT_NE(Error("UPDATE tbPessoas SET nascimento = 'ontem'").find("241"), std::string::npos);
}

TEST_F(Tsql, AWholeNumberComparedWithAWrittenTextReadsTheTextAsANumber)
{
    EXPECT_EQ(s.Rows("SELECT nome FROM tbPessoas WHERE pessoa_id = ' 2 '"), "álvaro");
    EXPECT_EQ(s.Rows("SELECT nome FROM tbPessoas WHERE '1' = pessoa_id"), "Ana");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM tbPessoas WHERE pessoa_id > '1'"), "2");
    for (const char* sql : {"SELECT nome FROM tbPessoas WHERE pessoa_id = '1 OR 1=1'",
                            "DELETE FROM tbPessoas WHERE '2; DROP TABLE tbPessoas' = pessoa_id"})
        EXPECT_NE(Error(sql).find("245: Conversion failed when converting the varchar value"), std::string::npos) << sql;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM tbPessoas"), "Long(3)");
}

TEST_F(Tsql, IdentityAndKeys)
{
    s.cn.Execute("CREATE TABLE tbChave (codigo int PRIMARY KEY, nome varchar(10))");
    EXPECT_NE(Error("INSERT INTO tbChave (nome) VALUES ('a')").find("515"), std::string::npos);
    s.cn.Execute("INSERT INTO tbChave (codigo, nome) VALUES (10, 'a')");
    EXPECT_NE(Error("INSERT INTO tbChave (codigo, nome) VALUES (10, 'b')").find("2627"), std::string::npos);
    EXPECT_EQ(Value("SELECT @@IDENTITY"), "Null"); // the last INSERT had no identity column

    s.cn.Execute("INSERT INTO tbPessoas (nome) VALUES ('Quarto')");
    EXPECT_EQ(Value("SELECT @@Identity as last"), "Currency(4)");
    s.cn.Execute("DELETE FROM tbPessoas WHERE pessoa_id = 4");
    EXPECT_EQ(Value("INSERT INTO tbPessoas (nome) VALUES ('Quinto') SELECT @@IDENTITY AS last"), "Currency(5)");
    EXPECT_EQ(Value("SELECT SCOPE_IDENTITY()"), "Currency(5)");
    EXPECT_NE(Error("INSERT INTO tbPessoas (pessoa_id, nome) VALUES (99, 'x')").find("544"), std::string::npos);
    s.cn.Execute("SET IDENTITY_INSERT tbPessoas ON INSERT INTO tbPessoas (pessoa_id, nome) VALUES (99, 'x') "
                 "SET IDENTITY_INSERT tbPessoas OFF");
    EXPECT_EQ(Value("SELECT nome FROM tbPessoas WHERE pessoa_id = 99"), "String(\"x\")");
    EXPECT_NE(Error("UPDATE tbPessoas SET pessoa_id = 5 WHERE pessoa_id = 99").find("8102"), std::string::npos);
    s.cn.Execute("CREATE TABLE tbSemente (n int IDENTITY(1000, 1) PRIMARY KEY, x int)");
    EXPECT_EQ(Value("INSERT INTO tbSemente (x) VALUES (1); SELECT @@IDENTITY"), "Currency(1000)");
}

TEST_F(Tsql, AColumnGivenTwoValuesInOneStatementIsRefused)
{
    for (const char* sql : {"INSERT INTO tbPessoas (nome, apelido, NOME) VALUES ('a', 'b', 'c')",
                            "INSERT INTO tbPessoas (nome, nome) SELECT nome, apelido FROM tbPessoas",
                            "UPDATE tbPessoas SET nome = 'a', apelido = 'b', Nome = 'c' WHERE pessoa_id = 1"})
        EXPECT_NE(Error(sql).find("264: The column name 'nome' is specified more than once"), std::string::npos) << sql;
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM tbPessoas WHERE nome IN ('a', 'c') OR apelido = 'b'"), "0");
}

TEST_F(Tsql, IdentitySeedsStartAtTheSeedEvenBelowOne)
{
    const Case seeds[] = {
        {"CREATE TABLE tbNeg (n int IDENTITY(-5, 1) PRIMARY KEY, x int)", "-5|1\n-4|2\n-3|3\n-2|4"},
        {"CREATE TABLE #neg (n int IDENTITY(-2, 1), x int)", "-2|1\n-1|2\n0|3\n1|4"},
        {"CREATE TABLE tbZero (n bigint IDENTITY(0, 1), x int)", "0|1\n1|2\n2|3\n3|4"},
        // After a temporary table with an identity: the seed still goes to the catalog's table.
        {"CREATE TABLE tbMil (n int IDENTITY(1000, 1), x int)", "1000|1\n1001|2\n1002|3\n1003|4"},
    };
    for (const auto& c : seeds) {
        s.cn.Execute(c.sql);
        const std::string sql(c.sql), expected(c.expected), table = sql.substr(13, sql.find(' ', 13) - 13);
        EXPECT_EQ(Value("INSERT INTO " + table + " (x) VALUES (1) SELECT SCOPE_IDENTITY()"),
                  "Currency(" + expected.substr(0, expected.find('|')) + ")")
            << c.sql;
        // Several rows at once, inside a transaction, then one more: each the number after the last.
        s.cn.Execute("BEGIN TRAN INSERT INTO " + table + " (x) VALUES (2), (3) COMMIT");
        s.cn.Execute("INSERT INTO " + table + " (x) VALUES (4)");
        EXPECT_EQ(s.Rows("SELECT n, x FROM " + table + " ORDER BY n"), c.expected) << c.sql;
    }
}

TEST_F(Tsql, NamesAsTheServerWritesThem)
{
    const Case cases[] = {
        {"SELECT [nome] FROM [dbo].[tbPessoas] WHERE [pessoa_id] = 1", "String(\"Ana\")"},
        {"SELECT \"nome\" FROM dbo.tbPessoas WITH (NOLOCK) WHERE pessoa_id = 1", "String(\"Ana\")"},
        {"SELECT p.nome FROM tbPessoas p (NOLOCK) WHERE p.pessoa_id = 1", "String(\"Ana\")"},
        {"SELECT COUNT(*) FROM tbPessoas WHERE nome = N'José'", "Long(1)"},
        {"SELECT n = nome FROM tbPessoas WHERE pessoa_id = 1", "String(\"Ana\")"},
        {"SELECT 'it''s'", "String(\"it's\")"},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.sql), c.expected) << c.sql;
    // A double-quoted word is always a name, never a text.
    EXPECT_NE(Error("SELECT \"nao_existe\" FROM tbPessoas").find("207"), std::string::npos);
    EXPECT_NE(Error("SELECT nome FROM tbPessoas WHERE nome = \"Ana\"").find("207"), std::string::npos);
}

TEST_F(Tsql, JoinedUpdatesDeletesTemporaryTablesAndViews)
{
    s.cn.Execute("CREATE TABLE tbNotas (pessoa_id int, nota int)");
    s.cn.Execute("INSERT INTO tbNotas (pessoa_id, nota) VALUES (1, 10)");
    s.cn.Execute("INSERT INTO tbNotas (pessoa_id, nota) VALUES (2, 20)");
    s.cn.Execute("UPDATE tbPessoas SET premio = n.nota FROM tbPessoas p JOIN tbNotas n ON n.pessoa_id = p.pessoa_id "
                 "WHERE n.nota > 15");
    EXPECT_EQ(s.Rows("SELECT pessoa_id, premio FROM tbPessoas ORDER BY pessoa_id"), "1|7\n2|20\n3|NULL");
    s.cn.Execute("UPDATE p SET apelido = 'X' FROM tbPessoas AS p LEFT JOIN tbNotas n ON n.pessoa_id = p.pessoa_id "
                 "WHERE n.nota IS NULL");
    EXPECT_EQ(s.Rows("SELECT apelido FROM tbPessoas ORDER BY pessoa_id"), "Silva\nSá\nX");
    s.cn.Execute("DELETE tbNotas FROM tbNotas INNER JOIN tbPessoas ON tbPessoas.pessoa_id = tbNotas.pessoa_id "
                 "WHERE tbPessoas.nome = 'ana'");
    EXPECT_EQ(s.Rows("SELECT pessoa_id FROM tbNotas"), "2");

    s.cn.Execute("SELECT pessoa_id, nome, premio, nascimento INTO #tmp FROM tbPessoas WHERE premio IS NOT NULL");
    EXPECT_EQ(s.Rows("SELECT COUNT(*), SUM(premio) FROM #tmp"), "2|27");
    EXPECT_EQ(Value("SELECT nascimento FROM #tmp WHERE nome = 'ANA'"), "Date(1980-05-31 00:00:00)");
    s.cn.Execute("DROP TABLE #tmp");
    // Values of the statement stay its own after the catalog changes under it.
    s.cn.Execute("SELECT pessoa_id, nome INTO #um FROM tbPessoas WHERE nome = 'Ana' AND pessoa_id = 1");
    EXPECT_EQ(s.Rows("SELECT pessoa_id, nome FROM #um"), "1|Ana");
    EXPECT_EQ(s.Rows("DROP TABLE #um; SELECT nome FROM tbPessoas WHERE pessoa_id = 2 AND apelido = 'Sá'"), "álvaro");

    const std::string drop = "if exists (SELECT * FROM dbo.sysobjects WHERE id = object_id(N'[dbo].[vwAtivos]') and "
                             "OBJECTPROPERTY(id, N'IsView') = 1) drop view [dbo].[vwAtivos]";
    s.cn.Execute(drop);
    s.cn.Execute("CREATE VIEW vwAtivos as SELECT nome + ' ' + apelido AS nome_union, premio FROM tbPessoas "
                 "WHERE ativo <> 0");
    EXPECT_EQ(Value("SELECT nome_union FROM vwAtivos WHERE nome_union = 'ANA SILVA'"), "String(\"Ana Silva\")");
    s.cn.Execute(drop);
    EXPECT_NE(Error("SELECT * FROM vwAtivos").find("208"), std::string::npos);
}

TEST_F(Tsql, CatalogueViewsShowColumnTypesAsTheServerNamesThem)
{
    EXPECT_EQ(s.Rows("SELECT syscolumns.name as campo, systypes.name as tipo FROM syscolumns LEFT JOIN sysobjects ON "
                     "syscolumns.id = sysobjects.id LEFT JOIN systypes ON systypes.xtype = syscolumns.xtype WHERE "
                     "sysobjects.name = 'tbPessoas'"),
              "pessoa_id|int\nnome|varchar\napelido|varchar\npremio|money\ntaxa|decimal\nativo|bit\n"
              "nascimento|datetime\ncodigo|char\nobs|text");
    s.cn.Execute("if exists (SELECT * FROM dbo.sysobjects WHERE id = object_id(N'[dbo].[vwTmpGetSelectFieldStruture01]')"
                 " and OBJECTPROPERTY(id, N'IsView') = 1) drop view [dbo].[vwTmpGetSelectFieldStruture01]");
    s.cn.Execute("CREATE VIEW vwTmpGetSelectFieldStruture01 as SELECT nome, premio, YEAR(nascimento) AS ano FROM "
                 "tbPessoas");
    EXPECT_EQ(s.Rows("SELECT syscolumns.name as campo, systypes.name as tipo FROM syscolumns LEFT JOIN sysobjects ON "
                     "syscolumns.id = sysobjects.id LEFT JOIN systypes ON systypes.xtype = syscolumns.xtype WHERE "
                     "sysobjects.name = 'vwTmpGetSelectFieldStruture01'"),
              "nome|varchar\npremio|money\nano|int");
    EXPECT_EQ(Value("SELECT xtype FROM sysobjects WHERE name = 'tbPessoas'"), "String(\"U\")");
}

TEST_F(Tsql, TransactionCountFollowsTheStatements)
{
    EXPECT_EQ(Value("SELECT @@TRANCOUNT as valor"), "Long(0)");
    s.cn.Execute("BEGIN TRANSACTION");
    s.cn.Execute("DELETE FROM tbPessoas");
    EXPECT_EQ(Value("SELECT @@TRANCOUNT as valor"), "Long(1)");
    s.cn.Execute("ROLLBACK TRANSACTION");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM tbPessoas"), "Long(3)");
    EXPECT_EQ(Value("SELECT @@TRANCOUNT"), "Long(0)");
}

TEST_F(Tsql, UnknownConstructsFailNamingThem)
{
    const Case cases[] = {
        {"SELECT * FROM tbPessoas FOR XML AUTO", "FOR XML"},
        {"EXEC sp_who", "EXEC"},
        {"DECLARE @x int", "DECLARE"},
        {"SELECT NEWID()", "NEWID"},
        {"SELECT @x", "@x"},
        {"SELECT TOP 10 PERCENT * FROM tbPessoas", "TOP PERCENT"},
        {"SET DATEFORMAT dmy", "DATEFORMAT"},
        {"SELECT ROW_NUMBER() OVER (ORDER BY nome) FROM tbPessoas", "OVER"},
        {"SELECT DATEADD(fortnight, 1, GETDATE())", "fortnight"},
        {"SELECT * FROM sys.tables", "sys.tables"},
        {"WITH x AS (SELECT 1 AS a) SELECT * FROM x", "WITH"},
    };
    for (const auto& c : cases) {
        const std::string e = Error(c.sql);
        EXPECT_NE(e.find("não suportada"), std::string::npos) << c.sql << " -> " << e;
        EXPECT_NE(e.find(c.expected), std::string::npos) << c.sql << " -> " << e;
    }
    EXPECT_NE(Error("SELEC nome FROM tbPessoas").find("SELEC"), std::string::npos);
    EXPECT_NE(Error("SELECT nome FROM tbPessoas WHERE").find("Incorrect syntax near"), std::string::npos);
    EXPECT_NE(Error("SELECT nome FROM tbPessoas WHERE nome = 'a").find("Unclosed quotation mark"), std::string::npos);
}

TEST_F(Tsql, ComputedColumnsOfViewsKeepTheirTypes)
{
    s.cn.Execute("CREATE VIEW vwPremios AS SELECT pessoa_id, premio * 2 AS dobro, nome + ' ' + apelido AS completo,"
                 " DATEADD(dd, 1, nascimento) AS seguinte FROM tbPessoas");
    db::Recordset rs(s.cn, "SELECT dobro, completo, seguinte FROM vwPremios WHERE pessoa_id = 1");
    EXPECT_EQ(rs["dobro"].Type(), db::adCurrency);
    EXPECT_EQ(Show(rs["dobro"].Value()), "Currency(14)");
    EXPECT_EQ(Show(rs["seguinte"].Value()), "Date(1980-06-01 00:00:00)");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM vwPremios WHERE seguinte = '1980-06-01'"), "Long(1)");
    EXPECT_EQ(Value("SELECT completo + '!' FROM vwPremios WHERE completo = 'ANA SILVA'"), "String(\"Ana Silva!\")");
}

TEST_F(Tsql, TextsThatDifferOnlyInTheirValuesEachKeepTheirOwn)
{
    // One after the other, as a loop sends them: each text shares the translation of the one before
    // only when its values are of the same kinds; every row keeps exactly the values written.
    const Case inserts[] = {
        {"INSERT INTO tbPessoas (nome, premio, taxa, codigo) VALUES ('Loop 1', 1.25, 1.5, 'L1')", "Loop 1|1.25|1.5|L1   "},
        {"INSERT INTO tbPessoas (nome, premio, taxa, codigo) VALUES ('Loop ''2''', 20.50, 2.5, 'L2')", "Loop '2'|20.5|2.5|L2   "},
        {"INSERT INTO tbPessoas (nome, premio, taxa, codigo) VALUES (N'Loop 3', 3.125, 3.5, 'L3')", "Loop 3|3.125|3.5|L3   "},
        {"INSERT INTO tbPessoas (nome, premio, taxa, codigo) VALUES ('Loop 4', .5, 4.5, 'L4')", "Loop 4|0.5|4.5|L4   "},
        {"INSERT INTO tbPessoas (nome, premio, taxa, codigo) VALUES ('Loop 5', 5, 5.5, 'L5')", "Loop 5|5|5.5|L5   "},
        {"INSERT INTO tbPessoas (nome, premio, taxa, codigo) VALUES ('Loop 6', 6e0, 6.5, 'L6')", "Loop 6|6|6.5|L6   "},
        {"INSERT INTO tbPessoas (nome, premio, taxa, codigo) VALUES ('Loop 7', 0007.25, 7.5, 'L7')", "Loop 7|7.25|7.5|L7   "},
        {"INSERT INTO tbPessoas (nome, premio, taxa, codigo) VALUES ('Loop 8',8.25,8.5,'L8')", "Loop 8|8.25|8.5|L8   "},
    };
    for (const auto& c : inserts) s.cn.Execute(c.sql);
    for (const auto& c : inserts) {
        const std::string sql(c.sql);
        const std::string code = sql.substr(sql.size() - 4, 2);
        EXPECT_EQ(s.Rows("SELECT nome, premio, taxa, codigo FROM tbPessoas WHERE codigo = '" + code + "'"), c.expected)
            << c.sql;
    }
    // Whole numbers past 32 bits, and a value glued to the word before it, change what the text is.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM tbPessoas WHERE pessoa_id = 1"), "Long(1)");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM tbPessoas WHERE pessoa_id = 4294967297"), "Long(0)");
    EXPECT_EQ(Value("SELECT 7 AS x"), "Long(7)");
    EXPECT_EQ(Value("SELECT 8 AS x"), "Long(8)");
    EXPECT_EQ(Value("SELECT 9 AS x9"), "Long(9)");
    EXPECT_NE(Error("SELECT 'a' AS x\nSELECT 'b"), "");
    // A column named by a text literal takes its name from that text, whatever came before it.
    for (const char* name : {"Prémio", "Total", "Prémio"}) {
        for (const std::string& sql : {"SELECT premio AS '" + std::string(name) + "' FROM tbPessoas WHERE pessoa_id = 1",
                                      "SELECT premio '" + std::string(name) + "' FROM tbPessoas WHERE pessoa_id = 1",
                                      "SELECT '" + std::string(name) + "' = premio FROM tbPessoas WHERE pessoa_id = 1"}) {
            db::Recordset rs(s.cn, sql);
            EXPECT_EQ(rs.Fields(0L).Name(), name) << sql;
        }
    }
}

TEST_F(Tsql, DecimalsReadAgainstAnEarlierTextKeepTheirExactValues)
{
    // In each group the first text is translated and the ones after it are read against it (same
    // digits before and after the point): every value is stored exactly, rounded to the column's scale.
    const Case inserts[] = {
        {"INSERT INTO tbPessoas (nome, premio, taxa) VALUES ('D1', 12.345, 12.345)", "12.345|12.35"},
        {"INSERT INTO tbPessoas (nome, premio, taxa) VALUES ('D2', 98.765, 98.765)", "98.765|98.77"},
        {"INSERT INTO tbPessoas (nome, premio, taxa) VALUES ('D3', 010.005, 010.005)", "10.005|10.01"},
        {"INSERT INTO tbPessoas (nome, premio, taxa) VALUES ('D4', 1.25, 1.25)", "1.25|1.25"},
        {"INSERT INTO tbPessoas (nome, premio, taxa) VALUES ('D5', 9.99, 0001.50)", "9.99|1.5"},
        {"INSERT INTO tbPessoas (nome, premio, taxa) VALUES ('D6', -1.25, -7.5)", "-1.25|-7.5"},
        {"INSERT INTO tbPessoas (nome, premio, taxa) VALUES ('D7', -9.99, -0.01)", "-9.99|-0.01"},
        {"INSERT INTO tbPessoas (nome, premio) VALUES ('D8', 12345678901234.5678)", "12345678901234.5678|NULL"},
        {"INSERT INTO tbPessoas (nome, premio) VALUES ('D9', 98765432109876.5432)", "98765432109876.5432|NULL"},
        {"INSERT INTO tbPessoas (nome, premio) VALUES ('DA', 123456789012345.6789)", "123456789012345.6789|NULL"},
        {"INSERT INTO tbPessoas (nome, premio) VALUES ('DB', 922337203685477.5807)", "922337203685477.5807|NULL"},
    };
    for (const auto& c : inserts) s.cn.Execute(c.sql);
    for (const auto& c : inserts) {
        const std::string sql(c.sql);
        const std::string name = sql.substr(sql.find("('D") + 2, 2);
        EXPECT_EQ(s.Rows("SELECT premio, taxa FROM tbPessoas WHERE nome = '" + name + "'"), c.expected) << c.sql;
    }
    EXPECT_NE(Error("INSERT INTO tbPessoas (nome, premio) VALUES ('DC', 922337203685477.5808)").find("/8115"),
              std::string::npos);
}

TEST_F(Tsql, DateTimesOutsideTheTypesRangeAreRefusedInEveryLiteralForm)
{
    s.cn.Execute("CREATE TABLE tbDatas (id int IDENTITY(1,1) PRIMARY KEY, d datetime NULL, p smalldatetime NULL)");
    const struct {
        const char* text;
        bool fits;
    } cases[] = {
        {"1752-12-31 23:59:59", false},
        {"1753-01-01 00:00:00", true},
        {"9999-12-31 23:59:59", true},
        {"0001-01-01 00:00:00", false},
    };
    for (const auto& c : cases) {
        const std::string t = c.text;
        for (const std::string& sql : {"INSERT INTO tbDatas (d) VALUES ('" + t + "')",
                                       "INSERT INTO tbDatas (d) VALUES (CONVERT(DATETIME,'" + t + "',102))",
                                       "INSERT INTO tbDatas (d) SELECT CAST('" + t + "' AS datetime)",
                                       "UPDATE tbDatas SET d = '" + t + "' WHERE id = 1",
                                       "SELECT COUNT(*) FROM tbDatas WHERE d < '" + t + "'"}) {
            const std::string error = Error(sql);
            if (c.fits) EXPECT_EQ(error, "") << sql;
            else EXPECT_NE(error.find("242"), std::string::npos) << sql << " -> " << error;
        }
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM tbDatas WHERE d < '1753-01-01 00:00:01'"), "Long(2)");

    // Fractions of a second are kept as datetime keeps them, in 1/300 s, in every literal form.
    const struct {
        const char* text;
        const char* stored; // "" when refused with 242
    } fractions[] = {
        {"9999-12-31 23:59:59.997", "9999-12-31 23:59:59.997"},
        {"9999-12-31 23:59:59.998", "9999-12-31 23:59:59.997"},
        {"9999-12-31 23:59:59.999", ""},
        {"2025-06-30 23:59:59.999", "2025-07-01 00:00:00.000"},
        {"2025-06-30 10:00:00.002", "2025-06-30 10:00:00.003"},
        {"2025-06-30 10:00:00.005", "2025-06-30 10:00:00.007"},
        {"2025-06-30 10:00:00.5", "2025-06-30 10:00:00.500"},
        {"2025-06-30 10:00:00:5", "2025-06-30 10:00:00.007"},
        {"2025-06-30 10:00:00.000", "2025-06-30 10:00:00.000"},
    };
    for (const auto& f : fractions) {
        const std::string t = f.text;
        for (const std::string& value : {"'" + t + "'", "CONVERT(DATETIME,'" + t + "',102)", "CAST('" + t + "' AS datetime)"}) {
            s.cn.Execute("DELETE FROM tbDatas");
            const std::string error = Error("INSERT INTO tbDatas (d) VALUES (" + value + ")");
            if (*f.stored == 0) {
                EXPECT_NE(error.find("242"), std::string::npos) << value << " -> " << error;
                continue;
            }
            EXPECT_EQ(error, "") << value;
            EXPECT_EQ(Value("SELECT CONVERT(varchar(23), d, 121) FROM tbDatas"), "String(\"" + std::string(f.stored) + "\")")
                << value;
            EXPECT_EQ(Value("SELECT COUNT(*) FROM tbDatas WHERE d = " + value), "Long(1)") << value;
        }
    }
    // Stored before fractions were kept, a date reads and compares as it did.
    s.cn.Execute("DELETE FROM tbDatas");
    s.cn.Execute("INSERT INTO tbDatas (d) VALUES ('2025-06-30 10:00:00')");
    s.cn.Execute("INSERT INTO tbDatas (d) VALUES ('2025-06-30 10:00:00.003')");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM tbDatas WHERE d > '2025-06-30 10:00:00'"), "Long(1)");
    EXPECT_EQ(Value("SELECT MIN(d) FROM tbDatas"), "Date(2025-06-30 10:00:00)");
    // smalldatetime keeps its own range.
    EXPECT_NE(Error("INSERT INTO tbDatas (p) VALUES ('1899-12-31 00:00:00')").find("242"), std::string::npos);
    EXPECT_NE(Error("INSERT INTO tbDatas (p) VALUES ('2079-06-07 00:00:00')").find("242"), std::string::npos);
    EXPECT_EQ(Error("INSERT INTO tbDatas (p) VALUES ('2079-06-06 23:59:00')"), "");
    EXPECT_EQ(Error("INSERT INTO tbDatas (p) VALUES ('1900-01-01 00:00:00')"), "");
    // And so does a CAST or CONVERT to it, from a text, a datetime or a number.
    s.cn.Execute("DELETE FROM tbDatas");
    s.cn.Execute("INSERT INTO tbDatas (d) VALUES ('2100-01-01')");
    for (const std::string t : {"2100-01-01", "2079-06-07", "1899-12-31"})
        for (const std::string& sql :
             {"SELECT CAST('" + t + "' AS smalldatetime)", "SELECT CONVERT(smalldatetime, '" + t + "', 102)",
              "SELECT CONVERT(smalldatetime, CAST('" + t + "' AS datetime))"})
            EXPECT_NE(Error(sql).find("242"), std::string::npos) << sql;
    for (const char* sql : {"SELECT CAST(d AS smalldatetime) FROM tbDatas",
                            "SELECT CAST(CONVERT(varchar(19), d, 120) AS smalldatetime) FROM tbDatas"})
        EXPECT_NE(Error(sql).find("242"), std::string::npos) << sql;
    EXPECT_EQ(Value("SELECT CAST('2079-06-06 23:59:00' AS smalldatetime)"), "Date(2079-06-06 23:59:00)");
    EXPECT_EQ(Value("SELECT CONVERT(smalldatetime, '06-06-2079', 105)"), "Date(2079-06-06 00:00:00)");
    // A day number (from 1900-01-01) too, and a float or datetime stored into a smalldatetime column.
    s.cn.Execute("ALTER TABLE tbDatas ADD f float NULL, n decimal(12,4) NULL");
    const struct {
        const char* days;
        const char* stored; // "" when refused with 242
    } days[] = {
        {"73049", ""},         // 2100-01-01
        {"65536", ""},         // 2079-06-07
        {"65535.9997", ""},    // 2079-06-06 23:59:34
        {"-0.5", ""},          // 1899-12-31 12:00
        {"65535", "2079-06-06 00:00:00"},
        {"0", "1900-01-01 00:00:00"},
    };
    for (const auto& d : days) {
        const std::string n = d.days;
        s.cn.Execute("DELETE FROM tbDatas");
        s.cn.Execute("INSERT INTO tbDatas (d, f, n) VALUES ('2000-01-01', " + n + ", " + n + ")");
        for (const std::string& sql :
             {"SELECT CAST(" + n + " AS smalldatetime)", "SELECT CONVERT(smalldatetime, " + n + ")",
              "SELECT CAST(CAST(" + n + " AS float) AS smalldatetime)",
              std::string("SELECT CAST(f AS smalldatetime) FROM tbDatas"), std::string("SELECT CONVERT(smalldatetime, f, 120) FROM tbDatas"),
              std::string("SELECT CAST(n AS smalldatetime) FROM tbDatas"),
              std::string("SELECT CAST(CAST(f AS datetime) AS smalldatetime) FROM tbDatas")}) {
            const std::string error = Error(sql);
            if (*d.stored == 0) EXPECT_NE(error.find("242"), std::string::npos) << sql << " -> " << error;
            else EXPECT_EQ(Value(sql), "Date(" + std::string(d.stored) + ")") << sql;
        }
        for (const char* sql : {"UPDATE tbDatas SET p = f", "UPDATE tbDatas SET p = n", "UPDATE tbDatas SET p = CAST(f AS datetime)",
                                "INSERT INTO tbDatas (p) SELECT f FROM tbDatas"}) {
            s.cn.Execute("UPDATE tbDatas SET p = NULL");
            const std::string error = Error(sql);
            if (*d.stored == 0) {
                EXPECT_NE(error.find("242"), std::string::npos) << n << ": " << sql << " -> " << error;
                EXPECT_EQ(Value("SELECT COUNT(p) FROM tbDatas"), "Long(0)") << n << ": " << sql;
            } else {
                EXPECT_EQ(error, "") << n << ": " << sql;
                EXPECT_EQ(Value("SELECT MAX(p) FROM tbDatas"), "Date(" + std::string(d.stored) + ")") << sql;
            }
        }
    }
}

TEST_F(Tsql, AFloatOverflowFailsInsteadOfStoringInfinity)
{
    s.cn.Execute("CREATE TABLE tbReais (x float NULL)");
    for (const char* sql : {"INSERT INTO tbReais (x) VALUES (1e308 * 10)", "INSERT INTO tbReais (x) VALUES ('1e309')",
                            "SELECT CAST(1e308 AS float) * 10", "SELECT -1e308 - 1e308",
                            "INSERT INTO tbReais (x) SELECT CAST(1e308 AS float) + CAST(1e308 AS float)"})
        EXPECT_NE(Error(sql), "") << sql;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM tbReais"), "Long(0)");
}

TEST_F(Tsql, ASelectListAliasIsNoColumnInWhere)
{
    EXPECT_NE(Error("SELECT nome AS x FROM tbPessoas WHERE x LIKE 'A%'").find("207"), std::string::npos);
    EXPECT_NE(Error("SELECT p.nome + 'x' AS y FROM tbPessoas p WHERE y = 'Anax'").find("207"), std::string::npos);
    EXPECT_NE(Error("SELECT nome AS x FROM tbPessoas WHERE pessoa_id IN (SELECT pessoa_id FROM tbPessoas WHERE x = 'A')")
                  .find("207"),
              std::string::npos);
    // A column of the same name as an alias is the column; ORDER BY may name aliases.
    EXPECT_EQ(Value("SELECT apelido AS nome FROM tbPessoas WHERE nome = 'Ana'"), "String(\"Silva\")");
    EXPECT_EQ(Value("SELECT TOP 1 nome AS x FROM tbPessoas ORDER BY x DESC"), "String(\"JOSÉ\")");
    EXPECT_EQ(Value("SELECT q.x FROM (SELECT nome AS x FROM tbPessoas) q WHERE q.x = 'Ana'"), "String(\"Ana\")");
    EXPECT_EQ(Value("SELECT x FROM (SELECT nome AS x FROM tbPessoas) q WHERE x = 'Ana'"), "String(\"Ana\")");
}
