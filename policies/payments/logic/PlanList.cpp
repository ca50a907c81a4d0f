#include "policies/payments/logic/PlanList.h"

#include "platform/core/Conversions.h"
#include "platform/core/Format.h"

namespace policies::payments {

namespace {

bool Missing(const core::Variant& v) { return v.IsNull() || v.IsEmpty(); }

std::string TextOrEmpty(const core::Variant& v) { return Missing(v) ? std::string() : core::CStr(v); }

std::string Euros(const core::Currency& amount) { return core::Format(core::Variant(amount), "€ #,##0.00"); }

} // namespace

PlanLine BuildPlanLine(const PlanRowValues& row)
{
    PlanLine line;
    line.key = "#" + core::CStr(row.p_pagamento_id);
    line.text = TextOrEmpty(row.data);
    const bool noValor = Missing(row.valor), noPago = Missing(row.pago);
    const core::Currency valor = noValor ? core::Currency() : core::CCur(row.valor);
    const core::Currency pago = noPago ? core::Currency() : core::CCur(row.pago);
    line.debt = valor - pago;
    line.icon = !noValor && !noPago && line.debt <= core::Currency() ? 2 : 1;
    line.subItems = {TextOrEmpty(row.data_pag), TextOrEmpty(row.modo_pag), TextOrEmpty(row.doc_no),
                     noValor ? std::string() : Euros(valor), Euros(pago), Euros(line.debt)};
    return line;
}

std::optional<SwitchMovement> SwitchBackFor(const core::Variant& tipoId)
{
    if (Missing(tipoId)) return std::nullopt;
    switch (core::CLng(tipoId)) {
    case 1:
        return SwitchMovement{1, true, false};
    case 9:
        return SwitchMovement{37, true, false};
    case 3:
    case 7:
        return SwitchMovement{11, false, true};
    case 5:
    case 8:
        return SwitchMovement{24, false, true};
    default:
        return std::nullopt;
    }
}

std::optional<SwitchMovement> SwitchToInsurerFor(const core::Variant& tipoId)
{
    if (Missing(tipoId)) return std::nullopt;
    switch (core::CLng(tipoId)) {
    case 1:
    case 2:
        return SwitchMovement{17, false, false};
    case 9:
        return SwitchMovement{78, false, false};
    case 3:
    case 7:
        return SwitchMovement{19, true, true};
    case 5:
    case 8:
        return SwitchMovement{26, true, true};
    default:
        return std::nullopt;
    }
}

std::string SwitchDescription(const SwitchMovement& movement, const core::Variant& reciboNo,
                                  const core::Variant& apoliceNo)
{
    std::string text = "Recibo nº " + TextOrEmpty(reciboNo);
    if (movement.longDescription) text += ", Apólice nº " + TextOrEmpty(apoliceNo);
    return text;
}

} // namespace policies::payments
