#include "policies/histories/frmHistoricoActas.h"

#include "common/modSQLConnection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Picture.h"
#include "policies/amendments/frmActas.h"
#include "policies/histories/logic/HistoryRows.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/ListRowWriter.h"
#include "policies/policy_window/frmApolice.h"

namespace policies {

frmHistoricoActas::frmHistoricoActas() : HistoryWindow("frmHistoricoActas", "Histórico de Actas", DesignTable)
{
    // Picture 12 marks an open amendment: an open folder, not the bin of a deleted one.
    for (const char* picture : {"save", "renew", "cancel", "client", "new", "payments", "convert", "return", "delete",
                                "print", "letters", "open", "history", "check", "document", "warning", "open",
                                "cancel"})
        ImageList1.Add("", ui::IconPath(picture));
    ListView1.SetSmallIcons(&ImageList1);
    auto& columns = ListView1.ColumnHeaders();
    columns.Add(-1, "", "Data", 1500);
    columns.Add(-1, "", "Data Envio", 1200);
    columns.Add(-1, "", "Data Resolução", 1400);
    columns.Add(-1, "", "Acta Nº", 800);
    columns.Add(-1, "", "Estado", 1500);
    columns.Add(-1, "", "Nº Apolice", 1650);
    columns.Add(-1, "", "Assunto", 4000);
    columns.Add(-1, "", "Criado Por", 950, ui::lvwColumnRight);
    ListView1.DblClick = [this] { Abrir_Acta(); };
}

void frmHistoricoActas::Fill_Actas()
{
    Trap.Bare("frmHistoricoActas", "Fill_Actas", false, [&] {
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
        ListView1.ListItems().Clear();
        db::Recordset rs(Data.SqlServer(), histories::ActaHistorySql(Apolice_Main_ID));
        const histories::RecordReader record = [&](std::string_view column) {
            return rs[std::string(column)].Value();
        };
        for (; !rs.EOF(); rs.MoveNext()) {
            const histories::ListRow row = histories::ActaHistoryRow(record);
            ui::ListItem& item = AddListRow(ListView1, row);
            if (row.highlight)
                for (int s = 1; s <= 7; ++s)
                    item.SetSubItemForeColor(s, ui::vbHighlight);
        }
        return true;
    });
}

void frmHistoricoActas::Abrir_Acta()
{
    if (ListView1.ListItems().Count() == 0 || !ListView1.SelectedItem()) return;
    // The contact, term and user come from the policy window: closed meanwhile, nothing opens.
    auto frm = Frm.lock();
    if (!frm || !frm->IsLoaded()) return;
    const std::string key = ListView1.SelectedItem()->Key();
    auto acta = std::make_shared<frmActas>();
    acta->Acta_ID = RowId(ListView1.SelectedItem());
    acta->IsNew = false;
    acta->Contacto_ID = frm->Contacto_ID;
    acta->Apolice_ID = frm->Apolice_ID;
    acta->Username = frm->Username;
    frm.reset();
    OpenRowAndWait("Abrir_Acta", acta, key, true);
}

} // namespace policies
