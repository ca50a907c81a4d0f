// The PostgreSQL form of the system's T-SQL, read as text: what each statement becomes for the
// server engine, without a server.
#include "platform/db/DbError.h"
#include "platform/db/Translator.h"
#include "platform/db/tests/TypeOf.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using db::SqlBase;
using db::SqlType;

using dbtest::T;

// Two tables as the catalog spells them (mixed case), a table without a key, and a temporary one.
class Catalog : public db::SchemaProvider
{
public:
    Catalog()
    {
        auto pessoas = std::make_shared<db::TableInfo>();
        pessoas->name = "tbPessoas";
        pessoas->columns = {{"pessoa_id", T(SqlBase::Int)},           {"Nome", T(SqlBase::VarChar, 50)},
                            {"premio", T(SqlBase::Money)},            {"taxa", T(SqlBase::Decimal, 0, 10, 2)},
                            {"nascimento", T(SqlBase::DateTime)},     {"ativo", T(SqlBase::Bit)},
                            {"codigo", T(SqlBase::Char, 5)}};
        pessoas->identity = 0;
        pessoas->key = {0};
        tables_["tbpessoas"] = pessoas;
        auto recibos = std::make_shared<db::TableInfo>();
        recibos->name = "tbRecibos";
        recibos->columns = {{"ano", T(SqlBase::Int)}, {"numero", T(SqlBase::Int)}, {"pessoa_id", T(SqlBase::Int)},
                            {"valor", T(SqlBase::Money)}};
        recibos->key = {0, 1};
        tables_["tbrecibos"] = recibos;
        auto notas = std::make_shared<db::TableInfo>();
        notas->name = "tbNotas";
        notas->columns = {{"texto", T(SqlBase::VarChar, 200)}};
        tables_["tbnotas"] = notas;
        auto objects = std::make_shared<db::TableInfo>();
        objects->name = "sysobjects";
        objects->isView = true;
        objects->columns = {{"name", T(SqlBase::VarChar, 128)}, {"id", T(SqlBase::Int)}, {"xtype", T(SqlBase::Char, 2)}};
        tables_["sysobjects"] = objects;
        auto temp = std::make_shared<db::TableInfo>();
        temp->name = "#lista";
        temp->temp = true;
        temp->columns = {{"id", T(SqlBase::Int)}, {"valor", T(SqlBase::Money)}};
        tables_["#lista"] = temp;
    }
    std::shared_ptr<const db::TableInfo> FindTable(std::string_view name, bool) override
    {
        std::string key(name);
        for (auto& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
        auto it = tables_.find(key);
        return it == tables_.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, std::shared_ptr<const db::TableInfo>> tables_;
};

struct Case {
    const char* tsql;
    const char* pg;
};

class PgPrinter : public ::testing::Test
{
protected:
    Catalog catalog;
    db::tsql::Translator translator{&catalog, 64, db::tsql::Dialect::Postgres};

    // Every step's text, one per line; the steps of an IF's branches after "then:" and "else:".
    std::string Print(const std::string& tsql)
    {
        const db::tsql::Translation t = translator.Translate(tsql);
        std::string out;
        Steps(t.tmpl->steps, "", out);
        return out;
    }
    static void Steps(const std::vector<db::tsql::Step>& steps, const std::string& prefix, std::string& out)
    {
        for (const db::tsql::Step& s : steps) {
            out += (out.empty() ? "" : "\n") + prefix + s.sql;
            Steps(s.thenSteps, "then: ", out);
            Steps(s.elseSteps, "else: ", out);
        }
    }
    void Check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) EXPECT_EQ(Print(c.tsql), c.pg) << c.tsql;
    }
};

} // namespace

TEST_F(PgPrinter, PlusFollowsTsqlTyping)
{
    Check({
        {"SELECT Nome + ' ' + codigo FROM tbPessoas WHERE pessoa_id = 1",
         "SELECT (\"Nome\" || CAST($1 AS varchar) || rpad(\"codigo\", 5)) FROM \"tbPessoas\" AS \"tbPessoas\" WHERE"
         " (\"pessoa_id\" = CAST($2 AS integer)) ORDER BY \"tbPessoas\".\"pessoa_id\""},
        {"SELECT '5' + 3",
         "SELECT (tsql.text_whole(CAST($1 AS varchar), 'int') + CAST(CAST($2 AS integer) AS bigint))"},
        {"SELECT pessoa_id + 1, nascimento + 1, nascimento - 2 FROM tbPessoas WHERE pessoa_id = 2",
         "SELECT (\"pessoa_id\" + CAST($1 AS integer)), CAST(\"nascimento\" + CAST($2 AS integer) * interval"
         " '1 day' AS tsql.datetime), CAST(\"nascimento\" - CAST($3 AS integer) * interval '1 day' AS"
         " tsql.datetime) FROM \"tbPessoas\" AS \"tbPessoas\" WHERE (\"pessoa_id\" = CAST($4 AS integer))"
         " ORDER BY \"tbPessoas\".\"pessoa_id\""},
        {"SELECT premio + '1.5' FROM tbPessoas WHERE pessoa_id = 2",
         "SELECT CAST((\"premio\" + CAST(tsql.text_exact(CAST($1 AS varchar), true) AS tsql.money)) AS tsql.money) FROM"
         " \"tbPessoas\" AS \"tbPessoas\" WHERE (\"pessoa_id\" = CAST($2 AS integer)) ORDER BY"
         " \"tbPessoas\".\"pessoa_id\""},
    });
}

TEST_F(PgPrinter, ExactNumbersAtTheServersTypes)
{
    Check({
        {"SELECT premio / 3, premio * taxa, taxa - 1.005 FROM tbPessoas WHERE pessoa_id = 1",
         "SELECT CAST((\"premio\" / CAST($1 AS integer)) AS tsql.money), CAST((\"premio\" * \"taxa\") AS"
         " numeric(30,6)), CAST((\"taxa\" - CAST($2 AS numeric(4,3))) AS numeric(12,3)) FROM \"tbPessoas\" AS"
         " \"tbPessoas\" WHERE (\"pessoa_id\" = CAST($3 AS integer)) ORDER BY \"tbPessoas\".\"pessoa_id\""},
        {"SELECT SUM(premio), AVG(pessoa_id), COUNT(*), COUNT(DISTINCT Nome) FROM tbPessoas",
         "SELECT CAST(sum(\"premio\") AS tsql.money), CAST(trunc(avg(\"pessoa_id\")) AS integer),"
         " CAST(count(*) AS integer), CAST(count(DISTINCT \"Nome\") AS integer) FROM \"tbPessoas\" AS"
         " \"tbPessoas\""},
        {"SELECT ISNULL(premio, 0), ROUND(taxa, 1) FROM tbPessoas WHERE pessoa_id = 1",
         "SELECT coalesce(\"premio\", CAST(CAST($1 AS integer) AS tsql.money)), CAST(tsql.round(\"taxa\","
         " CAST(CAST($2 AS integer) AS bigint)) AS numeric(10,2)) FROM \"tbPessoas\" AS \"tbPessoas\" WHERE (\"pessoa_id\" ="
         " CAST($3 AS integer)) ORDER BY \"tbPessoas\".\"pessoa_id\""},
    });
}

TEST_F(PgPrinter, TopAndAnOrderByKey)
{
    Check({
        {"SELECT TOP 1 nome FROM tbpessoas",
         "SELECT \"Nome\" AS \"Nome\" FROM \"tbPessoas\" AS \"tbpessoas\" ORDER BY"
         " \"tbpessoas\".\"pessoa_id\" LIMIT CAST($1 AS bigint)"},
        {"SELECT TOP 5 * FROM tbRecibos ORDER BY valor DESC",
         "SELECT * FROM \"tbRecibos\" AS \"tbRecibos\" ORDER BY \"valor\" DESC NULLS LAST LIMIT CAST($1 AS bigint)"},
        {"SELECT TOP 2 valor FROM tbRecibos UNION SELECT TOP 1 premio FROM tbPessoas",
         "(SELECT \"valor\" AS \"valor\" FROM \"tbRecibos\" AS \"tbRecibos\" ORDER BY \"tbRecibos\".\"ano\","
         " \"tbRecibos\".\"numero\" LIMIT CAST($1 AS bigint)) UNION (SELECT \"premio\" AS \"premio\" FROM"
         " \"tbPessoas\" AS \"tbPessoas\" ORDER BY \"tbPessoas\".\"pessoa_id\" LIMIT CAST($2 AS bigint))"},
        {"SELECT r.valor FROM tbRecibos r JOIN tbPessoas p ON p.pessoa_id = r.pessoa_id",
         "SELECT \"r\".\"valor\" AS \"valor\" FROM \"tbRecibos\" AS \"r\" JOIN \"tbPessoas\" AS \"p\" ON"
         " (\"p\".\"pessoa_id\" = \"r\".\"pessoa_id\") ORDER BY \"r\".\"ano\", \"r\".\"numero\""},
        {"SELECT p.nome, q.valor FROM (SELECT valor, pessoa_id FROM tbRecibos) q LEFT JOIN tbPessoas p ON"
         " p.pessoa_id = q.pessoa_id",
         "SELECT \"p\".\"Nome\" AS \"Nome\", \"q\".\"valor\" AS \"valor\" FROM (SELECT \"valor\" AS \"valor\","
         " \"pessoa_id\" AS \"pessoa_id\" FROM \"tbRecibos\" AS \"tbRecibos\") AS \"q\" LEFT JOIN \"tbPessoas\" AS"
         " \"p\" ON (\"p\".\"pessoa_id\" = \"q\".\"pessoa_id\")"},
        {"SELECT texto FROM tbNotas",
         "SELECT \"texto\" AS \"texto\" FROM \"tbNotas\" AS \"tbNotas\""},
    });
}

TEST_F(PgPrinter, UpdateAndDeleteFromMatchRowsByKey)
{
    Check({
        {"UPDATE r SET valor = p.premio FROM tbRecibos r JOIN tbPessoas p ON p.pessoa_id = r.pessoa_id WHERE p.ativo = 1",
         "UPDATE \"tbRecibos\" AS \"__t\" SET \"valor\" = \"__u\".\"c0\" FROM (SELECT \"r\".\"ano\" AS"
         " \"__k0\", \"r\".\"numero\" AS \"__k1\", \"p\".\"premio\" AS \"c0\" FROM \"tbRecibos\" AS \"r\""
         " JOIN \"tbPessoas\" AS \"p\" ON (\"p\".\"pessoa_id\" = \"r\".\"pessoa_id\") WHERE (\"p\".\"ativo\""
         " = tsql.to_bit(CAST($1 AS integer)))) AS \"__u\" WHERE \"__t\".\"ano\" = \"__u\".\"__k0\" AND"
         " \"__t\".\"numero\" = \"__u\".\"__k1\""},
        {"DELETE tbNotas FROM tbNotas JOIN tbPessoas p ON p.Nome = tbNotas.texto",
         "DELETE FROM \"tbNotas\" AS \"__t\" USING (SELECT \"tbNotas\".ctid AS \"__k0\" FROM \"tbNotas\" AS"
         " \"tbNotas\" JOIN \"tbPessoas\" AS \"p\" ON (rtrim(\"p\".\"Nome\", ' ') = rtrim(\"tbNotas\".\"texto\","
         " ' ') COLLATE tsql.ci)) AS \"__u\" WHERE \"__t\".ctid = \"__u\".\"__k0\""},
        {"UPDATE tbPessoas SET premio = premio * 2, Nome = 'X' WHERE pessoa_id = 3",
         "UPDATE \"tbPessoas\" AS \"tbPessoas\" SET \"premio\" = CAST((\"premio\" * CAST($1 AS integer)) AS"
         " tsql.money), \"Nome\" = CAST($2 AS varchar) WHERE (\"pessoa_id\" = CAST($3 AS integer))"},
        {"DELETE FROM tbRecibos WHERE ano < 2000",
         "DELETE FROM \"tbRecibos\" AS \"tbRecibos\" WHERE (\"ano\" < CAST($1 AS integer))"},
    });
}

TEST_F(PgPrinter, TempTablesAndSelectInto)
{
    Check({
        {"SELECT pessoa_id, premio INTO #t FROM tbPessoas WHERE premio > 10",
         "CREATE TEMP TABLE pg_temp.\"#t\" (\"pessoa_id\" integer, \"premio\" tsql.money)\nINSERT INTO"
         " pg_temp.\"#t\" SELECT \"pessoa_id\" AS \"pessoa_id\", \"premio\" AS \"premio\" FROM \"tbPessoas\""
         " AS \"tbPessoas\" WHERE (\"premio\" > CAST($1 AS integer)) ORDER BY \"tbPessoas\".\"pessoa_id\""},
        {"CREATE TABLE #x (id int IDENTITY(1,1) PRIMARY KEY, nome varchar(20) NOT NULL DEFAULT 'a', v money)",
         "CREATE TEMP TABLE pg_temp.\"#x\" (\"id\" integer GENERATED BY DEFAULT AS IDENTITY (START WITH 1)"
         " PRIMARY KEY, \"nome\" varchar(20) COLLATE tsql.ci NOT NULL DEFAULT (CAST('a' AS varchar)), \"v\""
         " tsql.money)\nCOMMENT ON COLUMN pg_temp.\"#x\".\"nome\" IS '/*lumeno:default ''a''*/'"},
        {"INSERT INTO #lista (id, valor) SELECT pessoa_id, premio FROM tbPessoas",
         "INSERT INTO pg_temp.\"#lista\" (\"id\", \"valor\") SELECT \"pessoa_id\" AS \"pessoa_id\","
         " \"premio\" AS \"premio\" FROM \"tbPessoas\" AS \"tbPessoas\" ORDER BY \"tbPessoas\".\"pessoa_id\""},
        {"DROP TABLE #lista",
         "DROP TABLE pg_temp.\"#lista\""},
    });
}

TEST_F(PgPrinter, NamesParametersLikeAndFunctions)
{
    Check({
        {"SELECT nome FROM TBPESSOAS WHERE NOME LIKE 'a%' AND nascimento < GETDATE() AND codigo NOT LIKE '[0-9]%'",
         "SELECT \"Nome\" AS \"Nome\" FROM \"tbPessoas\" AS \"TBPESSOAS\" WHERE (tsql.like(\"Nome\", CAST($1"
         " AS text)) AND (\"nascimento\" < tsql.getdate()) AND (NOT tsql.like(\"codigo\", CAST($2 AS text))))"
         " ORDER BY \"TBPESSOAS\".\"pessoa_id\""},
        {"INSERT INTO tbPessoas (Nome, premio, nascimento, ativo) VALUES ('Ana', 7.5, '2015-03-07', 1)",
         "INSERT INTO \"tbPessoas\" (\"Nome\", \"premio\", \"nascimento\", \"ativo\") VALUES (CAST($1 AS"
         " varchar), CAST($2 AS numeric(2,1)), CAST(tsql.to_datetime(CAST($3 AS varchar), 0) AS"
         " tsql.datetime), tsql.to_bit(CAST($4 AS integer)))"},
        {"SELECT CONVERT(varchar(10), nascimento, 103), DATEADD(dd, 1, nascimento), DATEDIFF(d, nascimento, GETDATE()) FROM tbPessoas WHERE pessoa_id = ?",
         "SELECT tsql.to_text(\"nascimento\", 10, CAST($1 AS integer), 13, 0, 0), tsql.dateadd('dd', CAST($2"
         " AS integer), \"nascimento\"), tsql.datediff('dd', \"nascimento\", tsql.getdate()) FROM"
         " \"tbPessoas\" AS \"tbPessoas\" WHERE (\"pessoa_id\" = $3) ORDER BY \"tbPessoas\".\"pessoa_id\""},
        {"SELECT LEN(Nome), CHARINDEX('a', Nome), UPPER(LEFT(Nome, 1)), @@IDENTITY, SCOPE_IDENTITY() FROM tbPessoas WHERE pessoa_id = 1",
         "SELECT tsql.len(\"Nome\"), CAST(tsql.charindex(CAST($1 AS varchar), \"Nome\") AS integer),"
         " tsql.upper(tsql.left(\"Nome\", CAST($2 AS integer))), tsql.identity(), tsql.identity() FROM"
         " \"tbPessoas\" AS \"tbPessoas\" WHERE (\"pessoa_id\" = CAST($3 AS integer)) ORDER BY"
         " \"tbPessoas\".\"pessoa_id\""},
    });
}

TEST_F(PgPrinter, FormsTheMigrationsUse)
{
    Check({
        {"ALTER TABLE tbPessoas ALTER COLUMN codigo varchar(10) NOT NULL",
         "ALTER TABLE \"tbPessoas\" ALTER COLUMN \"codigo\" TYPE varchar(10) COLLATE tsql.ci USING"
         " \"codigo\", ALTER COLUMN \"codigo\" SET NOT NULL"},
        {"ALTER TABLE tbPessoas ADD obs varchar(100) NULL",
         "ALTER TABLE \"tbPessoas\" ADD COLUMN \"obs\" varchar(100) COLLATE tsql.ci"},
        {"DROP TABLE tbNotas",
         "DROP TABLE \"tbNotas\""},
        {"IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbNovas' AND xtype = 'U') CREATE TABLE tbNovas (id int NOT NULL, PRIMARY KEY (id))",
         "SELECT CASE WHEN (NOT EXISTS (SELECT * FROM tsql.sysobjects AS \"sysobjects\" WHERE ((\"name\" >="
         " rtrim(CAST($1 AS varchar), ' ') COLLATE tsql.ci AND \"name\" < (rtrim(CAST($1 AS varchar), ' ') || '!')"
         " COLLATE tsql.ci AND rtrim(\"name\", ' ') = rtrim(CAST($1 AS varchar), ' ') COLLATE tsql.ci) AND"
         " (\"xtype\" = rtrim(CAST($2 AS varchar), ' ') COLLATE tsql.ci)))) THEN 1 ELSE 0 END\nthen: CREATE TABLE \"tbNovas\" (\"id\" integer NOT NULL, PRIMARY KEY (\"id\"))"},
        {"CREATE INDEX ix_nome ON tbPessoas (nome)",
         "CREATE INDEX \"tbPessoas$ix_nome\" ON \"tbPessoas\" (\"Nome\")"},
        {"TRUNCATE TABLE tbRecibos",
         "TRUNCATE TABLE \"tbRecibos\" RESTART IDENTITY"},
        {"INSERT INTO tbPessoas (pessoa_id, Nome) VALUES (7, 'Z')",
         "INSERT INTO \"tbPessoas\" (\"pessoa_id\", \"Nome\") OVERRIDING SYSTEM VALUE VALUES (CAST($1 AS"
         " integer), CAST($2 AS varchar))"},
    });
    // The session keeps the switch, as it does for the embedded engine.
    const db::tsql::Translation t = translator.Translate("SET IDENTITY_INSERT tbpessoas ON");
    ASSERT_EQ(t.tmpl->steps.size(), 1u);
    EXPECT_EQ(t.tmpl->steps[0].kind, db::tsql::StepKind::IdentityInsert);
    EXPECT_EQ(t.tmpl->steps[0].target, "tbPessoas");
    EXPECT_TRUE(t.tmpl->steps[0].on);
}

// $n is the n-th value of the step: the text's literals and the caller's "?" in the order they stand.
TEST_F(PgPrinter, ParametersFollowTheText)
{
    const db::tsql::Translation t =
        translator.Translate("SELECT Nome FROM tbPessoas WHERE premio > 10 AND Nome = ? AND codigo LIKE 'A%'");
    const auto& params = t.tmpl->steps.at(0).params;
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0].literal, 0);
    EXPECT_EQ(params[1].external, 0);
    EXPECT_EQ(params[2].literal, 1);
    EXPECT_EQ((*t.literals)[1].s, "A%");
    // The same statement with other values shares the translation.
    EXPECT_EQ(translator.Translate("SELECT Nome FROM tbPessoas WHERE premio > 99 AND Nome = ? AND codigo LIKE 'B%'").tmpl,
              t.tmpl);
}


TEST_F(PgPrinter, TextsDatesAndValuesTypedWhenTheyRun)
{
    Check({
        // char(n) keeps its blanks when joined.
        {"SELECT codigo + Nome FROM tbPessoas WHERE pessoa_id = 1",
         "SELECT (rpad(\"codigo\", 5) || \"Nome\") FROM \"tbPessoas\" AS \"tbPessoas\" WHERE (\"pessoa_id\" ="
         " CAST($1 AS integer)) ORDER BY \"tbPessoas\".\"pessoa_id\""},
        // Dates as the time since 1900-01-01.
        {"SELECT nascimento - nascimento, nascimento + nascimento FROM tbPessoas WHERE pessoa_id = 1",
         "SELECT CAST(TIMESTAMP '1900-01-01' + (\"nascimento\" - \"nascimento\") AS tsql.datetime),"
         " CAST(\"nascimento\" + (\"nascimento\" - TIMESTAMP '1900-01-01') AS tsql.datetime) FROM \"tbPessoas\""
         " AS \"tbPessoas\" WHERE (\"pessoa_id\" = CAST($1 AS integer)) ORDER BY \"tbPessoas\".\"pessoa_id\""},
        // Trailing blanks never count: a text column is read by a range its index serves.
        {"SELECT pessoa_id FROM tbPessoas WHERE Nome = ? OR codigo <> 'A'",
         "SELECT \"pessoa_id\" AS \"pessoa_id\" FROM \"tbPessoas\" AS \"tbPessoas\" WHERE ((\"Nome\" >="
         " rtrim(CAST($1 AS varchar), ' ') COLLATE tsql.ci AND \"Nome\" < (rtrim(CAST($1 AS varchar), ' ') ||"
         " '!') COLLATE tsql.ci AND rtrim(\"Nome\", ' ') = rtrim(CAST($1 AS varchar), ' ') COLLATE tsql.ci) OR"
         " (\"codigo\" <> rtrim(CAST($2 AS varchar), ' ') COLLATE tsql.ci)) ORDER BY \"tbPessoas\".\"pessoa_id\""},
        // Only the values tell whether + joins or adds.
        {"SELECT ? + ?, ? + Nome, ? + 1 FROM tbPessoas WHERE pessoa_id = 1",
         "SELECT tsql.plus($1, $2), tsql.plus($3, \"Nome\"), ($4 + CAST($5 AS integer)) FROM \"tbPessoas\" AS"
         " \"tbPessoas\" WHERE (\"pessoa_id\" = CAST($6 AS integer)) ORDER BY \"tbPessoas\".\"pessoa_id\""},
        // A value typed when it runs stays so after each step: every step decided by the values.
        {"SELECT ? + 'x' + 'y'", "SELECT tsql.plus(tsql.plus($1, CAST($2 AS varchar)), CAST($3 AS varchar))"},
        // Beside an exact number it is read as its type.
        {"SELECT premio * ? FROM tbPessoas WHERE pessoa_id = 1",
         "SELECT CAST((\"premio\" * $1) AS tsql.money) FROM \"tbPessoas\" AS \"tbPessoas\" WHERE (\"pessoa_id\" ="
         " CAST($2 AS integer)) ORDER BY \"tbPessoas\".\"pessoa_id\""},
        // A text compared with numbers is read as a number, wherever it stands.
        {"SELECT pessoa_id FROM tbPessoas WHERE Nome IN (4, 5) OR Nome BETWEEN 1 AND 2",
         "SELECT \"pessoa_id\" AS \"pessoa_id\" FROM \"tbPessoas\" AS \"tbPessoas\" WHERE ((CAST(tsql.to_int(\"Nome\","
         " 'int') AS integer) IN (CAST($1 AS integer), CAST($2 AS integer))) OR (CAST(tsql.to_int(\"Nome\", 'int') AS"
         " integer) BETWEEN CAST($3 AS integer) AND CAST($4 AS integer))) ORDER BY \"tbPessoas\".\"pessoa_id\""},
    });
}

// A listing whose criterion reads another select is one statement: the server's planner chooses
// between driving by the criterion and walking the listed order from its own statistics.
TEST_F(PgPrinter, AListingIsPrintedInOneForm)
{
    const db::tsql::Translation t = translator.Translate(
        "SELECT r.numero FROM tbRecibos r WHERE r.pessoa_id IN (SELECT pessoa_id FROM tbPessoas WHERE ativo = 1) "
        "ORDER BY r.valor");
    const db::tsql::Step& st = t.tmpl->steps.at(0);
    EXPECT_EQ(st.sql, "SELECT \"r\".\"numero\" AS \"numero\" FROM \"tbRecibos\" AS \"r\" WHERE (\"r\".\"pessoa_id\" IN"
                      " (SELECT \"pessoa_id\" AS \"pessoa_id\" FROM \"tbPessoas\" AS \"tbPessoas\" WHERE (\"ativo\" ="
                      " tsql.to_bit(CAST($1 AS integer))))) ORDER BY \"r\".\"valor\" NULLS FIRST");
    EXPECT_EQ(st.walkedSql, "");
    EXPECT_EQ(st.countSql, "");
}

TEST_F(PgPrinter, UpdatableListingsFetchTheKeyAfterTheListedColumns)
{
    const struct {
        const char* tsql;
        const char* pg;
        const char* baseTable;
    } cases[] = {
        {"SELECT Nome FROM tbPessoas",
         "SELECT \"Nome\" AS \"Nome\", \"tbPessoas\".\"pessoa_id\" AS \"__key0\" FROM \"tbPessoas\" AS \"tbPessoas\""
         " ORDER BY \"tbPessoas\".\"pessoa_id\"",
         "tbPessoas"},
        // Only the outer select fetches it, in the key's order.
        {"SELECT r.valor FROM tbRecibos r WHERE EXISTS (SELECT * FROM tbPessoas p WHERE p.pessoa_id = r.pessoa_id)"
         " ORDER BY valor",
         "SELECT \"r\".\"valor\" AS \"valor\", \"r\".\"ano\" AS \"__key0\", \"r\".\"numero\" AS \"__key1\" FROM"
         " \"tbRecibos\" AS \"r\" WHERE EXISTS (SELECT * FROM \"tbPessoas\" AS \"p\" WHERE (\"p\".\"pessoa_id\" ="
         " \"r\".\"pessoa_id\")) ORDER BY \"valor\" NULLS FIRST",
         "tbRecibos"},
        // Without a key, or reading more than one table: read-only.
        {"SELECT texto FROM tbNotas", "SELECT \"texto\" AS \"texto\" FROM \"tbNotas\" AS \"tbNotas\"", ""},
        {"SELECT DISTINCT Nome FROM tbPessoas", "SELECT DISTINCT \"Nome\" AS \"Nome\" FROM \"tbPessoas\" AS \"tbPessoas\"", ""},
    };
    db::tsql::TranslateOptions updatable;
    updatable.withRowId = true;
    for (const auto& c : cases) {
        const db::tsql::Translation t = translator.Translate(c.tsql, updatable);
        ASSERT_EQ(t.tmpl->steps.size(), 1u) << c.tsql;
        EXPECT_EQ(t.tmpl->steps[0].sql, c.pg) << c.tsql;
        EXPECT_EQ(t.tmpl->steps[0].baseTable, c.baseTable) << c.tsql;
    }
    // The same text read-only fetches no key.
    EXPECT_EQ(Print("SELECT Nome FROM tbPessoas"),
              "SELECT \"Nome\" AS \"Nome\" FROM \"tbPessoas\" AS \"tbPessoas\" ORDER BY \"tbPessoas\".\"pessoa_id\"");
}

TEST_F(PgPrinter, AnUpdateLockKeepsTheRowsReadLockedAndNoOtherHintDoes)
{
    Check({
        {"SELECT nome FROM tbPessoas WITH (UPDLOCK) WHERE pessoa_id = 1",
         "SELECT \"Nome\" AS \"Nome\" FROM \"tbPessoas\" AS \"tbPessoas\" WHERE (\"pessoa_id\" = CAST($1 AS integer))"
         " ORDER BY \"tbPessoas\".\"pessoa_id\" FOR UPDATE"},
        {"SELECT p.nome FROM tbPessoas p (ROWLOCK, UPDLOCK) WHERE p.pessoa_id = 1",
         "SELECT \"p\".\"Nome\" AS \"Nome\" FROM \"tbPessoas\" AS \"p\" WHERE (\"p\".\"pessoa_id\" = CAST($1 AS "
         "integer)) ORDER BY \"p\".\"pessoa_id\" FOR UPDATE"},
        {"SELECT nome FROM tbPessoas WITH (NOLOCK) WHERE pessoa_id = 1",
         "SELECT \"Nome\" AS \"Nome\" FROM \"tbPessoas\" AS \"tbPessoas\" WHERE (\"pessoa_id\" = CAST($1 AS integer))"
         " ORDER BY \"tbPessoas\".\"pessoa_id\""},
    });
    EXPECT_TRUE(translator.Translate("SELECT nome FROM tbPessoas WITH (UPDLOCK)").tmpl->steps[0].locksRows);
    EXPECT_FALSE(translator.Translate("SELECT nome FROM tbPessoas WITH (NOLOCK)").tmpl->steps[0].locksRows);
    EXPECT_THROW(Print("SELECT r.valor FROM tbRecibos r WITH (UPDLOCK) JOIN tbPessoas p ON p.pessoa_id = r.pessoa_id"),
                 db::DbError);
}
