// The binder's reading of a statement, before any engine prints it: the T-SQL type of each
// expression and how each step of a + chain goes.
#include "platform/db/Translator.h"
#include "platform/db/tests/TypeOf.h"
#include "platform/db/tsql/Binder.h"
#include "platform/db/tsql/Parser.h"

#include <gtest/gtest.h>

namespace {

using db::SqlBase;
using db::SqlType;
using db::tsql::StepChoice;

using dbtest::T;

class Catalog : public db::SchemaProvider
{
public:
    Catalog()
    {
        pessoas_->name = "tbPessoas";
        pessoas_->columns = {{"pessoa_id", T(SqlBase::Int)},       {"Nome", T(SqlBase::VarChar, 50)},
                             {"premio", T(SqlBase::Money)},        {"taxa", T(SqlBase::Decimal, 0, 10, 2)},
                             {"nascimento", T(SqlBase::DateTime)}, {"codigo", T(SqlBase::Char, 5)}};
        recibos_->name = "tbRecibos";
        recibos_->columns = {{"recibo_id", T(SqlBase::Int)}, {"pessoa_id", T(SqlBase::Int)}, {"valor", T(SqlBase::Money)}};
    }
    std::shared_ptr<const db::TableInfo> FindTable(std::string_view name, bool) override
    {
        if (db::tsql::EqualsNoCase(name, "tbPessoas")) return pessoas_;
        if (db::tsql::EqualsNoCase(name, "tbRecibos")) return recibos_;
        return nullptr;
    }

private:
    std::shared_ptr<db::TableInfo> pessoas_ = std::make_shared<db::TableInfo>();
    std::shared_ptr<db::TableInfo> recibos_ = std::make_shared<db::TableInfo>();
};

// A SELECT bound: the notes of its first select item.
struct Bound {
    Catalog catalog;
    db::tsql::TokenList tokens;
    std::vector<db::tsql::StmtPtr> stmts;
    std::unique_ptr<db::tsql::Binder> binder;

    explicit Bound(const std::string& text)
    {
        db::tsql::Tokenize(text, tokens);
        stmts = db::tsql::ParseBatch(tokens, text);
        binder = std::make_unique<db::tsql::Binder>(tokens, &catalog);
        binder->Bind(*stmts.at(0));
    }
    const db::tsql::ExprNote& First() const { return binder->Note(*stmts[0]->query->terms[0].core->items[0].expr); }
};

TEST(Binder, PlusStepsAsTheServerTakesThem)
{
    const struct {
        const char* sql;
        std::vector<StepChoice> steps; // after the first operand
        SqlType type;
    } cases[] = {
        {"SELECT Nome + codigo FROM tbPessoas", {StepChoice::Join}, T(SqlBase::VarChar)},
        {"SELECT '5' + pessoa_id FROM tbPessoas", {StepChoice::Open}, T(SqlBase::Int)},
        {"SELECT premio + '5' FROM tbPessoas", {StepChoice::Open}, T(SqlBase::Money)},
        {"SELECT premio - '5' FROM tbPessoas", {StepChoice::Exact}, T(SqlBase::Money)},
        {"SELECT premio * taxa FROM tbPessoas", {StepChoice::Exact}, T(SqlBase::Numeric, 0, 30, 6)},
        {"SELECT nascimento + 1 FROM tbPessoas", {StepChoice::Dated}, T(SqlBase::DateTime)},
        {"SELECT pessoa_id + NULL FROM tbPessoas", {StepChoice::Numbers}, T(SqlBase::Int)},
        {"SELECT Nome + pessoa_id + 'x' FROM tbPessoas", {StepChoice::Open, StepChoice::Open}, T(SqlBase::Int)},
        {"SELECT ? + 'x'", {StepChoice::Open}, SqlType{}},
    };
    for (const auto& c : cases) {
        Bound b(c.sql);
        const auto& note = b.First();
        ASSERT_EQ(note.steps.size(), c.steps.size() + 1) << c.sql;
        for (std::size_t i = 0; i < c.steps.size(); ++i) EXPECT_EQ(note.steps[i + 1].choice, c.steps[i]) << c.sql;
        EXPECT_EQ(note.type, c.type) << c.sql << ": " << db::TsqlTypeText(note.type);
    }
}

TEST(Binder, ConstantTextsJoinedByPlusAreOneText)
{
    Bound b("SELECT 'O' + '''' + 'Neil' + Nome + 'a' + 'b' FROM tbPessoas");
    const auto& steps = b.First().steps;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_TRUE(steps[0].textRun);
    EXPECT_EQ(steps[0].end, 3u);
    EXPECT_EQ(steps[1].first, 3u);
    EXPECT_FALSE(steps[1].textRun);
    EXPECT_TRUE(steps[2].textRun);
    EXPECT_EQ(steps[2].first, 4u);
    EXPECT_EQ(steps[2].end, 6u);
    std::string text;
    for (const auto& x : b.stmts[0]->query->terms[0].core->items[0].expr->args) b.binder->ConstantText(*x, text);
    EXPECT_EQ(text, "O'Neilab");
    // The run is of its texts' type: national ones make it nvarchar.
    EXPECT_EQ(Bound("SELECT 'a' + N'b' + 'c'").First().type, T(SqlBase::NVarChar));
}

TEST(Binder, ValuesTypedInTheScopesTheStatementGivesThem)
{
    const struct {
        const char* sql;
        SqlType type;
    } cases[] = {
        // A sub-select over a join, a derived table and a UNION of numbers.
        {"SELECT (SELECT MAX(r.valor) FROM tbPessoas p JOIN tbRecibos r ON r.pessoa_id = p.pessoa_id)", T(SqlBase::Money)},
        {"SELECT (SELECT d.v FROM (SELECT valor * 2 AS v FROM tbRecibos) AS d)", T(SqlBase::Money)},
        {"SELECT (SELECT pessoa_id FROM tbPessoas UNION SELECT valor FROM tbRecibos)", T(SqlBase::Money)},
        // The outer select's columns reach a sub-select; its own names come first.
        {"SELECT (SELECT TOP 1 premio FROM tbRecibos) FROM tbPessoas", T(SqlBase::Money)},
        {"SELECT (SELECT TOP 1 pessoa_id + 0.5 FROM tbRecibos) FROM tbPessoas", T(SqlBase::Numeric, 0, 12, 1)},
        {"SELECT CASE WHEN 1 = 1 THEN pessoa_id ELSE premio END FROM tbPessoas", T(SqlBase::Money)},
        {"SELECT ISNULL(Nome, 1) FROM tbPessoas", T(SqlBase::VarChar, 50)},
    };
    for (const auto& c : cases) {
        Bound b(c.sql);
        EXPECT_EQ(b.First().type, c.type) << c.sql << ": " << db::TsqlTypeText(b.First().type);
    }
}

} // namespace
