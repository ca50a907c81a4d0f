#pragma once
// Date and time functions of the platform over DateTime (days since 30-12-1899).
#include "platform/core/Variant.h"

#include <string>

namespace core {

enum VbDayOfWeek : int {
    vbUseSystemDayOfWeek = 0,
    vbSunday = 1,
    vbMonday = 2,
    vbTuesday = 3,
    vbWednesday = 4,
    vbThursday = 5,
    vbFriday = 6,
    vbSaturday = 7,
};

// Out-of-range parts roll over as the platform does (month 13 is January of the next year,
// day 0 is the last day of the previous month).
DateTime DateSerial(int year, int month, int day);
DateTime TimeSerial(int hour, int minute, int second);

// Intervals: "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s". Month steps clamp to the
// month's last day (31-01-2024 + 1 month = 29-02-2024).
DateTime DateAdd(const std::string& interval, double number, DateTime date);
// Counts boundaries crossed, as the platform does.
long DateDiff(const std::string& interval, DateTime d1, DateTime d2,
              VbDayOfWeek firstDayOfWeek = vbSunday);
int DatePart(const std::string& interval, DateTime date, VbDayOfWeek firstDayOfWeek = vbSunday);

int Weekday(DateTime date, VbDayOfWeek firstDayOfWeek = vbSunday);
int Day(DateTime date);
int Month(DateTime date);
int Year(DateTime date);
int Hour(DateTime date);
int Minute(DateTime date);
int Second(DateTime date);
// Variant forms used on field values: Null gives Null, texts are read as dates.
Variant Day(const Variant& v);
Variant Month(const Variant& v);
Variant Year(const Variant& v);

// Date part only / time part only.
DateTime DateValue(DateTime date);
DateTime TimeValue(DateTime date);
// Reads a text as a date (the date part); raises 13 when it does not read.
DateTime DateValue(const std::string& text);

// Month names in the user's language ("janeiro" ...), abbreviated ("jan").
std::string MonthName(int month, bool abbreviate = false);
std::string WeekdayName(int weekday, bool abbreviate = false, VbDayOfWeek firstDayOfWeek = vbSunday);

// The clock, behind a seam that tests can fix.
DateTime Now();
DateTime Date();
DateTime Time();
// Seconds since midnight, with fractions.
double Timer();

// Tests: fix the clock at a moment (pass nothing to restore the real clock).
void SetClockForTests(const DateTime* fixed);

// Building blocks: civil date of a serial and back.
struct CivilDateTime {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};
CivilDateTime ToCivil(DateTime date);
DateTime FromCivil(const CivilDateTime& c);
bool IsValidCivilDate(int year, int month, int day);

} // namespace core
