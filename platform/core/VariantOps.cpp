// The Variant operators: arithmetic, concatenation and comparison with the platform's rules.
#include "platform/core/Conversions.h"
#include "platform/core/DecimalText.h"
#include "platform/core/Errors.h"
#include "platform/core/Strings.h"
#include "platform/core/Variant.h"

#include <cfloat>
#include <cmath>

namespace core {

namespace {

// Result kinds from least to most precise; Currency ranks above Double so money stays exact.
enum class Kind { Byte, Integer, Long, Single, Double, Currency };

struct Operand {
    Kind kind = Kind::Integer;
    long long i = 0;  // Byte, Integer, Long
    double d = 0;     // Single, Double (and the value of any kind)
    Currency c;       // Currency
    bool isDate = false;
};

Operand ToOperand(const Variant& v)
{
    Operand o;
    if (v.IsEmpty()) return o;
    if (v.IsBoolean()) {
        o.i = v.BoolValue() ? -1 : 0;
        o.d = double(o.i);
        return o;
    }
    if (v.IsString()) {
        o.kind = Kind::Double;
        o.d = CDbl(v);
        return o;
    }
    if (v.IsCurrency()) {
        o.kind = Kind::Currency;
        o.c = v.CurrencyValue();
        o.d = o.c.ToDouble();
        return o;
    }
    if (v.IsDate()) {
        o.kind = Kind::Double;
        o.d = v.DateValue().Serial();
        o.isDate = true;
        return o;
    }
    switch (v.VarType()) {
    case vbByte: o.kind = Kind::Byte; break;
    case vbInteger: o.kind = Kind::Integer; break;
    case vbLong: o.kind = Kind::Long; break;
    case vbSingle: o.kind = Kind::Single; break;
    case vbDouble: o.kind = Kind::Double; break;
    default: Raise(errTypeMismatch);
    }
    o.d = v.NumberValue();
    o.i = (long long)o.d;
    return o;
}

bool IsIntegerKind(Kind k) { return k == Kind::Byte || k == Kind::Integer || k == Kind::Long; }

// Puts an integer result in the narrowest kind at or above `kind` that holds it.
Variant FitInteger(long long r, Kind kind)
{
    if (kind == Kind::Byte && r >= 0 && r <= 255) return Variant(std::uint8_t(r));
    if (kind <= Kind::Integer && r >= INT16_MIN && r <= INT16_MAX) return Variant(std::int16_t(r));
    if (r >= INT32_MIN && r <= INT32_MAX) return Variant(int(r));
    return Variant(double(r));
}

Variant CheckedDouble(double r)
{
    if (!std::isfinite(r)) Raise(errOverflow);
    return Variant(r);
}

// A Single's value as the decimal it shows (0.1f is 0.1, not 0.100000001490116).
double DecimalValue(const Operand& o)
{
    if (o.kind != Kind::Single) return o.d;
    return DigitsToDouble(SignificantDigits(o.d, 7));
}

Currency AsCurrency(const Operand& o)
{
    if (o.kind == Kind::Currency) return o.c;
    if (IsIntegerKind(o.kind)) return Currency(o.i);
    return Currency::FromDouble(DecimalValue(o));
}

// Currency times a double, on the double's decimal value, rounded half to even at four decimals.
Currency MultiplyExact(Currency c, double factor)
{
    if (!std::isfinite(factor)) Raise(errOverflow);
    const DecimalDigits d = ShortestDigits(factor);
    if (d.IsZero() || c.Raw() == 0) return Currency();
    __int128 mant = 0;
    for (char ch : d.digits) mant = mant * 10 + (ch - '0');
    int exp10 = d.point - int(d.digits.size());
    __int128 product = __int128(c.Raw()) * mant;
    if (d.negative) product = -product;
    const __int128 limit = __int128(INT64_MAX);
    while (exp10 > 0) {
        product *= 10;
        if (product > limit || product < -limit) Raise(errOverflow);
        --exp10;
    }
    if (exp10 < 0) {
        if (exp10 < -37) return Currency();
        __int128 den = 1;
        for (int k = 0; k < -exp10; ++k) den *= 10;
        __int128 q = product / den;
        __int128 r = product % den;
        if (r < 0) r = -r;
        if (2 * r > den || (2 * r == den && q % 2 != 0)) q += product < 0 ? -1 : 1;
        product = q;
    }
    if (product > limit || product < -limit - 1) Raise(errOverflow);
    return Currency::FromRaw(std::int64_t(product));
}

enum class Op { Add, Sub, Mul };

Variant Arithmetic(Op op, const Variant& a, const Variant& b)
{
    if (a.IsNull() || b.IsNull()) return Null;
    const Operand x = ToOperand(a), y = ToOperand(b);
    Kind kind = std::max(x.kind, y.kind);
    if ((x.kind == Kind::Single && y.kind == Kind::Long) || (x.kind == Kind::Long && y.kind == Kind::Single))
        kind = Kind::Double;
    bool dateResult = false;
    if (op == Op::Add) dateResult = x.isDate || y.isDate;
    if (op == Op::Sub) dateResult = x.isDate != y.isDate;

    Variant r;
    if (kind == Kind::Currency) {
        if (op == Op::Mul) {
            if (x.kind == Kind::Currency && y.kind == Kind::Currency) r = x.c * y.c;
            else if (x.kind == Kind::Currency) r = IsIntegerKind(y.kind) ? x.c * Currency(y.i) : MultiplyExact(x.c, DecimalValue(y));
            else r = IsIntegerKind(x.kind) ? y.c * Currency(x.i) : MultiplyExact(y.c, DecimalValue(x));
        } else {
            r = op == Op::Add ? AsCurrency(x) + AsCurrency(y) : AsCurrency(x) - AsCurrency(y);
        }
    } else if (IsIntegerKind(kind)) {
        const long long v = op == Op::Add ? x.i + y.i : op == Op::Sub ? x.i - y.i : x.i * y.i;
        r = FitInteger(v, kind);
    } else {
        const double v = op == Op::Add ? x.d + y.d : op == Op::Sub ? x.d - y.d : x.d * y.d;
        if (kind == Kind::Single && std::isfinite(v) && std::fabs(v) <= FLT_MAX) r = Variant(float(v));
        else r = CheckedDouble(v);
    }
    if (dateResult) return Variant(DateTime(r.NumberValue()));
    return r;
}

long long ToWhole(const Variant& v)
{
    if (v.IsCurrency()) {
        const std::int64_t raw = v.CurrencyValue().Raw();
        std::int64_t q = raw / Currency::Scale;
        std::int64_t r = raw % Currency::Scale;
        if (r < 0) r = -r;
        if (2 * r > Currency::Scale || (2 * r == Currency::Scale && q % 2 != 0)) q += raw < 0 ? -1 : 1;
        return q;
    }
    const double d = v.IsString() ? CDbl(v) : v.NumberValue();
    const double r = std::nearbyint(d);
    if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0) Raise(errOverflow);
    return (long long)r;
}

Kind WholeKind(const Variant& v)
{
    switch (v.VarType()) {
    case vbByte: return Kind::Byte;
    case vbInteger:
    case vbBoolean:
    case vbEmpty: return Kind::Integer;
    default: return Kind::Long;
    }
}

// Orders two non-Null values; texts beside numbers compare by value when they read as numbers.
int Order(const Variant& a, const Variant& b, VbCompareMethod mode)
{
    auto scalar = [](const Variant& v) { return !v.IsObject() && !v.IsArray(); };
    if (!scalar(a) || !scalar(b)) Raise(errTypeMismatch);
    auto sign = [](double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); };
    if (a.IsString() && b.IsString()) return StrComp(a.StringRef(), b.StringRef(), mode);
    if (a.IsString() || b.IsString()) {
        const Variant& text = a.IsString() ? a : b;
        const Variant& other = a.IsString() ? b : a;
        const int flip = a.IsString() ? -1 : 1;
        if (other.IsEmpty()) return a.IsString() ? StrComp(text.StringRef(), "", mode) : StrComp("", text.StringRef(), mode);
        double value;
        if (other.IsDate()) {
            DateTime d;
            if (TryParseDate(text.StringRef(), d)) return flip * sign(other.DateValue().Serial() - d.Serial());
        }
        if (TryParseNumber(text.StringRef(), value)) return flip * sign(other.NumberValue() - value);
        // A number sorts before any text that is not a number.
        return flip * -1;
    }
    if (a.IsCurrency() && b.IsCurrency()) {
        const auto x = a.CurrencyValue(), y = b.CurrencyValue();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = a.NumberValue(), y = b.NumberValue();
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

Variant operator+(const Variant& a, const Variant& b)
{
    if (a.IsNull() || b.IsNull()) return Null;
    if (a.IsString() && b.IsString()) return Variant(a.StringRef() + b.StringRef());
    if (a.IsString() && b.IsEmpty()) return a;
    if (a.IsEmpty() && b.IsString()) return b;
    return Arithmetic(Op::Add, a, b);
}

Variant operator-(const Variant& a, const Variant& b) { return Arithmetic(Op::Sub, a, b); }
Variant operator*(const Variant& a, const Variant& b) { return Arithmetic(Op::Mul, a, b); }

Variant operator/(const Variant& a, const Variant& b)
{
    if (a.IsNull() || b.IsNull()) return Null;
    const Operand x = ToOperand(a), y = ToOperand(b);
    if (y.d == 0) Raise(x.d == 0 ? errOverflow : errDivisionByZero);
    const double r = x.d / y.d;
    auto small = [](Kind k) { return k == Kind::Byte || k == Kind::Integer || k == Kind::Single; };
    const bool single = (x.kind == Kind::Single || y.kind == Kind::Single) && small(x.kind) && small(y.kind) &&
                        !x.isDate && !y.isDate && !a.IsString() && !b.IsString();
    if (single && std::fabs(r) <= FLT_MAX) return Variant(float(r));
    return CheckedDouble(r);
}

Variant operator-(const Variant& a)
{
    if (a.IsNull()) return Null;
    if (a.IsEmpty()) return Variant(std::int16_t(0));
    if (a.IsDate()) return Variant(DateTime(-a.DateValue().Serial()));
    if (a.IsCurrency()) return Variant(-a.CurrencyValue());
    const Operand x = ToOperand(a);
    if (IsIntegerKind(x.kind)) return FitInteger(-x.i, x.kind == Kind::Byte ? Kind::Integer : x.kind);
    if (x.kind == Kind::Single) return Variant(float(-x.d));
    return Variant(-x.d);
}

Variant IntDiv(const Variant& a, const Variant& b)
{
    if (a.IsNull() || b.IsNull()) return Null;
    const long long x = ToWhole(a), y = ToWhole(b);
    if (y == 0) Raise(errDivisionByZero);
    return FitInteger(x / y, std::max(WholeKind(a), WholeKind(b)));
}

Variant Mod(const Variant& a, const Variant& b)
{
    if (a.IsNull() || b.IsNull()) return Null;
    const long long x = ToWhole(a), y = ToWhole(b);
    if (y == 0) Raise(errDivisionByZero);
    return FitInteger(x % y, std::max(WholeKind(a), WholeKind(b)));
}

Variant Concat(const Variant& a, const Variant& b)
{
    if (a.IsNull() && b.IsNull()) return Null;
    return Variant((a.IsNull() ? std::string() : CStr(a)) + (b.IsNull() ? std::string() : CStr(b)));
}

Variant Compare(const Variant& a, const Variant& b, VbCompareMethod mode)
{
    if (a.IsNull() || b.IsNull()) return Null;
    return Variant(std::int16_t(Order(a, b, mode)));
}

int CompareOrder(const Variant& a, const Variant& b, VbCompareMethod mode)
{
    if (a.IsNull() || b.IsNull()) Raise(errInvalidUseOfNull);
    return Order(a, b, mode);
}

bool operator==(const Variant& a, const Variant& b) { return !a.IsNull() && !b.IsNull() && Order(a, b, vbBinaryCompare) == 0; }
bool operator!=(const Variant& a, const Variant& b) { return !a.IsNull() && !b.IsNull() && Order(a, b, vbBinaryCompare) != 0; }
bool operator<(const Variant& a, const Variant& b) { return !a.IsNull() && !b.IsNull() && Order(a, b, vbBinaryCompare) < 0; }
bool operator<=(const Variant& a, const Variant& b) { return !a.IsNull() && !b.IsNull() && Order(a, b, vbBinaryCompare) <= 0; }
bool operator>(const Variant& a, const Variant& b) { return !a.IsNull() && !b.IsNull() && Order(a, b, vbBinaryCompare) > 0; }
bool operator>=(const Variant& a, const Variant& b) { return !a.IsNull() && !b.IsNull() && Order(a, b, vbBinaryCompare) >= 0; }

} // namespace core
