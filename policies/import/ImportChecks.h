#pragma once
// The checks of an incoming receipt, in two blocks: the first before the receipt is matched (signs,
// dates, discounts, premiums, commissions), the second after it (percentages, rounding of the
// premiums, settlement mark). Each step refuses the receipt, adds a warning, or completes a field
// of the record in place; the record keeps what they changed whatever follows.
#include "policies/import/ReciboData.h"

#include <functional>
#include <string>

namespace policies::modImport {

// The options of Importar, with their defaults.
struct ImportOptions
{
    bool AllowUpdate = false;
    bool TipoBasedOnSignal = false;
    bool AutoRenew = true;
    bool AllowAdivinhaDatasPeriodo = false;
    bool AllowToFindApoliceInMultiSeguradora = false;
    bool AutoVencimento30Dias = false;
};

using Warning = std::function<void(const std::string&)>;

// A percentage that was not given.
inline constexpr double SemPercentagem = -1;

// Due, resolution and period-end dates before 9 January 1900 count as missing.
bool DataEmFalta(core::DateTime date);
// Two decimals, halves to the even digit.
core::Currency Arredondar(core::Currency amount);

// Steps 1 to 9: "" when the receipt goes on, otherwise the refusal's message.
std::string VerificacoesIniciais(ReciboData& r, const ImportOptions& options, const Warning& warn);
// Steps 10 to 12: "" when the receipt goes on, otherwise the refusal's message. From here on the
// percentages are fractions from 0 to 1.
std::string VerificacoesFinais(ReciboData& r);

} // namespace policies::modImport
