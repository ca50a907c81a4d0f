#pragma once
// The platform's Format function with the masks the system uses.
#include "platform/core/Variant.h"

#include <string>

namespace core {

// Number masks: sections split by ";" (positive;negative;zero;null), "#", "0", "," grouping,
// "." decimal, "%", quoted and backslash literals, other characters as they stand ("€ ").
// Date masks: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss (case-insensitive, so "Hh:Nn:Ss"),
// ":" and "/" as the locale's separators. Named formats: "General Number", "Currency", "Fixed",
// "Standard", "Percent", "Short Date", "Long Date", "Short Time", "Long Time", "General Date".
// A text that is neither a number nor a date is returned unchanged; Null and Empty give "".
// Output uses the user's locale (decimal ",", grouping ".").
std::string Format(const Variant& value, const std::string& mask = {});

std::string FormatNumber(const Variant& value, int decimals = -1, bool leadingDigit = true,
                         bool parensForNegative = false, bool groupDigits = false);
std::string FormatCurrency(const Variant& value, int decimals = 2);
std::string FormatPercent(const Variant& value, int decimals = 2);
// 0 general, 1 long date, 2 short date, 3 long time, 4 short time.
std::string FormatDateTime(const Variant& value, int namedFormat = 0);

} // namespace core
