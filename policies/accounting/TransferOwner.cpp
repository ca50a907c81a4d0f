#include "policies/accounting/TransferOwner.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/Variant.h"
#include "platform/db/Recordset.h"
#include "policies/accounting/LumpedGoes.h"
#include "policies/accounting/modSegurosTivaneAccess.h"

#include <algorithm>
#include <string_view>

namespace policies::modSegurosTivaneAccess {

using core::Variant;

namespace {

bool Missing(const Variant& value) { return value.IsNull() || value.IsEmpty(); }

long LongOr0(const Variant& value) { return Missing(value) ? 0 : long(core::CLng(value)); }

std::string TextOr(const Variant& value) { return Missing(value) ? std::string() : core::CStr(value); }

// Without its outer spaces, as a text literal writes it.
std::string_view Trimmed(std::string_view text)
{
    const std::size_t from = text.find_first_not_of(' ');
    if (from == std::string_view::npos) return {};
    return text.substr(from, text.find_last_not_of(' ') + 1 - from);
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

bool EndsWithLabel(const std::string& obs, const std::string& label)
{
    const std::string_view want = Trimmed(label);
    // What comes before the end is whatever the link wrote; only the end is looked at.
    const auto ends = [&](std::string_view text) {
        text = Trimmed(text);
        return want.empty() ? text.empty() || text.back() == ':' : EndsWith(text, want);
    };
    if (ends(obs)) return true;
    if (obs.empty() || obs.back() != ')') return false;
    // A reversal's ending; with nothing before it, its leading space is gone.
    for (std::size_t at = obs.find("(Doc: "); at != std::string::npos; at = obs.find("(Doc: ", at + 1))
        if ((at == 0 || obs[at - 1] == ' ') && ends(std::string_view(obs).substr(0, at))) return true;
    return false;
}

std::vector<std::string> OtherLabels(db::Connection& cn, long Tipo, long Related_ID)
{
    std::vector<std::string> labels;
    for (long kind = 1; kind <= 5; ++kind)
        if (kind != Tipo) labels.push_back(TransferLabel(cn, kind, Related_ID));
    return labels;
}

bool OtherKindsLabel(const std::string& obs, const std::vector<std::string>& others)
{
    return std::any_of(others.begin(), others.end(),
                       [&](const std::string& other) { return EndsWithLabel(obs, other); });
}

TransferOwner JudgeTransfer(db::Connection& shared, long Tipo, long Related_ID, const NamedGo& go,
                            const std::vector<NamedGo>& live, long brokerage, bool fromDestination)
{
    TransferOwner out;
    db::Recordset rs(Tivane.cnTivane, "SELECT related_id, system, origem_id, destino_id, obs, pendente FROM "
                                      "tbContas_Bancarias_Transferencias WHERE trf_id = " +
                                          modData::FormatSQLValue(Variant(go.trf), 2));
    if (rs.EOF()) {
        out.why = NotTheGos::Missing;
        return out;
    }
    const long origem = LongOr0(rs["origem_id"].Value()), destino = LongOr0(rs["destino_id"].Value());
    const std::string key = TextOr(rs["pendente"].Value());
    const long bank = fromDestination ? destino : origem, other = fromDestination ? origem : destino;
    // The transfer carries the row's number and the link's mark, on the side a payment of the kind
    // writes the brokerage's account, and no other kind of document's label (the row's own label wins
    // where two kinds give the number the same one).
    const std::string obs = TextOr(rs["obs"].Value());
    const auto rows = [&] {
        return LongOr0(rs["related_id"].Value()) == Related_ID && LongOr0(rs["system"].Value()) == 1 &&
               other == brokerage && bank != brokerage &&
               (EndsWithLabel(obs, TransferLabel(shared, Tipo, Related_ID)) ||
                !OtherKindsLabel(obs, OtherLabels(shared, Tipo, Related_ID)));
    };
    if (!go.key.empty()) {
        if (key != go.key) {
            // The key alone decides; the rest only says why.
            out.why = rows() ? NotTheGos::OtherPayment : NotTheGos::OtherDocument;
            return out;
        }
        out.account = bank == brokerage ? other : bank;
        return out;
    }
    if (!rows()) {
        out.why = NotTheGos::OtherDocument;
        return out;
    }
    // The money of an upgrade's record goes back by a transfer its row's own goes name: only one that
    // carries the transfer's key takes it from that money.
    for (const NamedGo& g : live) {
        if (g.trf != go.trf || g.record == go.record) continue;
        if (g.key.empty()) {
            if (go.record != 0) out.why = NotTheGos::Doubtful;
        } else if (g.key == key) {
            out.why = NotTheGos::OtherPayment;
            break;
        }
    }
    if (out.why == NotTheGos::No) out.account = bank;
    return out;
}

} // namespace policies::modSegurosTivaneAccess
