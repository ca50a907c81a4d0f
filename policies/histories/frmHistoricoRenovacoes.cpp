#include "policies/histories/frmHistoricoRenovacoes.h"

#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Picture.h"
#include "policies/histories/logic/HistoryRows.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/ListRowWriter.h"

using core::Variant;

namespace policies {

const HistoryDesign frmHistoricoRenovacoes::DesignTable{12075, 7950, ui::Rect{210, 570, 11670, 7170},
                                                        ui::Rect{10350, 90, 1590, 375}};

frmHistoricoRenovacoes::frmHistoricoRenovacoes()
    : HistoryWindow("frmHistoricoRenovacoes", "Histórico de Renovações", DesignTable)
{
    ImageList1.Add("", ui::IconPath("history"));
    ListView1.SetSmallIcons(&ImageList1);
    auto& columns = ListView1.ColumnHeaders();
    columns.Add(-1, "", "Data Inicio", 1400);
    columns.Add(-1, "", "Data Termo", 1200);
    columns.Add(-1, "", "Nº Apolice", 2600);
    columns.Add(-1, "", "Tipo", 1300);
    columns.Add(-1, "", "Validade", 1650);
    columns.Add(-1, "", "Prémio Simples", 1400, ui::lvwColumnRight);
    columns.Add(-1, "", "Prémio Comercial", 1500, ui::lvwColumnRight);
    columns.Add(-1, "", "Prémio Total", 1400, ui::lvwColumnRight);
    ListView1.DblClick = [this] { ListView1_DblClick(); };
}

void frmHistoricoRenovacoes::Fill_Renovacoes()
{
    Trap.Bare("frmHistoricoRenovacoes", "Fill_Renovacoes", false, [&] {
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
        ListView1.ListItems().Clear();
        db::Recordset rs(Data.SqlServer(), histories::TermHistorySql(Apolice_Main_ID));
        const histories::RecordReader record = [&](std::string_view column) {
            return rs[std::string(column)].Value();
        };
        for (; !rs.EOF(); rs.MoveNext()) {
            ui::ListItem& item = AddListRow(ListView1, histories::TermHistoryRow(record));
            if (RowId(&item) == Apolice_ID) {
                item.SetSelected(true);
                item.EnsureVisible();
            }
        }
        return true;
    });
}

void frmHistoricoRenovacoes::ListView1_DblClick()
{
    if (ListView1.ListItems().Count() == 0 || !ListView1.SelectedItem()) return;
    SwitchPolicyWindow("SELECT * FROM tbClientes_Rarireze WHERE apolice_id = " +
                           modData::FormatSQLValue(Variant(RowId(ListView1.SelectedItem())), 2),
                       false);
}

} // namespace policies
