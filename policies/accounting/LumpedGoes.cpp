#include "policies/accounting/LumpedGoes.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Recordset.h"
#include "policies/accounting/TransferOwner.h"
#include "policies/accounting/modSegurosTivaneAccess.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace policies::modSegurosTivaneAccess {

using core::Currency;
using core::Variant;

namespace {

std::string Number(const Variant& value) { return modData::FormatSQLValue(value, 2); }

bool Missing(const Variant& value) { return value.IsNull() || value.IsEmpty(); }

long LongOr0(const Variant& value) { return Missing(value) ? 0 : long(core::CLng(value)); }

Currency CurrencyOr0(const Variant& value) { return Missing(value) ? Currency() : core::CCur(value); }

std::string TextOr(const Variant& value) { return Missing(value) ? std::string() : core::CStr(value); }

std::optional<core::DateTime> DateOf(const Variant& value)
{
    if (Missing(value) || !core::IsDate(value)) return std::nullopt;
    return core::CDate(value);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Equal to the cent.
bool SameCents(Currency a, Currency b) { return std::llabs((a - b).Raw()) < Currency::Scale / 200; }

Currency Min(Currency a, Currency b) { return a < b ? a : b; }

// A transfer of the accounting database that names the row in related_id.
struct Transfer
{
    long trf = 0, origem = 0, destino = 0, system = 0;
    Currency valor;
    std::string obs, doc_no;
    std::optional<core::DateTime> data;
};

std::vector<Transfer> RowTransfers(long Related_ID)
{
    std::vector<Transfer> out;
    db::Recordset rs(Tivane.cnTivane, "SELECT trf_id, origem_id, destino_id, valor, obs, system, doc_no, data FROM "
                                      "tbContas_Bancarias_Transferencias WHERE related_id = " +
                                          Number(Related_ID) + " ORDER BY trf_id");
    for (; !rs.EOF(); rs.MoveNext())
        out.push_back({LongOr0(rs["trf_id"].Value()), LongOr0(rs["origem_id"].Value()),
                       LongOr0(rs["destino_id"].Value()), LongOr0(rs["system"].Value()),
                       CurrencyOr0(rs["valor"].Value()), TextOr(rs["obs"].Value()), TextOr(rs["doc_no"].Value()),
                       DateOf(rs["data"].Value())});
    return out;
}

// What the accounting database proves of the row up to a transfer: its last reversal and the goes
// since, the oldest first, and the transfers since that carry the link's mark and the row's number
// but prove nothing.
struct Proof
{
    std::optional<Transfer> reversal;
    std::vector<Transfer> goes, doubtful;
};

// A go and a reversal are told by what the link alone writes for the row: its mark, the brokerage's
// account on the right side, and the row's label after the contact's text (which FitObs may cut),
// with the undo's document on a reversal. A label the row no longer has proves nothing. A transfer
// with the mark that is neither, and whose description is no label another kind of document with the
// row's number gives (others), may be one of the row's edited since: it is doubt, never skipped.
Proof Prove(const std::vector<Transfer>& transfers, const std::string& label, const std::vector<std::string>& others,
            long brokerage, long bound, const std::set<long>& named)
{
    Proof proof;
    if (label.empty()) return proof;
    const std::string go = ": " + label, undo = go + " (Doc: (Anulação))";
    for (const Transfer& t : transfers) {
        if (t.trf > bound) break;
        if (t.system != 1) continue;
        if (t.destino == brokerage && t.origem != brokerage && t.doc_no == "(Anulação)" && EndsWith(t.obs, undo)) {
            proof.reversal = t;
            proof.goes.clear();
            proof.doubtful.clear();
        } else if (t.origem == brokerage && t.destino != brokerage && EndsWith(t.obs, go)) {
            if (!named.count(t.trf)) proof.goes.push_back(t);
        } else if (!OtherKindsLabel(t.obs, others)) {
            proof.doubtful.push_back(t);
        }
    }
    return proof;
}

struct Record
{
    long key = 0, trf = 0;
    Currency valor;
    bool anulado = false;
    long anterior = 0;
    bool keyed = false; // written with its payment's key, since the keys are kept with the goes
};

std::vector<Record> RowRecords(db::Connection& cn, long Tipo, long Related_ID)
{
    std::vector<Record> records;
    db::Recordset rs(cn, "SELECT transferencia_id, trf_id, valor, anulado, trf_id_anterior, pendente FROM "
                         "tbTransferencias_Documentos WHERE tipo = " +
                             Number(Tipo) + " AND related_id = " + Number(Related_ID) + " ORDER BY transferencia_id");
    for (; !rs.EOF(); rs.MoveNext())
        records.push_back({LongOr0(rs["transferencia_id"].Value()), LongOr0(rs["trf_id"].Value()),
                           CurrencyOr0(rs["valor"].Value()), LongOr0(rs["anulado"].Value()) != 0,
                           LongOr0(rs["trf_id_anterior"].Value()), !Missing(rs["pendente"].Value())});
    return records;
}

std::set<long> Named(const std::vector<Record>& records, long except = 0)
{
    std::set<long> named;
    for (const Record& r : records)
        if (r.trf != 0 && r.key != except) named.insert(r.trf);
    return named;
}

// A row of tbClientes_Creditos_Caixa that names the instalment.
struct Credit
{
    bool use = false;    // a use of the client's credit (kind 2); else money moved to it (kind 1)
    bool reason = false; // a move the user made; one without a reason is an undo's giving credit back
    Currency amount;
    std::optional<core::DateTime> data;
};

std::vector<Credit> RowCredits(db::Connection& cn, long Related_ID)
{
    std::vector<Credit> out;
    db::Recordset rs(cn, "SELECT tipo_id, origem_id, debito, credito, data FROM tbClientes_Creditos_Caixa WHERE "
                         "tipo_id IN (1, 2) AND p_pagamento_id = " +
                             Number(Related_ID) + " ORDER BY caixa_id");
    for (; !rs.EOF(); rs.MoveNext()) {
        const bool use = LongOr0(rs["tipo_id"].Value()) == 2;
        out.push_back({use, !Missing(rs["origem_id"].Value()), CurrencyOr0(rs[use ? "debito" : "credito"].Value()),
                       DateOf(rs["data"].Value())});
    }
    return out;
}

// When the upgrade that made the records ran; none when its version row was lost.
std::optional<core::DateTime> UpgradeTime(db::Connection& cn)
{
    db::Recordset rs(cn, "SELECT data_aplicacao FROM tbSchema_Versoes WHERE versao = 473");
    return rs.EOF() ? std::nullopt : DateOf(rs["data_aplicacao"].Value());
}

// The goes of the record, each with what it still holds once the moves took their cash off; nothing
// when the catalogs do not prove it (rules 2 to 5 of LumpedRecords).
std::optional<std::vector<Currency>> Place(const std::vector<Transfer>& goes, const std::vector<Credit>& credits,
                                           const std::optional<core::DateTime>& since,
                                           const std::optional<core::DateTime>& upgrade,
                                           const std::optional<core::DateTime>& lastGo, bool alone, Currency valor)
{
    const std::size_t n = goes.size();
    std::vector<Currency> left;
    for (const Transfer& g : goes)
        left.push_back(g.valor);
    // Off the newest go first, as TakeOffRecorded takes it.
    const auto newestFirst = [&](Currency cash) {
        for (std::size_t i = n; i-- > 0 && cash > Currency();) {
            const Currency cut = Min(left[i], cash);
            left[i] -= cut;
            cash -= cut;
        }
        return !(cash > Currency());
    };
    // The credit the row holds, walked over all its credit rows as CreditHeldByRow walks them.
    Currency held, uses, moves, before, takenSince;
    for (const Credit& c : credits) {
        const bool counted = !since || (c.data && !Earlier(*c.data, *since));
        const Currency heldBefore = held;
        held = c.use ? held + c.amount : held > c.amount ? held - c.amount : Currency();
        if (!counted) continue;
        // Which rows came before the upgrade can only be told by its date.
        if (!upgrade || !c.data) return std::nullopt;
        const bool later = !Earlier(*c.data, *upgrade);
        if (c.use) {
            uses += c.amount;
            if (!later) before += c.amount;
            continue;
        }
        if (!c.reason) continue;
        // The goes paid by then: all of them, but the last for a move written before it.
        const bool beforeLast = !later && lastGo && Earlier(*c.data, *lastGo);
        Currency paid = uses - moves;
        for (std::size_t i = 0; i < (beforeLast && n > 0 ? n - 1 : n); ++i)
            paid += goes[i].valor;
        if (c.amount > paid) return std::nullopt;
        const Currency after = paid - c.amount;
        const Currency cash = (paid - Min(heldBefore, paid)) - (after - Min(held, after));
        moves += c.amount;
        if (!later) before -= c.amount;
        if (!(cash > Currency())) continue;
        if (later) {
            // Lowered this record whole, the newest go first had it been read back.
            if (!alone || !newestFirst(cash)) return std::nullopt;
            takenSince += cash;
        } else if (!lastGo) {
            if (n != 1 || left[0] < cash) return std::nullopt;
            left[0] -= cash;
        } else if (beforeLast) {
            if (n != 2 || left[0] < cash) return std::nullopt;
            left[0] -= cash;
        } else if (!newestFirst(cash)) {
            return std::nullopt;
        }
    }
    Currency paidAtUpgrade = before;
    for (const Transfer& g : goes)
        paidAtUpgrade += g.valor;
    if (!SameCents(paidAtUpgrade - takenSince, valor)) return std::nullopt;
    return left;
}

} // namespace

std::vector<Replacement> LumpedRecords(db::Connection& cn, long Tipo, long Related_ID, long brokerage,
                                       const Variant& lastGo, bool moving)
{
    const std::vector<Record> records = RowRecords(cn, Tipo, Related_ID);
    // Read back once: a record naming its anterior says it was.
    for (const Record& r : records)
        if (r.anterior != 0) return {};
    const std::set<long> named = Named(records);
    const auto zero = std::find_if(records.begin(), records.end(), [](const Record& r) { return r.trf == 0; });
    const Record* lumped = nullptr;
    // The goes stand no later than bound; rule 3 returns the money from the account of anterior.
    long bound = 0, anterior = 0;
    if (zero != records.end()) {
        // Money an upgrade found paid before the first go kept one by one: older than that go, named by
        // no record; the row's transfer then was the newest go kept before it.
        if (zero->anulado || named.empty()) return {};
        lumped = &*zero;
        bound = *named.begin() - 1;
        for (const Record& k : records)
            if (k.key < zero->key && k.trf > anterior) anterior = k.trf;
    } else {
        // The record of a row paid only before the upgrade: its first, on the oldest transfer any
        // record names (the goes a read back put beside a record come after it), one written before
        // the payments' keys.
        if (records.empty() || records.front().anulado || records.front().keyed ||
            *named.begin() != records.front().trf)
            return {};
        const Record* first = &records.front();
        {
            db::Recordset rs(Tivane.cnTivane, "SELECT pendente FROM tbContas_Bancarias_Transferencias WHERE trf_id = " +
                                                  Number(first->trf));
            if (!rs.EOF() && !Missing(rs["pendente"].Value())) return {};
        }
        lumped = first;
        bound = anterior = first->trf;
    }
    const Proof proof = Prove(RowTransfers(Related_ID), TransferLabel(cn, Tipo, Related_ID),
                              OtherLabels(cn, Tipo, Related_ID), brokerage, bound, Named(records, lumped->key));
    // A doubtful transfer may be one of the goes; the record's own transfer is one of them.
    const bool doubted = !proof.doubtful.empty() ||
                         (lumped->trf != 0 && std::none_of(proof.goes.begin(), proof.goes.end(),
                                                           [&](const Transfer& g) { return g.trf == lumped->trf; }));
    std::vector<Credit> credits = RowCredits(cn, Related_ID);
    if (moving && !credits.empty()) credits.pop_back();
    // data_pag dates the last go of the record only while no go came after the upgrade; money of
    // transfer 0 has no date for its last go.
    const std::optional<core::DateTime> upgrade = UpgradeTime(cn);
    std::optional<core::DateTime> last = DateOf(lastGo);
    if (lumped->trf == 0 || !upgrade || (last && !Earlier(*last, *upgrade))) last.reset();
    std::optional<core::DateTime> since;
    if (proof.reversal) since = proof.reversal->data;
    // A reversal without a date leaves no credit row provably after it.
    const bool undated = proof.reversal && !since && !credits.empty();
    Replacement replacement{lumped->key, {}};
    if (const auto left = undated || doubted
                              ? std::nullopt
                              : Place(proof.goes, credits, since, upgrade, last, records.size() == 1, lumped->valor)) {
        for (std::size_t i = proof.goes.size(); i-- > 0;)
            if ((*left)[i] > Currency()) replacement.goes.push_back({proof.goes[i].trf, (*left)[i], anterior});
        if (replacement.goes.empty()) replacement.goes.push_back({lumped->trf, Currency(), anterior});
    } else {
        replacement.goes.push_back({0, lumped->valor, anterior});
    }
    return {replacement};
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

FoundGoes ProvenGoes(db::Connection& cn, long Tipo, long Related_ID, long brokerage, long bound)
{
    const Proof proof = Prove(RowTransfers(Related_ID), TransferLabel(cn, Tipo, Related_ID),
                              OtherLabels(cn, Tipo, Related_ID), brokerage, bound, Named(RowRecords(cn, Tipo, Related_ID)));
    FoundGoes out;
    for (const Transfer& t : proof.goes)
        out.goes.push_back({t.trf, t.destino, t.valor});
    for (const Transfer& t : proof.doubtful)
        out.doubtful.push_back({t.trf, t.origem == brokerage ? t.destino : t.origem, t.valor});
    return out;
}

} // namespace policies::modSegurosTivaneAccess
