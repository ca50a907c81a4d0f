#include "platform/db/sqlite/Functions.h"

#include "platform/core/DateFunctions.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"
#include "platform/db/SqlType.h"
#include "platform/db/tsql/TextCompare.h"
#include "platform/db/tsql/Values.h"

#include <sqlite3.h>

#include <cerrno>

#include <climits>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string_view>

namespace db::sqlite {

using namespace db::tsql;

namespace {

SessionState* State(sqlite3_context* ctx) { return static_cast<SessionState*>(sqlite3_user_data(ctx)); }

void Fail(sqlite3_context* ctx, long native, const std::string& message)
{
    State(ctx)->pendingNative = native;
    sqlite3_result_error(ctx, message.c_str(), int(message.size()));
}

std::string_view TextOf(sqlite3_value* v)
{
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, std::size_t(sqlite3_value_bytes(v))) : std::string_view();
}

void ResultText(sqlite3_context* ctx, const std::string& s)
{
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

void ResultMoment(sqlite3_context* ctx, const Moment& m)
{
    char text[kCanonicalRoom];
    sqlite3_result_text(ctx, text, int(CanonicalText(m, text)), SQLITE_TRANSIENT);
}

bool AnyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// A value read as a date: the stored text, any text the server reads as a date, or a number of days.
Moment MomentOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return MomentFromDays(double(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return MomentFromDays(sqlite3_value_double(v));
    default: {
        const std::string_view t = TextOf(v);
        Moment m;
        if (ParseCanonical(t, m)) return m;
        return ParseDateTime(t, 0);
    }
    }
}

bool IsCanonical(sqlite3_value* v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    Moment m;
    return ParseCanonical(TextOf(v), m);
}

// Number of a value: kind 1 integer, 2 real. A text is read as the other operand's kind.
struct Number {
    bool real = false;
    std::int64_t i = 0;
    double d = 0;
    double Value() const { return real ? d : double(i); }
};

Number NumberOf(sqlite3_value* v, bool asReal)
{
    Number n;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: n.i = sqlite3_value_int64(v); break;
    case SQLITE_FLOAT:
        n.real = true;
        n.d = sqlite3_value_double(v);
        break;
    default: {
        const std::string_view t = TextOf(v);
        if (asReal) {
            n.real = true;
            n.d = TextToNumber(t, "numeric");
        } else {
            long long x;
            if (TryTextToInteger(t, x)) {
                n.i = x;
            } else {
                throw ConversionError(245, ConversionFailedText(t, "int"));
            }
        }
    }
    }
    return n;
}

void ResultNumber(sqlite3_context* ctx, const Number& n)
{
    if (n.real)
        sqlite3_result_double(ctx, n.d);
    else
        sqlite3_result_int64(ctx, n.i);
}

template <class F> void Guard(sqlite3_context* ctx, F&& f)
{
    try {
        f();
    } catch (const ConversionError& e) {
        Fail(ctx, e.Native(), e.what());
    } catch (const std::exception& e) {
        Fail(ctx, 0, e.what());
    }
}

// ------------------------------------------------------------------ arithmetic
constexpr const char* kDivideByZero = "Divide by zero error encountered.";
constexpr const char* kIntegerOverflow = "Arithmetic overflow error converting expression to data type bigint.";

// Whole-number arithmetic fails as the server does instead of wrapping.
void Check(bool overflow)
{
    if (overflow) throw ConversionError(8115, kIntegerOverflow);
}

Moment AddDays(const Moment& m, double days)
{
    const double total = DaysOf(m) + days;
    return MomentFromDays(total);
}

void Add(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(2, argv)) return sqlite3_result_null(ctx);
        const bool dateHint = argc > 2 && sqlite3_value_int(argv[2]) != 0;
        const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
        const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT, nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
        if (ta == SQLITE_TEXT && tb == SQLITE_TEXT && !dateHint) {
            std::string s(TextOf(argv[0]));
            s += TextOf(argv[1]);
            return ResultText(ctx, s);
        }
        // A date beside a number: days are added.
        if ((dateHint || IsCanonical(argv[0])) && ta == SQLITE_TEXT && (nb || dateHint)) {
            const Moment m = MomentOf(argv[0]);
            const double days = nb ? sqlite3_value_double(argv[1]) : DaysOf(MomentOf(argv[1]));
            return ResultMoment(ctx, AddDays(m, days));
        }
        if ((dateHint || IsCanonical(argv[1])) && tb == SQLITE_TEXT && (na || dateHint)) {
            const Moment m = MomentOf(argv[1]);
            const double days = na ? sqlite3_value_double(argv[0]) : DaysOf(MomentOf(argv[0]));
            return ResultMoment(ctx, AddDays(m, days));
        }
        const bool real = ta == SQLITE_FLOAT || tb == SQLITE_FLOAT;
        Number a = NumberOf(argv[0], real), b = NumberOf(argv[1], real);
        Number r;
        if (a.real || b.real) {
            r.real = true;
            r.d = a.Value() + b.Value();
        } else {
            Check(__builtin_add_overflow(a.i, b.i, &r.i));
        }
        ResultNumber(ctx, r);
    });
}

void Sub(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(2, argv)) return sqlite3_result_null(ctx);
        const bool dateHint = argc > 2 && sqlite3_value_int(argv[2]) != 0;
        const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
        if (ta == SQLITE_TEXT && (dateHint || IsCanonical(argv[0]))) {
            const Moment m = MomentOf(argv[0]);
            if (tb == SQLITE_TEXT) {
                // datetime - datetime: the difference as a date counted from 1900-01-01.
                return ResultMoment(ctx, MomentFromDays(DaysOf(m) - DaysOf(MomentOf(argv[1]))));
            }
            return ResultMoment(ctx, AddDays(m, -sqlite3_value_double(argv[1])));
        }
        const bool real = ta == SQLITE_FLOAT || tb == SQLITE_FLOAT;
        Number a = NumberOf(argv[0], real), b = NumberOf(argv[1], real);
        Number r;
        if (a.real || b.real) {
            r.real = true;
            r.d = a.Value() - b.Value();
        } else {
            Check(__builtin_sub_overflow(a.i, b.i, &r.i));
        }
        ResultNumber(ctx, r);
    });
}

void Mul(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(2, argv)) return sqlite3_result_null(ctx);
        const bool real = sqlite3_value_type(argv[0]) == SQLITE_FLOAT || sqlite3_value_type(argv[1]) == SQLITE_FLOAT;
        Number a = NumberOf(argv[0], real), b = NumberOf(argv[1], real);
        Number r;
        if (a.real || b.real) {
            r.real = true;
            r.d = a.Value() * b.Value();
        } else {
            Check(__builtin_mul_overflow(a.i, b.i, &r.i));
        }
        ResultNumber(ctx, r);
    });
}

void Div(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(2, argv)) return sqlite3_result_null(ctx);
        const bool real = sqlite3_value_type(argv[0]) == SQLITE_FLOAT || sqlite3_value_type(argv[1]) == SQLITE_FLOAT;
        Number a = NumberOf(argv[0], real), b = NumberOf(argv[1], real);
        if (b.Value() == 0) return Fail(ctx, 8134, kDivideByZero);
        Number r;
        if (a.real || b.real) {
            r.real = true;
            r.d = a.Value() / b.Value();
        } else {
            if (a.i == INT64_MIN && b.i == -1) return Fail(ctx, 8115, kIntegerOverflow);
            r.i = a.i / b.i;
        }
        ResultNumber(ctx, r);
    });
}

void Mod(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(2, argv)) return sqlite3_result_null(ctx);
        const bool real = sqlite3_value_type(argv[0]) == SQLITE_FLOAT || sqlite3_value_type(argv[1]) == SQLITE_FLOAT;
        Number a = NumberOf(argv[0], real), b = NumberOf(argv[1], real);
        if (b.Value() == 0) return Fail(ctx, 8134, kDivideByZero);
        Number r;
        if (a.real || b.real) {
            r.real = true;
            r.d = std::fmod(a.Value(), b.Value());
        } else {
            r.i = (b.i == -1) ? 0 : a.i % b.i;
        }
        ResultNumber(ctx, r);
    });
}

// ------------------------------------------------------------------ exact numbers
// Exact values are whole numbers of 10^-scale: an integer, or (beyond 64 bits) the decimal text.
// The translator passes each operand's scale; a scale below zero marks a value of no exact type
// (a whole number, a float, a text read as a number).
enum ExactKind { kNumeric = 0, kMoney = 1, kSmallMoney = 2 };

const char* KindName(int kind) { return kind == kMoney ? "money" : kind == kSmallMoney ? "smallmoney" : "numeric"; }

Exact ExactArg(sqlite3_value* v, int scale, int target, int kind)
{
    const char* name = KindName(kind);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        const Exact i = sqlite3_value_int64(v);
        return scale < 0 ? Rescale(i, 0, target, name) : Rescale(i, scale, target, name);
    }
    case SQLITE_FLOAT: return ExactFromDouble(sqlite3_value_double(v), target, name);
    default: {
        const std::string_view t = TextOf(v);
        Exact x;
        if (ParseExact(t, target, x)) return x;
        double d;
        if (scale < 0 && TryTextToNumber(t, d)) return ExactFromDouble(d, target, name);
        if (kind != kNumeric)
            throw ConversionError(235, "Cannot convert a char value to money. The char value has incorrect syntax.");
        throw ConversionError(8114, "Error converting data type varchar to numeric.");
    }
    }
}

void ResultExact(sqlite3_context* ctx, Exact v, int scale, int precision, int kind)
{
    const bool fits = kind == kMoney ? FitsMoney(v) : kind == kSmallMoney ? FitsSmallMoney(v) : FitsPrecision(v, precision);
    if (!fits) ThrowOverflow(KindName(kind));
    if (v >= Exact(INT64_MIN) && v <= Exact(INT64_MAX)) return sqlite3_result_int64(ctx, static_cast<std::int64_t>(v));
    ResultText(ctx, ExactText(v, scale, scale));
}

// tsql_x(op, a, scaleA, b, scaleB, scale, precision, kind): + - * / % on exact operands.
void ExactArith(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[3]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
        const int op = sqlite3_value_int(argv[0]);
        const int sa = sqlite3_value_int(argv[2]), sb = sqlite3_value_int(argv[4]);
        const int s = sqlite3_value_int(argv[5]), p = sqlite3_value_int(argv[6]), kind = sqlite3_value_int(argv[7]);
        const char* name = KindName(kind);
        const int ka = sa < 0 ? 0 : sa, kb = sb < 0 ? 0 : sb;
        const Exact a = ExactArg(argv[1], sa, ka, kind), b = ExactArg(argv[3], sb, kb, kind);
        Exact r = 0;
        switch (op) {
        case '+':
        case '-': {
            const int w = ka > kb ? ka : kb;
            const Exact x = Rescale(a, ka, w, name), y = Rescale(b, kb, w, name);
            // Two values of 38 digits may add up beyond 128 bits.
            Exact sum;
            if (op == '+' ? __builtin_add_overflow(x, y, &sum) : __builtin_sub_overflow(x, y, &sum))
                ThrowOverflow(name);
            r = Rescale(sum, w, s, name);
            break;
        }
        case '*': {
            Exact m;
            if (__builtin_mul_overflow(a, b, &m)) ThrowOverflow(name);
            r = Rescale(m, ka + kb, s, name);
            break;
        }
        case '/': {
            if (b == 0) throw ConversionError(8134, kDivideByZero);
            // a/b at scale s: a x 10^(s + kb - ka) / b, rounded.
            const int shift = s + kb - ka;
            Exact n = a, d = b;
            if (shift >= 0) {
                if (__builtin_mul_overflow(a, Pow10(shift), &n)) ThrowOverflow(name);
            } else {
                if (__builtin_mul_overflow(b, Pow10(-shift), &d)) ThrowOverflow(name);
            }
            Exact q = n / d, rem = n % d;
            if (rem < 0) rem = -rem;
            const Exact ad = d < 0 ? -d : d;
            if (rem >= ad - rem) q += ((n < 0) != (d < 0)) ? -1 : 1;
            r = q;
            break;
        }
        default: {
            if (b == 0) throw ConversionError(8134, kDivideByZero);
            const int w = ka > kb ? ka : kb;
            const Exact x = Rescale(a, ka, w, name), y = Rescale(b, kb, w, name);
            r = Rescale(x % y, w, s, name);
            break;
        }
        }
        ResultExact(ctx, r, s, p, kind);
    });
}

// tsql_xcast(value, scale, toScale, toPrecision, kind): to an exact type, rounded, range checked.
void ExactCast(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        const int from = sqlite3_value_int(argv[1]), to = sqlite3_value_int(argv[2]);
        const int p = sqlite3_value_int(argv[3]), kind = sqlite3_value_int(argv[4]);
        if (from < 0 && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
            // A date read as a number of days, as the server converts it.
            Moment m;
            if (ParseCanonical(TextOf(argv[0]), m))
                return ResultExact(ctx, ExactFromDouble(DaysOf(m), to, KindName(kind)), to, p, kind);
        }
        const Exact v = ExactArg(argv[0], from, from < 0 ? to : from, kind);
        ResultExact(ctx, from < 0 ? v : Rescale(v, from, to, KindName(kind)), to, p, kind);
    });
}

// tsql_xcmp(a, scaleA, b, scaleB): -1, 0 or 1.
void ExactCompare(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
        const int sa = sqlite3_value_int(argv[1]), sb = sqlite3_value_int(argv[3]);
        const int ka = sa < 0 ? 0 : sa, kb = sb < 0 ? 0 : sb, w = ka > kb ? ka : kb;
        const Exact a = Rescale(ExactArg(argv[0], sa, ka, kNumeric), ka, w);
        const Exact b = Rescale(ExactArg(argv[2], sb, kb, kNumeric), kb, w);
        sqlite3_result_int(ctx, a < b ? -1 : a > b ? 1 : 0);
    });
}

// tsql_xreal(value, scale): the nearest double.
void ExactReal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        const int s = sqlite3_value_int(argv[1]);
        sqlite3_result_double(ctx, ExactToDouble(ExactArg(argv[0], s, s, kNumeric), s));
    });
}

// tsql_xround(value, scale, length, truncate, precision, kind): ROUND keeping the scale.
void ExactRound(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(3, argv)) return sqlite3_result_null(ctx);
        const int s = sqlite3_value_int(argv[1]);
        // Any length beyond the digits kept rounds the same: clamped so that s - n cannot overflow.
        const long long n = std::clamp<long long>(sqlite3_value_int64(argv[2]), -100, 100);
        const bool truncate = sqlite3_value_type(argv[3]) != SQLITE_NULL && sqlite3_value_int64(argv[3]) != 0;
        const int p = sqlite3_value_int(argv[4]), kind = sqlite3_value_int(argv[5]);
        const Exact v = ExactArg(argv[0], s, s, kind);
        if (n >= s) return ResultExact(ctx, v, s, p, kind);
        const int drop = int(s - n > 38 ? 38 : s - n);
        const Exact d = Pow10(drop);
        Exact q = v / d;
        const Exact rem = v % d;
        const Exact absRem = rem < 0 ? -rem : rem;
        if (!truncate && absRem >= d - absRem) q += v < 0 ? -1 : 1;
        Exact r;
        if (__builtin_mul_overflow(q, d, &r)) ThrowOverflow(KindName(kind));
        ResultExact(ctx, r, s, p, kind);
    });
}

// tsql_xunary(op, value, scale, toScale, precision, kind): ABS, FLOOR, CEILING, SIGN.
void ExactUnary(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        const int op = sqlite3_value_int(argv[0]), s = sqlite3_value_int(argv[2]), to = sqlite3_value_int(argv[3]);
        const int p = sqlite3_value_int(argv[4]), kind = sqlite3_value_int(argv[5]);
        const Exact v = ExactArg(argv[1], s, s, kind);
        const Exact one = Pow10(s);
        Exact r = v;
        switch (op) {
        case 'a': r = v < 0 ? -v : v; break;
        case 's': r = v < 0 ? -one : v > 0 ? one : 0; break;
        default: {
            Exact q = v / one;
            if (op == 'f' && v < 0 && v % one != 0) --q;
            if (op == 'c' && v > 0 && v % one != 0) ++q;
            r = q * one;
        }
        }
        ResultExact(ctx, Rescale(r, s, to, KindName(kind)), to, p, kind);
    });
}

// tsql_xint(value, scale): the whole part, as CAST to a whole number type takes it.
void ExactInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        const int s = sqlite3_value_int(argv[1]);
        const Exact v = ExactArg(argv[0], s, s, kNumeric) / Pow10(s);
        if (v < Exact(INT64_MIN) || v > Exact(INT64_MAX)) ThrowOverflow("bigint");
        sqlite3_result_int64(ctx, static_cast<std::int64_t>(v));
    });
}

// tsql_xlegacy(value, scale, precision, kind): a value an earlier build kept as a double, as a whole
// number of the scale; one beyond the type's range stays as it was (nothing is lost).
void ExactLegacy(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const int s = sqlite3_value_int(argv[1]), p = sqlite3_value_int(argv[2]), kind = sqlite3_value_int(argv[3]);
    try {
        const Exact v = ExactArg(argv[0], -1, s, kind);
        const bool fits = kind == kMoney ? FitsMoney(v) : kind == kSmallMoney ? FitsSmallMoney(v) : FitsPrecision(v, p);
        if (fits && FitsInt64(v)) return sqlite3_result_int64(ctx, static_cast<std::int64_t>(v));
        if (fits) return ResultText(ctx, ExactText(v, s, s));
    } catch (const std::exception&) {
    }
    sqlite3_result_value(ctx, argv[0]);
}

// SUM over exact values wider than 64 bits: tsql_xsum(value, scale, precision).
struct ExactSum {
    Exact total = 0;
    int scale = 0;
    bool any = false;
    bool failed = false;
};

void ExactSumStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* acc = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, sizeof(ExactSum)));
    if (!acc || acc->failed || sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    Guard(ctx, [&] {
        const int s = sqlite3_value_int(argv[1]);
        acc->scale = s;
        const Exact v = ExactArg(argv[0], s, s, kNumeric);
        if (__builtin_add_overflow(acc->total, v, &acc->total)) {
            acc->failed = true;
            ThrowOverflow("numeric");
        }
        acc->any = true;
    });
}

void ExactSumFinal(sqlite3_context* ctx)
{
    auto* acc = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, 0));
    if (!acc || !acc->any) return sqlite3_result_null(ctx);
    if (acc->failed) return;
    Guard(ctx, [&] { ResultExact(ctx, acc->total, acc->scale, 38, kNumeric); });
}

// ------------------------------------------------------------------ dates
void GetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    Guard(ctx, [&] { ResultMoment(ctx, MomentFromSerial(core::Now().Serial())); });
}

template <int Part> void DatePiece(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        const Civil c = CivilOf(MomentOf(argv[0]));
        sqlite3_result_int(ctx, Part == 0 ? c.year : Part == 1 ? c.month : c.day);
    });
}

std::string PartOf(sqlite3_value* v) { return std::string(TextOf(v)); }

Moment AddMonths(const Moment& m, long long months)
{
    Civil c = CivilOf(m);
    long long total = c.year * 12LL + (c.month - 1) + months;
    const long long y = total >= 0 ? total / 12 : (total - 11) / 12;
    const int mo = int(total - y * 12) + 1;
    if (y < 1753 || y > 9999) throw ConversionError(517, "Adding a value to a 'datetime' column caused an overflow.");
    c.year = int(y);
    c.month = mo;
    // A month step from the 31st lands on the last day of a shorter month.
    const int last = DaysInMonth(c.year, c.month);
    if (c.day > last) c.day = last;
    Moment r = tsql::MomentOf(c);
    r.seconds = m.seconds;
    r.ticks = m.ticks;
    return r;
}

void DateAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
        const std::string part = PartOf(argv[0]);
        double nd;
        if (sqlite3_value_type(argv[1]) == SQLITE_TEXT)
            nd = TextToNumber(TextOf(argv[1]), "int");
        else
            nd = sqlite3_value_double(argv[1]);
        const long long n = static_cast<long long>(std::trunc(nd));
        const Moment m = MomentOf(argv[2]);
        Moment r = m;
        if (part == "yy")
            r = AddMonths(m, n * 12);
        else if (part == "qq")
            r = AddMonths(m, n * 3);
        else if (part == "mm")
            r = AddMonths(m, n);
        else if (part == "dd" || part == "dy" || part == "dw")
            r.days += n;
        else if (part == "wk")
            r.days += 7 * n;
        else {
            long long secs = part == "hh" ? n * 3600 : part == "mi" ? n * 60 : part == "ss" ? n : 0;
            long long total = m.days * 86400LL + m.seconds + secs;
            r.days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
            r.seconds = int(total - r.days * 86400);
        }
        if (r.days < -53690 || r.days > 2958463)
            throw ConversionError(517, "Adding a value to a 'datetime' column caused an overflow.");
        ResultMoment(ctx, r);
    });
}

long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

void DateDiff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
        const std::string part = PartOf(argv[0]);
        const Moment a = MomentOf(argv[1]), b = MomentOf(argv[2]);
        const Civil ca = CivilOf(a), cb = CivilOf(b);
        long long r = 0;
        // Boundaries crossed, not whole periods elapsed.
        if (part == "yy")
            r = cb.year - ca.year;
        else if (part == "qq")
            r = (cb.year * 4LL + (cb.month - 1) / 3) - (ca.year * 4LL + (ca.month - 1) / 3);
        else if (part == "mm")
            r = (cb.year * 12LL + cb.month) - (ca.year * 12LL + ca.month);
        else if (part == "dd" || part == "dy" || part == "dw")
            r = b.days - a.days;
        else if (part == "wk")
            r = FloorDiv(b.days + 1, 7) - FloorDiv(a.days + 1, 7); // weeks begin on Sunday
        else if (part == "hh")
            r = (b.days * 24 + b.seconds / 3600) - (a.days * 24 + a.seconds / 3600);
        else if (part == "mi")
            r = (b.days * 1440 + b.seconds / 60) - (a.days * 1440 + a.seconds / 60);
        else if (part == "ss")
            r = (b.days * 86400LL + b.seconds) - (a.days * 86400LL + a.seconds);
        else if (part == "ms")
            r = ((b.days * 86400LL + b.seconds) - (a.days * 86400LL + a.seconds)) * 1000 +
                (b.ticks * 10 - a.ticks * 10) / 3;
        if (r > INT_MAX || r < INT_MIN)
            throw ConversionError(535, "The datediff function resulted in an overflow. The number of dateparts "
                                       "separating two date/time instances is too large.");
        sqlite3_result_int64(ctx, r);
    });
}

int DayOfYear(const Moment& m)
{
    const Civil c = CivilOf(m);
    Civil jan1;
    jan1.year = c.year;
    return int(m.days - tsql::MomentOf(jan1).days) + 1;
}

// Sunday is the first day of the week.
int WeekDay(const Moment& m) { return int(((m.days + 1) % 7 + 7) % 7) + 1; }

int DatePartValue(const std::string& part, const Moment& m)
{
    const Civil c = CivilOf(m);
    if (part == "yy") return c.year;
    if (part == "qq") return (c.month - 1) / 3 + 1;
    if (part == "mm") return c.month;
    if (part == "dy") return DayOfYear(m);
    if (part == "dd") return c.day;
    if (part == "wk") {
        Civil jan1;
        jan1.year = c.year;
        const Moment j = tsql::MomentOf(jan1);
        return int(FloorDiv(m.days + 1, 7) - FloorDiv(j.days + 1, 7)) + 1;
    }
    if (part == "dw") return WeekDay(m);
    if (part == "hh") return c.hour;
    if (part == "mi") return c.minute;
    if (part == "ss") return c.second;
    return 0;
}

void DatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        sqlite3_result_int(ctx, DatePartValue(PartOf(argv[0]), MomentOf(argv[1])));
    });
}

void DateName(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    static constexpr const char* kMonths[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                              "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    static constexpr const char* kDays[] = {"Domingo",     "Segunda-feira", "Terça-feira", "Quarta-feira",
                                            "Quinta-feira", "Sexta-feira",  "Sábado"};
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        const std::string part = PartOf(argv[0]);
        const Moment m = MomentOf(argv[1]);
        if (part == "mm") return ResultText(ctx, kMonths[CivilOf(m).month - 1]);
        if (part == "dw") return ResultText(ctx, kDays[WeekDay(m) - 1]);
        ResultText(ctx, std::to_string(DatePartValue(part, m)));
    });
}

// ------------------------------------------------------------------ text
std::string AsText(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return IntegerText(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return RealText(sqlite3_value_double(v), SqlBase::Float);
    default: return std::string(TextOf(v));
    }
}

void Len(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::string s = AsText(argv[0]);
    std::size_t end = s.size();
    while (end > 0 && s[end - 1] == ' ') --end; // trailing blanks do not count
    sqlite3_result_int64(ctx, core::utf8::Length(std::string_view(s).substr(0, end)));
}

void DataLength(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, core::utf8::Length(AsText(argv[0])));
}

long long IntArg(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_TEXT) return TextToInteger(TextOf(v));
    return sqlite3_value_int64(v);
}

std::string Substr(const std::string& s, long long start0, long long count)
{
    const std::size_t from = core::utf8::ByteOffset(s, long(start0));
    const std::size_t to = core::utf8::ByteOffset(s, long(start0 + count));
    return s.substr(from, to - from);
}

void LeftRight(sqlite3_context* ctx, int, sqlite3_value** argv, bool left)
{
    Guard(ctx, [&] {
        if (AnyNull(2, argv)) return sqlite3_result_null(ctx);
        const long long n = IntArg(argv[1]);
        if (n < 0)
            throw ConversionError(536, std::string("Invalid length parameter passed to the ") +
                                           (left ? "left" : "right") + " function.");
        const std::string s = AsText(argv[0]);
        const long long len = core::utf8::Length(s);
        if (left) return ResultText(ctx, Substr(s, 0, n));
        ResultText(ctx, Substr(s, len > n ? len - n : 0, n));
    });
}
void Left(sqlite3_context* c, int n, sqlite3_value** v) { LeftRight(c, n, v, true); }
void Right(sqlite3_context* c, int n, sqlite3_value** v) { LeftRight(c, n, v, false); }

void Substring(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(3, argv)) return sqlite3_result_null(ctx);
        const long long start = IntArg(argv[1]), len = IntArg(argv[2]);
        if (len < 0) throw ConversionError(537, "Invalid length parameter passed to the substring function.");
        const std::string s = AsText(argv[0]);
        // Positions before the first character still count towards the length.
        long long from = start, to = start + len;
        if (from < 1) from = 1;
        if (to <= from) return ResultText(ctx, "");
        ResultText(ctx, Substr(s, from - 1, to - from));
    });
}

void CharIndexFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
        const long long start = argc > 2 ? IntArg(argv[2]) : 1;
        sqlite3_result_int64(ctx, CharIndex(AsText(argv[0]), AsText(argv[1]), long(start)));
    });
}

void Upper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    ResultText(ctx, core::UCase(AsText(argv[0])));
}
void Lower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    ResultText(ctx, core::LCase(AsText(argv[0])));
}

void Replace(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(3, argv)) return sqlite3_result_null(ctx);
    ResultText(ctx, ReplaceText(AsText(argv[0]), AsText(argv[1]), AsText(argv[2])));
}

void Char(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        const long long n = IntArg(argv[0]);
        if (n < 0 || n > 255) return sqlite3_result_null(ctx);
        ResultText(ctx, core::Chr(int(n)));
    });
}

void Ascii(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const std::string s = AsText(argv[0]);
    if (s.empty()) return sqlite3_result_null(ctx);
    char32_t cp;
    core::utf8::DecodeOne(s, 0, cp);
    const int code = core::utf8::ToCp1252(cp);
    sqlite3_result_int(ctx, code < 0 ? 63 : code);
}

void Str(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
        const long long len = argc > 1 ? IntArg(argv[1]) : 10;
        long long dec = argc > 2 ? IntArg(argv[2]) : 0;
        if (len <= 0 || len > 8000) return sqlite3_result_null(ctx);
        if (dec < 0) dec = 0;
        if (dec > 16) dec = 16;
        const double v = RoundDecimal(sqlite3_value_double(argv[0]), int(dec));
        char buf[512];
        std::snprintf(buf, sizeof buf, "%.*f", int(dec), v);
        std::string s = buf;
        if (s == "-0" || s.rfind("-0.", 0) == 0) {
            bool zero = true;
            for (char c : s)
                if (c >= '1' && c <= '9') zero = false;
            if (zero) s.erase(0, 1);
        }
        if (static_cast<long long>(s.size()) > len) {
            // Fewer decimals when the whole part fits; stars when it does not.
            const std::size_t dot = s.find('.');
            if (dot != std::string::npos && static_cast<long long>(dot) <= len) {
                const int keep = int(len - static_cast<long long>(dot) - 1);
                std::snprintf(buf, sizeof buf, "%.*f", keep > 0 ? keep : 0, v);
                s = buf;
            }
            if (static_cast<long long>(s.size()) > len) s.assign(std::size_t(len), '*');
        }
        if (static_cast<long long>(s.size()) < len) s.insert(0, std::size_t(len) - s.size(), ' ');
        ResultText(ctx, s);
    });
}

double RoundAt(double v, long long n, bool truncate)
{
    if (n >= 0) {
        if (!truncate) return RoundDecimal(v, int(n > 15 ? 15 : n));
        const double p = std::pow(10.0, double(n));
        return std::trunc(v * p) / p;
    }
    // Past a double's range every value rounds to zero (and 0 x infinity would be no number).
    if (n < -308) return 0;
    const double p = std::pow(10.0, double(-n));
    const double q = v / p;
    return (truncate ? std::trunc(q) : (q < 0 ? -std::floor(-q + 0.5) : std::floor(q + 0.5))) * p;
}

void Round(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(argc < 2 ? argc : 2, argv)) return sqlite3_result_null(ctx);
        // Beyond a double's range every length rounds the same; clamped so that -n cannot overflow.
        const long long n = std::clamp<long long>(IntArg(argv[1]), -400, 400);
        const bool truncate = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL && IntArg(argv[2]) != 0;
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
            const long long v = sqlite3_value_int64(argv[0]);
            if (n >= 0) return sqlite3_result_int64(ctx, v);
            const double r = RoundAt(double(v), n, truncate);
            if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) ThrowOverflow("bigint");
            return sqlite3_result_int64(ctx, static_cast<long long>(r));
        }
        const double v = sqlite3_value_type(argv[0]) == SQLITE_TEXT ? TextToNumber(TextOf(argv[0]), "float")
                                                                    : sqlite3_value_double(argv[0]);
        sqlite3_result_double(ctx, RoundAt(v, n, truncate));
    });
}

void FloorCeil(sqlite3_context* ctx, sqlite3_value** argv, bool floor)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        const double v = sqlite3_value_type(argv[0]) == SQLITE_TEXT ? TextToNumber(TextOf(argv[0]), "float")
                                                                    : sqlite3_value_double(argv[0]);
        sqlite3_result_double(ctx, floor ? std::floor(v) : std::ceil(v));
    });
}
void Floor(sqlite3_context* c, int, sqlite3_value** v) { FloorCeil(c, v, true); }
void Ceiling(sqlite3_context* c, int, sqlite3_value** v) { FloorCeil(c, v, false); }

bool LooksNumeric(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    if (t.empty()) return false;
    std::size_t i = 0;
    if (t[i] == '$') ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool digits = false, dot = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !dot)
            dot = true;
        else if (c == ',' && !dot)
            continue;
        else
            break;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D') && digits) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        bool exp = false;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            ++i;
            exp = true;
        }
        if (!exp) return false;
    }
    return digits && i == t.size();
}

void IsNumericFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: return sqlite3_result_int(ctx, 0);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_result_int(ctx, 1);
    default: sqlite3_result_int(ctx, LooksNumeric(TextOf(argv[0])) ? 1 : 0);
    }
}

void IsDateFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_int(ctx, 0);
    Moment m;
    sqlite3_result_int(ctx, TryParseDateTime(TextOf(argv[0]), 0, m) && !TextOf(argv[0]).empty() ? 1 : 0);
}

void Space(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        const long long n = IntArg(argv[0]);
        if (n < 0) return sqlite3_result_null(ctx);
        ResultText(ctx, std::string(std::size_t(n > 8000 ? 8000 : n), ' '));
    });
}

void Replicate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(2, argv)) return sqlite3_result_null(ctx);
        const long long n = IntArg(argv[1]);
        if (n < 0) return sqlite3_result_null(ctx);
        const std::string s = AsText(argv[0]);
        std::string out;
        for (long long i = 0; i < n && out.size() < 8000; ++i) out += s;
        ResultText(ctx, out);
    });
}

void DeleteLike(void* p) { delete static_cast<LikePattern*>(p); }

void LikeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
        auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 1));
        if (!pattern) {
            char32_t esc = 0;
            if (argc > 2) {
                const std::string e = AsText(argv[2]);
                if (!e.empty()) core::utf8::DecodeOne(e, 0, esc);
            }
            pattern = new LikePattern(AsText(argv[1]), esc);
            sqlite3_set_auxdata(ctx, 1, pattern, DeleteLike);
            pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 1));
            if (!pattern) return sqlite3_result_error_nomem(ctx);
        }
        const int t = sqlite3_value_type(argv[0]);
        const bool match = t == SQLITE_TEXT ? pattern->Matches(TextOf(argv[0])) : pattern->Matches(AsText(argv[0]));
        sqlite3_result_int(ctx, match ? 1 : 0);
    });
}

// ------------------------------------------------------------------ conversions
struct IntRange {
    const char* name;
    long long min, max;
};
constexpr IntRange kRanges[] = {{"tinyint", 0, 255},
                                {"smallint", -32768, 32767},
                                {"int", INT_MIN, INT_MAX},
                                {"bigint", LLONG_MIN, LLONG_MAX}};

// tsql_to_int(value, type[, whole]): whole set when the value is the engine's + - * of whole
// numbers, where a floating-point result can only mean that 64 bits overflowed.
void ToInt(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        const std::string type(TextOf(argv[1]));
        IntRange range = kRanges[2];
        for (const auto& r : kRanges)
            if (type == r.name) range = r;
        long long v;
        switch (sqlite3_value_type(argv[0])) {
        case SQLITE_INTEGER: v = sqlite3_value_int64(argv[0]); break;
        case SQLITE_FLOAT: {
            const double d = std::trunc(sqlite3_value_double(argv[0]));
            // max + 1 is exact as a double where max itself is not (2^63 - 1).
            if ((argc > 2 && sqlite3_value_int(argv[2]) != 0) || !(d >= double(range.min) && d < double(range.max) + 1.0))
                throw ConversionError(8115, std::string("Arithmetic overflow error converting expression to data type ") +
                                                range.name + ".");
            v = static_cast<long long>(d);
            break;
        }
        default: {
            Moment m;
            const std::string_view t = TextOf(argv[0]);
            if (ParseCanonical(t, m)) {
                v = std::llround(DaysOf(m)); // a date as a whole number of days
            } else {
                v = TextToInteger(t, range.name);
            }
        }
        }
        if (v < range.min || v > range.max)
            throw ConversionError(8115,
                                  std::string("Arithmetic overflow error converting expression to data type ") + range.name + ".");
        sqlite3_result_int64(ctx, v);
    });
}

void ToBit(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL: return sqlite3_result_null(ctx);
        case SQLITE_INTEGER: return sqlite3_result_int(ctx, sqlite3_value_int64(argv[0]) != 0);
        case SQLITE_FLOAT: return sqlite3_result_int(ctx, sqlite3_value_double(argv[0]) != 0);
        default: {
            const std::string_view t = TextOf(argv[0]);
            std::string u = core::UCase(core::Trim(std::string(t)));
            if (u == "TRUE") return sqlite3_result_int(ctx, 1);
            if (u == "FALSE") return sqlite3_result_int(ctx, 0);
            double d;
            if (TryTextToNumber(t, d)) return sqlite3_result_int(ctx, d != 0);
            throw ConversionError(245, ConversionFailedText(t, "bit"));
        }
        }
    });
}

void ToExact(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        const int scale = sqlite3_value_int(argv[1]);
        const std::string type(TextOf(argv[2]));
        const int kind = type == "money" ? kMoney : type == "smallmoney" ? kSmallMoney : kNumeric;
        ResultExact(ctx, ExactArg(argv[0], -1, scale, kind), scale, 38, kind);
    });
}

void ToFloat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL: return sqlite3_result_null(ctx);
        case SQLITE_TEXT: return sqlite3_result_double(ctx, FiniteFloat(TextToNumber(TextOf(argv[0]), "float")));
        default: sqlite3_result_double(ctx, FiniteFloat(sqlite3_value_double(argv[0])));
        }
    });
}

void ToDateTime(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL: return sqlite3_result_null(ctx);
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return ResultMoment(ctx, MomentFromDays(sqlite3_value_double(argv[0])));
        default: {
            const std::string_view t = TextOf(argv[0]);
            Moment m;
            if (ParseCanonical(t, m)) {
                CheckDateRange(m);
                return sqlite3_result_value(ctx, argv[0]);
            }
            ResultMoment(ctx, ParseDateTime(t, sqlite3_value_type(argv[1]) == SQLITE_NULL ? 0 : sqlite3_value_int(argv[1])));
        }
        }
    });
}

// CAST and CONVERT to smalldatetime: as to datetime, within the smaller type's range.
void ToSmallDateTime(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL: return sqlite3_result_null(ctx);
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            const Moment m = MomentFromDays(sqlite3_value_double(argv[0]));
            CheckDateRange(m, SqlBase::SmallDateTime);
            return ResultMoment(ctx, m);
        }
        default: {
            const std::string_view t = TextOf(argv[0]);
            Moment m;
            if (ParseCanonical(t, m)) {
                CheckDateRange(m, SqlBase::SmallDateTime);
                return sqlite3_result_value(ctx, argv[0]);
            }
            m = ParseDateTime(t, sqlite3_value_type(argv[1]) == SQLITE_NULL ? 0 : sqlite3_value_int(argv[1]));
            CheckDateRange(m, SqlBase::SmallDateTime);
            ResultMoment(ctx, m);
        }
        }
    });
}

// money as CONVERT(varchar, money, style) writes it: two decimals, with thousands commas (1), four (2).
std::string MoneyText(Exact v, int style)
{
    std::string s = ExactText(v, 4, style == 2 ? 4 : 2);
    if (style == 1) {
        const bool neg = !s.empty() && s[0] == '-';
        std::string digits = s.substr(neg ? 1 : 0);
        const std::size_t dot = digits.find('.');
        std::string whole = digits.substr(0, dot), frac = digits.substr(dot);
        std::string grouped;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (i && (whole.size() - i) % 3 == 0) grouped += ',';
            grouped += whole[i];
        }
        s = (neg ? "-" : "") + grouped + frac;
    }
    return s;
}

// The text of a value converted to varchar, from the type the translator saw.
std::string ConvertToText(sqlite3_value* v, int style, SqlBase source, int scale)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        const long long i = sqlite3_value_int64(v);
        if (source == SqlBase::Money || source == SqlBase::SmallMoney) return MoneyText(i, style);
        if (IsExactMoney(source)) return ExactText(i, scale, scale);
        return IntegerText(i);
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        if (source == SqlBase::Money || source == SqlBase::SmallMoney) return MoneyText(ExactFromDouble(d, 4, "money"), style);
        if (IsExactMoney(source)) return RealText(d, source, scale);
        if (IsInteger(source)) return IntegerText(static_cast<long long>(d));
        return RealText(d, SqlBase::Float);
    }
    default: {
        const std::string_view t = TextOf(v);
        if (IsExactMoney(source) && sqlite3_value_type(v) == SQLITE_TEXT) {
            const int k = (source == SqlBase::Money || source == SqlBase::SmallMoney) ? 4 : scale;
            Exact x;
            if (ParseExact(t, k, x)) return k == 4 && source != SqlBase::Decimal && source != SqlBase::Numeric ? MoneyText(x, style) : ExactText(x, k, k);
        }
        if (IsDateTime(source) || (source == SqlBase::Unknown && style != 0)) {
            Moment m;
            if (ParseCanonical(t, m)) return FormatDateTime(m, style);
        }
        return std::string(t);
    }
    }
}

void ToText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        const long long len = sqlite3_value_int64(argv[1]);
        const int style = sqlite3_value_type(argv[2]) == SQLITE_NULL ? 0 : sqlite3_value_int(argv[2]);
        const SqlBase source = SqlBase(sqlite3_value_int(argv[3]));
        std::string s = ConvertToText(argv[0], style, source, sqlite3_value_int(argv[4]));
        const bool pad = sqlite3_value_int(argv[5]) != 0;
        if (len >= 0) {
            const long long n = core::utf8::Length(s);
            if (n > len) {
                // Numbers that do not fit give "*" as on the server; texts are cut.
                if (sqlite3_value_type(argv[0]) != SQLITE_TEXT && IsInteger(source)) s = "*";
                else s = Substr(s, 0, len);
            } else if (pad && n < len) {
                s.append(std::size_t(len - n), ' ');
            }
        }
        ResultText(ctx, s);
    });
}

void StoreText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        const long long len = sqlite3_value_int64(argv[1]);
        std::string s = ConvertToText(argv[0], 0, SqlBase(sqlite3_value_int(argv[2])), sqlite3_value_int(argv[3]));
        if (len >= 0 && core::utf8::Length(s) > len) {
            const std::string kept = Substr(s, 0, len);
            if (s.find_first_not_of(' ', kept.size()) != std::string::npos)
                throw ConversionError(8152, "String or binary data would be truncated.");
            s = kept;
        }
        // char(n) keeps n characters, blanks added.
        if (sqlite3_value_int(argv[4]) != 0 && len > 0) {
            const long n = core::utf8::Length(s);
            if (n < len) s.append(std::size_t(len - n), ' ');
        }
        ResultText(ctx, s);
    });
}

// ------------------------------------------------------------------ session and catalogue
void Identity(sqlite3_context* ctx, int, sqlite3_value**)
{
    SessionState* s = State(ctx);
    if (s->identity)
        sqlite3_result_int64(ctx, *s->identity);
    else
        sqlite3_result_null(ctx);
}
void TranCount(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, State(ctx)->tranCount); }
void RowCount(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int64(ctx, State(ctx)->rowCount); }

// "[dbo].[name]", "dbo.name", "tempdb..#t": the last part, without brackets.
std::string ObjectNameOf(const std::string& s)
{
    std::string last, cur;
    bool bracket = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (bracket) {
            if (c == ']') {
                if (i + 1 < s.size() && s[i + 1] == ']') {
                    cur += ']';
                    ++i;
                } else {
                    bracket = false;
                }
            } else {
                cur += c;
            }
        } else if (c == '[') {
            bracket = true;
        } else if (c == '.') {
            last = cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    return cur.empty() ? last : cur;
}

// The catalogue entry of an object id (sysobjects numbers temporary objects below zero): its type.
std::string ObjectType(sqlite3_context* ctx, std::int64_t id)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    const char* sql = id >= 0 ? "SELECT type FROM main.sqlite_schema WHERE rowid = ?1"
                              : "SELECT type FROM temp.sqlite_schema WHERE rowid = ?1";
    sqlite3_stmt* st = nullptr;
    std::string type;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, id >= 0 ? id : -id);
        if (sqlite3_step(st) == SQLITE_ROW) type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    return type;
}

void ObjectProperty(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv)) return sqlite3_result_null(ctx);
    const std::string type = ObjectType(ctx, sqlite3_value_int64(argv[0]));
    if (type.empty()) return sqlite3_result_null(ctx);
    const std::string prop = core::LCase(AsText(argv[1]));
    if (prop == "isview") return sqlite3_result_int(ctx, type == "view");
    if (prop == "isusertable" || prop == "istable") return sqlite3_result_int(ctx, type == "table");
    sqlite3_result_null(ctx);
}

std::string ObjectNameOf(const std::string& s);

void ObjectId(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const std::string full = AsText(argv[0]);
    const std::string name = ObjectNameOf(full);
    const bool temp = (!name.empty() && name[0] == '#');
    sqlite3* db = sqlite3_context_db_handle(ctx);
    const char* sql = temp ? "SELECT -rowid FROM temp.sqlite_schema WHERE name = ?1 COLLATE NOCASE AND type IN ('table', 'view')"
                           : "SELECT rowid FROM main.sqlite_schema WHERE name = ?1 COLLATE NOCASE AND type IN ('table', 'view')";
    sqlite3_stmt* st = nullptr;
    bool found = false;
    std::int64_t id = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            found = true;
            id = sqlite3_column_int64(st, 0);
        }
    }
    sqlite3_finalize(st);
    if (found)
        sqlite3_result_int64(ctx, id);
    else
        sqlite3_result_null(ctx);
}

// IDENT_CURRENT('table'): the last identity value given in the table (its seed before the first row).
void IdentCurrent(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const std::string name = ObjectNameOf(AsText(argv[0]));
    const bool temp = !name.empty() && name[0] == '#';
    sqlite3* db = sqlite3_context_db_handle(ctx);
    const std::string schema = temp ? "temp" : "main";
    sqlite3_stmt* st = nullptr;
    bool found = false;
    std::int64_t seq = 0;
    const std::string sql = "SELECT (SELECT seq FROM " + schema + ".sqlite_sequence WHERE name = m.name) FROM " + schema +
                            ".sqlite_schema AS m WHERE m.type = 'table' AND m.name = ?1 COLLATE NOCASE"
                            " AND m.sql LIKE '%AUTOINCREMENT%'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            found = true;
            seq = sqlite3_column_type(st, 0) == SQLITE_NULL ? 1 : sqlite3_column_int64(st, 0);
        }
    }
    sqlite3_finalize(st);
    if (found)
        sqlite3_result_int64(ctx, seq);
    else
        sqlite3_result_null(ctx);
}

template <int What> void TypeInfo(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const SqlType t = ParseDeclaredType(TextOf(argv[0]));
    switch (What) {
    case 0: return sqlite3_result_int(ctx, XType(t.base));
    case 1: {
        long size = AdoDefinedSize(t);
        if (t.base == SqlBase::DateTime) size = 8;
        if (t.base == SqlBase::Decimal || t.base == SqlBase::Numeric) size = t.precision <= 9 ? 5 : t.precision <= 19 ? 9 : 17;
        if (t.base == SqlBase::NChar || t.base == SqlBase::NVarChar) size *= 2;
        return sqlite3_result_int64(ctx, size);
    }
    case 2: return sqlite3_result_int(ctx, AdoPrecision(t) == 255 ? 0 : AdoPrecision(t));
    default: return sqlite3_result_int(ctx, AdoScale(t) == 255 ? 0 : AdoScale(t));
    }
}

// The declared type of a column, or for a computed column of a view the type its definition
// recorded ("/*lumeno:types ...*/").
void ColumnType(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const std::string declared = AsText(argv[2]);
    if (!declared.empty() || sqlite3_value_type(argv[0]) == SQLITE_NULL) return ResultText(ctx, declared);
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* st = nullptr;
    std::string type;
    if (sqlite3_prepare_v2(db, "SELECT sql FROM main.sqlite_schema WHERE name = ?1 AND type = 'view'", -1, &st,
                           nullptr) == SQLITE_OK) {
        const std::string name = AsText(argv[0]);
        sqlite3_bind_text(st, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const std::string_view sql = text ? text : "";
            const auto at = sql.rfind("/*lumeno:types ");
            const auto end = at == std::string_view::npos ? at : sql.find("*/", at);
            if (end != std::string_view::npos) {
                std::string_view list = sql.substr(at + 15, end - at - 15);
                for (long long i = sqlite3_value_int64(argv[1]); i > 0 && !list.empty(); --i) {
                    const auto bar = list.find('|');
                    list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
                }
                const std::string_view item = list.substr(0, list.find('|'));
                if (item != "?") type = std::string(item);
            }
        }
    }
    sqlite3_finalize(st);
    ResultText(ctx, type);
}

int Collate(void*, int na, const void* a, int nb, const void* b)
{
    return CompareText(std::string_view(static_cast<const char*>(a), std::size_t(na)),
                       std::string_view(static_cast<const char*>(b), std::size_t(nb)));
}

} // namespace

void ConfigureEngine()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // No memory statistics: they take one lock of the whole process on every allocation, and
        // a connection summing in a worker thread would stall the window's own reads on it.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    });
}

void RegisterFunctions(sqlite3* db, SessionState* state)
{
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    static const Fn kFunctions[] = {
        {"tsql_add", 2, Add, true},
        {"tsql_add", 3, Add, true},
        {"tsql_sub", 2, Sub, true},
        {"tsql_sub", 3, Sub, true},
        {"tsql_mul", 2, Mul, true},
        {"tsql_div", 2, Div, true},
        {"tsql_mod", 2, Mod, true},
        {"tsql_getdate", 0, GetDate, true}, // once per statement, as on the server
        {"tsql_year", 1, DatePiece<0>, true},
        {"tsql_month", 1, DatePiece<1>, true},
        {"tsql_day", 1, DatePiece<2>, true},
        {"tsql_dateadd", 3, DateAdd, true},
        {"tsql_datediff", 3, DateDiff, true},
        {"tsql_datepart", 2, DatePart, true},
        {"tsql_datename", 2, DateName, true},
        {"tsql_len", 1, Len, true},
        {"tsql_datalength", 1, DataLength, true},
        {"tsql_left", 2, Left, true},
        {"tsql_right", 2, Right, true},
        {"tsql_substring", 3, Substring, true},
        {"tsql_charindex", 2, CharIndexFn, true},
        {"tsql_charindex", 3, CharIndexFn, true},
        {"tsql_upper", 1, Upper, true},
        {"tsql_lower", 1, Lower, true},
        {"tsql_replace", 3, Replace, true},
        {"tsql_char", 1, Char, true},
        {"tsql_ascii", 1, Ascii, true},
        {"tsql_str", 1, Str, true},
        {"tsql_str", 2, Str, true},
        {"tsql_str", 3, Str, true},
        {"tsql_round", 2, Round, true},
        {"tsql_round", 3, Round, true},
        {"tsql_floor", 1, Floor, true},
        {"tsql_ceiling", 1, Ceiling, true},
        {"tsql_isnumeric", 1, IsNumericFn, true},
        {"tsql_isdate", 1, IsDateFn, true},
        {"tsql_space", 1, Space, true},
        {"tsql_replicate", 2, Replicate, true},
        {"tsql_like", 2, LikeFn, true},
        {"tsql_like", 3, LikeFn, true},
        {"tsql_to_int", 2, ToInt, true},
        {"tsql_to_int", 3, ToInt, true},
        {"tsql_to_bit", 1, ToBit, true},
        {"tsql_to_exact", 3, ToExact, true},
        {"tsql_x", 8, ExactArith, true},
        {"tsql_xcast", 5, ExactCast, true},
        {"tsql_xcmp", 4, ExactCompare, true},
        {"tsql_xreal", 2, ExactReal, true},
        {"tsql_xround", 6, ExactRound, true},
        {"tsql_xunary", 6, ExactUnary, true},
        {"tsql_xint", 2, ExactInt, true},
        {"tsql_xlegacy", 4, ExactLegacy, true},
        {"tsql_to_float", 1, ToFloat, true},
        {"tsql_to_datetime", 2, ToDateTime, true},
        {"tsql_to_smalldatetime", 2, ToSmallDateTime, true},
        {"tsql_to_text", 6, ToText, true},
        {"tsql_store_text", 5, StoreText, true},
        {"tsql_identity", 0, Identity, false},
        {"tsql_trancount", 0, TranCount, false},
        {"tsql_rowcount", 0, RowCount, false},
        {"tsql_object_id", 1, ObjectId, false},
        {"tsql_ident_current", 1, IdentCurrent, false},
        {"tsql_objectproperty", 2, ObjectProperty, false},
        {"tsql_coltype", 3, ColumnType, false},
        {"tsql_xtype", 1, TypeInfo<0>, true},
        {"tsql_typelength", 1, TypeInfo<1>, true},
        {"tsql_typeprec", 1, TypeInfo<2>, true},
        {"tsql_typescale", 1, TypeInfo<3>, true},
    };
    for (const auto& f : kFunctions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0), state,
                                   f.fn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_xsum", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, state, nullptr, ExactSumStep,
                               ExactSumFinal, nullptr);
    sqlite3_create_collation_v2(db, "TSQL_CI", SQLITE_UTF8, nullptr, Collate, nullptr);
}

bool DiskFull(sqlite3* db, int rc)
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL) return true;
    return db && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && sqlite3_system_errno(db) == ENOSPC;
}

std::string ImmutableUri(const std::string& path)
{
    std::string uri = "file:";
    for (unsigned char c : path) {
        // The characters a URI path cannot hold as they are.
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
            static const char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += char(c);
        }
    }
    return uri + "?immutable=1";
}

} // namespace db::sqlite
