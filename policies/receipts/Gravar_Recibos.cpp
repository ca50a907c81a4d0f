#include "policies/receipts/Gravar_Recibos.h"

#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/modCode_Window.h"
#include "policies/payments/frmPlanoPag.h"
#include "policies/receipts/frmPlanoPag_Creditos.h"
#include "policies/receipts/logic/Provisorios.h"
#include "policies/receipts/logic/ReceiptSave.h"

namespace policies {

using core::Currency;
using core::DateTime;
using core::Variant;
using modRecibos::ReceiptKind;
using modRecibos::ReceiptValues;
using modRecibos::Verdict;

namespace {

DateTime DateOf(ui::Control& box)
{
    const Variant d = modControls::GetControlDate(box, modControls::cftDate);
    return d.IsNull() || d.IsEmpty() ? core::NoDate : core::CDate(d);
}

bool TagIsNumber(const ui::TextBox& box) { return !box.Tag().empty() && core::IsNumeric(Variant(box.Tag())); }
Currency TagMoney(const ui::TextBox& box) { return TagIsNumber(box) ? core::CCur(Variant(box.Tag())) : Currency(); }
double TagRate(const ui::TextBox& box) { return TagIsNumber(box) ? core::CDbl(Variant(box.Tag())) : 0.0; }

long Chosen(const ui::ComboBox& list, long none)
{
    return list.ListIndex() < 0 ? none : list.ItemData(list.ListIndex());
}

// The id after the "#" of a list row's key; 0 for a row without one.
long KeyId(const ui::ListItem* item)
{
    if (!item || item->Key().size() < 2) return 0;
    const std::string id = item->Key().substr(1);
    return core::IsNumeric(Variant(id)) ? core::CLng(Variant(id)) : 0;
}

ReceiptValues TermValues(frmApolice& w)
{
    ReceiptValues v;
    v.Apolice_ID = w.Apolice_ID;
    v.Apolice_Main_ID = w.Apolice_Main_ID;
    v.Contacto_ID = w.Contacto_ID;
    v.Username = w.Username;
    v.Seguradora_ID = Chosen(w.FXSeguradora_ID, 0);
    v.Apolice_No = w.FXapolice_no.Text();
    v.Local_Pagamento = Chosen(w.FXLocal_Pagamento_id, -1);
    v.Modo_Pag = Chosen(w.FXModo_Pag_id, 1);
    v.Termo_Inicio = DateOf(w.FXData_Inicio);
    v.Termo_Fim = DateOf(w.FXData_Termo);
    v.NotInForce = w.NotInForce();
    v.DevolucaoShown = w.Frame_Devolucao.Visible();
    v.Data_Devolucao = DateOf(w.FXData_Devolucao);
    v.Motivo_Devolucao = w.FXMotivo_Devolucao.Text();
    return v;
}

// The receipt a pane saves is the one selected in its own list, never one shown in another pane.
void SelectedRow(ReceiptValues& v, ui::ListView& list, bool isNew)
{
    const ui::ListItem* row = list.SelectedItem();
    v.IsNew = isNew;
    v.RowTag = row && core::IsNumeric(Variant(row->Tag())) ? core::CLng(Variant(row->Tag())) : 0;
    v.Recibo_ID = isNew ? 0 : KeyId(row);
}

ReceiptValues PremioValues(frmApolice& w)
{
    ReceiptValues v = TermValues(w);
    SelectedRow(v, w.ListView1, w.RcNew);
    v.NewTipo = w.RcNew_Tipo;
    v.Returned = v.RowTag == 8;
    v.Recibo_No = w.RcRecibo_No.Text();
    v.Guia_No = w.RcGuia_No.Text();
    v.Premio_Simples = TagMoney(w.RcPremio_Simples);
    v.Premio_Comercial = TagMoney(w.RcPremio_Comercial);
    v.Premio_Total = TagMoney(w.RcPremio_Total);
    v.Comissao_m = TagMoney(w.RcComissao_m);
    v.Comissao_c = TagMoney(w.RcComissao_c);
    v.Comissao_cr = TagMoney(w.RcComissao_cr);
    v.Comissao = TagMoney(w.RcComissao);
    v.Comissao_m_Perc = TagRate(w.RcComissao_m_Perc);
    v.Comissao_c_Perc = TagRate(w.RcComissao_c_Perc);
    v.Comissao_cr_Perc = TagRate(w.RcComissao_cr_Perc);
    v.Data_Emissao = DateOf(w.RcData_Emissao);
    v.Data_Vencimento = DateOf(w.RcData_Vencimento);
    v.Data_Resolucao = DateOf(w.RcData_Resolucao);
    v.Data_Inicio = DateOf(w.RcData_Inicio);
    v.Data_Fim = DateOf(w.RcData_Fim);
    return v;
}

ReceiptValues EstornoValues(frmApolice& w)
{
    ReceiptValues v = TermValues(w);
    SelectedRow(v, w.ListView3, w.EsNew);
    v.Returned = v.DevolucaoShown;
    v.Recibo_No = w.EsRecibo_No.Text();
    v.Guia_No = w.EsGuia_No.Text();
    v.Motivo = w.EsMotivo_Estorno.Text();
    v.Premio_Simples = TagMoney(w.EsPremio_Simples);
    v.Premio_Comercial = TagMoney(w.EsPremio_Comercial);
    v.Premio_Total = TagMoney(w.EsPremio_Total);
    v.Comissao_m = TagMoney(w.EsComissao_m);
    v.Comissao_c = TagMoney(w.EsComissao_c);
    v.Comissao_cr = TagMoney(w.EsComissao_cr);
    v.Comissao = TagMoney(w.EsComissao);
    v.Comissao_m_Perc = TagRate(w.EsComissao_m_Perc);
    v.Comissao_c_Perc = TagRate(w.EsComissao_c_Perc);
    v.Comissao_cr_Perc = TagRate(w.EsComissao_cr_Perc);
    v.Data_Emissao = DateOf(w.EsData_Emissao);
    v.Data_Inicio = DateOf(w.EsData_Inicio);
    v.Data_Fim = DateOf(w.EsData_Fim);
    return v;
}

ReceiptValues SinistroValues(frmApolice& w)
{
    ReceiptValues v = TermValues(w);
    SelectedRow(v, w.ListView5, w.SnNew);
    v.Returned = v.DevolucaoShown;
    v.Recibo_No = w.SnRecibo_No.Text();
    v.Guia_No = w.SnGuia_No.Text();
    v.Motivo = w.SnMotivo_Sinistro.Text();
    v.ValorNumeric = TagIsNumber(w.SnValor);
    v.Premio_Total = TagMoney(w.SnValor);
    v.Data_Emissao = DateOf(w.SnData_Emissao);
    v.Sinistro_ID = Chosen(w.SnProcessoNo, 0);
    v.SinistroListed = w.SnProcessoNo.ListCount() > 0;
    return v;
}

// The box being left runs its own handlers before anything is read. A box that cannot take the
// focus (its pane is not in front) has nothing pending.
void MoveFocus(ui::Control& box)
{
    if (box.Enabled() && box.VisibleInWindow()) Trap("frmApolice", "SetFocus", [&] { box.SetFocus(); });
    ui::DoEvents();
}

// The ids and numbers a report of the window carries.
std::function<std::string()> ErrorText(frmApolice& w)
{
    return [&w] {
        const ui::Tab* tab = w.TabStrip2.SelectedItem();
        return "| apolice_id = " + std::to_string(w.Apolice_ID) + "| contacto_id = " + std::to_string(w.Contacto_ID) +
               " | Apolice_no = " + w.FXapolice_no.Text() + " | Recibo_no (premio) = " + w.RcRecibo_No.Text() +
               " | Recibo_no (estorno) = " + w.EsRecibo_No.Text() + " | Recibo_no (sinistro) = " + w.SnRecibo_No.Text() +
               "| TabStrip2 = " + std::to_string(tab ? tab->Index() : 0);
    };
}

void Call(const std::function<void()>& f)
{
    if (f) f();
}

// After the commit: the list rebuilt with the saved row selected and shown. A failure here is
// reported on its own; the receipt stays saved.
void Refresh(frmApolice& w, ReceiptKind kind, ui::ListView& list, bool wasNew, long newId)
{
    ReceiptPanes& p = w.Recibos;
    Trap(
        "frmApolice", modRecibos::Procedure(kind), false,
        [&] {
        if (wasNew) Call(p.Fill_Totais);
        const long remembered = list.ListItems().Count() > 0 ? KeyId(list.SelectedItem()) : 0;
        const std::function<void()>& fill = kind == ReceiptKind::Premio    ? p.Fill_Recibos
                                            : kind == ReceiptKind::Estorno ? p.Fill_Estornos
                                                                           : p.Fill_Sinistros;
        const std::function<void(long)>& show = kind == ReceiptKind::Premio    ? p.ShowRecibo
                                                : kind == ReceiptKind::Estorno ? p.ShowEstorno
                                                                               : p.ShowSinistro;
        Call(fill);
        const long wanted = remembered != 0 ? remembered : newId;
        if (wanted == 0) return true;
        const int count = list.ListItems().Count();
        for (int i = 1; i <= count; ++i) {
            ui::ListItem& item = list.ListItems()(i);
            if (KeyId(&item) != wanted) continue;
            item.EnsureVisible();
            list.SetSelectedItem(&item);
            if (show) show(item.Index());
            break;
        }
        return true;
        },
        ErrorText(w));
}

void KeepForRenewal(frmApolice& w, const ReceiptValues& v, long tipo)
{
    frmApolice::NovoRecibo& k = w.NewRec;
    k = {};
    k.Recibo_No = v.Recibo_No;
    k.Data_Emissao = Variant(v.Data_Emissao);
    k.Data_Vencimento = Variant(v.Data_Vencimento);
    k.Data_Resolucao = Variant(v.Data_Resolucao);
    k.Premio_Simples = v.Premio_Simples;
    k.Premio_Comercial = v.Premio_Comercial;
    k.Premio_Total = v.Premio_Total;
    k.Guia_No = v.Guia_No;
    k.Data_Inicio = Variant(v.Data_Inicio);
    k.Data_Fim = Variant(v.Data_Fim);
    k.Comissao_CR = v.Comissao_cr;
    k.Comissao_CR_Perc = v.Comissao_cr_Perc;
    k.Comissao_C = v.Comissao_c;
    k.Comissao_C_Perc = v.Comissao_c_Perc;
    k.Comissao_M = v.Comissao_m;
    k.Comissao_M_Perc = v.Comissao_m_Perc;
    k.Comissao = v.Comissao;
    k.Motivo = v.Motivo;
    w.NewRec_InProgress = true;
    w.NewRec_Tipo = tipo;
    w.Recibos.RenewAfterSave = true;
}

// The unsaved row leaves its list; the last row left is shown, or the pane hides.
void DropUnsavedRow(ui::ListView& list, ui::Frame& pane, const std::function<void(long)>& show)
{
    if (ui::ListItem* row = list.SelectedItem()) list.ListItems().Remove(row->Index());
    const int count = list.ListItems().Count();
    if (count == 0) {
        pane.SetVisible(false);
        return;
    }
    ui::ListItem& last = list.ListItems()(count);
    list.SetSelectedItem(&last);
    if (show) show(count);
}

void ChangeSigns(frmApolice& w) { Call(w.Recibos.ChangeSignsChanged); }

// Someone else saved the stored receipt since the window loaded it, or stored the new one under its
// number: nothing was written. The user is told so; the edits stay in the pane unless he asks for
// the receipts as they now are.
void ChangedByAnother(frmApolice& w, ReceiptKind kind, ui::ListView& list, const std::string& message,
                      bool& changed, bool& devolucao, bool& isNew)
{
    if (ui::MsgBox(message + "\n\n" + ReloadQuestion, ui::vbExclamation | ui::vbYesNo, w.Caption()) != ui::vbYes)
        return;
    changed = false;
    devolucao = false;
    isNew = false;
    Refresh(w, kind, list, false, 0);
    ChangeSigns(w);
}

// The premium pane's closing check: an instalment paid beyond the receipt's new total becomes a
// credit offer, several instalments open the payment plan.
void Cobranca(frmApolice& w)
{
    if (w.Recibos.Label98_Click)
        w.Recibos.Label98_Click();
    else
        Label98_Click(w);
}

void Creditos(frmApolice& w, const modRecibos::CreditOffer& offer)
{
    if (w.Recibos.Creditos) return w.Recibos.Creditos(offer.P_Pagamento_ID, w.Contacto_ID, offer.Valor);
    auto credito = std::make_shared<frmPlanoPag_Creditos>();
    credito->Main = Variant();
    credito->P_Pagamento_ID = offer.P_Pagamento_ID;
    credito->Contacto_ID = w.Contacto_ID;
    credito->Label.SetCaption("Enviar valor a crédito da conta corrente do cliente");
    credito->SetCaption("Registar Valor a Crédito");
    modControls::SetControlValue(credito->FXValor, Variant(offer.Valor), modControls::cftEuro);
    credito->Show(ui::vbModal, &w);
}

void ClosingCheck(frmApolice& w, const modRecibos::WriteResult& r)
{
    if (r.CreditPending) {
        const modRecibos::CreditOffer offer = modRecibos::CreditAfterOverpayment(r.Recibo_ID);
        if (offer.P_Pagamento_ID == 0 || !(offer.Valor > Currency()))
            Cobranca(w);
        else
            Creditos(w, offer);
    }
    if (r.PlanWindowPending) Cobranca(w);
}

} // namespace

bool Gravar_Premios(frmApolice& w)
{
    ReceiptPanes& p = w.Recibos;
    const bool changed = w.RcChanged, devolucao = p.Recibo_Changed_Devolucao;
    if (!changed && !devolucao) return true;
    MoveFocus(w.RcRecibo_No);
    // One receipt's pane is never written into another.
    if (!w.ShownReceiptIsHighlighted(0)) return false;
    ReceiptValues v = PremioValues(w);
    v.Loaded = &w.LoadedReceipts[0];
    const Verdict verdict = modRecibos::Preflight(ReceiptKind::Premio, v, changed, devolucao, w.Caption());
    if (verdict == Verdict::Refused) {
        w.SetMousePointer(ui::vbDefault);
        return false;
    }
    if (verdict == Verdict::Renew) {
        KeepForRenewal(w, v, 1);
        DropUnsavedRow(w.ListView1, w.Frame2, p.ShowRecibo);
        w.RcChanged = false;
        ChangeSigns(w);
        modCode::ActualizarContrato(w.Apolice_ID, true, &w);
        return true;
    }
    w.SetMousePointer(ui::vbHourglass);
    const modRecibos::WriteResult r = modRecibos::Write(
        ReceiptKind::Premio, v, [&] { modCode::ActualizarContrato(w.Apolice_ID, true, &w); }, w.Caption(),
        ErrorText(w));
    w.SetMousePointer(ui::vbDefault);
    if (!r.Saved) {
        if (!r.ChangedByAnother.empty()) ChangedByAnother(w, ReceiptKind::Premio, w.ListView1, r.ChangedByAnother, w.RcChanged, p.Recibo_Changed_Devolucao, w.RcNew);
        return false;
    }
    w.RcNew = false;
    w.RcNew_Tipo = 0;
    w.HasSaved = true;
    Refresh(w, ReceiptKind::Premio, w.ListView1, v.IsNew, v.IsNew ? r.Recibo_ID : 0);
    w.RcChanged = false;
    p.Recibo_Changed_Devolucao = false;
    ChangeSigns(w);
    ClosingCheck(w, r);
    return true;
}

bool Gravar_Estornos(frmApolice& w)
{
    ReceiptPanes& p = w.Recibos;
    // Saved whichever inner tab is in front: an edited refund is never left behind silently.
    const bool changed = w.EsChanged, devolucao = p.Estorno_Changed_Devolucao;
    if (!changed && !devolucao) return true;
    MoveFocus(w.EsRecibo_No);
    // One receipt's pane is never written into another.
    if (!w.ShownReceiptIsHighlighted(1)) return false;
    ReceiptValues v = EstornoValues(w);
    v.Loaded = &w.LoadedReceipts[1];
    const Verdict verdict = modRecibos::Preflight(ReceiptKind::Estorno, v, changed, devolucao, w.Caption());
    if (verdict == Verdict::Refused) {
        w.SetMousePointer(ui::vbDefault);
        return false;
    }
    if (verdict == Verdict::Renew) {
        KeepForRenewal(w, v, 3);
        DropUnsavedRow(w.ListView3, w.Frame3, p.ShowEstorno);
        w.EsChanged = false;
        ChangeSigns(w);
        return true;
    }
    w.SetMousePointer(ui::vbHourglass);
    const modRecibos::WriteResult r = modRecibos::Write(
        ReceiptKind::Estorno, v, [&] { modCode::ActualizarContrato(w.Apolice_ID, true, &w); }, w.Caption(),
        ErrorText(w));
    w.SetMousePointer(ui::vbDefault);
    if (!r.Saved) {
        if (!r.ChangedByAnother.empty()) ChangedByAnother(w, ReceiptKind::Estorno, w.ListView3, r.ChangedByAnother, w.EsChanged, p.Estorno_Changed_Devolucao, w.EsNew);
        return false;
    }
    w.EsNew = false;
    w.HasSaved = true;
    Refresh(w, ReceiptKind::Estorno, w.ListView3, v.IsNew, v.IsNew ? r.Recibo_ID : 0);
    w.EsChanged = false;
    p.Estorno_Changed_Devolucao = false;
    ChangeSigns(w);
    return true;
}

bool Gravar_Sinistros(frmApolice& w)
{
    ReceiptPanes& p = w.Recibos;
    const bool changed = p.SnChanged, devolucao = p.Sinistro_Changed_Devolucao;
    if (!changed && !devolucao) return true;
    MoveFocus(w.SnData_Emissao.Enabled() ? static_cast<ui::Control&>(w.SnData_Emissao) : w.SnRecibo_No);
    // One receipt's pane is never written into another.
    if (!w.ShownReceiptIsHighlighted(2)) return false;
    ReceiptValues v = SinistroValues(w);
    v.Loaded = &w.LoadedReceipts[2];
    if (modRecibos::Preflight(ReceiptKind::Sinistro, v, changed, devolucao, w.Caption()) != Verdict::Save) {
        w.SetMousePointer(ui::vbDefault);
        return false;
    }
    w.SetMousePointer(ui::vbHourglass);
    const modRecibos::WriteResult r = modRecibos::Write(ReceiptKind::Sinistro, v, {}, w.Caption(), ErrorText(w));
    w.SetMousePointer(ui::vbDefault);
    if (!r.Saved) {
        if (!r.ChangedByAnother.empty()) ChangedByAnother(w, ReceiptKind::Sinistro, w.ListView5, r.ChangedByAnother, p.SnChanged, p.Sinistro_Changed_Devolucao, w.SnNew);
        return false;
    }
    w.SnNew = false;
    w.HasSaved = true;
    Refresh(w, ReceiptKind::Sinistro, w.ListView5, v.IsNew, v.IsNew ? r.Recibo_ID : 0);
    p.SnChanged = false;
    p.Sinistro_Changed_Devolucao = false;
    ChangeSigns(w);
    return true;
}

namespace {

int PaneIndex(ReceiptKind kind) { return kind == ReceiptKind::Premio ? 0 : kind == ReceiptKind::Estorno ? 1 : 2; }

// What each pane's collection link checks before it opens the plan, and the list it opens it from.
struct CollectionPane
{
    const char* procedure;
    const char* right;
    const char* refusal;
    const char* unsaved;
    bool (frmApolice::*changed)() const;
    ui::ListView frmApolice::*list;
};

const CollectionPane& CollectionPaneOf(ReceiptKind kind)
{
    static const char* const refusal0014 = "Não tem permissões para alterar cobranças de recibos, contacte o "
                                           "administrador do sistema para que este lhe estabeleça as permissões "
                                           "necessárias.";
    static const char* const unsaved0014 = "Tem de primeiro gravar as alterações para poder processar cobranças.";
    static const CollectionPane panes[] = {
        {"Label98_Click", "#0008",
         "Não tem permissões para alterar a cobrança de recibos, contacte o administrador do sistema para que este "
         "lhe estabeleça as permissões necessárias.",
         "Tem de gravar as alterações primeiro para poder processar cobranças.", &frmApolice::Recibo_Changed,
         &frmApolice::ListView1},
        {"Label6_Click", "#0014", refusal0014, unsaved0014, &frmApolice::Estorno_Changed, &frmApolice::ListView3},
        {"Label1_Click", "#0014", refusal0014, unsaved0014, &frmApolice::Sinistro_Changed, &frmApolice::ListView5},
    };
    return panes[PaneIndex(kind)];
}

} // namespace

void CollectionLink(frmApolice& w, ReceiptKind kind)
{
    const CollectionPane& link = CollectionPaneOf(kind);
    Trap(
        "frmApolice", link.procedure, false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, &w).empty()) return false;
            if (!modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, link.right)) {
                ui::MsgBox(link.refusal, ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
                return false;
            }
            if (!w.ShownReceiptIsHighlighted(PaneIndex(kind))) return false;
            w.SetMousePointer(ui::vbHourglass);
            if ((w.*link.changed)()) {
                ui::MsgBox(link.unsaved, ui::vbInformation, w.Caption());
                return false;
            }
            // A receipt typed but not saved yet has no plan.
            ui::ListItem* row = (w.*link.list).SelectedItem();
            const long id = KeyId(row);
            if (id == 0) return false;
            auto plano = std::make_shared<frmPlanoPag>();
            plano->Contacto_ID = w.Contacto_ID;
            plano->Recibo_ID = id;
            plano->Username = w.Username;
            plano->Seguradora_ID = Chosen(w.FXSeguradora_ID, 0);
            plano->OwnerForm = Variant(w.weak_from_this().lock());
            // Reactivate (code 6) enables the window again and selects this row once the plan closes.
            w.ReselectIndex = row->Index();
            w.Recibos.PlanoPag = plano;
            // Only the premium's plan stays in front of the policy window; refunds and claims open apart.
            plano->Show(ui::vbModeless, kind == ReceiptKind::Premio ? &w : nullptr);
            w.SetEnabled(false);
            return true;
        },
        ErrorText(w));
    w.SetMousePointer(ui::vbDefault);
}

void Label98_Click(frmApolice& w) { CollectionLink(w, ReceiptKind::Premio); }

void ProcessProvisorio(frmApolice& w)
{
    const char* title = "Recibos Provisórios";
    Trap("frmApolice", "ProcessProvisorio", [&] {
        if (ui::MsgBox("Deseja processar os recibos provisórios para o periodo da apólice?\r\n\rNota: se já existirem "
                       "recibos provisórios, estes serão removidos e substituidos.",
                       ui::vbYesNo | ui::vbQuestion, title) != ui::vbYes)
            return;
        if (!modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0082")) {
            ui::MsgBox("Não tem permissões para criar recibos provisórios, contacte o administrador do sistema para que "
                       "este lhe estabeleça as permissões necessárias.",
                       ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
            return;
        }
        if (!modSQLConnection::SQLCheckConnection(Data, &w).empty()) return;
        // Everything is checked before a receipt is removed.
        modRecibos::AnnualAmounts annual;
        annual.Premio_Simples = TagMoney(w.FXPremio_Simples);
        annual.Premio_Comercial = TagMoney(w.FXPremio);
        annual.Premio_Total = TagMoney(w.FXPremio_Total);
        if (!(annual.Premio_Comercial > Currency())) {
            ui::MsgBox("Não é possivel criar os recibos provisórios porque o prémio da apólice tem de ser superior a 0 "
                       "(zero).",
                       ui::vbInformation, title);
            return;
        }
        const DateTime inicio = DateOf(w.FXData_Inicio), termo = DateOf(w.FXData_Termo);
        if (inicio == core::NoDate) {
            ui::MsgBox("Não é possivel criar os recibos provisórios porque não existe data de inicio.",
                       ui::vbInformation, title);
            return;
        }
        Variant interval = Variant::Null();
        {
            db::Recordset rs(Data.SqlServer(),
                             "SELECT * FROM tbClientes_Rarireze_Formas_Pagamento WHERE forma_pagamento_id =" +
                                 std::to_string(Chosen(w.FXForma_Pagamento_id, 0)));
            if (!rs.EOF()) interval = rs["mes_interval"].Value();
        }
        if (interval.IsNull()) return;
        const long mes = core::CLng(interval);
        if (!modRecibos::IntervalAccepted(mes)) {
            ui::MsgBox("Não é possivel criar os recibos provisórios porque o intervalo de pagamento desta forma de "
                       "pagamento (" +
                           std::to_string(mes) + " meses) não é suportado.",
                       ui::vbInformation, title);
            return;
        }
        modRecibos::ProvisionalTerm term;
        term.Apolice_ID = w.Apolice_ID;
        term.Contacto_ID = w.Contacto_ID;
        term.Username = w.Username;
        const long place = Chosen(w.FXLocal_Pagamento_id, -1);
        term.p_directo = place < 0 || place == 1 ? 0 : 1;
        annual = modRecibos::ProductRates(w.Apolice_ID, annual);
        const std::optional<long> kept =
            modRecibos::WriteProvisionalSeries(term, modRecibos::ProvisionalSeries(mes, inicio, termo, annual));
        if (kept && *kept == 1)
            ui::MsgBox("Um dos recibos provisórios não pode ser eliminado porque o cliente já pagou parte ou todo o "
                       "recibo.",
                       ui::vbInformation, title);
        else if (kept && *kept > 1)
            ui::MsgBox("Alguns dos recibos provisórios não podem ser eliminados porque o cliente já pagou parte dos "
                       "recibos.",
                       ui::vbInformation, title);
    });
}

} // namespace policies
