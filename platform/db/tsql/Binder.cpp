#include "platform/db/tsql/Binder.h"

#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/tsql/Parser.h"
#include "platform/db/tsql/Typing.h"

#include <algorithm>
#include <climits>

namespace db::tsql {

namespace {
SqlType Of(SqlBase b, int length = 0) { return TypeOf(b, length); }
[[noreturn]] void Refuse(long native, const std::string& message) { throw DbError(errServerRefused, message, native); }
bool Txt(const SqlType& t) { return IsText(t.base); }
bool Num(const SqlType& t) { return IsNumeric(t.base); }
bool Dt(const SqlType& t) { return IsDateTime(t.base); }
} // namespace

bool Source::Lookup(std::string_view col, SqlType& t) const
{
    if (isDerived) {
        for (const auto& c : derived.cols)
            if (EqualsNoCase(c.name, col)) {
                t = c.type;
                return true;
            }
        return false;
    }
    if (!info) return false;
    if (const ColumnInfo* c = info->Find(col)) {
        t = c->type;
        t.identity = false;
        return true;
    }
    return false;
}

ObjectRef ResolveObject(const std::vector<std::string_view>& parts)
{
    ObjectRef r;
    if (parts.empty()) return r;
    r.name = std::string(parts.back());
    if (parts.size() >= 2) {
        std::string_view schema = parts[parts.size() - 2];
        if (EqualsNoCase(schema, "sys") || EqualsNoCase(schema, "information_schema"))
            Unsupported(std::string(schema) + "." + r.name);
    }
    if (parts.size() >= 3 && EqualsNoCase(parts[parts.size() - 3], "tempdb")) r.temp = true;
    if (!r.name.empty() && r.name[0] == '#') r.temp = true;
    return r;
}

std::shared_ptr<const TableInfo> Binder::Table(const ObjectRef& r) const
{
    return schema_ ? schema_->FindTable(r.name, r.temp) : nullptr;
}

std::shared_ptr<const TableInfo> Binder::RequireTable(const ObjectRef& r) const
{
    auto t = Table(r);
    if (!t) Refuse(208, "Invalid object name '" + r.name + "'.");
    return t;
}

SqlType Binder::LiteralType(const Expr& e) const
{
    switch (e.litKind) {
    case LitKind::Int: {
        const long long v = e.literal >= 0 ? toks_.literals[std::size_t(e.literal)].i : 0;
        return Of(v > INT_MAX || v < INT_MIN ? SqlBase::BigInt : SqlBase::Int);
    }
    case LitKind::Decimal:
        // Digits before and after the point are part of the shape.
        return DecimalLiteralType(e.literal >= 0 ? std::string_view(toks_.literals[std::size_t(e.literal)].s)
                                                 : std::string_view(e.raw));
    case LitKind::Float: return Of(SqlBase::Float);
    default: {
        const bool national = !e.raw.empty() && (e.raw[0] == 'N' || e.raw[0] == 'n');
        return Of(national ? SqlBase::NVarChar : SqlBase::VarChar, 0);
    }
    }
}

void Binder::Resolve(const Expr& e, Scope* sc, SqlType& t)
{
    const auto& n = e.names;
    std::string_view col = n.back();
    std::string_view qual = n.size() >= 2 ? n[n.size() - 2] : std::string_view();
    for (Scope* s = sc; s; s = s->parent) {
        if (!qual.empty()) {
            for (const auto& src : s->sources) {
                if (EqualsNoCase(src.alias, qual)) {
                    if (!src.Lookup(col, t)) t = {};
                    return;
                }
            }
        } else {
            for (const auto& src : s->sources)
                if (src.Lookup(col, t)) return;
            // A column of a source whose columns are unknown may be this one: stop here.
            for (const auto& src : s->sources)
                if (!src.Known()) {
                    t = {};
                    return;
                }
        }
    }
    t = {};
}

const Source* Binder::ResolveSource(const Expr& e, Scope* sc, std::string* spelling)
{
    const auto& n = e.names;
    std::string_view col = n.back();
    std::string_view qual = n.size() >= 2 ? n[n.size() - 2] : std::string_view();
    auto found = [&](const Source& src) -> bool {
        if (src.isDerived) {
            for (const auto& c : src.derived.cols)
                if (EqualsNoCase(c.name, col)) {
                    if (spelling) *spelling = c.name;
                    return true;
                }
            return false;
        }
        if (!src.info) return false;
        if (const ColumnInfo* c = src.info->Find(col)) {
            if (spelling) *spelling = c->name;
            return true;
        }
        return false;
    };
    for (Scope* s = sc; s; s = s->parent) {
        for (const auto& src : s->sources) {
            if (!qual.empty() && !EqualsNoCase(src.alias, qual)) continue;
            if (found(src)) return &src;
            if (!qual.empty()) return nullptr;
        }
        if (qual.empty())
            for (const auto& src : s->sources)
                if (!src.Known()) return nullptr;
    }
    return nullptr;
}

bool Binder::NoColumnNamed(std::string_view col, Scope* sc)
{
    SqlType t;
    for (Scope* s = sc; s; s = s->parent)
        for (const auto& src : s->sources)
            if (!src.Known() || src.Lookup(col, t)) return false;
    return true;
}

void Binder::StarColumns(const Scope& sc, std::string_view qualifier, QueryInfo& info)
{
    for (const auto& src : sc.sources) {
        if (!qualifier.empty() && !EqualsNoCase(src.alias, qualifier)) continue;
        if (!src.Known()) {
            info.complete = false;
            continue;
        }
        if (src.isDerived) {
            for (const auto& c : src.derived.cols) info.cols.push_back(c);
        } else {
            for (const auto& c : src.info->columns) {
                ResultCol rc;
                rc.name = c.name;
                rc.type = c.type;
                rc.type.identity = false;
                info.cols.push_back(rc);
            }
        }
    }
}

bool Binder::IsSingleTable(const SelectCore& c)
{
    return c.from.size() == 1 && c.from[0]->kind == TableSource::Named && !c.distinct && c.groupBy.empty() &&
           !c.having && c.into.empty();
}

namespace {

bool SourceLocks(const TableSource& ts)
{
    if (ts.kind == TableSource::Join) return SourceLocks(*ts.left) || SourceLocks(*ts.right);
    return ts.kind == TableSource::Named && ts.updLock;
}

} // namespace

bool Binder::LocksRows(const Query& q)
{
    for (const QueryTerm& t : q.terms) {
        if (t.nested && LocksRows(*t.nested)) return true;
        if (t.core)
            for (const auto& src : t.core->from)
                if (SourceLocks(*src)) return true;
    }
    return false;
}

namespace {

// The FROM entries that an UPDATE or DELETE target names: by alias, or by table name.
void FindTarget(const TableSource& ts, std::string_view name, bool byAlias, std::vector<const TableSource*>& out)
{
    if (ts.kind == TableSource::Join) {
        FindTarget(*ts.left, name, byAlias, out);
        FindTarget(*ts.right, name, byAlias, out);
        return;
    }
    if (ts.kind != TableSource::Named) return;
    if (byAlias ? (!ts.alias.empty() && EqualsNoCase(ts.alias, name)) : EqualsNoCase(ts.Name(), name))
        out.push_back(&ts);
}

} // namespace

TargetRef Binder::ResolveTarget(const Stmt& s)
{
    TargetRef t;
    const std::string_view name = s.target.back();
    // An alias names the target; so does the table's own name when the FROM holds it once.
    for (bool byAlias : {true, false}) {
        std::vector<const TableSource*> found;
        for (const auto& f : s.from) FindTarget(*f, name, byAlias, found);
        if (found.size() == 1 || (byAlias && !found.empty())) {
            const TableSource* ts = found.front();
            t.table = ResolveObject(ts->nameParts);
            t.qualifier = ts->alias.empty() ? t.table.name : std::string(ts->alias);
            t.inFrom = true;
            return t;
        }
        if (found.size() > 1) Refuse(8154, "The table '" + std::string(name) + "' is ambiguous.");
    }
    t.table = ResolveObject(s.target);
    t.qualifier = t.table.name;
    return t;
}

namespace {

// The server refuses a column given two values in one statement, where the embedded engine would keep one.
[[noreturn]] void RefuseTwice(const ColumnInfo& c)
{
    Refuse(264, "The column name '" + c.name +
                    "' is specified more than once in the SET clause or column list of an INSERT. A column cannot be "
                    "assigned more than one value in the same clause. Modify the clause to make sure that a column is "
                    "updated only once. If this statement updates or inserts columns into a view, column aliasing can "
                    "conceal the duplication in your code.");
}

} // namespace

std::vector<const ColumnInfo*> Binder::InsertColumns(const TableInfo& info, const Stmt& s, bool& explicitIdentity)
{
    std::vector<const ColumnInfo*> cols;
    if (!s.columns.empty()) {
        for (auto name : s.columns) {
            int idx = -1;
            const ColumnInfo* c = info.Find(name, &idx);
            if (!c) Refuse(207, "Invalid column name '" + std::string(name) + "'.");
            if (idx == info.identity) explicitIdentity = true;
            if (std::find(cols.begin(), cols.end(), c) != cols.end()) RefuseTwice(*c);
            cols.push_back(c);
        }
    } else {
        for (std::size_t i = 0; i < info.columns.size(); ++i)
            if (int(i) != info.identity) cols.push_back(&info.columns[i]);
    }
    return cols;
}

void Binder::CheckValueCount(std::size_t values, std::size_t columns)
{
    if (values != columns)
        Refuse(values > columns ? 110 : 109,
               values > columns
                   ? "There are fewer columns in the INSERT statement than values specified in the VALUES "
                     "clause. The number of values in the VALUES clause must match the number of columns "
                     "specified in the INSERT statement."
                   : "There are more columns in the INSERT statement than values specified in the VALUES "
                     "clause. The number of values in the VALUES clause must match the number of columns "
                     "specified in the INSERT statement.");
}

std::vector<std::pair<const ColumnInfo*, const Expr*>> Binder::Assignments(const TableInfo& info, const Stmt& s)
{
    std::vector<std::pair<const ColumnInfo*, const Expr*>> sets;
    for (const auto& a : s.assignments) {
        int idx = -1;
        const ColumnInfo* c = info.Find(a.column.back(), &idx);
        if (!c) Refuse(207, "Invalid column name '" + std::string(a.column.back()) + "'.");
        if (idx == info.identity) Refuse(8102, "Cannot update identity column '" + c->name + "'.");
        for (const auto& set : sets)
            if (set.first == c) RefuseTwice(*c);
        sets.push_back({c, a.value.get()});
    }
    return sets;
}

int Binder::IdentityColumn(const Stmt& s, const std::string& table)
{
    int identityCol = -1;
    for (std::size_t i = 0; i < s.columnDefs.size(); ++i)
        if (s.columnDefs[i].type.identity) {
            if (identityCol >= 0)
                Refuse(2744, "Multiple identity columns specified for table '" + table +
                                 "'. Only one identity column per table is allowed.");
            identityCol = int(i);
        }
    return identityCol;
}

const ColumnInfo* Binder::AlteredColumn(const TableInfo& info, const Stmt& s, const std::string& table)
{
    const ColumnDef& c = s.columnDefs.front();
    int index = -1;
    const ColumnInfo* old = info.isView ? nullptr : info.Find(c.name, &index);
    if (!old)
        Refuse(4924, "ALTER TABLE ALTER COLUMN failed because column '" + std::string(c.name) +
                         "' does not exist in table '" + table + "'.");
    if (index == info.identity || c.type.identity)
        Refuse(4928, "Cannot alter column '" + old->name + "' because it is 'IDENTITY'.");
    return old;
}

namespace {

bool Arithmetic(char o) { return o == '+' || o == '-' || o == '*' || o == '/' || o == '%'; }

// One step of a chain (a op b) as the server takes it; t: the chain's type after it.
StepChoice StepOf(const std::string& op, SqlType a, SqlType b, SqlType& t)
{
    const char o = op.size() == 1 ? op[0] : 0;
    if (Arithmetic(o) && (IsExact(a) || IsExact(b)) && !Dt(a) && !Dt(b)) {
        const bool textBeside = (IsExact(a) && Txt(b)) || (IsExact(b) && Txt(a));
        if (!(o == '+' && textBeside)) {
            if (IsExact(a) && !Num(b) && b.base != SqlBase::Null) b = a;
            else if (IsExact(b) && !Num(a) && a.base != SqlBase::Null) a = b;
            t = ArithmeticType(o, a, b);
            return StepChoice::Exact;
        }
    }
    if (o == '+' && Txt(a) && Txt(b)) {
        t = Dominant(a, b);
        return StepChoice::Join;
    }
    const bool nulls = a.base == SqlBase::Null || b.base == SqlBase::Null;
    if ((Num(a) || nulls) && (Num(b) || nulls)) {
        t = Dominant(a, b);
        return StepChoice::Numbers;
    }
    const StepChoice other = Dt(a) || Dt(b) ? StepChoice::Dated : StepChoice::Open;
    if (o == '+') {
        if ((Dt(a) && Num(b)) || (Num(a) && Dt(b))) t = Of(SqlBase::DateTime);
        else t = (Txt(a) && Num(b)) ? b : (Num(a) && Txt(b)) ? a : Dominant(a, b);
        return other;
    }
    t = o == '-' && Dt(a) ? Of(SqlBase::DateTime) : Dominant(a, b);
    return other;
}

// Two values compared, as the server takes them: the one of lower precedence is converted to the
// other's type, texts meet under the collation. A value typed only when it runs is read as a date
// beside one (a date outranks whatever a caller sends); beside anything else the values decide.
CompareStep Compare(std::size_t left, std::size_t right, const SqlType& a, const SqlType& b)
{
    CompareStep st;
    st.left = left;
    st.right = right;
    if (a.base == SqlBase::Null || b.base == SqlBase::Null) return st;
    const bool openA = a.base == SqlBase::Unknown, openB = b.base == SqlBase::Unknown;
    if (openA || openB) {
        const SqlType& known = openA ? b : a;
        if (known.base == SqlBase::Unknown || Txt(known)) st.texts = TextsCompared::WhenRun;
        else if (Dt(known)) (openA ? st.leftTo : st.rightTo) = known;
        return st;
    }
    if (Txt(a) && Txt(b)) {
        st.texts = TextsCompared::Yes;
        return st;
    }
    const SqlType to = Dominant(a, b);
    if (a.base != to.base) st.leftTo = to;
    if (b.base != to.base) st.rightTo = to;
    return st;
}

// LIKE reads both sides as texts.
CompareStep LikeCompare(const SqlType& a, const SqlType& b)
{
    CompareStep st;
    st.right = 1;
    if (a.base == SqlBase::Null || b.base == SqlBase::Null) return st;
    const auto text = [](const SqlType& t) { return t.base == SqlBase::Unknown || Txt(t) ? SqlType{} : Of(SqlBase::VarChar); };
    st.leftTo = text(a);
    st.rightTo = text(b);
    st.texts = a.base == SqlBase::Unknown || b.base == SqlBase::Unknown ? TextsCompared::WhenRun : TextsCompared::Yes;
    return st;
}

bool Comparison(const std::string& op)
{
    return op == "=" || op == "<>" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=" || op == "!<" ||
           op == "!>";
}

} // namespace

bool Binder::ConstantText(const Expr& x, std::string& out) const
{
    if (x.kind == EK::Literal && x.litKind == LitKind::String && x.literal >= 0) {
        out += toks_.literals[std::size_t(x.literal)].s;
        return true;
    }
    if (x.kind == EK::Func && x.op == "CHAR" && x.args.size() == 1 && x.args[0]->kind == EK::Literal &&
        x.args[0]->litKind == LitKind::Int && x.args[0]->literal >= 0) {
        const long long code = toks_.literals[std::size_t(x.args[0]->literal)].i;
        if (code < 1 || code > 127) return false;
        out += char(code);
        return true;
    }
    return false;
}

std::size_t Binder::TextRun(const Expr& chain, std::size_t i) const
{
    std::size_t k = i;
    std::string text;
    bool sawChar = false;
    while (k < chain.args.size() && ConstantText(*chain.args[k], text)) {
        sawChar = sawChar || chain.args[k]->kind == EK::Func;
        ++k;
    }
    return k - i < 2 && !sawChar ? i : k;
}

SqlType ExprNote::ConvertedTo(std::size_t i) const
{
    // Any operand but the first is compared once, as the right side of its own step; the steps go
    // in the order of the operands, so an item of a long IN list is found without a walk.
    if (i != 0) {
        const auto it = std::lower_bound(compares.begin(), compares.end(), i,
                                         [](const CompareStep& st, std::size_t k) { return st.right < k; });
        return it != compares.end() && it->right == i ? it->rightTo : SqlType{};
    }
    SqlType to;
    bool seen = false;
    for (const CompareStep& st : compares) {
        if (st.left != i && st.right != i) continue;
        const SqlType& t = st.left == i ? st.leftTo : st.rightTo;
        if (seen && !(t == to)) return {};
        to = t;
        seen = true;
    }
    return to;
}

TextsCompared ExprNote::Texts() const
{
    if (compares.empty()) return TextsCompared::No;
    TextsCompared r = TextsCompared::Yes;
    for (const CompareStep& st : compares) {
        if (st.texts == TextsCompared::No) return TextsCompared::No;
        if (st.texts == TextsCompared::WhenRun) r = TextsCompared::WhenRun;
    }
    return r;
}

bool ExprNote::AnyTexts() const
{
    for (const CompareStep& st : compares)
        if (st.texts != TextsCompared::No) return true;
    return false;
}

void Binder::Compares(const Expr& e, const SqlType* subquery, ExprNote& note) const
{
    const auto type = [&](std::size_t i) { return TypeOf(*e.args[i]); };
    switch (e.kind) {
    case EK::Like: note.compares.push_back(LikeCompare(type(0), type(1))); return;
    case EK::Case:
        // CASE x WHEN: x against each WHEN value.
        for (std::size_t i = 1; i + 1 < e.args.size() - (e.hasElse ? 1 : 0); i += 2)
            note.compares.push_back(Compare(0, i, type(0), type(i)));
        return;
    default:
        if (subquery) {
            note.compares.push_back(Compare(0, CompareStep::kSubquery, type(0), *subquery));
            return;
        }
        for (std::size_t i = 1; i < e.args.size(); ++i) note.compares.push_back(Compare(0, i, type(0), type(i)));
    }
}

const ExprNote& Binder::Note(const Expr& e) const
{
    static const ExprNote unbound;
    const auto it = notes_.find(&e);
    return it == notes_.end() ? unbound : it->second;
}

void Binder::Bind(const Stmt& s)
{
    try {
        BindStatement(s);
    } catch (const std::exception&) {
        // The printer meets the same fault where it stands, and says it.
    }
}

void Binder::BindExpr(const Expr& e, Scope* sc) { Type(e, sc); }

void Binder::BindStatement(const Stmt& s)
{
    BoundQuery bq;
    switch (s.kind) {
    case SK::Select:
    case SK::CreateView: BindQuery(*s.query, nullptr, bq); return;
    case SK::Insert:
        for (const auto& row : s.values)
            for (const auto& v : row) Type(*v, nullptr);
        if (s.query) BindQuery(*s.query, nullptr, bq);
        return;
    case SK::Update:
    case SK::Delete: {
        const TargetRef tr = ResolveTarget(s);
        Scope sc;
        if (s.from.empty() || !tr.inFrom) {
            Source self;
            self.alias = tr.table.name;
            self.table = tr.table.name;
            self.temp = tr.table.temp;
            self.info = Table(tr.table);
            sc.sources.push_back(std::move(self));
        }
        for (const auto& f : s.from) AddSource(*f, sc);
        for (const auto& a : s.assignments) Type(*a.value, &sc);
        if (s.where) Type(*s.where, &sc);
        return;
    }
    case SK::CreateTable: {
        const ObjectRef r = ResolveObject(s.target);
        auto info = std::make_shared<TableInfo>();
        info->name = r.name;
        for (const auto& c : s.columnDefs) info->columns.push_back({std::string(c.name), c.type, c.notNull});
        Scope sc;
        Source self;
        self.info = info;
        self.alias = r.name;
        sc.sources.push_back(std::move(self));
        for (const auto& c : s.columnDefs) {
            if (c.defaultExpr) Type(*c.defaultExpr, nullptr);
            if (c.check) Type(*c.check, &sc);
        }
        for (const auto& k : s.constraints)
            if (k.check) Type(*k.check, &sc);
        return;
    }
    case SK::AlterAdd:
        for (const auto& c : s.columnDefs)
            if (c.defaultExpr) Type(*c.defaultExpr, nullptr);
        return;
    case SK::If:
    case SK::AppLock: Type(*s.condition, nullptr); return;
    default: return;
    }
}

void Binder::AddSource(const TableSource& ts, Scope& sc)
{
    switch (ts.kind) {
    case TableSource::Named: {
        Source src;
        try {
            const ObjectRef r = ResolveObject(ts.nameParts);
            src.table = r.name;
            src.temp = r.temp;
            src.alias = ts.alias.empty() ? r.name : std::string(ts.alias);
            src.info = Table(r);
        } catch (const std::exception&) {
            src.alias = std::string(ts.alias);
        }
        sc.sources.push_back(std::move(src));
        break;
    }
    case TableSource::Derived: {
        Source src;
        src.isDerived = true;
        src.alias = std::string(ts.alias);
        BoundQuery bq;
        BindQuery(*ts.query, sc.parent, bq);
        src.derived = std::move(bq.info);
        sc.sources.push_back(std::move(src));
        break;
    }
    case TableSource::Join:
        AddSource(*ts.left, sc);
        AddSource(*ts.right, sc);
        if (ts.on) Type(*ts.on, &sc);
        break;
    }
}

void Binder::BindCore(const SelectCore& c, Scope* parent, const std::vector<OrderItem>* orderBy, BoundQuery& out)
{
    Scope sc;
    sc.parent = parent;
    for (const auto& f : c.from) AddSource(*f, sc);
    for (const SelectItem& it : c.items) {
        const Expr& e = *it.expr;
        if (e.kind == EK::Star || (e.kind == EK::Column && e.star)) {
            out.positional = false;
            StarColumns(sc, e.kind == EK::Star ? std::string_view() : e.names.back(), out.info);
            continue;
        }
        ResultCol rc;
        rc.type = Type(e, &sc);
        if (it.hasAlias) rc.name = std::string(it.alias);
        else if (e.kind == EK::Column) rc.name = std::string(e.names.back());
        else rc.unnamed = true;
        out.info.cols.push_back(std::move(rc));
    }
    if (c.where) Type(*c.where, &sc);
    for (const auto& g : c.groupBy) Type(*g, &sc);
    if (c.having) Type(*c.having, &sc);
    if (orderBy)
        for (const auto& o : *orderBy) Type(*o.expr, &sc);
    if (c.top) Type(*c.top, parent);
}

void Binder::BindQuery(const Query& q, Scope* parent, BoundQuery& out)
{
    if (q.terms.size() == 1 && q.terms[0].core) {
        BindCore(*q.terms[0].core, parent, &q.orderBy, out);
        return;
    }
    std::vector<BoundQuery> terms(q.terms.size());
    for (std::size_t i = 0; i < q.terms.size(); ++i) {
        if (q.terms[i].nested) BindQuery(*q.terms[i].nested, parent, terms[i]);
        else BindCore(*q.terms[i].core, parent, nullptr, terms[i]);
    }
    // A UNION column of numbers takes the dominant type of its branches, as a CASE does; each
    // branch's values are converted to it.
    const std::size_t n = terms[0].info.cols.size();
    bool aligned = true;
    for (const auto& t : terms) aligned = aligned && t.positional && t.info.cols.size() == n;
    for (std::size_t col = 0; aligned && col < n; ++col) {
        SqlType to = terms[0].info.cols[col].type;
        for (std::size_t i = 1; i < terms.size(); ++i) to = Dominant(to, terms[i].info.cols[col].type);
        if (IsExact(to) || to.base == SqlBase::Float || to.base == SqlBase::Real) terms[0].info.cols[col].type = to;
    }
    out = std::move(terms[0]);
    for (const auto& o : q.orderBy) Type(*o.expr, nullptr);
}

void Binder::Chain(const Expr& e, Scope* sc, ExprNote& note)
{
    for (const auto& x : e.args) Type(*x, sc);
    const std::size_t n = e.args.size();
    // A run of texts is of the type its texts give it joined (N'…' makes it nvarchar).
    const auto runType = [&](std::size_t from, std::size_t to) {
        SqlType t = TypeOf(*e.args[from]);
        for (std::size_t k = from + 1; k < to; ++k) t = Dominant(t, TypeOf(*e.args[k]));
        return t;
    };
    ChainStep first;
    std::size_t i = e.op == "+" ? TextRun(e, 0) : 0;
    if (i > 0) {
        first.operand = runType(0, i);
        first.textRun = true;
    } else {
        first.operand = TypeOf(*e.args[0]);
        i = 1;
    }
    first.end = i;
    first.result = first.operand;
    note.steps.push_back(first);
    SqlType a = first.result;
    while (i < n) {
        ChainStep st;
        st.first = i;
        const std::size_t run = e.op == "+" && Txt(a) ? TextRun(e, i) : i;
        if (run > i) {
            st.operand = runType(i, run);
            st.textRun = true;
            i = run;
        } else {
            st.operand = TypeOf(*e.args[i]);
            ++i;
        }
        st.end = i;
        st.choice = StepOf(e.op, a, st.operand, st.result);
        a = st.result;
        note.steps.push_back(st);
    }
    note.type = a;
}

SqlType Binder::Type(const Expr& e, Scope* sc)
{
    ExprNote note;
    BoundQuery bq;
    switch (e.kind) {
    case EK::Literal: note.type = LiteralType(e); break;
    case EK::Null: note.type = Of(SqlBase::Null); break;
    case EK::Star:
    case EK::Param: break;
    case EK::SysVar:
        if (e.op == "IDENTITY") {
            note.type = Of(SqlBase::Numeric);
            note.type.precision = 38;
        } else {
            note.type = Of(SqlBase::Int);
        }
        break;
    case EK::Column:
        if (e.star) break;
        if (e.names.size() == 1 && EqualsNoCase(e.names[0], "current_timestamp")) note.type = Of(SqlBase::DateTime);
        else Resolve(e, sc, note.type);
        break;
    case EK::Unary:
        note.type = Type(*e.args[0], sc);
        if (e.op == "NOT") note.type = Of(SqlBase::Int);
        break;
    case EK::Binary:
        if (e.op == "AND" || e.op == "OR" || Comparison(e.op)) {
            for (const auto& x : e.args) Type(*x, sc);
            note.type = Of(SqlBase::Int);
            if (e.op != "AND" && e.op != "OR") Compares(e, nullptr, note);
        } else {
            Chain(e, sc, note);
        }
        break;
    case EK::Like:
    case EK::In:
    case EK::Between:
    case EK::IsNull:
    case EK::Exists:
        for (const auto& x : e.args) Type(*x, sc);
        if (e.query) BindQuery(*e.query, sc, bq);
        note.type = Of(SqlBase::Int);
        if (e.kind == EK::Like || e.kind == EK::Between) {
            Compares(e, nullptr, note);
        } else if (e.kind == EK::In) {
            // A sub-select of one column gives its type; of another shape, the values decide.
            const SqlType column = bq.info.cols.size() == 1 ? bq.info.cols[0].type : SqlType{};
            Compares(e, e.query ? &column : nullptr, note);
        }
        break;
    case EK::Subquery:
        if (e.query) BindQuery(*e.query, sc, bq);
        if (bq.info.cols.size() == 1) note.type = bq.info.cols[0].type;
        break;
    case EK::Case: {
        for (const auto& x : e.args) Type(*x, sc);
        std::size_t i = e.hasOperand ? 1 : 0;
        const std::size_t end = e.args.size() - (e.hasElse ? 1 : 0);
        CommonType result;
        for (; i + 1 < end; i += 2) result.Take(TypeOf(*e.args[i + 1]));
        if (e.hasElse) result.Take(TypeOf(*e.args.back()));
        note.type = result.Result();
        if (e.hasOperand) Compares(e, nullptr, note);
        break;
    }
    case EK::Cast:
        for (const auto& x : e.args) Type(*x, sc);
        note.type = e.type;
        break;
    case EK::Collate: note.type = Type(*e.args[0], sc); break;
    case EK::Func:
        for (const auto& x : e.args) Type(*x, sc);
        note.type = FunctionType(e);
        if (e.op == "NULLIF" && e.args.size() == 2) Compares(e, nullptr, note);
        break;
    }
    ExprNote& slot = notes_[&e];
    slot = std::move(note);
    return slot.type;
}

SqlType Binder::FunctionType(const Expr& e) const
{
    const std::string& f = e.op;
    auto arg = [&](std::size_t i) { return i < e.args.size() ? TypeOf(*e.args[i]) : SqlType{}; };
    if (f == "GETDATE" || f == "SYSDATETIME" || f == "DATEADD") return Of(SqlBase::DateTime);
    if (f == "DATENAME") return Of(SqlBase::NVarChar, 30);
    if (f == "SUM" || f == "AVG") return AggregateType(f == "SUM", arg(0));
    if (f == "MIN" || f == "MAX" || f == "NULLIF" || f == "ABS" || f == "SIGN" || f == "ROUND") {
        SqlType t = arg(0);
        t.identity = false;
        return t;
    }
    if (f == "FLOOR" || f == "CEILING") {
        SqlType t = arg(0);
        t.identity = false;
        if (IsExact(t) && !(t.base == SqlBase::Money || t.base == SqlBase::SmallMoney))
            t = DecimalType(ExactPrecision(t), 0);
        return t;
    }
    if (f == "ISNULL") return IsNullType(arg(0), arg(1));
    if (f == "COALESCE") {
        CommonType t;
        for (std::size_t i = 0; i < e.args.size(); ++i) t.Take(arg(i));
        return e.args.empty() ? SqlType{} : t.Result();
    }
    if (f == "LTRIM" || f == "RTRIM") {
        const SqlType a = arg(0);
        return Txt(a) ? a : Of(SqlBase::VarChar);
    }
    if (f == "SCOPE_IDENTITY") {
        SqlType t = Of(SqlBase::Numeric);
        t.precision = 38;
        return t;
    }
    if (f == "IDENT_CURRENT") return DecimalType(38, 0);
    if (f == "CHAR") return Of(SqlBase::Char, 1);
    if (f == "STR") return Of(SqlBase::Char);
    if (f == "LEFT" || f == "RIGHT" || f == "SUBSTRING" || f == "UPPER" || f == "LOWER" || f == "REPLACE" ||
        f == "SPACE" || f == "REPLICATE")
        return Of(SqlBase::VarChar);
    // DATEDIFF, DATEPART, YEAR, MONTH, DAY, COUNT, LEN, DATALENGTH, CHARINDEX, ASCII, ISNUMERIC,
    // ISDATE, OBJECT_ID, OBJECTPROPERTY
    return Of(SqlBase::Int);
}

} // namespace db::tsql
