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
    // One statement's steps, appended to out.
    virtual void Statement(const Stmt& s, std::vector<Step>& out) = 0;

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

private:
    static bool ChangesCatalog(const std::vector<Step>& steps);
    void Defer(const Stmt& s, std::vector<Step>& out);
};

std::unique_ptr<Printer> MakeSqlitePrinter(std::string_view src, const TokenList& toks, SchemaProvider* schema,
                                           const TranslateOptions& opts);
std::unique_ptr<Printer> MakePgPrinter(std::string_view src, const TokenList& toks, SchemaProvider* schema,
                                       const TranslateOptions& opts);

} // namespace db::tsql
