#pragma once
// The plan list of the collection window on values: one line per instalment row, with what the row
// still owes, and the current-account movement of a receipt moved back from the insurer.
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <array>
#include <optional>
#include <string>

namespace policies::payments {

// One instalment row as the list's query reads it.
struct PlanRowValues
{
    core::Variant p_pagamento_id;
    core::Variant data;
    core::Variant data_pag;
    core::Variant modo_pag; // the payment mode's description
    core::Variant doc_no;
    core::Variant valor;
    core::Variant pago;
};

struct PlanLine
{
    std::string key;  // "#" + p_pagamento_id
    int icon = 1;     // 2: settled or overpaid; 1: something still due, or a value missing
    std::string text; // the due date
    // "Pagamento", "Modo Pagamento", "Documento", "Valor a Pagar", "Valor Pago", "Em Dívida"
    std::array<std::string, 6> subItems;
    core::Currency debt; // valor - pago, a Null counted as 0; below 0 when overpaid
};

PlanLine BuildPlanLine(const PlanRowValues& row);

// The movement of a receipt changing who collects it: the client's leg and the insurer's.
struct SwitchMovement
{
    long tipo = 0;
    bool clientDebit = true;      // the client is debited, the insurer credited; otherwise the reverse
    bool longDescription = false; // the policy number follows the receipt number
};
// Back to the brokerage: the receipt on its client's account again; none for advance, provisional
// and returned premiums and returned reimbursements.
std::optional<SwitchMovement> SwitchBackFor(const core::Variant& tipoId);
// To the insurer: 17 for premiums and advance premiums, 78 for reimbursements (the client credited),
// 19 for refunds and returned refunds, 26 for indemnities and returned indemnities (the client
// debited); none for every other kind.
std::optional<SwitchMovement> SwitchToInsurerFor(const core::Variant& tipoId);
// The movement's description as plain text: "Recibo nº " + number [+ ", Apólice nº " + policy number].
std::string SwitchDescription(const SwitchMovement& movement, const core::Variant& reciboNo,
                                  const core::Variant& apoliceNo);

} // namespace policies::payments
