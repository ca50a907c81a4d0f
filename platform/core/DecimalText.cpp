#include "platform/core/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace core {

namespace {

// Reads "d.ddde±x" as produced by to_chars / printf in scientific form.
DecimalDigits FromScientific(const char* begin, const char* end)
{
    DecimalDigits d;
    const char* p = begin;
    if (*p == '-') d.negative = true, ++p;
    std::string digits;
    while (p < end && *p != 'e') {
        if (*p != '.') digits += *p;
        ++p;
    }
    int exp10 = 0;
    if (p < end) {
        ++p;
        const bool negExp = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        for (; p < end; ++p) exp10 = exp10 * 10 + (*p - '0');
        if (negExp) exp10 = -exp10;
    }
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.negative = false;
        return d;
    }
    // Leading digit is non-zero in scientific form; value = d.ddd x 10^exp10.
    d.point = exp10 + 1 - int(first);
    digits.erase(0, first);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    d.digits = std::move(digits);
    return d;
}

} // namespace

DecimalDigits ShortestDigits(double value)
{
    if (value == 0 || !std::isfinite(value)) return {};
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return FromScientific(buf, r.ptr);
}

DecimalDigits SignificantDigits(double value, int count)
{
    if (value == 0 || !std::isfinite(value)) return {};
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, count - 1);
    return FromScientific(buf, r.ptr);
}

DecimalDigits CurrencyDigits(Currency value)
{
    DecimalDigits d;
    std::int64_t raw = value.Raw();
    if (raw == 0) return d;
    d.negative = raw < 0;
    unsigned long long a = d.negative ? 0ULL - static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw);
    std::string s = std::to_string(a);
    d.point = int(s.size()) - 4;
    while (!s.empty() && s.back() == '0') s.pop_back();
    d.digits = std::move(s);
    return d;
}

void RoundDigits(DecimalDigits& d, int decimals, RoundMode mode)
{
    const long keep = long(d.point) + decimals;
    if (d.IsZero() || keep >= long(d.digits.size())) return;
    if (keep < 0) {
        d = {};
        return;
    }
    const char first = d.digits[std::size_t(keep)];
    bool restNonZero = false;
    for (std::size_t i = std::size_t(keep) + 1; i < d.digits.size(); ++i)
        if (d.digits[i] != '0') restNonZero = true;
    const bool lastOdd = keep > 0 && ((d.digits[std::size_t(keep) - 1] - '0') % 2 == 1);
    bool up = first > '5' || (first == '5' && (restNonZero || mode == RoundMode::HalfAwayFromZero || lastOdd));
    if (first < '5') up = false;
    std::string kept = d.digits.substr(0, std::size_t(keep));
    if (up) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[std::size_t(i)] == '9') kept[std::size_t(i--)] = '0';
        if (i >= 0) {
            ++kept[std::size_t(i)];
        } else {
            kept.insert(kept.begin(), '1');
            ++d.point;
        }
    }
    while (!kept.empty() && kept.back() == '0') kept.pop_back();
    if (kept.empty()) {
        d = {};
        return;
    }
    d.digits = std::move(kept);
}

double DigitsToDouble(const DecimalDigits& d)
{
    if (d.IsZero()) return 0.0;
    const std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.point);
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

std::string IntegerPart(const DecimalDigits& d)
{
    if (d.point <= 0) return "0";
    std::string s = d.digits.substr(0, std::size_t(std::min<long>(d.point, long(d.digits.size()))));
    if (long(s.size()) < d.point) s.append(std::size_t(d.point) - s.size(), '0');
    return s;
}

std::string FractionPart(const DecimalDigits& d, int minDecimals)
{
    std::string s;
    if (!d.IsZero()) {
        if (d.point < 0) s.append(std::size_t(-d.point), '0');
        if (long(d.digits.size()) > d.point) s += d.digits.substr(std::size_t(std::max(d.point, 0)));
    }
    if (long(s.size()) < minDecimals) s.append(std::size_t(minDecimals) - s.size(), '0');
    return s;
}

} // namespace core
