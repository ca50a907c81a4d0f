#include "policies/accounting/LumpedGoes.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "policies/accounting/modSegurosTivaneAccess.h"

#include <algorithm>
#include <set>
#include <string>

namespace policies::modSegurosTivaneAccess {

using core::Currency;
using core::Variant;

namespace {

std::string Number(const Variant& value) { return modData::FormatSQLValue(value, 2); }

long LongOr0(const Variant& value) { return value.IsNull() || value.IsEmpty() ? 0 : long(core::CLng(value)); }

Currency CurrencyOr0(const Variant& value)
{
    return value.IsNull() || value.IsEmpty() ? Currency() : core::CCur(value);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A transfer of the accounting database that names the row in related_id.
struct Transfer
{
    long trf = 0, origem = 0, destino = 0;
    Currency valor;
    bool reversal = false;   // its description ends with the document of a reversal, " (Doc: …)"
    bool settlement = false; // written for an insurer's or an agent's settlement of the same key
};

std::vector<Transfer> RowTransfers(long Related_ID)
{
    std::vector<Transfer> out;
    const std::string key = std::to_string(Related_ID);
    db::Recordset rs(Tivane.cnTivane, "SELECT trf_id, origem_id, destino_id, valor, obs FROM "
                                      "tbContas_Bancarias_Transferencias WHERE related_id = " +
                                          Number(Related_ID) + " ORDER BY trf_id DESC");
    for (; !rs.EOF(); rs.MoveNext()) {
        Transfer t;
        t.trf = LongOr0(rs["trf_id"].Value());
        t.origem = LongOr0(rs["origem_id"].Value());
        t.destino = LongOr0(rs["destino_id"].Value());
        t.valor = CurrencyOr0(rs["valor"].Value());
        const Variant obs = rs["obs"].Value();
        std::string text = obs.IsNull() || obs.IsEmpty() ? std::string() : core::CStr(obs);
        const std::size_t doc = text.rfind(" (Doc: ");
        if (doc != std::string::npos && EndsWith(text, ")")) {
            t.reversal = true;
            text.erase(doc);
        }
        // A settlement's description names its kind and its own key, the row's key here.
        t.settlement = EndsWith(text, "Liquidação nº " + key) || EndsWith(text, "Liquidação Comissionista nº " + key);
        out.push_back(t);
    }
    return out;
}

struct Record
{
    long key = 0, trf = 0;
    Currency valor;
    bool anulado = false;
    long anterior = 0;
};

} // namespace

std::vector<Replacement> LumpedRecords(db::Connection& cn, long Tipo, long Related_ID, long brokerage)
{
    std::vector<Record> records;
    {
        db::Recordset rs(cn, "SELECT transferencia_id, trf_id, valor, anulado, trf_id_anterior FROM "
                             "tbTransferencias_Documentos WHERE tipo = " +
                                 Number(Tipo) + " AND related_id = " + Number(Related_ID) +
                                 " ORDER BY transferencia_id");
        for (; !rs.EOF(); rs.MoveNext())
            records.push_back({LongOr0(rs["transferencia_id"].Value()), LongOr0(rs["trf_id"].Value()),
                               CurrencyOr0(rs["valor"].Value()), LongOr0(rs["anulado"].Value()) != 0,
                               LongOr0(rs["trf_id_anterior"].Value())});
    }
    std::vector<Replacement> out;
    std::vector<Transfer> transfers;
    bool read = false;
    // A transfer some record names is that record's go, whoever else might claim it; the oldest of
    // them is the first go kept one by one.
    std::set<long> named;
    for (const Record& r : records)
        if (r.trf != 0) named.insert(r.trf);
    const long oldest = named.empty() ? 0 : *named.begin();
    for (const Record& r : records) {
        if (r.anulado || !(r.valor > Currency())) continue;
        // The goes placed stand no later than `bound`; what none places goes back from the account of
        // the transfer `anterior`.
        long bound = 0, anterior = 0;
        if (r.trf != 0) {
            Currency own;
            {
                db::Recordset rs(Tivane.cnTivane,
                                 "SELECT valor FROM tbContas_Bancarias_Transferencias WHERE trf_id = " + Number(r.trf));
                if (!rs.EOF()) own = CurrencyOr0(rs["valor"].Value());
            }
            if (!(r.valor > own)) continue;
            bound = anterior = r.trf;
        } else {
            // Money an upgrade found paid before the first go kept one by one; the row's transfer then
            // was the newest go kept before this record.
            if (r.anterior != 0 || oldest == 0) continue;
            bound = oldest - 1;
            for (const Record& k : records)
                if (k.key < r.key && k.trf > anterior) anterior = k.trf;
        }
        if (!read) transfers = RowTransfers(Related_ID);
        read = true;
        Replacement replacement{r.key, {}};
        Currency rest = r.valor;
        for (const Transfer& t : transfers) {
            if (!(rest > Currency())) break;
            if (t.trf > bound || t.settlement) continue;
            // Money back into the brokerage's account: a go older than this may have been undone.
            if (t.reversal && t.destino == brokerage) break;
            if (t.reversal || t.origem != brokerage || t.destino == brokerage) continue;
            if (t.trf != r.trf && named.count(t.trf)) continue;
            const Currency part = t.valor < rest ? t.valor : rest;
            if (!(part > Currency())) continue;
            replacement.goes.push_back({t.trf, part, 0});
            named.insert(t.trf);
            rest -= part;
        }
        if (rest > Currency()) replacement.goes.push_back({0, rest, anterior});
        // Nothing placed and nothing learnt: the record stays as it is.
        if (replacement.goes.size() == 1 && replacement.goes[0].trf == r.trf && replacement.goes[0].anterior == 0)
            continue;
        out.push_back(std::move(replacement));
    }
    return out;
}

void ReplaceLumped(db::Connection& cn, long Tipo, long Related_ID, const std::vector<Replacement>& replacements)
{
    for (const Replacement& r : replacements) {
        for (std::size_t i = 0; i < r.goes.size(); ++i) {
            const KeptGo& go = r.goes[i];
            const std::string anterior = Number(go.anterior != 0 ? Variant(go.anterior) : Variant::Null());
            // The record itself keeps the first; the others are added beside it.
            if (i == 0)
                cn.Execute("UPDATE tbTransferencias_Documentos SET trf_id = " + Number(go.trf) +
                           ", valor = " + Number(Variant(go.valor)) + ", trf_id_anterior = " + anterior +
                           " WHERE transferencia_id = " + Number(r.key));
            else
                cn.Execute("INSERT INTO tbTransferencias_Documentos (tipo, related_id, trf_id, valor, anulado, "
                           "trf_id_anterior) VALUES (" +
                           Number(Tipo) + ", " + Number(Related_ID) + ", " + Number(go.trf) + ", " +
                           Number(Variant(go.valor)) + ", 0, " + anterior + ")");
        }
    }
}

} // namespace policies::modSegurosTivaneAccess
