#include "platform/db/tsql/Printer.h"

#include "platform/db/tsql/Parser.h"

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
        h.name = c.written.empty() ? c.name : c.written;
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

void Printer::Statement(const Stmt& s, std::vector<Step>& out)
{
    binder_.Bind(s);
    switch (s.kind) {
    case SK::Select: return Select(s, out);
    case SK::Insert: return Insert(s, out);
    case SK::Update: return Update(s, out);
    case SK::Delete: return Delete(s, out);
    case SK::CreateTable: return CreateTable(s, out);
    case SK::CreateView: return CreateView(s, out);
    case SK::CreateIndex: return CreateIndex(s, out);
    case SK::Drop: return Drop(s, out);
    case SK::AlterAdd: return AlterAdd(s, out);
    case SK::AlterColumn: return AlterColumn(s, out);
    case SK::Truncate: return Truncate(s, out);
    case SK::If: {
        Step st;
        st.kind = StepKind::If;
        params_ = &st.params;
        st.sql = "SELECT CASE WHEN " + Condition(*s.condition, nullptr) + " THEN 1 ELSE 0 END";
        StatementList(s.thenBody, st.thenSteps);
        StatementList(s.elseBody, st.elseSteps);
        out.push_back(std::move(st));
        return;
    }
    case SK::Block: {
        std::vector<Step> body;
        StatementList(s.thenBody, body);
        for (auto& b : body) out.push_back(std::move(b));
        return;
    }
    case SK::BeginTran:
    case SK::CommitTran:
    case SK::RollbackTran:
    case SK::SaveTran: out.push_back(TransactionStep(s)); return;
    case SK::SetIdentityInsert: out.push_back(IdentityInsertStep(s)); return;
    case SK::AppLock: return AppLock(s, out);
    case SK::Noop: return;
    }
}

void Printer::CreateView(const Stmt& s, std::vector<Step>& out)
{
    Step st;
    st.ddl = true;
    ObjectRef r = ResolveObject(s.target);
    Inline guard(*this);
    params_ = &st.params;
    QueryInfo qi;
    st.sql = std::string("CREATE ") + (r.temp ? "TEMP " : "") + "VIEW " + QuoteName(r.name);
    if (!s.columns.empty()) {
        st.sql += " (";
        for (std::size_t i = 0; i < s.columns.size(); ++i) st.sql += (i ? ", " : "") + QuoteName(s.columns[i]);
        st.sql += ")";
    }
    st.sql += " AS " + SubQuery(*s.query, nullptr, qi);
    ViewTypes(qi, st.sql);
    out.push_back(std::move(st));
}

std::string Printer::DropIndexName(const std::vector<std::string_view>& parts)
{
    return parts.size() >= 2 ? std::string(parts[parts.size() - 2]) + "$" + std::string(parts.back())
                             : std::string(parts.back());
}

void Printer::Drop(const Stmt& s, std::vector<Step>& out)
{
    for (const auto& parts : s.dropNames) {
        Step st;
        st.ddl = true;
        if (s.objectType == "INDEX") {
            st.sql = std::string("DROP INDEX ") + (s.ifExists ? "IF EXISTS " : "") + QuoteName(DropIndexName(parts));
        } else {
            const ObjectRef r = ResolveObject(parts);
            st.sql = "DROP " + s.objectType + " " + (s.ifExists ? "IF EXISTS " : "") + DropName(r);
        }
        out.push_back(std::move(st));
    }
}

void Printer::AddSource(const TableSource& ts, Scope& sc, std::string& out)
{
    switch (ts.kind) {
    case TableSource::Named: {
        ObjectRef r = ResolveObject(ts.nameParts);
        Source src;
        src.temp = r.temp;
        src.alias = ts.alias.empty() ? r.name : std::string(ts.alias);
        // Only the catalog's tables and views, the batch's temporary tables and the catalogue
        // views: never the engine's own tables or table functions.
        src.info = binder_.Schema() ? binder_.RequireTable(r) : nullptr;
        out += NamedSource(r, ts.alias, src);
        sc.sources.push_back(std::move(src));
        break;
    }
    case TableSource::Derived: {
        Source src;
        src.isDerived = true;
        src.alias = std::string(ts.alias);
        out += "(" + SubQuery(*ts.query, sc.parent, src.derived) + ") AS " + QuoteName(ts.alias);
        sc.sources.push_back(std::move(src));
        break;
    }
    case TableSource::Join: {
        AddSource(*ts.left, sc, out);
        out += ts.joinType == "INNER" ? " JOIN " : ts.joinType == "CROSS" ? " CROSS JOIN " : " " + ts.joinType + " JOIN ";
        const bool nested = ts.right->kind == TableSource::Join;
        if (nested) out += "(";
        AddSource(*ts.right, sc, out);
        if (nested) out += ")";
        if (ts.on) out += " ON " + Condition(*ts.on, &sc);
        break;
    }
    }
}

Printer::ColumnCast Printer::CastOfColumn(const std::shared_ptr<const TableInfo>& info, std::string_view column,
                                          const SqlType& to)
{
    ColumnCast cc;
    Expr value(EK::Column);
    value.names.push_back(column);
    cc.cast.type = to;
    cc.cast.args.push_back(std::make_unique<Expr>(std::move(value)));
    Source self;
    self.alias = info->name;
    self.table = info->name;
    self.info = info;
    cc.scope.sources.push_back(std::move(self));
    return cc;
}

std::string Printer::KeptDefaultAs(const ColumnInfo& column, const SqlType& to)
{
    if (column.keptDefault.empty()) return {};
    TokenList toks;
    ColumnCast cc;
    try {
        Tokenize(column.keptDefault, toks);
        cc.cast.args.push_back(ParseDefault(toks, column.keptDefault));
    } catch (const DbError&) {
        return {};
    }
    cc.cast.type = to;
    return ForText(column.keptDefault, toks)->DefaultConversion(cc, column.type);
}

void Printer::FromClause(const std::vector<SourcePtr>& from, Scope& sc, std::string& out)
{
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (i) out += ", ";
        AddSource(*from[i], sc, out);
    }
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
