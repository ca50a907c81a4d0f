// The fields the three receipt panes share: the insurer's receipt number, warned of when another
// receipt already carries it; the date boxes; the state caption that opens the settlement in which
// the receipt was paid; and the claim pane's guide, reason, amount and claim process.
#include "common/modControls.h"
#include "common/modData.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetObject.h"
#include "platform/ui/Prompts.h"
#include "policies/receipts/ReceiptPaneTrap.h"
#include "policies/receipts/ReceiptPanes.h"
#include "policies/receipts/logic/Commission.h"
#include "policies/receipts/logic/ReceiptPaneRules.h"

#include <memory>
#include <optional>

using core::Variant;
using policies::receiptpanes::Handler;
using policies::receiptpanes::Probe;

namespace policies {

namespace {

constexpr const char* SettlementViewerClassId = "{703E2F69-F2E6-464E-BCB4-96AB273BD45D}";
constexpr const char* SettlementTip = "Clique aqui para abrir a Prestação de Contas onde este recibo foi liquidado.";

enum Pane { Premio, Estorno, Sinistro };

void MarkPane(frmApolice& w, Pane pane)
{
    switch (pane) {
    case Premio:
        return w.SetRecibo_Changed(true);
    case Estorno:
        return w.SetEstorno_Changed(true);
    case Sinistro:
        return w.SetSinistro_Changed(true);
    }
}

// ---- Receipt numbers ----

struct NumberPane
{
    ui::TextBox& box;
    ui::ListView& list;
    bool gateOnChange;   // the premium pane checks only once it holds an unsaved change
    const char* skipped; // a number that is never looked up, or none
    const char* procedure;
};

void CheckDuplicateNumber(frmApolice& w, const NumberPane& p)
{
    Handler(w, p.procedure, [&] {
        const std::string number = p.box.Text();
        if (number.empty() || p.list.ListItems().Count() == 0 || !w.Visible()) return;
        if (p.gateOnChange && !w.Recibo_Changed()) return;
        if (p.skipped && number == p.skipped) return;
        if (!Probe(w)) return;
        // With no row selected there is no own receipt: the number is compared as a new one's.
        const ui::ListItem* row = p.list.SelectedItem();
        std::string own = row ? core::Trim(row->Key()) : std::string();
        if (!own.empty()) own = modData::FormatSQLValue(Variant(own.substr(1)), 2);
        std::optional<long> insurer;
        if (w.FXSeguradora_ID.ListIndex() != -1) insurer = w.FXSeguradora_ID.ItemData(w.FXSeguradora_ID.ListIndex());
        db::Recordset rs(Data.SqlServer(),
                         receipts::DuplicateNumberQuery(own, modData::FormatSQLValue(Variant(number), 3), insurer));
        if (!rs.EOF())
            ui::MsgBox("Atenção: o número deste recibo já existe na base de dados. Deve alterar o número deste recibo.",
                       ui::vbInformation + ui::vbOKOnly);
    });
}

// ---- Date boxes ----

struct DateBox
{
    ui::MaskEdBox& box;
    Pane pane;
    bool keyDown, keyUp; // the Delete key empties the box on key down, key up or both
};

void WireDateBox(frmApolice& w, const DateBox& d)
{
    frmApolice* const win = &w;
    ui::MaskEdBox* const box = &d.box;
    const Pane pane = d.pane;
    box->Change = [win, pane] {
        if (win->Visible()) MarkPane(*win, pane);
    };
    box->GotFocus = [box] { modControls::ControlGotFocus(*box, modControls::cftDate); };
    const auto empty = [box](int& keyCode, int shift) {
        modControls::ControlKeyDown(*box, modControls::cftDate, keyCode, shift);
    };
    if (d.keyDown) box->KeyDown = empty;
    if (d.keyUp) box->KeyUp = empty;
    box->Validate = [box](bool& cancel) { cancel = modControls::ValidateDateControl(*box, modControls::cftDate); };
    box->LostFocus = [box] { modControls::ControlLostFocus(*box, modControls::cftDate); };
}

// Leaving the due date fills an empty resolution date with it.
void RcData_Vencimento_LostFocus(frmApolice& w)
{
    Handler(w, "RcData_Vencimento_LostFocus", [&] {
        modControls::ControlLostFocus(w.RcData_Vencimento, modControls::cftDate);
        const Variant resolucao = modControls::GetControlDate(w.RcData_Resolucao, modControls::cftDate);
        if (core::CDate(resolucao) == core::DateSerial(1900, 1, 1))
            modControls::SetValueByType(w.RcData_Resolucao, modControls::cftDate, Variant(w.RcData_Vencimento.Text()));
    });
}

// ---- Settlement links ----

struct SettlementLink
{
    ui::ListView& list;
    int column;   // the settlement mark of the list's rows
    bool connect; // connect the viewer with the component's connection values, else log it in
    const char* procedure;
};

void OpenSettlement(frmApolice& w, const SettlementLink& l)
{
    Handler(w, l.procedure, [&] {
        if (l.list.ListItems().Count() == 0) return;
        const ui::ListItem* row = l.list.SelectedItem();
        if (!row) core::Raise(core::errObjectVariableNotSet);
        if (!receipts::IsSettled(row->SubItems(l.column))) {
            ui::MsgBox("Não é possível abrir a Liquidação porque este recibo ainda não foi Liquidado.",
                       ui::vbInformation + ui::vbOKOnly);
            return;
        }
        if (!Probe(w)) return;
        const std::string key = row->Key().empty() ? std::string() : row->Key().substr(1);
        db::Recordset line(Data.SqlServer(), "SELECT * FROM tbSeguradoras_P_Contas_Details WHERE recibo_id = " +
                                                 modData::FormatSQLValue(Variant(key), 2));
        if (line.EOF()) {
            ui::MsgBox("Não é possível abrir a Liquidação porque este recibo apesar de estar registado como liquidado não "
                       "existe nota de liquidação associada.",
                       ui::vbInformation + ui::vbOKOnly);
            return;
        }
        const Variant p_contas_id = line["p_contas_id"].Value();
        const Variant recibo_id = Variant(core::CLng(line["recibo_id"].Value()));
        auto settlement = std::make_shared<db::RecordsetObject>(db::Recordset(
            Data.SqlServer(),
            "SELECT * FROM tbSeguradoras_P_Contas WHERE p_contas_id = " + modData::FormatSQLValue(p_contas_id, 2)));
        if (settlement->Get().EOF()) return;
        {
            // The viewer lives for this click only.
            const Variant viewer(com::CreateObjectByClsid(SettlementViewerClassId));
            Variant user(Data.strCurrentUser), password(Data.strCurrentPassword);
            if (l.connect) {
                Variant sqlUser(Data.strSQLUser), sqlPassword(Data.strSQLPassword),
                    catalog(Data.strSQLInitialCatalog), source(Data.strSQLDataSource),
                    secondary(Data.strSQLDataSourceSecondary), flags(1L);
                com::CallByName(viewer, "SQLConnect", com::vbMethod, user, password, sqlUser, sqlPassword, catalog,
                                source, secondary, flags);
            } else {
                com::CallByName(viewer, "Login", com::vbMethod, user, password);
            }
            Variant rs{core::ObjectPtr(settlement)};
            com::CallByName(viewer, "AbrirPrestacaoContas", com::vbMethod, rs, p_contas_id, recibo_id, Variant(""),
                            Variant(""), Variant::Nothing());
        }
        settlement->Get().Close();
    });
}

// ---- Claim fields ----

void WireClaimFields(frmApolice& w)
{
    frmApolice* const win = &w;
    w.SnGuia_No.Change = [win] {
        if (!win->SnGuia_No.Locked()) win->SetSinistro_Changed(true);
    };
    w.SnMotivo_Sinistro.Change = [win] {
        if (!win->SnMotivo_Sinistro.Locked()) win->SetSinistro_Changed(true);
    };
    w.SnMotivo_Sinistro.Click = [win] {
        if (!win->SnMotivo_Sinistro.Locked()) win->SetSinistro_Changed(true);
    };
    w.SnProcessoNo.Click = [win] {
        if (!win->SnProcessoNo.Locked()) win->SetSinistro_Changed(true);
    };
    // Delete clears the claim process chosen; clearing is a choice like any other.
    w.SnProcessoNo.KeyUp = [win](int& keyCode, int shift) {
        Handler(*win, "SnProcessoNo_KeyUp", [&] {
            if (keyCode != ui::vbKeyDelete || shift != 0) return;
            if (win->SnProcessoNo.Locked() || win->SnProcessoNo.ListIndex() == -1) return;
            win->SnProcessoNo.SetListIndex(-1);
        });
    };
    w.SnValor.Change = [win] {
        if (!win->SnValor.Locked()) win->SetSinistro_Changed(true);
    };
    w.SnValor.GotFocus = [win] {
        Handler(*win, "SnValor_GotFocus", [&] { modControls::ControlGotFocus(win->SnValor, modControls::cftEuro); });
    };
    w.SnValor.Validate = [win](bool& cancel) {
        Handler(*win, "SnValor_Validate", [&] {
            ui::TextBox& box = win->SnValor;
            if (box.Locked()) return;
            box.SetText(commission::TypedNumber(box.Text()));
            if (commission::IsTypedNumber(box.Text())) return;
            ui::MsgBox("Tem de indicar um valor numérico válido para o valor da indemnização/reembolso.",
                       ui::vbInformation + ui::vbOKOnly, win->Caption());
            cancel = true;
        });
    };
    w.SnValor.LostFocus = [win] {
        Handler(*win, "SnValor_LostFocus", [&] {
            if (win->Recibos.ShowInProgress) return;
            modControls::ControlLostFocus(win->SnValor, modControls::cftEuro);
        });
    };
}

} // namespace

void WireReceiptPaneFields(frmApolice& w)
{
    frmApolice* const win = &w;
    // Receipt numbers: typing marks the pane; leaving looks for the number elsewhere.
    w.RcRecibo_No.Change = [win] {
        Handler(*win, "RcRecibo_No_Change", [&] {
            if (win->Visible() && !win->RcRecibo_No.Locked()) win->SetRecibo_Changed(true);
        });
    };
    w.EsRecibo_No.Change = [win] {
        Handler(*win, "EsRecibo_No_Change", [&] {
            if (!win->EsRecibo_No.Locked()) win->SetEstorno_Changed(true);
        });
    };
    w.SnRecibo_No.Change = [win] {
        if (!win->SnRecibo_No.Locked()) win->SetSinistro_Changed(true);
    };
    const NumberPane numbers[] = {
        {w.RcRecibo_No, w.ListView1, true, "Recibo Provisório", "RcRecibo_No_LostFocus"},
        {w.EsRecibo_No, w.ListView3, false, nullptr, "EsRecibo_No_LostFocus"},
        {w.SnRecibo_No, w.ListView5, false, nullptr, "SnRecibo_No_LostFocus"},
    };
    for (const NumberPane& n : numbers)
        n.box.LostFocus = [win, n] { CheckDuplicateNumber(*win, n); };

    // Date boxes.
    const DateBox dates[] = {
        {w.RcData_Emissao, Premio, true, false},    {w.RcData_Vencimento, Premio, true, false},
        {w.RcData_Resolucao, Premio, true, false},  {w.RcData_Inicio, Premio, true, false},
        {w.RcData_Fim, Premio, true, true},         {w.EsData_Emissao, Estorno, true, false},
        {w.EsData_Inicio, Estorno, true, false},    {w.EsData_Fim, Estorno, true, false},
        {w.SnData_Emissao, Sinistro, false, true},
    };
    for (const DateBox& d : dates)
        WireDateBox(w, d);
    w.RcData_Vencimento.LostFocus = [win] { RcData_Vencimento_LostFocus(*win); };

    // Settlement links.
    const SettlementLink links[] = {
        {w.ListView1, 15, true, "PContas_Click"},
        {w.ListView3, 8, false, "EsPContas_Click"},
        {w.ListView5, 8, false, "SnPContas_Click"},
    };
    ui::Label* const labels[] = {&w.PContas, &w.EsPContas, &w.SnPContas};
    for (int i = 0; i < 3; ++i) {
        const SettlementLink l = links[i];
        labels[i]->SetToolTipText(SettlementTip);
        labels[i]->SetMousePointer(ui::vbArrowQuestion);
        labels[i]->Click = [win, l] { OpenSettlement(*win, l); };
    }

    WireClaimFields(w);
}

} // namespace policies
