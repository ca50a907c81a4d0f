#include "policies/import/ImportUpdate.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/ConvertNumber.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"
#include "policies/host/Trap.h"
#include "policies/import/ImportFrame.h"
#include "policies/import/ImportUpdaters.h"
#include "policies/ledger/modCode_Ledger.h"
#include "policies/lifecycle/logic/Renovacao.h"
#include "policies/payments/logic/PlanGenerator.h"
#include "policies/receipts/logic/ReceiptSave.h"

#include <optional>
#include <set>

namespace policies::modImport {

using core::Currency;
using core::DateTime;
using core::Variant;

namespace {

std::string Number(const Variant& v) { return modData::FormatSQLValue(v, 2); }
std::string Id(long v) { return Number(Variant(v)); }
std::string Date(DateTime v) { return modData::FormatSQLValue(Variant(v), 1); }

db::Recordset Lookup(ImportFrame& f, const std::string& sql)
{
    f.Probe();
    return db::Recordset(Data.SqlServer(), sql, db::adOpenStatic);
}

long LongOf(const Variant& v) { return v.IsNull() || v.IsEmpty() ? 0 : core::CLng(v); }

std::string Money(const Variant& v) { return core::Format(Variant(core::CCur(v)), "#,##0.00"); }

// An instalment on which money was recorded: an amount paid, a payment date or a document.
const char* InstalmentPaid = "(ISNULL(pago, 0) <> 0 OR data_pag IS NOT NULL OR ISNULL(doc_no, '') <> '')";

// Why a corrected total stays as stored.
const char* PagoNaSeguradora = "o recibo já foi pago na seguradora";
const char* ComPagamentos = "o recibo tem pagamentos registados";
const char* PagoAoCliente = "o recibo já foi pago ao cliente";
const char* Liquidado = "o recibo já foi incluído numa liquidação";
const char* NaSeguradora = "o recibo é cobrado pela seguradora";

enum class Instalment { Followed, Paid };

// The receipt's instalments after a corrected total: its one instalment and the plan columns take
// the new total, a plan of several is generated again for it as the collection window would (no
// instalment: nothing to follow). Paid when money was recorded on an instalment meanwhile: nothing
// is written then.
Instalment FollowInstalment(const ReciboData& r)
{
    db::Connection& cn = Data.SqlServer();
    const std::string id = Id(r.Recibo_ID);
    long rows = 0;
    {
        db::Recordset rs(cn,
                         "SELECT COUNT(*) AS n FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + id);
        rows = rs.EOF() ? 0 : LongOf(rs["n"].Value());
    }
    if (rows == 0) return Instalment::Followed;
    if (rows > 1) {
        db::Recordset paid(cn, "SELECT TOP 1 p_pagamento_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                               "recibo_id = " +
                                   id + " AND " + InstalmentPaid);
        if (!paid.EOF()) return Instalment::Paid;
        return payments::RegeneratePlan(cn, r.Recibo_ID, r.Premio_total) ? Instalment::Followed : Instalment::Paid;
    }
    // Conditioned on nothing paid, which also holds the row against a payment until the import ends.
    long changed = 0;
    const std::string total = Number(Variant(r.Premio_total));
    cn.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET valor = " + total + " WHERE recibo_id = " + id +
                   " AND NOT " + InstalmentPaid,
               &changed);
    if (changed == 0) return Instalment::Paid;
    cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor = " + total + ", pp_prestacao_min = " + total +
               " WHERE recibo_id = " + id + " AND pp_num = 1");
    return Instalment::Followed;
}

// A date the receipt was given: neither the zero date nor 1 January 1900.
bool Given(DateTime d) { return d.Serial() != 0 && core::Format(Variant(d), "dd-mm-yyyy") != "01-01-1900"; }
// An amount the receipt was given: neither 0 nor the mark of a value not sent.
bool Given(Currency c) { return c != Currency() && c != Currency(-1); }

const char* Order = " ORDER BY data_inicio DESC, nvigor, tipo_id DESC, apolice_id";

// The terms whose premiums follow the receipt, each locked once, in id order: a renewal's new term
// has a higher id than every term before it, so that locking it as soon as it exists keeps the order.
class TermLocks
{
public:
    explicit TermLocks(ImportFrame& f) : f_(f) {}
    void Take(std::set<long> terms)
    {
        terms.erase(0);
        for (const long term : terms)
            if (held_.insert(term).second) f_.BeginAsWriter(TermPremiumsLock(term));
    }
    // Inside a renewal, in the import's open transaction.
    void TakeNew(long term)
    {
        if (held_.insert(term).second) HoldUntilEnd(Data.SqlServer(), TermPremiumsLock(term));
    }

private:
    ImportFrame& f_;
    std::set<long> held_;
};

// Where step 5 puts the receipt; after a renewal, the term renewed first, whose advance receipts
// are left for the import to move once their locks can be taken.
struct Target
{
    long term = 0, renewedFrom = 0;
};

// Step 5: the term of the receipt's insurer and client its period lies in, renewing beyond the last
// one; 0 when none. Run under the contract's lock: another receipt of the contract renewing it for
// this period at the same time lands this one on its term. Before a renewal, the terms already
// written (with the one renewed) are locked; each new term as soon as its row exists.
Target TargetTerm(ImportFrame& f, ReciboData& r, long contacto, const std::set<long>& written, TermLocks& locks)
{
    const double DI = r.Data_Inicio.Serial(), DF = r.Data_Fim.Serial();
    const std::string same = " FROM tbClientes_Rarireze WHERE seguradora_id = " + Id(r.Seguradora_ID) +
                             " AND contacto_id = " + Id(contacto) + " AND apolice_main_id = " + Id(r.Apolice_Main_ID);
    // The term holding the period's end, as a new receipt of the same period gets: a renewal made
    // ahead of the term's end takes no receipt of the term it follows. Only the insurer's and the
    // client's: a copy made by a change of insurer or holder holds the same period.
    {
        const std::string F = Date(r.Data_Fim);
        db::Recordset rs = Lookup(f, "SELECT max(apolice_id) as apolice_id" + same + " AND data_inicio <= " + F +
                                         " AND data_termo >= " + F);
        const long holding = rs.EOF() ? 0 : LongOf(rs["apolice_id"].Value());
        if (holding != 0) return {holding};
    }
    {
        db::Recordset rs = Lookup(f, "SELECT apolice_id, data_inicio, data_termo" + same + " AND data_inicio >= " +
                                         Date(DateTime(DI - 367)) + Order);
        const bool endsBefore =
            !rs.EOF() && !rs["data_termo"].Value().IsNull() && core::CDate(rs["data_termo"].Value()).Serial() < DI;
        if (!rs.EOF() && !endsBefore) {
            for (; !rs.EOF(); rs.MoveNext()) {
                const Variant inicio = rs["data_inicio"].Value();
                if (!inicio.IsNull() && core::CDate(inicio).Serial() <= DI + 363)
                    return {LongOf(rs["apolice_id"].Value())};
            }
            return {};
        }
    }
    long last = 0;
    double end = 0;
    {
        db::Recordset rs = Lookup(f, "SELECT TOP 1 apolice_id, data_inicio, data_termo" + same + Order);
        if (rs.EOF()) return {};
        last = LongOf(rs["apolice_id"].Value());
        const Variant termo = rs["data_termo"].Value();
        end = termo.IsNull() ? 0 : core::CDate(termo).Serial();
    }
    if (end >= DF) return {last};
    // A mistyped year would otherwise renew the policy for decades.
    const Variant now = modCode::GetServerDate();
    if (!now.IsDate()) f.Fail();
    if (DF > now.DateValue().Serial() + 1440)
        f.Refuse("A Data Fim do recibo é inválida: " + core::Format(Variant(r.Data_Fim), "dd-mm-yyyy") + ".");
    std::set<long> before = written;
    before.insert(last);
    locks.Take(before);
    RenovacaoPassos passos;
    passos.NovoTermo = [&](long novo) { locks.TakeNew(novo); };
    passos.AdiantadosFicam = true;
    const long first = last;
    const std::string failed = "Não foi possível renovar a apólice nº " + r.Apolice_No + ".";
    while (end < DF) {
        f.WriteGuard();
        const long novo = RenovarAnuidade(last, passos);
        if (novo == 0) f.Fail(failed);
        db::Recordset rs =
            Lookup(f, "SELECT apolice_id, data_termo FROM tbClientes_Rarireze WHERE apolice_ID = " + Id(novo));
        // A renewal that leaves no term to read would renew the same term again without end.
        if (rs.EOF() || rs["data_termo"].Value().IsNull()) f.Fail(failed);
        last = LongOf(rs["apolice_id"].Value());
        end = core::CDate(rs["data_termo"].Value()).Serial();
    }
    return {last, first};
}

// What decides the receipt's term, as stored: its term, client and period, and its term's insurer
// and contract.
struct Placement
{
    bool found = false;
    long term = 0, contacto = 0, seguradora = 0, contrato = 0;
    Variant inicio, fim;
};

// A date as stored, Null and the empty value told apart from every date.
double Serial(const Variant& v) { return v.IsNull() || v.IsEmpty() ? -1e9 : core::CDate(v).Serial(); }

bool Same(const Placement& a, const Placement& b)
{
    return a.found == b.found && a.term == b.term && a.contacto == b.contacto && a.seguradora == b.seguradora &&
           a.contrato == b.contrato && Serial(a.inicio) == Serial(b.inicio) && Serial(a.fim) == Serial(b.fim);
}

Placement ReadPlacement(ImportFrame& f, long reciboId)
{
    Placement p;
    db::Recordset rs = Lookup(f, "SELECT R.apolice_id, R.contacto_id, R.data_inicio, R.data_fim, T.seguradora_id, "
                                 "T.apolice_main_id FROM tbClientes_Rarireze_Recibos R LEFT JOIN tbClientes_Rarireze T "
                                 "ON T.apolice_id = R.apolice_id WHERE R.recibo_id = " +
                                     Id(reciboId));
    if (rs.EOF()) return p;
    p.found = true;
    p.term = LongOf(rs["apolice_id"].Value());
    p.contacto = LongOf(rs["contacto_id"].Value());
    p.seguradora = LongOf(rs["seguradora_id"].Value());
    p.contrato = LongOf(rs["apolice_main_id"].Value());
    p.inicio = rs["data_inicio"].Value();
    p.fim = rs["data_fim"].Value();
    return p;
}

// Step 4: the record completed from the stored term and row.
void Complete(ReciboData& r, const Placement& p)
{
    if (r.Seguradora_ID == 0) r.Seguradora_ID = p.seguradora;
    if (r.Apolice_Main_ID == 0) r.Apolice_Main_ID = p.contrato;
    if (!Given(r.Data_Inicio) && !p.inicio.IsNull() && !p.inicio.IsEmpty()) r.Data_Inicio = core::CDate(p.inicio);
    if (!Given(r.Data_Fim) && !p.fim.IsNull() && !p.fim.IsEmpty()) r.Data_Fim = core::CDate(p.fim);
}

bool MovesByPeriod(const ReciboData& r)
{
    return (r.Tipo == zbReciboPremio || r.Tipo == zbReciboEstorno) && Given(r.Data_Inicio) && Given(r.Data_Fim);
}

} // namespace

void ActualizarRecibo(ImportFrame& f, ReciboData& r, const ImportOptions& o, long& Flags, std::string& ChangeLog,
                      const ContractUpdate& contractUpdate)
{
    // 1.
    if (!o.AllowUpdate) f.Refuse(ReciboJaExiste);

    // 2. The locks in their one order: the contract (the term the period lies in, renewed beyond its
    // last), the terms whose premiums follow the receipt (a renewal's as soon as it exists), then the
    // receipt's money with the advance receipts' a renewal moves, so that no collection, payout or
    // payment of the receipt lands between the read of its row and the corrected total that depends
    // on it. What decides the term is read before the locks and again under them: a receipt moved or
    // changed meanwhile is refused.
    f.Probe();
    f.WriteGuard();
    Flags = 1;
    const Placement before = ReadPlacement(f, r.Recibo_ID);
    ReciboData placed = r;
    Complete(placed, before);
    const bool byPeriod = before.found && MovesByPeriod(placed);
    const std::set<long> written{before.term, r.Apolice_ID};
    TermLocks termLocks(f);
    Target target;
    if (byPeriod && placed.Apolice_Main_ID != 0) {
        f.BeginAsWriter(ContractTermsLock(placed.Apolice_Main_ID));
        target = TargetTerm(f, placed, before.contacto, written, termLocks);
    }
    std::set<long> terms = written;
    terms.insert(target.term);
    termLocks.Take(terms);
    // The receipts' locks after every term's, in id order: this one's, and the advance receipts the
    // renewal left on the term it renewed.
    const std::vector<long> adiantados =
        target.renewedFrom != 0 ? Adiantados(Data.SqlServer(), target.renewedFrom) : std::vector<long>{};
    std::set<long> receipts(adiantados.begin(), adiantados.end());
    receipts.insert(r.Recibo_ID);
    for (const long recibo : receipts)
        f.BeginAsWriter(ReceiptMoneyLock(recibo));
    if (!Same(ReadPlacement(f, r.Recibo_ID), before)) f.Refuse(ChangedMeanwhileText);

    // The stored row, read once: the log shows its values, also after a column is rewritten.
    db::Recordset row = Lookup(
        f, "SELECT recibo_id, contacto_id, apolice_id, aux_id, tipo_premio_id, data_emissao, data_vencimento, "
           "data_resolucao, data_inicio, data_fim, guia_no, motivo, premio_simples, modified_by, modified_date, "
           "pagamento_site, pagamento_site_data, premio_comercial, pcontas, p_directo_efectuado, recibo_no, "
           "recibo_no_converted, pp_valor, comissao_m, comissao_c, comissao_cr, comissao_m_perc, comissao_c_perc, "
           "comissao_cr_perc, comissao, comissao_perc, premio_total, p_directo, tipo_id, data_liquidacao FROM "
           "tbClientes_Rarireze_Recibos WHERE recibo_id = " +
               Id(r.Recibo_ID));
    // The renewal's advance receipts follow it now that they are locked; a corrected one among
    // them was read where it stood.
    if (target.renewedFrom != 0) MoverAdiantados(Data.SqlServer(), target.renewedFrom, target.term, adiantados);
    if (!row.EOF()) {
        StoredReceipt s{f, row, r.Recibo_ID, ChangeLog};
        const auto stored = [&](const char* column) { return row[column].Value(); };
        const auto must = [&](bool ok) {
            if (!ok) f.Fail();
        };
        const auto date = [](DateTime d) { return Variant(d); };
        const long storedTerm = LongOf(stored("apolice_id"));
        const long contacto = LongOf(stored("contacto_id"));

        // 3. Rows 1 to 16.
        must(iUpdateText(s, "aux_id", Variant(r.Aux_ID), "AUX ID"));
        // An import never lowers the premium type nor unsettles a receipt: one-way numbers.
        must(iUpdateNumber(s, "tipo_premio_id", Variant(r.Tipo_Premio_ID), "Tipo Prémio"));
        must(iUpdateNumber(s, "pcontas", Variant(r.PContas), "Liquidação"));
        must(iUpdateDate(s, "data_liquidacao", date(r.Data_Liquidacao), "Data Liquidação"));
        must(iUpdateDate(s, "data_emissao", date(r.Data_Emissao), "Data Emissão"));
        must(iUpdateDate(s, "data_vencimento", date(r.Data_Vencimento), "Data Vencimento"));
        must(iUpdateDate(s, "data_resolucao", date(r.Data_Resolucao), "Data Resolução"));
        must(iUpdateDate(s, "data_inicio", date(r.Data_Inicio), "Data Início"));
        must(iUpdateDate(s, "data_fim", date(r.Data_Fim), "Data Fim"));
        must(iUpdateText(s, "guia_no", Variant(r.Guia_No), "Guia No"));
        must(iUpdateText(s, "motivo", Variant(r.Motivo), "Motivo"));
        must(iUpdateValue(s, "premio_simples", Variant(r.Premio_Simples), "Prémio Simples"));
        must(iUpdateText(s, "modified_by", Variant(r.Modified_BY), "Modificado por"));
        must(iUpdateDate(s, "modified_date", date(r.Modified_Date), "Modificado a"));
        must(iUpdateNumber(s, "pagamento_site", Variant(r.Pagamento_Site), "Pagamento no Site"));
        must(iUpdateDate(s, "pagamento_site_data", date(DateTime(double(r.Pagamento_Site_Data))),
                         "Data Pagamento no Site"));

        // 4. The record completed from the stored term and row.
        Complete(r, before);

        // 5. The annual term the period lies in, found above.
        if (byPeriod && target.term != 0 && target.term != storedTerm) {
            f.WriteGuard();
            Data.SqlServer().Execute("UPDATE tbClientes_Rarireze_Recibos SET apolice_id = " + Id(target.term) +
                                     " WHERE recibo_id = " + Id(r.Recibo_ID));
            r.Apolice_ID = target.term;
            ChangeLog += "\nAnuidade alterada: " + std::to_string(storedTerm) + " -> " + std::to_string(target.term);
            if (contractUpdate) {
                must(contractUpdate(target.term));
                must(contractUpdate(storedTerm));
            }
        }

        // 6. Guards, and the commercial premium unless an agent's settlement holds the receipt.
        const bool agentSettled =
            !Lookup(f, "SELECT TOP 1 detail_id FROM tbComissionistas_PContas_Details WHERE recibo_id = " +
                           Id(r.Recibo_ID))
                 .EOF();
        if (!agentSettled) must(iUpdateValue(s, "premio_comercial", Variant(r.Premio_comercial), "Prémio Comercial"));
        const auto marked = [&](const char* column) { return LongOf(stored(column)) != 0; };
        // Why a corrected total is not applied: "" while nothing stands in its way.
        std::string kept;
        if (r.Tipo == zbReciboPremio || r.Tipo == zbReciboReembolso) {
            // Every receipt the brokerage collects has its planned instalment: only money recorded
            // on an instalment makes it paid.
            if (marked("p_directo_efectuado"))
                kept = PagoNaSeguradora;
            else if (!Lookup(f, "SELECT TOP 1 p_pagamento_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                                "recibo_id = " +
                                    Id(r.Recibo_ID) + " AND " + InstalmentPaid)
                          .EOF())
                kept = ComPagamentos;
        } else if (r.Tipo == zbReciboEstorno || r.Tipo == zbReciboIndeminizacao) {
            // A paid amount, however small: read as money, not rounded to a whole number.
            const Variant paid = stored("pp_valor");
            if (!paid.IsNull() && !paid.IsEmpty() && core::CCur(paid) != Currency())
                kept = PagoAoCliente;
            else if (marked("p_directo_efectuado"))
                kept = PagoNaSeguradora;
        }

        // 7. Settled with the insurer: number, commissions and total stay as stored. An empty mark is
        // not settled, as every other reader of the receipt takes it.
        const bool settled = marked("pcontas");
        const Variant storedTotal = stored("premio_total");
        // A corrected total that is not applied is told, with the receipt and the reason.
        const auto keepTotal = [&](const std::string& reason) {
            f.Warn("O prémio total do recibo nº " + r.Recibo_No + " não foi alterado de " + Money(storedTotal) +
                   " para " + Money(Variant(r.Premio_total)) + ": " + reason + ".");
        };
        const bool corrected = r.Premio_total > Currency() && !storedTotal.IsNull() &&
                               core::CCur(storedTotal) > Currency() && core::CCur(storedTotal) != r.Premio_total;
        if (settled) {
            if (corrected) keepTotal(Liquidado);
        } else {
            // 8.
            must(iUpdateText(s, "recibo_no", Variant(r.Recibo_No), "Recibo nº"));
            must(iUpdateText(s, "recibo_no_converted", Variant(ConvertNumber(r.Recibo_No)),
                             "Recibo nº (convertido)"));

            // 9. Commissions, and their fractions of the commercial premium.
            if (!agentSettled) {
                const struct
                {
                    Currency ReciboData::*amount;
                    double ReciboData::*fraction;
                    const char* column;
                    const char* label;
                } parts[] = {
                    {&ReciboData::Comissao_M, &ReciboData::Comissao_m_Perc, "comissao_m", "Comissão Mediação"},
                    {&ReciboData::Comissao_C, &ReciboData::Comissao_c_Perc, "comissao_c", "Comissão Cobrança"},
                    {&ReciboData::Comissao_CR, &ReciboData::Comissao_cr_Perc, "comissao_cr", "Comissão Corretagem"},
                    {&ReciboData::Comissao, &ReciboData::Comissao_Perc, "comissao", "Comissão Total"},
                };
                for (int i = 0; i < 3; ++i)
                    if (Given(r.*parts[i].amount))
                        must(iUpdateValue(s, parts[i].column, Variant(r.*parts[i].amount), parts[i].label));
                if (Given(r.Comissao)) {
                    must(iUpdateValue(s, "comissao", Variant(r.Comissao), "Comissão Total"));
                } else {
                    Currency sum;
                    for (int i = 0; i < 3; ++i)
                        if (Given(r.*parts[i].amount)) sum += r.*parts[i].amount;
                    r.Comissao = sum;
                    if (sum != Currency()) must(iUpdateValue(s, "comissao", Variant(sum), "Comissão Total"));
                }
                if (r.Premio_comercial != Currency()) {
                    for (const auto& p : parts) {
                        if (!Given(r.*p.amount)) continue;
                        r.*p.fraction = (r.*p.amount).ToDouble() / r.Premio_comercial.ToDouble();
                        must(iUpdatePercent(s, std::string(p.column) + "_perc", Variant(r.*p.fraction),
                                            std::string(p.label) + " %"));
                    }
                }
            }

            // 10. The premium total.
            const Variant directo = stored("p_directo");
            if (corrected && kept.empty() && (directo.IsNull() || core::CLng(directo) != 0)) kept = NaSeguradora;
            if (corrected && !kept.empty()) {
                keepTotal(kept);
            } else if (corrected) {
                if (r.Seguradora_ID == 0) {
                    f.Warn("Erro quando tentava mudar o valor do prémio total, a Seguradora_ID = 0 (Zero).");
                } else {
                    f.Probe();
                    f.WriteGuard();
                    // The instalments follow the total; money recorded on them since the check above
                    // keeps the total as it is.
                    const Instalment instalment = FollowInstalment(r);
                    if (instalment == Instalment::Paid) {
                        keepTotal(ComPagamentos);
                    } else {
                        const long tipo = LongOf(stored("tipo_id"));
                        if (tipo == zbReciboPremio || tipo == zbReciboEstorno || tipo == zbReciboIndeminizacao ||
                            tipo == zbReciboReembolso) {
                            const modRecibos::KindCodes codes = modRecibos::CodesOfKind(tipo);
                            modCode::ReceiptChange change;
                            change.Tipo_ID = codes.Alteracao;
                            change.Recibo_ID = r.Recibo_ID;
                            change.DescritAntes = change.DescritDepois =
                                modRecibos::PostingText(r.Recibo_No, r.Apolice_No);
                            change.Basis.Contacto_ID = contacto;
                            change.Basis.Seguradora_ID = r.Seguradora_ID;
                            change.Basis.Valor = core::CCur(storedTotal);
                            // Premiums and reimbursements cancel the old total with a client credit.
                            change.Basis.ClientCredit = tipo == zbReciboPremio || tipo == zbReciboReembolso;
                            change.Seguradora_ID = r.Seguradora_ID;
                            change.Valor = r.Premio_total;
                            change.Anulacao_Tipo_ID = codes.Anulacao;
                            change.Emissao_Tipo_ID = codes.Emissao;
                            must(modCode::PostReceiptChange(change));
                        }
                        f.WriteGuard();
                        Data.SqlServer().Execute(
                            "UPDATE tbClientes_Rarireze_Recibos SET premio_total = " + Number(Variant(r.Premio_total)) +
                            " WHERE recibo_id = " + Id(r.Recibo_ID));
                        ChangeLog += "\nPrémio Total: " + LogNumber(core::CDbl(storedTotal)) + " -> " +
                                     LogNumber(r.Premio_total.ToDouble());
                        if (contractUpdate) must(contractUpdate(r.Apolice_ID ? r.Apolice_ID : storedTerm));
                    }
                }
            }
        }
    }

    // 11.
    f.Warn(ChangeLog);
}

} // namespace policies::modImport
