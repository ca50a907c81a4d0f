// Statements printed for the server engine and run on a throwaway server, beside the embedded
// engine: both list the same rows.
#include "TestServer.h"
#include "db/testing/PgCluster.h"
#include "platform/db/RowSet.h"
#include "platform/db/Translator.h"
#include "platform/db/pg/PgSession.h"
#include "platform/db/pg/TsqlSchema.h"

#include <gtest/gtest.h>

#include <map>

using core::Variant;
using dbschema::PgCluster;
using dbschema::PgDatabase;

namespace {

db::SqlType T(db::SqlBase b, int length = 0)
{
    db::SqlType t;
    t.base = b;
    t.length = length;
    return t;
}

// The table the statements read, as the catalog gives it.
class Catalog : public db::SchemaProvider
{
public:
    Catalog()
    {
        auto t = std::make_shared<db::TableInfo>();
        t->name = "tbPar";
        t->columns = {{"id", T(db::SqlBase::Int)},          {"nome", T(db::SqlBase::VarChar, 20)},
                      {"codigo", T(db::SqlBase::Char, 5)}, {"inicio", T(db::SqlBase::DateTime)},
                      {"fim", T(db::SqlBase::DateTime)}};
        t->key = {0};
        table_ = t;
    }
    std::shared_ptr<const db::TableInfo> FindTable(std::string_view name, bool) override
    {
        std::string n(name);
        for (auto& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
        return n == "tbpar" ? table_ : nullptr;
    }

private:
    std::shared_ptr<const db::TableInfo> table_;
};

const char* const kTable =
    "CREATE TABLE tbPar (id int NOT NULL PRIMARY KEY, nome varchar(20) NULL, codigo char(5) NULL, inicio datetime NULL, "
    "fim datetime NULL)";
// Texts stored with and without trailing blanks, a date before its start, Nulls.
const char* const kRows[] = {
    "INSERT INTO tbPar VALUES (1, 'Ana', 'AB', '2015-03-07 10:00:00', '2015-03-09 16:30:00')",
    "INSERT INTO tbPar VALUES (2, 'Ana  ', 'AB  ', '2015-03-07 00:00:00', '2015-03-06 06:00:00')",
    "INSERT INTO tbPar VALUES (3, 'Bea', NULL, NULL, '2016-01-01 00:00:00')",
    "INSERT INTO tbPar VALUES (4, 'ana b', 'X', '2015-01-01 00:00:00', '2015-01-01 00:00:00')",
};

class PgParity : public ::testing::Test
{
protected:
    static inline std::unique_ptr<dbtest::TestServer> embedded_;
    static inline std::unique_ptr<PgDatabase> pg_;
    static inline std::unique_ptr<db::pg::PgSession> session_;
    static inline Catalog catalog_;

    void SetUp() override
    {
        PgCluster* cluster = PgCluster::Instance();
        if (!cluster) GTEST_SKIP() << PgCluster::MissingReason();
        if (pg_) return;
        pg_ = std::make_unique<PgDatabase>(*cluster);
        pg_->Psql(db::pg::TsqlSchemaSql());
        db::ConnectionSettings s;
        s.provider = "PostgreSQL";
        s.dataSource = cluster->DataSource();
        s.initialCatalog = pg_->Name();
        s.userId = cluster->User();
        s.password = cluster->Password();
        session_ = std::make_unique<db::pg::PgSession>(s);
        embedded_ = std::make_unique<dbtest::TestServer>(dbschema::Engine::Embedded);
        OnBoth(kTable);
        for (const char* row : kRows) OnBoth(row);
    }
    static void TearDownTestSuite()
    {
        session_.reset();
        pg_.reset();
        embedded_.reset();
    }

    static void OnBoth(const std::string& tsql)
    {
        embedded_->cn.Execute(tsql);
        OnServer(tsql);
    }

    static Variant LiteralText(const std::string& tsql, const db::tsql::Translation& t, int index)
    {
        const db::tsql::Literal& lit = (*t.literals)[std::size_t(index)];
        if (lit.kind == db::tsql::LitKind::String) return Variant(lit.s);
        return Variant(tsql.substr(lit.from, lit.to - lit.from));
    }

    // The statement's rows on the server as the embedded test server shows them ("|" between values).
    static std::string OnServer(const std::string& tsql, const std::vector<Variant>& args = {})
    {
        db::tsql::Translator translator(&catalog_, 8, db::tsql::Dialect::Postgres);
        const db::tsql::Translation t = translator.Translate(tsql);
        std::string out;
        for (const db::tsql::Step& step : t.tmpl->steps) {
            EXPECT_EQ(step.kind, db::tsql::StepKind::Sql) << tsql;
            // Values bound as written: the printed statement converts them.
            std::vector<Variant> values;
            for (const db::tsql::ParamRef& p : step.params)
                values.push_back(p.external >= 0 ? args.at(std::size_t(p.external)) : LiteralText(tsql, t, p.literal));
            session_->RunSql(step.sql, values, [&](std::unique_ptr<db::RowSet> rs) {
                for (std::size_t r = 0; r < rs->rows; ++r) {
                    if (!out.empty()) out += "\n";
                    for (std::size_t c = 0; c < rs->fields.size(); ++c)
                        out += (c ? "|" : "") + dbtest::Plain(db::CellValue(*rs, rs->At(r, c), rs->fields[c]));
                }
            });
        }
        return out;
    }

    static void Same(const std::vector<std::pair<const char*, const char*>>& cases)
    {
        for (const auto& [tsql, rows] : cases) {
            EXPECT_EQ(embedded_->Rows(tsql), rows) << tsql;
            EXPECT_EQ(OnServer(tsql), rows) << tsql;
        }
    }
};

} // namespace

TEST_F(PgParity, CharValuesKeepTheirBlanksWhenJoined)
{
    Same({
        {"SELECT id, codigo + '|' + nome, nome + codigo FROM tbPar ORDER BY id",
         "1|AB   |Ana|AnaAB   \n2|AB   |Ana  |Ana  AB   \n3|NULL|NULL\n4|X    |ana b|ana bX    "},
    });
}

TEST_F(PgParity, DatesSubtractedAndAddedCountFrom1900)
{
    Same({
        {"SELECT id, fim - inicio, inicio + (fim - inicio) FROM tbPar WHERE inicio IS NOT NULL ORDER BY id",
         "1|1900-01-03 06:30:00|2015-03-09 16:30:00\n2|1899-12-31 06:00:00|2015-03-06 06:00:00\n"
         "4|1900-01-01 00:00:00|2015-01-01 00:00:00"},
    });
}

TEST_F(PgParity, TrailingBlanksNeverCountInComparisons)
{
    Same({
        {"SELECT id FROM tbPar WHERE nome = 'Ana   ' ORDER BY id", "1\n2"},
        {"SELECT id FROM tbPar WHERE nome = 'ANA' ORDER BY id", "1\n2"},
        {"SELECT id FROM tbPar WHERE nome <> 'ana ' ORDER BY id", "3\n4"},
        {"SELECT id FROM tbPar WHERE codigo = 'AB ' ORDER BY id", "1\n2"},
        {"SELECT id FROM tbPar WHERE 'AB' = codigo ORDER BY id", "1\n2"},
        {"SELECT id FROM tbPar WHERE nome + '' = 'Ana' ORDER BY id", "1\n2"},
        {"SELECT a.id, b.id FROM tbPar a JOIN tbPar b ON a.nome = b.nome WHERE a.id < b.id", "1|2"},
        {"SELECT id FROM tbPar WHERE nome = 'Ana b' ORDER BY id", "4"},
    });
}

TEST_F(PgParity, ListingsWithACriterionOnAnotherSelect)
{
    Same({
        {"SELECT id FROM tbPar WHERE id IN (SELECT id FROM tbPar WHERE nome = 'ana') ORDER BY inicio, id", "2\n1"},
        {"SELECT p.id FROM tbPar p WHERE EXISTS (SELECT 1 FROM tbPar q WHERE q.id = p.id AND q.codigo = 'X') "
         "ORDER BY nome",
         "4"},
    });
}

// Values whose types only the run tells: texts are joined, numbers added, a text beside a number
// read as the number; a text compared without its trailing blanks.
TEST_F(PgParity, ValuesTypedWhenTheStatementRuns)
{
    EXPECT_EQ(OnServer("SELECT ? + ?", {Variant(std::string("ab")), Variant(std::string("cd"))}), "abcd");
    EXPECT_EQ(OnServer("SELECT ? + ?", {Variant(2L), Variant(3L)}), "5");
    EXPECT_EQ(OnServer("SELECT ? + ?", {Variant(std::string("5")), Variant(3L)}), "8");
    EXPECT_EQ(OnServer("SELECT ? + nome FROM tbPar WHERE id = 1", {Variant(std::string("D. "))}), "D. Ana");
    EXPECT_EQ(OnServer("SELECT id FROM tbPar WHERE nome = ? ORDER BY id", {Variant(std::string("ana "))}), "1\n2");
}
