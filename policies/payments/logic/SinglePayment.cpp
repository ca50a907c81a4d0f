#include "policies/payments/logic/SinglePayment.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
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

core::Currency StandingSinglePayment(db::Connection& cn, const SinglePaymentFacts& facts)
{
    const auto types = SinglePaymentMovementTypes(facts.tipoId);
    if (!types) return {};
    using modData::FormatSQLValue;
    db::Recordset rs(cn, "SELECT ISNULL(SUM(debito), 0) - ISNULL(SUM(credito), 0) AS saldo FROM "
                         "tbContactos_ContasCorrentes WHERE related_id = " +
                             FormatSQLValue(core::Variant(facts.reciboId), 2) +
                             " AND contacto_id = " + FormatSQLValue(core::Variant(facts.cliente), 2) +
                             " AND tipo_id IN (" + FormatSQLValue(core::Variant(types->registo), 2) + ", " +
                             FormatSQLValue(core::Variant(types->anulacao), 2) + ")");
    if (rs.EOF()) return {};
    const core::Variant saldo = rs["saldo"].Value();
    return Missing(saldo) ? core::Currency() : core::CCur(saldo);
}

void SetMovementAmount(modCode::Movement& movement, core::Currency amount)
{
    for (auto& leg : movement.Legs) {
        if (leg.Debito != core::Currency()) leg.Debito = amount;
        if (leg.Credito != core::Currency()) leg.Credito = amount;
    }
}

} // namespace policies::payments
