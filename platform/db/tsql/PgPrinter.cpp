// The PostgreSQL printer: money and decimals are numeric there, so the arithmetic is the engine's
// own with the server's result types cast on; what PostgreSQL does differently (the `+` of texts
// and numbers, T-SQL conversions, LIKE patterns, the catalogue) goes through the `tsql` schema.
// Values are parameters ($n) bound as written; the SQL converts them.
#include "platform/db/tsql/Parser.h"
#include "platform/db/tsql/Printer.h"
#include "platform/db/tsql/Typing.h"
#include <cstdio>

namespace db::tsql {

namespace {

SqlType Of(SqlBase b, int length = 0) { return TypeOf(b, length); }
bool Num(const SqlType& t) { return IsNumeric(t.base); }
bool Txt(const SqlType& t) { return IsText(t.base); }
bool Dt(const SqlType& t) { return IsDateTime(t.base); }
bool Known(const SqlType& t) { return t.base != SqlBase::Unknown && t.base != SqlBase::Null; }

std::string Lower(std::string s)
{
    for (auto& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// The engine's type for a T-SQL type (the `tsql` domains where the engine has none of its own).
std::string PgType(const SqlType& t)
{
    switch (t.base) {
    case SqlBase::Bit: return "tsql.bit";
    case SqlBase::TinyInt: return "tsql.tinyint";
    case SqlBase::SmallInt: return "smallint";
    case SqlBase::Int: return "integer";
    case SqlBase::BigInt: return "bigint";
    case SqlBase::Money: return "tsql.money";
    case SqlBase::SmallMoney: return "tsql.smallmoney";
    case SqlBase::Decimal:
    case SqlBase::Numeric:
        return "numeric(" + std::to_string(ExactPrecision(t)) + "," + std::to_string(ExactScale(t)) + ")";
    case SqlBase::Float: return "double precision";
    case SqlBase::Real: return "real";
    case SqlBase::DateTime: return "tsql.datetime";
    case SqlBase::SmallDateTime: return "tsql.smalldatetime";
    case SqlBase::Char:
    case SqlBase::NChar: return "char(" + std::to_string(t.length > 0 ? t.length : 1) + ")";
    case SqlBase::VarChar:
    case SqlBase::NVarChar: return t.length > 0 ? "varchar(" + std::to_string(t.length) + ")" : "text";
    case SqlBase::Text:
    case SqlBase::NText: return "text";
    case SqlBase::Binary:
    case SqlBase::VarBinary:
    case SqlBase::Image: return "bytea";
    case SqlBase::UniqueIdentifier: return "uuid";
    default: Unsupported("tipo " + TsqlTypeText(t));
    }
}

bool IsAggregate(const Expr& e)
{
    if (e.kind == EK::Func && (e.op == "COUNT" || e.op == "SUM" || e.op == "AVG" || e.op == "MIN" || e.op == "MAX"))
        return true;
    if (e.kind == EK::Subquery || e.kind == EK::Exists) return false;
    for (const auto& a : e.args)
        if (a && IsAggregate(*a)) return true;
    return false;
}

class PgPrinter : public Printer
{
public:
    using Printer::Printer;

private:
    // An updatable listing's key columns, appended by the outer select as hidden "__key0", "__key1", …
    std::vector<std::string> hiddenKey_;

    // ------------------------------------------------------------ names
    // A table as the catalog spells it; #temporary ones live in the session's own schema.
    std::string TableName(const ObjectRef& r, const TableInfo* info) const
    {
        const std::string& name = info ? info->name : r.name;
        if (r.temp) return "pg_temp." + QuoteName(name);
        if (EqualsNoCase(name, "sysobjects") || EqualsNoCase(name, "syscolumns") || EqualsNoCase(name, "systypes"))
            return "tsql." + Lower(name);
        return QuoteName(name);
    }
    // Index names are the schema's, not the table's: the table's name goes in front. The server
    // cuts names at 63 bytes, so a longer one is cut here and told apart by a hash of the whole.
    static std::string IndexName(const std::string& table, std::string_view index)
    {
        std::string name = table + "$" + std::string(index);
        constexpr std::size_t kMax = 63, kKept = 54;
        if (name.size() <= kMax) return name;
        std::uint32_t h = 2166136261u;
        for (unsigned char c : name) h = (h ^ c) * 16777619u;
        std::size_t cut = kKept;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut; // whole characters
        char tail[10];
        std::snprintf(tail, sizeof tail, "$%08x", h);
        return name.substr(0, cut) + tail;
    }
    std::string TableName(const ObjectRef& r) const
    {
        auto info = binder_.Table(r);
        return TableName(r, info.get());
    }

    // ------------------------------------------------------------ values
    std::string Param(const Expr& e)
    {
        const Literal* lit = e.literal >= 0 ? &toks_.literals[std::size_t(e.literal)] : nullptr;
        // The client library refuses the description of a statement of more than some 7,500
        // parameters: the values of a statement that long go into its text.
        constexpr std::size_t kMaxParams = 4000;
        if (inline_ || !lit || params_->size() >= kMaxParams) {
            if (lit) valueDependent_ = true;
            if (e.litKind == LitKind::String) return QuoteText(lit ? lit->s : std::string());
            return std::string(e.raw);
        }
        ParamRef p;
        p.literal = e.literal;
        params_->push_back(p);
        return "$" + std::to_string(params_->size());
    }

    // A literal typed by its own shape.
    std::string LiteralSql(const Expr& e)
    {
        const std::string v = Param(e);
        switch (e.litKind) {
        case LitKind::Int: return "CAST(" + v + " AS " + PgType(binder_.LiteralType(e)) + ")";
        case LitKind::Decimal: return "CAST(" + v + " AS " + PgType(binder_.LiteralType(e)) + ")";
        case LitKind::Float: return "CAST(" + v + " AS double precision)";
        default: return "CAST(" + v + " AS varchar)";
        }
    }

    // A text read as money or a decimal, with the server's errors when it is no number.
    static std::string TextAsExact(const std::string& s, const SqlType& to)
    {
        const bool money = to.base == SqlBase::Money || to.base == SqlBase::SmallMoney;
        return "CAST(tsql.text_exact(" + s + ", " + (money ? "true" : "false") + ") AS " + PgType(to) + ")";
    }

    // s (of type from) read as a value of type `to`, as the server converts implicitly.
    std::string Convert(const std::string& s, const SqlType& from, const SqlType& to)
    {
        if (!Known(to) || from.base == SqlBase::Null || from == to) return s;
        if (Dt(to)) {
            if (Dt(from)) return s;
            return "CAST(tsql.to_datetime(" + s + ", 0) AS " + PgType(to) + ")";
        }
        if (to.base == SqlBase::Bit) return from.base == SqlBase::Bit ? s : "tsql.to_bit(" + s + ")";
        if (IsInteger(to.base)) {
            if (IsInteger(from.base) && Rank(from.base) <= Rank(to.base)) return s;
            // Decimals and floats are cut, never rounded, on their way to a whole number.
            return "CAST(tsql.to_int(" + s + ", '" + TsqlTypeName(to.base) + "') AS " + PgType(to) + ")";
        }
        if (IsExactMoney(to.base) && Txt(from)) return TextAsExact(s, to);
        if (IsExactMoney(to.base) || to.base == SqlBase::Float || to.base == SqlBase::Real)
            return "CAST(" + s + " AS " + PgType(to) + ")";
        if (Txt(to)) {
            if (Txt(from) || !Known(from)) return s;
            return "tsql.to_text(" + s + ", -1, 0, " + std::to_string(int(from.base)) + ", " +
                   std::to_string(IsExact(from) ? ExactScale(from) : from.scale) + ", 0)";
        }
        return s;
    }

    // s as exactly the type t (a CASE arm, a COALESCE argument): converted, then cast where the
    // conversion leaves it as it was.
    std::string AsType(const std::string& s, const SqlType& from, const SqlType& t)
    {
        if (!Known(t) || !Known(from) || from == t) return s;
        const std::string c = Convert(s, from, t);
        return c != s && !Txt(t) ? c : "CAST(" + c + " AS " + PgType(t) + ")";
    }

    // An operand that meets a value of type `other`: a literal is bound as that type; a text is read
    // as the type `to` the binder says the server converts it to.
    std::string Operand(const Expr& e, Scope* sc, const SqlType& other, const SqlType& to, SqlType& t)
    {
        t = binder_.TypeOf(e);
        if (e.kind == EK::Literal && Known(other) && !(Txt(other) && e.litKind != LitKind::String)) {
            if (Dt(other)) return "CAST(tsql.to_datetime(" + LiteralSql(e) + ", 0) AS " + PgType(other) + ")";
            if (other.base == SqlBase::Bit) return "tsql.to_bit(" + LiteralSql(e) + ")";
            const std::string v = Param(e);
            if (Txt(other)) return "CAST(" + v + " AS varchar)";
            SqlType at = other;
            // A literal compared with a narrower column keeps its own digits.
            if (IsExact(other) || IsExact(t)) at = e.litKind == LitKind::String ? other : t;
            if (IsInteger(other.base) && e.litKind == LitKind::Decimal) at = t;
            // A whole number wider than the column's type meets the column in its own type.
            if (IsInteger(other.base) && IsInteger(t.base) && Rank(t.base) > Rank(other.base)) at = t;
            t = at;
            if (e.litKind == LitKind::String && IsExactMoney(at.base)) return TextAsExact("CAST(" + v + " AS text)", at);
            return "CAST(" + v + " AS " + PgType(at) + ")";
        }
        std::string s = E(e, sc);
        // A text beside a number or a date is read as that type; the engine converts the rest.
        if (Txt(t) && Known(to) && !Txt(to)) {
            s = Convert(s, t, to);
            t = to;
        }
        return s;
    }
    // Operand i of a comparing node, beside a value of type other.
    std::string Operand(const Expr& e, std::size_t i, Scope* sc, const SqlType& other, SqlType& t)
    {
        return Operand(*e.args[i], sc, other, binder_.Note(e).ConvertedTo(i), t);
    }
    // The compared value of a BETWEEN or IN, read as its comparisons all convert it.
    std::string Compared(const Expr& e, Scope* sc)
    {
        const SqlType t = binder_.TypeOf(*e.args[0]), to = binder_.Note(e).ConvertedTo(0);
        const std::string s = E(*e.args[0], sc);
        return Txt(t) && Known(to) && !Txt(to) ? Convert(s, t, to) : s;
    }

    // ------------------------------------------------------------ expressions
    std::string E(const Expr& e, Scope* sc)
    {
        switch (e.kind) {
        case EK::Literal: return LiteralSql(e);
        case EK::Null: return "NULL";
        case EK::Star: return "*";
        case EK::Param: {
            if (inline_) Unsupported("parâmetro ? numa definição");
            ParamRef p;
            p.external = e.param;
            params_->push_back(p);
            return "$" + std::to_string(params_->size());
        }
        case EK::SysVar:
            if (e.op == "IDENTITY") return "tsql.identity()";
            if (e.op == "TRANCOUNT") return "tsql.trancount()";
            if (e.op == "ROWCOUNT") return "CAST(tsql.rowcount() AS integer)";
            Unsupported("@@" + e.op);
        case EK::Column: return Column(e, sc);
        case EK::Unary: {
            const std::string s = E(*e.args[0], sc);
            if (e.op == "NOT") return "(NOT " + s + ")";
            if (e.op == "+") return s;
            return "(" + e.op + s + ")";
        }
        case EK::Binary: return Binary(e, sc);
        case EK::Like: {
            // Every LIKE through the schema's: patterns with sets, case and accents as the server.
            const ExprNote& note = binder_.Note(e);
            std::string s = "tsql.like(" + TextArg(*e.args[0], sc, note.ConvertedTo(0)) + ", " +
                            TextArg(*e.args[1], sc, note.ConvertedTo(1));
            if (e.args.size() > 2) s += ", " + TextArg(*e.args[2], sc);
            s += ")";
            return e.negated ? "(NOT " + s + ")" : s;
        }
        case EK::In: {
            SqlType a, it;
            const std::string left = Compared(e, sc);
            a = binder_.TypeOf(*e.args[0]);
            std::string items;
            if (e.query) {
                QueryInfo qi;
                items = Query(*e.query, sc, qi, false);
            } else {
                for (std::size_t i = 1; i < e.args.size(); ++i)
                    items += (i > 1 ? ", " : "") + Operand(e, i, sc, a, it);
            }
            return "(" + left + (e.negated ? " NOT IN (" : " IN (") + items + "))";
        }
        case EK::Between: {
            const SqlType a = binder_.TypeOf(*e.args[0]);
            SqlType b, c;
            const std::string v = Compared(e, sc);
            const std::string lo = Operand(e, 1, sc, a, b);
            const std::string hi = Operand(e, 2, sc, a, c);
            const bool collate = binder_.Note(e).Texts() == TextsCompared::Yes;
            return "(" + v + (collate ? " COLLATE tsql.ci" : "") + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + lo +
                   " AND " + hi + ")";
        }
        case EK::IsNull: return "(" + E(*e.args[0], sc) + (e.negated ? " IS NOT NULL)" : " IS NULL)");
        case EK::Exists: {
            QueryInfo qi;
            return "EXISTS (" + Query(*e.query, sc, qi, false) + ")";
        }
        case EK::Subquery: {
            QueryInfo qi;
            return "(" + Query(*e.query, sc, qi, false) + ")";
        }
        case EK::Case: return Case(e, sc);
        case EK::Cast: return Cast(e, sc);
        case EK::Func: return Function(e, sc);
        case EK::Collate:
            return "(" + E(*e.args[0], sc) + " COLLATE " + (e.op == "TSQL_CI" ? "tsql.ci" : "tsql.cs") + ")";
        }
        Unsupported("expressão");
    }

    // A value handed to a function that takes text.
    // A value handed to a function that takes text; `to`: the text type the binder reads it as, where
    // it is no text.
    std::string TextArg(const Expr& e, Scope* sc, const SqlType& to = Of(SqlBase::VarChar))
    {
        const SqlType t = binder_.TypeOf(e);
        if (e.kind == EK::Literal) return e.litKind == LitKind::String ? "CAST(" + Param(e) + " AS text)" : Convert(LiteralSql(e), t, to);
        const std::string s = E(e, sc);
        return Known(t) && !Txt(t) ? Convert(s, t, to) : s;
    }

    std::string Column(const Expr& e, Scope* sc)
    {
        const auto& n = e.names;
        if (e.star) {
            for (Scope* s = sc; s; s = s->parent)
                for (const auto& src : s->sources)
                    if (EqualsNoCase(src.alias, n.back())) return QuoteName(src.alias) + ".*";
            return QuoteName(n.back()) + ".*";
        }
        if (n.size() == 1 && EqualsNoCase(n[0], "current_timestamp")) return "tsql.getdate()";
        std::string spelling;
        const Source* src = Binder::ResolveSource(e, sc, &spelling);
        if (!src) {
            if (n.size() == 1) return QuoteName(n[0]);
            return QuoteName(n[n.size() - 2]) + "." + QuoteName(n.back());
        }
        if (n.size() == 1) return QuoteName(spelling);
        return QuoteName(src->alias) + "." + QuoteName(spelling);
    }

    std::string Binary(const Expr& e, Scope* sc)
    {
        const std::string& op = e.op;
        if (op == "AND" || op == "OR") {
            std::string s = "(";
            for (std::size_t i = 0; i < e.args.size(); ++i) s += (i ? " " + op + " " : "") + E(*e.args[i], sc);
            return s + ")";
        }
        const bool compare = op == "=" || op == "<>" || op == "!=" || op == "<" || op == ">" || op == "<=" ||
                             op == ">=" || op == "!<" || op == "!>";
        if (compare) {
            const ExprNote& note = binder_.Note(e);
            const SqlType lt = binder_.TypeOf(*e.args[0]), rt = binder_.TypeOf(*e.args[1]);
            SqlType a, b;
            // Each side read as the binder says the server converts it (a literal as the column's).
            std::string l = Operand(e, 0, sc, e.args[0]->kind == EK::Literal ? rt : SqlType{}, a);
            std::string r = Operand(e, 1, sc, lt, b);
            bool collate = note.Texts() == TextsCompared::Yes;
            // A caller's value beside a text is a text.
            if (note.Texts() == TextsCompared::WhenRun) {
                if (Txt(a) && e.args[1]->kind == EK::Param) {
                    r = "CAST(" + r + " AS varchar)";
                    b = Of(SqlBase::VarChar);
                    collate = true;
                } else if (Txt(b) && e.args[0]->kind == EK::Param) {
                    l = "CAST(" + l + " AS varchar)";
                    a = Of(SqlBase::VarChar);
                    collate = true;
                }
            }
            const std::string sop = op == "!=" ? "<>" : op == "!<" ? ">=" : op == "!>" ? "<=" : op;
            if (collate) return TextComparison(sop, *e.args[0], l, a, *e.args[1], r, b);
            return "(" + l + " " + sop + " " + r + ")";
        }
        // a op b op c ...: each step as the binder took it, left to right. Texts joined one after
        // another (a run of constant texts among them) are printed as one join.
        const std::vector<ChainStep>& steps = binder_.Note(e).steps;
        if (steps.empty()) Unsupported("expressão");
        std::vector<std::string> joined; // texts waiting to be joined
        const auto join = [&](const ChainStep& st) {
            for (std::size_t k = st.first; k < st.end; ++k) joined.push_back(Padded(E(*e.args[k], sc), binder_.TypeOf(*e.args[k])));
        };
        std::string acc;
        if (steps[0].textRun) join(steps[0]);
        else acc = E(*e.args[0], sc);
        SqlType a = steps[0].result;
        for (std::size_t k = 1; k < steps.size(); ++k) {
            const ChainStep& st = steps[k];
            if (st.choice == StepChoice::Join) {
                if (joined.empty()) joined.push_back(k == 1 ? Padded(acc, a) : acc);
                join(st);
            } else {
                if (!joined.empty()) acc = JoinTexts(joined);
                std::string r;
                if (st.textRun) {
                    join(st);
                    r = JoinTexts(joined);
                } else {
                    r = E(*e.args[st.first], sc);
                }
                acc = Pair(op, st, acc, a, r);
            }
            a = st.result;
        }
        if (!joined.empty()) acc = JoinTexts(joined);
        return acc;
    }

    // Texts joined, Null when one is. The engine's parser and planner nest one level per `||`: a
    // long run (a note of many apostrophes, each a CHAR(39) of its own) goes as one list.
    static std::string JoinTexts(std::vector<std::string>& parts)
    {
        const bool longRun = parts.size() > 64;
        std::string s = longRun ? "tsql.join_texts(ARRAY[" : "(";
        for (std::size_t i = 0; i < parts.size(); ++i) s += (i ? (longRun ? ", " : " || ") : "") + parts[i];
        parts.clear();
        return s + (longRun ? "]::text[])" : ")");
    }

    // Texts compare as if the shorter were padded with blanks: trailing blanks never count. A
    // char(n) column reads without its padding already; a text column meeting a value is matched
    // by a range its index can read (the value and the value followed by blanks sort together,
    // before the value followed by '!'), then tested without its blanks.
    static std::string TextComparison(const std::string& op, const Expr& x, std::string l, const SqlType& a,
                                      const Expr& y, std::string r, const SqlType& b)
    {
        const auto padded = [](const SqlType& t) { return t.base == SqlBase::Char || t.base == SqlBase::NChar; };
        const bool lc = IsPlainColumn(x), rc = IsPlainColumn(y);
        const auto trim = [](const std::string& v) { return "rtrim(" + v + ", ' ')"; };
        if (!lc) l = trim(l);
        if (!rc) r = trim(r);
        if (op == "=" && lc != rc && !padded(lc ? a : b)) {
            const std::string& col = lc ? l : r;
            const std::string& v = lc ? r : l;
            return "(" + col + " >= " + v + " COLLATE tsql.ci AND " + col + " < (" + v + " || '!') COLLATE tsql.ci AND " +
                   trim(col) + " = " + v + " COLLATE tsql.ci)";
        }
        if (op == "=" || op == "<>") {
            if (lc && !padded(a)) l = trim(l);
            if (rc && !padded(b)) r = trim(r);
        }
        return "(" + l + " " + op + " " + r + " COLLATE tsql.ci)";
    }

    // A char(n) value joined to a text keeps its blanks: the engine's own join drops them.
    static std::string Padded(const std::string& s, const SqlType& t)
    {
        if ((t.base != SqlBase::Char && t.base != SqlBase::NChar) || t.length <= 0) return s;
        return "rpad(" + s + ", " + std::to_string(t.length) + ")";
    }

    // One step of a chain: l (of type a) op r, both printed, as the step's choice says.
    std::string Pair(const std::string& op, const ChainStep& st, std::string l, SqlType a, std::string r)
    {
        SqlType b = st.operand;
        const char o = op.size() == 1 ? op[0] : 0;
        const bool arithmetic = o && std::string_view("+-*/%").find(o) != std::string_view::npos;
        const std::string sop = o == '^' ? "#" : op;
        const auto dated = [&] {
            // A number of days beside a date.
            if (Dt(a) && Dt(b)) {
                // Dates as the time since 1900-01-01: a - b is that far from it, a + b adds b's.
                if (o == '-') return "CAST(TIMESTAMP '1900-01-01' + (" + l + " - " + r + ") AS tsql.datetime)";
                return "CAST(" + l + " + (" + r + " - TIMESTAMP '1900-01-01') AS tsql.datetime)";
            }
            const std::string d = Dt(a) ? l : r, n = Dt(a) ? r : l;
            const SqlType number = Dt(a) ? b : a;
            const std::string days = Num(number) ? n : "CAST(" + n + " AS double precision)";
            return "CAST(" + d + (o == '+' ? " + " : " - ") + days + " * interval '1 day' AS tsql.datetime)";
        };
        SqlType t = st.result;
        switch (st.choice) {
        case StepChoice::First:
        case StepChoice::Join: return "(" + l + " || " + r + ")";
        case StepChoice::Dated:
            if (o == '+' || o == '-') return dated();
            t = Known(a) ? a : b;
            break;
        case StepChoice::Exact:
            // A text beside the exact number is read as its type; a value typed when it runs, by the engine.
            if (IsExact(a) && Txt(b)) r = Convert(r, b, a);
            else if (IsExact(b) && Txt(a)) l = Convert(l, a, b);
            if (IsExact(t)) {
                // Exact at the server's result type: numeric arithmetic, rounded to its scale.
                return "CAST((" + l + " " + sop + " " + r + ") AS " + PgType(t) + ")";
            }
            if (IsExact(a)) l = "CAST(" + l + " AS double precision)";
            if (IsExact(b)) r = "CAST(" + r + " AS double precision)";
            return "(" + l + " " + sop + " " + r + ")";
        case StepChoice::Numbers:
            // NULL beside a text is joined, beside a date added as days.
            if (o == '+' && (Txt(a) || Txt(b))) return "(" + l + " || " + r + ")";
            if ((o == '+' || o == '-') && (Dt(a) || Dt(b))) return dated();
            break;
        case StepChoice::Open: {
            // Values typed only when the statement runs (parameters), beside another or a text: joined
            // or added as the values' own types say then.
            if (o == '+' && (Txt(a) || !Known(a)) && (Txt(b) || !Known(b))) return "tsql.plus(" + l + ", " + r + ")";
            // A text beside a whole number in arithmetic is read when the statement runs, as the
            // embedded engine reads it: a whole number of up to 64 bits, the other side widened to it.
            if (arithmetic && ((Txt(a) && IsInteger(b.base) && b.base != SqlBase::Bit) ||
                               (IsInteger(a.base) && a.base != SqlBase::Bit && Txt(b)))) {
                const SqlType whole = Txt(a) ? b : a;
                const auto wide = [&](const std::string& v, const SqlType& vt) {
                    return Txt(vt) ? "tsql.text_whole(" + v + ", '" + TsqlTypeName(whole.base) + "')" : "CAST(" + v + " AS bigint)";
                };
                return "(" + wide(l, a) + " " + op + " " + wide(r, b) + ")";
            }
            // A text beside a number is read as the number's type.
            if (Txt(a) && Num(b)) {
                l = Convert(l, a, b);
                a = b;
            } else if (Num(a) && Txt(b)) {
                r = Convert(r, b, a);
                b = a;
            }
            if ((IsExact(a) || IsExact(b)) && arithmetic) {
                t = ArithmeticType(o, a, b);
                if (IsExact(t)) return "CAST((" + l + " " + sop + " " + r + ") AS " + PgType(t) + ")";
                const std::string fl = IsExact(a) ? "CAST(" + l + " AS double precision)" : l;
                const std::string fr = IsExact(b) ? "CAST(" + r + " AS double precision)" : r;
                return "(" + fl + " " + sop + " " + fr + ")";
            }
            // The engine reads a parameter as the type beside it.
            t = Num(a) && Num(b) ? Dominant(a, b) : Known(a) ? a : b;
            break;
        }
        }
        // The engine computes tinyint as smallint: the server's range is checked here.
        if (t.base == SqlBase::TinyInt && arithmetic)
            return "CAST(tsql.to_int((" + l + " " + sop + " " + r + "), 'tinyint') AS tsql.tinyint)";
        return "(" + l + " " + sop + " " + r + ")";
    }

    std::string Case(const Expr& e, Scope* sc)
    {
        const SqlType t = binder_.TypeOf(e);
        std::string s = "CASE";
        std::size_t i = 0;
        SqlType ot;
        if (e.hasOperand) {
            ot = binder_.TypeOf(*e.args[0]);
            s += " " + E(*e.args[0], sc);
            i = 1;
        }
        auto result = [&](const Expr& x) {
            const SqlType rt = binder_.TypeOf(x);
            return AsType(E(x, sc), rt, t);
        };
        const std::size_t end = e.args.size() - (e.hasElse ? 1 : 0);
        for (; i + 1 < end; i += 2) {
            SqlType wt;
            s += " WHEN " + (e.hasOperand ? Operand(e, i, sc, ot, wt) : E(*e.args[i], sc)) + " THEN " +
                 result(*e.args[i + 1]);
        }
        if (e.hasElse) s += " ELSE " + result(*e.args.back());
        return s + " END";
    }

    std::string Cast(const Expr& e, Scope* sc)
    {
        const SqlType a = binder_.TypeOf(*e.args[0]);
        const SqlType& to = e.type;
        if (e.args[0]->kind == EK::Null) return "CAST(NULL AS " + PgType(to) + ")";
        const bool literal = e.args[0]->kind == EK::Literal;
        const std::string s = literal ? LiteralSql(*e.args[0]) : E(*e.args[0], sc);
        std::string style = "0";
        if (e.hasStyle) {
            const Expr& st = *e.args[1];
            style = st.kind == EK::Literal ? "CAST(" + Param(st) + " AS integer)" : E(st, sc);
        }
        if (IsInteger(to.base)) {
            if (to.base == SqlBase::Bit) return "tsql.to_bit(" + s + ")";
            return "CAST(tsql.to_int(" + s + ", '" + TsqlTypeName(to.base) + "') AS " + PgType(to) + ")";
        }
        if (IsExactMoney(to.base)) return Txt(a) ? TextAsExact(s, to) : "CAST(" + s + " AS " + PgType(to) + ")";
        if (to.base == SqlBase::Float || to.base == SqlBase::Real)
            return Num(a) ? "CAST(" + s + " AS " + PgType(to) + ")" : "CAST(tsql.to_float(" + s + ") AS " + PgType(to) + ")";
        if (IsDateTime(to.base)) {
            if (Dt(a)) return "CAST(" + s + " AS " + PgType(to) + ")";
            return "CAST(tsql.to_datetime(" + s + ", " + style + ") AS " + PgType(to) + ")";
        }
        if (IsText(to.base)) {
            int len = to.length;
            if (to.base == SqlBase::Text || to.base == SqlBase::NText) len = -1;
            const bool pad = to.base == SqlBase::Char || to.base == SqlBase::NChar;
            return "tsql.to_text(" + s + ", " + std::to_string(len) + ", " + style + ", " + std::to_string(int(a.base)) +
                   ", " + std::to_string(IsExact(a) ? ExactScale(a) : a.scale) + ", " + (pad ? "1" : "0") + ")";
        }
        Unsupported("conversão para " + TsqlTypeText(to));
    }

    std::string Args(const Expr& e, Scope* sc, std::size_t from = 0)
    {
        std::string s;
        for (std::size_t i = from; i < e.args.size(); ++i) s += (i > from ? ", " : "") + E(*e.args[i], sc);
        return s;
    }

    std::string Function(const Expr& e, Scope* sc)
    {
        const std::string& f = e.op;
        const SqlType t = binder_.TypeOf(e);
        if (f == "GETDATE" || f == "SYSDATETIME") {
            CheckArgs(e, 0, 0);
            // One value for the whole statement, as the server reads the clock once.
            return "tsql.getdate()";
        }
        if (f == "DATEADD" || f == "DATEDIFF" || f == "DATEPART" || f == "DATENAME") {
            const int n = f == "DATEADD" || f == "DATEDIFF" ? 2 : 1;
            if (int(e.args.size()) != n) Refuse(174, "The " + f + " function requires " + std::to_string(n + 1) + " arguments.");
            return "tsql." + Lower(f) + "('" + e.datepart + "', " + Args(e, sc) + ")";
        }
        if (f == "YEAR" || f == "MONTH" || f == "DAY") {
            CheckArgs(e, 1, 1);
            return "tsql." + Lower(f) + "(" + Args(e, sc) + ")";
        }
        const std::string distinct = e.distinct ? "DISTINCT " : "";
        if (f == "COUNT") {
            if (e.star) return "CAST(count(*) AS integer)";
            CheckArgs(e, 1, 1);
            return "CAST(count(" + distinct + Args(e, sc) + ") AS integer)";
        }
        if (f == "SUM" || f == "AVG") {
            CheckArgs(e, 1, 1);
            const SqlType x = binder_.TypeOf(*e.args[0]);
            if (x.base == SqlBase::Bit)
                Refuse(8117, "Operand data type bit is invalid for " + std::string(f == "SUM" ? "sum" : "avg") + " operator.");
            const std::string inner = Lower(f) + "(" + distinct + Args(e, sc) + ")";
            // The average of whole numbers is a whole number, cut; an int sum stays an int.
            if (f == "AVG" && IsInteger(x.base)) return "CAST(trunc(" + inner + ") AS " + PgType(t) + ")";
            if (IsExact(t) || IsInteger(t.base)) return "CAST(" + inner + " AS " + PgType(t) + ")";
            return inner;
        }
        if (f == "MIN" || f == "MAX") {
            CheckArgs(e, 1, 1);
            return Lower(f) + "(" + distinct + Args(e, sc) + ")";
        }
        if (f == "ISNULL" || f == "COALESCE") {
            if (f == "ISNULL") CheckArgs(e, 2, 2);
            else CheckArgs(e, 1, 100);
            // The first argument's type (ISNULL) or the dominant one (COALESCE): the others converted to it.
            std::string s = "coalesce(";
            for (std::size_t i = 0; i < e.args.size(); ++i) {
                const SqlType at = binder_.TypeOf(*e.args[i]);
                s += (i ? ", " : "") + AsType(E(*e.args[i], sc), at, t);
            }
            return s + ")";
        }
        if (f == "NULLIF") {
            CheckArgs(e, 2, 2);
            const SqlType a = binder_.TypeOf(*e.args[0]);
            SqlType bt;
            const std::string l = E(*e.args[0], sc), r = Operand(e, 1, sc, a, bt);
            // Texts are equal as the server compares them: without case.
            return "nullif(" + l + ", " + r + (binder_.Note(e).Texts() == TextsCompared::Yes ? " COLLATE tsql.ci)" : ")");
        }
        if (f == "ROUND") {
            CheckArgs(e, 2, 3);
            // The length and the cut are whole numbers whatever their literals' own types.
            std::string s = "tsql.round(" + E(*e.args[0], sc);
            for (std::size_t i = 1; i < e.args.size(); ++i) s += ", CAST(" + E(*e.args[i], sc) + " AS bigint)";
            s += ")";
            return IsExact(t) ? "CAST(" + s + " AS " + PgType(t) + ")" : s;
        }
        if (f == "ABS" || f == "SIGN") {
            CheckArgs(e, 1, 1);
            return Lower(f) + "(" + Args(e, sc) + ")";
        }
        if (f == "FLOOR" || f == "CEILING") {
            CheckArgs(e, 1, 1);
            const std::string s = "tsql." + Lower(f) + "(" + Args(e, sc) + ")";
            return IsExact(t) ? "CAST(" + s + " AS " + PgType(t) + ")" : s;
        }
        struct Simple {
            const char* name;
            int min, max;
        };
        static constexpr Simple kSimple[] = {
            {"LEN", 1, 1},       {"DATALENGTH", 1, 1}, {"LEFT", 2, 2},     {"RIGHT", 2, 2},  {"SUBSTRING", 3, 3},
            {"CHARINDEX", 2, 3}, {"UPPER", 1, 1},      {"LOWER", 1, 1},    {"REPLACE", 3, 3}, {"CHAR", 1, 1},
            {"ASCII", 1, 1},     {"STR", 1, 3},        {"ISNUMERIC", 1, 1}, {"ISDATE", 1, 1}, {"SPACE", 1, 1},
            {"REPLICATE", 2, 2},
        };
        for (const auto& sp : kSimple) {
            if (f != sp.name) continue;
            CheckArgs(e, sp.min, sp.max);
            const std::string s = "tsql." + Lower(f) + "(" + Args(e, sc) + ")";
            return f == "CHARINDEX" ? "CAST(" + s + " AS integer)" : s;
        }
        if (f == "LTRIM" || f == "RTRIM") {
            CheckArgs(e, 1, 1);
            return Lower(f) + "(" + Args(e, sc) + ", ' ')";
        }
        if (f == "SCOPE_IDENTITY") {
            CheckArgs(e, 0, 0);
            return "tsql.identity()";
        }
        if (f == "IDENT_CURRENT") {
            CheckArgs(e, 1, 1);
            return "tsql.ident_current(" + Args(e, sc) + ")";
        }
        if (f == "OBJECT_ID") {
            CheckArgs(e, 1, 2);
            return "tsql.object_id(" + Args(e, sc) + ")";
        }
        if (f == "OBJECTPROPERTY") {
            CheckArgs(e, 2, 2);
            return "tsql.objectproperty(" + Args(e, sc) + ")";
        }
        Unsupported("função " + f);
    }

    // A value written into a column of type `to`.
    std::string Store(const Expr& e, const SqlType& to, Scope* sc)
    {
        if (e.kind == EK::Literal) {
            SqlType lt;
            return Operand(e, sc, to, SqlType{}, lt);
        }
        const SqlType from = binder_.TypeOf(e);
        const std::string s = E(e, sc);
        if (!Known(from)) return s;
        if (Txt(to) && !Txt(from)) {
            const bool pad = to.base == SqlBase::Char || to.base == SqlBase::NChar;
            const bool unbounded = to.length < 0 || to.base == SqlBase::Text || to.base == SqlBase::NText;
            return "tsql.store_text(" + s + ", " + std::to_string(unbounded ? -1 : to.length) + ", " +
                   std::to_string(int(from.base)) + ", " + std::to_string(IsExact(from) ? ExactScale(from) : from.scale) +
                   ", " + (pad ? "1" : "0") + ")";
        }
        return Convert(s, from, to);
    }

    // ------------------------------------------------------------ queries
    std::string NamedSource(const ObjectRef& r, std::string_view, Source& src) override
    {
        src.table = src.info ? src.info->name : r.name;
        return TableName(r, src.info.get()) + " AS " + QuoteName(src.alias);
    }

    // The columns that order a table's rows when the statement gives no order: its key, else its
    // identity.
    static std::vector<std::string> KeyColumns(const TableInfo& info)
    {
        std::vector<std::string> cols;
        for (int k : info.key)
            if (k >= 0 && std::size_t(k) < info.columns.size()) cols.push_back(info.columns[std::size_t(k)].name);
        if (cols.empty() && info.identity >= 0) cols.push_back(info.columns[std::size_t(info.identity)].name);
        return cols;
    }

    // listing: the rows a SELECT statement returns (a sub-select's order matters only under a TOP).
    std::string Core(const SelectCore& c, Scope* parent, const std::vector<OrderItem>* orderBy, QueryInfo& info,
                     bool listing = false)
    {
        Scope sc;
        sc.parent = parent;
        // Taken before anything nested is printed: only the outer select fetches the key.
        std::vector<std::string> hiddenKey;
        if (!parent) hiddenKey.swap(hiddenKey_);
        std::string from;
        if (!c.from.empty()) FromClause(c.from, sc, from);
        std::string s = c.distinct ? "SELECT DISTINCT " : "SELECT ";
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            const SelectItem& it = c.items[i];
            if (i) s += ", ";
            const Expr& e = *it.expr;
            if (e.kind == EK::Star || (e.kind == EK::Column && e.star)) {
                s += E(e, &sc);
                Binder::StarColumns(sc, e.kind == EK::Star ? std::string_view() : e.names.back(), info);
                continue;
            }
            s += E(e, &sc);
            ResultCol rc;
            rc.type = binder_.TypeOf(e);
            if (it.hasAlias) {
                if (it.aliasIsValue) valueDependent_ = true;
                s += " AS " + QuoteName(it.alias);
                rc.name = std::string(it.alias);
            } else if (e.kind == EK::Column) {
                std::string spelling;
                rc.name = Binder::ResolveSource(e, &sc, &spelling) ? spelling : std::string(e.names.back());
                // The field is named as the statement writes it, as the server names a result column.
                if (rc.name != e.names.back()) rc.written = std::string(e.names.back());
                s += " AS " + QuoteName(rc.name);
            } else {
                rc.unnamed = true;
            }
            info.cols.push_back(std::move(rc));
        }
        for (std::size_t i = 0; i < hiddenKey.size() && !sc.sources.empty(); ++i)
            s += ", " + QuoteName(sc.sources[0].alias) + "." + QuoteName(hiddenKey[i]) + " AS \"__key" +
                 std::to_string(i) + "\"";
        if (!from.empty()) s += " FROM " + from;
        if (c.where) s += " WHERE " + E(*c.where, &sc);
        if (!c.groupBy.empty()) {
            s += " GROUP BY ";
            for (std::size_t i = 0; i < c.groupBy.size(); ++i) s += (i ? ", " : "") + E(*c.groupBy[i], &sc);
        }
        if (c.having) s += " HAVING " + E(*c.having, &sc);
        if (orderBy && !orderBy->empty()) {
            s += " ORDER BY ";
            for (std::size_t i = 0; i < orderBy->size(); ++i) s += (i ? ", " : "") + OrderTerm((*orderBy)[i], &sc, info);
        } else if ((listing || c.top) && !c.distinct && c.groupBy.empty() && !c.having && !sc.sources.empty() &&
                   !sc.sources[0].isDerived && sc.sources[0].info) {
            // Rows in key order where the statement gives none, so both engines list them alike; a
            // join's by its first table's key, as the embedded engine reads a LEFT JOIN on an identity.
            bool aggregate = false;
            for (const auto& it : c.items) aggregate = aggregate || IsAggregate(*it.expr);
            const std::vector<std::string> keys = aggregate ? std::vector<std::string>() : KeyColumns(*sc.sources[0].info);
            for (std::size_t i = 0; i < keys.size(); ++i)
                s += (i ? ", " : " ORDER BY ") + QuoteName(sc.sources[0].alias) + "." + QuoteName(keys[i]);
        }
        if (c.top) {
            if (c.topPercent) Unsupported("TOP PERCENT");
            s += " LIMIT " + (c.top->kind == EK::Literal ? "CAST(" + Param(*c.top) + " AS bigint)" : E(*c.top, parent));
        }
        return s;
    }

    std::string OrderTerm(const OrderItem& o, Scope* sc, const QueryInfo& result)
    {
        const Expr& e = *o.expr;
        std::string s;
        if (e.kind == EK::Literal && e.litKind == LitKind::Int) {
            valueDependent_ = true; // a position, not a value
            s = std::string(e.raw);
        } else if (e.kind == EK::Column && e.names.size() == 1 && !e.star && [&] {
                       for (const auto& c : result.cols)
                           if (!c.unnamed && EqualsNoCase(c.name, e.names[0])) {
                               s = QuoteName(c.name);
                               return true;
                           }
                       return false;
                   }()) {
        } else if (!sc && e.kind == EK::Column) {
            s = QuoteName(e.names.back());
        } else {
            s = E(e, sc);
        }
        // Nulls sort first, as on the server; a column that holds none keeps the plain order its
        // index reads.
        bool notNull = false;
        if (sc && e.kind == EK::Column && !e.star) {
            const Source* src = Binder::ResolveSource(e, sc);
            const ColumnInfo* c = src && !src->isDerived && src->info ? src->info->Find(e.names.back()) : nullptr;
            notNull = c && c->notNull;
        }
        if (notNull) return s + (o.desc ? " DESC" : "");
        return s + (o.desc ? " DESC NULLS LAST" : " NULLS FIRST");
    }

    std::string Query(const tsql::Query& q, Scope* parent, QueryInfo& info, bool listing)
    {
        if (q.terms.size() == 1 && q.terms[0].core) return Core(*q.terms[0].core, parent, &q.orderBy, info, listing);
        std::string s;
        for (std::size_t i = 0; i < q.terms.size(); ++i) {
            QueryInfo ti;
            const QueryTerm& term = q.terms[i];
            // A branch keeps its own TOP (and order): in parentheses.
            const std::string branch = term.nested ? Query(*term.nested, parent, ti, false)
                                                   : Core(*term.core, parent, nullptr, ti);
            if (i) s += " " + q.setOps[i - 1] + " ";
            s += (term.nested || term.core->top) ? "(" + branch + ")" : branch;
            if (i == 0) info = std::move(ti);
            else
                for (std::size_t k = 0; k < info.cols.size() && k < ti.cols.size(); ++k)
                    info.cols[k].type = Dominant(info.cols[k].type, ti.cols[k].type);
        }
        if (!q.orderBy.empty()) {
            s += " ORDER BY ";
            for (std::size_t i = 0; i < q.orderBy.size(); ++i) s += (i ? ", " : "") + OrderTerm(q.orderBy[i], nullptr, info);
        }
        return s;
    }

    // ------------------------------------------------------------ statements
    std::string Condition(const Expr& e, Scope* sc) override { return E(e, sc); }
    std::string SubQuery(const tsql::Query& q, Scope* parent, QueryInfo& qi) override { return Query(q, parent, qi, false); }
    std::string DropName(const ObjectRef& r) override { return TableName(r); }
    std::string DropIndexName(const std::vector<std::string_view>& parts) override
    {
        if (parts.size() < 2) return std::string(parts.back());
        const ObjectRef table = ResolveObject({parts.begin(), parts.end() - 1});
        const auto info = binder_.Table(table);
        return IndexName(info ? info->name : table.name, parts.back());
    }

    void CreateIndex(const Stmt& s, std::vector<Step>& out) override
    {
        Step st;
        st.ddl = true;
        ObjectRef r = ResolveObject(s.target);
        auto info = binder_.Table(r);
        st.sql = std::string("CREATE ") + (s.uniqueIndex ? "UNIQUE " : "") + "INDEX " +
                 QuoteName(IndexName(info ? info->name : r.name, s.indexName)) + " ON " +
                 TableName(r, info.get()) + " (";
        for (std::size_t i = 0; i < s.columns.size(); ++i) st.sql += (i ? ", " : "") + ColumnName(info.get(), s.columns[i]);
        st.sql += ")";
        out.push_back(std::move(st));
    }

    void AlterAdd(const Stmt& s, std::vector<Step>& out) override
    {
        ObjectRef r = ResolveObject(s.target);
        auto info = binder_.RequireTable(r);
        for (const auto& c : s.columnDefs) {
            Step st;
            st.ddl = true;
            Inline guard(*this);
            params_ = &st.params;
            st.sql = "ALTER TABLE " + TableName(r, info.get()) + " ADD COLUMN " + ColumnSql(c, false);
            out.push_back(std::move(st));
            if (NationalMarkOf(c.type.base) || c.defaultExpr)
                ColumnComment(TableName(r, info.get()), c.name, c.type.base, c.defaultText, out);
        }
    }

    void Truncate(const Stmt& s, std::vector<Step>& out) override
    {
        ObjectRef r = ResolveObject(s.target);
        auto info = binder_.RequireTable(r);
        Step st;
        st.sql = "TRUNCATE TABLE " + TableName(r, info.get()) + " RESTART IDENTITY";
        out.push_back(std::move(st));
    }

    // A transaction-level advisory lock keyed by the resource name's 64-bit hash.
    void AppLock(const Stmt& s, std::vector<Step>& out) override
    {
        Step st;
        params_ = &st.params;
        st.sql = "SELECT 1 FROM pg_advisory_xact_lock(hashtextextended(" + TextArg(*s.condition, nullptr) + ", 0))";
        out.push_back(std::move(st));
    }

    static std::string ColumnName(const TableInfo* info, std::string_view name)
    {
        const ColumnInfo* c = info ? info->Find(name) : nullptr;
        return QuoteName(c ? std::string_view(c->name) : name);
    }

    void Select(const Stmt& s, std::vector<Step>& out) override
    {
        Step st;
        params_ = &st.params;
        const SelectCore* first = s.query->terms[0].core.get();
        QueryInfo qi;
        if (first && !first->into.empty()) {
            if (s.query->terms.size() > 1) Unsupported("SELECT INTO com UNION");
            // The new table's columns take the T-SQL types the select gives them: declared first,
            // then filled (a CREATE TABLE … AS takes no parameters).
            ObjectRef r = ResolveObject(first->into);
            const std::string table = std::string(r.temp ? "pg_temp." : "") + QuoteName(r.name);
            Step create;
            create.ddl = true;
            create.target = r.name;
            create.targetTemp = r.temp;
            create.sql = std::string("CREATE ") + (r.temp ? "TEMP " : "") + "TABLE " + table;
            const std::string select = Query(*s.query, nullptr, qi, true);
            bool typed = qi.complete && !qi.cols.empty();
            for (const ResultCol& c : qi.cols) typed = typed && Known(c.type);
            std::string cols;
            for (std::size_t i = 0; i < qi.cols.size(); ++i) {
                const ResultCol& c = qi.cols[i];
                if (c.unnamed) Refuse(1038, "An object or column name is missing or empty.");
                if (!typed) continue;
                SqlType t = c.type;
                t.identity = false;
                cols += (i ? ", " : "") + QuoteName(c.name) + " " + PgType(t) + (Txt(t) ? " COLLATE tsql.ci" : "");
            }
            if (typed) {
                create.sql += " (" + cols + ")";
                out.push_back(std::move(create));
                st.sql = "INSERT INTO " + table + " " + select;
                out.push_back(std::move(st));
                return;
            }
            // Types known only to the engine: the values go into the text.
            std::vector<ParamRef> none;
            params_ = &none;
            Inline guard(*this);
            QueryInfo again;
            create.sql += " AS " + Query(*s.query, nullptr, again, true);
            if (!none.empty()) Unsupported("SELECT INTO com parâmetros");
            create.params.clear();
            out.push_back(std::move(create));
            return;
        }
        // An updatable listing of a table with a key: rows are found again by the key, fetched
        // after the listed columns; without a key the rows stay read-only.
        if (first && opts_.withRowId && Binder::IsSingleTable(*first) && s.query->terms.size() == 1) {
            const ObjectRef r = ResolveObject(first->from[0]->nameParts);
            auto info = binder_.Table(r);
            if (info && !info->isView && !info->key.empty()) {
                for (int k : info->key)
                    if (k >= 0 && std::size_t(k) < info->columns.size())
                        hiddenKey_.push_back(info->columns[std::size_t(k)].name);
                st.baseTable = info->name;
                st.baseTemp = r.temp;
            }
        }
        st.sql = Query(*s.query, nullptr, qi, true);
        hiddenKey_.clear();
        if (Binder::LocksRows(*s.query)) {
            // The server's update lock on the rows read: a row lock held to the transaction's end.
            if (!first || s.query->terms.size() != 1 || !Binder::IsSingleTable(*first)) Unsupported("UPDLOCK numa junção");
            st.sql += " FOR UPDATE";
            st.locksRows = true;
        }
        st.returnsRows = true;
        Hints(qi, st);
        out.push_back(std::move(st));
    }

    void Insert(const Stmt& s, std::vector<Step>& out) override
    {
        ObjectRef r = ResolveObject(s.target);
        auto info = binder_.RequireTable(r);
        if (info->isView) Unsupported("INSERT numa vista");
        Step st;
        params_ = &st.params;
        st.insertTable = info->name;
        st.insertTemp = r.temp;
        st.tableHasIdentity = info->identity >= 0;
        const std::vector<const ColumnInfo*> cols = Binder::InsertColumns(*info, s, st.explicitIdentity);
        std::string colList;
        for (std::size_t i = 0; i < cols.size(); ++i) colList += (i ? ", " : "") + QuoteName(cols[i]->name);
        const std::string target = TableName(r, info.get());
        // An identity given by the statement: the engine's own value would be refused otherwise.
        const std::string overriding = st.explicitIdentity ? " OVERRIDING SYSTEM VALUE" : "";
        if (s.defaultValues) {
            st.sql = "INSERT INTO " + target + " DEFAULT VALUES";
        } else if (!s.values.empty()) {
            st.sql = "INSERT INTO " + target + " (" + colList + ")" + overriding + " VALUES ";
            for (std::size_t row = 0; row < s.values.size(); ++row) {
                const auto& vals = s.values[row];
                Binder::CheckValueCount(vals.size(), cols.size());
                st.sql += row ? ", (" : "(";
                for (std::size_t i = 0; i < vals.size(); ++i) st.sql += (i ? ", " : "") + Store(*vals[i], cols[i]->type, nullptr);
                st.sql += ")";
            }
        } else {
            QueryInfo qi;
            const std::string src = Query(*s.query, nullptr, qi, true);
            std::string names, sel;
            bool converts = !qi.complete || qi.cols.size() != cols.size();
            for (std::size_t i = 0; i < cols.size(); ++i) {
                const std::string cn = QuoteName("c" + std::to_string(i));
                names += (i ? ", " : "") + cn;
                const SqlType from = i < qi.cols.size() ? qi.cols[i].type : SqlType{};
                const std::string v = "\"__src\"." + cn;
                // A bare NULL of the source comes out of the sub-select as text; the column takes its own.
                const std::string w = from.base == SqlBase::Null ? std::string("NULL")
                                      : Txt(cols[i]->type) && Known(from) && !Txt(from)
                                          ? "tsql.store_text(" + v + ", -1, " + std::to_string(int(from.base)) + ", " +
                                                std::to_string(IsExact(from) ? ExactScale(from) : from.scale) + ", 0)"
                                          : Convert(v, from, cols[i]->type);
                converts = converts || w != v;
                sel += (i ? ", " : "") + w;
            }
            if (!converts)
                st.sql = "INSERT INTO " + target + " (" + colList + ")" + overriding + " " + src;
            else
                st.sql = "INSERT INTO " + target + " (" + colList + ")" + overriding + " SELECT " + sel + " FROM (" + src +
                         ") AS \"__src\" (" + names + ")";
        }
        out.push_back(std::move(st));
    }

    // The changed table as the source its statement's names read, by the name the statement gives it.
    static Source Target(const TargetRef& tr, std::shared_ptr<const TableInfo> info)
    {
        Source self;
        self.alias = tr.table.name;
        self.table = info->name;
        self.temp = tr.table.temp;
        self.info = std::move(info);
        return self;
    }

    // The rows an UPDATE or DELETE with a FROM changes, as the target's key (or the engine's row
    // address where it has none) read by the T-SQL FROM: the target joined to its matches.
    std::string MatchedRows(const Stmt& s, const TargetRef& tr, const TableInfo& info, Scope& sc,
                            std::vector<std::string>& keyNames, std::string& from)
    {
        if (!tr.inFrom) {
            sc.sources.push_back(Target(tr, binder_.RequireTable(tr.table)));
            from = TableName(tr.table, &info) + " AS " + QuoteName(tr.table.name) + ", ";
        }
        FromClause(s.from, sc, from);
        std::string qualifier = tr.qualifier;
        for (const auto& src : sc.sources)
            if (EqualsNoCase(src.alias, tr.qualifier)) qualifier = src.alias;
        keyNames = KeyColumns(info);
        std::string keys;
        if (keyNames.empty()) keys = QuoteName(qualifier) + ".ctid AS \"__k0\"";
        for (std::size_t i = 0; i < keyNames.size(); ++i)
            keys += (i ? ", " : "") + QuoteName(qualifier) + "." + QuoteName(keyNames[i]) + " AS " +
                    QuoteName("__k" + std::to_string(i));
        return keys;
    }

    static std::string KeyMatch(const std::vector<std::string>& keyNames, const std::string& target, const std::string& other)
    {
        if (keyNames.empty()) return target + ".ctid = " + other + ".\"__k0\"";
        std::string s;
        for (std::size_t i = 0; i < keyNames.size(); ++i)
            s += (i ? " AND " : "") + target + "." + QuoteName(keyNames[i]) + " = " + other + "." +
                 QuoteName("__k" + std::to_string(i));
        return s;
    }

    void Update(const Stmt& s, std::vector<Step>& out) override
    {
        Step st;
        params_ = &st.params;
        TargetRef tr = Binder::ResolveTarget(s);
        auto info = binder_.RequireTable(tr.table);
        if (info->isView) Unsupported("UPDATE numa vista");
        const auto sets = Binder::Assignments(*info, s);
        const std::string target = TableName(tr.table, info.get());
        if (s.from.empty()) {
            Scope sc;
            sc.sources.push_back(Target(tr, info));
            st.sql = "UPDATE " + target + " AS " + QuoteName(tr.table.name) + " SET ";
            for (std::size_t i = 0; i < sets.size(); ++i)
                st.sql += (i ? ", " : "") + QuoteName(sets[i].first->name) + " = " + Store(*sets[i].second, sets[i].first->type, &sc);
            if (s.where) st.sql += " WHERE " + E(*s.where, &sc);
        } else {
            Scope sc;
            std::string from;
            std::vector<std::string> keyNames;
            std::string inner = "SELECT " + MatchedRows(s, tr, *info, sc, keyNames, from);
            std::string assign;
            for (std::size_t i = 0; i < sets.size(); ++i) {
                const std::string cn = QuoteName("c" + std::to_string(i));
                inner += ", " + Store(*sets[i].second, sets[i].first->type, &sc) + " AS " + cn;
                assign += (i ? ", " : "") + QuoteName(sets[i].first->name) + " = \"__u\"." + cn;
            }
            inner += " FROM " + from;
            if (s.where) inner += " WHERE " + E(*s.where, &sc);
            st.sql = "UPDATE " + target + " AS \"__t\" SET " + assign + " FROM (" + inner + ") AS \"__u\" WHERE " +
                     KeyMatch(keyNames, "\"__t\"", "\"__u\"");
        }
        out.push_back(std::move(st));
    }

    void Delete(const Stmt& s, std::vector<Step>& out) override
    {
        Step st;
        params_ = &st.params;
        TargetRef tr = Binder::ResolveTarget(s);
        auto info = binder_.RequireTable(tr.table);
        if (info->isView) Unsupported("DELETE numa vista");
        const std::string target = TableName(tr.table, info.get());
        if (s.from.empty()) {
            Scope sc;
            sc.sources.push_back(Target(tr, info));
            st.sql = "DELETE FROM " + target + " AS " + QuoteName(tr.table.name);
            if (s.where) st.sql += " WHERE " + E(*s.where, &sc);
        } else {
            Scope sc;
            std::string from;
            std::vector<std::string> keyNames;
            std::string inner = "SELECT " + MatchedRows(s, tr, *info, sc, keyNames, from) + " FROM " + from;
            if (s.where) inner += " WHERE " + E(*s.where, &sc);
            st.sql = "DELETE FROM " + target + " AS \"__t\" USING (" + inner + ") AS \"__u\" WHERE " +
                     KeyMatch(keyNames, "\"__t\"", "\"__u\"");
        }
        out.push_back(std::move(st));
    }

    std::string ColumnSql(const ColumnDef& c, bool notNull)
    {
        std::string s = QuoteName(c.name) + " " + PgType(c.type);
        if (IsText(c.type.base)) s += c.collate == "BINARY" ? " COLLATE tsql.cs" : " COLLATE tsql.ci";
        if (c.type.identity) {
            // The engine's sequences begin at 1 unless told of a lower start.
            const std::string seed = std::to_string(c.identitySeed);
            return s + " GENERATED BY DEFAULT AS IDENTITY (START WITH " + seed +
                   (c.identitySeed < 1 ? " MINVALUE " + seed : std::string()) + ")";
        }
        if (c.notNull || notNull) s += " NOT NULL";
        if (c.defaultExpr) {
            s += " DEFAULT (" + Store(*c.defaultExpr, c.type, nullptr) + ")";
        }
        return s;
    }

    // The engine has one character type: a column of the server's national types is marked by its
    // comment, which the session reads back for the field's type.
    static const char* NationalMarkOf(SqlBase b)
    {
        return b == SqlBase::NChar ? "nchar" : b == SqlBase::NVarChar ? "nvarchar" : b == SqlBase::NText ? "ntext" : nullptr;
    }
    // The column's comment: its national mark, then its default as T-SQL (for an ALTER COLUMN to
    // convert it as it converts the values).
    static void ColumnComment(const std::string& table, std::string_view column, SqlBase b, std::string_view kept,
                              std::vector<Step>& out)
    {
        std::string text = NationalMarkOf(b) ? NationalMarkOf(b) : "";
        if (!kept.empty()) text += (text.empty() ? "" : " ") + KeptDefaultComment(kept);
        Step st;
        st.ddl = true;
        st.sql = "COMMENT ON COLUMN " + table + "." + QuoteName(column) + " IS " +
                 (text.empty() ? std::string("NULL") : QuoteText(text));
        out.push_back(std::move(st));
    }

    void AlterColumn(const Stmt& s, std::vector<Step>& out) override
    {
        ObjectRef r = ResolveObject(s.target);
        auto info = binder_.RequireTable(r);
        const ColumnDef& c = s.columnDefs.front();
        const ColumnInfo* old = Binder::AlteredColumn(*info, s, r.name);
        Step st;
        st.ddl = true;
        const std::string col = QuoteName(old->name);
        // The stored values converted as a CAST to the new type would; a longer text is refused.
        ColumnCast cc = CastOfColumn(info, old->name, c.type);
        std::string using_ = Converted(cc, old->type, &col);
        st.sql = "ALTER TABLE " + TableName(r, info.get()) + " ALTER COLUMN " + col + " TYPE " + PgType(c.type) +
                 (Txt(c.type) ? " COLLATE tsql.ci" : "") + " USING " + using_ + ", ALTER COLUMN " + col +
                 (c.notNull ? " SET NOT NULL" : " DROP NOT NULL");
        // The session makes again the views over the column, which the server keeps from changing
        // type, and converts the column's default as its values.
        st.column = old->name;
        st.columnHead = using_;
        st.columnDefault = KeptDefaultAs(*old, c.type);
        st.target = info->name;
        st.targetTemp = r.temp;
        out.push_back(std::move(st));
        if (NationalMarkOf(c.type.base) || NationalMarkOf(old->type.base))
            ColumnComment(TableName(r, info.get()), old->name, c.type.base, old->keptDefault, out);
    }

    // A value converted as a CAST to the new type would, with its values written in; between text
    // types the value as it is (same: how it is written, else as printed).
    std::string Converted(ColumnCast& cc, const SqlType& from, const std::string* same)
    {
        binder_.BindExpr(cc.cast, &cc.scope);
        std::vector<ParamRef> none;
        params_ = &none;
        Inline guard(*this);
        if (!(Txt(cc.cast.type) && Txt(from))) return Cast(cc.cast, &cc.scope);
        return same ? *same : E(*cc.cast.args.front(), &cc.scope);
    }

    std::unique_ptr<Printer> ForText(std::string_view src, const TokenList& toks) override
    {
        return std::make_unique<PgPrinter>(src, toks, binder_.Schema(), opts_);
    }

    std::string DefaultConversion(ColumnCast& cc, const SqlType& from) override { return Converted(cc, from, nullptr); }

    void CreateTable(const Stmt& s, std::vector<Step>& out) override
    {
        ObjectRef r = ResolveObject(s.target);
        Step st;
        st.ddl = true;
        Inline guard(*this);
        params_ = &st.params;
        Binder::IdentityColumn(s, r.name); // one at most
        Scope sc;
        Source self;
        auto info = std::make_shared<TableInfo>();
        info->name = r.name;
        for (const auto& c : s.columnDefs) info->columns.push_back({std::string(c.name), c.type, c.notNull});
        self.info = info;
        self.alias = r.name;
        sc.sources.push_back(self);
        auto list = [&](const std::vector<std::string_view>& cols) {
            std::string l;
            for (std::size_t i = 0; i < cols.size(); ++i) l += (i ? ", " : "") + QuoteName(cols[i]);
            return l;
        };
        std::vector<std::string> parts;
        for (const auto& c : s.columnDefs) {
            std::string def = ColumnSql(c, false);
            if (c.primaryKey) def += " PRIMARY KEY";
            if (c.unique) def += " UNIQUE";
            if (c.check) def += " CHECK (" + E(*c.check, &sc) + ")";
            if (!c.refTable.empty()) {
                def += " REFERENCES " + TableName(ResolveObject(c.refTable));
                if (!c.refColumn.empty()) def += " (" + QuoteName(c.refColumn) + ")";
            }
            parts.push_back(def);
        }
        for (const auto& k : s.constraints) {
            switch (k.kind) {
            case TableConstraint::PrimaryKey: parts.push_back("PRIMARY KEY (" + list(k.columns) + ")"); break;
            case TableConstraint::Unique: parts.push_back("UNIQUE (" + list(k.columns) + ")"); break;
            case TableConstraint::ForeignKey: {
                std::string fk = "FOREIGN KEY (" + list(k.columns) + ") REFERENCES " + TableName(ResolveObject(k.refTable));
                if (!k.refColumns.empty()) fk += " (" + list(k.refColumns) + ")";
                parts.push_back(fk);
                break;
            }
            case TableConstraint::Check: parts.push_back("CHECK (" + E(*k.check, &sc) + ")"); break;
            }
        }
        st.sql = std::string("CREATE ") + (r.temp ? "TEMP " : "") + "TABLE " + (r.temp ? "pg_temp." : "") +
                 QuoteName(r.name) + " (";
        for (std::size_t i = 0; i < parts.size(); ++i) st.sql += (i ? ", " : "") + parts[i];
        st.sql += ")";
        out.push_back(std::move(st));
        for (const auto& c : s.columnDefs)
            if (NationalMarkOf(c.type.base) || c.defaultExpr)
                ColumnComment((r.temp ? "pg_temp." : "") + QuoteName(r.name), c.name, c.type.base, c.defaultText, out);
    }
};

} // namespace

std::unique_ptr<Printer> MakePgPrinter(std::string_view src, const TokenList& toks, SchemaProvider* schema,
                                       const TranslateOptions& opts)
{
    return std::make_unique<PgPrinter>(src, toks, schema, opts);
}

} // namespace db::tsql
