#include "platform/db/tsql/Printer.h"

namespace db::tsql {

std::string QuoteName(std::string_view id)
{
    std::string s;
    s.reserve(id.size() + 2);
    s += '"';
    for (char c : id) {
        if (c == '"') s += '"';
        s += c;
    }
    s += '"';
    return s;
}

std::string QuoteText(std::string_view v)
{
    std::string s = "'";
    for (char c : v) {
        if (c == '\'') s += '\'';
        s += c;
    }
    s += '\'';
    return s;
}

void Printer::Hints(const QueryInfo& info, Step& step)
{
    step.hintsComplete = info.complete;
    for (const auto& c : info.cols) {
        ColumnHint h;
        h.type = c.type;
        h.known = c.type.base != SqlBase::Unknown && c.type.base != SqlBase::Null;
        h.unnamed = c.unnamed;
        h.name = c.name;
        step.hints.push_back(h);
    }
}

void Printer::CheckArgs(const Expr& e, int min, int max)
{
    const int n = int(e.args.size());
    if (n < min || n > max)
        Refuse(174, "The " + e.op + " function requires " + std::to_string(min) + " argument(s).");
}

Step Printer::TransactionStep(const Stmt& s)
{
    Step st;
    switch (s.kind) {
    case SK::BeginTran: st.kind = StepKind::BeginTran; break;
    case SK::CommitTran: st.kind = StepKind::CommitTran; break;
    case SK::SaveTran:
        st.kind = StepKind::SaveTran;
        st.target = std::string(s.indexName);
        break;
    default:
        st.kind = StepKind::RollbackTran;
        st.target = std::string(s.indexName);
        break;
    }
    return st;
}

Step Printer::IdentityInsertStep(const Stmt& s)
{
    ObjectRef r = ResolveObject(s.target);
    auto info = binder_.RequireTable(r);
    if (info->identity < 0)
        Refuse(8106, "Table '" + r.name + "' does not have the identity property. Cannot perform SET operation.");
    Step st;
    st.kind = StepKind::IdentityInsert;
    st.target = info->name;
    st.targetTemp = r.temp;
    st.on = s.on;
    return st;
}

Template Printer::Run(const std::vector<StmtPtr>& stmts)
{
    Template t;
    StatementList(stmts, t.steps);
    t.valueDependent = valueDependent_;
    return t;
}

bool Printer::ChangesCatalog(const std::vector<Step>& steps)
{
    for (const Step& st : steps)
        if (st.ddl || st.kind == StepKind::Deferred || ChangesCatalog(st.thenSteps) || ChangesCatalog(st.elseSteps))
            return true;
    return false;
}

// A statement translated when it runs: its names are resolved against the catalog as the
// statements before it left it.
void Printer::Defer(const Stmt& s, std::vector<Step>& out)
{
    Step st;
    st.kind = StepKind::Deferred;
    st.sql = std::string(src_.substr(s.pos, s.end - s.pos));
    for (const Token& tok : toks_.tokens) {
        if (tok.pos >= s.end) break;
        if (tok.param < 0) continue;
        if (tok.pos < s.pos) ++st.firstParam;
        else ++st.paramCount;
    }
    valueDependent_ = true; // the statement's own text, values included
    out.push_back(std::move(st));
}

bool Printer::StatementList(const std::vector<StmtPtr>& stmts, std::vector<Step>& out)
{
    bool deferring = false;
    for (std::size_t i = 0; i < stmts.size(); ++i) {
        const Stmt& s = *stmts[i];
        if (deferring) {
            Defer(s, out);
            continue;
        }
        const std::size_t before = out.size();
        try {
            Statement(s, out);
        } catch (const DbError& e) {
            // The first statement has nothing before it to create the name: the error stands.
            if (e.NativeError() != 208 || i == 0) throw;
            out.resize(before);
            Defer(s, out);
            deferring = true;
            continue;
        }
        const std::vector<Step> added(out.begin() + std::ptrdiff_t(before), out.end());
        if (ChangesCatalog(added)) deferring = true;
    }
    return deferring;
}

} // namespace db::tsql
