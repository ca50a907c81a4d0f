// The history windows of the contract shown.
#include "policies/policy_window/frmApolice.h"

#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "policies/histories/frmHistoricoActas.h"
#include "policies/histories/frmHistoricoRecibos.h"
#include "policies/histories/frmHistoricoRenovacoes.h"
#include "policies/histories/frmHistoricoSuspensoes.h"
#include "policies/host/Data.h"

#include <algorithm>
#include <cctype>

using core::Variant;

namespace policies {

namespace {

// The receipt id of a list row keyed "#" and a number; 0 for a row with no key (a receipt not yet
// saved) or any other key.
long ReceiptKeyId(const ui::ListItem* row)
{
    if (!row) return 0;
    const std::string& key = row->Key();
    if (key.size() < 2 || key.size() > 10 || key[0] != '#') return 0;
    if (!std::all_of(key.begin() + 1, key.end(), [](unsigned char c) { return std::isdigit(c); })) return 0;
    return std::stol(key.substr(1));
}

} // namespace

// The contract is read from the term's row, not taken from the window: a term removed meanwhile
// opens nothing.
bool frmApolice::HistoryContract(long& contract)
{
    if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
    db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze WHERE apolice_ID = " +
                                           modData::FormatSQLValue(Variant(Apolice_ID), 2));
    if (rs.EOF()) return false;
    contract = core::CLng(rs["apolice_main_id"].Value());
    return true;
}

long frmApolice::HistoryReceipt()
{
    // The list of the receipt tab in front, known by its key: a sub-policy has no receipt tabs, and
    // whatever stands first there is not the premiums.
    const ui::Tab* tab = TabStrip2.SelectedItem();
    const std::string key = tab ? tab->Key() : "";
    ui::ListView* list = key == "tabPremios"     ? &ListView1
                         : key == "tabEstornos"  ? &ListView3
                         : key == "tabSinistros" ? &ListView5
                                                 : nullptr;
    if (!list || list->ListItems().Count() == 0) return 0;
    return ReceiptKeyId(list->SelectedItem());
}

void frmApolice::OpenHistoricoRecibos()
{
    if (!WindowBuilt("frmHistoricoRecibos")) return;
    long contract = 0;
    if (!HistoryContract(contract)) return;
    auto history = std::make_shared<frmHistoricoRecibos>();
    history->Apolice_Main_ID = contract;
    history->Recibo_ID = HistoryReceipt();
    history->Frm = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
    history->Show(ui::vbModeless, this);
}

void frmApolice::OpenHistoricoRenovacoes()
{
    if (!WindowBuilt("frmHistoricoRenovacoes")) return;
    long contract = 0;
    if (!HistoryContract(contract)) return;
    auto history = std::make_shared<frmHistoricoRenovacoes>();
    history->Apolice_Main_ID = contract;
    history->Apolice_ID = Apolice_ID;
    history->Frm = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
    history->Show(ui::vbModeless, this);
}

void frmApolice::OpenHistoricoActas()
{
    if (!WindowBuilt("frmHistoricoActas")) return;
    long contract = 0;
    if (!HistoryContract(contract)) return;
    auto history = std::make_shared<frmHistoricoActas>();
    history->Apolice_Main_ID = contract;
    history->Frm = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
    history->Show(ui::vbModeless, this);
}

void frmApolice::OpenHistoricoSuspensoes()
{
    if (!WindowBuilt("frmHistoricoSuspensoes")) return;
    long contract = 0;
    if (!HistoryContract(contract)) return;
    auto history = std::make_shared<frmHistoricoSuspensoes>();
    history->Apolice_Main_ID = contract;
    history->Frm = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
    history->Show(ui::vbModeless, this);
}

} // namespace policies
