#pragma once
// The payroll sheets of a variable-premium object on values: the twelve months of a term, the
// effective capital and sheet count from the sheet rows, the adjustment, and a typed payroll amount.
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <optional>
#include <string>
#include <vector>

namespace policies::risks {

// One month of the grid: key "#0" to "#11", year, month number (its tag) and name.
struct PayrollMonth
{
    std::string key;
    long year = 0;
    long month = 0;
    std::string name;
};
// "Janeiro" to "Dezembro"; "" outside 1 to 12.
std::string MonthName(long month);
// The twelve months of the term that starts in that year and month.
std::vector<PayrollMonth> TermMonths(long year, long month);

// The sheets of the months shown: every sheet counts, a Null amount adds nothing.
struct SheetTotals
{
    core::Currency total;
    long count = 0;
    void Add(const core::Variant& massaSalarial);
};

// The adjustment capital: total − forecast × sheets ÷ 12.
core::Currency Adjustment(core::Currency total, core::Currency forecast, long sheets);

// A typed payroll amount, read once by the amount boxes' entry rule ("1.567" and "1,567" are
// 1,567); none when blank or not a number.
std::optional<double> TypedPayroll(const std::string& text);
// The amount the effective capital moves by: two decimals, halves to even.
core::Currency PayrollCapital(double amount);

} // namespace policies::risks
