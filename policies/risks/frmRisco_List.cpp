// The list of the term's links: filling it with its totals and default link, showing the selected
// object, the clicks on it, its context menu and the choice of the default link.
#include "common/modHighlighted.h"
#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modFormDataOperations.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/risks/frmRisco.h"
#include "policies/risks/logic/RiskLogic.h"

using core::Variant;

namespace policies {

namespace {

constexpr const char* NoChangeRight =
    "Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do sistema para que este lhe "
    "estabeleça as permissões necessárias.";

long LinkOf(const ui::ListItem& item) { return core::CLng(Variant(item.Key().substr(1))); }

} // namespace

void frmRisco::Fill_Bens(long ID)
{
    Trap(
        "frmRisco", "Fill_Bens", false,
        [&] {
            ListView4.ListItems().Clear();
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            const std::string term = std::to_string(Apolice_ID);
            bool hasDefault = false;
            {
                db::Recordset rs(Data.SqlServer(), "SELECT apolice_link_id FROM tbClientes_Rarireze_Bem_Links WHERE "
                                                   "predefinido <> 0 AND apolice_id = " +
                                                       term);
                hasDefault = !rs.EOF();
            }
            if (!hasDefault) {
                if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
                Variant first;
                {
                    db::Recordset rs(Data.SqlServer(),
                                     "SELECT TOP 1 apolice_link_id FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " +
                                         term);
                    if (!rs.EOF()) first = rs["apolice_link_id"].Value();
                }
                if (!first.IsEmpty()) {
                    Data.SqlServer().Execute("UPDATE tbClientes_Rarireze_Bem_Links SET predefinido = 1 WHERE "
                                             "apolice_link_id = " +
                                             modData::FormatSQLValue(first, 2));
                    HasSaved = true;
                }
            }
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            risks::LinkTotals totals;
            std::string defaultKey;
            {
                db::Recordset rs(Data.SqlServer(),
                                 "SELECT apolice_link_id, descrit, bem_id, excluido, tipo_bem_id, predefinido, CASE WHEN "
                                 "capital IS NULL THEN 0 ELSE capital END as capital FROM tbClientes_Rarireze_Bem_Links "
                                 "WHERE apolice_id = " +
                                     term);
                for (; !rs.EOF(); rs.MoveNext()) {
                    const risks::LinkRow row =
                        risks::MakeLinkRow(rs["apolice_link_id"].Value(), rs["descrit"].Value(), rs["bem_id"].Value(),
                                           rs["excluido"].Value(), rs["tipo_bem_id"].Value(),
                                           rs["predefinido"].Value(), rs["capital"].Value());
                    totals.Add(row);
                    if (!row.listed) continue;
                    ui::ListRowData data;
                    data.key = row.key;
                    data.text = row.text;
                    data.smallIcon = row.icon;
                    data.tag = row.tag;
                    data.subItems = {row.capitalText};
                    if (row.grey) data.foreColor = ui::vbGrayText;
                    // The whole description in the tip: a narrow list shortens it in the middle.
                    ListView4.ListItems().Add(data).SetToolTipText(row.text);
                    if (row.isDefault) defaultKey = row.key;
                }
            }
            modControls::SetControlValue(FXContar, Variant(totals.count), modControls::cftWholeNumber);
            modControls::SetControlValue(FXTotal, Variant(totals.total), modControls::cftEuro);
            Toolbar1.Buttons()("btNovoBem").SetEnabled(true);
            auto& items = ListView4.ListItems();
            if (items.Count() > 0) {
                Toolbar1.Buttons()("btEliminarBem").SetEnabled(true);
                if (ID != 0) {
                    const std::string key = "#" + std::to_string(ID);
                    if (items.Exists(key)) SelectAndShow(items(key));
                } else if (!defaultKey.empty()) {
                    SelectAndShow(items(defaultKey));
                } else {
                    SelectAndShow(items(1));
                }
            } else {
                Toolbar1.Buttons()("btEliminarBem").SetEnabled(false);
                for (long kind = 1; kind <= 6; ++kind)
                    KindFrame(kind).SetVisible(false);
            }
            SetChanged(false);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmRisco::SelectAndShow(ui::ListItem& item)
{
    item.SetSelected(true);
    item.EnsureVisible();
    ShowBem(core::CLng(Variant(item.Tag())), item.SmallIcon());
}

bool frmRisco::AskSavings()
{
    for (const risks::SaveQuestion& q : risks::SaveQuestions()) {
        if (!flags_[q.kind]) continue;
        const int answer = ui::MsgBox(risks::SaveQuestionText(q.clickLine), ui::vbYesNo | ui::vbQuestion, Caption());
        if (answer == ui::vbYes) {
            // The save writes the object being left, which the list highlights meanwhile.
            const std::string shown = "#" + std::to_string(ShownLink_ID);
            if (ListView4.ListItems().Exists(shown)) ListView4.ListItems()(shown).SetSelected(true);
            if (!Gravar_Risco()) return false;
        } else {
            flags_[q.kind] = false;
        }
    }
    return true;
}

void frmRisco::ListView4_ItemClick(ui::ListItem& Item)
{
    const std::string clicked = Item.Key();
    Trap(
        "frmRisco", "ListView4_ItemClick", false,
        [&] {
            if (!AskSavings()) {
                // The save was refused: the object being left stays, with its edits.
                const std::string shown = "#" + std::to_string(ShownLink_ID);
                if (ListView4.ListItems().Exists(shown)) ListView4.ListItems()(shown).SetSelected(true);
                return false;
            }
            ItemClicked = -1;
            // A save rebuilt the list: the clicked row is found again by its key.
            auto& items = ListView4.ListItems();
            if (!items.Exists(clicked)) return true;
            ui::ListItem& row = items(clicked);
            if (!row.Selected()) row.SetSelected(true);
            ShowBem(core::CLng(Variant(row.Tag())), row.SmallIcon());
            SetChanged(false);
            return true;
        },
        [&] { return ErrorText(); });
}

bool frmRisco::ShownIsHighlighted()
{
    if (ShownLink_ID == 0) return true;
    const std::string shown = "#" + std::to_string(ShownLink_ID);
    const auto name = [](const ui::ListItem& row) { return "risco " + row.Text(); };
    auto& items = ListView4.ListItems();
    return modHighlighted::IsHighlighted(ListView4, shown, items.Exists(shown) ? name(items(shown)) : "risco " + shown,
                                         name, Caption());
}

void frmRisco::ListView4_MouseUp(int Button, int, double x, double y)
{
    Trap(
        "frmRisco", "ListView4_MouseUp", false,
        [&] {
            if (Button == ui::vbRightButton && FrmMenus &&
                !modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0088"))
                PopupMenu(FrmMenus->mnBem);
            ItemClicked = 0;
            return true;
        },
        [&] { return ErrorText(); });
}

void frmRisco::ListView4_ColumnClick(ui::ColumnHeader& ColumnHeader)
{
    ListView4.SetSortKey(ColumnHeader.Index() - 1);
    ListView4.SetSortOrder(ui::lvwAscending);
    ListView4.SetSorted(true);
}

void frmRisco::mnBem_Click()
{
    Trap(
        "frmRisco", "mnBem_Click", false,
        [&] {
            if (!FrmMenus) return false;
            ui::ListItem* selected = ListView4.SelectedItem();
            const bool rows = ListView4.ListItems().Count() > 0;
            if (!rows || ItemClicked == 0) {
                FrmMenus->mnEliminar.SetEnabled(false);
                FrmMenus->mnDefinido.SetEnabled(false);
            } else {
                FrmMenus->mnEliminar.SetEnabled(true);
                FrmMenus->mnDefinido.SetEnabled(!(selected && selected->Text().find("[Predefinido]") != std::string::npos));
            }
            return true;
        },
        [&] { return ErrorText() + " | Apolice_no = "; });
}

void frmRisco::mnDefinido_Click()
{
    Trap(
        "frmRisco", "mnDefinido_Click", false,
        [&] {
            if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, Apolice_Main_ID, 5, 1)) {
                ui::MsgBox(NoChangeRight, ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
                return false;
            }
            ui::ListItem* selected = ListView4.SelectedItem();
            if (ListView4.ListItems().Count() == 0 || !selected) return false;
            if (!ShownIsHighlighted()) return false;
            if (ui::MsgBox("Deseja definir " + selected->Text() +
                               " como predefinido objecto predefinido para esta apolice?",
                           ui::vbYesNo | ui::vbQuestion, "Objecto Predefinido") != ui::vbYes)
                return false;
            {
                // Both or neither: the term never loses its default link halfway.
                db::Transaction tx(Data.SqlServer(), db::Transaction::JoinOrBegin, "frmRisco::mnDefinido_Click");
                Data.SqlServer().Execute("UPDATE tbClientes_Rarireze_Bem_Links SET predefinido=0 WHERE apolice_id=" +
                                         std::to_string(Apolice_ID));
                Data.SqlServer().Execute("UPDATE tbClientes_Rarireze_Bem_Links SET predefinido=1 WHERE apolice_link_id =" +
                                         std::to_string(LinkOf(*selected)));
                tx.Commit();
            }
            Fill_Bens(0);
            HasSaved = true;
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
