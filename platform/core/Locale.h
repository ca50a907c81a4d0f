#pragma once
// The user's locale as the conversions read it. Default: Portuguese (decimal ",", grouping ".",
// day-month-year with "-"). Tests set other separators.
#include <string>

namespace core {

struct LocaleInfo {
    std::string decimal = ",";
    std::string thousands = ".";
    std::string dateSeparator = "-";
    std::string timeSeparator = ":";
    std::string currencySymbol = "€";
    bool dayFirst = true; // day-month-year; false for month-day-year
};

const LocaleInfo& UserLocale();
void SetUserLocale(const LocaleInfo& locale);
// Back to the Portuguese default.
void ResetUserLocale();

// Sets a locale for the lifetime of the object (tests).
class ScopedLocale
{
public:
    explicit ScopedLocale(const LocaleInfo& locale);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    LocaleInfo saved_;
};

} // namespace core
