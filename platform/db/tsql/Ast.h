#pragma once
// The parsed form of a T-SQL batch.
#include "platform/db/SqlType.h"
#include "platform/db/tsql/Tokenizer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db::tsql {

struct Query;
struct Expr;
struct TableSource;
struct Stmt;
using ExprPtr = std::unique_ptr<Expr>;
using QueryPtr = std::unique_ptr<Query>;
using SourcePtr = std::unique_ptr<TableSource>;
using StmtPtr = std::unique_ptr<Stmt>;

enum class EK {
    Literal,
    Null,
    Column,   // names: [qualifier...,] column; star when "t.*"
    Star,     // bare *
    SysVar,   // op: upper-case name without @@
    Param,    // ?
    Unary,    // op: "-", "+", "~", "NOT"
    Binary,   // op: + - * / % & | ^ AND OR = <> != < > <= >= !< !>
    Like,     // args: value, pattern[, escape]
    In,       // args: value, items... or query
    Between,  // args: value, low, high
    IsNull,   // args: value
    Exists,   // query
    Subquery, // query (scalar)
    Case,     // args: [operand,] when, then, when, then ... [, else]
    Cast,     // args: value[, style]; type
    Func,     // op: upper-case name; args
    Collate,  // args: value; op: collation name
};

struct Expr {
    EK kind;
    std::string op;
    std::vector<ExprPtr> args;
    std::vector<std::string_view> names;
    int literal = -1;
    LitKind litKind = LitKind::Int;
    std::string_view raw;
    int param = -1;
    QueryPtr query;
    SqlType type;
    std::string datepart; // DATEADD, DATEDIFF, DATEPART, DATENAME: the canonical part
    bool negated = false;
    bool distinct = false;
    bool star = false; // COUNT(*), t.*
    bool hasOperand = false;
    bool hasElse = false;
    bool hasStyle = false;
    bool parenthesized = false; // written in parentheses: a chain does not take further terms into it
    // IN (subquery) among a listing's WHERE terms: it may drive the read or be a test on each row.
    bool planChoice = false;
    int depth = 1;              // of nested operator nodes below and including this one
    std::uint32_t pos = 0;

    explicit Expr(EK k) : kind(k) {}
};

struct TableSource {
    enum Kind { Named, Derived, Join } kind = Named;
    std::vector<std::string_view> nameParts;
    std::string_view alias;
    QueryPtr query;
    std::string joinType; // INNER, LEFT, RIGHT, FULL, CROSS
    SourcePtr left, right;
    ExprPtr on;
    // WITH (UPDLOCK): the rows read stay locked until the reader's transaction ends.
    bool updLock = false;

    std::string_view Name() const { return nameParts.empty() ? std::string_view() : nameParts.back(); }
};

struct SelectItem {
    ExprPtr expr;
    std::string_view alias;
    bool hasAlias = false;
    bool aliasIsValue = false; // written as a text literal: the translation holds its value
};

struct SelectCore {
    bool distinct = false;
    ExprPtr top;
    bool topPercent = false;
    std::vector<SelectItem> items;
    std::vector<std::string_view> into;
    std::vector<SourcePtr> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    bool planChoice = false; // a WHERE term has planChoice
};

struct OrderItem {
    ExprPtr expr;
    bool desc = false;
};

struct QueryTerm {
    std::unique_ptr<SelectCore> core;
    QueryPtr nested; // a parenthesised branch
};

struct Query {
    std::vector<QueryTerm> terms;
    std::vector<std::string> setOps; // "UNION", "UNION ALL", "EXCEPT", "INTERSECT", between terms
    std::vector<OrderItem> orderBy;
};

struct ColumnDef {
    std::string_view name;
    SqlType type;
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
    ExprPtr defaultExpr;
    std::string_view defaultText; // as written
    ExprPtr check;
    std::string collate; // "TSQL_CI" or "BINARY" when given
    long long identitySeed = 1;
    std::vector<std::string_view> refTable;
    std::string_view refColumn;
};

struct TableConstraint {
    enum Kind { PrimaryKey, Unique, ForeignKey, Check } kind = PrimaryKey;
    std::vector<std::string_view> columns;
    std::vector<std::string_view> refTable;
    std::vector<std::string_view> refColumns;
    ExprPtr check;
};

enum class SK {
    Select,
    Insert,
    Update,
    Delete,
    CreateTable,
    CreateView,
    CreateIndex,
    Drop,
    AlterAdd,
    AlterColumn, // columnDefs[0]: the column's new type and nullability
    Truncate,
    If,
    Block,
    BeginTran,
    CommitTran,
    RollbackTran,
    SaveTran,
    SetIdentityInsert,
    AppLock, // EXEC sp_getapplock: condition holds the resource
    Noop,
};

struct Assignment {
    std::vector<std::string_view> column;
    ExprPtr value;
};

struct Stmt {
    SK kind;
    QueryPtr query;
    std::vector<std::string_view> target;
    std::vector<std::string_view> columns;
    std::vector<std::vector<ExprPtr>> values;
    bool defaultValues = false;
    std::vector<Assignment> assignments;
    std::vector<SourcePtr> from;
    ExprPtr where;
    std::vector<ColumnDef> columnDefs;
    std::vector<TableConstraint> constraints;
    std::string objectType; // TABLE, VIEW, INDEX for DROP
    std::vector<std::vector<std::string_view>> dropNames;
    bool ifExists = false;
    bool uniqueIndex = false;
    std::string_view indexName;
    ExprPtr condition;
    std::vector<StmtPtr> thenBody, elseBody;
    bool on = false;
    std::uint32_t pos = 0;
    std::uint32_t end = 0;

    explicit Stmt(SK k) : kind(k) {}
};

} // namespace db::tsql
