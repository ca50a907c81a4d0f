#pragma once
// T-SQL value rules shared by the engine's functions and by parameter binding: how texts read as
// dates and numbers, how dates are kept (fixed-width text 'yyyy-mm-dd hh:mm:ss'), how values are
// written as text. Failures are ConversionError, carrying the server's native number and message.
#include "platform/db/SqlType.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace db::tsql {

class ConversionError : public std::runtime_error
{
public:
    ConversionError(long native, const std::string& message) : std::runtime_error(message), native_(native) {}
    long Native() const { return native_; }

private:
    long native_;
};

// A point in time as the server counts it: days since 1900-01-01 and seconds into the day.
struct Moment {
    long long days = 0;
    int seconds = 0;

    bool operator==(const Moment&) const = default;
};

struct Civil {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

Moment MomentOf(const Civil& c);
Civil CivilOf(const Moment& m);
bool IsValidDate(int year, int month, int day);
int DaysInMonth(int year, int month);

// Reads a text as the server reads it for datetime under a CONVERT style (0 = none: day first).
// Throws ConversionError 241 (unreadable) or 242 (out of range).
Moment ParseDateTime(std::string_view text, int style = 0);
bool TryParseDateTime(std::string_view text, int style, Moment& out);
// The stored form 'yyyy-mm-dd hh:mm:ss'.
std::string CanonicalText(const Moment& m);
// Fast reader of the stored form; false when the text is not exactly that shape.
bool ParseCanonical(std::string_view text, Moment& out);
// A date from a number of days since 1900-01-01 (fraction = time of day), as CAST(number AS datetime).
Moment MomentFromDays(double days);
double DaysOf(const Moment& m);

// The serial of the platform (days since 30-12-1899) and back.
double SerialOf(const Moment& m);
Moment MomentFromSerial(double serial);

// Text as a date style of CONVERT(varchar, date, style) writes it.
std::string FormatDateTime(const Moment& m, int style);

// Reading texts as numbers: an integer (the whole text, blanks around), or any number.
// Throw ConversionError 245 naming the value and the target type.
long long TextToInteger(std::string_view text, const char* typeName = "int");
double TextToNumber(std::string_view text, const char* typeName = "numeric");
bool TryTextToNumber(std::string_view text, double& out);
bool TryTextToInteger(std::string_view text, long long& out);

// Number as text as CAST(x AS varchar) writes it for the source type.
std::string IntegerText(long long v);
std::string RealText(double v, SqlBase sourceType, int scale = 0);

// Half away from zero at the given decimals, on the decimal value (money and decimal rounding).
double RoundDecimal(double v, int decimals);

// Server error messages used in more than one place.
std::string ConversionFailedText(std::string_view value, const char* typeName);

} // namespace db::tsql
