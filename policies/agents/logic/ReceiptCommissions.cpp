#include "policies/agents/logic/ReceiptCommissions.h"

#include "common/modData.h"
#include "platform/core/Variant.h"

#include <cmath>

namespace policies::agents {

long long Cents(double value) { return std::llrint(commission::RoundHalfEven(value * 100, 0)); }

double RawValue(const std::string& tag) { return tag.empty() ? 0 : commission::ReadTag(tag); }

core::Currency Difference(const CommissionParts& parts, double total)
{
    const long long cents = Cents(parts.cr + parts.m + parts.c) - Cents(total);
    return core::Currency::FromRaw(cents * (core::Currency::Scale / 100));
}

bool PartsMatchTotal(const CommissionParts& parts, double total) { return Difference(parts, total) == core::Currency(); }

bool TotalChanged(double stored, double shown) { return Cents(stored) != Cents(shown); }

CommissionParts Fractions(commission::Base base, const BasePremiums& premiums, const CommissionParts& parts)
{
    double premium = 0;
    switch (base) {
    case commission::Base::Simples: premium = premiums.simples; break;
    case commission::Base::Comercial: premium = premiums.comercial; break;
    case commission::Base::Total: premium = premiums.total; break;
    case commission::Base::None: break;
    }
    if (!(premium > 0)) return {};
    return {parts.cr / premium, parts.m / premium, parts.c / premium};
}

std::string SplitUpdate(const std::string& m, const std::string& c, const std::string& cr,
                        const CommissionParts& fractions, long reciboId)
{
    const auto number = [](double v) { return modData::FormatSQLValue(core::Variant(v), 2); };
    return "UPDATE tbClientes_Rarireze_Recibos SET comissao_m = " + m + " , comissao_m_perc = " + number(fractions.m) +
           ", comissao_c = " + c + ", comissao_c_perc = " + number(fractions.c) + ", comissao_cr = " + cr +
           ", comissao_cr_perc = " + number(fractions.cr) + " WHERE recibo_id = " +
           modData::FormatSQLValue(core::Variant(reciboId), 2);
}

} // namespace policies::agents
