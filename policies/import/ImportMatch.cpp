#include "policies/import/ImportMatch.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/ConvertNumber.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"
#include "policies/import/ImportFrame.h"
#include "policies/lifecycle/logic/Renovacao.h"
#include "policies/receipts/logic/ReceiptSave.h"

#include <optional>
#include <vector>

namespace policies::modImport {

using core::Variant;

namespace {

std::string Text(const std::string& v) { return modData::FormatSQLValue(Variant(v), 3); }
std::string Number(long v) { return modData::FormatSQLValue(Variant(v), 2); }
std::string Date(core::DateTime v) { return modData::FormatSQLValue(Variant(v), 1); }

// The probe of the frame, then the lookup on the connection the call runs on.
db::Recordset Lookup(ImportFrame& f, const std::string& sql)
{
    f.Probe();
    return db::Recordset(Data.SqlServer(), sql);
}

// Sets target from the field unless it is Null.
void Take(long& target, db::Recordset& rs, const char* field)
{
    const Variant v = rs[field].Value();
    if (!v.IsNull()) target = core::CLng(v);
}

// The terms whose converted number is a number, with that number as text without leading zeros.
// Only 1 to 18 digits: ISNUMERIC lets "1E5" or "$1" through and the CAST then fails every import.
const char* NumericTerms = "SELECT TOP 1 * FROM (SELECT apolice_main_id, seguradora_id, "
                           "CAST(CAST(apolice_no_converted as numeric) as varchar) as apolice_no_converted, nvigor, "
                           "data_inicio, tipo_id FROM tbClientes_Rarireze WHERE apolice_no_converted NOT LIKE "
                           "'%[^0-9]%' AND LEN(apolice_no_converted) BETWEEN 1 AND 18) AS SOURCE WHERE ";
const char* LatestFirst = " ORDER BY data_inicio DESC, nvigor, tipo_id DESC";

// Step 3: the policy, when the term is not known.
void FindPolicy(ImportFrame& f, ReciboData& r, const ImportOptions& o, core::DateTime reference)
{
    if (r.Apolice_No.empty()) f.Refuse("A origem não tem número de apólice.");

    if (!r.Apolice_Aux_ID.empty()) {
        std::string sql = "SELECT TOP 1 apolice_main_id, seguradora_id FROM tbClientes_Rarireze WHERE aux_id = " +
                          Text(r.Apolice_Aux_ID);
        if (reference.Serial() != 0) sql += " AND data_inicio >= " + Date(core::DateTime(reference.Serial() - 366));
        sql += " ORDER BY data_inicio DESC, nvigor, tipo_id DESC";
        db::Recordset rs = Lookup(f, sql);
        if (!rs.EOF()) {
            Take(r.Apolice_Main_ID, rs, "apolice_main_id");
            const Variant seguradora = rs["seguradora_id"].Value();
            if (!seguradora.IsNull() && r.Seguradora_ID != 0 && core::CLng(seguradora) != r.Seguradora_ID)
                r.Apolice_Main_ID = 0;
            // A host that sent no insurer gets the term's: the receipt's legs go to it.
            else if (r.Seguradora_ID == 0 && r.Apolice_Main_ID != 0)
                Take(r.Seguradora_ID, rs, "seguradora_id");
        }
    }

    const std::string converted = ConvertNumber(r.Apolice_No);
    const std::string numeric = NumeroConvertido(converted);
    if (r.Apolice_Main_ID == 0 && r.Seguradora_ID != 0) {
        const std::string insurer = "SELECT TOP 1 apolice_main_id FROM tbClientes_Rarireze WHERE seguradora_id = " +
                                    Number(r.Seguradora_ID) + " AND apolice_no_converted ";
        db::Recordset exact = Lookup(f, insurer + "= " + Text(converted) + LatestFirst);
        if (!exact.EOF()) {
            Take(r.Apolice_Main_ID, exact, "apolice_main_id");
        } else if (!converted.empty()) {
            // A stored number ending in the incoming one, only when it names one contract of the
            // insurer: a short number would otherwise pick whichever contract ended in it.
            const std::string pattern = Text(converted);
            db::Recordset rs(Data.SqlServer(),
                             "SELECT DISTINCT apolice_main_id FROM tbClientes_Rarireze WHERE seguradora_id = " +
                                 Number(r.Seguradora_ID) + " AND apolice_no_converted like '%" +
                                 LikeLiteral(pattern.substr(1, pattern.size() - 2)) + "'");
            std::vector<long> contracts;
            for (; !rs.EOF(); rs.MoveNext())
                if (!rs["apolice_main_id"].Value().IsNull()) contracts.push_back(core::CLng(rs["apolice_main_id"].Value()));
            if (contracts.size() == 1) r.Apolice_Main_ID = contracts.front();
        }
        if (r.Apolice_Main_ID == 0 && !numeric.empty()) {
            db::Recordset rs = Lookup(f, std::string(NumericTerms) + "seguradora_id = " + Number(r.Seguradora_ID) +
                                             " AND apolice_no_converted = " + Text(numeric) + LatestFirst);
            if (!rs.EOF()) Take(r.Apolice_Main_ID, rs, "apolice_main_id");
        }
    }

    if (r.Apolice_Main_ID == 0 && o.AllowToFindApoliceInMultiSeguradora) {
        db::Recordset rs = Lookup(f, "SELECT TOP 1 apolice_main_id, seguradora_id FROM tbClientes_Rarireze WHERE "
                                     "apolice_no_converted = " +
                                         Text(converted) + " ORDER BY nvigor");
        if (!rs.EOF()) {
            Take(r.Apolice_Main_ID, rs, "apolice_main_id");
            Take(r.Seguradora_ID, rs, "seguradora_id");
        }
        if (r.Apolice_Main_ID == 0 && !numeric.empty()) {
            db::Recordset n =
                Lookup(f, std::string(NumericTerms) + "apolice_no_converted = " + Text(numeric) + LatestFirst);
            if (!n.EOF()) {
                Take(r.Apolice_Main_ID, n, "apolice_main_id");
                Take(r.Seguradora_ID, n, "seguradora_id");
            }
        }
    }

    if (r.Apolice_Main_ID == 0) f.Refuse("Não foi possível encontrar a Apólice nº " + r.Apolice_No + ".");
}

// Step 4: the stored receipt by its number, within the policy and then within the insurer.
bool FindByNumber(ImportFrame& f, ReciboData& r)
{
    const std::string number = Text(ConvertNumber(r.Recibo_No));
    const std::string ofPolicy = " FROM tbClientes_Rarireze_Recibos LEFT JOIN tbClientes_Rarireze ON "
                                 "tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id";
    const std::string criteria = " WHERE tbClientes_Rarireze.apolice_main_id = " + Number(r.Apolice_Main_ID) +
                                 " AND tbClientes_Rarireze_Recibos.recibo_no_converted = " + number;
    // The ordered look-up joins the payments summed per receipt, which the engine reads whole at
    // each run: it is asked only when the policy holds the number more than once, to choose.
    int held = 0;
    long recibo = r.Recibo_ID, apolice = r.Apolice_ID;
    {
        db::Recordset few =
            Lookup(f, "SELECT TOP 2 tbClientes_Rarireze_Recibos.recibo_id, tbClientes_Rarireze_Recibos.apolice_id" +
                          ofPolicy + criteria);
        for (; !few.EOF(); few.MoveNext())
            if (++held == 1) {
                Take(recibo, few, "recibo_id");
                Take(apolice, few, "apolice_id");
            }
    }
    if (held == 1) {
        r.Recibo_ID = recibo;
        r.Apolice_ID = apolice;
        return true;
    }
    std::optional<db::Recordset> rs;
    if (held > 1)
        rs.emplace(Lookup(
            f, "SELECT tbClientes_Rarireze_Recibos.recibo_id, tbClientes_Rarireze_Recibos.p_directo_efectuado, "
               "tbClientes_Rarireze_Recibos.apolice_id" +
                   ofPolicy +
                   " LEFT JOIN (SELECT recibo_id, CASE WHEN SUM(pago) IS null THEN 0 ELSE SUM(pago)END AS total_pago "
                   "FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago <> 0 GROUP BY recibo_id) as PAGOS ON "
                   "tbClientes_Rarireze_Recibos.recibo_id = PAGOS.recibo_id" +
                   criteria +
                   " ORDER BY tbClientes_Rarireze_Recibos.tipo_id, tbClientes_Rarireze_Recibos.p_directo_efectuado "
                   "DESC, tbClientes_Rarireze_Recibos.pp_valor DESC, Pagos.total_pago DESC, "
                   "tbClientes_Rarireze_Recibos.apolice_id"));
    if ((!rs || rs->EOF()) && r.Recibo_ID == 0 && r.Seguradora_ID != 0)
        rs.emplace(Lookup(f, "SELECT tbClientes_Rarireze_Recibos.recibo_id, tbClientes_Rarireze_Recibos.apolice_id FROM "
                             "tbClientes_Rarireze_Recibos LEFT JOIN tbClientes_Rarireze ON "
                             "tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE seguradora_id = " +
                                 Number(r.Seguradora_ID) + " AND recibo_no_converted = " + number +
                                 " ORDER BY tbClientes_Rarireze_Recibos.tipo_id, "
                                 "tbClientes_Rarireze_Recibos.p_directo_efectuado DESC"));
    if (!rs || rs->EOF()) return false;
    Take(r.Recibo_ID, *rs, "recibo_id");
    Take(r.Apolice_ID, *rs, "apolice_id");
    return true;
}

// MAX(apolice_id) of the contract: its term with the highest id, 0 when none.
long HighestTerm(ImportFrame& f, const ReciboData& r)
{
    db::Recordset rs = Lookup(f, "SELECT MAX(apolice_id) as apolice_id FROM tbClientes_Rarireze WHERE apolice_main_id = " +
                                     Number(r.Apolice_Main_ID));
    long id = 0;
    if (!rs.EOF()) Take(id, rs, "apolice_id");
    return id;
}

// Step 6.1: the period from the due date and the policy's payment interval.
void GuessPeriod(ImportFrame& f, ReciboData& r)
{
    const std::string refusal = "Não foi possível determinar as Datas de Período do Recibo (" + r.Apolice_No + ").";
    // The period is guessed from the due date: without one there is nothing to guess from.
    if (r.Data_Vencimento.Serial() < core::DateSerial(1900, 1, 2).Serial()) f.Refuse(refusal);
    long last = 0;
    {
        db::Recordset rs = Lookup(f, "SELECT max(apolice_id) as apolice_id FROM tbClientes_Rarireze WHERE "
                                     "apolice_main_id = " +
                                         Number(r.Apolice_Main_ID));
        if (!rs.EOF()) Take(last, rs, "apolice_id");
    }
    if (last == 0) f.Refuse(refusal);
    db::Recordset rs = Lookup(
        f, "SELECT tbClientes_Rarireze.apolice_id, tbClientes_Rarireze_Formas_Pagamento.mes_interval FROM "
           "tbClientes_Rarireze LEFT JOIN tbClientes_Rarireze_Formas_Pagamento ON tbClientes_Rarireze.forma_pagamento_id "
           "= tbClientes_Rarireze_Formas_Pagamento.forma_pagamento_id WHERE tbClientes_Rarireze.apolice_id = " +
               Number(last));
    if (rs.EOF()) f.Refuse(refusal);
    long months = 0;
    Take(months, rs, "mes_interval");
    if (months == 0) months = 12;
    // The interval of a payment form is a number of months of one year at most.
    if (months < 0 || months > 12) f.Refuse(refusal);
    r.Data_Inicio = r.Data_Vencimento;
    r.Data_Fim = modCode::GetNextDate(r.Data_Vencimento, months);
}

// Step 7: the last term, or the terms renewed after it until one holds the period end.
void PlaceOrRenew(ImportFrame& f, ReciboData& r)
{
    long last = 0;
    Variant inicio, termo;
    {
        db::Recordset rs = Lookup(f, "SELECT TOP 1 apolice_id, data_inicio, data_termo FROM tbClientes_Rarireze WHERE "
                                     "apolice_main_id = " +
                                         Number(r.Apolice_Main_ID) + " ORDER BY data_termo DESC, nvigor");
        if (!rs.EOF()) {
            Take(last, rs, "apolice_id");
            inicio = rs["data_inicio"].Value();
            termo = rs["data_termo"].Value();
        }
    }
    if (termo.IsNull() || termo.IsEmpty())
        f.Refuse("Não foi possível determinar a Data Termo da Apólice nº " + r.Apolice_No + ".");
    if (inicio.IsNull() || inicio.IsEmpty())
        f.Refuse("Não foi possível determinar a Data Inicio da Apólice nº " + r.Apolice_No + ".");

    double T = core::CDate(termo).Serial();
    const double I = r.Data_Inicio.Serial();
    const double F = r.Data_Fim.Serial();

    const Variant now = modCode::GetServerDate();
    if (!now.IsDate()) f.Fail();
    if (F > now.DateValue().Serial() + 1440)
        f.Refuse("A Data Fim do recibo é inválida: " + core::Format(Variant(r.Data_Fim), "dd-mm-yyyy") + ".");

    // At least half of the period in the last term keeps the receipt there.
    const bool renew = T <= F && !(I < T && T - I >= F - T);
    if (renew) {
        const std::string failed = "Não foi possível renovar a apólice nº " + r.Apolice_No + ".";
        while (T < F) {
            f.WriteGuard();
            const long renewed = RenovarAnuidade(last);
            if (renewed == 0) f.Fail(failed);
            db::Recordset rs = Lookup(f, "SELECT apolice_id, data_termo FROM tbClientes_Rarireze WHERE apolice_ID = " +
                                             Number(renewed));
            // A renewal that leaves no term to read would renew the same term again without end.
            if (rs.EOF() || rs["data_termo"].Value().IsNull()) f.Fail(failed);
            Take(last, rs, "apolice_id");
            T = core::CDate(rs["data_termo"].Value()).Serial();
        }
    }
    r.Apolice_ID = last;
}

} // namespace

std::string NumeroConvertido(const std::string& converted)
{
    if (converted.empty() || converted.size() > 18) return {};
    for (char c : converted)
        if (c < '0' || c > '9') return {};
    const std::size_t first = converted.find_first_not_of('0');
    return first == std::string::npos ? "0" : converted.substr(first);
}

std::string LikeLiteral(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '[') out += std::string("[") + c + "]";
        else out += c;
    }
    return out;
}

bool Encontrar(ImportFrame& f, ReciboData& r, const ImportOptions& o)
{
    // 1.
    r.Apolice_Main_ID = 0;
    bool found = false;
    const bool externalId = !r.Aux_ID.empty();
    const bool noPeriod = r.Tipo == zbReciboIndeminizacao || r.Tipo == zbReciboReembolso;
    const core::DateTime reference = noPeriod ? core::ZeroDate : r.Data_Inicio;

    // 2. The receipt by the source's own id.
    if (externalId) {
        db::Recordset rs = Lookup(f, "SELECT recibo_id, apolice_id FROM tbClientes_Rarireze_Recibos WHERE aux_id = " +
                                         Text(r.Aux_ID));
        if (!rs.EOF()) {
            Take(r.Recibo_ID, rs, "recibo_id");
            Take(r.Apolice_ID, rs, "apolice_id");
            found = true;
        }
    }

    // 3. The policy.
    if (r.Apolice_ID == 0) {
        FindPolicy(f, r, o, reference);
    } else {
        db::Recordset rs =
            Lookup(f, "SELECT apolice_main_id, seguradora_id FROM tbClientes_Rarireze WHERE apolice_id = " +
                          Number(r.Apolice_ID));
        if (!rs.EOF()) {
            Take(r.Apolice_Main_ID, rs, "apolice_main_id");
            Take(r.Seguradora_ID, rs, "seguradora_id");
        }
    }

    // 4. The receipt by number, unless the source's id said it is new.
    if (!externalId) found = FindByNumber(f, r);

    // 5.
    f.StartWatch();

    // 6. and 7. The annual term of a new receipt.
    if (found) return true;
    if (r.Tipo == zbReciboPremio || r.Tipo == zbReciboEstorno) {
        if (o.AllowAdivinhaDatasPeriodo && (r.Data_Inicio.Serial() == 0 || r.Data_Fim.Serial() == 0)) GuessPeriod(f, r);
        const std::string F = Date(r.Data_Fim);
        const auto termOfPeriod = [&] {
            {
                db::Recordset rs =
                    Lookup(f, "SELECT max(apolice_id) as apolice_id FROM tbClientes_Rarireze WHERE data_inicio <= " +
                                  F + " AND data_termo >= " + F + " AND apolice_main_id = " + Number(r.Apolice_Main_ID));
                if (!rs.EOF()) Take(r.Apolice_ID, rs, "apolice_id");
            }
            if (r.Apolice_ID == 0) {
                db::Recordset rs = Lookup(f, "SELECT min(apolice_id) as apolice_id FROM tbClientes_Rarireze WHERE "
                                             "data_inicio >= " +
                                                 F + " AND apolice_main_id = " + Number(r.Apolice_Main_ID));
                if (!rs.EOF()) Take(r.Apolice_ID, rs, "apolice_id");
            }
        };
        termOfPeriod();
        // A renewal is decided under the contract's lock, the term looked for again: another receipt
        // of the contract renewing it for this period at the same time lands this one on its term.
        if (r.Apolice_ID == 0 && o.AutoRenew && r.Apolice_Main_ID != 0) {
            f.BeginAsWriter(ContractTermsLock(r.Apolice_Main_ID));
            termOfPeriod();
        }
        if (r.Apolice_ID == 0 && !o.AutoRenew) {
            r.Apolice_ID = HighestTerm(f, r);
            if (r.Apolice_ID == 0)
                f.Refuse("Não foi possível determinar o campo (Apolice_ID) para a apólice nº " + r.Apolice_No + ".");
        }
        if (r.Apolice_ID == 0) PlaceOrRenew(f, r);
    } else {
        r.Apolice_ID = HighestTerm(f, r);
        if (r.Apolice_ID == 0)
            f.Refuse("Não foi possível determinar o campo (apolice_id) para a Apólice nº " + r.Apolice_No + ".");
    }
    return false;
}

} // namespace policies::modImport
