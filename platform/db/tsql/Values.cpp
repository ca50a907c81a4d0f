#include "platform/db/tsql/Values.h"

#include "platform/core/DateFunctions.h"
#include "platform/core/DecimalText.h"
#include "platform/db/HotPath.h"
#include "platform/db/tsql/Tokenizer.h"
#include "platform/db/tsql/Typing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace db::tsql {

namespace {
constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

int TwoDigitYear(int y) { return y < 50 ? 2000 + y : 1900 + y; }

enum class Order { DMY, MDY, YMD };

Order OrderOfStyle(int style)
{
    switch (style) {
    case 1:
    case 101:
    case 10:
    case 110:
    case 100: return Order::MDY;
    case 2:
    case 102:
    case 11:
    case 111:
    case 12:
    case 112:
    case 20:
    case 120:
    case 21:
    case 121:
    case 126: return Order::YMD;
    default: return Order::DMY; // the server speaks Portuguese: day first
    }
}

struct Reader {
    std::string_view s;
    std::size_t i = 0;
    bool End() const { return i >= s.size(); }
    char Peek() const { return i < s.size() ? s[i] : '\0'; }
    bool Digits(int& value, int& count)
    {
        value = 0;
        count = 0;
        while (i < s.size() && IsDigit(s[i]) && count < 9) {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++count;
        }
        return count > 0;
    }
    void SkipBlanks()
    {
        while (i < s.size() && s[i] == ' ') ++i;
    }
    int MonthName()
    {
        std::size_t start = i;
        while (i < s.size() && IsAlpha(s[i])) ++i;
        std::string_view w = s.substr(start, i - start);
        if (w.size() < 3) return 0;
        for (int m = 0; m < 12; ++m)
            if (std::tolower(static_cast<unsigned char>(w[0])) == kMonths[m][0] &&
                std::tolower(static_cast<unsigned char>(w[1])) == kMonths[m][1] &&
                std::tolower(static_cast<unsigned char>(w[2])) == kMonths[m][2])
                return m + 1;
        return 0;
    }
};

// 0 when read, 241 when the text is no date, 242 when it is out of range.
int ParseInto(std::string_view text, int style, Moment& out)
{
    Reader r{Trim(text)};
    Civil c;
    if (r.s.empty()) {
        out = MomentOf(c);
        return 0;
    }
    bool haveDate = false;
    if (IsDigit(r.Peek())) {
        std::size_t save = r.i;
        int a, na;
        r.Digits(a, na);
        char sep = r.Peek();
        if (sep == ':') {
            r.i = save; // time only
        } else if (na == 8 && (r.End() || sep == ' ' || sep == 'T')) {
            c.year = a / 10000;
            c.month = a / 100 % 100;
            c.day = a % 100;
            haveDate = true;
        } else if (sep == '-' || sep == '/' || sep == '.') {
            ++r.i;
            int b, nb, m = 0;
            if (IsAlpha(r.Peek())) {
                m = r.MonthName();
                if (!m) return 241;
                b = m;
                nb = 2;
            } else if (!r.Digits(b, nb)) {
                return 241;
            }
            if (r.Peek() != sep) return 241;
            ++r.i;
            int d3, n3;
            if (!r.Digits(d3, n3)) return 241;
            if (m) { // dd-mon-yyyy
                c.day = a;
                c.month = m;
                c.year = n3 <= 2 ? TwoDigitYear(d3) : d3;
            } else if (na >= 3) {
                c.year = a;
                c.month = b;
                c.day = d3;
            } else {
                Order o = OrderOfStyle(style);
                if (n3 >= 3 && o == Order::YMD) o = Order::DMY;
                if (o == Order::YMD) {
                    c.year = TwoDigitYear(a);
                    c.month = b;
                    c.day = d3;
                } else {
                    const int year = n3 <= 2 ? TwoDigitYear(d3) : d3;
                    c.year = year;
                    if (o == Order::MDY) {
                        c.month = a;
                        c.day = b;
                    } else {
                        c.day = a;
                        c.month = b;
                    }
                }
            }
            haveDate = true;
        } else if (sep == ' ') {
            // "7 Mar 2015"
            r.SkipBlanks();
            int m = r.MonthName();
            if (!m) return 241;
            r.SkipBlanks();
            int y, ny;
            if (!r.Digits(y, ny)) return 241;
            c.day = a;
            c.month = m;
            c.year = ny <= 2 ? TwoDigitYear(y) : y;
            haveDate = true;
        } else {
            return 241;
        }
    } else if (IsAlpha(r.Peek())) {
        // "Mar  7 2015", "March 7, 2015"
        int m = r.MonthName();
        if (!m) return 241;
        r.SkipBlanks();
        int d, nd, y, ny;
        if (!r.Digits(d, nd)) return 241;
        if (r.Peek() == ',') ++r.i;
        r.SkipBlanks();
        if (!r.Digits(y, ny)) return 241;
        c.month = m;
        c.day = d;
        c.year = ny <= 2 ? TwoDigitYear(y) : y;
        haveDate = true;
    } else {
        return 241;
    }
    if (haveDate) {
        if (r.Peek() == 'T') ++r.i;
        r.SkipBlanks();
    }
    int ms = 0;
    if (!r.End()) {
        int h, nh;
        if (!r.Digits(h, nh)) return 241;
        int mi = 0, sec = 0, n;
        if (r.Peek() == ':') {
            ++r.i;
            if (!r.Digits(mi, n)) return 241;
            if (r.Peek() == ':') {
                ++r.i;
                if (!r.Digits(sec, n)) return 241;
                if (r.Peek() == '.' || r.Peek() == ':') {
                    // ".5" is half a second; ":5" five milliseconds. At most three digits.
                    const bool decimal = r.Peek() == '.';
                    ++r.i;
                    int digits;
                    if (!r.Digits(ms, digits) || digits > 3) return 241;
                    if (decimal) ms *= digits == 1 ? 100 : digits == 2 ? 10 : 1;
                }
            }
        } else if (!(r.Peek() == ' ' || IsAlpha(r.Peek()))) {
            return 241;
        }
        r.SkipBlanks();
        if (IsAlpha(r.Peek())) {
            std::string_view rest = r.s.substr(r.i);
            const bool pm = rest.size() == 2 && (rest[0] == 'P' || rest[0] == 'p') && (rest[1] == 'M' || rest[1] == 'm');
            const bool am = rest.size() == 2 && (rest[0] == 'A' || rest[0] == 'a') && (rest[1] == 'M' || rest[1] == 'm');
            if (!pm && !am) return 241;
            if (h < 1 || h > 12) return 241;
            if (pm && h < 12) h += 12;
            if (am && h == 12) h = 0;
            r.i = r.s.size();
        }
        r.SkipBlanks();
        if (!r.End()) return 241;
        if (h > 23 || mi > 59 || sec > 59) return 241;
        c.hour = h;
        c.minute = mi;
        c.second = sec;
    }
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > 31) return 241;
    if (c.year < 1753 || c.year > 9999) return 242;
    if (!IsValidDate(c.year, c.month, c.day)) return 242;
    Moment m = MomentOf(c);
    // Milliseconds to 1/300 s, halves up, as the server rounds them: .998 is .997, .999 the next
    // second (and 23:59:59.999 the next midnight).
    m.ticks = (ms * 3 + 5) / 10;
    if (m.ticks == 300) {
        m.ticks = 0;
        if (++m.seconds == 86400) {
            m.seconds = 0;
            ++m.days;
        }
    }
    if (m.days > 2958463) return 242;
    out = m;
    return 0;
}

// 1/300 s as the milliseconds the server shows: 1 -> 3, 2 -> 7, 299 -> 997.
int MillisecondsOf(int ticks) { return (ticks * 100 + 15) / 30; }

std::string Pad(int v, int width)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, v);
    return buf;
}

std::string TrimmedNumberText(double v, int significant)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", significant, v);
    return buf;
}
} // namespace

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return kDays[month - 1];
}

bool IsValidDate(int year, int month, int day)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

Moment MomentOf(const Civil& c)
{
    core::CivilDateTime cd;
    cd.year = c.year;
    cd.month = c.month;
    cd.day = c.day;
    cd.hour = cd.minute = cd.second = 0;
    Moment m;
    m.days = static_cast<long long>(std::llround(core::FromCivil(cd).Serial())) - 2;
    m.seconds = c.hour * 3600 + c.minute * 60 + c.second;
    return m;
}

Civil CivilOf(const Moment& m)
{
    core::CivilDateTime cd = core::ToCivil(core::DateTime(double(m.days + 2)));
    Civil c;
    c.year = cd.year;
    c.month = cd.month;
    c.day = cd.day;
    c.hour = m.seconds / 3600;
    c.minute = m.seconds / 60 % 60;
    c.second = m.seconds % 60;
    return c;
}

Moment ParseDateTime(std::string_view text, int style)
{
    Moment m;
    switch (ParseInto(text, style, m)) {
    case 0: return m;
    case 242:
        throw ConversionError(242, "The conversion of a varchar data type to a datetime data type resulted in an "
                                   "out-of-range value.");
    default: throw ConversionError(241, "Conversion failed when converting date and/or time from character string.");
    }
}

bool TryParseDateTime(std::string_view text, int style, Moment& out) { return ParseInto(text, style, out) == 0; }

double FiniteFloat(double v)
{
    if (!std::isfinite(v))
        throw ConversionError(8115, "Arithmetic overflow error converting expression to data type float.");
    return v;
}

void CheckDateRange(const Moment& m, SqlBase type)
{
    if (type == SqlBase::SmallDateTime) {
        if (m.days < 0 || m.days > 65535 || (m.days == 65535 && m.seconds > 23 * 3600 + 59 * 60))
            throw ConversionError(242, "The conversion of a varchar data type to a smalldatetime data type resulted "
                                       "in an out-of-range value.");
        return;
    }
    if (m.days < -53690 || m.days > 2958463)
        throw ConversionError(242, "The conversion of a varchar data type to a datetime data type resulted in an "
                                   "out-of-range value.");
}

std::size_t CanonicalText(const Moment& m, char* out)
{
    const Civil c = CivilOf(m);
    const int ms = m.ticks > 0 ? MillisecondsOf(m.ticks) : 0;
    const std::size_t size = m.ticks > 0 ? 23 : 19;
    // Digit by digit where every part has its width (GETDATE() and every date bound runs here).
    if (c.year < 0 || c.year > 9999 || c.month < 0 || c.month > 99 || c.day < 0 || c.day > 99 || c.hour < 0 ||
        c.hour > 99 || c.minute < 0 || c.minute > 99 || c.second < 0 || c.second > 99 || ms < 0 || ms > 999) {
        const int n = m.ticks > 0 ? std::snprintf(out, kCanonicalRoom, "%04d-%02d-%02d %02d:%02d:%02d.%03d", c.year,
                                                  c.month, c.day, c.hour, c.minute, c.second, ms)
                                  : std::snprintf(out, kCanonicalRoom, "%04d-%02d-%02d %02d:%02d:%02d", c.year,
                                                  c.month, c.day, c.hour, c.minute, c.second);
        return std::min(std::size_t(n), kCanonicalRoom - 1);
    }
    const auto two = [out](std::size_t at, int v) {
        out[at] = char('0' + v / 10);
        out[at + 1] = char('0' + v % 10);
    };
    two(0, c.year / 100);
    two(2, c.year % 100);
    out[4] = '-';
    two(5, c.month);
    out[7] = '-';
    two(8, c.day);
    out[10] = ' ';
    two(11, c.hour);
    out[13] = ':';
    two(14, c.minute);
    out[16] = ':';
    two(17, c.second);
    if (m.ticks > 0) {
        out[19] = '.';
        out[20] = char('0' + ms / 100);
        two(21, ms % 100);
    }
    out[size] = '\0';
    return size;
}

std::string CanonicalText(const Moment& m)
{
    char buf[kCanonicalRoom];
    return std::string(buf, CanonicalText(m, buf));
}

namespace {
bool ReadCanonical(std::string_view t, Civil& c, int& ticks)
{
    ticks = 0;
    if (t.size() == 23) {
        // The fraction as written from 1/300 s, and only so: one text per moment.
        if (t[19] != '.' || !IsDigit(t[20]) || !IsDigit(t[21]) || !IsDigit(t[22])) return false;
        const int ms = (t[20] - '0') * 100 + (t[21] - '0') * 10 + (t[22] - '0');
        ticks = (ms * 3 + 5) / 10;
        if (ticks == 0 || ticks >= 300 || MillisecondsOf(ticks) != ms) return false;
        t = t.substr(0, 19);
    }
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return false;
    // Every other place a digit (read on every date a row holds: no loop, one test at the end).
    const auto d = [&t](std::size_t k) { return unsigned(static_cast<unsigned char>(t[k])) - '0'; };
    const unsigned d0 = d(0), d1 = d(1), d2 = d(2), d3 = d(3), d5 = d(5), d6 = d(6), d8 = d(8), d9 = d(9),
                   d11 = d(11), d12 = d(12), d14 = d(14), d15 = d(15), d17 = d(17), d18 = d(18);
    if (d0 > 9 || d1 > 9 || d2 > 9 || d3 > 9 || d5 > 9 || d6 > 9 || d8 > 9 || d9 > 9 || d11 > 9 || d12 > 9 ||
        d14 > 9 || d15 > 9 || d17 > 9 || d18 > 9)
        return false;
    c.year = int(d0 * 1000 + d1 * 100 + d2 * 10 + d3);
    c.month = int(d5 * 10 + d6);
    c.day = int(d8 * 10 + d9);
    c.hour = int(d11 * 10 + d12);
    c.minute = int(d14 * 10 + d15);
    c.second = int(d17 * 10 + d18);
    return IsValidDate(c.year, c.month, c.day) && c.hour <= 23 && c.minute <= 59 && c.second <= 59;
}
} // namespace

bool ParseCanonical(std::string_view t, Moment& out)
{
    Civil c;
    int ticks = 0;
    if (!ReadCanonical(t, c, ticks)) return false;
    out = MomentOf(c);
    out.ticks = ticks;
    return true;
}

bool IsCanonical(std::string_view t)
{
    Civil c;
    int ticks = 0;
    return ReadCanonical(t, c, ticks);
}

bool IsCanonicalWithin(std::string_view t, SqlBase type)
{
    Civil c;
    int ticks = 0;
    if (!ReadCanonical(t, c, ticks)) return false;
    // Whole years inside the ranges: 1753-9999 for datetime, 1900-2078 for smalldatetime.
    return type == SqlBase::SmallDateTime ? c.year >= 1900 && c.year <= 2078 : c.year >= 1753 && c.year <= 9999;
}

Moment MomentFromDays(double days)
{
    Moment m;
    const double whole = std::floor(days);
    m.days = static_cast<long long>(whole);
    long long ticks = std::llround((days - whole) * 86400.0 * 300.0);
    if (ticks >= 86400LL * 300) {
        ++m.days;
        ticks -= 86400LL * 300;
    }
    m.seconds = int(ticks / 300);
    m.ticks = int(ticks % 300);
    if (m.days < -53690 || m.days > 2958463)
        throw ConversionError(8115, "Arithmetic overflow error converting expression to data type datetime.");
    return m;
}

double DaysOf(const Moment& m) { return double(m.days) + (m.seconds + m.ticks / 300.0) / 86400.0; }

double SerialOf(const Moment& m)
{
    const double day = double(m.days + 2);
    const double time = (m.seconds + m.ticks / 300.0) / 86400.0;
    return day >= 0 ? day + time : day - time;
}

Moment MomentFromSerial(double serial)
{
    const core::CivilDateTime cd = core::ToCivil(core::DateTime(serial));
    Civil c;
    c.year = cd.year;
    c.month = cd.month;
    c.day = cd.day;
    c.hour = cd.hour;
    c.minute = cd.minute;
    c.second = cd.second;
    return MomentOf(c);
}

std::string FormatDateTime(const Moment& m, int style)
{
    const Civil c = CivilOf(m);
    const std::string yyyy = Pad(c.year, 4), yy = Pad(c.year % 100, 2), mm = Pad(c.month, 2), dd = Pad(c.day, 2);
    const std::string time = Pad(c.hour, 2) + ":" + Pad(c.minute, 2) + ":" + Pad(c.second, 2);
    switch (style) {
    case 0:
    case 100: {
        const int h12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
        char buf[48];
        std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d%s", kMonthNames[c.month - 1], c.day, c.year, h12,
                      c.minute, c.hour < 12 ? "AM" : "PM");
        return buf;
    }
    case 1: return mm + "/" + dd + "/" + yy;
    case 101: return mm + "/" + dd + "/" + yyyy;
    case 2: return yy + "." + mm + "." + dd;
    case 102: return yyyy + "." + mm + "." + dd;
    case 3: return dd + "/" + mm + "/" + yy;
    case 103: return dd + "/" + mm + "/" + yyyy;
    case 4: return dd + "." + mm + "." + yy;
    case 104: return dd + "." + mm + "." + yyyy;
    case 5: return dd + "-" + mm + "-" + yy;
    case 105: return dd + "-" + mm + "-" + yyyy;
    case 6: return dd + " " + kMonthNames[c.month - 1] + " " + yy;
    case 106: return dd + " " + kMonthNames[c.month - 1] + " " + yyyy;
    case 7: return std::string(kMonthNames[c.month - 1]) + " " + dd + ", " + yy;
    case 107: return std::string(kMonthNames[c.month - 1]) + " " + dd + ", " + yyyy;
    case 8:
    case 108: return time;
    case 10: return mm + "-" + dd + "-" + yy;
    case 110: return mm + "-" + dd + "-" + yyyy;
    case 11: return yy + "/" + mm + "/" + dd;
    case 111: return yyyy + "/" + mm + "/" + dd;
    case 12: return yy + mm + dd;
    case 112: return yyyy + mm + dd;
    case 20:
    case 120: return yyyy + "-" + mm + "-" + dd + " " + time;
    case 21:
    case 121: return yyyy + "-" + mm + "-" + dd + " " + time + "." + Pad(MillisecondsOf(m.ticks), 3);
    case 126: return yyyy + "-" + mm + "-" + dd + "T" + time;
    default:
        throw ConversionError(281, std::to_string(style) +
                                       " is not a valid style number when converting from datetime to a character "
                                       "string.");
    }
}

std::string ConversionFailedText(std::string_view value, const char* typeName)
{
    return "Conversion failed when converting the varchar value '" + std::string(value) + "' to data type " +
           typeName + ".";
}

bool TryTextToInteger(std::string_view text, long long& out)
{
    std::string_view t = Trim(text);
    if (t.empty()) {
        out = 0;
        return true;
    }
    bool neg = false;
    std::size_t i = 0;
    if (t[0] == '+' || t[0] == '-') {
        neg = t[0] == '-';
        i = 1;
    }
    if (i >= t.size()) return false;
    // Checked before each step: 20 digits would wrap around 64 bits and read as a small number.
    const unsigned long long limit = neg ? 9223372036854775808ULL : 9223372036854775807ULL;
    unsigned long long v = 0;
    for (; i < t.size(); ++i) {
        if (!IsDigit(t[i])) return false;
        const unsigned d = unsigned(t[i] - '0');
        if (v > (limit - d) / 10) return false;
        v = v * 10 + d;
    }
    out = neg ? static_cast<long long>(0 - v) : static_cast<long long>(v);
    return true;
}

bool TryTextToNumber(std::string_view text, double& out)
{
    std::string_view t = Trim(text);
    if (t.empty()) {
        out = 0;
        return true;
    }
    std::size_t i = 0;
    if (t[0] == '+' || t[0] == '-') i = 1;
    bool digits = false;
    while (i < t.size() && IsDigit(t[i])) {
        ++i;
        digits = true;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        bool expDigits = false;
        while (i < t.size() && IsDigit(t[i])) {
            ++i;
            expDigits = true;
        }
        if (!expDigits) return false;
    }
    if (i != t.size()) return false;
    out = std::strtod(std::string(t).c_str(), nullptr);
    return true;
}

long long TextToInteger(std::string_view text, const char* typeName)
{
    long long v;
    if (TryTextToInteger(text, v)) return v;
    throw ConversionError(245, ConversionFailedText(text, typeName));
}

double TextToNumber(std::string_view text, const char* typeName)
{
    double v;
    if (TryTextToNumber(text, v)) return v;
    throw ConversionError(8114, std::string("Error converting data type varchar to ") + typeName + ".");
}

std::string IntegerText(long long v) { return std::to_string(v); }

double RoundDecimal(double v, int decimals)
{
    if (!std::isfinite(v)) return v;
    // A value that already has no more decimals than asked for stays as it is.
    if (decimals >= 0 && decimals <= 8) {
        static constexpr double kPow[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
        const double scaled = v * kPow[decimals];
        if (std::fabs(scaled) < 1e15) {
            const double r = std::nearbyint(scaled);
            if (std::fabs(scaled - r) < 1e-7) return v;
        }
    }
    core::DecimalDigits d = core::ShortestDigits(v);
    core::RoundDigits(d, decimals, core::RoundMode::HalfAwayFromZero);
    return core::DigitsToDouble(d);
}

std::string RealText(double v, SqlBase sourceType, int scale)
{
    auto fixed = [&](int decimals) {
        core::DecimalDigits d = core::ShortestDigits(v);
        core::RoundDigits(d, decimals, core::RoundMode::HalfAwayFromZero);
        std::string s = d.negative && !d.IsZero() ? "-" : "";
        s += core::IntegerPart(d);
        if (decimals > 0) s += "." + core::FractionPart(d, decimals);
        return s;
    };
    switch (sourceType) {
    case SqlBase::Money:
    case SqlBase::SmallMoney: return fixed(2);
    case SqlBase::Decimal:
    case SqlBase::Numeric:
        if (scale < 0) { // a literal's scale: its shortest form
            core::DecimalDigits d = core::ShortestDigits(v);
            std::string s = d.negative && !d.IsZero() ? "-" : "";
            s += core::IntegerPart(d);
            const std::string f = core::FractionPart(d, 0);
            if (!f.empty()) s += "." + f;
            return s;
        }
        return fixed(scale);
    case SqlBase::Bit:
    case SqlBase::TinyInt:
    case SqlBase::SmallInt:
    case SqlBase::Int:
    case SqlBase::BigInt: return IntegerText(static_cast<long long>(v));
    case SqlBase::Real: return TrimmedNumberText(v, 6);
    default: return TrimmedNumberText(v, 6);
    }
}

Exact Pow10(int n)
{
    // Every power an exact value needs (up to 10^38), computed once.
    static const std::array<Exact, 39> kPowers = [] {
        std::array<Exact, 39> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
        return p;
    }();
    if (n >= 0 && n < 39) return kPowers[std::size_t(n)];
    Exact r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

namespace {
const Exact kMax38 = Pow10(38) - 1;
}

void ThrowOverflow(const std::string& typeName)
{
    throw ConversionError(8115, "Arithmetic overflow error converting expression to data type " + typeName + ".");
}

bool FitsPrecision(Exact v, int precision)
{
    const Exact limit = Pow10(precision);
    return v < limit && v > -limit;
}

bool FitsMoney(Exact v) { return v >= Exact(INT64_MIN) && v <= Exact(INT64_MAX); }
bool FitsSmallMoney(Exact v) { return v >= Exact(-2147483647LL - 1) && v <= Exact(2147483647LL); }

bool ParseExact(std::string_view text, int scale, Exact& out)
{
    std::size_t i = 0, n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    bool neg = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
    Exact v = 0;
    // The first 18 digits in 64 bits (most values have no more), the rest in 128.
    std::int64_t low = 0;
    int digits = 0, decimals = 0;
    bool any = false, point = false, roundUp = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        any = true;
        if (point && decimals >= scale) {
            // Digits beyond the scale only decide the rounding.
            if (decimals == scale) roundUp = c >= '5';
            ++decimals;
            continue;
        }
        if (point) ++decimals;
        if (low != 0 || v != 0 || c != '0') ++digits;
        if (digits > 38) return false;
        if (digits <= 18) {
            low = low * 10 + (c - '0');
            v = low;
        } else {
            v = v * 10 + (c - '0');
        }
    }
    if (!any) return false;
    if (decimals < scale) {
        if (digits + (scale - decimals) > 38 && v != 0) return false;
        v *= Pow10(scale - decimals);
    }
    if (roundUp) ++v;
    if (v > kMax38) return false;
    out = neg ? -v : v;
    return true;
}

Exact Rescale(Exact v, int from, int to, const char* typeName)
{
    if (from == to) return v;
    if (to > from) {
        const Exact m = Pow10(to - from);
        Exact r;
        if (__builtin_mul_overflow(v, m, &r) || r > kMax38 || r < -kMax38) ThrowOverflow(typeName);
        return r;
    }
    const Exact d = Pow10(from - to);
    Exact q = v / d, rem = v % d;
    if (rem < 0) rem = -rem;
    // rem >= d / 2 without doubling: twice a remainder of 10^38 does not fit 128 bits.
    if (rem >= d - rem) q += v < 0 ? -1 : 1;
    return q;
}

std::string ExactText(Exact v, int scale, int decimals)
{
    if (decimals < scale) {
        v = Rescale(v, scale, decimals);
        scale = decimals;
    }
    const bool neg = v < 0;
    __extension__ typedef unsigned __int128 U128;
    U128 u = neg ? static_cast<U128>(-(v + 1)) + 1 : static_cast<U128>(v);
    std::string digits;
    do {
        digits += char('0' + int(u % 10));
        u /= 10;
    } while (u != 0);
    while (int(digits.size()) <= scale) digits += '0';
    std::string s = neg ? "-" : "";
    for (std::size_t k = digits.size(); k-- > std::size_t(scale);) s += digits[k];
    if (decimals > 0) {
        s += '.';
        for (int k = scale - 1; k >= 0; --k) s += digits[std::size_t(k)];
        s.append(std::size_t(decimals - scale), '0');
    }
    return s;
}

Exact ExactFromDouble(double d, int scale, const char* typeName)
{
    if (!std::isfinite(d)) ThrowOverflow(typeName);
    core::DecimalDigits dd = core::ShortestDigits(d);
    core::RoundDigits(dd, scale, core::RoundMode::HalfAwayFromZero);
    if (dd.IsZero()) return 0;
    // value = 0.digits x 10^point; at the scale: digits x 10^(point + scale - count)
    const int shift = dd.point + scale - int(dd.digits.size());
    if (int(dd.digits.size()) + (shift > 0 ? shift : 0) > 38) ThrowOverflow(typeName);
    Exact v = 0;
    for (char c : dd.digits) v = v * 10 + (c - '0');
    if (shift > 0) v *= Pow10(shift);
    else if (shift < 0) v /= Pow10(-shift);
    return dd.negative ? -v : v;
}

double ExactToDouble(Exact v, int scale)
{
    if (v >= -(Exact(1) << 53) && v <= (Exact(1) << 53) && scale <= 22) {
        static constexpr double kPow[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        return double(static_cast<long long>(v)) / kPow[scale];
    }
    return std::strtod(ExactText(v, scale, scale).c_str(), nullptr);
}

void CheckExactRange(Exact v, const SqlType& t)
{
    const bool fits = t.base == SqlBase::Money        ? FitsMoney(v)
                      : t.base == SqlBase::SmallMoney ? FitsSmallMoney(v)
                                                      : FitsPrecision(v, ExactPrecision(t));
    if (!fits) ThrowOverflow(OverflowTypeName(t));
}

Exact ExactOfText(std::string_view text, const SqlType& t, bool negate)
{
    const int scale = ExactScale(t);
    Exact v;
    double d;
    if (!ParseExact(text, scale, v)) {
        if (!TryTextToNumber(text, d)) {
            if (t.base == SqlBase::Money || t.base == SqlBase::SmallMoney)
                throw ConversionError(235, "Cannot convert a char value to money. The char value has incorrect syntax.");
            throw ConversionError(8114, "Error converting data type varchar to numeric.");
        }
        v = ExactFromDouble(d, scale, OverflowTypeName(t).c_str());
    }
    if (negate) v = -v;
    CheckExactRange(v, t);
    return v;
}

Exact ExactOfDouble(double d, const SqlType& t)
{
    const Exact v = ExactFromDouble(d, ExactScale(t), OverflowTypeName(t).c_str());
    CheckExactRange(v, t);
    return v;
}

Exact ExactOfInteger(long long i, const SqlType& t, bool negate)
{
    const Exact v = Rescale(negate ? -Exact(i) : Exact(i), 0, ExactScale(t), OverflowTypeName(t).c_str());
    CheckExactRange(v, t);
    return v;
}

namespace {
constexpr std::uint64_t kPow10[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
                                    10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL,
                                    100000000000ULL, 1000000000000ULL, 10000000000000ULL,
                                    100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL,
                                    100000000000000000ULL, 1000000000000000000ULL};

// A number literal's digits ("1234.25") at a scale of at most 18 in 64 bits, when every digit fits
// and none is beyond the scale; false leaves it to the general reader.
bool SmallExact(std::string_view digits, int scale, Exact& out)
{
    if (scale < 0 || scale > 18) return false;
    std::uint64_t v = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (const char c : digits) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9' || ++count > 18) return false;
        if (point && ++decimals > scale) return false;
        v = v * 10 + std::uint64_t(c - '0');
    }
    if (count == 0 || count + scale - decimals > 18) return false;
    out = Exact(v * kPow10[scale - decimals]);
    return true;
}
} // namespace

LUMENO_HOT Exact ExactOfLiteral(const Literal& l, const SqlType& t, bool negate)
{
    switch (l.kind) {
    case LitKind::Int: return ExactOfInteger(l.i, t, negate);
    case LitKind::Float: return ExactOfDouble(negate ? -l.d : l.d, t);
    default: {
        // A decimal keeps its digits: never through a double.
        Exact v;
        const int scale = ExactScale(t);
        if (l.digitCount > 0 && scale >= l.decimals && scale <= 18 && l.digitCount + scale - l.decimals <= 18) {
            // Its digits already read (as SmallExact would read them).
            v = Exact(l.digitValue * kPow10[scale - l.decimals]);
        } else if (!SmallExact(l.s, scale, v)) {
            return ExactOfText(l.s, t, negate);
        }
        if (negate) v = -v;
        // At most 18 digits at the type's scale: always within money's range.
        if (t.base != SqlBase::Money) CheckExactRange(v, t);
        return v;
    }
    }
}

} // namespace db::tsql
