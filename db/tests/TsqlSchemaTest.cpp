// The T-SQL built-ins of a PostgreSQL catalog (the tsql schema) and of the embedded engine, held to
// one table of the values the server gives: each call runs on both and must give the same answer.
#include "platform/db/pg/TsqlSchema.h"
#include "db/testing/PgCluster.h"
#include "platform/db/sqlite/Functions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <charconv>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using dbschema::PgCluster;
using dbschema::PgDatabase;

// The embedded engine's functions on a bare in-memory database.
class Embedded
{
public:
    Embedded()
    {
        sqlite3_open(":memory:", &db_);
        db::sqlite::RegisterFunctions(db_, &state_);
    }
    ~Embedded() { sqlite3_close(db_); }

    // The value of a call as text ("NULL" for Null), or "#n" when it fails with the server's error n.
    std::string Value(const std::string& call)
    {
        state_.pendingNative = 0;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, ("SELECT " + call).c_str(), -1, &st, nullptr) != SQLITE_OK)
            return "prepare: " + std::string(sqlite3_errmsg(db_));
        std::string out;
        if (sqlite3_step(st) != SQLITE_ROW) {
            out = state_.pendingNative ? "#" + std::to_string(state_.pendingNative) : sqlite3_errmsg(db_);
        } else {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_NULL:
                out = "NULL";
                break;
            case SQLITE_INTEGER:
                out = std::to_string(sqlite3_column_int64(st, 0));
                break;
            case SQLITE_FLOAT: {
                char buf[64];
                const auto r = std::to_chars(buf, buf + sizeof buf, sqlite3_column_double(st, 0));
                out.assign(buf, r.ptr);
                break;
            }
            default:
                out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            }
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
    db::sqlite::SessionState state_;
};

// One catalog with the tsql schema for every test of the program.
class TsqlSchema : public ::testing::Test
{
protected:
    static inline std::unique_ptr<PgDatabase> pg_;

    void SetUp() override
    {
        PgCluster* cluster = PgCluster::Instance();
        if (!cluster) GTEST_SKIP() << PgCluster::MissingReason();
        if (!pg_) {
            auto fresh = std::make_unique<PgDatabase>(*cluster);
            fresh->Psql(db::pg::TsqlSchemaSql());
            pg_ = std::move(fresh);
        }
    }
    static void TearDownTestSuite() { pg_.reset(); }

    // "tsql_name(args)" as the schema's "tsql.name(args)".
    static std::string OnPg(const std::string& call) { return std::regex_replace(call, std::regex("tsql_"), "tsql."); }

    // The values of many calls in one script; a call that fails stops it, so errors go one by one.
    std::vector<std::string> PgValues(const std::vector<std::string>& calls)
    {
        std::string script;
        for (const auto& c : calls)
            script += "SELECT '<' || coalesce((" + OnPg(c) + ")::text, 'NULL') || '>';\n";
        const std::string out = pg_->Psql(script);
        std::vector<std::string> values;
        for (std::size_t at = 0; (at = out.find('<', at)) != std::string::npos;) {
            const std::size_t end = out.find(">\n", at);
            const std::size_t stop = end == std::string::npos ? out.size() - 1 : end;
            values.push_back(Normal(out.substr(at + 1, stop - at - 1)));
            at = stop + 1;
        }
        return values;
    }

    std::string PgError(const std::string& call)
    {
        try {
            return "no error: " + pg_->Psql("SELECT (" + OnPg(call) + ")::text;");
        } catch (const std::runtime_error& e) {
            static const std::regex detail("DETAIL:  ([0-9]+)");
            std::smatch m;
            const std::string what = e.what();
            return std::regex_search(what, m, detail) ? "#" + m[1].str() : what;
        }
    }

    // The server's text of a value: LIKE's truth as 1/0, milliseconds always with three digits.
    static std::string Normal(const std::string& v)
    {
        if (v == "true") return "1";
        if (v == "false") return "0";
        static const std::regex shortFraction(R"(^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.)(\d{1,2})$)");
        std::smatch m;
        if (std::regex_match(v, m, shortFraction)) return m[1].str() + (m[2].str() + "00").substr(0, 3);
        return v;
    }

    struct Case
    {
        const char* call;
        const char* expected; // "#n": fails with the server's error n
    };

    void Check(const std::vector<Case>& cases)
    {
        Embedded embedded;
        std::vector<std::string> values;
        for (const auto& c : cases)
            if (c.expected[0] != '#') values.push_back(c.call);
        const std::vector<std::string> pg = PgValues(values);
        ASSERT_EQ(pg.size(), values.size());
        std::size_t i = 0;
        for (const auto& c : cases) {
            const bool error = c.expected[0] == '#';
            EXPECT_EQ(embedded.Value(c.call), c.expected) << "embedded: " << c.call;
            EXPECT_EQ(error ? PgError(c.call) : pg[i++], c.expected) << "PostgreSQL: " << c.call;
        }
    }
};

} // namespace

TEST_F(TsqlSchema, DatesStepCountAndNameAsOnTheServer)
{
    Check({
        {"tsql_dateadd('mm', 1, '2024-01-31')", "2024-02-29 00:00:00"},
        {"tsql_dateadd('mm', 1, '2023-01-31 08:00:00')", "2023-02-28 08:00:00"},
        {"tsql_dateadd('yy', 1, '2024-02-29')", "2025-02-28 00:00:00"},
        {"tsql_dateadd('qq', 1, '2024-11-30')", "2025-02-28 00:00:00"},
        {"tsql_dateadd('dd', -1, '2024-03-01')", "2024-02-29 00:00:00"},
        {"tsql_dateadd('dd', 1.9, '2024-03-01')", "2024-03-02 00:00:00"},
        {"tsql_dateadd('dd', '2', '2024-03-01')", "2024-03-03 00:00:00"},
        {"tsql_dateadd('wk', 2, '2024-03-01')", "2024-03-15 00:00:00"},
        {"tsql_dateadd('hh', 25, '2024-03-01')", "2024-03-02 01:00:00"},
        {"tsql_dateadd('mi', -90, '2024-03-01')", "2024-02-29 22:30:00"},
        {"tsql_dateadd('ss', 59, '2024-03-01 00:00:01.500')", "2024-03-01 00:01:00.500"},
        {"tsql_dateadd('yy', 8000, '2024-01-01')", "#517"},
        {"tsql_dateadd('dd', 1, NULL)", "NULL"},
        {"tsql_datediff('mm', '2024-01-31', '2024-02-01')", "1"},
        {"tsql_datediff('yy', '2024-12-31', '2025-01-01')", "1"},
        {"tsql_datediff('qq', '2024-03-31', '2024-04-01')", "1"},
        {"tsql_datediff('dd', '2024-01-01 23:59:59', '2024-01-02 00:00:00')", "1"},
        {"tsql_datediff('dd', '2024-03-10', '2024-03-01')", "-9"},
        {"tsql_datediff('dd', '1900-01-01', '1899-12-30')", "-2"},
        {"tsql_datediff('wk', '2024-03-09', '2024-03-10')", "1"},
        {"tsql_datediff('wk', '2024-03-10', '2024-03-16')", "0"},
        {"tsql_datediff('hh', '2024-03-01 10:59:59', '2024-03-01 11:00:00')", "1"},
        {"tsql_datediff('mi', '2024-03-01 10:59:59', '2024-03-01 10:58:00')", "-1"},
        {"tsql_datediff('ss', '2024-03-01 10:00:00.900', '2024-03-01 10:00:01.100')", "1"},
        {"tsql_datediff('ms', '2024-03-01 10:00:00', '2024-03-01 10:00:00.500')", "500"},
        {"tsql_datediff('ss', '1900-01-01', '2024-01-01')", "#535"},
        {"tsql_datepart('dw', '2024-03-10')", "1"},
        {"tsql_datepart('dw', '2024-03-16')", "7"},
        {"tsql_datepart('wk', '2024-01-06')", "1"},
        {"tsql_datepart('wk', '2024-01-07')", "2"},
        {"tsql_datepart('dy', '2024-03-01')", "61"},
        {"tsql_datepart('qq', '2024-05-01')", "2"},
        {"tsql_datepart('hh', '1975-12-01 10:30:45')", "10"},
        {"tsql_datepart('mi', '1975-12-01 10:30:45')", "30"},
        {"tsql_datepart('ss', '1975-12-01 10:30:45')", "45"},
        {"tsql_datename('dd', '2024-03-07')", "7"},
        {"tsql_datename('mm', '2024-03-07')", "Março"},
        {"tsql_datename('dw', '2024-03-10')", "Domingo"},
        {"tsql_datename('dw', '2024-03-16')", "Sábado"},
        {"tsql_year('2015-03-07')", "2015"},
        {"tsql_month('07/03/2015')", "3"},
        {"tsql_day('2015-03-07 14:05:09')", "7"},
    });
}

TEST_F(TsqlSchema, TextsReadAsDatesUnderEachStyle)
{
    Check({
        {"tsql_to_datetime('2015-03-07 14:05:09', 102)", "2015-03-07 14:05:09"},
        {"tsql_to_datetime('2024-3-7 0:00:00', 102)", "2024-03-07 00:00:00"},
        {"tsql_to_datetime('07/03/2015', 103)", "2015-03-07 00:00:00"},
        {"tsql_to_datetime('07/03/2015', 0)", "2015-03-07 00:00:00"},
        {"tsql_to_datetime('03/07/2015', 101)", "2015-03-07 00:00:00"},
        {"tsql_to_datetime(' 1900-01-01 10:15:00 ', 103)", "1900-01-01 10:15:00"},
        {"tsql_to_datetime('15.03.07', 2)", "2015-03-07 00:00:00"},
        {"tsql_to_datetime('07-03-15', 0)", "2015-03-07 00:00:00"},
        {"tsql_to_datetime('20150307', 0)", "2015-03-07 00:00:00"},
        {"tsql_to_datetime('7 Mar 2015', 0)", "2015-03-07 00:00:00"},
        {"tsql_to_datetime('Mar  7 2015  2:05PM', 0)", "2015-03-07 14:05:00"},
        {"tsql_to_datetime('March 7, 2015', 0)", "2015-03-07 00:00:00"},
        {"tsql_to_datetime('2015-03-07T14:05:09', 126)", "2015-03-07 14:05:09"},
        {"tsql_to_datetime('12:00 AM', 0)", "1900-01-01 00:00:00"},
        {"tsql_to_datetime('10:15', 0)", "1900-01-01 10:15:00"},
        {"tsql_to_datetime('', 0)", "1900-01-01 00:00:00"},
        {"tsql_to_datetime('2025-06-30 23:59:59.999', 0)", "2025-07-01 00:00:00"},
        {"tsql_to_datetime('2025-06-30 10:00:00.002', 0)", "2025-06-30 10:00:00.003"},
        {"tsql_to_datetime('2025-06-30 10:00:00.998', 0)", "2025-06-30 10:00:00.997"},
        {"tsql_to_datetime('2025-06-30 10:00:00:5', 0)", "2025-06-30 10:00:00.007"},
        {"tsql_to_datetime('2025-06-30 10:00:00.5', 0)", "2025-06-30 10:00:00.500"},
        {"tsql_to_datetime(1.5, 0)", "1900-01-02 12:00:00"},
        {"tsql_to_datetime(-1, 0)", "1899-12-31 00:00:00"},
        {"tsql_to_datetime('2023-02-29', 102)", "#242"},
        {"tsql_to_datetime('1752-12-31', 0)", "#242"},
        {"tsql_to_datetime('9999-12-31 23:59:59.999', 0)", "#242"},
        {"tsql_to_datetime('amanhã', 0)", "#241"},
        {"tsql_to_datetime('2015-13-01', 0)", "#241"},
        {"tsql_to_datetime('10:61', 0)", "#241"},
        {"tsql_to_datetime('2015-03-07 1:00:00.1234', 0)", "#241"},
        {"tsql_isdate('2024-02-29')", "1"},
        {"tsql_isdate('2024-02-30')", "0"},
        {"tsql_isdate('')", "0"},
        {"tsql_isdate('amanhã')", "0"},
    });
}

TEST_F(TsqlSchema, ConvertWritesDatesAndNumbersInEachStyle)
{
    // Source types as the translator numbers them: 5 int, 7 money, 9 decimal, 11 float, 13 datetime,
    // 15 char, 16 varchar.
    Check({
        {"tsql_to_text('1980-05-31 00:00:00', 10, 103, 13, 0, 0)", "31/05/1980"},
        {"tsql_to_text('1975-12-01 10:30:00', -1, 120, 13, 0, 0)", "1975-12-01 10:30:00"},
        {"tsql_to_text('1975-12-01 10:30:00', 8, 108, 13, 0, 0)", "10:30:00"},
        {"tsql_to_text('1975-12-01 10:30:00', -1, 0, 13, 0, 0)", "Dec  1 1975 10:30AM"},
        {"tsql_to_text('1975-12-01 22:05:00', -1, 100, 13, 0, 0)", "Dec  1 1975 10:05PM"},
        {"tsql_to_text('1975-12-01 10:30:00', -1, 102, 13, 0, 0)", "1975.12.01"},
        {"tsql_to_text('1975-12-01 10:30:00', -1, 106, 13, 0, 0)", "01 Dec 1975"},
        {"tsql_to_text('1975-12-01 10:30:00', -1, 112, 13, 0, 0)", "19751201"},
        {"tsql_to_text('1975-12-01 10:30:00.003', -1, 121, 13, 0, 0)", "1975-12-01 10:30:00.003"},
        {"tsql_to_text('1975-12-01 10:30:00', -1, 5, 13, 0, 0)", "01-12-75"},
        {"tsql_to_text('1975-12-01 10:30:00', -1, 999, 13, 0, 0)", "#281"},
        {"tsql_to_text('abcdef', 3, 0, 16, 0, 0)", "abc"},
        {"tsql_to_text('ab', 4, 0, 15, 0, 1)", "ab  "},
        {"tsql_to_text(12345, 3, 0, 5, 0, 0)", "*"},
        {"tsql_to_text(12345, 5, 0, 5, 0, 0)", "12345"},
        {"tsql_to_text(10.5, -1, 0, 7, 4, 0)", "10.50"},
        {"tsql_to_text(1234567.5, -1, 1, 7, 4, 0)", "1,234,567.50"},
        {"tsql_to_text(-1234.5, -1, 1, 7, 4, 0)", "-1,234.50"},
        {"tsql_to_text(1234567.5, -1, 2, 7, 4, 0)", "1234567.5000"},
        {"tsql_to_text(1.25, 20, 0, 9, 2, 0)", "1.25"},
        {"tsql_to_text(1.5, -1, 0, 9, 3, 0)", "1.500"},
        {"tsql_to_text(1234567.0, -1, 0, 11, 0, 0)", "1.23457e+06"},
        {"tsql_to_text(0.1, -1, 0, 11, 0, 0)", "0.1"},
        {"tsql_to_text(0.00001234, -1, 0, 11, 0, 0)", "1.234e-05"},
        {"tsql_to_text(NULL, 10, 0, 16, 0, 0)", "NULL"},
        {"tsql_store_text('abc     ', 5, 16, 0, 0)", "abc  "},
        {"tsql_store_text('ab', 5, 15, 0, 1)", "ab   "},
        {"tsql_store_text('abcdefg', 5, 16, 0, 0)", "#8152"},
    });
}

TEST_F(TsqlSchema, TextFunctionsCountCharactersAndIgnoreCase)
{
    Check({
        {"tsql_len('abc  ')", "3"},
        {"tsql_len('  abc')", "5"},
        {"tsql_len('álvaro')", "6"},
        {"tsql_len('')", "0"},
        {"tsql_datalength('abc  ')", "5"},
        {"tsql_len(12345)", "5"},
        {"tsql_left(1234567890123, 3)", "123"},
        {"tsql_right(2.5, 2)", ".5"},
        {"tsql_substring(-42, 1, 2)", "-4"},
        {"tsql_left('abcdef', 2)", "ab"},
        {"tsql_left('ab', 5)", "ab"},
        {"tsql_right('abcdef', 2)", "ef"},
        {"tsql_right('ação', 3)", "ção"},
        {"tsql_left('abc', -1)", "#536"},
        {"tsql_substring('ação', 2, 2)", "çã"},
        {"tsql_substring('abcdef', 0, 3)", "ab"},
        {"tsql_substring('abcdef', -3, 2)", ""},
        {"tsql_substring('abc', 3, 10)", "c"},
        {"tsql_substring('abc', 1, -1)", "#537"},
        {"tsql_charindex('SÉ', 'JOSÉ')", "3"},
        {"tsql_charindex('se', 'JOSÉ')", "0"},
        {"tsql_charindex('x', 'abc')", "0"},
        {"tsql_charindex('b', 'abcb', 3)", "4"},
        {"tsql_charindex('b', 'abc', 10)", "0"},
        {"tsql_charindex('', 'abc')", "0"},
        {"tsql_upper('água')", "ÁGUA"},
        {"tsql_lower('ÇÃO')", "ção"},
        {"tsql_replace('Rua do CAMPO', 'campo', 'Prado')", "Rua do Prado"},
        {"tsql_replace('aAa', 'a', 'b')", "bbb"},
        {"tsql_replace('José', 'É', 'e')", "Jose"},
        {"tsql_replace('a.b', '.', '\\1')", "a\\1b"},
        {"tsql_replace('abc', '', 'x')", "abc"},
        {"tsql_char(65)", "A"},
        {"tsql_char(233)", "é"},
        {"tsql_char(128)", "€"},
        {"tsql_char(300)", "NULL"},
        {"tsql_ascii('é')", "233"},
        {"tsql_ascii('€uro')", "128"},
        {"tsql_ascii('ā')", "63"},
        {"tsql_ascii('')", "NULL"},
        {"tsql_str(123.456, 8, 2)", "  123.46"},
        {"tsql_str(42)", "        42"},
        {"tsql_str(2.5)", "         3"},
        {"tsql_str(123.456, 5, 2)", "123.5"},
        {"tsql_str(123456, 3)", "***"},
        {"tsql_str(-0.001, 6, 2)", "  0.00"},
        {"tsql_space(2)", "  "},
        {"tsql_space(-1)", "NULL"},
        {"tsql_replicate('ab', 2)", "abab"},
        {"tsql_replicate('ab', -1)", "NULL"},
        {"tsql_isnumeric('12.5')", "1"},
        {"tsql_isnumeric('12a')", "0"},
        {"tsql_isnumeric('$1,000.50')", "1"},
        {"tsql_isnumeric(' 1e5 ')", "1"},
        {"tsql_isnumeric('e5')", "0"},
        {"tsql_isnumeric('.')", "0"},
        {"tsql_isnumeric('')", "0"},
        {"tsql_isnumeric(12)", "1"},
    });
}

TEST_F(TsqlSchema, LikeTakesTheServersPatterns)
{
    Check({
        {"tsql_like('x$000721100y', '%$0007[012]1[012][012]%')", "1"},
        {"tsql_like('x$000731100y', '%$0007[012]1[012][012]%')", "0"},
        {"tsql_like('JOSÉ', 'jos%')", "1"},
        {"tsql_like('JOSÉ', 'josé')", "1"},
        {"tsql_like('JOSÉ', 'jose')", "0"},
        {"tsql_like('Ana', '_na')", "1"},
        {"tsql_like('álvaro', '[a-c]%')", "1"},
        {"tsql_like('Ção', '[a-c]%')", "0"},
        {"tsql_like('Bruno', '[a-c]%')", "1"},
        {"tsql_like('álvaro', '[^a]%')", "1"},
        {"tsql_like('álvaro', '[^aá]%')", "0"},
        {"tsql_like('A1   ', 'a1')", "1"},
        {"tsql_like('50%', '50!%', '!')", "1"},
        {"tsql_like('500', '50!%', '!')", "0"},
        {"tsql_like('a[b', 'a[b')", "1"},
        {"tsql_like('a-b', 'a[-]b')", "1"},
        {"tsql_like('a^b', 'a[^]b')", "1"},
        {"tsql_like('a.b', 'a_b')", "1"},
        {"tsql_like('axb', 'a.b')", "0"},
        {"tsql_like('a+b(c)', 'a+b(c)')", "1"},
        {"tsql_like('a\\b', 'a\\b')", "1"},
        {"tsql_like('ab', 'a%%b')", "1"},
        {"tsql_like(NULL, 'a')", "NULL"},
    });
}

TEST_F(TsqlSchema, NumbersRoundAndConvertAsOnTheServer)
{
    Check({
        {"tsql_round(2.5, 0)", "3"},
        {"tsql_round(-2.5, 0)", "-3"},
        {"tsql_round(1234, -2)", "1200"},
        {"tsql_round(1250, -2)", "1300"},
        {"tsql_round(1299, -2, 1)", "1200"},
        {"tsql_round(1.005, 2)", "1.01"},
        {"tsql_round(2.567, 1, 1)", "2.5"},
        {"tsql_round('2.5', 0)", "3"},
        {"tsql_floor(-1.5)", "-2"},
        {"tsql_ceiling(1.2)", "2"},
        {"tsql_floor(7)", "7"},
        {"tsql_to_int('42', 'int')", "42"},
        {"tsql_to_int(' -7 ', 'int')", "-7"},
        {"tsql_to_int(2.9, 'int')", "2"},
        {"tsql_to_int('2024-01-01 00:00:00', 'int')", "45290"},
        {"tsql_to_int('12.5', 'int')", "#245"},
        {"tsql_to_int('abc', 'smallint')", "#245"},
        {"tsql_to_int(300, 'tinyint')", "#8115"},
        {"tsql_to_int(-1, 'tinyint')", "#8115"},
        {"tsql_to_int(2147483648, 'int')", "#8115"},
        {"tsql_to_bit(-1)", "1"},
        {"tsql_to_bit(0.0)", "0"},
        {"tsql_to_bit('true')", "1"},
        {"tsql_to_bit(' 0 ')", "0"},
        {"tsql_to_bit('talvez')", "#245"},
        {"tsql_to_float('1.5')", "1.5"},
        {"tsql_to_float(' 2e3 ')", "2000"},
        {"tsql_to_float('abc')", "#8114"},
        {"tsql_to_float('1e309')", "#8115"},
    });
}

// A table as the translator declares it: the server's types as domains, text under the collation.
TEST_F(TsqlSchema, TablesCompareTextWithoutCaseAndListThemselvesInTheCatalogue)
{
    pg_->Psql(
        "CREATE TABLE \"tbPessoas\" (pessoa_id int GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
        " nome varchar(50) COLLATE tsql.ci, apelido varchar(50) COLLATE tsql.ci, premio tsql.money,"
        " taxa numeric(10,2), ativo tsql.bit, nascimento tsql.datetime, codigo char(5) COLLATE tsql.ci,"
        " obs text COLLATE tsql.ci);"
        "INSERT INTO \"tbPessoas\" (nome, apelido, premio, taxa, ativo, nascimento, codigo) VALUES"
        " ('Ana', 'Silva', 7.00005, 7, 1, '1980-05-31', 'A1'),"
        " ('álvaro', 'Sá', 10.5, 1.25, 0, '1975-12-01 10:30', 'B2'), ('JOSÉ', NULL, NULL, NULL, NULL, NULL, NULL);"
        "CREATE VIEW \"vwTmpGetSelectFieldStruture01\" AS SELECT nome, premio, tsql.year(nascimento) AS ano"
        " FROM \"tbPessoas\";");
    const struct
    {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"SELECT count(*) FROM \"tbPessoas\" WHERE nome = 'josé'", "1"},
        {"SELECT count(*) FROM \"tbPessoas\" WHERE nome = 'JOSE'", "0"},
        {"SELECT count(*) FROM \"tbPessoas\" WHERE nome IN ('ana', 'ÁLVARO')", "2"},
        {"SELECT count(*) FROM \"tbPessoas\" WHERE codigo = 'a1'", "1"},
        {"SELECT 'b' > 'Á' COLLATE tsql.ci", "t"},
        {"SELECT nome FROM \"tbPessoas\" ORDER BY nome", "álvaro\nAna\nJOSÉ"},
        {"SELECT count(*) FROM \"tbPessoas\" WHERE tsql.like(nome, '[a-c]%')", "2"},
        {"SELECT count(*) FROM \"tbPessoas\" WHERE tsql.like(nome, '[^aá]%')", "1"},
        {"SELECT count(*) FROM \"tbPessoas\" WHERE ativo = 1", "1"},
        // Text functions over a column of the collation, which pattern searches refuse.
        {"SELECT tsql.charindex('SÉ', nome), tsql.replace(nome, 'o', 'ó'), tsql.isnumeric(nome), tsql.isdate(nome),"
         " tsql.len(codigo), tsql.ascii(apelido), tsql.upper(apelido), tsql.left(nome, 2), tsql.to_bit(codigo IS NULL)"
         " FROM \"tbPessoas\" WHERE pessoa_id = 2",
         "0|álvaró|0|0|2|83|SÁ|ál|0"},
        {"SELECT tsql.charindex('SÉ', nome), tsql.like(nome, 'j%'), tsql.like(nome, 'jose') FROM \"tbPessoas\" WHERE "
         "pessoa_id = 3",
         "3|t|f"},
        {"SELECT sum(ativo), sum(premio) FROM \"tbPessoas\"", "1|17.5001"},
        {"SELECT syscolumns.name, systypes.name FROM tsql.syscolumns LEFT JOIN tsql.sysobjects ON syscolumns.id ="
         " sysobjects.id LEFT JOIN tsql.systypes ON systypes.xtype = syscolumns.xtype WHERE sysobjects.name ="
         " 'tbPessoas' ORDER BY syscolumns.colid",
         "pessoa_id|int\nnome|varchar\napelido|varchar\npremio|money\ntaxa|decimal\nativo|bit\n"
         "nascimento|datetime\ncodigo|char\nobs|text"},
        {"SELECT syscolumns.name, systypes.name FROM tsql.syscolumns LEFT JOIN tsql.sysobjects ON syscolumns.id ="
         " sysobjects.id LEFT JOIN tsql.systypes ON systypes.xtype = syscolumns.xtype WHERE sysobjects.name ="
         " 'vwTmpGetSelectFieldStruture01' ORDER BY syscolumns.colid",
         "nome|varchar\npremio|money\nano|int"},
        {"SELECT length, prec, scale FROM tsql.syscolumns WHERE id = tsql.object_id('tbPessoas') AND name = 'TAXA'",
         "9|10|2"},
        {"SELECT length FROM tsql.syscolumns WHERE id = tsql.object_id('tbPessoas') AND name = 'nome'", "50"},
        {"SELECT xtype FROM tsql.sysobjects WHERE name = 'TBPESSOAS'", "U"},
        {"SELECT count(*) FROM tsql.sysobjects WHERE id = tsql.object_id(N'[dbo].[vwTmpGetSelectFieldStruture01]')"
         " AND tsql.objectproperty(id, N'IsView') = 1",
         "1"},
        {"SELECT tsql.objectproperty(tsql.object_id('tbPessoas'), 'IsUserTable')", "1"},
        {"SELECT tsql.object_id('tbPessoas', 'V') IS NULL, tsql.object_id('tbPessoas', 'U') IS NULL", "t|f"},
        {"SELECT tsql.object_id('tbNaoExiste') IS NULL", "t"},
        {"SELECT tsql.ident_current('tbPessoas')", "3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pg_->Psql(c.sql), c.expected) << c.sql;
    // A temporary table is the session's own, numbered below zero.
    EXPECT_EQ(pg_->Psql("CREATE TEMP TABLE \"#tmp\" (n int); SELECT tsql.object_id('tempdb..#tmp') < 0,"
                        " (SELECT count(*) FROM tsql.sysobjects WHERE name = '#tmp')"),
              "t|1");
    // A login without rights of its own reads the catalogue and calls the functions.
    EXPECT_EQ(pg_->Psql("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'tsql_login') THEN"
                        " CREATE ROLE tsql_login; END IF; END $$; SET ROLE tsql_login;"
                        " SELECT tsql.len('ab '), tsql.like('Ana', 'a%'), count(*) > 0 FROM tsql.syscolumns"
                        " JOIN tsql.systypes ON systypes.xtype = syscolumns.xtype"),
              "2|t|t");
    // The domains keep the server's ranges of bit and tinyint.
    for (const char* sql : {"SELECT 2::tsql.bit", "SELECT 256::tsql.tinyint", "SELECT (-1)::tsql.tinyint"})
        EXPECT_THROW(pg_->Psql(sql), std::runtime_error) << sql;
    pg_->Psql("DROP VIEW \"vwTmpGetSelectFieldStruture01\"; DROP TABLE \"tbPessoas\"");
}

TEST_F(TsqlSchema, TheClockAndCountersAreTheSessions)
{
    EXPECT_EQ(pg_->Psql("SELECT tsql.getdate() = date_trunc('second', statement_timestamp()::timestamp)"), "t");
    EXPECT_EQ(pg_->Psql("SELECT set_config('tsql.clock', '2024-03-07 14:05:09', false);"
                        " SELECT tsql.getdate(), tsql.year(tsql.getdate())"),
              "2024-03-07 14:05:09\n2024-03-07 14:05:09|2024");
    EXPECT_EQ(pg_->Psql("SELECT coalesce(tsql.identity()::text, 'NULL'), tsql.trancount(), tsql.rowcount()"),
              "NULL|0|0");
    EXPECT_EQ(pg_->Psql("SELECT set_config('tsql.identity', '41', false), set_config('tsql.trancount', '2', false);"
                        " SELECT tsql.identity() + 1, tsql.trancount()"),
              "41|2\n42|2");
}
