#include "policies/histories/frmHistoricoSuspensoes.h"

#include "common/modSQLConnection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Picture.h"
#include "policies/histories/logic/HistoryRows.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/lifecycle/frmRarirezEuspensa.h"
#include "policies/policy_window/ListRowWriter.h"
#include "policies/policy_window/frmApolice.h"

namespace policies {

frmHistoricoSuspensoes::frmHistoricoSuspensoes()
    : HistoryWindow("frmHistoricoSuspensoes", "Histórico de Suspensões", DesignTable)
{
    ImageList1.Add("", ui::IconPath("history"));
    ListView1.SetSmallIcons(&ImageList1);
    auto& columns = ListView1.ColumnHeaders();
    columns.Add(-1, "", "Data Inicio", 1400);
    columns.Add(-1, "", "Data Fim", 1200);
    columns.Add(-1, "", "Motivo", 5000);
    columns.Add(-1, "", "Suspenso Por", 1600);
    columns.Add(-1, "", "Reactivado Por", 1600);
    ListView1.DblClick = [this] { Abrir_Suspensao(); };
}

void frmHistoricoSuspensoes::Fill_Suspensoes()
{
    Trap("frmHistoricoSuspensoes", "Fill_Suspensoes", false, [&] {
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
        ListView1.ListItems().Clear();
        db::Recordset rs(Data.SqlServer(), histories::SuspensaoHistorySql(Apolice_Main_ID));
        const histories::RecordReader record = [&](std::string_view column) {
            return rs[std::string(column)].Value();
        };
        for (; !rs.EOF(); rs.MoveNext())
            AddListRow(ListView1, histories::SuspensaoHistoryRow(record));
        return true;
    });
}

void frmHistoricoSuspensoes::Abrir_Suspensao()
{
    if (ListView1.ListItems().Count() == 0 || !ListView1.SelectedItem()) return;
    // The holder and the term come from the policy window: closed meanwhile, nothing opens.
    auto frm = Frm.lock();
    if (!frm || !frm->IsLoaded()) return;
    const std::string key = ListView1.SelectedItem()->Key();
    auto dialog = std::make_shared<frmRarirezEuspensa>();
    dialog->Suspensao_ID = RowId(ListView1.SelectedItem());
    dialog->Contacto_ID = frm->Contacto_ID;
    dialog->Apolice_ID = frm->Apolice_ID;
    dialog->WantToFinalize = false;
    frm.reset();
    OpenRowAndWait("Abrir_Suspensao", dialog, key, false);
}

} // namespace policies
