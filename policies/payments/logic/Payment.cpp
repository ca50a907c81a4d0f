#include "policies/payments/logic/Payment.h"

#include "platform/core/Conversions.h"
#include "policies/payments/logic/PlanGenerator.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace policies::payments {

namespace {

bool Missing(const core::Variant& v) { return v.IsNull() || v.IsEmpty(); }

std::string NumberOrDashes(const core::Variant& v)
{
    if (Missing(v)) return "---";
    return core::CStr(v);
}

} // namespace

std::optional<long> PaymentMovementType(const core::Variant& tipoId)
{
    if (Missing(tipoId) || !core::IsNumeric(tipoId)) return std::nullopt;
    switch (core::CLng(tipoId)) {
    case 1:
    case 2:
    case 4: return 7;
    case 9: return 76;
    default: return std::nullopt;
    }
}

std::string PaymentDescription(const std::string& docNo, const core::Variant& reciboNo,
                               const core::Variant& apoliceNo)
{
    std::string text;
    if (!docNo.empty()) text = "Documento nº " + docNo + ", ";
    return text + "Recibo nº " + NumberOrDashes(reciboNo) + ", Apolice nº " + NumberOrDashes(apoliceNo);
}

CollectionReversal ReverseCollection(const core::Variant& pago, const core::Variant& tipoId,
                                     const core::Variant& reciboNo, const core::Variant& trfId)
{
    CollectionReversal r;
    r.amount = Missing(pago) ? core::Currency() : RoundCents(core::CCur(pago));
    if (!Missing(tipoId) && core::IsNumeric(tipoId)) {
        switch (core::CLng(tipoId)) {
        case 1:
        case 2:
        case 4: r.movementType = 9; break;
        case 9: r.movementType = 77; break;
        default: break;
        }
    }
    r.description = "Recibo nº " + (Missing(reciboNo) ? std::string() : core::CStr(reciboNo));
    r.transfer = !Missing(trfId) && core::IsNumeric(trfId) && core::CLng(trfId) != 0;
    return r;
}

std::optional<long> CompanyContact(db::Connection& cn)
{
    db::Recordset rs(cn, "SELECT TOP 1 contacto_id FROM tbEmpresas ORDER BY contacto_id");
    if (rs.EOF()) return std::nullopt;
    const core::Variant id = rs["contacto_id"].Value();
    if (Missing(id)) return std::nullopt;
    return core::CLng(id);
}

std::string NoCompanyMessage(const std::string& firstSentence)
{
    return firstSentence + core::vbLf + core::vbCr + core::vbLf + core::vbCr + "Contacte o administrador do sistema.";
}

} // namespace policies::payments
