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
    // The WHERE's condition, else the first select item.
    const db::tsql::ExprNote& Condition() const
    {
        const auto& core = *stmts[0]->query->terms[0].core;
        return core.where ? binder->Note(*core.where) : First();
    }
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

TEST(Binder, ComparisonsConvertAndCollateAsTheServer)
{
    using db::tsql::TextsCompared;
    const SqlType none;
    const SqlType money = T(SqlBase::Money), date = T(SqlBase::DateTime), whole = T(SqlBase::Int),
                  text = T(SqlBase::VarChar);
    const struct {
        const char* sql;
        struct Pair {
            SqlType leftTo, rightTo;
            TextsCompared texts;
        };
        std::vector<Pair> pairs;
    } cases[] = {
        // The side of lower precedence is read as the other's type; texts meet under the collation.
        {"SELECT 1 FROM tbPessoas WHERE nascimento = '2020-01-01'", {{none, date, TextsCompared::No}}},
        {"SELECT 1 FROM tbPessoas WHERE '2020-01-01' < nascimento", {{date, none, TextsCompared::No}}},
        {"SELECT 1 FROM tbPessoas WHERE pessoa_id = '7'", {{none, whole, TextsCompared::No}}},
        {"SELECT 1 FROM tbPessoas WHERE Nome <> pessoa_id", {{whole, none, TextsCompared::No}}},
        {"SELECT 1 FROM tbPessoas WHERE pessoa_id >= premio", {{money, none, TextsCompared::No}}},
        {"SELECT 1 FROM tbPessoas WHERE Nome = codigo", {{none, none, TextsCompared::Yes}}},
        {"SELECT 1 FROM tbPessoas WHERE Nome = NULL", {{none, none, TextsCompared::No}}},
        // A value typed when it runs: read as a date beside one, else left to the values.
        {"SELECT 1 FROM tbPessoas WHERE Nome = ?", {{none, none, TextsCompared::WhenRun}}},
        {"SELECT 1 FROM tbPessoas WHERE ? = ?", {{none, none, TextsCompared::WhenRun}}},
        {"SELECT 1 FROM tbPessoas WHERE nascimento < ?", {{none, date, TextsCompared::No}}},
        {"SELECT 1 FROM tbPessoas WHERE premio = ?", {{none, none, TextsCompared::No}}},
        // BETWEEN, IN and CASE x WHEN compare their value with each of the others.
        {"SELECT 1 FROM tbPessoas WHERE Nome BETWEEN 'a' AND ?",
         {{none, none, TextsCompared::Yes}, {none, none, TextsCompared::WhenRun}}},
        {"SELECT 1 FROM tbPessoas WHERE nascimento BETWEEN '2020-01-01' AND pessoa_id",
         {{none, date, TextsCompared::No}, {none, date, TextsCompared::No}}},
        {"SELECT 1 FROM tbPessoas WHERE Nome IN ('a', 5)",
         {{none, none, TextsCompared::Yes}, {whole, none, TextsCompared::No}}},
        {"SELECT 1 FROM tbPessoas WHERE pessoa_id IN (SELECT Nome FROM tbPessoas)",
         {{none, whole, TextsCompared::No}}},
        {"SELECT CASE codigo WHEN 'A' THEN 1 WHEN 2 THEN 2 ELSE 3 END FROM tbPessoas",
         {{none, none, TextsCompared::Yes}, {whole, none, TextsCompared::No}}},
        {"SELECT NULLIF(nascimento, '') FROM tbPessoas", {{none, date, TextsCompared::No}}},
        // LIKE reads both sides as texts.
        {"SELECT 1 FROM tbPessoas WHERE pessoa_id LIKE '1%'", {{text, none, TextsCompared::Yes}}},
        {"SELECT 1 FROM tbPessoas WHERE ? LIKE Nome", {{none, none, TextsCompared::WhenRun}}},
    };
    for (const auto& c : cases) {
        Bound b(c.sql);
        const auto& compares = b.Condition().compares;
        ASSERT_EQ(compares.size(), c.pairs.size()) << c.sql;
        for (std::size_t i = 0; i < c.pairs.size(); ++i) {
            EXPECT_EQ(compares[i].leftTo, c.pairs[i].leftTo) << c.sql << " #" << i << ": " << db::TsqlTypeText(compares[i].leftTo);
            EXPECT_EQ(compares[i].rightTo, c.pairs[i].rightTo) << c.sql << " #" << i << ": " << db::TsqlTypeText(compares[i].rightTo);
            EXPECT_EQ(compares[i].texts, c.pairs[i].texts) << c.sql << " #" << i;
        }
    }
}

TEST(Binder, ComparisonsOfOneNodeTakenTogether)
{
    using db::tsql::TextsCompared;
    // The value of an IN is converted only where every item converts it alike.
    const Bound mixed("SELECT 1 FROM tbPessoas WHERE Nome IN ('a', 5)");
    EXPECT_EQ(mixed.Condition().ConvertedTo(0), SqlType{});
    EXPECT_EQ(mixed.Condition().ConvertedTo(2), SqlType{});
    EXPECT_EQ(mixed.Condition().Texts(), TextsCompared::No);
    EXPECT_TRUE(mixed.Condition().AnyTexts());
    const Bound numbers("SELECT 1 FROM tbPessoas WHERE Nome IN (4, 5)");
    EXPECT_EQ(numbers.Condition().ConvertedTo(0), T(SqlBase::Int));
    EXPECT_FALSE(numbers.Condition().AnyTexts());
    const Bound open("SELECT 1 FROM tbPessoas WHERE Nome BETWEEN 'a' AND ?");
    EXPECT_EQ(open.Condition().Texts(), TextsCompared::WhenRun);
    const Bound texts("SELECT 1 FROM tbPessoas WHERE Nome BETWEEN 'a' AND codigo");
    EXPECT_EQ(texts.Condition().Texts(), TextsCompared::Yes);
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
