#include "platform/core/Conversions.h"

#include "platform/core/DateFunctions.h"
#include "platform/core/DecimalText.h"
#include "platform/core/Errors.h"
#include "platform/core/Locale.h"
#include "platform/core/Strings.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace core {

namespace {

template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool StartsWith(std::string_view s, std::size_t pos, std::string_view what)
{
    return !what.empty() && s.substr(pos, what.size()) == what;
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// Text of a number with at most `significant` digits: plain while its exponent lies in
// [-4, significant - 1], else the exponent form with at least two exponent digits ("1,5E+20",
// "5,6789E-12", "1E-05"), as the runtime prints a Double or Single.
std::string NumberText(double value, int significant)
{
    if (value == 0) return "0";
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinito" : "Infinito";
    const DecimalDigits d = SignificantDigits(value, significant);
    const std::string& dec = UserLocale().decimal;
    std::string out = d.negative ? "-" : "";
    if (d.point > significant || d.point < -3) {
        out += d.digits.substr(0, 1);
        if (d.digits.size() > 1) out += dec + d.digits.substr(1);
        const int e = d.point - 1;
        out += e < 0 ? "E-" : "E+";
        if (std::abs(e) < 10) out += '0';
        out += std::to_string(std::abs(e));
        return out;
    }
    out += IntegerPart(d);
    const std::string frac = FractionPart(d);
    if (!frac.empty()) out += dec + frac;
    return out;
}

// "%02d", written by hand for the usual values: lists turn thousands of dates into text.
void AppendTwoDigits(std::string& out, int v)
{
    if (v >= 0 && v < 100) {
        out += char('0' + v / 10);
        out += char('0' + v % 10);
        return;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    out += buf;
}

std::string DateText(DateTime date)
{
    const CivilDateTime c = ToCivil(date);
    const LocaleInfo& loc = UserLocale();
    const auto appendTime = [&](std::string& out) {
        AppendTwoDigits(out, c.hour);
        out += loc.timeSeparator;
        AppendTwoDigits(out, c.minute);
        out += loc.timeSeparator;
        AppendTwoDigits(out, c.second);
    };
    std::string out;
    const bool datePartZero = c.year == 1899 && c.month == 12 && c.day == 30;
    if (datePartZero) {
        appendTime(out);
        return out;
    }
    AppendTwoDigits(out, loc.dayFirst ? c.day : c.month);
    out += loc.dateSeparator;
    AppendTwoDigits(out, loc.dayFirst ? c.month : c.day);
    out += loc.dateSeparator;
    if (c.year >= 0 && c.year <= 9999) {
        AppendTwoDigits(out, c.year / 100);
        AppendTwoDigits(out, c.year % 100);
    } else {
        char y[16];
        std::snprintf(y, sizeof y, "%04d", c.year);
        out += y;
    }
    if (c.hour || c.minute || c.second) {
        out += ' ';
        appendTime(out);
    }
    return out;
}

// Rounds half to even and checks the range of the target integer kind.
long long RoundToInteger(double v, double lo, double hi)
{
    if (!std::isfinite(v)) Raise(errOverflow);
    const double r = std::nearbyint(v);
    if (r < lo || r > hi) Raise(errOverflow);
    return (long long)r;
}

long long RoundCurrency(Currency c)
{
    const std::int64_t raw = c.Raw();
    std::int64_t q = raw / Currency::Scale;
    std::int64_t r = raw % Currency::Scale;
    if (r < 0) r = -r;
    if (2 * r > Currency::Scale || (2 * r == Currency::Scale && q % 2 != 0)) q += raw < 0 ? -1 : 1;
    return q;
}

long long ToInteger(const Variant& v, double lo, double hi)
{
    if (v.IsNull()) Raise(errInvalidUseOfNull);
    if (v.IsCurrency()) {
        const long long q = RoundCurrency(v.CurrencyValue());
        if (double(q) < lo || double(q) > hi) Raise(errOverflow);
        return q;
    }
    return RoundToInteger(CDbl(v), lo, hi);
}

bool ParseDigits(std::string_view s, std::size_t& i, int& value, int& count)
{
    value = 0;
    count = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && count < 5) {
        value = value * 10 + (s[i] - '0');
        ++i;
        ++count;
    }
    return count > 0;
}

bool IsDateSeparator(std::string_view s, std::size_t& i)
{
    if (i >= s.size()) return false;
    if (s[i] == '-' || s[i] == '/' || s[i] == '.') {
        ++i;
        return true;
    }
    const std::string& sep = UserLocale().dateSeparator;
    if (StartsWith(s, i, sep)) {
        i += sep.size();
        return true;
    }
    return false;
}

bool IsTimeSeparator(std::string_view s, std::size_t& i)
{
    if (i >= s.size()) return false;
    if (s[i] == ':') {
        ++i;
        return true;
    }
    const std::string& sep = UserLocale().timeSeparator;
    if (StartsWith(s, i, sep)) {
        i += sep.size();
        return true;
    }
    return false;
}

// hh:nn[:ss[.fff]] [AM|PM] from i to the end.
bool ParseTime(std::string_view s, std::size_t i, double& fraction)
{
    int h, n, sec = 0, count;
    double extra = 0;
    if (!ParseDigits(s, i, h, count) || count > 2) return false;
    if (!IsTimeSeparator(s, i)) return false;
    if (!ParseDigits(s, i, n, count) || count > 2) return false;
    if (IsTimeSeparator(s, i)) {
        if (!ParseDigits(s, i, sec, count) || count > 2) return false;
        if (i < s.size() && s[i] == '.') {
            ++i;
            double scale = 0.1;
            bool any = false;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                extra += (s[i] - '0') * scale;
                scale /= 10;
                ++i;
                any = true;
            }
            if (!any) return false;
        }
    }
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i < s.size()) {
        const std::string rest = UCase(std::string(s.substr(i)));
        if (rest != "AM" && rest != "PM") return false;
        if (h < 1 || h > 12) return false;
        if (rest == "AM" && h == 12) h = 0;
        if (rest == "PM" && h != 12) h += 12;
    }
    if (h > 23 || n > 59 || sec > 59) return false;
    fraction = (h * 3600 + n * 60 + sec + extra) / 86400.0;
    return true;
}

int ExpandYear(int year, int digits)
{
    if (digits <= 2) return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

} // namespace

namespace {

// A number's text in the user's locale (sign, currency symbol, grouping, decimal separator,
// exponent) as its sign and a plain "digits[.digits][e[+-]digits]". Not the &H / &O literals.
bool NormalNumberText(std::string_view s, bool& negative, std::string& normal)
{
    const LocaleInfo& loc = UserLocale();
    negative = false;
    bool signSeen = false;
    // Parentheses mean a negative amount.
    if (s.size() > 2 && s.front() == '(' && s.back() == ')') {
        negative = signSeen = true;
        s = TrimBlanks(s.substr(1, s.size() - 2));
    }
    auto takeSign = [&](bool leading) {
        if (s.empty()) return;
        const char c = leading ? s.front() : s.back();
        if (c != '+' && c != '-') return;
        if (signSeen) return;
        signSeen = true;
        negative = c == '-';
        s = TrimBlanks(leading ? s.substr(1) : s.substr(0, s.size() - 1));
    };
    auto takeSymbol = [&]() {
        const std::string& cur = loc.currencySymbol;
        if (cur.empty()) return;
        if (s.substr(0, cur.size()) == cur) s = TrimBlanks(s.substr(cur.size()));
        else if (s.size() >= cur.size() && s.substr(s.size() - cur.size()) == cur)
            s = TrimBlanks(s.substr(0, s.size() - cur.size()));
    };
    takeSign(true);
    takeSymbol();
    takeSign(true);
    takeSign(false);
    takeSymbol();
    takeSign(false);
    if (s.empty()) return false;

    normal.clear();
    normal.reserve(s.size() + 2);
    std::size_t i = 0;
    int intDigits = 0, fracDigits = 0;
    while (i < s.size()) {
        if (s[i] >= '0' && s[i] <= '9') {
            normal += s[i++];
            ++intDigits;
        } else if (intDigits > 0 && StartsWith(s, i, loc.thousands) && !StartsWith(s, i, loc.decimal)) {
            i += loc.thousands.size();
        } else {
            break;
        }
    }
    if (StartsWith(s, i, loc.decimal)) {
        i += loc.decimal.size();
        normal += '.';
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            normal += s[i++];
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        normal += 'e';
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal += s[i++];
        int expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            normal += s[i++];
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    return true;
}

// "digits[.digits][e[+-]digits]" in ten-thousandths, rounded half to even as CCur rounds; 6 beyond
// Currency's range.
Currency CurrencyFromDecimalText(const std::string& normal, bool negative)
{
    std::string digits;
    int point = -1; // digits before the decimal point
    std::size_t i = 0;
    for (; i < normal.size() && normal[i] != 'e'; ++i) {
        if (normal[i] == '.') point = int(digits.size());
        else digits += normal[i];
    }
    if (point < 0) point = int(digits.size());
    if (i < normal.size()) {
        // The exponent only moves the point; a huge one is an overflow unless every digit is 0.
        long exponent = 0;
        const char* first = normal.data() + i + 1;
        if (*first == '+') ++first;
        const auto r = std::from_chars(first, normal.data() + normal.size(), exponent);
        if (r.ec != std::errc()) exponent = *first == '-' ? -100000 : 100000;
        exponent = std::clamp(exponent, -100000L, 100000L);
        point += int(exponent);
    }
    const std::size_t nonZero = digits.find_first_not_of('0');
    if (nonZero == std::string::npos) return Currency();
    point -= int(nonZero);
    digits.erase(0, nonZero);
    // value = 0.digits x 10^point; in ten-thousandths the whole part has point + 4 digits.
    const int wholeDigits = point + 4;
    if (wholeDigits > 20) Raise(errOverflow);
    __int128 whole = 0;
    for (int k = 0; k < wholeDigits; ++k) whole = whole * 10 + (k < int(digits.size()) ? digits[k] - '0' : 0);
    if (wholeDigits < int(digits.size())) {
        // Half to even on the digits left over.
        const std::string rest = digits.substr(std::size_t(std::max(wholeDigits, 0)));
        const bool belowHalfPoint = wholeDigits < 0;
        const char lead = belowHalfPoint ? '0' : rest[0];
        const bool tail = rest.find_first_not_of('0', belowHalfPoint ? 0 : 1) != std::string::npos;
        if (lead > '5' || (lead == '5' && (tail || whole % 2 != 0))) whole += 1;
    }
    if (negative) whole = -whole;
    if (whole > INT64_MAX || whole < INT64_MIN) Raise(errOverflow);
    return Currency::FromRaw(std::int64_t(whole));
}

} // namespace

bool TryParseNumber(const std::string& text, double& out)
{
    std::string_view s = TrimBlanks(text);
    if (s.empty()) return false;
    // &H / &O literals.
    if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        unsigned long long v = 0;
        const auto r = std::from_chars(s.data() + 2, s.data() + s.size(), v, base);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
        const std::size_t digits = s.size() - 2;
        if (base == 16 && digits <= 4) out = double(std::int16_t(std::uint16_t(v)));
        else if (v <= 0xFFFFFFFFULL) out = double(std::int32_t(std::uint32_t(v)));
        else return false;
        return true;
    }
    bool negative = false;
    std::string normal;
    if (!NormalNumberText(s, negative, normal)) return false;
    double v = 0;
    const auto r = std::from_chars(normal.data(), normal.data() + normal.size(), v);
    if (r.ec == std::errc::result_out_of_range) return false;
    if (r.ec != std::errc() || r.ptr != normal.data() + normal.size()) return false;
    out = negative ? -v : v;
    return true;
}

bool TryParseDate(const std::string& text, DateTime& out)
{
    const std::string_view s = TrimBlanks(text);
    if (s.empty()) return false;
    std::size_t i = 0;
    int a, b, c, na, nb, nc;
    if (!ParseDigits(s, i, a, na)) return false;
    // Time only.
    std::size_t j = 0;
    double fraction = 0;
    if (i < s.size() && (s[i] == ':' || StartsWith(s, i, UserLocale().timeSeparator)) && ParseTime(s, j, fraction)) {
        out = DateTime(fraction);
        return true;
    }
    if (!IsDateSeparator(s, i)) return false;
    if (!ParseDigits(s, i, b, nb) || nb > 2) return false;
    if (!IsDateSeparator(s, i)) return false;
    if (!ParseDigits(s, i, c, nc)) return false;
    int year, month, day;
    if (na >= 3) {
        if (nc > 2 || na > 4) return false;
        year = a, month = b, day = c;
    } else {
        if (nc == 3 || nc > 4) return false;
        year = ExpandYear(c, nc);
        day = UserLocale().dayFirst ? a : b;
        month = UserLocale().dayFirst ? b : a;
    }
    if (!IsValidCivilDate(year, month, day)) return false;
    fraction = 0;
    if (i < s.size()) {
        if (!IsBlank(s[i]) && s[i] != 'T') return false;
        while (i < s.size() && (IsBlank(s[i]) || s[i] == 'T')) ++i;
        if (!ParseTime(s, i, fraction)) return false;
    }
    const double day0 = FromCivil({year, month, day, 0, 0, 0}).Serial();
    out = DateTime(day0 >= 0 ? day0 + fraction : day0 - fraction);
    return true;
}

std::string CStr(const Variant& v)
{
    return std::visit(Overloaded{
                          [](const Variant::EmptyTag&) -> std::string { return {}; },
                          [](const Variant::NullTag&) -> std::string { Raise(errInvalidUseOfNull); },
                          [](bool b) -> std::string { return b ? "True" : "False"; },
                          [](std::uint8_t i) { return std::to_string(i); },
                          [](std::int16_t i) { return std::to_string(i); },
                          [](std::int32_t i) { return std::to_string(i); },
                          [](float f) { return NumberText(double(f), 7); },
                          [](double d) { return NumberText(d, 15); },
                          [](const Currency& c) {
                              std::string s = c.ToInvariantString();
                              const auto dot = s.find('.');
                              if (dot != std::string::npos) s.replace(dot, 1, UserLocale().decimal);
                              return s;
                          },
                          [](const DateTime& d) { return DateText(d); },
                          [](const std::string& s) { return s; },
                          [](const auto&) -> std::string { Raise(errTypeMismatch); },
                      },
                      v.Raw());
}

double CDbl(const Variant& v)
{
    if (v.IsNull()) Raise(errInvalidUseOfNull);
    if (v.IsString()) {
        double d;
        if (!TryParseNumber(v.StringRef(), d)) Raise(errTypeMismatch);
        return d;
    }
    return v.NumberValue();
}

std::int32_t CLng(const Variant& v) { return std::int32_t(ToInteger(v, -2147483648.0, 2147483647.0)); }
std::int16_t CInt(const Variant& v) { return std::int16_t(ToInteger(v, -32768.0, 32767.0)); }
std::uint8_t CByte(const Variant& v) { return std::uint8_t(ToInteger(v, 0.0, 255.0)); }

float CSng(const Variant& v)
{
    const double d = CDbl(v);
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) Raise(errOverflow);
    return float(d);
}

Currency CCur(const Variant& v)
{
    if (v.IsCurrency()) return v.CurrencyValue();
    if (v.IsString()) {
        // Text goes straight to ten-thousandths: a double would lose digits beyond its 15-17.
        std::string_view s = TrimBlanks(v.StringRef());
        bool negative = false;
        std::string normal;
        const bool literal = s.size() > 2 && s[0] == '&';
        if (!literal) {
            if (!NormalNumberText(s, negative, normal)) Raise(errTypeMismatch);
            return CurrencyFromDecimalText(normal, negative);
        }
    }
    return Currency::FromDouble(CDbl(v));
}

DateTime CDate(const Variant& v)
{
    if (v.IsNull()) Raise(errInvalidUseOfNull);
    if (v.IsDate()) return v.DateValue();
    if (v.IsString()) {
        DateTime d;
        if (TryParseDate(v.StringRef(), d)) return d;
        Raise(errTypeMismatch);
    }
    const double n = v.NumberValue();
    if (!std::isfinite(n) || n < -657434.0 || n >= 2958466.0) Raise(errOverflow);
    return DateTime(n);
}

bool CBool(const Variant& v)
{
    if (v.IsNull()) Raise(errInvalidUseOfNull);
    if (v.IsBoolean()) return v.BoolValue();
    if (v.IsString()) {
        const std::string t = LCase(Trim(v.StringRef()));
        if (t == "true" || t == "verdadeiro") return true;
        if (t == "false" || t == "falso") return false;
        double d;
        if (TryParseNumber(v.StringRef(), d)) return d != 0;
        Raise(errTypeMismatch);
    }
    return v.NumberValue() != 0;
}

Variant CVar(const Variant& v) { return v; }

double Val(const std::string& text)
{
    // Blanks, tabs and line feeds are skipped anywhere, as the platform does.
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    if (s.size() > 1 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        unsigned long long v = 0;
        const auto r = std::from_chars(s.data() + 2, s.data() + s.size(), v, base);
        const std::size_t digits = std::size_t(r.ptr - (s.data() + 2));
        if (digits == 0 || r.ec != std::errc()) return 0;
        if (base == 16 && digits <= 4) return double(std::int16_t(std::uint16_t(v)));
        if (v <= 0xFFFFFFFFULL) return double(std::int32_t(std::uint32_t(v)));
        return double(v);
    }
    std::string normal;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal += s[i++];
    bool any = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') normal += s[i++], any = true;
    if (i < s.size() && s[i] == '.') {
        normal += s[i++];
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') normal += s[i++], any = true;
    }
    if (!any) return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::string exp = "e";
        std::size_t k = i + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) exp += s[k++];
        bool expDigits = false;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9') exp += s[k++], expDigits = true;
        if (expDigits) normal += exp;
    }
    if (normal[0] == '+') normal.erase(0, 1);
    double v = 0;
    const auto r = std::from_chars(normal.data(), normal.data() + normal.size(), v);
    if (r.ec == std::errc::result_out_of_range) Raise(errOverflow);
    return v;
}

namespace {

// Int and Fix keep the value's kind.
Variant IntegerPartOf(const Variant& v, bool floorIt)
{
    auto cut = [floorIt](double d) { return floorIt ? std::floor(d) : std::trunc(d); };
    return std::visit(Overloaded{
                          [](const Variant::EmptyTag&) { return Variant(std::int16_t(0)); },
                          [](const Variant::NullTag&) { return Null; },
                          [](bool b) { return Variant(std::int16_t(b ? -1 : 0)); },
                          [](std::uint8_t i) { return Variant(i); },
                          [](std::int16_t i) { return Variant(i); },
                          [](std::int32_t i) { return Variant(int(i)); },
                          [&](float f) { return Variant(float(cut(f))); },
                          [&](double d) { return Variant(cut(d)); },
                          [&](const Currency& c) {
                              std::int64_t q = c.Raw() / Currency::Scale;
                              if (floorIt && c.Raw() < 0 && c.Raw() % Currency::Scale != 0) --q;
                              return Variant(Currency::FromRaw(q * Currency::Scale));
                          },
                          [&](const DateTime& d) { return Variant(DateTime(cut(d.Serial()))); },
                          [&](const std::string&) { return Variant(cut(CDbl(v))); },
                          [](const auto&) -> Variant { Raise(errTypeMismatch); },
                      },
                      v.Raw());
}

} // namespace

Variant Int(const Variant& v) { return IntegerPartOf(v, true); }
Variant Fix(const Variant& v) { return IntegerPartOf(v, false); }

double Round(double v, int decimals)
{
    if (decimals < 0) Raise(errInvalidProcedureCall);
    if (!std::isfinite(v)) return v;
    DecimalDigits d = ShortestDigits(v);
    RoundDigits(d, decimals, RoundMode::HalfEven);
    return DigitsToDouble(d);
}

Variant Round(const Variant& v, int decimals)
{
    if (decimals < 0) Raise(errInvalidProcedureCall);
    return std::visit(Overloaded{
                          [](const Variant::EmptyTag&) { return Variant(std::int16_t(0)); },
                          [](const Variant::NullTag&) { return Null; },
                          [](bool b) { return Variant(std::int16_t(b ? -1 : 0)); },
                          [](std::uint8_t i) { return Variant(i); },
                          [](std::int16_t i) { return Variant(i); },
                          [](std::int32_t i) { return Variant(int(i)); },
                          [&](float f) { return Variant(float(Round(double(f), decimals))); },
                          [&](double d) { return Variant(Round(d, decimals)); },
                          [&](const Currency& c) {
                              if (decimals >= 4) return Variant(c);
                              std::int64_t factor = 1;
                              for (int k = decimals; k < 4; ++k) factor *= 10;
                              const std::int64_t raw = c.Raw();
                              std::int64_t q = raw / factor;
                              std::int64_t r = raw % factor;
                              if (r < 0) r = -r;
                              if (2 * r > factor || (2 * r == factor && q % 2 != 0)) q += raw < 0 ? -1 : 1;
                              return Variant(Currency::FromRaw(q * factor));
                          },
                          [&](const DateTime& d) { return Variant(DateTime(Round(d.Serial(), decimals))); },
                          [&](const std::string&) { return Variant(Round(CDbl(v), decimals)); },
                          [](const auto&) -> Variant { Raise(errTypeMismatch); },
                      },
                      v.Raw());
}

Variant Abs(const Variant& v)
{
    return std::visit(Overloaded{
                          [](const Variant::EmptyTag&) { return Variant(std::int16_t(0)); },
                          [](const Variant::NullTag&) { return Null; },
                          [](bool b) { return Variant(std::int16_t(b ? 1 : 0)); },
                          [](std::uint8_t i) { return Variant(i); },
                          [](std::int16_t i) {
                              return i == INT16_MIN ? Variant(32768) : Variant(std::int16_t(i < 0 ? -i : i));
                          },
                          [](std::int32_t i) {
                              return i == INT32_MIN ? Variant(2147483648.0) : Variant(int(i < 0 ? -i : i));
                          },
                          [](float f) { return Variant(std::fabs(f)); },
                          [](double d) { return Variant(std::fabs(d)); },
                          [](const Currency& c) { return Variant(c.Raw() < 0 ? -c : c); },
                          [](const DateTime& d) { return Variant(DateTime(std::fabs(d.Serial()))); },
                          [&](const std::string&) { return Variant(std::fabs(CDbl(v))); },
                          [](const auto&) -> Variant { Raise(errTypeMismatch); },
                      },
                      v.Raw());
}

int Sgn(const Variant& v)
{
    if (v.IsNull()) Raise(errInvalidUseOfNull);
    if (v.IsCurrency()) return v.CurrencyValue().Raw() > 0 ? 1 : (v.CurrencyValue().Raw() < 0 ? -1 : 0);
    const double d = CDbl(v);
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

bool IsNumeric(const Variant& v)
{
    if (v.IsEmpty() || v.IsBoolean() || v.IsNumber()) return true;
    if (v.IsString()) {
        double d;
        return TryParseNumber(v.StringRef(), d);
    }
    return false;
}

bool IsDate(const Variant& v)
{
    if (v.IsDate()) return true;
    if (v.IsString()) {
        DateTime d;
        return TryParseDate(v.StringRef(), d);
    }
    return false;
}

} // namespace core
