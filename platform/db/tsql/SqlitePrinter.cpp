// The SQLite printer: writes the SQLite form of a parsed T-SQL batch. Static types are tracked
// where they can be known (literals, functions, columns of the catalog) to choose the cheapest
// correct form; where they cannot, the engine's T-SQL functions decide at run time.
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/Translator.h"
#include "platform/db/tsql/Parser.h"
#include "platform/db/tsql/Printer.h"
#include "platform/db/tsql/Typing.h"
#include "platform/db/tsql/Values.h"

#include <algorithm>
#include <climits>

namespace db::tsql {

namespace {

std::string Quote(std::string_view id) { return QuoteName(id); }

SqlType Of(SqlBase b, int length = 0) { return TypeOf(b, length); }

bool Num(const SqlType& t) { return IsNumeric(t.base); }
bool Txt(const SqlType& t) { return IsText(t.base); }
bool Dt(const SqlType& t) { return IsDateTime(t.base); }
bool TextLike(const SqlType& t) { return IsText(t.base) || t.base == SqlBase::Unknown; }

std::string Sql(const ObjectRef& r) { return r.temp ? "temp." + Quote(r.name) : Quote(r.name); }

// Marks where the walked form of a listing puts a unary plus; never in a statement's own text.
constexpr const char* kPlanMark = "\x01";
// Rows of a listing's criterion beyond which reading in the listed order and testing each row
// reaches the first screen sooner than reading the criterion's rows and sorting them.
constexpr long kPlanBudget = 10000;

class Writer : public Printer
{
public:
    using Printer::Printer;

private:
    std::string planCount_; // the count of the criterion's rows of the listing being written
    // The select lists whose WHERE is being written, inner last: their aliases are no columns there.
    std::vector<const std::vector<SelectItem>*> whereAliases_;

    std::shared_ptr<const TableInfo> RequireTable(const ObjectRef& r) { return binder_.RequireTable(r); }
    SqlType LiteralType(const Expr& e) const { return binder_.LiteralType(e); }

    static BindConv ConvFor(const SqlType& target)
    {
        if (IsInteger(target.base)) return target.base == SqlBase::Bit ? BindConv::Bit : BindConv::Integer;
        if (IsExactMoney(target.base)) return BindConv::Exact;
        if (target.base == SqlBase::Float || target.base == SqlBase::Real) return BindConv::Float;
        if (IsDateTime(target.base)) return BindConv::DateTime;
        if (IsText(target.base)) return BindConv::Text;
        return BindConv::None;
    }

    // ------------------------------------------------------------ exact numbers
    // money, smallmoney and decimal values are whole numbers of their scale; these helpers move a
    // value between that form and the others.
    static int ExactKind(const SqlType& t)
    {
        return t.base == SqlBase::Money ? 1 : t.base == SqlBase::SmallMoney ? 2 : 0;
    }
    // The scale a number is kept at: its own for exact types, 0 for whole numbers, -1 otherwise.
    static int KeptScale(const SqlType& t)
    {
        if (IsExact(t)) return ExactScale(t);
        if (IsInteger(t.base) || t.base == SqlBase::Null) return 0;
        return -1;
    }
    static std::string Pow10Text(int n) { return "1" + std::string(std::size_t(n), '0'); }

    // Whether every value of `from` fits `to` at the same scale without a check.
    static bool Within(const SqlType& from, const SqlType& to)
    {
        if (IsExact(from)) {
            if (ExactScale(from) != ExactScale(to)) return false;
            if (to.base == SqlBase::Money) return from.base == SqlBase::Money || from.base == SqlBase::SmallMoney ||
                                                  ExactPrecision(from) <= 18;
            if (to.base == SqlBase::SmallMoney) return from.base == SqlBase::SmallMoney;
            return from.base != SqlBase::Money && from.base != SqlBase::SmallMoney &&
                   ExactPrecision(from) - ExactScale(from) <= ExactPrecision(to) - ExactScale(to);
        }
        if (IsInteger(from.base)) {
            if (ExactScale(to) != 0) return false;
            return ExactPrecision(from) <= ExactPrecision(to) - ExactScale(to);
        }
        return false;
    }

    // s (of type from) as a value of the exact type `to`: rounded to its scale, range checked.
    std::string ToExact(const std::string& s, const SqlType& from, const SqlType& to)
    {
        if (from.base == SqlBase::Null || Within(from, to)) return s;
        const int fs = KeptScale(from);
        return "tsql_xcast(" + s + ", " + std::to_string(fs) + ", " + std::to_string(ExactScale(to)) + ", " +
               std::to_string(ExactPrecision(to)) + ", " + std::to_string(ExactKind(to)) + ")";
    }
    // s at a larger scale, for comparing (no range to keep).
    std::string AtScale(const std::string& s, const SqlType& from, int scale)
    {
        const int fs = KeptScale(from);
        if (fs == scale || from.base == SqlBase::Null) return s;
        if (fs >= 0 && fs < scale && IsNarrowExact(from)) return "(" + s + " * " + Pow10Text(scale - fs) + ")";
        if (fs >= 0 && fs < scale && IsInteger(from.base) && scale - fs <= 8) return "(" + s + " * " + Pow10Text(scale - fs) + ")";
        return "tsql_xcast(" + s + ", " + std::to_string(fs) + ", " + std::to_string(scale) + ", 38, 0)";
    }
    // s as a plain number (a double for exact values), for floats and the engine's other functions.
    static std::string Natural(const std::string& s, const SqlType& t)
    {
        if (!IsExact(t)) return s;
        const int scale = ExactScale(t);
        if (IsNarrowExact(t)) return scale == 0 ? s : "(" + s + " / " + Pow10Text(scale) + ".0)";
        return "tsql_xreal(" + s + ", " + std::to_string(scale) + ")";
    }
    // s of type from as a value of type to, where `to` is the type a CASE, COALESCE or ISNULL gives.
    std::string Coerce(const std::string& s, const SqlType& from, const SqlType& to)
    {
        if (from.base == SqlBase::Null || from == to) return s;
        if (IsExact(to) && (IsExact(from) || IsNumeric(from.base) || from.base == SqlBase::Unknown || Txt(from)))
            return ToExact(s, from, to);
        if ((to.base == SqlBase::Float || to.base == SqlBase::Real) && IsExact(from)) return Natural(s, from);
        if (Txt(to) && to.length > 0 && Txt(from) && !(from.length > 0 && from.length <= to.length))
            return "tsql_to_text(" + s + ", " + std::to_string(to.length) + ", 0, " + std::to_string(int(from.base)) +
                   ", 0, 0)";
        if (Txt(to) && IsExact(from))
            return "tsql_to_text(" + s + ", " + std::to_string(to.length > 0 ? to.length : -1) + ", 0, " +
                   std::to_string(int(from.base)) + ", " + std::to_string(ExactScale(from)) + ", 0)";
        if (IsInteger(to.base) && to.base != SqlBase::Bit && IsExact(from))
            return "tsql_to_int(tsql_xint(" + s + ", " + std::to_string(ExactScale(from)) + "), '" + TsqlTypeName(to.base) + "')";
        if (IsInteger(to.base) && to.base != SqlBase::Bit && (from.base == SqlBase::Float || from.base == SqlBase::Real || Txt(from)))
            return "tsql_to_int(" + s + ", '" + TsqlTypeName(to.base) + "')";
        if (IsExact(from) && !IsExact(to)) return Natural(s, from);
        return s;
    }

    static bool IsNumberLiteral(const Expr& e)
    {
        if (e.kind == EK::Literal) return e.litKind != LitKind::String;
        return e.kind == EK::Unary && e.op == "-" && e.args[0]->kind == EK::Literal && e.args[0]->litKind != LitKind::String;
    }
    static bool IsTextLiteral(const Expr& e) { return e.kind == EK::Literal && e.litKind == LitKind::String; }
    // A number literal written straight at an exact type's scale (bound once, no work per row).
    std::string ExactLiteral(const Expr& e, const SqlType& to)
    {
        SqlType lt;
        if (e.kind == EK::Unary) return EmitLiteral(*e.args[0], lt, BindConv::Exact, to, true);
        return EmitLiteral(e, lt, BindConv::Exact, to);
    }
    // The exact type two compared values meet at: the larger scale, room for both.
    static SqlType CompareType(const SqlType& a, const SqlType& b)
    {
        const int s = std::max(KeptScale(a), KeptScale(b));
        const int whole = std::max(ExactPrecision(a) - std::max(KeptScale(a), 0), ExactPrecision(b) - std::max(KeptScale(b), 0));
        SqlType t = DecimalType(std::min(38, whole + s), s);
        if (IsNarrowExact(a) && IsNarrowExact(b) && KeptScale(a) == KeptScale(b)) t = a.base == SqlBase::Money ? a : b;
        return t;
    }

    static bool FitsNarrow(const SqlType& t) { return IsNarrowExact(t) || IsInteger(t.base) || t.base == SqlBase::Null; }

    // Both sides of a comparison where one is exact: each at the common scale.
    void CompareExact(const Expr& le, const Expr& re, Scope* sc, std::string& l, std::string& r, SqlType& a, SqlType& b,
                      std::size_t mark)
    {
        // A float on either side: the comparison is made in floating point.
        if (a.base == SqlBase::Float || a.base == SqlBase::Real || b.base == SqlBase::Float || b.base == SqlBase::Real) {
            l = Natural(l, a);
            r = Natural(r, b);
            return;
        }
        // A text or a value of unknown type is read as the exact side's type.
        if (!IsNumeric(a.base) && a.base != SqlBase::Null) {
            l = ToExact(l, a, b);
            a = b;
        } else if (!IsNumeric(b.base) && b.base != SqlBase::Null) {
            r = ToExact(r, b, a);
            b = a;
        }
        const SqlType common = CompareType(a, b);
        const int scale = ExactScale(common);
        // A number literal goes in at the common scale: nothing to do per row.
        const bool litL = IsNumberLiteral(le), litR = IsNumberLiteral(re);
        bool boundL = false, boundR = false;
        if (params_ && (litL || litR) && !(litL && litR)) {
            boundL = litL;
            boundR = litR;
            params_->resize(mark);
            if (litL) {
                l = ExactLiteral(le, common);
                a = common;
                r = Gen(re, sc, b);
            } else {
                l = Gen(le, sc, a);
                r = ExactLiteral(re, common);
                b = common;
            }
        }
        // A literal bound at the common scale is a whole number like the column beside it.
        if ((boundL || FitsNarrow(a)) && (boundR || FitsNarrow(b)) && scale <= 18) {
            if (!boundL) l = AtScale(l, a, scale);
            if (!boundR) r = AtScale(r, b, scale);
            return;
        }
        l = "tsql_xcmp(" + l + ", " + std::to_string(KeptScale(a)) + ", " + r + ", " + std::to_string(KeptScale(b)) + ")";
        r = "0";
    }

    std::string InlineLiteral(const Expr& e, BindConv conv, const SqlType& target, bool negate = false)
    {
        const Literal* lit = e.literal >= 0 ? &toks_.literals[std::size_t(e.literal)] : nullptr;
        if (e.litKind == LitKind::String) {
            const std::string v = lit ? lit->s : std::string();
            try {
                if (conv == BindConv::DateTime) return QuoteText(CanonicalText(ParseDateTime(v)));
                if (conv == BindConv::Integer || conv == BindConv::Bit) {
                    long long n = TextToInteger(v);
                    if (conv == BindConv::Bit) n = n != 0;
                    return std::to_string(n);
                }
            } catch (const ConversionError& ce) {
                Refuse(ce.Native(), ce.what());
            }
            return QuoteText(v);
        }
        if (conv == BindConv::Bit) {
            const double d = lit ? lit->Number() : 0;
            return d != 0 ? "1" : "0";
        }
        if (conv == BindConv::Exact) {
            try {
                Literal own;
                if (!lit) {
                    own.kind = e.litKind;
                    own.s = std::string(e.raw);
                    own.i = std::strtoll(own.s.c_str(), nullptr, 10);
                    own.d = std::strtod(own.s.c_str(), nullptr);
                }
                const Exact v = ExactOfLiteral(lit ? *lit : own, target, negate);
                return FitsInt64(v) ? ExactText(v, 0, 0) : QuoteText(ExactText(v, ExactScale(target), ExactScale(target)));
            } catch (const ConversionError& ce) {
                Refuse(ce.Native(), ce.what());
            }
        }
        return std::string(e.raw);
    }

    std::string EmitLiteral(const Expr& e, SqlType& t, BindConv conv = BindConv::None, const SqlType& target = {},
                            bool negate = false)
    {
        t = LiteralType(e);
        // A decimal is kept as a whole number of its scale, as every exact value.
        if (conv == BindConv::None && e.litKind == LitKind::Decimal) {
            return EmitLiteral(e, t, BindConv::Exact, t);
        }
        if (inline_ || e.literal < 0) {
            if (e.literal >= 0) valueDependent_ = true;
            return InlineLiteral(e, conv, target, negate);
        }
        ParamRef p;
        p.literal = e.literal;
        p.conv = conv;
        p.negate = negate && conv == BindConv::Exact;
        p.target = target;
        params_->push_back(p);
        return "?" + std::to_string(params_->size());
    }

    // ------------------------------------------------------------ expressions
    // An expression as the engine reads it; t: its T-SQL type, as the binder found it.
    std::string Gen(const Expr& e, Scope* sc, SqlType& t)
    {
        t = binder_.TypeOf(e);
        switch (e.kind) {
        case EK::Literal: {
            SqlType lt;
            return EmitLiteral(e, lt);
        }
        case EK::Null: return "NULL";
        case EK::Star: return "*";
        case EK::Param: {
            if (inline_) Unsupported("parâmetro ? numa definição");
            ParamRef p;
            p.external = e.param;
            params_->push_back(p);
            return "?" + std::to_string(params_->size());
        }
        case EK::SysVar: return SysVar(e);
        case EK::Column: return Column(e, sc);
        case EK::Unary: {
            SqlType a;
            std::string s = Gen(*e.args[0], sc, a);
            if (e.op == "NOT") return "(NOT " + s + ")";
            if (e.op == "+") return s;
            if (e.op == "-" && IsExact(a) && !IsNarrowExact(a))
                return "tsql_x(45, 0, 0, " + s + ", " + std::to_string(ExactScale(a)) + ", " + std::to_string(ExactScale(a)) +
                       ", " + std::to_string(ExactPrecision(a)) + ", " + std::to_string(ExactKind(a)) + ")";
            return "(" + e.op + s + ")";
        }
        case EK::Binary: return Binary(e, sc);
        case EK::Like: {
            SqlType a, b, c;
            std::string s = "tsql_like(" + Gen(*e.args[0], sc, a) + ", " + Gen(*e.args[1], sc, b);
            if (e.args.size() > 2) s += ", " + Gen(*e.args[2], sc, c);
            s += ")";
            return e.negated ? "(NOT " + s + ")" : s;
        }
        case EK::In: {
            const ExprNote& note = binder_.Note(e);
            SqlType a;
            std::string left = Gen(*e.args[0], sc, a);
            std::string items;
            if (e.query) {
                QueryInfo qi;
                items = GenQuery(*e.query, sc, qi, false);
            } else if (!Dt(a) && ExactList(e.args, 0, sc, left, items, a)) {
            } else {
                for (std::size_t i = 1; i < e.args.size(); ++i) {
                    if (i > 1) items += ", ";
                    items += Compared(*e.args[i], note.ConvertedTo(i), sc);
                }
            }
            // The mark stands where the walked form puts a unary plus (see PlanForms).
            std::string s = "(" + std::string(e.planChoice ? kPlanMark : "") + left +
                            (Collated(note, e.args[0].get()) ? " COLLATE TSQL_CI" : "") +
                            (e.negated ? " NOT IN (" : " IN (") + items + "))";
            return s;
        }
        case EK::Between: {
            const ExprNote& note = binder_.Note(e);
            SqlType a;
            std::string v = Gen(*e.args[0], sc, a);
            if (!Dt(a)) {
                std::string both;
                if (ExactList(e.args, 0, sc, v, both, a, " AND "))
                    return "(" + v + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + both + ")";
            }
            std::string lo = Compared(*e.args[1], note.ConvertedTo(1), sc);
            std::string hi = Compared(*e.args[2], note.ConvertedTo(2), sc);
            const bool collate = note.Texts() != TextsCompared::No;
            return "(" + v + (collate ? " COLLATE TSQL_CI" : "") + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + lo +
                   " AND " + hi + ")";
        }
        case EK::IsNull: {
            SqlType a;
            std::string s = Gen(*e.args[0], sc, a);
            return "(" + s + (e.negated ? " IS NOT NULL)" : " IS NULL)");
        }
        case EK::Exists: {
            QueryInfo qi;
            return "EXISTS (" + GenQuery(*e.query, sc, qi, false) + ")";
        }
        case EK::Subquery: {
            QueryInfo qi;
            return "(" + GenQuery(*e.query, sc, qi, false) + ")";
        }
        case EK::Case: return Case(e, sc, t);
        case EK::Cast: return Cast(e, sc);
        case EK::Func: return Function(e, sc);
        case EK::Collate: {
            SqlType a;
            std::string s = Gen(*e.args[0], sc, a);
            return "(" + s + " COLLATE " + e.op + ")";
        }
        }
        Unsupported("expressão");
    }

    // A value and a list of values to compare with it (IN, BETWEEN) where an exact number takes part:
    // all at the largest scale, literals bound at it. false (nothing written) when none is exact.
    bool ExactList(const std::vector<ExprPtr>& args, std::size_t first, Scope* sc, std::string& value,
                   std::string& items, SqlType& a, const char* separator = ", ")
    {
        if (!params_) return false;
        const std::size_t mark = params_->size();
        std::vector<SqlType> types;
        bool exact = IsExact(a), floating = a.base == SqlBase::Float || a.base == SqlBase::Real;
        int scale = std::max(KeptScale(a), 0);
        for (std::size_t i = first + 1; i < args.size(); ++i) {
            SqlType it;
            Gen(*args[i], sc, it);
            types.push_back(it);
            exact = exact || IsExact(it);
            floating = floating || it.base == SqlBase::Float || it.base == SqlBase::Real;
            scale = std::max(scale, KeptScale(it));
        }
        params_->resize(mark);
        if (!exact) return false;
        if (floating) {
            value = Natural(value, a);
            for (std::size_t i = first + 1; i < args.size(); ++i) {
                SqlType it;
                const std::string x = Gen(*args[i], sc, it);
                items += (i > first + 1 ? separator : "") + Natural(x, it);
            }
            return true;
        }
        const SqlType common = DecimalType(38, scale);
        // The value was written before the list: its parameters come first.
        value = IsNumeric(a.base) || a.base == SqlBase::Null ? AtScale(value, a, scale) : ToExact(value, a, common);
        for (std::size_t i = first + 1; i < args.size(); ++i) {
            std::string x;
            if (IsNumberLiteral(*args[i])) {
                x = ExactLiteral(*args[i], common);
            } else {
                SqlType it;
                x = Gen(*args[i], sc, it);
                x = IsNumeric(it.base) || it.base == SqlBase::Null ? AtScale(x, it, scale) : ToExact(x, it, common);
            }
            items += (i > first + 1 ? separator : "") + x;
        }
        return true;
    }

    static std::string SysVar(const Expr& e)
    {
        if (e.op == "IDENTITY") return "tsql_identity()";
        if (e.op == "TRANCOUNT") return "tsql_trancount()";
        if (e.op == "ROWCOUNT") return "tsql_rowcount()";
        Unsupported("@@" + e.op);
    }

    std::string Column(const Expr& e, Scope* sc)
    {
        const auto& n = e.names;
        if (e.star) {
            std::string q = Quote(n.back());
            return q + ".*";
        }
        if (n.size() == 1 && (EqualsNoCase(n[0], "current_timestamp"))) return "tsql_getdate()";
        // The engine would take a select-list alias here; the server knows no such column.
        if (n.size() == 1 && !whereAliases_.empty() && NoColumnNamed(n[0], sc))
            for (const auto* items : whereAliases_)
                for (const SelectItem& it : *items)
                    if (it.hasAlias && EqualsNoCase(it.alias, n[0]))
                        Refuse(207, "Invalid column name '" + std::string(n[0]) + "'.");
        if (n.size() == 1) return Quote(n[0]);
        return Quote(n[n.size() - 2]) + "." + Quote(n.back());
    }

    static bool NoColumnNamed(std::string_view col, Scope* sc) { return Binder::NoColumnNamed(col, sc); }

    // A value compared with another, read as the binder says the server converts it: here only the
    // reading as a date is written; the rest meet as the engine's functions take them.
    std::string Compared(const Expr& e, const SqlType& to, Scope* sc)
    {
        if (Dt(to)) return DateOperand(e, sc);
        SqlType t;
        return Gen(e, sc, t);
    }

    std::string DateOperand(const Expr& e, Scope* sc)
    {
        if (e.kind == EK::Literal && e.litKind == LitKind::String) {
            SqlType lt;
            std::string s = EmitLiteral(e, lt, BindConv::DateTime, Of(SqlBase::DateTime));
            return s;
        }
        SqlType t;
        std::string s = Gen(e, sc, t);
        if (Dt(t) || t.base == SqlBase::Null) return s;
        return "tsql_to_datetime(" + s + ", 0)";
    }

    std::string Binary(const Expr& e, Scope* sc)
    {
        const std::string& op = e.op;
        if (op == "AND" || op == "OR") {
            // Any number of terms, written as a balanced tree: the engine's parser and expression
            // depth stay small for criteria lists of thousands of terms.
            std::vector<std::string> terms;
            for (const auto& x : e.args) {
                SqlType xt;
                terms.push_back(Gen(*x, sc, xt));
            }
            return Balanced(terms, 0, terms.size(), " " + op + " ");
        }
        const bool compare = op == "=" || op == "<>" || op == "!=" || op == "<" || op == ">" || op == "<=" ||
                             op == ">=" || op == "!<" || op == "!>";
        if (compare) {
            const ExprNote& note = binder_.Note(e);
            SqlType a, b;
            const std::size_t mark = params_ ? params_->size() : 0;
            std::string l = Gen(*e.args[0], sc, a);
            const std::size_t mid = params_ ? params_->size() : 0;
            std::string r = Gen(*e.args[1], sc, b);
            const SqlType leftTo = note.ConvertedTo(0), rightTo = note.ConvertedTo(1);
            // The side the server reads as a date goes through the date reading; a written text
            // read as a whole number is bound as one, so one that is no number fails (245) instead
            // of matching nothing. Other conversions happen where the values meet (exact numbers
            // below, the engine's functions when they run).
            if (Dt(rightTo) && !Dt(b)) {
                if (params_) params_->resize(mid);
                r = DateOperand(*e.args[1], sc);
                b = Of(SqlBase::DateTime);
            } else if (Dt(leftTo) && !Dt(a)) {
                if (params_) params_->resize(mark);
                l = DateOperand(*e.args[0], sc);
                a = Of(SqlBase::DateTime);
                r = Gen(*e.args[1], sc, b);
            } else if (IsInteger(rightTo.base) && IsTextLiteral(*e.args[1])) {
                if (params_) params_->resize(mid);
                r = EmitLiteral(*e.args[1], b, ConvFor(rightTo), rightTo);
                b = rightTo;
            } else if (IsInteger(leftTo.base) && IsTextLiteral(*e.args[0])) {
                if (params_) params_->resize(mark);
                l = EmitLiteral(*e.args[0], a, ConvFor(leftTo), leftTo);
                a = leftTo;
                r = Gen(*e.args[1], sc, b);
            }
            if ((IsExact(a) || IsExact(b)) && !Dt(a) && !Dt(b))
                CompareExact(*e.args[0], *e.args[1], sc, l, r, a, b, mark);
            std::string sop = op == "!=" ? "<>" : op == "!<" ? ">=" : op == "!>" ? "<=" : op;
            return "(" + l + " " + sop + " " + r + (Collated(note, e.args[0].get(), e.args[1].get()) ? " COLLATE TSQL_CI" : "") + ")";
        }
        return ArithmeticChain(e, sc);
    }

    // Whether a comparing node is written under the case-insensitive collation: where the binder
    // finds texts meeting, now or when the values run. A plain column of a text type (or two of
    // types unknown here) already compares under its declared collation.
    bool Collated(const ExprNote& note, const Expr* x, const Expr* y = nullptr) const
    {
        if (!note.AnyTexts()) return false;
        if (!y) return !(IsPlainColumn(*x) && Txt(binder_.TypeOf(*x)));
        return !(IsPlainColumn(*x) && IsPlainColumn(*y) && binder_.TypeOf(*x).base == SqlBase::Unknown &&
                 binder_.TypeOf(*y).base == SqlBase::Unknown);
    }

    static std::string Balanced(const std::vector<std::string>& terms, std::size_t from, std::size_t to,
                                const std::string& sep)
    {
        if (to - from == 1) return terms[from];
        const std::size_t mid = from + (to - from) / 2;
        return "(" + Balanced(terms, from, mid, sep) + sep + Balanced(terms, mid, to, sep) + ")";
    }

    // An operand of a chain as its step takes it: a run of constant texts ('O' + CHAR(39) + 'Neil')
    // is one text, written once.
    std::string ChainOperand(const Expr& e, const ChainStep& st, Scope* sc)
    {
        if (!st.textRun) {
            SqlType t;
            return Gen(*e.args[st.first], sc, t);
        }
        std::string text;
        for (std::size_t k = st.first; k < st.end; ++k) binder_.ConstantText(*e.args[k], text);
        valueDependent_ = true;
        return QuoteText(text);
    }

    // a op b op c ...: each step as the binder took it, left to right. Steps the engine does itself
    // stay one flat expression; joined texts become one balanced concatenation.
    std::string ArithmeticChain(const Expr& e, Scope* sc)
    {
        const std::string& op = e.op;
        const std::vector<ChainStep>& steps = binder_.Note(e).steps;
        if (steps.empty()) Unsupported("expressão");
        std::string acc = ChainOperand(e, steps[0], sc);
        SqlType a = steps[0].result;
        // Every operand a whole number (or NULL) by its type: values typed only when they run (texts,
        // parameters) keep the engine's own checks.
        auto whole = [](const SqlType& x) { return IsInteger(x.base) || x.base == SqlBase::Null; };
        bool allWhole = whole(a);
        bool flat = false;
        std::string flatOp;
        std::vector<std::string> joined; // texts waiting to be joined
        auto settle = [&] {
            if (!joined.empty()) {
                joined.insert(joined.begin(), flat ? "(" + acc + ")" : acc);
                acc = Balanced(joined, 0, joined.size(), " || ");
                joined.clear();
                flat = false;
            }
        };
        for (std::size_t k = 1; k < steps.size(); ++k) {
            const ChainStep& st = steps[k];
            const std::string r = ChainOperand(e, st, sc);
            allWhole = allWhole && whole(st.operand);
            if (st.choice == StepChoice::Join) {
                joined.push_back(r);
                a = st.result;
                continue;
            }
            settle();
            const std::string left = flat ? "(" + acc + ")" : acc;
            const std::string res = Pair(op, st, left, a, r);
            bool native = false;
            for (const char* sop : {" + ", " - ", " * ", " & ", " | "}) {
                if (res == "(" + left + sop + r + ")") {
                    acc = (flat && flatOp == sop ? acc : left) + sop + r;
                    flat = true;
                    flatOp = sop;
                    native = true;
                    break;
                }
            }
            if (!native) {
                acc = res;
                flat = false;
            }
            a = st.result;
        }
        settle();
        const SqlType& t = a;
        std::string out = flat ? "(" + acc + ")" : acc;
        // Whole numbers keep their type, as on the server: a result beyond it fails with 8115 where
        // the engine would go on in 64 bits or turn to floating point.
        if ((op == "+" || op == "-" || op == "*") && allWhole && IsInteger(t.base) && t.base != SqlBase::Bit)
            out = "tsql_to_int(" + out + ", '" + TsqlTypeName(t.base) + "', 1)";
        // Floating point beyond its range fails as on the server, where the engine would go on with inf.
        else if ((op == "+" || op == "-" || op == "*" || op == "/") && (t.base == SqlBase::Float || t.base == SqlBase::Real))
            out = "tsql_to_float(" + out + ")";
        return out;
    }

    // One step of a chain: l (of type a) op r, both already written, as the step's choice says.
    std::string Pair(const std::string& op, const ChainStep& st, std::string l, const SqlType& a, std::string r)
    {
        const SqlType& b = st.operand;
        if (st.choice == StepChoice::Exact) return ExactArithmetic(op[0], l, a, r, b, st.result);
        // Beside a date or a joined text, an exact number goes as a plain number.
        if ((IsExact(a) || IsExact(b)) && op.size() == 1 && std::string_view("+-*/%").find(op[0]) != std::string_view::npos) {
            l = Natural(l, a);
            r = Natural(r, b);
        }
        const bool numbers = st.choice == StepChoice::Numbers;
        const std::string dated = st.choice == StepChoice::Dated ? "1" : "0";
        if (op == "+") return numbers ? "(" + l + " + " + r + ")" : "tsql_add(" + l + ", " + r + ", " + dated + ")";
        if (op == "-") return numbers ? "(" + l + " - " + r + ")" : "tsql_sub(" + l + ", " + r + ", " + dated + ")";
        if (op == "*") return numbers ? "(" + l + " * " + r + ")" : "tsql_mul(" + l + ", " + r + ")";
        if (op == "/") return "tsql_div(" + l + ", " + r + ")";
        if (op == "%") return "tsql_mod(" + l + ", " + r + ")";
        if (op == "&") return "(" + l + " & " + r + ")";
        if (op == "|") return "(" + l + " | " + r + ")";
        if (op == "^") return "((" + l + " | " + r + ") - (" + l + " & " + r + "))";
        Unsupported("operador " + op);
    }

    // a op b where one side is exact, at the step's type t: computed exactly, or in floating point
    // when a float takes part. A text or a value of unknown type beside the exact one is read as its type.
    std::string ExactArithmetic(char op, std::string l, SqlType a, std::string r, SqlType b, const SqlType& t)
    {
        if (IsExact(a) && !IsNumeric(b.base) && b.base != SqlBase::Null) {
            r = ToExact(r, b, a);
            b = a;
        } else if (IsExact(b) && !IsNumeric(a.base) && a.base != SqlBase::Null) {
            l = ToExact(l, a, b);
            a = b;
        }
        if (!IsExact(t)) {
            l = Natural(l, a);
            r = Natural(r, b);
            if (op == '/' || op == '%') return std::string(op == '/' ? "tsql_div(" : "tsql_mod(") + l + ", " + r + ")";
            return "(" + l + " " + op + " " + r + ")";
        }
        return "tsql_x(" + std::to_string(int(op)) + ", " + l + ", " + std::to_string(KeptScale(a)) + ", " + r + ", " +
               std::to_string(KeptScale(b)) + ", " + std::to_string(ExactScale(t)) + ", " +
               std::to_string(ExactPrecision(t)) + ", " + std::to_string(ExactKind(t)) + ")";
    }

    // t: the CASE's type, that every result is converted to.
    std::string Case(const Expr& e, Scope* sc, const SqlType& t)
    {
        std::string s = "CASE";
        std::size_t i = 0;
        if (e.hasOperand) {
            SqlType ot;
            std::string o = Gen(*e.args[0], sc, ot);
            s += " " + o + (Collated(binder_.Note(e), e.args[0].get()) ? " COLLATE TSQL_CI" : "");
            i = 1;
        }
        const std::size_t end = e.args.size() - (e.hasElse ? 1 : 0);
        // Results are written once their common type is known, each converted to it.
        std::vector<std::pair<std::string, SqlType>> results;
        std::vector<std::string> pieces;
        for (; i + 1 < end; i += 2) {
            SqlType ct, rt;
            pieces.push_back(" WHEN " + Gen(*e.args[i], sc, ct) + " THEN ");
            results.push_back({Gen(*e.args[i + 1], sc, rt), rt});
        }
        if (e.hasElse) {
            SqlType rt;
            pieces.push_back(" ELSE ");
            results.push_back({Gen(*e.args.back(), sc, rt), rt});
        }
        const bool convert = IsExact(t) || ((t.base == SqlBase::Float || t.base == SqlBase::Real));
        for (std::size_t k = 0; k < pieces.size(); ++k)
            s += pieces[k] + (convert ? Coerce(results[k].first, results[k].second, t) : results[k].first);
        s += " END";
        return s;
    }

    std::string StyleArg(const Expr& e, Scope* sc)
    {
        if (!e.hasStyle) return "0";
        SqlType st;
        return Gen(*e.args[1], sc, st);
    }

    std::string Cast(const Expr& e, Scope* sc)
    {
        SqlType a;
        const std::size_t mark = params_ ? params_->size() : 0;
        std::string s = Gen(*e.args[0], sc, a);
        const SqlType& to = e.type;
        const std::string style = StyleArg(e, sc);
        if (IsInteger(to.base)) {
            if (to.base == SqlBase::Bit) return "tsql_to_bit(" + s + ")";
            if (IsExact(a)) s = "tsql_xint(" + s + ", " + std::to_string(ExactScale(a)) + ")";
            return "tsql_to_int(" + s + ", '" + TsqlTypeName(to.base) + "')";
        }
        if (IsExactMoney(to.base)) {
            // A number literal is converted once, when bound.
            if (params_ && !inline_ && IsNumberLiteral(*e.args[0]) && !e.hasStyle) {
                params_->resize(mark);
                return ExactLiteral(*e.args[0], to);
            }
            return ToExact(s, Dt(a) ? Of(SqlBase::Unknown) : a, to);
        }
        if (to.base == SqlBase::Float || to.base == SqlBase::Real) {
            if (IsExact(a)) return Natural(s, a);
            return "tsql_to_float(" + s + ")";
        }
        if (IsDateTime(to.base)) {
            const bool small = to.base == SqlBase::SmallDateTime;
            if (Dt(a)) return small && a.base != SqlBase::SmallDateTime ? "tsql_to_smalldatetime(" + s + ", 0)" : s;
            s = Natural(s, a);
            // A text literal with a literal style is read once, when bound.
            const Expr& v = *e.args[0];
            const Expr* st = e.hasStyle ? e.args[1].get() : nullptr;
            if (!inline_ && v.kind == EK::Literal && v.litKind == LitKind::String && v.literal >= 0 &&
                (!st || (st->kind == EK::Literal && st->litKind == LitKind::Int && st->literal >= 0))) {
                if (params_) params_->resize(params_->size() - (st ? 2 : 1));
                ParamRef p;
                p.literal = v.literal;
                p.style = st ? st->literal : -1;
                p.conv = BindConv::DateTime;
                p.target = Of(small ? SqlBase::SmallDateTime : SqlBase::DateTime);
                params_->push_back(p);
                return "?" + std::to_string(params_->size());
            }
            return std::string(small ? "tsql_to_smalldatetime(" : "tsql_to_datetime(") + s + ", " + style + ")";
        }
        if (IsText(to.base)) {
            int len = to.length;
            if (to.base == SqlBase::Text || to.base == SqlBase::NText) len = -1;
            const bool pad = to.base == SqlBase::Char || to.base == SqlBase::NChar;
            return "tsql_to_text(" + s + ", " + std::to_string(len) + ", " + style + ", " +
                   std::to_string(int(a.base)) + ", " + std::to_string(IsExact(a) ? ExactScale(a) : a.scale) + ", " +
                   (pad ? "1" : "0") + ")";
        }
        Unsupported("conversão para " + TsqlTypeText(to));
    }

    struct FnSpec {
        const char* name;
        int min, max;
    };

    std::string Function(const Expr& e, Scope* sc)
    {
        const std::string& f = e.op;
        const SqlType t = binder_.TypeOf(e);
        std::vector<std::string> a;
        std::vector<SqlType> at;
        auto genArgs = [&] {
            for (const auto& x : e.args) {
                SqlType xt;
                a.push_back(Gen(*x, sc, xt));
                at.push_back(xt);
            }
        };
        auto call = [&](const std::string& fn) {
            std::string s = fn + "(";
            for (std::size_t i = 0; i < a.size(); ++i) s += (i ? ", " : "") + a[i];
            return s + ")";
        };
        if (f == "GETDATE" || f == "SYSDATETIME") {
            CheckArgs(e, 0, 0);
            return "tsql_getdate()";
        }
        if (f == "DATEADD" || f == "DATEDIFF" || f == "DATEPART" || f == "DATENAME") {
            const int n = f == "DATEADD" || f == "DATEDIFF" ? 2 : 1;
            if (int(e.args.size()) != n) Refuse(174, "The " + f + " function requires " + std::to_string(n + 1) + " arguments.");
            genArgs();
            std::string lower = f;
            for (auto& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            std::string s = "tsql_" + lower + "('" + e.datepart + "'";
            for (auto& x : a) s += ", " + x;
            return s + ")";
        }
        if (f == "YEAR" || f == "MONTH" || f == "DAY") {
            CheckArgs(e, 1, 1);
            genArgs();
            std::string lower = f;
            for (auto& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            return call("tsql_" + lower);
        }
        if (f == "COUNT") {
            if (e.star) return "count(*)";
            CheckArgs(e, 1, 1);
            genArgs();
            return std::string("count(") + (e.distinct ? "DISTINCT " : "") + a[0] + ")";
        }
        if (f == "SUM" || f == "AVG") {
            CheckArgs(e, 1, 1);
            genArgs();
            if (at[0].base == SqlBase::Bit)
                Refuse(8117, "Operand data type bit is invalid for " + std::string(f == "SUM" ? "sum" : "avg") + " operator.");
            const std::string distinct = e.distinct ? "DISTINCT " : "";
            const SqlType& x = at[0];
            if (IsExact(x)) {
                const std::string sum = IsNarrowExact(x) ? "sum(" + distinct + a[0] + ")"
                                                         : "tsql_xsum(" + distinct + a[0] + ", " +
                                                               std::to_string(ExactScale(x)) + ")";
                if (f == "SUM") return t.base == SqlBase::Money ? sum : ToExact(sum, DecimalType(38, ExactScale(x)), t);
                return "tsql_x(47, " + sum + ", " + std::to_string(ExactScale(x)) + ", count(" + distinct + a[0] +
                       "), 0, " + std::to_string(ExactScale(t)) + ", " + std::to_string(ExactPrecision(t)) + ", " +
                       std::to_string(ExactKind(t)) + ")";
            }
            std::string lower = f == "SUM" ? "sum" : "avg";
            std::string r = lower + "(" + distinct + a[0] + ")";
            // The average of whole numbers is a whole number on the server; an int sum stays an int.
            if (f == "AVG" && IsInteger(x.base)) r = "CAST(" + r + " AS INTEGER)";
            if (f == "SUM" && t.base == SqlBase::Int) r = "tsql_to_int(" + r + ", 'int')";
            return r;
        }
        if (f == "MIN" || f == "MAX") {
            CheckArgs(e, 1, 1);
            genArgs();
            std::string arg = a[0];
            if ((f == "MIN" || f == "MAX") && TextLike(at[0]) && !IsPlainColumn(*e.args[0]))
                arg += " COLLATE TSQL_CI";
            std::string lower = f;
            for (auto& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            std::string s = lower + "(" + (e.distinct ? "DISTINCT " : "") + arg + ")";
            // The average of whole numbers is a whole number on the server.
            if (f == "AVG" && IsInteger(at[0].base)) s = "CAST(" + s + " AS INTEGER)";
            return s;
        }
        if (f == "ISNULL") {
            CheckArgs(e, 2, 2);
            genArgs();
            // The first argument's type, length included: the replacement is converted (and cut) to it.
            a[1] = Coerce(a[1], at[1], t);
            return call("ifnull");
        }
        if (f == "COALESCE") {
            CheckArgs(e, 1, 100);
            genArgs();
            if (a.size() == 1) return a[0];
            if (IsExact(t) || t.base == SqlBase::Float || t.base == SqlBase::Real)
                for (std::size_t i = 0; i < a.size(); ++i) a[i] = Coerce(a[i], at[i], t);
            return call("coalesce");
        }
        if (f == "NULLIF") {
            CheckArgs(e, 2, 2);
            genArgs();
            if (binder_.Note(e).AnyTexts()) a[1] += " COLLATE TSQL_CI";
            if (IsExact(at[0]) || IsExact(at[1])) {
                const SqlType common = CompareType(at[0], at[1]);
                if (ExactScale(common) == KeptScale(at[0]) && (IsNumeric(at[1].base) || at[1].base == SqlBase::Null)) {
                    a[1] = AtScale(a[1], at[1], ExactScale(common));
                } else {
                    // Compared at the common scale; the first argument comes back as it is.
                    return "CASE WHEN tsql_xcmp(" + a[0] + ", " + std::to_string(KeptScale(at[0])) + ", " + a[1] + ", " +
                           std::to_string(KeptScale(at[1])) + ") = 0 THEN NULL ELSE " + a[0] + " END";
                }
            }
            return call("nullif");
        }
        if (f == "ROUND" || f == "ABS" || f == "FLOOR" || f == "CEILING" || f == "SIGN") {
            const bool round = f == "ROUND";
            CheckArgs(e, round ? 2 : 1, round ? 3 : 1);
            genArgs();
            if (IsExact(at[0])) {
                const std::string x = a[0], sc0 = std::to_string(ExactScale(at[0]));
                if (round)
                    return "tsql_xround(" + x + ", " + sc0 + ", " + a[1] + ", " + (a.size() > 2 ? a[2] : "NULL") + ", " +
                           std::to_string(ExactPrecision(t)) + ", " + std::to_string(ExactKind(t)) + ")";
                // FLOOR and CEILING of a decimal have no decimals left: t holds it.
                const char op = f == "ABS" ? 'a' : f == "SIGN" ? 's' : f == "FLOOR" ? 'f' : 'c';
                return "tsql_xunary(" + std::to_string(int(op)) + ", " + x + ", " + sc0 + ", " +
                       std::to_string(ExactScale(t)) + ", " + std::to_string(ExactPrecision(t)) + ", " +
                       std::to_string(ExactKind(t)) + ")";
            }
            if (round) return call("tsql_round");
            if (f == "ABS") return call("abs");
            if (f == "SIGN") return call("sign");
            return call(f == "FLOOR" ? "tsql_floor" : "tsql_ceiling");
        }
        struct Simple {
            const char* name;
            const char* fn;
            int min, max;
        };
        static constexpr Simple kSimple[] = {
            {"LEN", "tsql_len", 1, 1},
            {"DATALENGTH", "tsql_datalength", 1, 1},
            {"LEFT", "tsql_left", 2, 2},
            {"RIGHT", "tsql_right", 2, 2},
            {"SUBSTRING", "tsql_substring", 3, 3},
            {"CHARINDEX", "tsql_charindex", 2, 3},
            {"UPPER", "tsql_upper", 1, 1},
            {"LOWER", "tsql_lower", 1, 1},
            {"REPLACE", "tsql_replace", 3, 3},
            {"CHAR", "tsql_char", 1, 1},
            {"ASCII", "tsql_ascii", 1, 1},
            {"STR", "tsql_str", 1, 3},
            {"ISNUMERIC", "tsql_isnumeric", 1, 1},
            {"ISDATE", "tsql_isdate", 1, 1},
            {"SPACE", "tsql_space", 1, 1},
            {"REPLICATE", "tsql_replicate", 2, 2},
        };
        for (const auto& sp : kSimple) {
            if (f != sp.name) continue;
            CheckArgs(e, sp.min, sp.max);
            genArgs();
            for (std::size_t i = 0; i < a.size(); ++i) a[i] = Natural(a[i], at[i]);
            return call(sp.fn);
        }
        if (f == "LTRIM" || f == "RTRIM") {
            CheckArgs(e, 1, 1);
            genArgs();
            return (f == "LTRIM" ? "ltrim(" : "rtrim(") + a[0] + ", ' ')";
        }
        if (f == "SCOPE_IDENTITY") {
            CheckArgs(e, 0, 0);
            return "tsql_identity()";
        }
        if (f == "IDENT_CURRENT") {
            CheckArgs(e, 1, 1);
            genArgs();
            return "tsql_ident_current(" + a[0] + ")";
        }
        if (f == "OBJECT_ID") {
            CheckArgs(e, 1, 2);
            genArgs();
            return "tsql_object_id(" + a[0] + ")";
        }
        if (f == "OBJECTPROPERTY") {
            CheckArgs(e, 2, 2);
            genArgs();
            return "tsql_objectproperty(" + a[0] + ", " + a[1] + ")";
        }
        Unsupported("função " + f);
    }

    // ------------------------------------------------------------ stores into typed columns
    std::string WrapStore(const std::string& s, const SqlType& from, const SqlType& to)
    {
        if (from.base == SqlBase::Null) return s;
        const std::string name = "'" + TsqlTypeName(to.base) + "'";
        if (to.base == SqlBase::Bit) return from.base == SqlBase::Bit ? s : "tsql_to_bit(" + s + ")";
        if (IsInteger(to.base)) {
            if (IsInteger(from.base) && Rank(from.base) <= Rank(to.base)) return s;
            if (IsExact(from)) return "tsql_to_int(tsql_xint(" + s + ", " + std::to_string(ExactScale(from)) + "), " + name + ")";
            return "tsql_to_int(" + s + ", " + name + ")";
        }
        // Every exact value stored is rounded to the column's scale and checked against its range.
        if (IsExactMoney(to.base)) return ToExact(s, Dt(from) ? Of(SqlBase::Unknown) : from, to);
        if (to.base == SqlBase::Float || to.base == SqlBase::Real) {
            if (IsExact(from)) return Natural(s, from);
            return Num(from) ? s : "tsql_to_float(" + s + ")";
        }
        if (IsDateTime(to.base)) {
            // A smalldatetime column keeps its range whatever the value comes from.
            if (to.base == SqlBase::SmallDateTime)
                return from.base == SqlBase::SmallDateTime ? s : "tsql_to_smalldatetime(" + Natural(s, from) + ", 0)";
            return Dt(from) ? s : "tsql_to_datetime(" + Natural(s, from) + ", 0)";
        }
        if (IsText(to.base)) {
            const bool unbounded = to.length < 0 || to.base == SqlBase::Text || to.base == SqlBase::NText;
            const bool pad = to.base == SqlBase::Char || to.base == SqlBase::NChar;
            if (Txt(from) && !pad && (unbounded || (from.length > 0 && from.length <= to.length))) return s;
            return "tsql_store_text(" + s + ", " + std::to_string(unbounded ? -1 : to.length) + ", " +
                   std::to_string(int(from.base)) + ", " + std::to_string(IsExact(from) ? ExactScale(from) : from.scale) +
                   ", " + (pad ? "1" : "0") + ")";
        }
        return s;
    }

    std::string Store(const Expr& e, const SqlType& to, Scope* sc)
    {
        if (e.kind == EK::Literal) {
            SqlType lt;
            return EmitLiteral(e, lt, ConvFor(to), to);
        }
        if (e.kind == EK::Unary && e.op == "-" && e.args[0]->kind == EK::Literal &&
            e.args[0]->litKind != LitKind::String && (Num(to) && to.base != SqlBase::Bit)) {
            SqlType lt;
            if (IsExact(to)) return EmitLiteral(*e.args[0], lt, BindConv::Exact, to, true);
            return "(-" + EmitLiteral(*e.args[0], lt, ConvFor(to), to) + ")";
        }
        SqlType t;
        std::string s = Gen(e, sc, t);
        return WrapStore(s, t, to);
    }

    // ------------------------------------------------------------ queries
    std::string NamedSource(const ObjectRef& r, std::string_view alias, Source& src) override
    {
        src.table = r.name;
        return Sql(r) + (alias.empty() ? std::string() : " AS " + Quote(alias));
    }

    static void StarColumns(const Scope& sc, std::string_view qualifier, QueryInfo& info)
    {
        Binder::StarColumns(sc, qualifier, info);
    }

    std::string OrderTerm(const OrderItem& o, Scope* sc, const QueryInfo& result, bool compound)
    {
        const Expr& e = *o.expr;
        std::string s;
        SqlType t;
        if (e.kind == EK::Literal && e.litKind == LitKind::Int) {
            // A position: keep it a number, not a parameter.
            valueDependent_ = true;
            s = std::string(e.raw);
            const long long pos = toks_.literals[std::size_t(e.literal)].i;
            if (pos >= 1 && std::size_t(pos) <= result.cols.size()) t = result.cols[std::size_t(pos - 1)].type;
            return s + (TextLike(t) ? " COLLATE TSQL_CI" : "") + (o.desc ? " DESC" : "");
        }
        bool done = false;
        if (e.kind == EK::Column && e.names.size() == 1 && !e.star) {
            for (const auto& c : result.cols) {
                if (!c.unnamed && EqualsNoCase(c.name, e.names[0])) {
                    t = c.type;
                    s = Quote(e.names[0]);
                    done = true;
                    break;
                }
            }
        }
        if (!done) {
            if (compound && e.kind == EK::Column) {
                s = Quote(e.names.back());
            } else {
                s = Gen(e, sc, t);
            }
        }
        if (TextLike(t)) s += " COLLATE TSQL_CI";
        if (o.desc) s += " DESC";
        return s;
    }

    std::string GenCore(const SelectCore& c, Scope* parent, const std::vector<OrderItem>* orderBy, QueryInfo& info,
                        bool withRowId, std::string* baseTable, bool* baseTemp)
    {
        Scope sc;
        sc.parent = parent;
        std::string from;
        if (!c.from.empty()) FromClause(c.from, sc, from);
        std::string s = c.distinct ? "SELECT DISTINCT " : "SELECT ";
        if (withRowId) {
            const Source& src = sc.sources.front();
            s += Quote(src.alias) + ".rowid AS \"__rowid\", ";
            if (baseTable) *baseTable = src.table;
            if (baseTemp) *baseTemp = src.temp;
        }
        std::vector<std::pair<std::size_t, std::size_t>> spans;
        bool star = false;
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            const SelectItem& it = c.items[i];
            if (i) s += ", ";
            const Expr& e = *it.expr;
            if (e.kind == EK::Star || (e.kind == EK::Column && e.star)) {
                star = true;
                SqlType st;
                s += Gen(e, &sc, st);
                StarColumns(sc, e.kind == EK::Star ? std::string_view() : e.names.back(), info);
                continue;
            }
            SqlType t;
            std::string x = Gen(e, &sc, t);
            if (c.distinct && TextLike(t) && !IsPlainColumn(e)) x += " COLLATE TSQL_CI";
            spans.emplace_back(s.size(), x.size());
            s += x;
            ResultCol rc;
            rc.type = t;
            if (it.hasAlias) {
                if (it.aliasIsValue) valueDependent_ = true;
                s += " AS " + Quote(it.alias);
                rc.name = std::string(it.alias);
            } else if (e.kind == EK::Column) {
                rc.name = std::string(e.names.back());
            } else {
                rc.unnamed = true;
                // Keep the engine from naming it after its own text.
                s += " AS " + Quote("");
            }
            info.cols.push_back(std::move(rc));
        }
        if (!star) info.spans = std::move(spans);
        if (!from.empty()) s += " FROM " + from;
        if (c.where) {
            SqlType wt;
            whereAliases_.push_back(&c.items);
            std::string where;
            try {
                where = Gen(*c.where, &sc, wt);
            } catch (...) {
                whereAliases_.pop_back();
                throw;
            }
            whereAliases_.pop_back();
            s += " WHERE " + where;
            if (c.planChoice && !from.empty())
                planCount_ = "SELECT count(*) FROM (SELECT 1 FROM " + from + " WHERE " + where + " LIMIT " +
                             std::to_string(kPlanBudget) + ")";
        }
        if (!c.groupBy.empty()) {
            s += " GROUP BY ";
            for (std::size_t i = 0; i < c.groupBy.size(); ++i) {
                SqlType gt;
                if (i) s += ", ";
                s += Gen(*c.groupBy[i], &sc, gt);
                if (TextLike(gt) && !IsPlainColumn(*c.groupBy[i])) s += " COLLATE TSQL_CI";
            }
        }
        if (c.having) {
            SqlType ht;
            s += " HAVING " + Gen(*c.having, &sc, ht);
        }
        if (orderBy && !orderBy->empty()) {
            s += " ORDER BY ";
            for (std::size_t i = 0; i < orderBy->size(); ++i) {
                if (i) s += ", ";
                s += OrderTerm((*orderBy)[i], &sc, info, false);
            }
        }
        if (c.top) {
            SqlType tt;
            s += " LIMIT " + Gen(*c.top, parent, tt);
        }
        return s;
    }

    std::string GenTerm(const QueryTerm& term, Scope* parent, QueryInfo& info, bool compound)
    {
        if (term.nested) {
            std::string inner = GenQuery(*term.nested, parent, info, false);
            return compound ? "SELECT * FROM (" + inner + ")" : inner;
        }
        std::string s = GenCore(*term.core, parent, nullptr, info, false, nullptr, nullptr);
        // A branch of a UNION keeps its own TOP.
        if (compound && term.core->top) return "SELECT * FROM (" + s + ")";
        return s;
    }

    std::string GenQuery(const Query& q, Scope* parent, QueryInfo& info, bool topLevel, Step* step = nullptr)
    {
        if (q.terms.size() == 1 && q.terms[0].core) {
            const bool rowId = topLevel && opts_.withRowId && IsSingleTable(*q.terms[0].core);
            return GenCore(*q.terms[0].core, parent, &q.orderBy, info, rowId, step ? &step->baseTable : nullptr,
                           step ? &step->baseTemp : nullptr);
        }
        const bool compound = q.terms.size() > 1;
        std::vector<std::string> terms;
        std::vector<QueryInfo> infos(q.terms.size());
        for (std::size_t i = 0; i < q.terms.size(); ++i) terms.push_back(GenTerm(q.terms[i], parent, infos[i], compound));
        UnionTypes(terms, infos);
        info = std::move(infos[0]);
        std::string s;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            if (i) s += " " + q.setOps[i - 1] + " ";
            s += terms[i];
        }
        if (!q.orderBy.empty()) {
            s += " ORDER BY ";
            for (std::size_t i = 0; i < q.orderBy.size(); ++i) {
                if (i) s += ", ";
                const std::size_t pos = q.terms[0].core ? UnionOrderPosition(*q.orderBy[i].expr, *q.terms[0].core) : 0;
                if (pos) {
                    // Named as the first branch writes it: the server matches it to that column.
                    const SqlType t = pos <= info.cols.size() ? info.cols[pos - 1].type : SqlType{};
                    s += std::to_string(pos) + (TextLike(t) ? " COLLATE TSQL_CI" : "") +
                         (q.orderBy[i].desc ? " DESC" : "");
                } else {
                    s += OrderTerm(q.orderBy[i], nullptr, info, true);
                }
            }
        }
        return s;
    }

    // The 1-based position of the first branch's unaliased column that an ORDER BY term of a UNION
    // names by the same qualified name; 0 when there is none (or a star makes positions unknown).
    static std::size_t UnionOrderPosition(const Expr& e, const SelectCore& first)
    {
        if (e.kind != EK::Column || e.star || e.names.size() < 2) return 0;
        for (const auto& item : first.items)
            if (!item.expr || item.expr->kind == EK::Star || item.expr->star) return 0;
        for (std::size_t i = 0; i < first.items.size(); ++i) {
            const SelectItem& item = first.items[i];
            const Expr& c = *item.expr;
            if (item.hasAlias || c.kind != EK::Column || c.names.size() != e.names.size()) continue;
            bool same = true;
            for (std::size_t k = 0; k < c.names.size() && same; ++k) same = EqualsNoCase(c.names[k], e.names[k]);
            if (same) return i + 1;
        }
        return 0;
    }

    // A UNION column takes the dominant type of its branches, as a CASE does, and each branch's
    // numbers are converted to it: exact values are kept scaled, so a whole number in the first branch
    // would otherwise read a later branch's 0.012 as 12.
    void UnionTypes(std::vector<std::string>& terms, std::vector<QueryInfo>& infos)
    {
        const std::size_t n = infos[0].cols.size();
        for (const auto& ti : infos)
            if (ti.cols.size() != n || ti.spans.size() != n) return;
        for (std::size_t col = 0; col < n; ++col) {
            SqlType to = infos[0].cols[col].type;
            for (std::size_t i = 1; i < infos.size(); ++i) to = Dominant(to, infos[i].cols[col].type);
            if (!(IsExact(to) || to.base == SqlBase::Float || to.base == SqlBase::Real)) continue;
            for (std::size_t i = 0; i < infos.size(); ++i) {
                auto& [at, length] = infos[i].spans[col];
                const std::string x = Coerce(terms[i].substr(at, length), infos[i].cols[col].type, to);
                terms[i].replace(at, length, x);
                // The later columns' expressions moved with it.
                for (std::size_t later = col + 1; later < n; ++later) infos[i].spans[later].first += x.size() - length;
                length = x.size();
            }
            infos[0].cols[col].type = to;
        }
    }

    static bool IsSingleTable(const SelectCore& c) { return Binder::IsSingleTable(c); }

    // ------------------------------------------------------------ statements
    std::string Condition(const Expr& e, Scope* sc) override
    {
        SqlType ct;
        return Gen(e, sc, ct);
    }

    std::string SubQuery(const Query& q, Scope* parent, QueryInfo& qi) override { return GenQuery(q, parent, qi, false); }

    // The engine keeps no type for a computed column of a view: the types seen here go along in the
    // view's text, for the fields and the statements that read the view.
    void ViewTypes(const QueryInfo& qi, std::string& sql) override
    {
        if (!qi.complete || qi.cols.empty()) return;
        sql += " /*lumeno:types ";
        for (std::size_t i = 0; i < qi.cols.size(); ++i) {
            const SqlType& t = qi.cols[i].type;
            const bool known = t.base != SqlBase::Unknown && t.base != SqlBase::Null;
            sql += (i ? "|" : "") + (known ? TsqlTypeText(t) : std::string("?"));
        }
        sql += "*/";
    }

    std::string DropName(const ObjectRef& r) override { return Sql(r); }

    void CreateIndex(const Stmt& s, std::vector<Step>& out) override
    {
        Step st;
        st.ddl = true;
        ObjectRef r = ResolveObject(s.target);
        st.sql = std::string("CREATE ") + (s.uniqueIndex ? "UNIQUE " : "") + "INDEX " + (r.temp ? "temp." : "") +
                 Quote(r.name + "$" + std::string(s.indexName)) + " ON " + Quote(r.name) + " (";
        for (std::size_t i = 0; i < s.columns.size(); ++i) st.sql += (i ? ", " : "") + Quote(s.columns[i]);
        st.sql += ")";
        out.push_back(std::move(st));
    }

    void AlterAdd(const Stmt& s, std::vector<Step>& out) override
    {
        ObjectRef r = ResolveObject(s.target);
        auto info = RequireTable(r);
        for (const auto& c : s.columnDefs) {
            Step st;
            st.ddl = true;
            Inline guard(*this);
            params_ = &st.params;
            if (c.type.identity) Unsupported("ALTER TABLE ADD de coluna IDENTITY");
            st.sql = "ALTER TABLE " + Sql(r) + " ADD COLUMN " + ColumnSql(c, false, info.get());
            out.push_back(std::move(st));
        }
    }

    // Every transaction of this engine is begun as the catalog's one writer: a lock taken inside one
    // has nothing left to keep apart.
    void AppLock(const Stmt&, std::vector<Step>&) override {}

    void Truncate(const Stmt& s, std::vector<Step>& out) override
    {
        ObjectRef r = ResolveObject(s.target);
        auto info = RequireTable(r);
        Step st;
        st.sql = "DELETE FROM " + Sql(r);
        out.push_back(std::move(st));
        if (info->identity >= 0) {
            Step reset;
            reset.sql = std::string("DELETE FROM ") + (r.temp ? "temp." : "main.") + "sqlite_sequence WHERE name = " +
                        QuoteText(r.name);
            out.push_back(std::move(reset));
        }
    }

    void Select(const Stmt& s, std::vector<Step>& out) override
    {
        Step st;
        params_ = &st.params;
        const SelectCore* first = s.query->terms[0].core.get();
        if (first && !first->into.empty()) {
            if (s.query->terms.size() > 1) Unsupported("SELECT INTO com UNION");
            ObjectRef r = ResolveObject(first->into);
            st.kind = StepKind::SelectInto;
            st.target = r.name;
            st.targetTemp = r.temp;
            st.ddl = true;
            QueryInfo qi;
            st.sql = GenQuery(*s.query, nullptr, qi, false);
            Hints(qi, st);
            out.push_back(std::move(st));
            return;
        }
        QueryInfo qi;
        planCount_.clear();
        st.sql = GenQuery(*s.query, nullptr, qi, true, &st);
        // The engine's transactions already hold its one write lock; the read still counts as a write.
        st.locksRows = Binder::LocksRows(*s.query);
        st.returnsRows = true;
        PlanForms(st);
        Hints(qi, st);
        out.push_back(std::move(st));
    }

    // A listing whose criterion may drive the read or test each row: the written form drives it
    // (sql), the walked form reads in the listed order with the criterion as a test (walkedSql),
    // and countSql counts the criterion's rows up to the budget that decides between them.
    void PlanForms(Step& st)
    {
        if (st.sql.find(kPlanMark) == std::string::npos) return;
        auto replaced = [](std::string text, const char* with) {
            for (std::size_t at = text.find(kPlanMark); at != std::string::npos; at = text.find(kPlanMark, at))
                text.replace(at, 1, with);
            return text;
        };
        if (!planCount_.empty()) {
            st.walkedSql = replaced(st.sql, "+");
            st.countSql = replaced(planCount_, "");
            st.planBudget = kPlanBudget;
        }
        st.sql = replaced(st.sql, "");
        planCount_.clear();
    }

    void Insert(const Stmt& s, std::vector<Step>& out) override
    {
        ObjectRef r = ResolveObject(s.target);
        auto info = RequireTable(r);
        if (info->isView) Unsupported("INSERT numa vista");
        Step st;
        params_ = &st.params;
        st.insertTable = info->name;
        st.insertTemp = r.temp;
        st.tableHasIdentity = info->identity >= 0;
        const std::vector<const ColumnInfo*> cols = Binder::InsertColumns(*info, s, st.explicitIdentity);
        std::string colList;
        for (std::size_t i = 0; i < cols.size(); ++i) colList += (i ? ", " : "") + Quote(cols[i]->name);
        const std::string target = Sql(r);
        if (s.defaultValues) {
            st.sql = "INSERT INTO " + target + " DEFAULT VALUES";
        } else if (!s.values.empty()) {
            st.sql = "INSERT INTO " + target + " (" + colList + ") VALUES ";
            for (std::size_t row = 0; row < s.values.size(); ++row) {
                const auto& vals = s.values[row];
                Binder::CheckValueCount(vals.size(), cols.size());
                st.sql += row ? ", (" : "(";
                for (std::size_t i = 0; i < vals.size(); ++i) {
                    if (i) st.sql += ", ";
                    st.sql += Store(*vals[i], cols[i]->type, nullptr);
                }
                st.sql += ")";
            }
        } else {
            QueryInfo qi;
            std::string src = GenQuery(*s.query, nullptr, qi, false);
            bool needs = !qi.complete || qi.cols.size() != cols.size();
            std::vector<std::string> conv;
            for (std::size_t i = 0; !needs && i < cols.size(); ++i) {
                std::string name = "\"__src\"." + Quote("c" + std::to_string(i));
                std::string w = WrapStore(name, qi.cols[i].type, cols[i]->type);
                if (w != name) needs = true;
            }
            if (!needs) {
                st.sql = "INSERT INTO " + target + " (" + colList + ") " + src;
            } else {
                std::string names, sel;
                for (std::size_t i = 0; i < cols.size(); ++i) {
                    const std::string cn = Quote("c" + std::to_string(i));
                    names += (i ? ", " : "") + cn;
                    const SqlType from = i < qi.cols.size() ? qi.cols[i].type : SqlType{};
                    sel += (i ? ", " : "") + WrapStore("\"__src\"." + cn, from, cols[i]->type);
                }
                st.sql = "WITH \"__src\" (" + names + ") AS (" + src + ") INSERT INTO " + target + " (" + colList +
                         ") SELECT " + sel + " FROM \"__src\"";
            }
        }
        out.push_back(std::move(st));
    }

    // The changed table as a source of the statement's own scope.
    static Source TargetSource(const TargetRef& tr, std::shared_ptr<const TableInfo> info)
    {
        Source src;
        src.alias = tr.table.name;
        src.table = tr.table.name;
        src.info = std::move(info);
        return src;
    }

    void Update(const Stmt& s, std::vector<Step>& out) override
    {
        Step st;
        params_ = &st.params;
        TargetRef tr = Binder::ResolveTarget(s);
        auto info = RequireTable(tr.table);
        if (info->isView) Unsupported("UPDATE numa vista");
        const auto sets = Binder::Assignments(*info, s);
        const std::string target = Sql(tr.table);
        if (s.from.empty()) {
            Scope sc;
            sc.sources.push_back(TargetSource(tr, info));
            st.sql = "UPDATE " + target + " SET ";
            for (std::size_t i = 0; i < sets.size(); ++i) {
                if (i) st.sql += ", ";
                st.sql += Quote(sets[i].first->name) + " = " + Store(*sets[i].second, sets[i].first->type, &sc);
            }
            if (s.where) {
                SqlType wt;
                st.sql += " WHERE " + Gen(*s.where, &sc, wt);
            }
        } else {
            // The rows to change and their new values come from the T-SQL FROM, matched by row id.
            Scope sc;
            std::string from;
            if (!tr.inFrom) {
                sc.sources.push_back(TargetSource(tr, info));
                from = target + ", ";
            }
            FromClause(s.from, sc, from);
            std::string inner = "SELECT " + Quote(tr.qualifier) + ".rowid AS \"__rid\"";
            std::string assign;
            for (std::size_t i = 0; i < sets.size(); ++i) {
                const std::string cn = Quote("c" + std::to_string(i));
                inner += ", " + Store(*sets[i].second, sets[i].first->type, &sc) + " AS " + cn;
                assign += (i ? ", " : "") + Quote(sets[i].first->name) + " = \"__u\"." + cn;
            }
            inner += " FROM " + from;
            if (s.where) {
                SqlType wt;
                inner += " WHERE " + Gen(*s.where, &sc, wt);
            }
            st.sql = "UPDATE " + target + " SET " + assign + " FROM (" + inner + ") AS \"__u\" WHERE " +
                     Quote(tr.table.name) + ".rowid = \"__u\".\"__rid\"";
        }
        out.push_back(std::move(st));
    }

    void Delete(const Stmt& s, std::vector<Step>& out) override
    {
        Step st;
        params_ = &st.params;
        TargetRef tr = Binder::ResolveTarget(s);
        auto info = RequireTable(tr.table);
        if (info->isView) Unsupported("DELETE numa vista");
        const std::string target = Sql(tr.table);
        if (s.from.empty()) {
            Scope sc;
            sc.sources.push_back(TargetSource(tr, info));
            st.sql = "DELETE FROM " + target;
            if (s.where) {
                SqlType wt;
                st.sql += " WHERE " + Gen(*s.where, &sc, wt);
            }
        } else {
            Scope sc;
            std::string from;
            if (!tr.inFrom) {
                sc.sources.push_back(TargetSource(tr, info));
                from = target + ", ";
            }
            FromClause(s.from, sc, from);
            std::string inner = "SELECT " + Quote(tr.qualifier) + ".rowid FROM " + from;
            if (s.where) {
                SqlType wt;
                inner += " WHERE " + Gen(*s.where, &sc, wt);
            }
            st.sql = "DELETE FROM " + target + " WHERE rowid IN (" + inner + ")";
        }
        out.push_back(std::move(st));
    }

    std::string ColumnSql(const ColumnDef& c, bool forcePkNotNull, const TableInfo*)
    {
        std::string s = Quote(c.name) + " " + EngineDeclaredType(c.type);
        if (c.type.identity) return s + " PRIMARY KEY AUTOINCREMENT";
        if (c.notNull || forcePkNotNull) s += " NOT NULL";
        if (IsText(c.type.base)) s += " COLLATE " + (c.collate.empty() ? std::string("TSQL_CI") : c.collate);
        if (c.defaultExpr) {
            // The T-SQL goes along, for an ALTER COLUMN to convert the default as it converts the values.
            s += " DEFAULT " + KeptDefaultComment(c.defaultText);
            SqlType dt;
            if (c.defaultExpr->kind == EK::Literal)
                s += " (" + EmitLiteral(*c.defaultExpr, dt, ConvFor(c.type), c.type) + ")";
            else
                s += " (" + Gen(*c.defaultExpr, nullptr, dt) + ")";
        }
        return s;
    }

    // The engine keeps no ALTER COLUMN: the session rewrites the column's definition and converts
    // its values as a CAST to the new type would, refusing the whole change on the first value
    // that does not convert.
    void AlterColumn(const Stmt& s, std::vector<Step>& out) override
    {
        ObjectRef r = ResolveObject(s.target);
        auto info = RequireTable(r);
        const ColumnDef& c = s.columnDefs.front();
        const ColumnInfo* old = Binder::AlteredColumn(*info, s, r.name);
        Step st;
        st.kind = StepKind::AlterColumn;
        st.ddl = true;
        st.target = info->name;
        st.targetTemp = r.temp;
        st.column = old->name;
        st.on = c.notNull;
        st.columnHead = Quote(old->name) + " " + EngineDeclaredType(c.type);
        if (c.notNull) st.columnHead += " NOT NULL";
        if (IsText(c.type.base)) st.columnHead += " COLLATE " + (c.collate.empty() ? std::string("TSQL_CI") : c.collate);
        SqlType from = old->type;
        from.identity = false;
        if (!(from == c.type)) {
            SqlType to = c.type;
            const bool bounded = (to.base == SqlBase::VarChar || to.base == SqlBase::NVarChar) && to.length > 0;
            if (bounded) {
                st.maxLength = to.length;
                to.length = -1; // a longer value is refused, never cut
            }
            ColumnCast cc = CastOfColumn(info, c.name, to);
            st.sql = Converted(cc);
            st.columnDefault = KeptDefaultAs(*old, to);
        }
        out.push_back(std::move(st));
    }

    // A value converted as a CAST to the new type would, with its values written in.
    std::string Converted(ColumnCast& cc)
    {
        Inline guard(*this);
        std::vector<ParamRef> none;
        params_ = &none;
        binder_.BindExpr(cc.cast, &cc.scope);
        std::string sql = Cast(cc.cast, &cc.scope);
        if (!none.empty()) Unsupported("ALTER COLUMN");
        return sql;
    }

    std::unique_ptr<Printer> ForText(std::string_view src, const TokenList& toks) override
    {
        return std::make_unique<Writer>(src, toks, binder_.Schema(), opts_);
    }

    std::string DefaultConversion(ColumnCast& cc, const SqlType&) override { return Converted(cc); }

    void CreateTable(const Stmt& s, std::vector<Step>& out) override
    {
        ObjectRef r = ResolveObject(s.target);
        Step st;
        st.ddl = true;
        Inline guard(*this);
        params_ = &st.params;
        const int identityCol = Binder::IdentityColumn(s, r.name);
        // Primary key columns are never null; with an identity the identity is the key and any
        // other declared key becomes a unique constraint.
        std::vector<std::string_view> pkCols;
        for (const auto& c : s.columnDefs)
            if (c.primaryKey && !c.type.identity) pkCols.push_back(c.name);
        for (const auto& k : s.constraints)
            if (k.kind == TableConstraint::PrimaryKey) pkCols.insert(pkCols.end(), k.columns.begin(), k.columns.end());
        auto isPk = [&](std::string_view n) {
            for (auto p : pkCols)
                if (EqualsNoCase(p, n)) return true;
            return false;
        };
        Scope sc;
        Source self;
        auto info = std::make_shared<TableInfo>();
        for (const auto& c : s.columnDefs) info->columns.push_back({std::string(c.name), c.type, c.notNull});
        self.info = info;
        self.alias = r.name;
        sc.sources.push_back(self);
        std::string sql = std::string("CREATE ") + (r.temp ? "TEMP " : "") + "TABLE " + Quote(r.name) + " (";
        std::vector<std::string> parts;
        for (const auto& c : s.columnDefs) {
            std::string def = ColumnSql(c, isPk(c.name), nullptr);
            if (!c.type.identity) {
                if (c.unique) def += " UNIQUE";
                if (c.check) {
                    SqlType ct;
                    def += " CHECK (" + Gen(*c.check, &sc, ct) + ")";
                }
                if (!c.refTable.empty()) {
                    def += " REFERENCES " + Quote(ResolveObject(c.refTable).name);
                    if (!c.refColumn.empty()) def += " (" + Quote(c.refColumn) + ")";
                }
            }
            parts.push_back(def);
        }
        std::vector<std::string_view> keyCols;
        for (const auto& c : s.columnDefs)
            if (c.primaryKey && !c.type.identity) keyCols.push_back(c.name);
        for (const auto& k : s.constraints) {
            auto list = [&](const std::vector<std::string_view>& cols) {
                std::string l;
                for (std::size_t i = 0; i < cols.size(); ++i) l += (i ? ", " : "") + Quote(cols[i]);
                return l;
            };
            switch (k.kind) {
            case TableConstraint::PrimaryKey:
                if (identityCol >= 0 && k.columns.size() == 1 &&
                    EqualsNoCase(k.columns[0], s.columnDefs[std::size_t(identityCol)].name))
                    break;
                parts.push_back((identityCol >= 0 ? "UNIQUE (" : "PRIMARY KEY (") + list(k.columns) + ")");
                keyCols.clear();
                break;
            case TableConstraint::Unique: parts.push_back("UNIQUE (" + list(k.columns) + ")"); break;
            case TableConstraint::ForeignKey: {
                ObjectRef ref = ResolveObject(k.refTable);
                std::string fk = "FOREIGN KEY (" + list(k.columns) + ") REFERENCES " + Quote(ref.name);
                if (!k.refColumns.empty()) fk += " (" + list(k.refColumns) + ")";
                parts.push_back(fk);
                break;
            }
            case TableConstraint::Check: {
                SqlType ct;
                parts.push_back("CHECK (" + Gen(*k.check, &sc, ct) + ")");
                break;
            }
            }
        }
        if (keyCols.size() == 1 && identityCol < 0) {
            // Column-level key: written as a table constraint so "int" keys never become the row id.
            std::string l = Quote(keyCols[0]);
            parts.push_back("PRIMARY KEY (" + l + ")");
        } else if (keyCols.size() == 1 && identityCol >= 0) {
            parts.push_back("UNIQUE (" + Quote(keyCols[0]) + ")");
        }
        for (std::size_t i = 0; i < parts.size(); ++i) sql += (i ? ", " : "") + parts[i];
        sql += ")";
        st.sql = sql;
        out.push_back(std::move(st));
        if (identityCol >= 0 && s.columnDefs[std::size_t(identityCol)].identitySeed != 1) {
            Step seed;
            seed.ddl = true;
            seed.sql = std::string("INSERT INTO ") + (r.temp ? "temp." : "main.") + "sqlite_sequence (name, seq) VALUES (" +
                       QuoteText(r.name) + ", " +
                       std::to_string(s.columnDefs[std::size_t(identityCol)].identitySeed - 1) + ")";
            out.push_back(std::move(seed));
        }
    }
};

} // namespace

namespace {

bool QualifiedColumn(const Expr& e) { return e.kind == EK::Column && !e.star && e.names.size() == 2; }

// The WHERE terms joined by AND, as slots that may be replaced.
void AndTerms(ExprPtr& slot, std::vector<ExprPtr*>& out)
{
    if (slot->kind == EK::Binary && slot->op == "AND") {
        for (ExprPtr& a : slot->args) AndTerms(a, out);
        return;
    }
    out.push_back(&slot);
}

// EXISTS (SELECT … FROM t WHERE t.k = outer.k [AND …]) as outer.k IN (SELECT t.k FROM t [WHERE …]):
// among the AND terms of a WHERE both keep the same rows (a row where a matching row exists, never
// one whose key is Null), and the engine can read the IN form from either side.
bool ExistsAsIn(ExprPtr& slot)
{
    Expr& e = *slot;
    if (e.kind != EK::Exists || e.negated || !e.query) return false;
    Query& q = *e.query;
    if (q.terms.size() != 1 || !q.terms[0].core || !q.orderBy.empty()) return false;
    SelectCore& c = *q.terms[0].core;
    if (c.distinct || c.top || !c.into.empty() || c.from.size() != 1 || c.from[0]->kind != TableSource::Named ||
        !c.groupBy.empty() || c.having || !c.where)
        return false;
    const std::string_view inner = c.from[0]->alias.empty() ? c.from[0]->Name() : c.from[0]->alias;
    std::vector<ExprPtr*> terms;
    AndTerms(c.where, terms);
    for (std::size_t k = 0; k < terms.size(); ++k) {
        Expr& eq = **terms[k];
        if (eq.kind != EK::Binary || eq.op != "=" || eq.args.size() != 2 || !QualifiedColumn(*eq.args[0]) ||
            !QualifiedColumn(*eq.args[1]))
            continue;
        const bool leftInner = EqualsNoCase(eq.args[0]->names[0], inner);
        const bool rightInner = EqualsNoCase(eq.args[1]->names[0], inner);
        if (leftInner == rightInner) continue;
        ExprPtr innerCol = std::move(eq.args[leftInner ? 0 : 1]);
        ExprPtr outerCol = std::move(eq.args[leftInner ? 1 : 0]);
        auto in = std::make_unique<Expr>(EK::In);
        in->pos = e.pos;
        in->parenthesized = true;
        in->depth = std::max(outerCol->depth, innerCol->depth) + 1;
        in->args.push_back(std::move(outerCol));
        c.items.clear();
        SelectItem item;
        item.expr = std::move(innerCol);
        c.items.push_back(std::move(item));
        if (terms.size() == 1) {
            c.where.reset();
        } else {
            // The equality leaves the chain it stood in.
            std::vector<ExprPtr*> rest;
            for (std::size_t j = 0; j < terms.size(); ++j)
                if (j != k) rest.push_back(terms[j]);
            auto chain = std::make_unique<Expr>(EK::Binary);
            chain->op = "AND";
            chain->pos = c.where->pos;
            chain->parenthesized = true;
            for (ExprPtr* r : rest) {
                chain->depth = std::max(chain->depth, (*r)->depth + 1);
                chain->args.push_back(std::move(*r));
            }
            c.where = std::move(chain);
        }
        in->query = std::move(e.query);
        slot = std::move(in);
        return true;
    }
    return false;
}

void PlanCriteria(SelectCore& c, bool listing);

void PlanSources(std::vector<SourcePtr>& from)
{
    for (SourcePtr& src : from) {
        if (!src) continue;
        if (src->kind == TableSource::Derived && src->query && src->query->terms.size() == 1 &&
            src->query->terms[0].core)
            PlanCriteria(*src->query->terms[0].core, false);
        if (src->kind == TableSource::Join) {
            std::vector<SourcePtr> sides;
            sides.push_back(std::move(src->left));
            sides.push_back(std::move(src->right));
            PlanSources(sides);
            src->left = std::move(sides[0]);
            src->right = std::move(sides[1]);
        }
    }
}

// The WHERE terms of a SELECT (and of the derived tables it reads) that the engine may read from
// either side; in a listing (ordered, neither grouped nor cut), IN terms are marked for the choice.
void PlanCriteria(SelectCore& c, bool listing)
{
    PlanSources(c.from);
    if (!c.where || !c.into.empty()) return;
    std::vector<ExprPtr*> terms;
    AndTerms(c.where, terms);
    const bool choice = listing && !c.distinct && !c.top && c.groupBy.empty() && !c.having;
    for (ExprPtr* t : terms) {
        ExistsAsIn(*t);
        Expr& e = **t;
        if (choice && e.kind == EK::In && e.query && !e.negated) {
            e.planChoice = true;
            c.planChoice = true;
        }
    }
}

// ---- Outer joins the WHERE makes inner

bool Named(const std::vector<std::string_view>& names, std::string_view name)
{
    for (std::string_view n : names)
        if (EqualsNoCase(n, name)) return true;
    return false;
}

// The tables whose columns a comparison reads as they stand: a row where such a column is Null
// never passes it (a comparison with NULL written out is left alone).
void Compared(const Expr& e, std::vector<std::string_view>& out)
{
    if (e.kind != EK::Binary || e.args.size() != 2) return;
    const std::string& op = e.op;
    if (op != "=" && op != "<>" && op != "!=" && op != "<" && op != ">" && op != "<=" && op != ">=" && op != "!<" &&
        op != "!>")
        return;
    for (const ExprPtr& a : e.args)
        if (a->kind == EK::Null) return;
    for (const ExprPtr& a : e.args)
        if (QualifiedColumn(*a) && !Named(out, a->names[0])) out.push_back(a->names[0]);
}

// The joins of a FROM item and the names its tables go by; false when it holds a RIGHT or FULL join.
bool Joins(TableSource& ts, std::vector<TableSource*>& joins, std::vector<std::string_view>& names)
{
    switch (ts.kind) {
    case TableSource::Named: names.push_back(ts.alias.empty() ? ts.Name() : ts.alias); return true;
    case TableSource::Derived: names.push_back(ts.alias); return true;
    case TableSource::Join:
        if (ts.joinType == "RIGHT" || ts.joinType == "FULL") return false;
        if (!ts.left || !ts.right || !Joins(*ts.left, joins, names) || !Joins(*ts.right, joins, names)) return false;
        joins.push_back(&ts);
        return true;
    }
    return false;
}

// A LEFT JOIN whose added rows (all Null) the WHERE would drop anyway is an inner join, as the server
// reads it: a comparison on one of its table's columns, or on a table whose join needs a match in it
// (a.x = b.y in the ON of a join the WHERE already holds to). The engine may then read the tables
// in any order, from the one the WHERE narrows first.
void InnerWhereRequired(SelectCore& c)
{
    if (!c.where) return;
    std::vector<TableSource*> joins;
    std::vector<std::string_view> names;
    for (SourcePtr& src : c.from)
        if (!src || !Joins(*src, joins, names)) return;
    if (joins.empty()) return;
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t k = i + 1; k < names.size(); ++k)
            if (names[i].empty() || EqualsNoCase(names[i], names[k])) return;
    std::vector<std::string_view> required;
    std::vector<ExprPtr*> terms;
    AndTerms(c.where, terms);
    for (ExprPtr* t : terms) Compared(**t, required);
    const auto RightName = [](const TableSource& j) {
        return j.right->kind == TableSource::Named ? (j.right->alias.empty() ? j.right->Name() : j.right->alias)
                                                   : std::string_view();
    };
    for (bool grew = true; grew;) {
        grew = false;
        for (TableSource* j : joins) {
            if (!j->on || (j->joinType != "INNER" && !Named(required, RightName(*j)))) continue;
            std::vector<ExprPtr*> on;
            AndTerms(j->on, on);
            const std::size_t before = required.size();
            for (ExprPtr* t : on) Compared(**t, required);
            grew = grew || required.size() != before;
        }
    }
    for (TableSource* j : joins)
        if (j->joinType == "LEFT" && j->right->kind == TableSource::Named && Named(required, RightName(*j)))
            j->joinType = "INNER";
}

} // namespace

std::unique_ptr<Printer> MakeSqlitePrinter(std::string_view src, const TokenList& toks, SchemaProvider* schema,
                                           const TranslateOptions& opts)
{
    return std::make_unique<Writer>(src, toks, schema, opts);
}

Template WriteBatch(std::string_view source, const TokenList& tokens, SchemaProvider* schema,
                    const TranslateOptions& options, Dialect dialect)
{
    if (dialect == Dialect::Postgres) {
        std::vector<StmtPtr> stmts = ParseBatch(tokens, source);
        return MakePgPrinter(source, tokens, schema, options)->Run(stmts);
    }
    std::vector<StmtPtr> stmts = ParseBatch(tokens, source);
    // (A text holding the mark itself is written as it stands.)
    if (source.find(kPlanMark) == std::string_view::npos)
    for (StmtPtr& s : stmts) {
        if (s && s->kind == SK::Select && s->query && s->query->terms.size() == 1 && s->query->terms[0].core)
            PlanCriteria(*s->query->terms[0].core, !s->query->orderBy.empty());
        // Only where the order of the rows is the query's own (an ORDER BY, or the sort a UNION
        // makes): a free order would follow the new reading order.
        if (s && s->kind == SK::Select && s->query &&
            (!s->query->orderBy.empty() ||
             (!s->query->setOps.empty() &&
              std::all_of(s->query->setOps.begin(), s->query->setOps.end(), [](const std::string& op) { return op == "UNION"; }))))
            for (QueryTerm& term : s->query->terms)
                if (term.core && term.core->into.empty()) InnerWhereRequired(*term.core);
    }
    return MakeSqlitePrinter(source, tokens, schema, options)->Run(stmts);
}

} // namespace db::tsql
