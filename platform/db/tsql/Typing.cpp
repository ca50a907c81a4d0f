#include "platform/db/tsql/Typing.h"

#include "platform/db/HotPath.h"

#include <algorithm>

namespace db::tsql {

int Rank(SqlBase b)
{
    switch (b) {
    case SqlBase::DateTime: return 20;
    case SqlBase::SmallDateTime: return 19;
    case SqlBase::Float: return 18;
    case SqlBase::Real: return 17;
    case SqlBase::Decimal:
    case SqlBase::Numeric: return 16;
    case SqlBase::Money: return 15;
    case SqlBase::SmallMoney: return 14;
    case SqlBase::BigInt: return 13;
    case SqlBase::Int: return 12;
    case SqlBase::SmallInt: return 11;
    case SqlBase::TinyInt: return 10;
    case SqlBase::Bit: return 9;
    case SqlBase::NText: return 8;
    case SqlBase::Text: return 7;
    case SqlBase::NVarChar: return 6;
    case SqlBase::NChar: return 5;
    case SqlBase::VarChar: return 4;
    case SqlBase::Char: return 3;
    case SqlBase::Null: return 1;
    default: return 0;
    }
}

SqlType TypeOf(SqlBase b, int length)
{
    SqlType t;
    t.base = b;
    t.length = length;
    return t;
}

SqlType DecimalType(int precision, int scale)
{
    SqlType t;
    t.base = SqlBase::Numeric;
    t.precision = std::clamp(precision, 1, 38);
    t.scale = std::clamp(scale, 0, t.precision);
    return t;
}

bool IsExact(const SqlType& t) { return IsExactMoney(t.base); }

LUMENO_HOT int ExactScale(const SqlType& t)
{
    if (t.base == SqlBase::Money || t.base == SqlBase::SmallMoney) return 4;
    if (t.base == SqlBase::Decimal || t.base == SqlBase::Numeric) return t.scale;
    return 0;
}

int ExactPrecision(const SqlType& t)
{
    switch (t.base) {
    case SqlBase::Money: return 19;
    case SqlBase::SmallMoney: return 10;
    case SqlBase::Decimal:
    case SqlBase::Numeric: return t.precision > 0 ? t.precision : 18;
    case SqlBase::Bit: return 1;
    case SqlBase::TinyInt: return 3;
    case SqlBase::SmallInt: return 5;
    case SqlBase::Int: return 10;
    case SqlBase::BigInt: return 19;
    default: return 38;
    }
}

bool IsNarrowExact(const SqlType& t)
{
    return t.base == SqlBase::Money || t.base == SqlBase::SmallMoney || (IsExact(t) && ExactPrecision(t) <= 18);
}

SqlType Dominant(const SqlType& a, const SqlType& b)
{
    if (a.base == SqlBase::Unknown || b.base == SqlBase::Unknown) return {};
    if (a.base == SqlBase::Null) return b;
    if (b.base == SqlBase::Null) return a;
    SqlType r = Rank(a.base) >= Rank(b.base) ? a : b;
    r.identity = false;
    if (IsText(r.base)) r.length = 0;
    // Two decimals: room for the integer digits and the scale of both.
    if ((r.base == SqlBase::Decimal || r.base == SqlBase::Numeric) && IsExact(a) && IsExact(b)) {
        const int s = std::max(ExactScale(a), ExactScale(b));
        const int whole = std::max(ExactPrecision(a) - ExactScale(a), ExactPrecision(b) - ExactScale(b));
        r = DecimalType(std::min(38, whole + s), s);
    } else if ((r.base == SqlBase::Decimal || r.base == SqlBase::Numeric) && (IsInteger(a.base) || IsInteger(b.base))) {
        const SqlType& other = IsInteger(a.base) ? a : b;
        const int s = ExactScale(r);
        const int whole = std::max(ExactPrecision(r) - s, ExactPrecision(other));
        r = DecimalType(std::min(38, whole + s), s);
    }
    return r;
}

SqlType DecimalLiteralType(std::string_view digits)
{
    std::size_t dot = digits.find('.');
    std::string_view whole = digits.substr(0, dot);
    const int scale = dot == std::string_view::npos ? 0 : int(digits.size() - dot - 1);
    std::size_t lead = 0;
    while (lead < whole.size() && whole[lead] == '0') ++lead;
    const int wholeDigits = int(whole.size() - lead);
    return DecimalType(std::max(wholeDigits + scale, 1), scale);
}

namespace {
bool IsFloat(SqlBase b) { return b == SqlBase::Float || b == SqlBase::Real; }
bool IsMoney(SqlBase b) { return b == SqlBase::Money || b == SqlBase::SmallMoney; }

// A number as a decimal of the same range: int as decimal(10,0), money as decimal(19,4).
SqlType AsDecimal(const SqlType& t) { return DecimalType(ExactPrecision(t), ExactScale(t)); }
} // namespace

SqlType ArithmeticType(char op, const SqlType& a, const SqlType& b)
{
    if (a.base == SqlBase::Null && b.base == SqlBase::Null) return TypeOf(SqlBase::Int);
    if (a.base == SqlBase::Null) return ArithmeticType(op, b, b);
    if (b.base == SqlBase::Null) return ArithmeticType(op, a, a);
    if (!IsNumeric(a.base) || !IsNumeric(b.base)) return {};
    if (IsFloat(a.base) || IsFloat(b.base))
        return TypeOf(a.base == SqlBase::Float || b.base == SqlBase::Float ? SqlBase::Float : SqlBase::Real);
    if (IsInteger(a.base) && IsInteger(b.base)) {
        SqlType r = Dominant(a, b);
        if (r.base == SqlBase::Bit) r = TypeOf(SqlBase::Int);
        return r;
    }
    const bool decimal = a.base == SqlBase::Decimal || a.base == SqlBase::Numeric || b.base == SqlBase::Decimal ||
                         b.base == SqlBase::Numeric;
    if (!decimal) {
        // money and smallmoney with each other or with whole numbers stay money; smallmoney only
        // when no money takes part.
        const bool money = a.base == SqlBase::Money || b.base == SqlBase::Money;
        return TypeOf(money ? SqlBase::Money : SqlBase::SmallMoney);
    }
    const SqlType x = AsDecimal(a), y = AsDecimal(b);
    const int p1 = x.precision, s1 = x.scale, p2 = y.precision, s2 = y.scale;
    int p = 0, s = 0;
    bool additive = false;
    switch (op) {
    case '+':
    case '-':
        s = std::max(s1, s2);
        p = std::max(p1 - s1, p2 - s2) + s + 1;
        additive = true;
        break;
    case '*':
        p = p1 + p2 + 1;
        s = s1 + s2;
        break;
    case '/':
        s = std::max(6, s1 + p2 + 1);
        p = p1 - s1 + s2 + s;
        break;
    default: // %
        s = std::max(s1, s2);
        p = std::min(p1 - s1, p2 - s2) + s;
        additive = true;
        break;
    }
    if (p > 38) {
        const int whole = p - s;
        if (additive)
            s = std::max(0, 38 - whole);
        else
            s = whole < 32 ? std::min(s, 38 - whole) : std::min(s, 6);
        p = 38;
    }
    return DecimalType(p, s);
}

SqlType SumType(const SqlType& a)
{
    switch (a.base) {
    case SqlBase::TinyInt:
    case SqlBase::SmallInt:
    case SqlBase::Int: return TypeOf(SqlBase::Int);
    case SqlBase::BigInt: return TypeOf(SqlBase::BigInt);
    case SqlBase::Money:
    case SqlBase::SmallMoney: return TypeOf(SqlBase::Money);
    case SqlBase::Decimal:
    case SqlBase::Numeric: return DecimalType(38, a.scale);
    case SqlBase::Float:
    case SqlBase::Real: return TypeOf(SqlBase::Float);
    default: return a.base == SqlBase::Null ? TypeOf(SqlBase::Int) : SqlType{};
    }
}

SqlType AvgType(const SqlType& a)
{
    if (a.base == SqlBase::Decimal || a.base == SqlBase::Numeric) return DecimalType(38, std::max(a.scale, 6));
    return SumType(a);
}

SqlType AggregateType(bool sum, const SqlType& a)
{
    SqlType t = sum ? SumType(a) : AvgType(a);
    if (t.base == SqlBase::Unknown) t = a;
    t.identity = false;
    return t;
}

SqlType IsNullType(const SqlType& a, const SqlType& b)
{
    if (a.base == SqlBase::Null || a.base == SqlBase::Unknown) return b;
    SqlType r = a;
    r.identity = false;
    return r;
}

std::string OverflowTypeName(const SqlType& t)
{
    if (IsMoney(t.base)) return TsqlTypeName(t.base);
    if (IsExact(t)) return "numeric";
    return TsqlTypeName(t.base);
}

} // namespace db::tsql
