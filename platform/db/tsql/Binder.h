#pragma once
// What a statement's names and values are, whichever engine it is printed for: the objects it
// reads and writes, the sources in scope of each expression, the T-SQL type of a column, a literal
// or an expression. The printers ask it; only they know how an engine spells the answer.
#include "platform/db/Translator.h"
#include "platform/db/tsql/Ast.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db::tsql {

// A table or view as a statement names it: its name, and whether it is a #temporary one.
struct ObjectRef {
    std::string name;
    bool temp = false;
};

// The object a dotted name denotes (tempdb.. and # make it temporary); the engine's own schemas
// are refused.
ObjectRef ResolveObject(const std::vector<std::string_view>& parts);

struct ResultCol {
    std::string name;
    SqlType type;
    bool unnamed = false;
    std::string written; // the name as the statement writes it, where the printed name differs
};

struct QueryInfo {
    std::vector<ResultCol> cols;
    bool complete = true;
    // Where each column's expression stands in the printed select, for a UNION to convert it;
    // empty when the select has a star or is wrapped.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
};

struct Source {
    std::string alias; // the name that qualifies its columns
    std::string table; // base table or view ("" for a derived table)
    bool temp = false;
    std::shared_ptr<const TableInfo> info;
    QueryInfo derived;
    bool isDerived = false;

    bool Known() const { return isDerived ? derived.complete : info != nullptr; }
    bool Lookup(std::string_view col, SqlType& t) const;
};

struct Scope {
    Scope* parent = nullptr;
    std::vector<Source> sources;
};

// The table an UPDATE or DELETE changes, and how its FROM names it.
struct TargetRef {
    ObjectRef table;
    std::string qualifier; // how the target is named inside the FROM
    bool inFrom = false;
};

inline bool IsPlainColumn(const Expr& e) { return e.kind == EK::Column && !e.star; }

// How one step of a + - * / % & | ^ chain goes, as the server takes it.
enum class StepChoice : std::uint8_t {
    First,   // the chain's first operand (or run of texts)
    Join,    // a text joined to a text
    Exact,   // arithmetic where an exact number takes part: a text or an unknown beside it is read as its type
    Numbers, // numbers (or NULL) with each other
    Dated,   // a date on a side, with what is not a number
    Open,    // a text beside a number, or a value typed only when it runs: the values decide
};

struct ChainStep {
    std::size_t first = 0, end = 0; // the operands it takes in: one, or a run of constant texts joined by +
    SqlType operand;                // their type
    SqlType result;                 // the chain's type after it
    StepChoice choice = StepChoice::First;
    bool textRun = false; // a run of constant texts, one text
};

// Whether two values meet as texts, under the case-insensitive collation.
enum class TextsCompared : std::uint8_t {
    No,
    Yes,
    WhenRun, // a value typed only when it runs beside a text (or another such): the values decide
};

// One comparison a node makes, as the server takes it: the two sides of = <> < …, each bound of a
// BETWEEN, each item of an IN list (or its sub-select's column), each WHEN of a CASE x, NULLIF's
// arguments, LIKE's value and pattern.
struct CompareStep {
    static constexpr std::size_t kSubquery = std::size_t(-1);
    // The node's operands compared: left is always its first, right another (kSubquery: an IN's
    // sub-select), ascending from step to step.
    std::size_t left = 0, right = 0;
    SqlType leftTo, rightTo;         // the type each side is converted to; Unknown: kept as it is
    TextsCompared texts = TextsCompared::No;
};

// What the binder found for one expression.
struct ExprNote {
    SqlType type;
    std::vector<ChainStep> steps;      // an arithmetic chain's, left to right
    std::vector<CompareStep> compares; // a comparing node's, in the order of its operands

    // The type operand i is converted to in its comparisons (Unknown: none, or not one for all).
    SqlType ConvertedTo(std::size_t i) const;
    // How the node's comparisons meet texts, taken together: No when one of them does not, then
    // WhenRun when one is left to the values, else Yes.
    TextsCompared Texts() const;
    // Whether any of its comparisons meets texts (now or when the values run).
    bool AnyTexts() const;
};

class Binder
{
public:
    Binder(const TokenList& toks, SchemaProvider* schema) : toks_(toks), schema_(schema) {}

    SchemaProvider* Schema() const { return schema_; }
    std::shared_ptr<const TableInfo> Table(const ObjectRef& r) const;
    // Throws 208 "Invalid object name" when there is none.
    std::shared_ptr<const TableInfo> RequireTable(const ObjectRef& r) const;

    // The type of a literal as far as its shape tells it: a translation is shared by every text of
    // the same shape, so nothing here may depend on the literal's value (its length, its scale).
    // Whole numbers beyond 32 bits have a shape of their own.
    SqlType LiteralType(const Expr& e) const;

    // The type of a column reference in scope; Unknown when a source's columns are not known.
    static void Resolve(const Expr& e, Scope* sc, SqlType& t);
    // The source a column reference reads (nullptr when unknown) and the column's catalog spelling.
    static const Source* ResolveSource(const Expr& e, Scope* sc, std::string* spelling = nullptr);
    // True when every source in reach is known and none has the column.
    static bool NoColumnNamed(std::string_view col, Scope* sc);
    // The columns a star (or qualifier.*) stands for.
    static void StarColumns(const Scope& sc, std::string_view qualifier, QueryInfo& info);
    static bool IsSingleTable(const SelectCore& c);
    // Whether a table of the select's FROM is read WITH (UPDLOCK).
    static bool LocksRows(const Query& q);

    // The target of an UPDATE or DELETE: an alias of its FROM, the table's own name when the FROM
    // holds it once, else the table named.
    static TargetRef ResolveTarget(const Stmt& s);
    // An INSERT's columns (all but the identity when none are named); explicitIdentity when the
    // identity is among them.
    static std::vector<const ColumnInfo*> InsertColumns(const TableInfo& info, const Stmt& s, bool& explicitIdentity);
    // A VALUES row with as many values as the INSERT has columns.
    static void CheckValueCount(std::size_t values, std::size_t columns);
    // An UPDATE's columns and their new values.
    static std::vector<std::pair<const ColumnInfo*, const Expr*>> Assignments(const TableInfo& info, const Stmt& s);
    // The identity column of a CREATE TABLE (-1: none); one at most.
    static int IdentityColumn(const Stmt& s, const std::string& table);
    // The column an ALTER COLUMN changes; never the identity.
    static const ColumnInfo* AlteredColumn(const TableInfo& info, const Stmt& s, const std::string& table);

    // Binds a statement before it is printed: every expression's T-SQL type, as the server types it
    // (Unknown where only the running statement can tell), and the steps of its + chains, in the
    // scopes the statement gives them. Nothing is refused here: the printer meets the errors as it
    // writes.
    void Bind(const Stmt& s);
    // An expression the printer makes of its own, in scope sc.
    void BindExpr(const Expr& e, Scope* sc);
    const ExprNote& Note(const Expr& e) const;
    SqlType TypeOf(const Expr& e) const { return Note(e).type; }

    // A text known when the statement is read, appended to out: a text literal, or CHAR(n) of a
    // literal ASCII code. A run of them joined by + is one text.
    bool ConstantText(const Expr& x, std::string& out) const;
    // The end of the run of constant texts from operand i of a + chain (i: none to join as one).
    std::size_t TextRun(const Expr& chain, std::size_t i) const;

    const TokenList& Tokens() const { return toks_; }

private:
    struct BoundQuery {
        QueryInfo info;
        bool positional = true; // every column written out (no star): a UNION can convert each
    };
    void BindStatement(const Stmt& s);
    SqlType Type(const Expr& e, Scope* sc);
    void Chain(const Expr& e, Scope* sc, ExprNote& note);
    void Compares(const Expr& e, const SqlType* subquery, ExprNote& note) const;
    SqlType FunctionType(const Expr& e) const;
    void BindQuery(const Query& q, Scope* parent, BoundQuery& out);
    void BindCore(const SelectCore& c, Scope* parent, const std::vector<OrderItem>* orderBy, BoundQuery& out);
    void AddSource(const TableSource& ts, Scope& sc);

    const TokenList& toks_;
    SchemaProvider* schema_;
    std::unordered_map<const Expr*, ExprNote> notes_;
};

} // namespace db::tsql
