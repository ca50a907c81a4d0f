// Deleting the selected risk: its link from this term, or the object from every term that insures
// it. The deletes of one run are one unit of work.
#include "common/modCheckPermissions.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/risks/frmRisco.h"
#include "policies/risks/logic/RiskLogic.h"

using core::Variant;

namespace policies {

namespace {

constexpr const char* NoChangeRight =
    "Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do sistema para que este lhe "
    "estabeleça as permissões necessárias.";

bool MayChange(long contract)
{
    if (modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, contract, 5, 1)) return true;
    ui::MsgBox(NoChangeRight, ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
    return false;
}

} // namespace

void frmRisco::mnEliminar_Click()
{
    Trap(
        "frmRisco", "mnEliminar_Click", false,
        [&] {
            if (!MayChange(Apolice_Main_ID)) return false;
            if (ListView4.ListItems().Count() == 0) return false;
            if (!ShownIsHighlighted()) return false;
            if (ui::MsgBox("Deseja eliminar o risco selecionado?", ui::vbYesNo | ui::vbQuestion, "Risco") != ui::vbYes)
                return false;
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            const ui::ListItem* selected = ListView4.SelectedItem();
            if (!selected) return false;
            db::Connection& cn = Data.SqlServer();
            long linkId = 0, kind = 0;
            Variant bem;
            {
                db::Recordset rs(cn, "SELECT * FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " +
                                         std::to_string(core::CLng(Variant(selected->Key().substr(1)))));
                if (rs.EOF()) return false;
                linkId = core::CLng(rs["apolice_link_id"].Value());
                kind = rs["tipo_bem_id"].Value().IsNull() ? 0 : core::CLng(rs["tipo_bem_id"].Value());
                bem = rs["bem_id"].Value();
            }
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            // A link without an object (listed with tag "0") has only itself to delete.
            const bool hasObject = !bem.IsNull() && !bem.IsEmpty();
            const std::string object = hasObject ? std::to_string(core::CLng(bem)) : std::string();
            const std::string ofObject =
                " WHERE tipo_bem_id = " + std::to_string(kind) + " AND bem_id = " + object;
            long num = 1;
            if (hasObject) {
                db::Recordset rs(cn, "SELECT COUNT(apolice_link_id) as num FROM tbClientes_Rarireze_Bem_Links" + ofObject);
                num = rs.EOF() ? 0 : core::CLng(rs["num"].Value());
            }
            bool everyTerm = num <= 1 && hasObject;
            if (num > 1) {
                const int answer = ui::MsgBox(
                    "Este risco existe em " + std::to_string(num) +
                        " anuidades diferentes.\r\n\r\nDeseja remover completamente este risco em TODAS as anuidades "
                        "onde ele existe ou pretende apenas remover na atual?\r\n\r\nClique em 'Sim' para a remover "
                        "completamente este risco ou clique em 'Não' para apenas remover o risco desta anuidade.",
                    ui::vbYesNoCancel | ui::vbQuestion | ui::vbDefaultButton2, "Remover Risco");
                // Cancel: nothing is deleted, and the list with any unsaved edits stays as it is.
                if (answer != ui::vbYes && answer != ui::vbNo) return false;
                everyTerm = answer == ui::vbYes;
                if (everyTerm) {
                    // Every contract whose link goes must allow the change.
                    std::vector<long> contracts;
                    {
                        db::Recordset rs(cn, "SELECT DISTINCT r.apolice_main_id FROM tbClientes_Rarireze_Bem_Links l "
                                             "INNER JOIN tbClientes_Rarireze r ON l.apolice_id = r.apolice_id WHERE "
                                             "l.tipo_bem_id = " +
                                                 std::to_string(kind) + " AND l.bem_id = " + object);
                        for (; !rs.EOF(); rs.MoveNext())
                            contracts.push_back(core::CLng(rs["apolice_main_id"].Value()));
                    }
                    for (long contract : contracts)
                        if (contract != Apolice_Main_ID && !MayChange(contract)) return false;
                }
            }
            {
                db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmRisco::mnEliminar_Click");
                if (everyTerm && num > 1) {
                    cn.Execute("DELETE FROM tbClientes_Rarireze_Bem_Links_Capitais WHERE apolice_link_id IN (SELECT "
                               "apolice_link_id FROM tbClientes_Rarireze_Bem_Links" +
                               ofObject + ")");
                    cn.Execute("DELETE FROM tbClientes_Rarireze_Bem_Links WHERE tipo_bem_id=" + std::to_string(kind) +
                               " AND bem_id = " + object);
                } else {
                    cn.Execute("DELETE FROM tbClientes_Rarireze_Bem_Links_Capitais WHERE apolice_link_id = " +
                               std::to_string(linkId));
                    cn.Execute("DELETE FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id=" + std::to_string(linkId));
                }
                if (everyTerm && risks::IsKind(kind)) {
                    if (kind == risks::ATVar)
                        cn.Execute("DELETE FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias WHERE bem_id=" + object);
                    cn.Execute("DELETE FROM " + risks::KindTable(kind) + " WHERE bem_id=" + object);
                }
                tx.Commit();
            }
            Frame2.SetVisible(false);
            FXObs.SetVisible(false);
            FXObs_Label.SetVisible(false);
            FXCapitais.SetVisible(false);
            Fill_Bens(0);
            HasSaved = true;
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
