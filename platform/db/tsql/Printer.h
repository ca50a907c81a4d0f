#pragma once
// A parsed batch printed as one engine's SQL: the steps a session runs. Every printer shares the
// batch's statement-by-statement name resolution (a statement after one that changes the catalog
// is translated when it runs) and asks the binder what names and types mean.
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/Translator.h"
#include "platform/db/tsql/Ast.h"
#include "platform/db/tsql/Binder.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db::tsql {

std::string QuoteName(std::string_view id);
std::string QuoteText(std::string_view v);

class Printer
{
public:
    Printer(std::string_view src, const TokenList& toks, SchemaProvider* schema, const TranslateOptions& opts)
        : src_(src), toks_(toks), binder_(toks, schema), opts_(opts)
    {
    }
    virtual ~Printer() = default;

    Template Run(const std::vector<StmtPtr>& stmts);

protected:
    // One statement's steps, appended to out. Views, DROP, IF, blocks and the session's own steps
    // are written alike for every engine; the rest by the printer.
    void Statement(const Stmt& s, std::vector<Step>& out);

    virtual void Select(const Stmt& s, std::vector<Step>& out) = 0;
    virtual void Insert(const Stmt& s, std::vector<Step>& out) = 0;
    virtual void Update(const Stmt& s, std::vector<Step>& out) = 0;
    virtual void Delete(const Stmt& s, std::vector<Step>& out) = 0;
    virtual void CreateTable(const Stmt& s, std::vector<Step>& out) = 0;
    virtual void CreateIndex(const Stmt& s, std::vector<Step>& out) = 0;
    virtual void AlterAdd(const Stmt& s, std::vector<Step>& out) = 0;
    virtual void AlterColumn(const Stmt& s, std::vector<Step>& out) = 0;
    virtual void Truncate(const Stmt& s, std::vector<Step>& out) = 0;
    // An exclusive lock on a resource name, held until the transaction ends.
    virtual void AppLock(const Stmt& s, std::vector<Step>& out) = 0;
    // A condition (of an IF, of a join), its values going to params_.
    virtual std::string Condition(const Expr& e, Scope* sc) = 0;
    // A select inside a statement (a view's, a derived table's).
    virtual std::string SubQuery(const Query& q, Scope* parent, QueryInfo& info) = 0;
    // What the engine keeps beside a view's text.
    virtual void ViewTypes(const QueryInfo&, std::string&) {}
    // A table of a FROM as the engine names it, with the alias the statement gives it; sets the
    // source's table name.
    virtual std::string NamedSource(const ObjectRef& r, std::string_view alias, Source& src) = 0;

    // A table's column read as type `to` (what an ALTER COLUMN does to its stored values), with a
    // scope that holds the table alone.
    struct ColumnCast {
        Expr cast{EK::Cast};
        Scope scope;
    };
    static ColumnCast CastOfColumn(const std::shared_ptr<const TableInfo>& info, std::string_view column,
                                   const SqlType& to);
    // The column's kept T-SQL default read as type `to`, printed as the column's values are
    // converted (empty when the catalog keeps none, or keeps what no longer parses).
    std::string KeptDefaultAs(const ColumnInfo& column, const SqlType& to);
    // A printer of this engine for another text (a kept default's).
    virtual std::unique_ptr<Printer> ForText(std::string_view src, const TokenList& toks) = 0;
    // cc.cast's value (of type `from`, no column in it) converted as ALTER COLUMN converts a column.
    virtual std::string DefaultConversion(ColumnCast& cc, const SqlType& from) = 0;

    // The tables of a FROM, in scope sc.
    void FromClause(const std::vector<SourcePtr>& from, Scope& sc, std::string& out);
    void AddSource(const TableSource& ts, Scope& sc, std::string& out);
    // A table or view as DROP names it.
    virtual std::string DropName(const ObjectRef& r) = 0;
    // An index as DROP INDEX names it (table.index): names are unique per table on the server.
    virtual std::string DropIndexName(const std::vector<std::string_view>& parts);

    // Statements of a batch or a block. After one that changes the catalog (or names what does not
    // exist yet), the rest wait until they run, as the server resolves names statement by statement.
    bool StatementList(const std::vector<StmtPtr>& stmts, std::vector<Step>& out);

    // The result columns' names and types, for the fields.
    static void Hints(const QueryInfo& info, Step& step);
    static void CheckArgs(const Expr& e, int min, int max);
    // BEGIN, COMMIT, ROLLBACK and SAVE TRANSACTION, SET IDENTITY_INSERT: run by the session.
    static Step TransactionStep(const Stmt& s);
    Step IdentityInsertStep(const Stmt& s);

    [[noreturn]] static void Refuse(long native, const std::string& message)
    {
        throw DbError(errServerRefused, message, native);
    }

    std::string_view src_;
    const TokenList& toks_;
    Binder binder_;
    TranslateOptions opts_;
    bool valueDependent_ = false;
    // Where the statement being written puts its values.
    std::vector<ParamRef>* params_ = nullptr;
    // Definitions (defaults, views, checks) hold their values as text.
    bool inline_ = false;
    struct Inline {
        Printer& p;
        bool saved;
        explicit Inline(Printer& printer) : p(printer), saved(printer.inline_) { p.inline_ = true; }
        ~Inline() { p.inline_ = saved; }
    };

private:
    static bool ChangesCatalog(const std::vector<Step>& steps);
    void Defer(const Stmt& s, std::vector<Step>& out);
    void CreateView(const Stmt& s, std::vector<Step>& out);
    void Drop(const Stmt& s, std::vector<Step>& out);
};

std::unique_ptr<Printer> MakeSqlitePrinter(std::string_view src, const TokenList& toks, SchemaProvider* schema,
                                           const TranslateOptions& opts);
std::unique_ptr<Printer> MakePgPrinter(std::string_view src, const TokenList& toks, SchemaProvider* schema,
                                       const TranslateOptions& opts);

} // namespace db::tsql
