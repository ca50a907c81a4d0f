#include "policies/receipts/logic/Provisorios.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"
#include "policies/receipts/logic/ReceiptRemoval.h"
#include "policies/receipts/logic/ReceiptSave.h"

#include <algorithm>

namespace policies::modRecibos {

using core::Currency;
using core::DateTime;
using core::Variant;

namespace {

std::string Number(const Variant& v) { return modData::FormatSQLValue(v, 2); }
std::string Id(long id) { return Number(Variant(id)); }
std::string DateSql(DateTime d) { return "CONVERT(DATETIME,'" + core::Format(Variant(d), "yyyy-mm-dd") + " 0:00:00',102)"; }
DateTime Days(DateTime d, long n) { return core::DateAdd("d", double(n), d); }

// amount × interval / 12, to the ten-thousandth (halves to even).
Currency Share(Currency amount, long interval)
{
    const long long scaled = amount.Raw() * interval;
    long long q = scaled / 12, r = scaled % 12;
    if (r < 0) r = -r;
    if (r * 2 > 12 || (r * 2 == 12 && q % 2 != 0)) q += scaled < 0 ? -1 : 1;
    return Currency::FromRaw(q);
}

Currency Times(Currency amount, double rate) { return Currency::FromDouble(amount.ToDouble() * rate); }

} // namespace

bool IntervalAccepted(long mes_interval) { return !(mes_interval > 12 && mes_interval < 24); }

std::vector<ProvisionalReceipt> ProvisionalSeries(long mes_interval, DateTime inicio, DateTime termo,
                                                  const AnnualAmounts& annual)
{
    std::vector<ProvisionalReceipt> series;
    if (!IntervalAccepted(mes_interval) || mes_interval < 0) return series;
    const long interval = mes_interval == 0 ? 12 : mes_interval;
    // 12 / interval to the nearest whole number, halves to even.
    long count = 12 / interval;
    const long rest = 12 % interval;
    if (rest * 2 > interval || (rest * 2 == interval && count % 2 != 0)) ++count;
    DateTime start = inicio;
    for (long i = 0; i < count; ++i) {
        ProvisionalReceipt r;
        r.Premio_Simples = Share(annual.Premio_Simples, interval);
        r.Premio_Comercial = Share(annual.Premio_Comercial, interval);
        r.Premio_Total = Share(annual.Premio_Total, interval);
        r.Comissao_m = Times(r.Premio_Comercial, annual.Mediacao);
        r.Comissao_c = Times(r.Premio_Comercial, annual.Cobranca);
        r.Comissao_cr = Times(r.Premio_Comercial, annual.Corretagem);
        r.Comissao = r.Comissao_m + r.Comissao_c + r.Comissao_cr;
        r.Mediacao = annual.Mediacao;
        r.Cobranca = annual.Cobranca;
        r.Corretagem = annual.Corretagem;
        r.Emissao = Days(start, -15);
        r.Vencimento = start;
        r.Resolucao = Days(start, 30);
        r.Inicio = start;
        r.Fim = mes_interval == 0 ? termo : Days(modCode::GetNextDate(start, interval), -1);
        series.push_back(r);
        start = modCode::GetNextDate(start, mes_interval);
    }
    return series;
}

AnnualAmounts ProductRates(long Apolice_ID, AnnualAmounts amounts)
{
    db::Recordset rs(Data.SqlServer(),
                     "SELECT tbSeguradoras_Produtos.comissao_mediacao, tbSeguradoras_Produtos.comissao_cobranca, "
                     "tbSeguradoras_Produtos.comissao_corretagem FROM tbClientes_Rarireze LEFT JOIN "
                     "tbSeguradoras_Produtos ON tbSeguradoras_Produtos.produto_id = tbClientes_Rarireze.produto_id "
                     "WHERE tbClientes_Rarireze.apolice_id = " +
                         Id(Apolice_ID));
    auto rate = [&](const char* column) { return rs.EOF() ? 0.0 : core::CDbl(rs[column].ValueOr(Variant(0.0))); };
    amounts.Mediacao = rate("comissao_mediacao");
    amounts.Cobranca = rate("comissao_cobranca");
    amounts.Corretagem = rate("comissao_corretagem");
    return amounts;
}

std::optional<long> WriteProvisionalSeries(const ProvisionalTerm& term, const std::vector<ProvisionalReceipt>& series)
{
    std::optional<long> kept;
    Trap(
        "frmApolice", "ProcessProvisorio", false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, nullptr).empty()) return false;
            db::Connection& cn = Data.SqlServer();
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "ProcessProvisorio");
            // Two runs on one term take turns: the second reads the first one's series and replaces it.
            HoldUntilEnd(cn, TermPremiumsLock(term.Apolice_ID));
            std::vector<long> unpaid;
            long paid = 0;
            {
                db::Recordset rs(cn, "SELECT r.recibo_id, p.total_pago, p.total_divida FROM tbClientes_Rarireze_Recibos r "
                                     "LEFT OUTER JOIN (SELECT recibo_id, COUNT(p_pagamento_id) AS num_prestacoes, "
                                     "SUM(valor) AS total_valor, SUM(pago) AS total_pago, SUM(valor-pago) AS "
                                     "total_divida FROM tbClientes_Rarireze_Recibos_Pagamentos GROUP BY recibo_id) p "
                                     "ON p.recibo_id = r.recibo_id WHERE r.tipo_id = 4 AND r.apolice_id = " +
                                         Id(term.Apolice_ID) + " ORDER BY r.data_inicio");
                for (; !rs.EOF(); rs.MoveNext()) {
                    const Variant pago = rs["total_pago"].Value();
                    if (rs["total_divida"].Value().IsNull() || pago.IsNull() || core::CCur(pago) == Currency())
                        unpaid.push_back(core::CLng(rs["recibo_id"].Value()));
                    else
                        ++paid;
                }
            }
            // Each read again under its lock, all taken before any row is held: one paid since the list
            // was read is kept.
            std::sort(unpaid.begin(), unpaid.end());
            for (long id : unpaid)
                HoldUntilEnd(cn, ReceiptMoneyLock(id));
            const std::string user = modData::FormatSQLValue(Variant(term.Username), 4);
            for (const ProvisionalReceipt& r : series) {
                auto money = [](Currency c) { return Number(Variant(c)); };
                const Currency commercial = r.Premio_Comercial;
                auto rate = [](double value) { return Number(Variant(value)); };
                std::string sql =
                    "INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, tipo_id, recibo_no, "
                    "premio_simples, premio_comercial, premio_total, comissao_m, comissao_m_perc, comissao_c, "
                    "comissao_c_perc, comissao_cr, comissao_cr_perc, comissao, data_emissao, data_vencimento, "
                    "data_resolucao, data_inicio, data_fim, p_directo, p_pagamentos, created_by, created_date, "
                    "modified_by, modified_date) VALUES (" +
                    Id(term.Apolice_ID) + ", " + Id(term.Contacto_ID) + ", 4, 'Recibo Provisório', " +
                    money(r.Premio_Simples) + ", " + money(commercial) + ", " + money(r.Premio_Total) + ", " +
                    money(r.Comissao_m) + ", " + rate(r.Mediacao) + ", " + money(r.Comissao_c) + ", " +
                    rate(r.Cobranca) + ", " + money(r.Comissao_cr) + ", " + rate(r.Corretagem) + ", " +
                    money(r.Comissao) + ", " + DateSql(r.Emissao) + ", " + DateSql(r.Vencimento) + ", " +
                    DateSql(r.Resolucao) + ", " + DateSql(r.Inicio) + ", " + DateSql(r.Fim) + ", " +
                    Id(term.p_directo) + ", 1, " + user + ", GETDATE(), " + user + ", GETDATE()); SELECT @@Identity as last";
                long id = 0;
                {
                    db::Recordset rs = cn.Execute(sql);
                    if (rs.State() == db::adStateOpen && !rs.EOF()) id = core::CLng(rs["last"].ValueOr(Variant(0L)));
                }
                if (id == 0) core::Raise(core::errNoCurrentRecord, "O recibo provisório não devolveu o seu número.");
                if (term.p_directo == 0) {
                    // Its instalment and plan under its money lock, as every writer of them names it.
                    HoldUntilEnd(cn, ReceiptMoneyLock(id));
                    cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, data, "
                               "modo_pag_id, valor, pago) VALUES (" +
                               Id(id) + ", " + Id(term.Contacto_ID) + ", " + DateSql(r.Inicio) + ", 1, " +
                               money(r.Premio_Total) + ", 0)");
                    WriteSinglePlan(id, r.Premio_Total, r.Inicio, 1);
                }
            }
            // The former series goes once the new one is written: the removal holds each removed
            // receipt's row, the last of the locks' order.
            for (long id : unpaid)
                if (!RemoveReceipt(id)) ++paid;
            tx.Commit();
            kept = paid;
            return true;
        },
        [&] { return "| apolice_id = " + std::to_string(term.Apolice_ID); });
    return kept;
}

} // namespace policies::modRecibos
