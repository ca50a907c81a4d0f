#include "platform/core/Format.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/DecimalText.h"
#include "platform/core/Errors.h"
#include "platform/core/Locale.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace core {

namespace {

// ---- mask scanning -------------------------------------------------------------------------

// Length in bytes of the UTF-8 character starting at s[i].
std::size_t CharLength(const std::string& s, std::size_t i)
{
    char32_t cp;
    return utf8::DecodeOne(s, i, cp);
}

// Splits a mask at ";" outside quotes and escapes.
std::vector<std::string> SplitSections(const std::string& mask)
{
    std::vector<std::string> sections(1);
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == '"') {
            const auto end = mask.find('"', i + 1);
            const std::size_t stop = end == std::string::npos ? mask.size() : end + 1;
            sections.back() += mask.substr(i, stop - i);
            i = stop - 1;
        } else if (c == '\\' && i + 1 < mask.size()) {
            const std::size_t n = CharLength(mask, i + 1);
            sections.back() += mask.substr(i, 1 + n);
            i += n;
        } else if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    return sections;
}

// Calls f(c) for every character of the mask that is outside quotes and escapes.
template <class F> void ForEachBare(const std::string& mask, F f)
{
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == '"') {
            const auto end = mask.find('"', i + 1);
            i = end == std::string::npos ? mask.size() : end;
        } else if (c == '\\') {
            ++i;
        } else {
            f(c);
        }
    }
}

bool IsNumberMask(const std::string& mask)
{
    bool found = false;
    ForEachBare(mask, [&](char c) { found = found || c == '0' || c == '#'; });
    return found;
}

bool IsDateMask(const std::string& mask)
{
    bool found = false;
    ForEachBare(mask, [&](char c) {
        const char l = char(std::tolower(static_cast<unsigned char>(c)));
        found = found || l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 'n' || l == 's' || l == 'w' ||
                l == 'q' || l == 'c' || l == 't';
    });
    return found;
}

// ---- numbers -------------------------------------------------------------------------------

struct NumberToken {
    enum Kind { Zero, Hash, Point, Literal } kind;
    std::string text; // Literal
};

struct NumberSection {
    std::vector<NumberToken> tokens;
    int fracPlaces = 0;  // digit places after the point
    int fracMinimum = 0; // up to the last "0" after the point
    int intMinimum = 0;  // from the first "0" before the point
    bool grouping = false;
    int scaleThousands = 0; // commas right before the point divide by 1000
    int percents = 0;
    bool empty = false;
};

NumberSection ParseNumberSection(const std::string& s)
{
    NumberSection sec;
    sec.empty = s.empty();
    bool afterPoint = false;
    int pendingCommas = 0;
    bool intPlaceSeen = false;
    bool zeroSeen = false;
    int intPlacesAfterFirstZero = 0;
    auto literal = [&](std::string text) {
        if (!sec.tokens.empty() && sec.tokens.back().kind == NumberToken::Literal) sec.tokens.back().text += text;
        else sec.tokens.push_back({NumberToken::Literal, std::move(text)});
    };
    auto flushCommas = [&](bool placeFollows) {
        if (pendingCommas == 0) return;
        if (placeFollows && intPlaceSeen) sec.grouping = true;
        else if (!placeFollows && intPlaceSeen) sec.scaleThousands += pendingCommas;
        pendingCommas = 0;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            const auto end = s.find('"', i + 1);
            const std::size_t stop = end == std::string::npos ? s.size() : end;
            literal(s.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (c == '\\' && i + 1 < s.size()) {
            const std::size_t n = CharLength(s, i + 1);
            literal(s.substr(i + 1, n));
            i += n;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++sec.fracPlaces;
                if (c == '0') sec.fracMinimum = sec.fracPlaces;
            } else {
                flushCommas(true);
                intPlaceSeen = true;
                if (c == '0') zeroSeen = true;
                if (zeroSeen) ++intPlacesAfterFirstZero;
            }
            sec.tokens.push_back({c == '0' ? NumberToken::Zero : NumberToken::Hash, {}});
        } else if (c == '.' && !afterPoint) {
            flushCommas(false);
            afterPoint = true;
            sec.tokens.push_back({NumberToken::Point, {}});
        } else if (c == ',') {
            // Ignored after the point; before it, grouping or scaling depending on what follows.
            if (!afterPoint) ++pendingCommas;
        } else if (c == '%') {
            ++sec.percents;
            literal("%");
        } else {
            const std::size_t n = CharLength(s, i);
            literal(s.substr(i, n));
            i += n - 1;
        }
    }
    if (!afterPoint) flushCommas(false);
    sec.intMinimum = intPlacesAfterFirstZero;
    return sec;
}

// The decimal digits of a numeric value as the user sees it: 15 significant digits for a
// Double, 7 for a Single, exact for integers and Currency.
DecimalDigits DigitsOf(const Variant& v)
{
    switch (v.VarType()) {
    case vbCurrency: return CurrencyDigits(v.CurrencyValue());
    case vbSingle: return SignificantDigits(v.NumberValue(), 7);
    case vbDouble:
    case vbDate: return SignificantDigits(v.NumberValue(), 15);
    default: return ShortestDigits(v.NumberValue());
    }
}

DecimalDigits Prepared(DecimalDigits d, const NumberSection& sec)
{
    if (!d.IsZero()) d.point += 2 * sec.percents - 3 * sec.scaleThousands;
    RoundDigits(d, sec.fracPlaces, RoundMode::HalfAwayFromZero);
    return d;
}

std::string Render(const DecimalDigits& d, const NumberSection& sec)
{
    const LocaleInfo& loc = UserLocale();
    std::string intDigits = IntegerPart(d);
    if (intDigits == "0") intDigits.clear();
    if (int(intDigits.size()) < sec.intMinimum)
        intDigits.insert(0, std::size_t(sec.intMinimum) - intDigits.size(), '0');
    std::string fracDigits = FractionPart(d, sec.fracMinimum);

    std::size_t pointAt = sec.tokens.size();
    for (std::size_t i = 0; i < sec.tokens.size(); ++i)
        if (sec.tokens[i].kind == NumberToken::Point) {
            pointAt = i;
            break;
        }
    std::size_t firstPlace = pointAt;
    for (std::size_t i = 0; i < pointAt; ++i)
        if (sec.tokens[i].kind == NumberToken::Zero || sec.tokens[i].kind == NumberToken::Hash) {
            firstPlace = i;
            break;
        }

    // Integer part, right to left, so surplus digits land at the leftmost place.
    std::vector<std::string> pieces;
    std::size_t left = intDigits.size();
    int emitted = 0;
    auto emitDigit = [&]() {
        if (sec.grouping && emitted > 0 && emitted % 3 == 0) pieces.push_back(loc.thousands);
        pieces.emplace_back(1, intDigits[--left]);
        ++emitted;
    };
    if (firstPlace == pointAt) {
        // No integer places: the integer digits go right before the point.
        while (left > 0) emitDigit();
    }
    for (std::size_t i = pointAt; i-- > 0;) {
        const NumberToken& t = sec.tokens[i];
        if (t.kind == NumberToken::Literal) {
            pieces.push_back(t.text);
        } else if (i == firstPlace) {
            while (left > 0) emitDigit();
        } else if (left > 0) {
            emitDigit();
        }
    }
    std::string out;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) out += *it;

    std::size_t fracIndex = 0;
    for (std::size_t i = pointAt; i < sec.tokens.size(); ++i) {
        const NumberToken& t = sec.tokens[i];
        switch (t.kind) {
        case NumberToken::Point: out += loc.decimal; break;
        case NumberToken::Literal: out += t.text; break;
        default:
            if (fracIndex < fracDigits.size()) out += fracDigits[fracIndex];
            ++fracIndex;
        }
    }
    return out;
}

std::string FormatNumberMask(const Variant& value, const std::string& mask)
{
    const auto texts = SplitSections(mask);
    std::vector<NumberSection> sections;
    for (const auto& t : texts) sections.push_back(ParseNumberSection(t));
    const DecimalDigits digits = DigitsOf(value);

    const NumberSection& positive = sections[0];
    if (digits.negative && sections.size() >= 2 && !sections[1].empty) {
        DecimalDigits magnitude = digits;
        magnitude.negative = false;
        const DecimalDigits rounded = Prepared(magnitude, sections[1]);
        if (!rounded.IsZero()) return Render(rounded, sections[1]);
    } else if (!digits.IsZero()) {
        DecimalDigits magnitude = digits;
        magnitude.negative = false;
        const DecimalDigits rounded = Prepared(magnitude, positive);
        if (!rounded.IsZero()) return (digits.negative ? "-" : "") + Render(rounded, positive);
    }
    // Zero, or a value that rounds to zero.
    if (sections.size() >= 3 && !sections[2].empty) return Render(DecimalDigits{}, sections[2]);
    return Render(DecimalDigits{}, positive);
}

// ---- dates ---------------------------------------------------------------------------------

std::string Pad2(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string ShortDate(const CivilDateTime& c)
{
    const LocaleInfo& loc = UserLocale();
    char y[16];
    std::snprintf(y, sizeof y, "%04d", c.year);
    return loc.dayFirst ? Pad2(c.day) + loc.dateSeparator + Pad2(c.month) + loc.dateSeparator + y
                        : Pad2(c.month) + loc.dateSeparator + Pad2(c.day) + loc.dateSeparator + y;
}

std::string LongDate(DateTime d, const CivilDateTime& c)
{
    return WeekdayName(Weekday(d)) + ", " + std::to_string(c.day) + " de " + MonthName(c.month) + " de " +
           std::to_string(c.year);
}

std::string LongTime(const CivilDateTime& c)
{
    const std::string& sep = UserLocale().timeSeparator;
    return Pad2(c.hour) + sep + Pad2(c.minute) + sep + Pad2(c.second);
}

bool StartsWithNoCase(const std::string& s, std::size_t i, const char* what)
{
    for (std::size_t k = 0; what[k]; ++k)
        if (i + k >= s.size() || std::tolower(static_cast<unsigned char>(s[i + k])) != what[k]) return false;
    return true;
}

struct DateToken {
    char letter = 0; // d m y h n s w q c t, 'A' for an AM/PM marker, 0 for literal
    int count = 0;
    std::string text; // literal text, or the AM/PM marker as written
};

std::vector<DateToken> ScanDateMask(const std::string& s)
{
    const LocaleInfo& loc = UserLocale();
    std::vector<DateToken> tokens;
    auto literal = [&](const std::string& text) {
        if (!tokens.empty() && tokens.back().letter == 0) tokens.back().text += text;
        else tokens.push_back({0, 0, text});
    };
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        const char l = char(std::tolower(static_cast<unsigned char>(c)));
        if (c == '"') {
            const auto end = s.find('"', i + 1);
            const std::size_t stop = end == std::string::npos ? s.size() : end;
            literal(s.substr(i + 1, stop - i - 1));
            i = stop + 1;
        } else if (c == '\\' && i + 1 < s.size()) {
            const std::size_t n = CharLength(s, i + 1);
            literal(s.substr(i + 1, n));
            i += 1 + n;
        } else if (c == '/') {
            literal(loc.dateSeparator);
            ++i;
        } else if (c == ':') {
            literal(loc.timeSeparator);
            ++i;
        } else if (StartsWithNoCase(s, i, "am/pm") || StartsWithNoCase(s, i, "a/p")) {
            const std::size_t n = StartsWithNoCase(s, i, "am/pm") ? 5 : 3;
            tokens.push_back({'A', 0, s.substr(i, n)});
            i += n;
        } else if (StartsWithNoCase(s, i, "ampm")) {
            tokens.push_back({'A', 0, "AM/PM"});
            i += 4;
        } else if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 'n' || l == 's' || l == 'w' || l == 'q' ||
                   l == 'c' || l == 't') {
            std::size_t j = i;
            while (j < s.size() && std::tolower(static_cast<unsigned char>(s[j])) == l) ++j;
            int count = int(j - i);
            i = j;
            // Runs longer than a token are split into tokens (the platform reads "yyy" as "yy" + "y").
            const int maxRun = l == 'd' ? 6 : l == 'm' ? 4 : l == 'y' ? 4 : l == 't' ? 5 : 2;
            while (count > 0) {
                int take = std::min(count, maxRun);
                if (l == 'y' && take == 3) take = 2;
                if (l == 't' && take < 5) {
                    literal(std::string(std::size_t(take), 't'));
                } else {
                    tokens.push_back({l, take, {}});
                }
                count -= take;
            }
        } else {
            const std::size_t n = CharLength(s, i);
            literal(s.substr(i, n));
            i += n;
        }
    }
    return tokens;
}

std::string FormatDateMask(DateTime d, const std::string& mask)
{
    const auto sections = SplitSections(mask);
    const auto tokens = ScanDateMask(sections[0]);
    const CivilDateTime c = ToCivil(d);
    const bool twelveHour =
        std::any_of(tokens.begin(), tokens.end(), [](const DateToken& t) { return t.letter == 'A'; });

    // "m" right after an hour, or right before seconds, is minutes.
    std::vector<bool> minute(tokens.size(), false);
    char previous = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const DateToken& t = tokens[i];
        if (t.letter == 0) continue;
        if (t.letter == 'm' && t.count <= 2) {
            bool nextIsSecond = false;
            for (std::size_t k = i + 1; k < tokens.size(); ++k)
                if (tokens[k].letter != 0) {
                    nextIsSecond = tokens[k].letter == 's';
                    break;
                }
            minute[i] = previous == 'h' || nextIsSecond;
        }
        previous = t.letter;
    }

    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const DateToken& t = tokens[i];
        const int n = t.count;
        switch (t.letter) {
        case 0: out += t.text; break;
        case 'd':
            if (n == 1) out += std::to_string(c.day);
            else if (n == 2) out += Pad2(c.day);
            else if (n == 3) out += WeekdayName(Weekday(d), true);
            else if (n == 4) out += WeekdayName(Weekday(d));
            else if (n == 5) out += ShortDate(c);
            else out += LongDate(d, c);
            break;
        case 'm':
            if (minute[i]) out += n == 1 ? std::to_string(c.minute) : Pad2(c.minute);
            else if (n == 1) out += std::to_string(c.month);
            else if (n == 2) out += Pad2(c.month);
            else out += MonthName(c.month, n == 3);
            break;
        case 'y':
            if (n == 1) out += std::to_string(DatePart("y", d));
            else if (n == 2) out += Pad2(c.year % 100);
            else out += std::to_string(c.year);
            break;
        case 'h': {
            int h = c.hour;
            if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
            out += n == 1 ? std::to_string(h) : Pad2(h);
            break;
        }
        case 'n': out += n == 1 ? std::to_string(c.minute) : Pad2(c.minute); break;
        case 's': out += n == 1 ? std::to_string(c.second) : Pad2(c.second); break;
        case 'w': out += std::to_string(n == 1 ? Weekday(d) : DatePart("ww", d)); break;
        case 'q': out += std::to_string((c.month - 1) / 3 + 1); break;
        case 'c': out += CStr(Variant(d)); break;
        case 't': out += LongTime(c); break;
        case 'A': {
            const bool pm = c.hour >= 12;
            const std::string& m = t.text;
            const auto slash = m.find('/');
            out += pm ? m.substr(slash + 1) : m.substr(0, slash);
            break;
        }
        default: break;
        }
    }
    return out;
}

// ---- named formats -------------------------------------------------------------------------

bool NamedFormat(const Variant& value, const std::string& mask, std::string& out)
{
    const std::string name = LCase(mask);
    auto number = [&](const char* m) {
        out = Format(value, m);
        return true;
    };
    if (name == "general number") {
        double d;
        if (value.IsString() && !TryParseNumber(value.StringRef(), d)) out = value.StringRef();
        else out = CStr(Variant(value.IsString() ? d : CDbl(value)));
        return true;
    }
    if (name == "currency") {
        out = FormatCurrency(value, 2);
        return true;
    }
    if (name == "fixed") return number("0.00");
    if (name == "standard") return number("#,##0.00");
    if (name == "percent") return number("0.00%");
    if (name == "yes/no" || name == "true/false" || name == "on/off") {
        double d = 0;
        bool truth;
        if (value.IsBoolean()) truth = value.BoolValue();
        else if (value.IsString() && !TryParseNumber(value.StringRef(), d)) {
            out = value.StringRef();
            return true;
        } else truth = (value.IsString() ? d : value.NumberValue()) != 0;
        if (name == "yes/no") out = truth ? "Sim" : "Não";
        else if (name == "true/false") out = truth ? "Verdadeiro" : "Falso";
        else out = truth ? "Ligado" : "Desligado";
        return true;
    }
    static const char* const dateNames[][2] = {
        {"general date", "c"},         {"long date", "dddddd"},  {"medium date", "dd-mmm-yy"},
        {"short date", "ddddd"},       {"long time", "ttttt"},   {"medium time", "hh:nn AM/PM"},
        {"short time", "hh:nn"},
    };
    for (const auto& named : dateNames)
        if (name == named[0]) {
            out = Format(value, named[1]);
            return true;
        }
    return false;
}

// A date of a value for a date mask; false when a text does not read as one.
bool DateOf(const Variant& value, DateTime& d)
{
    if (value.IsDate()) {
        d = value.DateValue();
        return true;
    }
    if (value.IsString()) return TryParseDate(value.StringRef(), d);
    d = DateTime(value.NumberValue());
    return true;
}

} // namespace

std::string Format(const Variant& value, const std::string& mask)
{
    if (value.IsNull()) {
        const auto sections = SplitSections(mask);
        if (sections.size() >= 4 && IsNumberMask(mask)) return Render(DecimalDigits{}, ParseNumberSection(sections[3]));
        return {};
    }
    if (value.IsEmpty()) return {};
    if (value.IsObject() || value.IsArray()) Raise(errTypeMismatch);
    if (mask.empty()) return CStr(value);
    std::string named;
    if (std::isalpha(static_cast<unsigned char>(mask[0])) && NamedFormat(value, mask, named)) return named;

    if (IsNumberMask(mask) || !IsDateMask(mask)) {
        if (value.IsString()) {
            double d;
            if (!TryParseNumber(value.StringRef(), d)) return value.StringRef();
            return FormatNumberMask(Variant(d), mask);
        }
        if (value.IsBoolean()) return FormatNumberMask(Variant(std::int16_t(value.BoolValue() ? -1 : 0)), mask);
        return FormatNumberMask(value, mask);
    }
    DateTime d;
    if (!DateOf(value, d)) return value.StringRef();
    return FormatDateMask(d, mask);
}

namespace {

std::string NumberMask(int decimals, bool leadingDigit, bool groupDigits)
{
    std::string m = groupDigits ? "#,##" : "";
    m += leadingDigit ? "0" : "#";
    if (decimals > 0) {
        m += '.';
        m.append(std::size_t(decimals), '0');
    }
    return m;
}

std::string NumberOf(const Variant& value, const std::string& mask, bool parens)
{
    if (value.IsNull() || value.IsEmpty()) return Format(value, mask);
    const Variant v = value.IsString() ? Variant(CDbl(value)) : value;
    return Format(v, parens ? mask + ";(" + mask + ")" : mask);
}

} // namespace

std::string FormatNumber(const Variant& value, int decimals, bool leadingDigit, bool parensForNegative,
                         bool groupDigits)
{
    if (decimals < -1) Raise(errInvalidProcedureCall);
    if (decimals == -1) decimals = 2;
    return NumberOf(value, NumberMask(decimals, leadingDigit, groupDigits), parensForNegative);
}

std::string FormatCurrency(const Variant& value, int decimals)
{
    if (decimals < -1) Raise(errInvalidProcedureCall);
    if (decimals == -1) decimals = 2;
    // The amount, a blank and the locale's currency symbol, as the user's regional settings show money.
    const std::string symbol = " \"" + UserLocale().currencySymbol + "\"";
    const std::string m = NumberMask(decimals, true, true) + symbol;
    if (value.IsNull() || value.IsEmpty()) return {};
    const Variant v = value.IsString() ? Variant(CDbl(value)) : value;
    return Format(v, m + ";-" + m);
}

std::string FormatPercent(const Variant& value, int decimals)
{
    if (decimals < -1) Raise(errInvalidProcedureCall);
    if (decimals == -1) decimals = 2;
    return NumberOf(value, NumberMask(decimals, true, false) + "%", false);
}

std::string FormatDateTime(const Variant& value, int namedFormat)
{
    if (value.IsNull() || value.IsEmpty()) return {};
    const DateTime d = CDate(value);
    switch (namedFormat) {
    case 0: return CStr(Variant(d));
    case 1: return Format(Variant(d), "Long Date");
    case 2: return Format(Variant(d), "Short Date");
    case 3: return Format(Variant(d), "Long Time");
    case 4: return Format(Variant(d), "Short Time");
    default: Raise(errInvalidProcedureCall);
    }
}

} // namespace core
