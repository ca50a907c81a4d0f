#pragma once
// How the user's locale writes numbers: separators and the numeric test that accepts a number
// typed or stored with either a decimal comma or a decimal point.
#include "platform/core/Variant.h"

#include <string>

namespace modControls {

// First character of the locale's decimal separator.
std::string GetDecimalSeparator();
// The locale's decimal and thousands separators, whole.
std::string GetLocaleDecimal();
std::string GetThousandSeparator();

// The text IsNumericLocale tests: with both "," and "." present the thousands separator is
// dropped; otherwise every "." and "," stands for the decimal separator.
std::string LocaleNumberText(const std::string& text);
// True when the value is a number once its separators are read the locale's way.
// A Null value raises 94, as converting it to text does.
bool IsNumericLocale(const core::Variant& value);

// Every character equal to find replaced by replacement; "" unless both are one character long.
std::string ReplaceChar(const core::Variant& value, const std::string& find, const std::string& replacement);

} // namespace modControls
