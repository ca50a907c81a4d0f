#pragma once
// The platform's conversion functions, under the user's locale.
#include "platform/core/Variant.h"

#include <cstdint>
#include <string>

namespace core {

// Text of a value: numbers with the locale's decimal sign, at most 15 significant digits for a
// Double (7 for a Single), no exponent in the ordinary range; Booleans "True"/"False"; dates
// "dd-mm-yyyy", with " hh:nn:ss" when the time is not midnight (time only when the date part is 0).
// Null raises 94; Empty gives "".
std::string CStr(const Variant& v);
// Halves round to even; texts read under the locale; out of range raises 6; Null raises 94.
std::int32_t CLng(const Variant& v);
std::int16_t CInt(const Variant& v);
std::uint8_t CByte(const Variant& v);
float CSng(const Variant& v);
double CDbl(const Variant& v);
Currency CCur(const Variant& v);
DateTime CDate(const Variant& v);
bool CBool(const Variant& v);
// Variant forms that keep the kind (CVar is the identity).
Variant CVar(const Variant& v);

// Leading number of a text, always with "." as decimal sign; stops at the first character that
// does not belong; "&H" hex and "&O" octal prefixes.
double Val(const std::string& text);

// Integer part: Int rounds down, Fix toward zero; keep the kind, Null gives Null.
Variant Int(const Variant& v);
Variant Fix(const Variant& v);
// Halves to even on the decimal value: Round(0.00125, 4) = 0.0012, Round(2.5) = 2, Round(3.5) = 4.
Variant Round(const Variant& v, int decimals = 0);
double Round(double v, int decimals = 0);
Variant Abs(const Variant& v);
int Sgn(const Variant& v);

// True for a number, a Boolean, Empty, or a text that reads as a number under the locale:
// sign (leading or trailing), blanks around, the locale's decimal and grouping characters
// (so "1.5" reads as 15 under the Portuguese locale), the currency symbol, parentheses for a
// negative amount, an exponent, "&H"/"&O" literals.
bool IsNumeric(const Variant& v);
// True for a date, or a text that reads as one: dd-mm-yyyy, dd/mm/yyyy, dd-mm-yyyy hh:nn[:ss],
// yyyy-mm-dd[ hh:nn[:ss]]; impossible dates (31-02-2015) are refused.
bool IsDate(const Variant& v);

// Parsing helpers shared by the above; false when the text does not read.
bool TryParseNumber(const std::string& text, double& out);
bool TryParseDate(const std::string& text, DateTime& out);

} // namespace core
