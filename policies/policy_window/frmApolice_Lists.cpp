// The lists of the policy window: premium receipts, refunds, claim receipts (one row builder each,
// rows read back by position by the panes and commands) and the contract's amendments; the panes'
// show calls that read those rows.
#include "policies/policy_window/frmApolice.h"

#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modHighlighted.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/policy_window/ListRowWriter.h"
#include "policies/policy_window/logic/ListsRows.h"
#include "policies/receipts/logic/ReceiptPaneRules.h"
#include "platform/core/Strings.h"

#include <unordered_map>

using core::Variant;
using policies::policy_window::ListRow;
using policies::policy_window::ReceiptList;

namespace policies {

namespace {

bool Probe(ui::Window* window) { return modSQLConnection::SQLCheckConnection(Data, window).empty(); }

std::string Decimal(long n) { return std::to_string(n); }

ReceiptList ListOf(int which) { return static_cast<ReceiptList>(which); }

// The receipt id of a list row: the digits after "#"; 0 for a row without a key.
long RowId(const ui::ListItem& item)
{
    const std::string& key = item.Key();
    return key.size() > 1 && core::IsNumeric(Variant(key.substr(1))) ? core::CLng(Variant(key.substr(1))) : 0;
}

bool IsNumber(const std::string& text) { return text != "  " && text != " " && core::IsNumeric(Variant(text)); }

} // namespace

ui::ListItem& AddListRow(ui::ListView& list, const policy_window::ListRow& row)
{
    ui::ListRowData data;
    data.key = row.key;
    data.text = row.text;
    data.smallIcon = row.smallIcon;
    data.tag = row.tag;
    data.subItems = row.subItems;
    if (row.highlight) data.foreColor = ui::vbHighlight;
    data.bold = row.bold;
    data.boldSubItems = row.boldSubItems;
    return list.ListItems().Add(data);
}

int frmApolice::WireLists()
{
    ListView1.ItemClick = [this](ui::ListItem& item) {
        ReceiptListClick(static_cast<int>(ReceiptList::Premios), item);
    };
    ListView3.ItemClick = [this](ui::ListItem& item) {
        ReceiptListClick(static_cast<int>(ReceiptList::Estornos), item);
    };
    ListView5.ItemClick = [this](ui::ListItem& item) {
        ReceiptListClick(static_cast<int>(ReceiptList::Sinistros), item);
    };
    // What the receipt savers call after a save.
    Recibos.Fill_Recibos = [this] { Fill_Recibos(); };
    Recibos.Fill_Estornos = [this] { Fill_Estornos(); };
    Recibos.Fill_Sinistros = [this] { Fill_Sinistros(); };
    Recibos.Fill_Totais = [this] { Fill_Totais(); };
    Recibos.ShowRecibo = [this](long index) { ShowRecibo(index); };
    Recibos.ShowEstorno = [this](long index) { ShowEstorno(index); };
    Recibos.ShowSinistro = [this](long index) { ShowSinistro(index); };
    return 1;
}

bool frmApolice::KeepTypedReceipt(ui::ListView& list, bool& isNew, const char* line)
{
    if (!isNew) return false;
    bool typed = false;
    for (int i = 1; i <= list.ListItems().Count() && !typed; ++i)
        typed = list.ListItems()(i).Key().empty();
    if (!typed) return false;
    // The receipt being typed goes with the rebuild only when the user says so.
    const ReceiptPane pane = &list == &ListView1   ? ReceiptPane::Premio
                             : &list == &ListView3 ? ReceiptPane::Estorno
                                                   : ReceiptPane::Sinistro;
    const int answer = ui::MsgBox(std::string(line) + "\n\r\n\rDeseja gravar as alterações efectuadas?",
                                  ui::vbYesNoCancel + ui::vbQuestion, Caption());
    if (answer == ui::vbCancel) return true;
    if (answer == ui::vbYes) {
        Gravar();
        return isNew;
    }
    // Given up whichever page is in front; the rebuild shows the list again.
    DropReceiptEdit(pane, false);
    return false;
}

void frmApolice::ApplyEmptyListCommands(int which)
{
    for (const auto& c : policy_window::EmptyListCommands(ListOf(which))) {
        if (c.menuItem) {
            if (ui::Menu* item = menus_ ? menus_->Item(c.name) : nullptr) item->SetEnabled(c.enabled);
        } else {
            Toolbar1.Buttons()(c.name).SetEnabled(c.enabled);
        }
    }
}

void frmApolice::FillReceiptList(int which, ui::ListView& list, const std::string& sql)
{
    db::Recordset rs(Data.SqlServer(), sql);
    if (rs.EOF()) ApplyEmptyListCommands(which);
    // Each column found by name once, not once a row: a term of hundreds of receipts reads dozens
    // of columns a row.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, db::Field*, Hash, std::equal_to<>> fields;
    const policy_window::RecordReader record = [&](std::string_view column) {
        auto found = fields.find(column);
        if (found == fields.end()) found = fields.emplace(std::string(column), &rs[std::string(column)]).first;
        return found->second->Value();
    };
    for (; !rs.EOF(); rs.MoveNext())
        AddListRow(list, policy_window::ReceiptRow(ListOf(which), record));
    // A receipt no longer listed (deleted, or of the term shown before) is shown by no pane.
    if (std::optional<std::string>& shown = shownReceipt_[which]) {
        bool listed = false;
        for (int i = 1; i <= list.ListItems().Count() && !listed; ++i)
            listed = list.ListItems()(i).Key() == *shown;
        if (!listed) shown.reset();
    }
    LoadedReceipts[std::size_t(which)].Load(Data.SqlServer(), "apolice_id", Apolice_ID);
    ShowListHints(which, list.ListItems().Count() == 0);
}

void frmApolice::ShowListHints(int which, bool visible)
{
    ui::Label* const hints[3][3] = {
        {&Label69, &Label67, &Label68}, {&Label10, &Label5, &Label9}, {&Label42, &Label44, &Label43}};
    for (ui::Label* hint : hints[which])
        hint->SetVisible(visible);
}

void frmApolice::Fill_Recibos()
{
    Trap(
        "frmApolice", "Fill_Recibos", false,
        [&] {
            if (KeepTypedReceipt(ListView1, RcNew, "Foram feitas alterações ao recibo de prémio.")) return false;
            Frame_Devolucao.SetVisible(false);
            ListView1.ListItems().Clear();
            if (!Probe(this)) return false;
            FillReceiptList(
                static_cast<int>(ReceiptList::Premios), ListView1,
                "SELECT recibo_id, tipo_id, data_vencimento, p_pagamentos, p_directo, recibo_no, premio_total, "
                "data_emissao, data_resolucao, data_fim, guia_no, comissao_m, comissao_m_perc, comissao_c, "
                "comissao_c_perc, comissao, data_inicio, premio_total, data_vencimento, pcontas, num_prestacoes, "
                "total_divida, comissao_cr, comissao_cr_perc, data_devolucao, motivo_devolucao, premio_simples, "
                "premio_comercial, created_date, data_pag_ult, p_directo_data, p_directo_efectuado, icon, "
                "created_by, recibo_verified, recibo_verified_by, recibo_verified_date, recibo_comercial_verified, "
                "recibo_comercial_verified_by, recibo_comercial_verified_date, tipo_premio_id, doc_id, "
                "data_liquidacao, data_pre_liquidacao FROM vwClientes_Recibos WHERE (tipo_id = 1 or tipo_id = 2 "
                "or tipo_id = 4 or tipo_id = 6) AND apolice_id=" +
                    Decimal(Apolice_ID) + " ORDER BY data_inicio");
            RcNew = false;
            RcChanged = false;

            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::Fill_Estornos()
{
    Trap(
        "frmApolice", "Fill_Estornos", false,
        [&] {
            if (KeepTypedReceipt(ListView3, EsNew, "Foram feitas alterações ao recibo de estorno.")) return false;
            Frame_Devolucao.SetVisible(false);
            if (!Probe(this)) return false;
            ListView3.ListItems().Clear();
            FillReceiptList(
                static_cast<int>(ReceiptList::Estornos), ListView3,
                "SELECT icon, recibo_id, data_emissao, tipo_id, recibo_no, premio_total, guia_no, comissao_cr, "
                "comissao_cr_perc, pcontas, motivo, p_directo, motivo_devolucao, tipo_pag_devolucao, pp_data_inicio, "
                "pp_modo_pag, p_directo_num, pp_valor, premio_simples, premio_comercial, comissao_m, comissao_m_perc, "
                "comissao_c, comissao_c_perc, comissao, created_date, p_directo_data, p_directo_efectuado, "
                "data_inicio, data_fim, recibo_verified, recibo_verified_by, recibo_verified_date, "
                "recibo_comercial_verified, recibo_comercial_verified_by, recibo_comercial_verified_date, created_by, "
                "doc_id, data_devolucao, data_liquidacao, data_pre_liquidacao FROM vwClientes_Recibos WHERE "
                "(tipo_id = 3 or tipo_id=7) AND apolice_id = " +
                    Decimal(Apolice_ID) + " ORDER BY data_emissao");
            EsNew = false;
            EsChanged = false;

            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::Fill_Sinistros()
{
    Trap(
        "frmApolice", "Fill_Sinistros", false,
        [&] {
            if (KeepTypedReceipt(ListView5, SnNew, "Foram feitas alterações ao recibo de sinistro.")) return false;
            if (!Probe(this)) return false;
            Frame_Devolucao.SetVisible(false);
            ListView5.ListItems().Clear();
            FillReceiptList(static_cast<int>(ReceiptList::Sinistros), ListView5,
                            "SELECT * FROM vwClientes_Recibos WHERE (tipo_id = 5 or tipo_id=8 or tipo_id=9 or "
                            "tipo_id=10) AND apolice_id=" +
                                Decimal(Apolice_ID) + " ORDER BY data_inicio");
            SnNew = false;
            Recibos.SnChanged = false;

            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::Fill_Actas()
{
    Trap(
        "frmApolice", "Fill_Actas", false,
        [&] {
            if (!Probe(this)) return false;
            ListView6.ListItems().Clear();
            // The terms of the contract as a subquery: a contract without terms lists nothing.
            db::Recordset rs(Data.SqlServer(),
                             "SELECT tbClientes_Rarireze_Actas.*, tbClientes_Rarireze_Actas_Estados.descrit as estado, "
                             "tbClientes_Rarireze.apolice_no FROM tbClientes_Rarireze_Actas LEFT JOIN "
                             "tbClientes_Rarireze_Actas_Estados ON tbClientes_Rarireze_Actas.estado_id = "
                             "tbClientes_Rarireze_Actas_Estados.estado_id LEFT JOIN tbClientes_Rarireze ON "
                             "tbClientes_Rarireze_Actas.apolice_id = tbClientes_Rarireze.apolice_id WHERE "
                             "tbClientes_Rarireze_Actas.apolice_id IN " +
                                 policy_window::ContractTerms(Apolice_Main_ID) + " ORDER BY acta_id",
                             db::adOpenStatic, db::adLockPessimistic);
            const policy_window::RecordReader record = [&](std::string_view column) {
                return rs[std::string(column)].Value();
            };
            for (; !rs.EOF(); rs.MoveNext())
                AddListRow(ListView6, policy_window::ActaRow(record));

            return true;
        },
        [&] { return ErrorText(); });
}

// ---- the panes' show calls: the receipt's fields from its row, by position

void frmApolice::ShowRecibo(long Index) { ShowListPane(static_cast<int>(ReceiptList::Premios), Index); }
void frmApolice::ShowEstorno(long Index) { ShowListPane(static_cast<int>(ReceiptList::Estornos), Index); }
void frmApolice::ShowSinistro(long Index) { ShowListPane(static_cast<int>(ReceiptList::Sinistros), Index); }

void frmApolice::ReceiptListClick(int which, ui::ListItem& item)
{
    static const char* const names[] = {"ListView1_ItemClick", "ListView3_ItemClick", "ListView5_ItemClick"};
    static const char* const lines[] = {"Foram feitas alterações ao recibo de prémio.",
                                        "Foram feitas alterações ao registo de estornos.",
                                        "Foram feitas alterações ao registo de sinistros."};
    const ReceiptPane pane = static_cast<ReceiptPane>(which);
    ui::ListView& list = which == 0 ? ListView1 : which == 1 ? ListView3 : ListView5;
    const bool fresh = which == 0 ? RcNew : which == 1 ? EsNew : SnNew;
    const std::string clicked = item.Key();
    const int index = item.Index();
    Trap(
        "frmApolice", names[which], false,
        [&] {
            const std::optional<std::string>& shown = shownReceipt_[which];
            // What is left unsaved: an edit of the pane, or the receipt being typed when it is the one shown.
            if (!ReceiptPending(pane) && !(fresh && shown && shown->empty())) return ShowListPane(which, index), true;
            // The pane already shows that row, with its edit.
            if (shown && *shown == clicked) return true;
            // The row being left: the one the pane shows, the receipt being typed when it has no key.
            const auto left = [&]() -> ui::ListItem* {
                if (!shown) return nullptr;
                for (int i = list.ListItems().Count(); i >= 1; --i)
                    if (list.ListItems()(i).Key() == *shown) return &list.ListItems()(i);
                return nullptr;
            };
            const int answer = ui::MsgBox(std::string(lines[which]) + "\n\r\n\rDeseja gravar as alterações efectuadas?",
                                          ui::vbYesNoCancel + ui::vbQuestion, Caption());
            if (answer == ui::vbCancel) {
                list.SetSelectedItem(left());
                return false;
            }
            if (answer == ui::vbYes) {
                // The save writes the receipt selected in the pane's list: the one being left.
                list.SetSelectedItem(left());
                Gravar();
                if (ReceiptPending(pane)) return false;
            } else {
                DropReceiptEdit(pane, false);
            }
            // The save or the drop may have rebuilt the list: the clicked row is found again by its key.
            if (clicked.empty() || !list.ListItems().Exists(clicked)) return true;
            ui::ListItem& row = list.ListItems()(clicked);
            list.SetSelectedItem(&row);
            ShowListPane(which, row.Index());
            return true;
        },
        [&] { return ErrorText(); });
}

bool frmApolice::ShownReceiptIsHighlighted(int which)
{
    const std::optional<std::string>& shown = shownReceipt_[which];
    if (!shown) return true;
    ui::ListView& list = which == 0 ? ListView1 : which == 1 ? ListView3 : ListView5;
    const auto name = [](const ui::ListItem& row) {
        return row.Key().empty() ? std::string("recibo novo") : "recibo " + row.SubItems(1);
    };
    std::string held = "recibo novo";
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        if (list.ListItems()(i).Key() == *shown) held = name(list.ListItems()(i));
    return modHighlighted::IsHighlighted(list, *shown, held, name, Caption());
}

void frmApolice::ShowListPane(int which, long Index)
{
    static const char* const names[] = {"ShowRecibo", "ShowEstorno", "ShowSinistro"};
    Trap(
        "frmApolice", names[which], false,
        [&] {
            const ReceiptList kind = ListOf(which);
            // What every pane has alike: its list, its frame, its series label, its scan button and
            // whether it holds a receipt not yet saved.
            struct Pane
            {
                ui::ListView& list;
                ui::Frame& frame;
                ui::Label& serie;
                ui::Toolbar& scan;
                bool fresh;
            };
            const Pane pane = kind == ReceiptList::Premios    ? Pane{ListView1, Frame2, rcSerie, Toolbar7, RcNew}
                              : kind == ReceiptList::Estornos ? Pane{ListView3, Frame3, EsSerie, Toolbar9, EsNew}
                                                              : Pane{ListView5, Frame10, SnSerie, Toolbar8, SnNew};
            ui::ListView& list = pane.list;
            if (Index < 1 || Index > list.ListItems().Count()) return false;
            ui::ListItem& row = list.ListItems()(static_cast<int>(Index));
            const auto sub = [&](int i) { return row.SubItems(i); };
            const auto text = [&](ui::TextBox& box, int i) {
                const std::string t = sub(i);
                box.SetText(t == "  " || t == " " ? "" : t);
            };
            const auto date = [&](ui::MaskEdBox& box, int i) {
                const std::string t = sub(i);
                modControls::SetControlValue(
                    box, core::IsDate(Variant(t)) ? Variant(core::CDate(Variant(t))) : Variant::Null(), 0);
            };
            const auto amount = [&](ui::TextBox& box, int i) {
                const std::string t = sub(i);
                modControls::SetControlValue(box, IsNumber(t) ? Variant(core::CCur(Variant(t))) : Variant::Null(), 4);
            };
            // A rate is kept as its fraction in the tag and shown as a percentage.
            const auto rate = [&](ui::TextBox& box, int i) {
                const std::string t = sub(i);
                if (!IsNumber(t)) return modControls::SetControlValue(box, Variant::Null(), 0);
                const Variant fraction(core::CDbl(Variant(t)));
                box.SetTag(core::CStr(fraction));
                box.SetText(core::Format(fraction, "00.00 %"));
            };
            const auto document = [&](ui::Toolbar& bar) {
                const std::string id = sub(37);
                const bool filed = !id.empty() && id != " ";
                bar.Buttons()(1).SetImage(filed ? 2 : 1);
                bar.SetTag(filed ? id : "");
            };
            // Returned premiums, refunds and indemnities carry tag 8, returned reimbursements 11.
            const bool returned = row.Tag() == "8" || row.Tag() == "11";
            // The pane's own change handlers leave the change flags alone meanwhile.
            struct Showing
            {
                bool& flag;
                ~Showing() { flag = false; }
            } showing{Recibos.ShowInProgress};
            showing.flag = true;
            CurrentRecibo_ID = RowId(row);
            shownReceipt_[which] = row.Key();
            LockReturnedPane(which, false);
            if (kind != ReceiptList::Sinistros) PercentageLockOnShow(*this, kind == ReceiptList::Estornos, true);
            switch (kind) {
            case ReceiptList::Premios:
                text(RcRecibo_No, 1);
                date(RcData_Emissao, 3);
                date(RcData_Resolucao, 4);
                date(RcData_Fim, 5);
                text(RcGuia_No, 6);
                amount(RcComissao_m, 7);
                rate(RcComissao_m_Perc, 8);
                amount(RcComissao_c, 9);
                rate(RcComissao_c_Perc, 10);
                amount(RcComissao, 11);
                date(RcData_Inicio, 12);
                amount(RcPremio_Total, 13);
                date(RcData_Vencimento, 14);
                amount(RcComissao_cr, 19);
                rate(RcComissao_cr_Perc, 20);
                amount(RcPremio_Simples, 23);
                amount(RcPremio_Comercial, 24);
                ShowVerification(*this, RcRecibo_Verified, RcRecibo_Comercial_Verified, row, CurrentRecibo_ID, pane.fresh);
                // A provisional receipt keeps the number all provisional receipts carry.
                if (row.Tag() == "6" || row.Tag() == "7") {
                    RcRecibo_No.SetLocked(true);
                    RcRecibo_No.SetBackColor(ui::vbButtonFace);
                }
                break;
            case ReceiptList::Estornos:
                text(EsRecibo_No, 1);
                date(EsData_Emissao, 3);
                text(EsGuia_No, 4);
                amount(EsComissao_cr, 5);
                rate(EsComissao_cr_Perc, 6);
                amount(EsPremio_Total, 7);
                EsMotivo_Estorno.SetText(sub(9) == "  " ? "" : sub(9));
                amount(EsPremio_Simples, 18);
                amount(EsPremio_Comercial, 19);
                amount(EsComissao_m, 20);
                rate(EsComissao_m_Perc, 21);
                amount(EsComissao_c, 22);
                rate(EsComissao_c_Perc, 23);
                amount(EsComissao, 24);
                date(EsData_Inicio, 28);
                date(EsData_Fim, 29);
                // A refund settled with the insurer is not edited again; a new one always is.
                {
                    std::string mark = sub(8);
                    std::erase(mark, ' ');
                    EstornoSetEnabled(pane.fresh || mark.empty() || mark == "0");
                }
                ShowVerification(*this, EsRecibo_Verified, EsRecibo_Comercial_Verified, row, CurrentRecibo_ID, pane.fresh);
                break;
            case ReceiptList::Sinistros:
                SetClaimCaptions(row.Tag() == "10" || row.Tag() == "11");
                date(SnData_Emissao, 3);
                text(SnRecibo_No, 1);
                text(SnGuia_No, 4);
                amount(SnValor, 7);
                SnMotivo_Sinistro.SetText(sub(9) == "  " ? "" : sub(9));
                {
                    // The claim process by its id; none for a receipt of no process.
                    const std::string sinistro = core::Trim(sub(20));
                    int chosen = -1;
                    if (!sinistro.empty() && core::IsNumeric(Variant(sinistro)))
                        for (int i = 0; i < SnProcessoNo.ListCount() && chosen == -1; ++i)
                            if (SnProcessoNo.ItemData(i) == core::CLng(Variant(sinistro))) chosen = i;
                    SnProcessoNo.SetListIndex(chosen);
                }
                // A claim receipt settled with the insurer is not edited again; a new one always is.
                LockReturnedPane(which, !pane.fresh && receipts::IsSettled(sub(8)));
                ShowVerification(*this, SnRecibo_Verified, SnRecibo_Comercial_Verified, row, CurrentRecibo_ID, pane.fresh);
                break;
            }
            // The state caption, which opens the receipt's settlement: for saved receipts and new claims.
            {
                ui::Label& state = kind == ReceiptList::Premios    ? PContas
                                   : kind == ReceiptList::Estornos ? EsPContas
                                                                   : SnPContas;
                const receipts::PaneKind paneKind = kind == ReceiptList::Premios    ? receipts::PaneKind::Premio
                                                    : kind == ReceiptList::Estornos ? receipts::PaneKind::Estorno
                                                                                    : receipts::PaneKind::Sinistro;
                const int settlementColumn = kind == ReceiptList::Premios ? 15 : 8;
                std::string caption;
                if (pane.fresh && kind == ReceiptList::Sinistros)
                    caption = receipts::NewClaimCaption(row.Tag() == "10" || row.Tag() == "11");
                else if (!pane.fresh)
                    caption = receipts::StateCaption(paneKind, row.SmallIcon(), sub(settlementColumn),
                                                     kind == ReceiptList::Premios ? sub(36) : std::string());
                state.SetCaption(caption);
                state.SetVisible(!caption.empty());
            }
            // The series label carries the receipt's id; a receipt not yet saved has none to show.
            pane.serie.SetTag(std::to_string(CurrentRecibo_ID));
            pane.serie.SetVisible(!pane.fresh);
            // The premium's collection link belongs to a stored receipt: a receipt being entered hid
            // it, and a user restricted from collections never sees it.
            if (kind == ReceiptList::Premios)
                Label98.SetVisible(!pane.fresh &&
                                   !modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0085"));
            document(pane.scan);
            pane.frame.SetVisible(true);
            if (kind != ReceiptList::Sinistros) PercentageLockOnShow(*this, kind == ReceiptList::Estornos, false);
            // The pane takes the place of the hints shown while the list had nothing to show.
            ShowListHints(which, false);
            // A returned receipt shows its return date and reason.
            Frame_Devolucao.SetVisible(returned);
            if (returned) {
                const int d = kind == ReceiptList::Premios ? 21 : 11;
                date(FXData_Devolucao, d);
                FXMotivo_Devolucao.SetText(sub(d + 1) == "  " ? "" : sub(d + 1));
                LockReturnedPane(which, true);
            }
            // The commands an empty list turned off act on a stored receipt shown. A receipt still
            // being entered (its row has no key yet) has nothing stored to act on, and no second one
            // is started meanwhile.
            const bool stored = !row.Key().empty();
            for (const auto& c : policy_window::EmptyListCommands(kind)) {
                // The provisional receipts' list starts none in the pane.
                if (c.name == std::string("mnProvisorios")) continue;
                const bool usable = stored;
                if (c.menuItem) {
                    if (ui::Menu* item = menus_ ? menus_->Item(c.name) : nullptr) item->SetEnabled(usable);
                } else {
                    Toolbar1.Buttons()(c.name).SetEnabled(usable);
                }
            }
            if (kind == ReceiptList::Sinistros)
                if (ui::Menu* item = menus_ ? menus_->Item("mnReembolso") : nullptr) item->SetEnabled(stored);
            // What is still to settle belongs to a stored receipt.
            using Controls = std::vector<ui::Control*>;
            const Controls toSettle = kind == ReceiptList::Premios     ? Controls{&RcPlanoPrestacao, &RcPorLiquidar}
                                      : kind == ReceiptList::Sinistros ? Controls{&LbPorLiquidar, &SnPorLiquidar}
                                                                       : Controls{};
            for (ui::Control* c : toSettle)
                c->SetVisible(stored);
            // The move to another annual term offers the contract's terms as they are now.
            if (kind == ReceiptList::Premios) SetMenuAnuidadesPremios();
            else if (kind == ReceiptList::Estornos) SetMenuAnuidadesEstornos();
            else SetMenuAnuidadesSinistro();

            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
