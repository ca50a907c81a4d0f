// The payroll sheets of a variable-premium object: the term's twelve months, the sheets registered
// and opened through the document archive, the payroll amounts, and the effective and adjustment
// capitals. Unlike the rest of the window, the grid writes at once.
#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "policies/documents/modGetDocID.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/risks/frmRisco.h"
#include "policies/risks/logic/PayrollLogic.h"

using core::Variant;

namespace policies {

namespace {

constexpr const char* NoChangeRight =
    "Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do sistema para que este lhe "
    "estabeleça as permissões necessárias.";
constexpr const char* EuroMask = "€ #,##0.00;€ -#,##0.00";

std::string Text(const Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : core::CStr(v); }

bool HasSheet(const ui::ListItem& item) { return !core::Trim(item.SubItemTag(2)).empty(); }

// The month's name from the row's tag.
std::string NameOf(const ui::ListItem& item) { return risks::MonthName(core::CLng(Variant(item.Tag()))); }

// The month of a row in SQL: the year and month the fill wrote, read back as numbers.
std::string MonthWhere(const ui::ListItem& item)
{
    return " AND ano = " + std::to_string(core::CLng(Variant(item.Text()))) +
           " AND mes = " + std::to_string(core::CLng(Variant(item.Tag())));
}

void Look(ui::ListItem& item, bool sheet)
{
    const ui::Color color = sheet ? ui::vb3DDKShadow : ui::vbWindowText;
    item.SetForeColor(color);
    item.SetSubItemForeColor(1, color);
    item.SetSubItemForeColor(3, color);
    item.SetSubItemBold(2, sheet);
    item.SetSubItemBold(4, sheet);
}

// The texts of a sheet row on its month: file name and document id, date and amount.
void SheetTexts(ui::ListItem& item, db::Recordset& rs)
{
    item.SetSubItems(2, Text(rs["filename"].Value()));
    item.SetSubItemTag(2, Text(rs["doc_folha_ferias_id"].Value()));
    const Variant data = rs["data"].Value();
    item.SetSubItems(3, data.IsNull() ? " " : core::Format(data, "dd-mm-yyyy"));
    const Variant massa = rs["massa_salarial"].Value();
    item.SetSubItems(4, massa.IsNull() ? " " : core::Format(Variant(core::CCur(massa)), EuroMask));
}

bool Complete(db::Recordset& rs)
{
    return !rs.EOF() && !rs["doc_folha_ferias_id"].Value().IsNull() && !rs["filename"].Value().IsNull() &&
           !rs["doc_id"].Value().IsNull();
}

} // namespace

void frmRisco::WirePayroll()
{
    ImageList3.Add("", ui::IconPath("calendar"));
    ImageList3.Add("", ui::IconPath("scan"));
    ListView1.SetSmallIcons(&ImageList3);
    ListView1.SetHideSelection(false);
    ListView1.ItemCheck = [this](ui::ListItem& item) { ListView1_ItemCheck(item); };
    ListView1.MouseUp = [this](int button, int shift, double x, double y) { ListView1_MouseUp(button, shift, x, y); };
    ListView1.DblClick = [this] { ListView1_DblClick(); };
    // The year is never edited in place.
    ListView1.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    for (ui::TextBox* box : {&FXAcerto, dynamic_cast<ui::TextBox*>(PanelControl("FX7capital_efetivo"))}) {
        box->SetLocked(true);
        box->SetBackColor(ui::vbButtonFace);
        box->SetAlignment(ui::vbRightJustify);
        box->SetTabStop(false);
    }
    Toolbar2.SetImageList(&ImageList10);
    Toolbar2.Buttons().Add(-1, "btDocumento", "", ui::tbrDefault, 1);
    Toolbar2.SetVisible(false);

    // The forecast: a changed value refills the grid, so that the adjustment follows.
    auto& forecast = dynamic_cast<ui::TextBox&>(*PanelControl("FX7capital_previsional"));
    forecast.GotFocus = [this, &forecast] {
        ValueAtFocus = forecast.Tag();
        FormatInProgress = true;
        modControls::ControlGotFocus(forecast, modControls::cftEuro);
        FormatInProgress = false;
    };
    forecast.LostFocus = [this, &forecast] {
        FormatInProgress = true;
        modControls::ControlLostFocus(forecast, modControls::cftEuro);
        FormatInProgress = false;
        if (forecast.Tag() != ValueAtFocus) Fill_Folha_Ferias();
    };
}

bool frmRisco::MayChangeContract() { return MayChangeContract(Apolice_Main_ID); }

bool frmRisco::MayChangeContract(long apoliceMainId)
{
    if (modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, apoliceMainId, 5, 1)) return true;
    ui::MsgBox(NoChangeRight, ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
    return false;
}

void frmRisco::Fill_Folha_Ferias()
{
    Trap(
        "frmRisco", "Fill_Folha_Ferias", false,
        [&] {
            auto& items = ListView1.ListItems();
            std::string keep;
            if (items.Count() > 0)
                if (const ui::ListItem* selected = ListView1.SelectedItem()) keep = selected->Key();
            db::Connection& cn = Data.SqlServer();
            Variant start;
            {
                db::Recordset rs(cn, "SELECT data_inicio FROM tbClientes_Rarireze WHERE apolice_id = " +
                                         std::to_string(Apolice_ID));
                if (rs.EOF()) return true;
                start = rs["data_inicio"].Value();
            }
            if (start.IsNull() || start.IsEmpty()) return true;
            const core::DateTime first = core::CDate(start);
            const auto months = risks::TermMonths(core::Year(first), core::Month(first));
            // The same twelve months are emptied in place: a refill from the grid's own check event
            // must not delete the row the list is still handling.
            bool same = items.Count() == static_cast<int>(months.size());
            for (size_t i = 0; same && i < months.size(); ++i)
                same = items(static_cast<int>(i) + 1).Text() == std::to_string(months[i].year) &&
                       items(static_cast<int>(i) + 1).Tag() == std::to_string(months[i].month);
            if (same) {
                for (int i = 1; i <= items.Count(); ++i) {
                    ui::ListItem& item = items(i);
                    item.SetSmallIcon(1);
                    item.SetChecked(false);
                    for (int sub = 2; sub <= 4; ++sub) {
                        item.SetSubItems(sub, " ");
                        item.SetSubItemTag(sub, "");
                    }
                    Look(item, false);
                }
            } else {
                items.Clear();
                for (const risks::PayrollMonth& m : months) {
                    ui::ListRowData row;
                    row.key = m.key;
                    row.text = std::to_string(m.year);
                    row.smallIcon = 1;
                    row.tag = std::to_string(m.month);
                    row.subItems = {m.name, " ", " ", " "};
                    items.Add(row);
                }
            }
            Toolbar2.SetTag("");
            Toolbar2.Buttons()(1).SetImage(1);
            risks::SheetTotals totals;
            {
                db::Recordset rs(
                    cn, "SELECT doc_folha_ferias_id, data, massa_salarial, tbArquivo_Documental.filename, "
                        "tbArquivo_Documental.doc_id, ano, mes FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias LEFT "
                        "JOIN tbArquivo_Documental ON tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias.doc_folha_ferias_id = "
                        "tbArquivo_Documental.doc_id WHERE tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias.bem_id = " +
                            std::to_string(CurrentBem_ID));
                for (; !rs.EOF(); rs.MoveNext()) {
                    if (!Complete(rs) || rs["ano"].Value().IsNull() || rs["mes"].Value().IsNull()) continue;
                    const std::string year = core::CStr(rs["ano"].Value());
                    const std::string month = core::CStr(rs["mes"].Value());
                    ui::ListItem* match = nullptr;
                    for (int i = 1; i <= items.Count() && !match; ++i)
                        if (items(i).Text() == year && items(i).Tag() == month) match = &items(i);
                    if (!match) continue;
                    SheetTexts(*match, rs);
                    match->SetSmallIcon(2);
                    match->SetChecked(true);
                    Look(*match, true);
                    const Variant massa = rs["massa_salarial"].Value();
                    if (!massa.IsNull())
                        match->SetSubItemTag(4, core::CStr(Variant(core::CCur(core::Round(massa, 2)))));
                    totals.Add(massa);
                }
            }
            auto& efetivo = *PanelControl("FX7capital_efetivo");
            auto& forecast = *PanelControl("FX7capital_previsional");
            FormatInProgress = true;
            modControls::SetControlValue(efetivo, Variant(totals.total), modControls::cftEuro);
            if (!core::Trim(forecast.Tag()).empty())
                modControls::SetControlValue(
                    FXAcerto, Variant(risks::Adjustment(totals.total, core::CCur(Variant(forecast.Tag())), totals.count)),
                    modControls::cftEuro);
            FormatInProgress = false;
            cn.Execute("UPDATE tbClientes_Rarireze_Bem_ATVar SET capital_efetivo = " +
                       modControls::GetControlSQLValue(efetivo, modControls::cftEuro) +
                       " WHERE bem_id = " + std::to_string(CurrentBem_ID));
            if (!keep.empty() && items.Exists(keep)) {
                items(keep).SetSelected(true);
                items(keep).EnsureVisible();
            }
            return true;
        },
        [&] { return ErrorText(); });
    FormatInProgress = false;
}

void frmRisco::ListView1_Massa_Salarial()
{
    Trap(
        "frmRisco", "ListView1_Massa_Salarial", false,
        [&] {
            if (ListView1.ListItems().Count() == 0) return false;
            ui::ListItem* item = ListView1.SelectedItem();
            if (!item || !HasSheet(*item)) return false;
            if (!MayChangeContract()) return false;
            const std::string old = core::Trim(item->SubItemTag(4));
            const std::string answer =
                ui::InputBox("Digite a Massa Salarial para " + NameOf(*item) + " de " + item->Text() + ":",
                             "Massa Salarial", old);
            const auto amount = risks::TypedPayroll(answer);
            if (!amount) return false;
            const auto oldAmount = old.empty() ? std::nullopt : risks::TypedPayroll(old);
            const core::Currency added = risks::PayrollCapital(*amount);
            const core::Currency removed = oldAmount ? risks::PayrollCapital(*oldAmount) : core::Currency();
            db::Connection& cn = Data.SqlServer();
            const std::string bem = std::to_string(CurrentBem_ID);
            {
                // The sheet and the effective capital move together.
                db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmRisco::ListView1_Massa_Salarial");
                cn.Execute("UPDATE tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias SET massa_salarial = " +
                           modData::FormatSQLValue(Variant(*amount), 2) + " WHERE bem_id = " + bem + MonthWhere(*item));
                if (oldAmount)
                    cn.Execute("UPDATE tbClientes_Rarireze_Bem_ATVar SET capital_efetivo = capital_efetivo - " +
                               modData::FormatSQLValue(Variant(removed), 2) + " WHERE bem_id = " + bem);
                cn.Execute("UPDATE tbClientes_Rarireze_Bem_ATVar SET capital_efetivo = capital_efetivo + " +
                           modData::FormatSQLValue(Variant(added), 2) + " WHERE bem_id = " + bem);
                tx.Commit();
            }
            item->SetSubItems(4, core::Format(Variant(added), "#,##0.00"));
            item->SetSubItemTag(4, core::CStr(Variant(*amount)));
            auto& efetivo = *PanelControl("FX7capital_efetivo");
            auto& forecast = *PanelControl("FX7capital_previsional");
            FormatInProgress = true;
            if (!core::Trim(efetivo.Tag()).empty())
                modControls::SetControlValue(efetivo, Variant(core::CCur(Variant(efetivo.Tag())) - removed + added),
                                             modControls::cftEuro);
            long sheets = 0;
            auto& items = ListView1.ListItems();
            for (int i = 1; i <= items.Count(); ++i)
                if (items(i).Checked()) ++sheets;
            if (!core::Trim(forecast.Tag()).empty())
                modControls::SetControlValue(FXAcerto,
                                             Variant(risks::Adjustment(core::CCur(Variant(efetivo.Tag())),
                                                                       core::CCur(Variant(forecast.Tag())), sheets)),
                                             modControls::cftEuro);
            FormatInProgress = false;
            return true;
        },
        [&] { return ErrorText(); });
    FormatInProgress = false;
}

long frmRisco::SheetService(const ui::ListItem& item)
{
    std::string regKey = "Lumeno";
    return modGetDocID::GetDocID(15, CurrentBem_ID, Contacto_ID, "doc_folha_ferias_id",
                                 "Folha de Férias (" + item.Text() + " " + NameOf(item) + ")", Toolbar2, "", this, 0,
                                 regKey, Apolice_Main_ID, MonthWhere(item));
}

bool frmRisco::ShowSheet(ui::ListItem& item)
{
    db::Recordset rs(Data.SqlServer(),
                     "SELECT doc_folha_ferias_id, data, massa_salarial, tbArquivo_Documental.filename, "
                     "tbArquivo_Documental.doc_id FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias LEFT JOIN "
                     "tbArquivo_Documental ON tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias.doc_folha_ferias_id = "
                     "tbArquivo_Documental.doc_id WHERE bem_id = " +
                         std::to_string(CurrentBem_ID) + MonthWhere(item));
    if (!Complete(rs)) return false;
    SheetTexts(item, rs);
    Toolbar2.SetTag(core::CStr(rs["doc_id"].Value()));
    return true;
}

void frmRisco::ListView1_ItemCheck(ui::ListItem& Item)
{
    Trap(
        "frmRisco", "ListView1_ItemCheck", false,
        [&] {
            const bool checked = Item.Checked();
            if (!MayChangeContract()) {
                Item.SetChecked(!checked);
                return false;
            }
            db::Connection& cn = Data.SqlServer();
            const std::string bem = std::to_string(CurrentBem_ID);
            if (!checked) {
                const int answer = ui::MsgBox("Pretende mesmo remover a folha de férias de " + NameOf(Item) + " de " +
                                                  Item.Text() + "?\n\r\n\rFicheiro: " + Item.SubItems(2),
                                              ui::vbYesNo | ui::vbQuestion, "Remover Folha de Férias");
                if (answer != ui::vbYes) {
                    Item.SetChecked(true);
                    return true;
                }
                if (HasSheet(Item))
                    cn.Execute("DELETE FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias WHERE bem_id = " + bem +
                               " AND doc_folha_ferias_id = " +
                               std::to_string(core::CLng(Variant(core::Trim(Item.SubItemTag(2))))));
                Toolbar2.SetTag("");
                Toolbar2.Buttons()(1).SetImage(1);
                // The effective capital, its stored value and the adjustment follow at once.
                Fill_Folha_Ferias();
                return true;
            }
            Item.SetSelected(true);
            Toolbar2.SetTag("");
            Toolbar2.Buttons()(1).SetImage(1);
            if (ShowSheet(Item)) {
                Toolbar2.Buttons()(1).SetImage(2);
                return true;
            }
            const std::string placeholder =
                "DELETE FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias WHERE doc_folha_ferias_id = 0 AND bem_id = " +
                bem + MonthWhere(Item);
            if (!HasSheet(Item)) {
                cn.Execute(placeholder);
                cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (bem_id, doc_folha_ferias_id, ano, "
                           "mes, data, massa_salarial) VALUES (" +
                           bem + ", 0," + std::to_string(core::CLng(Variant(Item.Text()))) + "," +
                           std::to_string(core::CLng(Variant(Item.Tag()))) + ", GETDATE(), 0)");
            }
            const long imported = SheetService(Item);
            if (imported == 0) {
                cn.Execute(placeholder);
                Item.SetChecked(false);
                Toolbar2.SetTag("");
                Toolbar2.Buttons()(1).SetImage(1);
                return true;
            }
            if (core::Trim(Toolbar2.Tag()).empty()) return true;
            if (ShowSheet(Item)) {
                Look(Item, true);
                Toolbar2.SetTag("");
                Toolbar2.Buttons()(1).SetImage(1);
                Item.SetSmallIcon(2);
                Item.SetSelected(true);
                ListView1_Massa_Salarial();
            }
            return true;
        },
        [&] { return ErrorText(); });
}

void frmRisco::ListView1_DblClick()
{
    Trap(
        "frmRisco", "ListView1_DblClick", false,
        [&] {
            if (ListView1.ListItems().Count() == 0) return false;
            ui::ListItem* item = ListView1.SelectedItem();
            if (!item || !HasSheet(*item)) return false;
            const std::string doc = core::Trim(item->SubItemTag(2));
            {
                db::Recordset rs(Data.SqlServer(), "SELECT doc_id FROM tbArquivo_Documental WHERE doc_id = " +
                                                       modData::FormatSQLValue(Variant(doc), 2));
                if (rs.EOF()) return false;
            }
            Toolbar2.Buttons()(1).SetImage(2);
            Toolbar2.SetTag(doc);
            SheetService(*item);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmRisco::ListView1_MouseUp(int Button, int, double x, double y)
{
    Trap(
        "frmRisco", "ListView1_MouseUp", false,
        [&] {
            if (Button != ui::vbRightButton || ListView1.ListItems().Count() == 0) return false;
            if (ui::ListItem* hit = ListView1.HitTest(x, y)) hit->SetSelected(true);
            const ui::ListItem* item = ListView1.SelectedItem();
            if (item && HasSheet(*item) && item->Checked() && FrmMenus) PopupMenu(FrmMenus->mnFolhaFerias);
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
