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
    int ticks = 0; // 1/300 s into the second, as datetime keeps it (0..299)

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
// Throws ConversionError 242 when the moment lies outside the type's range: datetime 1753-01-01 to
// 9999-12-31, smalldatetime 1900-01-01 to 2079-06-06 23:59.
void CheckDateRange(const Moment& m, SqlBase type = SqlBase::DateTime);
// The stored form 'yyyy-mm-dd hh:mm:ss', with '.mmm' after it when the moment holds a fraction of
// a second (.003, .007, .010, ... as datetime shows its 1/300 s). Texts written before fractions
// were kept have no fraction and read unchanged; the two forms compare as text in time order.
std::string CanonicalText(const Moment& m);
// The same written into out (room for kCanonicalRoom characters, ended by a zero); returns its length.
constexpr std::size_t kCanonicalRoom = 32;
std::size_t CanonicalText(const Moment& m, char* out);
// Fast reader of the stored form (with or without its fraction); false when the text is not
// exactly that shape.
bool ParseCanonical(std::string_view text, Moment& out);
// Whether the text is exactly the stored form of a valid date.
bool IsCanonical(std::string_view text);
// A text in the stored form whose moment surely lies within the type's range (datetime or
// smalldatetime), told without computing the moment; false leaves it to the full reading.
bool IsCanonicalWithin(std::string_view text, SqlBase type);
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

// Exact numbers: whole numbers of 10^-scale, 128 bits wide (38 digits).
__extension__ typedef __int128 Exact;
// A decimal text ("-12.345", blanks around) at the given scale, rounded half away from zero.
// false when the text is not such a number or has more than 38 digits.
bool ParseExact(std::string_view text, int scale, Exact& out);
// Changes the scale, rounding half away from zero; throws ConversionError 8115 naming typeName
// when the value leaves 38 digits.
Exact Rescale(Exact v, int from, int to, const char* typeName = "numeric");
bool FitsPrecision(Exact v, int precision);
// Digits of the value with `decimals` digits after the point (rounded when fewer than scale).
std::string ExactText(Exact v, int scale, int decimals);
// A double at the given scale (its shortest decimal form rounded); 8115 when not finite or too large.
Exact ExactFromDouble(double d, int scale, const char* typeName = "numeric");
double ExactToDouble(Exact v, int scale);
Exact Pow10(int n);
// The money range: -922337203685477.5808 to 922337203685477.5807, in ten-thousandths.
bool FitsMoney(Exact v);
bool FitsSmallMoney(Exact v);
[[noreturn]] void ThrowOverflow(const std::string& typeName);
// Throws 8115 when v (at the type's scale) is outside the exact type's range.
void CheckExactRange(Exact v, const SqlType& t);
// A value as a column of exact type t keeps it: rounded to its scale, range checked. Texts that are
// not numbers fail with 235 (money) or 8114.
Exact ExactOfText(std::string_view text, const SqlType& t, bool negate = false);
Exact ExactOfDouble(double d, const SqlType& t);
Exact ExactOfInteger(long long i, const SqlType& t, bool negate = false);
struct Literal;
Exact ExactOfLiteral(const Literal& l, const SqlType& t, bool negate = false);
// How an exact value is kept by the engine: an integer, or beyond 64 bits its decimal text.
inline bool FitsInt64(Exact v) { return v >= Exact(INT64_MIN) && v <= Exact(INT64_MAX); }

// The value itself; 8115 when it is no finite number (a float overflow the server refuses).
double FiniteFloat(double v);

// Server error messages used in more than one place.
std::string ConversionFailedText(std::string_view value, const char* typeName);

} // namespace db::tsql
