#include "policies/import/ImportInsert.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/ConvertNumber.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/import/ImportChecks.h"
#include "policies/import/ImportFrame.h"
#include "policies/ledger/modCode_Ledger.h"
#include "policies/receipts/logic/Commission.h"
#include "policies/receipts/logic/ReceiptSave.h"

namespace policies::modImport {

using core::Currency;
using core::Variant;

namespace {

std::string Text(const std::string& v) { return modData::FormatSQLValue(Variant(v), 3); }
std::string Number(const Variant& v) { return modData::FormatSQLValue(v, 2); }
// A date the receipt may be stored with: the zero date, 1 January 1900 and what lies before them
// are placeholders of no date.
bool IsDate(core::DateTime v) { return v.Serial() >= core::DateSerial(1900, 1, 2).Serial(); }
// A placeholder is stored as Null.
std::string Date(core::DateTime v) { return modData::FormatSQLValue(Variant(IsDate(v) ? v : core::DateTime()), 1); }
std::string DateAndTime(core::DateTime v)
{
    return IsDate(v) ? modData::FormatSQLValue(Variant(v), 5) : std::string("GETDATE()");
}

// One commission and its percentage, completed from each other on the commercial premium.
void Complete(Currency& amount, double& percentage, Currency comercial)
{
    if (percentage == SemPercentagem)
        percentage = amount.ToDouble() / comercial.ToDouble();
    else
        amount = commission::PercentToValue(comercial.ToDouble(), percentage);
}

struct Legs
{
    long movimento = 0;
    bool clientCredit = false;
    bool payment = false; // the planned payment row
    bool plan = false;    // the plan columns
    bool byIssueDate = false;
};

Legs LegsOf(long tipo)
{
    switch (tipo) {
    case zbReciboPremio: return {1, false, true, true, false};
    case zbReciboEstorno: return {11, true, false, false, false};
    case zbReciboIndeminizacao: return {24, true, false, false, false};
    // Every receipt created with an instalment row carries its plan columns.
    case zbReciboReembolso: return {37, false, true, true, true};
    default: return {};
    }
}

} // namespace

void InserirRecibo(ImportFrame& f, ReciboData& r, long& Flags, const ContractUpdate& contractUpdate)
{
    // 1.
    Flags = 2;

    // 2. The policy term.
    Variant localPagamento, contacto, modoPag;
    {
        f.Probe();
        db::Recordset rs(Data.SqlServer(),
                         "SELECT local_pagamento_id, contacto_id, modo_pag_id, nvigor FROM tbClientes_Rarireze WHERE "
                         "apolice_id = " +
                             Number(Variant(r.Apolice_ID)));
        if (rs.EOF()) f.Refuse("Erro, não foi possível abrir o registo de apólice durante o processo.");
        localPagamento = rs["local_pagamento_id"].Value();
        contacto = rs["contacto_id"].Value();
        modoPag = rs["modo_pag_id"].Value();
    }

    // 3. The record completed.
    // Without a due date there is no issue date to derive: 15 days before the zero date is none.
    if (r.Data_Emissao.Serial() == 0 && IsDate(core::DateTime(r.Data_Vencimento.Serial() - 15)))
        r.Data_Emissao = core::DateTime(r.Data_Vencimento.Serial() - 15);
    if (r.Premio_comercial != Currency()) {
        Complete(r.Comissao_M, r.Comissao_m_Perc, r.Premio_comercial);
        Complete(r.Comissao_C, r.Comissao_c_Perc, r.Premio_comercial);
        Complete(r.Comissao_CR, r.Comissao_cr_Perc, r.Premio_comercial);
        Complete(r.Comissao, r.Comissao_Perc, r.Premio_comercial);
    } else {
        r.Comissao_m_Perc = r.Comissao_c_Perc = r.Comissao_cr_Perc = r.Comissao_Perc = 0;
    }

    // 4. and 5. Place of payment, client and payment mode from the term.
    if (r.P_Directo == -1)
        r.P_Directo = localPagamento.IsNull() ? 0 : core::CLng(localPagamento) - 1;
    else if (r.P_Directo > 1 || r.P_Directo < -1)
        r.P_Directo = 0;
    r.Contacto_ID = core::CLng(contacto);
    r.PP_Modo_Pag = modoPag.IsNull() ? 1 : core::CLng(modoPag);

    // The legs and the receipt need its insurer; a term that names none is the policy's to mend.
    if (r.Seguradora_ID == 0) {
        std::string numero = r.Apolice_No;
        if (numero.empty()) {
            f.Probe();
            db::Recordset rs(Data.SqlServer(), "SELECT apolice_no FROM tbClientes_Rarireze WHERE apolice_id = " +
                                                   Number(Variant(r.Apolice_ID)));
            if (!rs.EOF() && !rs["apolice_no"].Value().IsNull()) numero = core::CStr(rs["apolice_no"].Value());
        }
        f.Refuse("Não foi possível determinar a seguradora da apólice nº " + numero + ".");
    }
    // The instalment the brokerage collects is due on a date.
    const Legs legs = LegsOf(r.Tipo);
    const core::DateTime due = legs.byIssueDate ? r.Data_Emissao : r.Data_Vencimento;
    if (legs.payment && r.P_Directo == 0 && !IsDate(due))
        f.Refuse("Não foi definida uma Data de Emissão ou Data de Vencimento para o recibo nº " + r.Recibo_No + ".");

    // 6. and 7. The row, and its id read in the same batch.
    f.WriteGuard();
    db::Connection& cn = Data.SqlServer();
    const std::vector<std::string> values{
        Number(Variant(r.Apolice_ID)), Number(Variant(r.Sinistro_ID)), Number(Variant(r.Contacto_ID)),
        Number(Variant(r.Tipo)), Text(r.Recibo_No), Text(r.Aux_ID), Text(ConvertNumber(r.Recibo_No)),
        Text(r.Guia_No), Number(Variant(r.Tipo_Premio_ID)), Number(Variant(r.Premio_comercial)),
        Number(Variant(r.Premio_Simples)), Number(Variant(r.Premio_total)), Date(r.Data_Emissao),
        Date(r.Data_Vencimento), Date(r.Data_Resolucao), Date(r.Data_Inicio), Date(r.Data_Fim),
        Number(Variant(r.Comissao_M)), Number(Variant(r.Comissao_m_Perc)), Number(Variant(r.Comissao_C)),
        Number(Variant(r.Comissao_c_Perc)), Number(Variant(r.Comissao_CR)), Number(Variant(r.Comissao_cr_Perc)),
        Number(Variant(r.Comissao)), Number(Variant(r.Comissao_Perc)), Text(r.Motivo), Number(Variant(r.PContas)),
        Date(r.Data_Liquidacao), Text(r.Created_BY), DateAndTime(r.Created_Date), Text(r.Modified_BY),
        DateAndTime(r.Modified_Date), Number(Variant(r.P_Directo))};
    std::string sql =
        "INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, sinistro_id, contacto_id, tipo_id, recibo_no, aux_id, "
        "recibo_no_converted, guia_no, tipo_premio_id, premio_comercial, premio_simples, premio_total, data_emissao, "
        "data_vencimento, data_resolucao, data_inicio, data_fim, comissao_m, comissao_m_perc, comissao_c, "
        "comissao_c_perc,comissao_cr, comissao_cr_perc, comissao, comissao_perc, motivo, pcontas, data_liquidacao, "
        "created_by, created_date, modified_by, modified_date, p_directo) VALUES ( ";
    for (std::size_t i = 0; i < values.size(); ++i)
        sql += (i ? ", " : "") + values[i];
    sql += ") \nSELECT @@Identity as last";
    {
        // The id before anything else runs on the connection: the legs, links and payment must go
        // to this row and never to an id the host sent.
        db::Recordset rs = cn.Execute(sql);
        if (rs.State() != db::adStateOpen || rs.EOF() || rs["last"].Value().IsNull()) f.Fail();
        r.Recibo_ID = core::CLng(rs["last"].Value());
    }
    // Its route, plan and instalment are written under its money lock, as every writer of them names it.
    HoldUntilEnd(cn, ReceiptMoneyLock(r.Recibo_ID));

    // 8. The contract's premiums.
    if (contractUpdate && !contractUpdate(r.Apolice_ID)) f.Fail();

    // 10. The insurer's guide lines with the number as sent.
    cn.Execute("UPDATE tbGuias_Details SET recibo_id = " + Number(Variant(r.Recibo_ID)) +
               " FROM tbGuias_Details LEFT JOIN tbGuias ON tbGuias.guia_id = tbGuias_Details.guia_id WHERE "
               "tbGuias.seguradora_id = " +
               Number(Variant(r.Seguradora_ID)) +
               " AND (recibo_id is null OR recibo_id = 0) AND tbGuias_Details.recibo_no = " + Text(r.Recibo_No));

    // 11. Legs and payments by kind.
    if (r.Tipo == zbReciboEstorno) {
        f.WriteGuard();
        cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET p_directo = " + Number(Variant(r.P_Directo)) +
                   ", tipo_pag_devolucao = 0, pp_data_inicio = null, pp_modo_pag = 0, p_directo_num = null, "
                   "pp_valor = 0 WHERE recibo_id = " +
                   Number(Variant(r.Recibo_ID)));
    }
    // A claim is registered unpaid: its payment flag starts at 0, never empty.
    if (r.Tipo == zbReciboIndeminizacao) {
        f.WriteGuard();
        cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor = 0 WHERE recibo_id = " +
                   Number(Variant(r.Recibo_ID)));
    }
    if (legs.movimento == 0 || r.P_Directo != 0) return;
    f.WriteGuard();
    modCode::Movement m;
    m.Tipo_ID = legs.movimento;
    m.Related_ID = r.Recibo_ID;
    m.Descrit = modRecibos::PostingText(r.Recibo_No, r.Apolice_No);
    const Currency total = r.Premio_total;
    m.Legs.push_back({r.Contacto_ID, legs.clientCredit ? Currency() : total, legs.clientCredit ? total : Currency()});
    m.Legs.push_back({r.Seguradora_ID, legs.clientCredit ? total : Currency(), legs.clientCredit ? Currency() : total});
    if (!modCode::PostMovement(m)) f.Refuse("Erro, enquanto registava valores nas contas correntes do cliente.");
    if (!legs.payment) return;
    cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, data, modo_pag_id, "
               "valor, pago) VALUES ( " +
               Number(Variant(r.Recibo_ID)) + ", " + Number(Variant(r.Contacto_ID)) + ", " + Date(due) + ", " +
               Number(Variant(r.PP_Modo_Pag)) + ", " + Number(Variant(total)) + ", 0)");
    if (!legs.plan) return;
    f.WriteGuard();
    cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor=" + Number(Variant(total)) +
               ", pp_num=1, pp_prestacao_min=" + Number(Variant(total)) + ", pp_data_inicio=" + Date(due) +
               ", pp_modo_pag = " + Number(Variant(r.PP_Modo_Pag)) + " WHERE recibo_id =" + Number(Variant(r.Recibo_ID)));
}

} // namespace policies::modImport
