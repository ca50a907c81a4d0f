#pragma once
// 64-bit fixed point with four decimals: the type of every amount of money.
#include <compare>
#include <cstdint>
#include <string>

namespace core {

class Currency
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int units) : raw_(std::int64_t(units) * Scale) {}
    constexpr Currency(long units) : raw_(std::int64_t(units) * Scale) {}
    constexpr Currency(long long units) : raw_(std::int64_t(units) * Scale) {}

    static constexpr Currency FromRaw(std::int64_t raw)
    {
        Currency c;
        c.raw_ = raw;
        return c;
    }
    // Rounds half to even at the fourth decimal, on the decimal value; raises 6 when out of range.
    static Currency FromDouble(double value);

    constexpr std::int64_t Raw() const { return raw_; }
    double ToDouble() const { return double(raw_) / Scale; }
    // Plain text with "." as decimal sign and no trailing zeros ("1234.5", "-0.0012", "7").
    std::string ToInvariantString() const;

    Currency operator-() const { return FromRaw(-raw_); }
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    // Products and quotients round half to even at four decimals.
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    Currency& operator*=(Currency o) { return *this = *this * o; }
    Currency& operator/=(Currency o) { return *this = *this / o; }

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

private:
    std::int64_t raw_ = 0;
};

} // namespace core
