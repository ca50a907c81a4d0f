#include "platform/core/Currency.h"

#include "platform/core/Errors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace core {

namespace {

// Rounds num/den to the nearest integer, halves to even.
std::int64_t DivRoundEven(__int128 num, __int128 den)
{
    if (den == 0) Raise(errDivisionByZero);
    if (den < 0) num = -num, den = -den;
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) r = -r;
    const bool negative = num < 0;
    if (2 * r > den || (2 * r == den && (q % 2) != 0)) q += negative ? -1 : 1;
    if (q > INT64_MAX || q < INT64_MIN) Raise(errOverflow);
    return std::int64_t(q);
}

std::int64_t Checked(__int128 v)
{
    if (v > INT64_MAX || v < INT64_MIN) Raise(errOverflow);
    return std::int64_t(v);
}

} // namespace

Currency Currency::FromDouble(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 922337203685477.0) Raise(errOverflow);
    // Round on the shortest decimal text of the double, so 0.00125 rounds as the decimal 0.00125.
    char buf[64];
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*e", prec - 1, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    // buf holds d.ddddde±x: build digits and exponent.
    std::string s(buf);
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const auto epos = s.find('e');
    const int exp10 = std::atoi(s.c_str() + epos + 1);
    std::string digits;
    for (char ch : s.substr(0, epos))
        if (ch != '.') digits += ch;
    // value = 0.digits * 10^(exp10+1); scaled by 10^4 -> integer part has exp10+1+4 digits.
    const int intDigits = exp10 + 1 + 4;
    __int128 whole = 0;
    __int128 rest = 0;
    __int128 restScale = 1;
    for (int i = 0; i < int(digits.size()); ++i) {
        if (i < intDigits) {
            whole = whole * 10 + (digits[i] - '0');
        } else {
            rest = rest * 10 + (digits[i] - '0');
            restScale *= 10;
        }
    }
    for (int i = int(digits.size()); i < intDigits; ++i) whole *= 10;
    if (intDigits < 0) {
        // Far below the fourth decimal: the value is less than 0.00005.
        return Currency();
    }
    if (restScale > 1) {
        if (2 * rest > restScale || (2 * rest == restScale && (whole % 2) != 0)) whole += 1;
    }
    return FromRaw(Checked(negative ? -whole : whole));
}

std::string Currency::ToInvariantString() const
{
    const bool negative = raw_ < 0;
    const unsigned long long a =
        negative ? 0ULL - static_cast<unsigned long long>(raw_) : static_cast<unsigned long long>(raw_);
    // Written from the last digit back; the fraction without its trailing zeros. Every amount a
    // statement carries is written here.
    char buf[32];
    char* const end = buf + sizeof buf;
    char* p = end;
    unsigned long long frac = a % Scale;
    if (frac != 0) {
        int digits = 4;
        for (; frac % 10 == 0; frac /= 10) --digits;
        for (; digits > 0; --digits, frac /= 10) *--p = char('0' + frac % 10);
        *--p = '.';
    }
    unsigned long long whole = a / Scale;
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative) *--p = '-';
    return std::string(p, end);
}

Currency Currency::operator+(Currency o) const { return FromRaw(Checked(__int128(raw_) + o.raw_)); }
Currency Currency::operator-(Currency o) const { return FromRaw(Checked(__int128(raw_) - o.raw_)); }
Currency Currency::operator*(Currency o) const { return FromRaw(DivRoundEven(__int128(raw_) * o.raw_, Scale)); }
Currency Currency::operator/(Currency o) const
{
    if (o.raw_ == 0) Raise(errDivisionByZero);
    return FromRaw(DivRoundEven(__int128(raw_) * Scale, o.raw_));
}

} // namespace core
