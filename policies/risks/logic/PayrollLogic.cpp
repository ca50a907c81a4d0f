#include "policies/risks/logic/PayrollLogic.h"

#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "policies/receipts/logic/Commission.h"

using core::Variant;

namespace policies::risks {

std::string MonthName(long month)
{
    static const char* names[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                  "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

std::vector<PayrollMonth> TermMonths(long year, long month)
{
    std::vector<PayrollMonth> months;
    for (int i = 0; i < 12; ++i) {
        months.push_back({"#" + std::to_string(i), year, month, MonthName(month)});
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return months;
}

void SheetTotals::Add(const Variant& massaSalarial)
{
    ++count;
    if (!massaSalarial.IsNull() && !massaSalarial.IsEmpty()) total += core::CCur(massaSalarial);
}

core::Currency Adjustment(core::Currency total, core::Currency forecast, long sheets)
{
    return total - forecast * core::Currency(sheets) / core::Currency(12);
}

std::optional<double> TypedPayroll(const std::string& text)
{
    const std::string trimmed = core::Trim(text);
    if (trimmed.empty()) return std::nullopt;
    const std::string number = commission::TypedNumber(trimmed);
    if (!commission::IsTypedNumber(number)) return std::nullopt;
    return core::CDbl(Variant(number));
}

core::Currency PayrollCapital(double amount) { return core::Currency::FromDouble(core::Round(amount, 2)); }

} // namespace policies::risks
