#include "policies/payments/logic/SinglePayment.h"

#include "platform/core/Conversions.h"
#include "policies/payments/logic/PlanGenerator.h"

namespace policies::payments {

namespace {

bool Missing(const core::Variant& v) { return v.IsNull() || v.IsEmpty(); }

std::string TextOf(const core::Variant& v) { return Missing(v) ? std::string() : core::CStr(v); }

} // namespace

std::optional<SinglePaymentTypes> SinglePaymentMovementTypes(const core::Variant& tipoId)
{
    if (Missing(tipoId) || !core::IsNumeric(tipoId)) return std::nullopt;
    switch (core::CLng(tipoId)) {
    case 3:
    case 7: return SinglePaymentTypes{28, 32};
    case 5:
    case 8: return SinglePaymentTypes{29, 33};
    default: return std::nullopt;
    }
}

core::Currency SinglePaymentAmount(const core::Variant& premioTotal)
{
    if (Missing(premioTotal) || !core::IsNumeric(premioTotal)) return {};
    return RoundCents(core::CCur(premioTotal));
}

std::optional<modCode::Movement> SinglePaymentMovement(const SinglePaymentFacts& facts)
{
    const auto types = SinglePaymentMovementTypes(facts.tipoId);
    if (!types) return std::nullopt;
    const core::Currency amount = SinglePaymentAmount(facts.premioTotal), none;
    modCode::Movement m;
    m.Tipo_ID = facts.anular ? types->anulacao : types->registo;
    m.Related_ID = facts.reciboId;
    m.Descrit = "Recibo nº " + TextOf(facts.reciboNo) + ", Apólice nº " + TextOf(facts.apoliceNo);
    if (facts.anular)
        m.Legs = {{facts.cliente, none, amount}, {facts.empresa, amount, none}};
    else
        m.Legs = {{facts.cliente, amount, none}, {facts.empresa, none, amount}};
    return m;
}

} // namespace policies::payments
