#include "policies/receipts/logic/ReceiptPaneRules.h"

#include "platform/core/Conversions.h"
#include "platform/core/Variant.h"

#include <algorithm>

namespace policies::receipts {

std::string DuplicateNumberQuery(const std::string& ownId, const std::string& numberLiteral,
                                 std::optional<long> insurer)
{
    std::string sql = "SELECT recibo_id FROM tbClientes_Rarireze_Recibos LEFT JOIN tbClientes_Rarireze ON "
                      "tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE ";
    if (!ownId.empty())
        sql += "recibo_id <> " + ownId + " AND recibo_no = " + numberLiteral;
    else
        sql += "recibo_no = " + numberLiteral;
    if (insurer) sql += " AND tbClientes_Rarireze.seguradora_id = " + std::to_string(*insurer);
    return sql;
}

bool IsSettled(const std::string& mark)
{
    std::string bare = mark;
    std::erase(bare, ' ');
    return !bare.empty() && mark != "0";
}

namespace {

// The base caption of each state picture, in the order of the state legend.
const char* BaseCaption(int picture)
{
    static const char* const captions[] = {
        "Prémio Cobrado",         "Prémio Cobrado",         "Prémio à Cobrança",      "Prémio à Cobrança",
        "Prémio à Cobrança",      "Prémio à Cobrança",      "Prémio à Cobrança",      "Prémio à Cobrança",
        "Prémio Devolvido",       "Recibo Provisório ou Antecipado",
        "Estorno Cobrado",        "Estorno Cobrado",        "Estorno à Cobrança",     "Estorno à Cobrança",
        "Estorno Devolvido",
        "Indeminização Cobrada",  "Indeminização Cobrada",  "Indeminização à Cobrança", "Indeminização à Cobrança",
        "Indeminização Devolvida",
        "Reembolso Cobrado",      "Reembolso Cobrado",      "Reembolso à Cobrança",   "Reembolso à Cobrança",
        "Reembolso Devolvido",
    };
    return picture >= 1 && picture <= 25 ? captions[picture - 1] : "";
}

} // namespace

std::string StateCaption(PaneKind kind, int picture, const std::string& settlementMark, const std::string& adicional)
{
    std::string caption = BaseCaption(picture);
    if (caption.empty()) return caption;
    if (IsSettled(settlementMark)) caption += " e Liquidado";
    if (kind == PaneKind::Premio) {
        const core::Variant n(adicional);
        if (adicional != " " && adicional != "  " && core::IsNumeric(n) && core::CDbl(n) > 1) caption += " (Adicional)";
    }
    return caption;
}

std::string NewClaimCaption(bool reimbursement)
{
    return reimbursement ? "Novo Recibo de Reembolso:" : "Novo Recibo de Indeminização:";
}

} // namespace policies::receipts
