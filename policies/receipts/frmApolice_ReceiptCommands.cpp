// The commands on a saved receipt: duplicate, return, delete, convert, move, additional premium.
// The window reads its list and header, the commands of modRecibos check and write, and the window
// shows the outcome. Each acts on the receipt its pane shows, and only while its list highlights it:
// a command never takes one receipt from the list and leaves another's edit in the pane.
#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/policy_window/modCode_Window.h"
#include "policies/receipts/logic/ReceiptCommands.h"

namespace policies {

using core::Variant;
using modRecibos::CommandContext;
using modRecibos::ReceiptKind;

namespace rcmd {

bool Probe(frmApolice& w) { return modSQLConnection::SQLCheckConnection(Data, &w).empty(); }

long RowId(const ui::ListItem& item)
{
    const std::string& key = item.Key();
    return key.size() > 1 && core::IsNumeric(Variant(key.substr(1))) ? core::CLng(Variant(key.substr(1))) : 0;
}

void Call(const std::function<void()>& f)
{
    if (f) f();
}

// The term shown and the row selected in the command's list.
CommandContext ContextOf(frmApolice& w, ui::ListView& list, std::function<std::string()> errorText)
{
    CommandContext c;
    c.Apolice_ID = w.Apolice_ID;
    c.Apolice_Main_ID = w.Apolice_Main_ID;
    c.Contacto_ID = w.Contacto_ID;
    const int chosen = w.FXSeguradora_ID.ListIndex();
    c.Seguradora_ID = chosen < 0 ? 0 : w.FXSeguradora_ID.ItemData(chosen);
    c.Apolice_No = w.FXapolice_no.Text();
    c.Caption = w.Caption();
    c.HasRows = list.ListItems().Count() > 0;
    if (const ui::ListItem* row = c.HasRows ? list.SelectedItem() : nullptr) {
        c.RowKey = row->Key();
        c.RowNumber = row->SubItems(1);
        const Variant tag(row->Tag());
        c.RowTag = core::IsNumeric(tag) ? core::CLng(tag) : 0;
    }
    // The header of the term shown follows its new premiums; another term's are only written.
    c.ContractUpdate = [&w](long apolice_id) {
        return modCode::ActualizarContrato(apolice_id, true, apolice_id == w.Apolice_ID ? &w : nullptr);
    };
    c.ErrorText = std::move(errorText);
    return c;
}

// The rebuilt list shows the receipt again, when it is still there.
void Reselect(ui::ListView& list, long id, const std::function<void(long)>& show)
{
    for (int i = 1; i <= list.ListItems().Count(); ++i) {
        ui::ListItem& item = list.ListItems()(i);
        if (RowId(item) != id) continue;
        list.SetSelectedItem(&item);
        item.EnsureVisible();
        if (show) show(item.Index());
        return;
    }
}

std::string Euro(double value) { return core::Format(Variant(value), "€ #,##0.00"); }
std::string Percent(double value) { return core::Format(Variant(value), "00.00 %"); }

void ClearAmount(ui::TextBox& box)
{
    box.SetTag("0");
    box.SetText(Euro(0));
}
void ClearRate(ui::TextBox& box)
{
    box.SetTag("0");
    box.SetText(Percent(0));
}
void ClearDate(ui::MaskEdBox& box) { modControls::SetValueByType(box, modControls::cftDate, Variant(core::NoDate)); }

// The premium pane empty (its period start stays), and its boxes open for typing.
void DetalhesRecibo_Limpar(frmApolice& w)
{
    w.RcRecibo_No.SetText("");
    w.RcGuia_No.SetText("");
    for (ui::TextBox* box : {&w.RcPremio_Comercial, &w.RcPremio_Simples, &w.RcPremio_Total, &w.RcComissao_m,
                             &w.RcComissao_c, &w.RcComissao_cr, &w.RcComissao})
        ClearAmount(*box);
    for (ui::TextBox* box : {&w.RcComissao_m_Perc, &w.RcComissao_c_Perc, &w.RcComissao_cr_Perc})
        ClearRate(*box);
    for (ui::MaskEdBox* box : {&w.RcData_Emissao, &w.RcData_Vencimento, &w.RcData_Resolucao, &w.RcData_Fim})
        ClearDate(*box);
}

void DetalhesRecibo_Enabled(frmApolice& w, bool enabled)
{
    for (ui::TextBox* box : {&w.RcRecibo_No, &w.RcGuia_No, &w.RcPremio_Comercial, &w.RcPremio_Simples,
                             &w.RcPremio_Total, &w.RcComissao_m, &w.RcComissao_c, &w.RcComissao_cr,
                             &w.RcComissao_m_Perc, &w.RcComissao_c_Perc, &w.RcComissao_cr_Perc, &w.RcComissao})
        box->SetLocked(!enabled);
    for (ui::MaskEdBox* box :
         {&w.RcData_Emissao, &w.RcData_Vencimento, &w.RcData_Resolucao, &w.RcData_Inicio, &w.RcData_Fim})
        box->SetEnabled(enabled);
}

// The refund pane empty (its period stays).
void DetalhesEstorno_Limpar(frmApolice& w)
{
    w.EsRecibo_No.SetText("");
    w.EsGuia_No.SetText("");
    for (ui::TextBox* box : {&w.EsPremio_Simples, &w.EsPremio_Comercial, &w.EsPremio_Total, &w.EsComissao_cr,
                             &w.EsComissao_m, &w.EsComissao_c, &w.EsComissao})
        ClearAmount(*box);
    for (ui::TextBox* box : {&w.EsComissao_cr_Perc, &w.EsComissao_m_Perc, &w.EsComissao_c_Perc})
        ClearRate(*box);
    ClearDate(w.EsData_Emissao);
    w.EsMotivo_Estorno.SetText("");
}

core::DateTime DateOf(ui::Control& box)
{
    const Variant d = modControls::GetControlDate(box, modControls::cftDate);
    return d.IsNull() || d.IsEmpty() ? core::NoDate : core::CDate(d);
}

// The boxes of a pane by the receipt column they show.
ui::Control* PaneBox(frmApolice& w, ReceiptKind kind, const std::string& column)
{
    const bool premium = kind == ReceiptKind::Premio;
    const std::pair<const char*, ui::Control*> boxes[] = {
        {"recibo_no", premium ? static_cast<ui::Control*>(&w.RcRecibo_No) : &w.EsRecibo_No},
        {"data_emissao", premium ? static_cast<ui::Control*>(&w.RcData_Emissao) : &w.EsData_Emissao},
        {"data_vencimento", &w.RcData_Vencimento},
        {"data_resolucao", &w.RcData_Resolucao},
        {"premio_simples", premium ? &w.RcPremio_Simples : &w.EsPremio_Simples},
        {"premio_comercial", premium ? &w.RcPremio_Comercial : &w.EsPremio_Comercial},
        {"premio_total", premium ? &w.RcPremio_Total : &w.EsPremio_Total},
        {"guia_no", premium ? &w.RcGuia_No : &w.EsGuia_No},
        {"motivo", &w.EsMotivo_Estorno},
        {"data_inicio", premium ? &w.RcData_Inicio : &w.EsData_Inicio},
        {"data_fim", premium ? &w.RcData_Fim : &w.EsData_Fim},
        {"comissao_c", premium ? &w.RcComissao_c : &w.EsComissao_c},
        {"comissao_c_perc", premium ? &w.RcComissao_c_Perc : &w.EsComissao_c_Perc},
        {"comissao_m", premium ? &w.RcComissao_m : &w.EsComissao_m},
        {"comissao_m_perc", premium ? &w.RcComissao_m_Perc : &w.EsComissao_m_Perc},
        {"comissao_cr", premium ? &w.RcComissao_cr : &w.EsComissao_cr},
        {"comissao_cr_perc", premium ? &w.RcComissao_cr_Perc : &w.EsComissao_cr_Perc},
        {"comissao", premium ? &w.RcComissao : &w.EsComissao},
    };
    for (const auto& [name, box] : boxes)
        if (column == name) return box;
    return nullptr;
}

// Copies the model receipt into the pane, appends its keyless row, selects and shows it.
void DuplicateInto(frmApolice& w, ReceiptKind kind, long id)
{
    const bool premium = kind == ReceiptKind::Premio;
    {
        db::Recordset rs(Data.SqlServer(),
                         "SELECT * FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + std::to_string(id));
        if (!rs.EOF()) {
            for (const std::string& column : modRecibos::CopyColumns(kind))
                modControls::SetControlValue(*PaneBox(w, kind, column), rs[column].Value(), modControls::cftGeneral);
            for (const char* column : {"premio_simples", "premio_comercial", "premio_total"})
                modControls::FormatControlText(*PaneBox(w, kind, column), modControls::cftEuro);
        }
    }
    modRecibos::CopyPane p;
    p.User = Data.strCurrentUser;
    if (premium) {
        p.Recibo_No = w.RcRecibo_No.Text();
        p.Guia_No = w.RcGuia_No.Text();
        p.Premio_Total_Text = w.RcPremio_Total.Text();
        p.Premio_Simples = w.RcPremio_Simples.Tag();
        p.Premio_Comercial = w.RcPremio_Comercial.Tag();
        p.Premio_Total = w.RcPremio_Total.Tag();
        p.Comissao_m = w.RcComissao_m.Tag();
        p.Comissao_m_Perc = w.RcComissao_m_Perc.Tag();
        p.Comissao_c = w.RcComissao_c.Tag();
        p.Comissao_c_Perc = w.RcComissao_c_Perc.Tag();
        p.Comissao_cr = w.RcComissao_cr.Tag();
        p.Comissao_cr_Perc = w.RcComissao_cr_Perc.Tag();
        p.Comissao = w.RcComissao.Tag();
        p.Data_Emissao = DateOf(w.RcData_Emissao);
        p.Data_Vencimento = DateOf(w.RcData_Vencimento);
        p.Data_Resolucao = DateOf(w.RcData_Resolucao);
        p.Data_Inicio = DateOf(w.RcData_Inicio);
        p.Data_Fim = DateOf(w.RcData_Fim);
        const int place = w.FXLocal_Pagamento_id.ListIndex();
        p.Directo = place >= 0 && w.FXLocal_Pagamento_id.ItemData(place) != 1;
    } else {
        p.Recibo_No = w.EsRecibo_No.Text();
        p.Guia_No = w.EsGuia_No.Text();
        p.Motivo = w.EsMotivo_Estorno.Text();
        p.Premio_Total_Text = w.EsPremio_Total.Text();
        p.Premio_Simples = w.EsPremio_Simples.Tag();
        p.Premio_Comercial = w.EsPremio_Comercial.Tag();
        p.Premio_Total = w.EsPremio_Total.Tag();
        p.Comissao_m = w.EsComissao_m.Tag();
        p.Comissao_m_Perc = w.EsComissao_m_Perc.Tag();
        p.Comissao_c = w.EsComissao_c.Tag();
        p.Comissao_c_Perc = w.EsComissao_c_Perc.Tag();
        p.Comissao_cr = w.EsComissao_cr.Tag();
        p.Comissao_cr_Perc = w.EsComissao_cr_Perc.Tag();
        p.Comissao = w.EsComissao.Tag();
        p.Data_Emissao = DateOf(w.EsData_Emissao);
        p.Data_Inicio = DateOf(w.EsData_Inicio);
        p.Data_Fim = DateOf(w.EsData_Fim);
    }
    const modRecibos::CopyRow copy = modRecibos::DuplicateRow(kind, p);
    ui::ListView& list = premium ? w.ListView1 : w.ListView3;
    ui::ListItem& row = list.ListItems().Add(-1, "", copy.Text, 0, copy.SmallIcon);
    row.SetTag(copy.Tag);
    for (std::size_t i = 0; i < copy.SubItems.size(); ++i)
        row.SetSubItems(static_cast<int>(i + 1), copy.SubItems[i]);
    const int last = list.ListItems().Count();
    ui::ListItem& shown = list.ListItems()(last);
    list.SetSelectedItem(&shown);
    shown.EnsureVisible();
    if (premium) {
        Call([&] { if (w.Recibos.ShowRecibo) w.Recibos.ShowRecibo(last); });
        w.SetRecibo_Changed(true);
    } else {
        Call([&] { if (w.Recibos.ShowEstorno) w.Recibos.ShowEstorno(last); });
        w.SetEstorno_Changed(true);
    }
}

const std::string PremiumRight = "Não tem permissões para criar ou alterar recibos de prémios, contacte o administrador "
                                 "do sistema para que este lhe estabeleça as permissões necessárias.";
const std::string RefundRight = "Não tem permissões para criar ou alterar recibos de estorno, contacte o administrador "
                                "do sistema para que este lhe estabeleça as permissões necessárias.";
const char* NoModel = "Não é possível duplicar um recibo sem indicar primeiro um recibo modelo.";

bool Holds(const char* code) { return modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, code); }
void Refuse(const std::string& text)
{
    ui::MsgBox(text, ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
}

// Before a move reloads the window: its unsaved changes are saved, dropped or the move is called off,
// as the user answers. True to go on.
bool SettlePending(frmApolice& w)
{
    const char* line = nullptr;
    if (w.Changed())
        line = "Foram feitas alterações a esta apólice.";
    else if (w.Recibo_Changed() || w.Recibo_Changed_Devolucao())
        line = "Foram feitas alterações ao recibo de prémio.";
    else if (w.Estorno_Changed() || w.Estorno_Changed_Devolucao())
        line = "Foram feitas alterações ao registo de estornos.";
    else if (w.Sinistro_Changed() || w.Sinistro_Changed_Devolucao())
        line = "Foram feitas alterações ao registo de sinistros.";
    else if (w.Cobert_Changed() || w.Permition_Changed())
        line = "Foram feitas alterações a esta apólice.";
    if (!line) return true;
    const int answer = ui::MsgBox(std::string(line) + "\n\r\n\rDeseja gravar as alterações efectuadas?",
                                  ui::vbYesNoCancel + ui::vbQuestion, w.Caption());
    if (answer == ui::vbCancel) return false;
    if (answer == ui::vbYes) return w.Gravar();
    return true;
}

} // namespace rcmd

void frmApolice::mnDuplicarPremio_Click()
{
    if (!ShownReceiptIsHighlighted(0)) return;
    Trap(
        "frmApolice", "mnDuplicarPremio_Click", false,
        [&] {
            if (!rcmd::Probe(*this)) return false;
            if (!rcmd::Holds("#0006")) return rcmd::Refuse(rcmd::PremiumRight), false;
            if (ListView1.ListItems().Count() == 0) return ui::MsgBox(rcmd::NoModel, ui::vbInformation), false;
            RcNew = true;
            RcNew_Tipo = 1;
            Frame2.SetVisible(true);
            for (ui::Control* c : std::initializer_list<ui::Control*>{&Label98, &RcPlanoLocal, &RcPlanoPrestacao,
                                                                       &RcPorLiquidar})
                c->SetVisible(false);
            rcmd::DetalhesRecibo_Limpar(*this);
            rcmd::DetalhesRecibo_Enabled(*this, true);
            if (!rcmd::Probe(*this)) return false;
            const ui::ListItem* model = ListView1.SelectedItem();
            if (!model) core::Raise(core::errObjectVariableNotSet, "Object variable or With block variable not set");
            // A model never saved has no stored row to copy.
            const long id = rcmd::RowId(*model);
            if (id == 0) return false;
            rcmd::DuplicateInto(*this, ReceiptKind::Premio, id);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::mnDuplicarEstorno_Click()
{
    if (!ShownReceiptIsHighlighted(1)) return;
    Trap(
        "frmApolice", "mnDuplicarEstorno_Click", false,
        [&] {
            if (!rcmd::Holds("#0006")) return rcmd::Refuse(rcmd::RefundRight), false;
            if (ListView3.ListItems().Count() == 0) return ui::MsgBox(rcmd::NoModel, ui::vbInformation), false;
            EsNew = true;
            Frame3.SetVisible(true);
            rcmd::DetalhesEstorno_Limpar(*this);
            modControls::SetValueByType(EsData_Emissao, modControls::cftDate, modCode::GetServerDate());
            const ui::ListItem* model = ListView3.SelectedItem();
            if (!model) core::Raise(core::errObjectVariableNotSet, "Object variable or With block variable not set");
            const long id = rcmd::RowId(*model);
            if (id == 0) return false;
            rcmd::DuplicateInto(*this, ReceiptKind::Estorno, id);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::mnDevolverRecibo_Click()
{
    if (!ShownReceiptIsHighlighted(0)) return;
    const CommandContext c = rcmd::ContextOf(*this, ListView1, [this] { return ErrorText(); });
    const modRecibos::CommandResult r = modRecibos::Devolver(ReceiptKind::Premio, c);
    if (!r.Done) return;
    HasSaved = true;
    Trap("frmApolice", "mnDevolverRecibo_Click", false, [&] {
        rcmd::Call(Recibos.Fill_Recibos);
        rcmd::Call(Recibos.Fill_Totais);
        rcmd::Reselect(ListView1, r.Recibo_ID, Recibos.ShowRecibo);
        SetRecibo_Changed(false);
        RcNew = false;
        return true;
    }, [&] { return ErrorText(); });
}

void frmApolice::mnDevolverEstorno_Click()
{
    if (!ShownReceiptIsHighlighted(1)) return;
    const CommandContext c = rcmd::ContextOf(*this, ListView3, [this] { return ErrorText(); });
    const modRecibos::CommandResult r = modRecibos::Devolver(ReceiptKind::Estorno, c);
    if (!r.Done) return;
    HasSaved = true;
    Trap("frmApolice", "mnDevolverEstorno_Click", false, [&] {
        rcmd::Call(Recibos.Fill_Estornos);
        rcmd::Call(Recibos.Fill_Totais);
        rcmd::Reselect(ListView3, r.Recibo_ID, Recibos.ShowEstorno);
        SetEstorno_Changed(false);
        EsNew = false;
        return true;
    }, [&] { return ErrorText(); });
}

void frmApolice::mnDevolverSinistro_Click()
{
    if (!ShownReceiptIsHighlighted(2)) return;
    const CommandContext c = rcmd::ContextOf(*this, ListView5, [this] { return ErrorText(); });
    const modRecibos::CommandResult r = modRecibos::Devolver(ReceiptKind::Sinistro, c);
    if (!r.Done) return;
    HasSaved = true;
    Trap("frmApolice", "mnDevolverSinistro_Click", false, [&] {
        rcmd::Call(Recibos.Fill_Sinistros);
        rcmd::Reselect(ListView5, r.Recibo_ID, Recibos.ShowSinistro);
        SetSinistro_Changed(false);
        SnNew = false;
        return true;
    }, [&] { return ErrorText(); });
}

void frmApolice::mnEliminarRegisto_Click()
{
    if (!ShownReceiptIsHighlighted(0)) return;
    const CommandContext c = rcmd::ContextOf(*this, ListView1, [this] { return ErrorText(); });
    const modRecibos::CommandResult r = modRecibos::Eliminar(ReceiptKind::Premio, c);
    SetMousePointer(ui::vbDefault);
    if (!r.Done) return;
    HasSaved = true;
    Trap("frmApolice", "mnEliminarRegisto_Click", false, [&] {
        Frame2.SetVisible(false);
        rcmd::Call(Recibos.Fill_Recibos);
        rcmd::Call(Recibos.Fill_Totais);
        SetRecibo_Changed(false);
        RcNew = false;
        return true;
    }, [&] { return ErrorText(); });
}

void frmApolice::mnEliminarEstorno_Click()
{
    if (!ShownReceiptIsHighlighted(1)) return;
    const CommandContext c = rcmd::ContextOf(*this, ListView3, [this] { return ErrorText(); });
    const modRecibos::CommandResult r = modRecibos::Eliminar(ReceiptKind::Estorno, c);
    SetMousePointer(ui::vbDefault);
    if (!r.Done) return;
    HasSaved = true;
    Trap("frmApolice", "mnEliminarEstorno_Click", false, [&] {
        Frame3.SetVisible(false);
        rcmd::Call(Recibos.Fill_Estornos);
        rcmd::Call(Recibos.Fill_Totais);
        SetEstorno_Changed(false);
        EsNew = false;
        return true;
    }, [&] { return ErrorText(); });
}

void frmApolice::mnEliminarSinistro_Click()
{
    if (!ShownReceiptIsHighlighted(2)) return;
    const CommandContext c = rcmd::ContextOf(*this, ListView5, [this] { return ErrorText(); });
    const modRecibos::CommandResult r = modRecibos::Eliminar(ReceiptKind::Sinistro, c);
    SetMousePointer(ui::vbDefault);
    if (!r.Done) return;
    HasSaved = true;
    Trap("frmApolice", "mnEliminarSinistro_Click", false, [&] {
        Frame10.SetVisible(false);
        rcmd::Call(Recibos.Fill_Sinistros);
        rcmd::Call(Recibos.Fill_Totais);
        SetSinistro_Changed(false);
        SnNew = false;
        return true;
    }, [&] { return ErrorText(); });
}

void frmApolice::mnConverter_Click()
{
    if (!ShownReceiptIsHighlighted(0)) return;
    const CommandContext c = rcmd::ContextOf(*this, ListView1, [this] { return ErrorText(); });
    const modRecibos::CommandResult r = modRecibos::Converter(c);
    if (!r.Done) return;
    HasSaved = true;
    Trap("frmApolice", "mnConverter_Click", false, [&] {
        RcNew = false;
        RcNew_Tipo = 0;
        rcmd::Call(Recibos.Fill_Recibos);
        rcmd::Reselect(ListView1, r.Recibo_ID, Recibos.ShowRecibo);
        SetRecibo_Changed(false);
        return true;
    }, [&] { return ErrorText(); });
}

namespace rcmd {

// A move: the receipt goes to the chosen term and the window reopens on it, showing the receipt.
void MoveToTerm(frmApolice& w, ReceiptKind kind, ui::ListView& list, ui::ControlArray<ui::Menu>* entries, short Index,
          std::function<std::string()> errorText)
{
    if (!w.ShownReceiptIsHighlighted(kind == ReceiptKind::Premio ? 0 : kind == ReceiptKind::Estorno ? 1 : 2)) return;
    const CommandContext c = ContextOf(w, list, std::move(errorText));
    std::string tag, caption;
    if (entries && entries->Exists(Index)) {
        tag = (*entries)(Index).Tag();
        caption = (*entries)(Index).Caption();
    }
    const modRecibos::CommandResult r =
        modRecibos::Transferir(kind, c, tag, caption, [&w] { return SettlePending(w); });
    if (!r.Done) return;
    w.HasSaved = true;
    w.Working = false;
    w.IsNew = false;
    w.Apolice_ID = r.Value;
    w.OpenInRecibo = r.Recibo_ID;
    w.Inactivos = false;
    w.Force_Activate = true;
    // What the user chose not to keep goes with the reload.
    w.RcChanged = w.EsChanged = false;
    w.Recibos.SnChanged = false;
    w.RcNew = w.EsNew = w.SnNew = false;
    w.RcNew_Tipo = 0;
    w.Fill();
}

} // namespace rcmd

void frmApolice::mnPremioAnuidade_Click(short Index)
{
    rcmd::MoveToTerm(*this, ReceiptKind::Premio, ListView1, menus_ ? &menus_->mnPremioAnuidade : nullptr, Index,
         [this] { return ErrorText(); });
}

void frmApolice::mnEstornoAnuidade_Click(short Index)
{
    rcmd::MoveToTerm(*this, ReceiptKind::Estorno, ListView3, menus_ ? &menus_->mnEstornoAnuidade : nullptr, Index,
         [this] { return ErrorText(); });
}

void frmApolice::mnSinistroAnuidade_Click(short Index)
{
    rcmd::MoveToTerm(*this, ReceiptKind::Sinistro, ListView5, menus_ ? &menus_->mnSinistroAnuidade : nullptr, Index,
         [this] { return ErrorText(); });
}

void frmApolice::mnPremioAdicional_Click()
{
    if (!ShownReceiptIsHighlighted(0)) return;
    CommandContext c = rcmd::ContextOf(*this, ListView1, [this] { return ErrorText(); });
    // What the list shows of the flag: the user flips that, not what someone else stored since.
    if (const ui::ListItem* row = c.HasRows ? ListView1.SelectedItem() : nullptr) {
        const Variant shown(core::Trim(row->SubItems(36)));
        c.PremioShown = core::IsNumeric(shown) ? Variant(core::CLng(shown)) : Variant::Null();
    }
    const modRecibos::CommandResult r = modRecibos::AlternarAdicional(c);
    if (!r.Done) return;
    HasSaved = true;
    Trap("frmApolice", "mnPremioAdicional_Click", false, [&] {
        ui::ListItem* row = ListView1.SelectedItem();
        if (!row) return false;
        row->SetSubItems(36, std::to_string(r.Value));
        rcmd::Call([&] { if (Recibos.ShowRecibo) Recibos.ShowRecibo(row->Index()); });
        return true;
    }, [&] { return ErrorText(); });
}

} // namespace policies
