#pragma once
// The platform's date: days since 30 December 1899 as a double, the time as its fraction.
#include <compare>

namespace core {

class DateTime
{
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double serial) : serial_(serial) {}

    constexpr double Serial() const { return serial_; }

    constexpr auto operator<=>(const DateTime&) const = default;
    constexpr bool operator==(const DateTime&) const = default;

private:
    double serial_ = 0.0;
};

// 30-12-1899 00:00:00, the zero date.
inline constexpr DateTime ZeroDate{0.0};
// 01-01-1900, which the system stores for "no date".
inline constexpr DateTime NoDate{2.0};

} // namespace core
