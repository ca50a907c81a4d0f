#include "policies/agents/frmApoliceRecibo.h"

#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "policies/agents/logic/ReceiptCommissions.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/policy_window/frmApolice.h"

using core::Variant;
using modControls::cftAmount;
using modControls::cftEuro;
using modControls::cftPercent;

namespace policies {

namespace {

constexpr const char* WindowName = "frmApoliceRecibo";

bool Probe(ui::Form* form) { return modSQLConnection::SQLCheckConnection(Data, form).empty(); }

std::string ReceiptQuery(long id)
{
    return "SELECT * FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + modData::FormatSQLValue(Variant(id), 2);
}

// A stored amount as the boxes hold it: rounded to cents, halves to even.
Variant Rounded(const Variant& value)
{
    return Variant(commission::RoundHalfEven(core::CDbl(value.IsNull() ? Variant(0) : value), 2));
}

double Number(const Variant& value) { return value.IsNull() ? 0 : core::CDbl(value); }

// Whether the list's selected row is the receipt.
bool Selected(ui::ListView& list, long id)
{
    if (list.ListItems().Count() == 0 || !list.SelectedItem()) return false;
    const std::string key = list.SelectedItem()->Key();
    const std::string digits = key.empty() || key[0] != '#' ? key : key.substr(1);
    return !digits.empty() && core::IsNumeric(Variant(digits)) && core::CLng(Variant(digits)) == id;
}

} // namespace

frmApoliceRecibo::frmApoliceRecibo() : ui::Form(WindowName, "Comissões (Recibo)", ui::Rect{0, 0, 5415, 4440})
{
    SetBorderStyle(ui::vbFixedSingle);
    Picture1.SetBorderStyle(0);
    Picture1.SetBackColor(ui::vbWhite);
    Picture1.SetTabStop(false);
    Image1.SetPicture(ui::LoadPicture(ui::IconPath("payments-32")));
    Label5.SetFontBold(true);
    Label5.SetBackStyle(0);
    for (ui::TextBox* box : {&FXCorretagem, &FXMediacao, &FXCobranca, &FXTotal}) box->SetAlignment(ui::vbRightJustify);
    FXTotal.SetLocked(true);
    FXTotal.SetBackColor(ui::vbButtonFace);
    FXTotal.SetFontBold(true);
    FXTotal.SetTabStop(false);
    FXDiferenca.SetAlignment(ui::vbRightJustify);
    FXDiferenca.SetFontBold(true);
    FXDiferenca.SetForeColor(ui::vbHighlight);
    Command1.Create(1, *this, ui::Rect{2280, 3360, 1200, 375}, "&OK");
    Command1.Create(0, *this, ui::Rect{3600, 3360, 1200, 375}, "&Cancelar");
    Command1(1).SetDefault(true);
    Command1(0).SetCancel(true);

    Load = [this] { Form_Load(); };
    Unload = [this](int&) { ui::ReleaseLater(std::move(self_)); };
    for (ui::TextBox* box : {&FXCorretagem, &FXMediacao, &FXCobranca}) {
        box->GotFocus = [this, box] { PartGotFocus(*box); };
        box->LostFocus = [this, box] { PartLostFocus(*box); };
    }
    Command1(1).Click = [this] { Command1_Click(1); };
    Command1(0).Click = [this] { Command1_Click(0); };
}

void frmApoliceRecibo::Form_Load()
{
    self_ = weak_from_this().lock();
    if (const auto owner = Main.lock())
        ui::CentreOn(*this, *owner);
    Trap(WindowName, "Form_Load", false, [&] {
        if (!Probe(this)) return false;
        {
            db::Recordset rs(Data.SqlServer(), ReceiptQuery(Recibo_ID));
            const bool found = !rs.EOF();
            const auto value = [&](const char* column) { return found ? Rounded(rs[column].Value()) : Variant(0); };
            modControls::SetControlValue(FXTotal, value("comissao"), cftEuro);
            modControls::SetControlValue(FXCorretagem, value("comissao_cr"), cftEuro);
            modControls::SetControlValue(FXMediacao, value("comissao_m"), cftEuro);
            modControls::SetControlValue(FXCobranca, value("comissao_c"), cftEuro);
        }
        Diferenca();
        return true;
    });
}

void frmApoliceRecibo::Diferenca()
{
    Trap(WindowName, "Diferenca", false, [&] {
        const agents::CommissionParts parts{agents::RawValue(FXCorretagem.Tag()), agents::RawValue(FXMediacao.Tag()),
                                            agents::RawValue(FXCobranca.Tag())};
        const core::Currency difference = agents::Difference(parts, agents::RawValue(FXTotal.Tag()));
        modControls::SetControlValue(FXDiferenca, Variant(difference), cftEuro);
        FXDiferenca.SetVisible(difference != core::Currency());
        return true;
    });
}

void frmApoliceRecibo::PartGotFocus(ui::TextBox& box) { modControls::ControlGotFocus(box, cftEuro); }

void frmApoliceRecibo::PartLostFocus(ui::TextBox& box)
{
    // An emptied part is no commission: it shows, counts and is written as 0.
    if (core::Trim(box.Text()).empty())
        modControls::SetControlValue(box, Variant(0), cftEuro);
    else
        modControls::ControlLostFocus(box, cftEuro);
    Diferenca();
}

void frmApoliceRecibo::Command1_Click(int Index)
{
    Trap(WindowName, "Command1_Click", false, [&] {
        if (!Probe(this)) return false;
        if (Index == 0) {
            ui::Unload(*this);
            return true;
        }
        if (Index != 1) return false;
        const agents::CommissionParts parts{agents::RawValue(FXCorretagem.Tag()), agents::RawValue(FXMediacao.Tag()),
                                            agents::RawValue(FXCobranca.Tag())};
        const double shownTotal = agents::RawValue(FXTotal.Tag());
        if (!agents::PartsMatchTotal(parts, shownTotal)) {
            ui::MsgBox("As comissões parciais introduzidas não correpodem ao total das comissões deste recibo.",
                       ui::vbInformation);
            return false;
        }
        if (!Probe(this)) return false;
        // The split is checked against the receipt as it stands under its money lock, and written in
        // the same unit: a correction of its commission by another user meanwhile is not split over.
        db::Connection& cn = Data.SqlServer();
        db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmApoliceRecibo::Command1_Click");
        HoldUntilEnd(cn, ReceiptMoneyLock(Recibo_ID));
        long tipo_id = 0, apolice_id = 0;
        double stored = 0;
        agents::BasePremiums premiums;
        {
            db::Recordset rs(cn, ReceiptQuery(Recibo_ID));
            if (!rs.EOF()) {
                tipo_id = rs["tipo_id"].Value().IsNull() ? 0 : core::CLng(rs["tipo_id"].Value());
                stored = Number(rs["comissao"].Value());
                premiums = {Number(rs["premio_simples"].Value()), Number(rs["premio_comercial"].Value()),
                            Number(rs["premio_total"].Value())};
                apolice_id = rs["apolice_id"].Value().IsNull() ? 0 : core::CLng(rs["apolice_id"].Value());
            }
        }
        if (agents::TotalChanged(stored, shownTotal)) {
            tx.Rollback();
            ui::MsgBox("O recibo original foi modificado as comissões totais são agora diferentes. Feche esta janela e "
                       "volte a introduzir as comissões.",
                       ui::vbInformation);
            return false;
        }
        if (!Probe(this)) return false;
        commission::Base base;
        {
            db::Recordset rs(cn, commission::BaseQuery(apolice_id));
            base = commission::BaseOf(!rs.EOF(), rs.EOF() ? Variant() : rs["base_id"].Value());
        }
        const agents::CommissionParts fractions = agents::Fractions(base, premiums, parts);
        cn.Execute(agents::SplitUpdate(modControls::GetControlSQLValue(FXMediacao, cftAmount),
                                       modControls::GetControlSQLValue(FXCobranca, cftAmount),
                                       modControls::GetControlSQLValue(FXCorretagem, cftAmount), fractions, Recibo_ID));
        tx.Commit();
        RefreshPane(tipo_id, parts, fractions);
        ui::Unload(*this);
        return true;
    });
}

void frmApoliceRecibo::RefreshPane(long tipo_id, const agents::CommissionParts& parts,
                                   const agents::CommissionParts& fractions)
{
    const auto main = Main.lock();
    if (!main) return;
    const bool premium = tipo_id == 1 || tipo_id == 2 || tipo_id == 4 || tipo_id == 6;
    const bool refund = tipo_id == 3 || tipo_id == 7;
    if (!premium && !refund) return;
    frmApolice& w = *main;
    if (!Selected(premium ? w.ListView1 : w.ListView3, Recibo_ID)) return;
    bool& flag = premium ? w.RcChanged : w.EsChanged;
    const bool paneChanged = flag, changed = w.Changed();
    const auto write = [](ui::TextBox& amount, double value, ui::TextBox& percent, double fraction) {
        modControls::SetControlValue(amount, Variant(value), cftEuro);
        modControls::SetControlValue(percent, Variant(fraction), cftPercent);
    };
    if (premium) {
        write(w.RcComissao_c, parts.c, w.RcComissao_c_Perc, fractions.c);
        write(w.RcComissao_cr, parts.cr, w.RcComissao_cr_Perc, fractions.cr);
        write(w.RcComissao_m, parts.m, w.RcComissao_m_Perc, fractions.m);
    } else {
        write(w.EsComissao_c, parts.c, w.EsComissao_c_Perc, fractions.c);
        write(w.EsComissao_cr, parts.cr, w.EsComissao_cr_Perc, fractions.cr);
        write(w.EsComissao_m, parts.m, w.EsComissao_m_Perc, fractions.m);
    }
    flag = paneChanged;
    w.SetChanged(changed);
}

} // namespace policies
