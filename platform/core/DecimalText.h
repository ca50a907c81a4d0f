#pragma once
// Numbers as decimal digit strings: the base of CStr, Round and Format, so that rounding works
// on the decimal value a user sees (0.00125 is 0.00125, not the binary value just below it).
#include "platform/core/Currency.h"

#include <string>

namespace core {

struct DecimalDigits {
    bool negative = false;
    std::string digits; // significant digits, no leading or trailing zeros; empty for zero
    int point = 0;      // value = 0.digits x 10^point

    bool IsZero() const { return digits.empty(); }
};

enum class RoundMode { HalfEven, HalfAwayFromZero };

// The shortest digits that read back as the same double.
DecimalDigits ShortestDigits(double value);
// At most count significant digits (rounded on the binary value, as printf does).
DecimalDigits SignificantDigits(double value, int count);
DecimalDigits CurrencyDigits(Currency value);
// Keeps at most `decimals` digits after the decimal point.
void RoundDigits(DecimalDigits& d, int decimals, RoundMode mode);
double DigitsToDouble(const DecimalDigits& d);

// Plain text without exponent: integer digits (at least "0"), then the fraction padded with
// zeros to minDecimals. No sign.
std::string IntegerPart(const DecimalDigits& d);
std::string FractionPart(const DecimalDigits& d, int minDecimals = 0);

} // namespace core
