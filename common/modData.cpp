#include "common/modData.h"

#include "common/modControls_Locale.h"
#include "platform/core/Conversions.h"
#include "platform/core/DecimalText.h"
#include "platform/core/Format.h"
#include "platform/core/Locale.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"

#include <cmath>

using namespace core;

namespace modData {

namespace {


bool IsBlank(const Variant& value) { return value.IsNull() || Trim(CStr(value)).empty(); }

bool StartsWithAt(const std::string& s, std::size_t pos, const std::string& part)
{
    return !part.empty() && s.compare(pos, part.size(), part) == 0;
}

// A number text in the locale's separators as an SQL number. A plain number (one sign at either
// end, digits, grouping, one decimal sign) is copied digit for digit, so nothing is lost to
// binary rounding; any other form the platform reads (exponent, currency sign, parentheses) is
// read and written back with 15 significant digits.
std::string NumberLiteral(const std::string& text, const std::string& readable)
{
    const std::string& decimal = UserLocale().decimal;
    const std::string& thousands = UserLocale().thousands;
    std::string s = Trim(text);
    bool negative = false;
    bool signed_ = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        signed_ = true;
        s = LTrim(s.substr(1));
    }
    if (!signed_ && !s.empty() && (s.back() == '-' || s.back() == '+')) {
        negative = s.back() == '-';
        s = RTrim(s.substr(0, s.size() - 1));
    }
    std::string whole, fraction;
    bool inFraction = false, plain = !s.empty(), anyDigit = false;
    for (std::size_t i = 0; plain && i < s.size();) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            (inFraction ? fraction : whole) += c;
            anyDigit = true;
            ++i;
        } else if (!inFraction && StartsWithAt(s, i, decimal)) {
            inFraction = true;
            i += decimal.size();
        } else if (!inFraction && StartsWithAt(s, i, thousands)) {
            i += thousands.size();
        } else {
            plain = false;
        }
    }
    if (plain && anyDigit) {
        whole.erase(0, whole.find_first_not_of('0') == std::string::npos ? whole.size() : whole.find_first_not_of('0'));
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
        if (whole.empty()) whole = "0";
        const bool zero = whole == "0" && fraction.empty();
        return std::string(negative && !zero ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
    }
    const DecimalDigits d = SignificantDigits(CDbl(Variant(readable)), 15);
    const std::string fractionPart = FractionPart(d);
    return std::string(d.negative ? "-" : "") + IntegerPart(d) + (fractionPart.empty() ? "" : "." + fractionPart);
}

std::string DateLiteral(DateTime date)
{
    return "CONVERT(DATETIME,'" + Format(Variant(date), "yyyy-mm-dd Hh:Nn:Ss") + "',102)";
}

std::string TextLiteral(const Variant& value, bool blankIsNull)
{
    // Read in place and written once: every statement a window or a posting writes passes here.
    const std::string converted = value.IsNull() || value.IsString() ? std::string() : CStr(value);
    const std::string_view all = value.IsString() ? std::string_view(value.StringRef()) : std::string_view(converted);
    const std::size_t from = all.find_first_not_of(' ');
    if (from == std::string_view::npos) return blankIsNull ? "null" : "''";
    std::string_view text = all.substr(from, all.find_last_not_of(' ') + 1 - from);
    std::string literal;
    literal.reserve(text.size() + 2);
    literal += '\'';
    for (std::size_t quote; (quote = text.find('\'')) != std::string_view::npos; text.remove_prefix(quote + 1)) {
        literal.append(text.substr(0, quote));
        literal += "' + CHAR(39) + '";
    }
    literal.append(text);
    literal += '\'';
    return literal;
}

// Whether the locale writes numbers with "," or "." as the decimal sign and a grouping sign that is
// neither it nor a digit: a whole number's or an amount's literal is then its invariant text.
bool PlainSeparators()
{
    // Read character by character: every number a posting writes asks this.
    const LocaleInfo& locale = UserLocale();
    const std::string& decimal = locale.decimal;
    const std::string& thousands = locale.thousands;
    if (decimal.size() != 1 || (decimal[0] != ',' && decimal[0] != '.')) return false;
    if (thousands == decimal) return false;
    for (const char c : thousands)
        if ((c >= '0' && c <= '9') || c == '+' || c == '-') return false;
    return true;
}

std::string PatternLiteral(const Variant& value)
{
    if (IsBlank(value)) return "'%%'";
    // Blanks become wildcards before the apostrophes are escaped, so the escape's own blanks stay.
    return "'%" + Trtf(Replace(Trim(CStr(value)), " ", "%")) + "%'";
}

// Digits, separators and at most a sign at either end and an exponent: a number, even one that
// can't be held.
bool NumberShaped(std::string_view s)
{
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    else if (!s.empty() && (s.back() == '-' || s.back() == '+')) s.remove_suffix(1);
    bool digit = false;
    std::size_t i = 0;
    for (; i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ',' || s[i] == '.'); ++i)
        digit = digit || (s[i] >= '0' && s[i] <= '9');
    if (!digit) return false;
    if (i == s.size()) return true;
    if (s[i] != 'e' && s[i] != 'E') return false;
    if (++i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// A text with both "," and ".": read only in the locale's own form, grouping in threes before one
// decimal sign (1.234,56 under a decimal comma); 1,234.56 there is no number one can be sure of.
bool GroupedAsLocale(std::string_view s)
{
    const LocaleInfo& locale = UserLocale();
    if (locale.decimal.size() != 1 || locale.thousands.size() != 1) return true;
    const char decimal = locale.decimal[0], thousands = locale.thousands[0];
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    else if (!s.empty() && (s.back() == '-' || s.back() == '+')) s.remove_suffix(1);
    const std::size_t point = s.find(decimal);
    if (point != std::string_view::npos && s.find(decimal, point + 1) != std::string_view::npos) return false;
    const std::string_view whole = s.substr(0, point);
    if (point != std::string_view::npos && s.substr(point + 1).find(thousands) != std::string_view::npos) return false;
    std::size_t group = 0;
    bool first = true;
    for (char c : whole) {
        if (c == thousands) {
            if (group == 0 || group > 3 || (!first && group != 3)) return false;
            first = false;
            group = 0;
        } else {
            ++group;
        }
    }
    return first || group == 3;
}

// The forms the system writes dates in (dd-mm-yyyy, dd/mm/yyyy, yyyy-mm-dd, with a time or not): a
// text of such a form is meant as a date, and one the calendar does not have is no missing date.
bool DateShaped(std::string_view s)
{
    const auto digits = [&](std::size_t& i, std::size_t least, std::size_t most) {
        std::size_t n = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < most) ++i, ++n;
        return n >= least;
    };
    std::size_t i = 0;
    const bool yearFirst = s.size() >= 5 && s[4] == '-';
    if (!digits(i, yearFirst ? 4 : 1, yearFirst ? 4 : 2) || i >= s.size()) return false;
    const char separator = s[i];
    if (separator != '-' && separator != '/' && separator != '.') return false;
    ++i;
    if (!digits(i, 1, 2) || i >= s.size() || s[i] != separator) return false;
    ++i;
    if (!digits(i, yearFirst ? 1 : 2, yearFirst ? 2 : 4)) return false;
    if (i == s.size()) return true;
    if (s[i] != ' ') return false;
    ++i;
    if (!digits(i, 1, 2) || i >= s.size() || s[i] != ':') return false;
    ++i;
    if (!digits(i, 2, 2)) return false;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!digits(i, 2, 2)) return false;
    }
    return i == s.size();
}

std::string DateValueLiteral(const Variant& value, bool eightDigitDates)
{
    if (IsBlank(value)) return "null";
    const std::string text = CStr(value);
    if (Trim(text) == "- - -") return "null";
    if (IsDate(value)) {
        const DateTime date = CDate(value);
        // 01-01-1900 is how the system stores "no date".
        if (date == NoDate || date == ZeroDate) return "null";
        return DateLiteral(date);
    }
    if (eightDigitDates && Len(text) == 8) {
        const Variant ddmmyyyy(Mid(text, 1, 2) + "-" + Mid(text, 3, 2) + "-" + Mid(text, 5, 4));
        if (IsDate(ddmmyyyy)) return DateLiteral(CDate(ddmmyyyy));
    }
    if (DateShaped(Trim(text))) Raise(errTypeMismatch, "A data «" + Trim(text) + "» não existe no calendário.");
    return "null";
}

} // namespace

std::string FormatSQLValue(const Variant& value, SQLValueType kind)
{
    switch (kind) {
    case 3:
        return TextLiteral(value, true);
    case 4:
        return TextLiteral(value, false);
    case 2:
    case 7: {
        // Whole numbers and amounts: the text the reading below gives them, without its round trip
        // through the locale's text.
        switch (value.VarType()) {
        case vbByte:
        case vbInteger:
        case vbLong:
            if (PlainSeparators()) return CStr(value);
            break;
        case vbCurrency:
            if (PlainSeparators()) return value.CurrencyValue().ToInvariantString();
            break;
        default: break;
        }
        if (IsBlank(value)) return "null";
        if (value.IsBoolean()) return value.BoolValue() ? "1" : "0";
        // What can't be read is refused, never written as no value or as another number.
        if ((value.VarType() == vbDouble || value.VarType() == vbSingle) && !std::isfinite(CDbl(value)))
            Raise(errOverflow, "O número " + CStr(value) + " não tem valor que se possa guardar.");
        const std::string written = Trim(CStr(value));
        if (!modControls::IsNumericLocale(value)) {
            if (NumberShaped(written))
                Raise(errOverflow, "O número «" + written + "» é grande demais para se guardar.");
            return "null";
        }
        if (value.IsString() && written.find(',') != std::string::npos && written.find('.') != std::string::npos &&
            !GroupedAsLocale(written))
            Raise(errTypeMismatch, "O número «" + written + "» não se lê: as casas decimais separam-se com «" +
                                       UserLocale().decimal + "» e os milhares com «" + UserLocale().thousands + "».");
        const std::string text = modControls::LocaleNumberText(CStr(value));
        return NumberLiteral(text, text);
    }
    case 6:
        return PatternLiteral(value);
    case 1:
    case 5:
        return DateValueLiteral(value, true);
    default:
        return "";
    }
}

std::string FormatSQLValueSearch(const Variant& value, SQLValueType kind)
{
    switch (kind) {
    case 2:
    case 7: {
        if (IsBlank(value)) return "null";
        if (value.IsBoolean()) return value.BoolValue() ? "1" : "0";
        if (!IsNumeric(value)) return "null";
        const std::string text = CStr(value);
        return NumberLiteral(modControls::LocaleNumberText(text), text);
    }
    case 1:
    case 5:
        return DateValueLiteral(value, false);
    default:
        return FormatSQLValue(value, kind);
    }
}

std::string LikeText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '[') out += std::string("[") + c + "]";
        else out += c;
    }
    return out;
}

std::string SQLIdentifier(const std::string& name)
{
    if (name.empty() || name.find(']') != std::string::npos)
        core::Raise(core::errInvalidProcedureCall, "Nome inválido para o servidor SQL: " + name);
    return "[" + name + "]";
}

std::string Trtf(std::string& text)
{
    if (text.find('\'') == std::string::npos) return text;
    text = Replace(text, "'", "' + CHAR(39) + '");
    return text;
}

std::string Trtf(const std::string& text)
{
    std::string copy = text;
    return Trtf(copy);
}

Variant GetField(const std::string& fieldName, db::Recordset& rs, SQLValueType kind, bool inHundredths,
                 const modErrors::ErrorSource& component)
{
    const modErrors::ErrorTail trap{component};
    return trap("modData", "GetField", Variant(), [&]() -> Variant {
        db::Field* field = rs.Fields().Find(fieldName);
        if (!field) {
            switch (kind) {
            case 1: return Variant(NoDate);
            case 2: return Variant(std::int16_t(0));
            case 3: return Variant("");
            default: return Variant();
            }
        }
        const Variant value = field->Value();
        switch (kind) {
        case 1:
        case 5: {
            if (value.IsDate()) return value;
            // A Null date fails in the numeric test (it has no text); callers test for Null first.
            if (value.IsNull()) modControls::IsNumericLocale(value);
            const std::string t = Trim(CStr(value));
            if (IsDate(Variant(t))) return Variant(CDate(Variant(t)));
            if (!modControls::IsNumericLocale(Variant(t))) return Variant(std::int16_t(0));
            if (Len(t) == 8) return Variant(CDate(Variant(Mid(t, 1, 2) + "-" + Mid(t, 3, 2) + "-" + Mid(t, 5, 4))));
            if (Len(t) == 6) return Variant(CDate(Variant(Mid(t, 1, 2) + "-" + Mid(t, 3, 2) + "-20" + Mid(t, 5, 2))));
            return Variant(std::int16_t(0));
        }
        case 2:
        case 7: {
            if (value.IsNull()) return Variant(std::int16_t(0));
            const std::string t = Trim(ReplaceText(value, ".", ","));
            if (!modControls::IsNumericLocale(Variant(t))) return Variant(std::int16_t(0));
            // Read the way the numeric test read it.
            const double number = CDbl(Variant(modControls::LocaleNumberText(t)));
            if (inHundredths && t.find(',') == std::string::npos) return Variant(number / 100);
            return Variant(number);
        }
        case 3:
        case 4:
        case 6:
            if (value.IsNull()) return Variant("null");
            return Variant(Trim(CStr(value)));
        default:
            return Variant();
        }
    });
}

bool CheckField(db::Recordset& rs, const std::string& fieldName, const modErrors::ErrorSource& component)
{
    const modErrors::ErrorTail trap{component};
    return trap("modData", "CheckField", false, [&] { return rs.Fields().Find(fieldName) != nullptr; });
}

std::string ListField(db::Recordset& rs, const std::string& fieldName, ListFieldType kind,
                      const modErrors::ErrorSource& component)
{
    const modErrors::ErrorTail trap{component};
    return trap("modData", "ListField", std::string(), [&]() -> std::string {
        db::Field* field = rs.Fields().Find(fieldName);
        if (!field) return " ";
        const Variant value = field->Value();
        if (value.IsNull()) return " ";
        switch (kind) {
        case 1: return Format(value, "dd-mm-yyyy");
        case 2: return Format(value, "#,##0.00;- #,##0.00");
        case 3: return CStr(value);
        case 4: return Format(value, "€ #,##0.00;€ -#,##0.00");
        case 5: return Format(value, "0.00 %");
        case 6: return Format(Variant(CLng(value)), "#,##0");
        case 7: return Format(value, "dd-mm-yyyy Hh:Nn:Ss");
        case 8: return Format(value, "yyyy-mm-dd");
        default: return "";
        }
    });
}

std::string ReplaceText(const Variant& value, const std::string& find, const std::string& replacement)
{
    return Replace(CStr(value), find, replacement, 1, -1, vbTextCompare);
}

} // namespace modData
