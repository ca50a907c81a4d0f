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

using core::Variant;

namespace policies {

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
    // A receipt typed but not saved yet has no key, and gives none.
    return HistoryWindow::RowId(list->SelectedItem());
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
