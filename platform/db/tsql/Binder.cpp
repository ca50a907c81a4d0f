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

// One step of a + - * / % chain as the server types it.
SqlType StepType(const std::string& op, SqlType a, SqlType b)
{
    const char o = op.size() == 1 ? op[0] : 0;
    const bool arithmetic = o == '+' || o == '-' || o == '*' || o == '/' || o == '%';
    if (arithmetic && (IsExact(a) || IsExact(b)) && !Dt(a) && !Dt(b)) {
        const bool textBeside = (IsExact(a) && Txt(b)) || (IsExact(b) && Txt(a));
        if (!(o == '+' && textBeside)) {
            if (IsExact(a) && !Num(b) && b.base != SqlBase::Null) b = a;
            else if (IsExact(b) && !Num(a) && a.base != SqlBase::Null) a = b;
            return ArithmeticType(o, a, b);
        }
    }
    const bool nulls = a.base == SqlBase::Null || b.base == SqlBase::Null;
    if (o == '+') {
        if (Txt(a) && Txt(b)) return Dominant(a, b);
        if ((Num(a) || nulls) && (Num(b) || nulls)) return Dominant(a, b);
        if ((Dt(a) && Num(b)) || (Num(a) && Dt(b))) return Of(SqlBase::DateTime);
        return (Txt(a) && Num(b)) ? b : (Num(a) && Txt(b)) ? a : Dominant(a, b);
    }
    if (o == '-') {
        if ((Num(a) || nulls) && (Num(b) || nulls)) return Dominant(a, b);
        return Dt(a) ? Of(SqlBase::DateTime) : Dominant(a, b);
    }
    return Dominant(a, b);
}

} // namespace

SqlType Binder::TypeOf(const Expr& e, Scope* sc) const
{
    switch (e.kind) {
    case EK::Literal: return LiteralType(e);
    case EK::Null: return Of(SqlBase::Null);
    case EK::Star:
    case EK::Param: return {};
    case EK::SysVar: {
        if (e.op == "IDENTITY") {
            SqlType t = Of(SqlBase::Numeric);
            t.precision = 38;
            return t;
        }
        return Of(SqlBase::Int);
    }
    case EK::Column: {
        if (e.star) return {};
        if (e.names.size() == 1 && EqualsNoCase(e.names[0], "current_timestamp")) return Of(SqlBase::DateTime);
        SqlType t;
        Resolve(e, sc, t);
        return t;
    }
    case EK::Unary: return e.op == "NOT" ? Of(SqlBase::Int) : TypeOf(*e.args[0], sc);
    case EK::Binary: {
        const std::string& op = e.op;
        if (op == "AND" || op == "OR" || op == "=" || op == "<>" || op == "!=" || op == "<" || op == ">" || op == "<=" ||
            op == ">=" || op == "!<" || op == "!>")
            return Of(SqlBase::Int);
        SqlType a = TypeOf(*e.args[0], sc);
        for (std::size_t i = 1; i < e.args.size(); ++i) a = StepType(op, a, TypeOf(*e.args[i], sc));
        return a;
    }
    case EK::Like:
    case EK::In:
    case EK::Between:
    case EK::IsNull:
    case EK::Exists: return Of(SqlBase::Int);
    case EK::Subquery: {
        if (!e.query || e.query->terms.empty() || !e.query->terms[0].core) return {};
        const SelectCore& c = *e.query->terms[0].core;
        if (c.items.size() != 1) return {};
        Scope inner;
        inner.parent = sc;
        for (const auto& f : c.from)
            if (f->kind == TableSource::Named) {
                Source src;
                ObjectRef r = ResolveObject(f->nameParts);
                src.table = r.name;
                src.temp = r.temp;
                src.alias = f->alias.empty() ? r.name : std::string(f->alias);
                src.info = Table(r);
                inner.sources.push_back(std::move(src));
            } else {
                Source unknown;
                unknown.isDerived = true;
                unknown.derived.complete = false;
                inner.sources.push_back(std::move(unknown));
            }
        return TypeOf(*c.items[0].expr, &inner);
    }
    case EK::Case: {
        std::size_t i = e.hasOperand ? 1 : 0;
        const std::size_t end = e.args.size() - (e.hasElse ? 1 : 0);
        CommonType result;
        for (; i + 1 < end; i += 2) result.Take(TypeOf(*e.args[i + 1], sc));
        if (e.hasElse) result.Take(TypeOf(*e.args.back(), sc));
        return result.Result();
    }
    case EK::Cast: return e.type;
    case EK::Collate: return TypeOf(*e.args[0], sc);
    case EK::Func: break;
    }
    const std::string& f = e.op;
    auto arg = [&](std::size_t i) { return i < e.args.size() ? TypeOf(*e.args[i], sc) : SqlType{}; };
    if (f == "GETDATE" || f == "SYSDATETIME" || f == "DATEADD") return Of(SqlBase::DateTime);
    if (f == "DATENAME") return Of(SqlBase::NVarChar, 30);
    if (f == "SUM" || f == "AVG") {
        return AggregateType(f == "SUM", arg(0));
    }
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
