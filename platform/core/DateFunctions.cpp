#include "platform/core/DateFunctions.h"

#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Strings.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

namespace core {

namespace {

// Days from 1970-01-01 to 1899-12-30, the zero date.
constexpr long long kEpochOffset = -25569;

long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

long long FloorMod(long long a, long long b) { return a - FloorDiv(a, b) * b; }

// The serial as a point on a straight time line: before the zero date the fraction is the
// time of day whatever the sign, so -1.25 is 29-12-1899 06:00, i.e. -0.75 on the line.
double ToLinear(double serial)
{
    const double day = std::trunc(serial);
    return day + std::fabs(serial - day);
}

double FromLinear(double linear)
{
    const double day = std::floor(linear);
    const double frac = linear - day;
    return day >= 0 ? day + frac : day - frac;
}

// Whole seconds on the time line, rounded to the nearest second.
long long LinearSeconds(DateTime d) { return std::llround(ToLinear(d.Serial()) * 86400.0); }
DateTime FromLinearSeconds(long long secs) { return DateTime(FromLinear(double(secs) / 86400.0)); }
long long DayNumber(DateTime d) { return FloorDiv(LinearSeconds(d), 86400); }

int DaysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

DateTime CheckRange(DateTime d)
{
    // 01-01-100 .. 31-12-9999, the platform's range.
    if (d.Serial() < -657434.0 || d.Serial() >= 2958466.0) Raise(errInvalidProcedureCall);
    return d;
}

int FirstDay(VbDayOfWeek first) { return first == vbUseSystemDayOfWeek ? vbMonday : int(first); }

std::optional<DateTime>& FixedClock()
{
    static std::optional<DateTime> fixed;
    return fixed;
}

std::string Interval(const std::string& interval) { return LCase(Trim(interval)); }

DateTime FromVariant(const Variant& v)
{
    if (v.IsDate()) return v.DateValue();
    if (v.IsString()) return CDate(v);
    return DateTime(v.NumberValue());
}

} // namespace

CivilDateTime ToCivil(DateTime date)
{
    const long long secs = LinearSeconds(date);
    const long long day = FloorDiv(secs, 86400);
    const long long tod = FloorMod(secs, 86400);
    CivilDateTime c;
    CivilFromDays(day + kEpochOffset, c.year, c.month, c.day);
    c.hour = int(tod / 3600);
    c.minute = int(tod / 60 % 60);
    c.second = int(tod % 60);
    return c;
}

DateTime FromCivil(const CivilDateTime& c)
{
    const double day = double(DaysFromCivil(c.year, unsigned(c.month), unsigned(c.day)) - kEpochOffset);
    const double time = (c.hour * 3600.0 + c.minute * 60.0 + c.second) / 86400.0;
    return DateTime(day >= 0 ? day + time : day - time);
}

bool IsValidCivilDate(int year, int month, int day)
{
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

DateTime DateSerial(int year, int month, int day)
{
    // Two-digit years fall in 1930..2029.
    if (year >= 0 && year < 30) year += 2000;
    else if (year >= 30 && year < 100) year += 1900;
    long long y = year + FloorDiv(month - 1, 12);
    const int m = int(FloorMod(month - 1, 12)) + 1;
    if (y < 100 || y > 9999) Raise(errInvalidProcedureCall);
    const long long days = DaysFromCivil(y, unsigned(m), 1) - kEpochOffset + (static_cast<long long>(day) - 1);
    return CheckRange(DateTime(double(days)));
}

DateTime TimeSerial(int hour, int minute, int second)
{
    return FromLinearSeconds(hour * 3600LL + minute * 60LL + second);
}

DateTime DateAdd(const std::string& interval, double number, DateTime date)
{
    const std::string iv = Interval(interval);
    const long long n = (long long)std::trunc(number);
    if (iv == "yyyy" || iv == "q" || iv == "m") {
        const long long months = iv == "yyyy" ? n * 12 : iv == "q" ? n * 3 : n;
        CivilDateTime c = ToCivil(date);
        const long long total = c.year * 12LL + (c.month - 1) + months;
        const long long y = FloorDiv(total, 12);
        if (y < 100 || y > 9999) Raise(errInvalidProcedureCall);
        c.year = int(y);
        c.month = int(FloorMod(total, 12)) + 1;
        c.day = std::min(c.day, DaysInMonth(c.year, c.month));
        return FromCivil(c);
    }
    long long secs = 0;
    if (iv == "d" || iv == "y" || iv == "w") secs = n * 86400;
    else if (iv == "ww") secs = n * 7 * 86400;
    else if (iv == "h") secs = n * 3600;
    else if (iv == "n") secs = n * 60;
    else if (iv == "s") secs = n;
    else Raise(errInvalidProcedureCall);
    if (iv == "d" || iv == "y" || iv == "w" || iv == "ww")
        return CheckRange(DateTime(FromLinear(ToLinear(date.Serial()) + double(secs / 86400))));
    return CheckRange(FromLinearSeconds(LinearSeconds(date) + secs));
}

long DateDiff(const std::string& interval, DateTime d1, DateTime d2, VbDayOfWeek firstDayOfWeek)
{
    const std::string iv = Interval(interval);
    if (iv == "yyyy" || iv == "q" || iv == "m") {
        const CivilDateTime a = ToCivil(d1), b = ToCivil(d2);
        if (iv == "yyyy") return b.year - a.year;
        if (iv == "q") return (b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3);
        return (b.year * 12 + b.month) - (a.year * 12 + a.month);
    }
    const long long s1 = LinearSeconds(d1), s2 = LinearSeconds(d2);
    const long long day1 = FloorDiv(s1, 86400), day2 = FloorDiv(s2, 86400);
    if (iv == "d" || iv == "y") return long(day2 - day1);
    if (iv == "w") return long((day2 - day1) / 7);
    if (iv == "ww") {
        // Boundaries are the first days of the week crossed; day 1 (31-12-1899) was a Sunday.
        const int shift = FirstDay(firstDayOfWeek) - 1;
        return long(FloorDiv(day2 - 1 - shift, 7) - FloorDiv(day1 - 1 - shift, 7));
    }
    if (iv == "h") return long(FloorDiv(s2, 3600) - FloorDiv(s1, 3600));
    if (iv == "n") return long(FloorDiv(s2, 60) - FloorDiv(s1, 60));
    if (iv == "s") return long(s2 - s1);
    Raise(errInvalidProcedureCall);
}

int Weekday(DateTime date, VbDayOfWeek firstDayOfWeek)
{
    const int shift = FirstDay(firstDayOfWeek) - 1;
    return int(FloorMod(DayNumber(date) - 1 - shift, 7)) + 1;
}

int DatePart(const std::string& interval, DateTime date, VbDayOfWeek firstDayOfWeek)
{
    const std::string iv = Interval(interval);
    const CivilDateTime c = ToCivil(date);
    if (iv == "yyyy") return c.year;
    if (iv == "q") return (c.month - 1) / 3 + 1;
    if (iv == "m") return c.month;
    if (iv == "d") return c.day;
    if (iv == "h") return c.hour;
    if (iv == "n") return c.minute;
    if (iv == "s") return c.second;
    if (iv == "w") return Weekday(date, firstDayOfWeek);
    const long long jan1 = DaysFromCivil(c.year, 1, 1) - kEpochOffset;
    const long long dayOfYear = DayNumber(date) - jan1 + 1;
    if (iv == "y") return int(dayOfYear);
    if (iv == "ww") {
        // Week 1 is the week of 1 January.
        const int wdJan1 = Weekday(DateTime(double(jan1)), firstDayOfWeek);
        return int((dayOfYear - 1 + wdJan1 - 1) / 7 + 1);
    }
    Raise(errInvalidProcedureCall);
}

int Day(DateTime date) { return ToCivil(date).day; }
int Month(DateTime date) { return ToCivil(date).month; }
int Year(DateTime date) { return ToCivil(date).year; }
int Hour(DateTime date) { return ToCivil(date).hour; }
int Minute(DateTime date) { return ToCivil(date).minute; }
int Second(DateTime date) { return ToCivil(date).second; }

Variant Day(const Variant& v)
{
    if (v.IsNull()) return Null;
    return Variant(std::int16_t(Day(FromVariant(v))));
}

Variant Month(const Variant& v)
{
    if (v.IsNull()) return Null;
    return Variant(std::int16_t(Month(FromVariant(v))));
}

Variant Year(const Variant& v)
{
    if (v.IsNull()) return Null;
    return Variant(std::int16_t(Year(FromVariant(v))));
}

DateTime DateValue(DateTime date) { return DateTime(double(DayNumber(date)) + 0.0); }

DateTime TimeValue(DateTime date) { return DateTime(double(FloorMod(LinearSeconds(date), 86400)) / 86400.0); }

DateTime DateValue(const std::string& text)
{
    DateTime d;
    if (!TryParseDate(text, d)) Raise(errTypeMismatch);
    return DateValue(d);
}

std::string MonthName(int month, bool abbreviate)
{
    static const char* const names[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                        "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    static const char* const shortNames[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                             "jul", "ago", "set", "out", "nov", "dez"};
    if (month < 1 || month > 12) Raise(errInvalidProcedureCall);
    return abbreviate ? shortNames[month - 1] : names[month - 1];
}

std::string WeekdayName(int weekday, bool abbreviate, VbDayOfWeek firstDayOfWeek)
{
    static const char* const names[] = {"domingo",     "segunda-feira", "terça-feira", "quarta-feira",
                                        "quinta-feira", "sexta-feira",   "sábado"};
    static const char* const shortNames[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    if (weekday < 1 || weekday > 7) Raise(errInvalidProcedureCall);
    const int index = (weekday - 1 + FirstDay(firstDayOfWeek) - 1) % 7;
    return abbreviate ? shortNames[index] : names[index];
}

DateTime Now()
{
    if (FixedClock()) return *FixedClock();
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    return FromCivil({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec});
}

DateTime Date() { return DateValue(Now()); }
DateTime Time() { return TimeValue(Now()); }

double Timer()
{
    if (FixedClock()) return double(FloorMod(LinearSeconds(*FixedClock()), 86400));
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(t);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           std::chrono::duration<double>(sinceSecond).count();
}

void SetClockForTests(const DateTime* fixed)
{
    if (fixed) FixedClock() = *fixed;
    else FixedClock().reset();
}

} // namespace core
