#include "policies/histories/frmHistoricoRecibos.h"

#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Picture.h"
#include "policies/histories/logic/HistoryRows.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

using core::Variant;

namespace policies {

// The inner area of 11940 x 7905 inside a sizable border.
const HistoryDesign frmHistoricoRecibos::DesignTable{11940 + 120, 7905 + 495, ui::Rect{120, 570, 11670, 7170},
                                                     ui::Rect{10305, 90, 1500, 345}};

frmHistoricoRecibos::frmHistoricoRecibos()
    : HistoryWindow("frmHistoricoRecibos", "Histórico de Recibos", DesignTable)
{
    Check_Recibos_a_Cobranca.SetValue(1);
    for (const std::string& code : policy_window::ReceiptStateCodes())
        ImageList6.Add("", ui::IconPath(policy_window::ReceiptStatePicture(code)));
    ListView1.SetSmallIcons(&ImageList6);
    auto& columns = ListView1.ColumnHeaders();
    columns.Add(-1, "", "Emissão", 1400);
    columns.Add(-1, "", "Nº Recibo", 1200);
    columns.Add(-1, "", "Tipo", 1300);
    columns.Add(-1, "", "Vencimento", 1100);
    columns.Add(-1, "", "Data Inicio", 1100);
    columns.Add(-1, "", "Data Fim", 1100);
    columns.Add(-1, "", "Comissões", 1000, ui::lvwColumnRight);
    // Wide enough for its caption whole.
    columns.Add(-1, "", "Prémio Comercial", 1560, ui::lvwColumnRight);
    columns.Add(-1, "", "Prémio Total", 1200, ui::lvwColumnRight);
    columns.Add(-1, "", "Dívida", 1200, ui::lvwColumnRight);
    // Wired once the boxes hold their opening values: the list is first filled at load.
    for (ui::CheckBox* box : {&Check_Recibos_a_Cobranca, &Check_Recibos_Cobrados, &Check_Recibos_Liquidados})
        box->Click = [this] { Fill_Recibos(); };
    ListView1.DblClick = [this] { ListView1_DblClick(); };
}

void frmHistoricoRecibos::Fill_Recibos()
{
    Trap.Bare("frmHistoricoRecibos", "Fill_Recibos", false, [&] {
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
        ListView1.SetHideSelection(true);
        const histories::ReceiptFilter filter{Check_Recibos_a_Cobranca.Value() != 0,
                                              Check_Recibos_Cobrados.Value() != 0,
                                              Check_Recibos_Liquidados.Value() != 0};
        const std::string sql = histories::ReceiptHistorySql(Apolice_Main_ID, filter);
        ListView1.ListItems().Clear();
        if (sql.empty()) return true;
        db::Recordset rs(Data.SqlServer(), sql);
        Rows.Load(rs);
        ListView1.SetRowSource(&Rows);
        if (Recibo_ID == 0) return true;
        for (int row = 1; row <= Rows.RowCount(); ++row) {
            const Variant& id = Rows.Value(row, "recibo_id");
            if (id.IsNull() || core::CLng(id) != Recibo_ID) continue;
            // Kept highlighted while the user works elsewhere, and in view.
            ui::ListItem& item = ListView1.ListItems()(row);
            ListView1.SetHideSelection(false);
            item.SetSelected(true);
            item.EnsureVisible();
            break;
        }
        return true;
    });
}

void frmHistoricoRecibos::ListView1_DblClick()
{
    if (ListView1.ListItems().Count() == 0 || !ListView1.SelectedItem()) return;
    SwitchPolicyWindow("SELECT * FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                           modData::FormatSQLValue(Variant(RowId(ListView1.SelectedItem())), 2),
                       true);
}

} // namespace policies
