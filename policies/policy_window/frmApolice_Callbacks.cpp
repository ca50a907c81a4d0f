// What other windows, the host and the notification pop-up call back into the policy window.
#include "policies/policy_window/frmApolice.h"

#include "common/modSQLConnection.h"
#include "platform/com/Args.h"
#include "platform/com/DispatchTable.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "policies/host/Trap.h"

using core::Variant;

namespace policies {

namespace {

// The closing windows' codes that rebuild part of the window.
constexpr long ReactivateActas = 1;
constexpr long ReactivatePlano = 6;

} // namespace

void frmApolice::Reactivate(long Coa, ui::Form* /*ObjR*/)
{
    // The opener may have disabled itself before showing the child.
    SetEnabled(true);
    if (Coa == ReactivateActas) {
        Fill_Actas();
        Fill_Total_Actas();
        if (ReselectIndex != 0) {
            ListView6.ListItems()(static_cast<int>(ReselectIndex)).SetSelected(true);
            ReselectIndex = 0;
        }
    } else if (Coa == ReactivatePlano) {
        const ui::Tab* tab = TabStrip2.SelectedItem();
        const std::string key = tab ? tab->Key() : std::string();
        void (frmApolice::*fill)() = nullptr;
        void (frmApolice::*show)(long) = nullptr;
        void (frmApolice::*clear)(bool) = nullptr;
        ui::ListView* list = nullptr;
        if (key == "tabPremios") {
            fill = &frmApolice::Fill_Recibos, show = &frmApolice::ShowRecibo, list = &ListView1;
            clear = &frmApolice::SetRecibo_Changed;
        } else if (key == "tabEstornos") {
            fill = &frmApolice::Fill_Estornos, show = &frmApolice::ShowEstorno, list = &ListView3;
            clear = &frmApolice::SetEstorno_Changed;
        } else if (key == "tabSinistros") {
            fill = &frmApolice::Fill_Sinistros, show = &frmApolice::ShowSinistro, list = &ListView5;
            clear = &frmApolice::SetSinistro_Changed;
        } else {
            return;
        }
        (this->*fill)();
        if (ReselectIndex != 0) {
            (this->*show)(ReselectIndex);
            list->ListItems()(static_cast<int>(ReselectIndex)).SetSelected(true);
            ReselectIndex = 0;
        }
        (this->*clear)(false);
    }
}

void frmApolice::RemoteKey(Variant& ID, long flag)
{
    Trap.Bare("frmApolice", "RemoteKey", false, [&] {
        if (Visible() && Enabled()) SetFocus();
        // A non-zero flag only brings the window forward; a new policy has no sub-policies to show.
        if (flag != 0 || IsNew) return false;
        bool hasSubPolicies = false;
        for (int i = 1; i <= TabStrip1.Tabs().Count(); ++i)
            if (TabStrip1.Tabs()(i).Key() == "subrarireze") {
                hasSubPolicies = true;
                break;
            }
        if (!hasSubPolicies) return false;
        const ui::Tab* selected = TabStrip1.SelectedItem();
        // The list is filled when the user selects its tab.
        if (!selected || selected->Key() != "subrarireze") return false;
        FillSubRarireze(core::CLng(ID));
        return true;
    });
}

void frmApolice::RetornoZBNotify(Variant& /*Retorno*/, const std::string& ProcedureCode)
{
    if (ProcedureCode == "AbrirComissionistas")
        mnComissionistas_Click();
    else if (ProcedureCode == "SeeActas")
        SeeActas();
    else if (ProcedureCode == "SeeAssuntos")
        SeeAssuntos();
}

void frmApolice::ucVxArqDoc1_Change() { Fill_Total_Assuntos(); }

void frmApolice::ucVxComm1_Change() { Fill_Total_Assuntos(); }

// ---- called by name ----

Variant frmApolice::Invoke(std::string_view name, com::VbCallType kind, com::Args& args)
{
    const std::string n = com::FoldAscii(name);
    if (kind == com::vbMethod && n == "REACTIVATE") {
        const long coa = core::CLng(args[0]);
        ui::Form* closing = nullptr;
        if (args.Count() > 1 && !args.IsMissing(1) && args[1].IsObject() && !args[1].IsNothing())
            closing = dynamic_cast<ui::Form*>(args[1].ObjectValue().get());
        Reactivate(coa, closing);
        return Variant();
    }
    if (kind == com::vbMethod && n == "REMOTEKEY") {
        const long flag = args.Count() > 1 && !args.IsMissing(1) ? core::CLng(args[1]) : 0;
        RemoteKey(args[0], flag);
        return Variant();
    }
    if (kind == com::vbMethod && n == "RETORNOZBNOTIFY") {
        RetornoZBNotify(args.Slot(0), core::CStr(args[1]));
        return Variant();
    }
    core::Raise(core::errObjectDoesntSupport, {}, std::string(ClassName()) + "." + std::string(name));
}

bool frmApolice::Supports(std::string_view name) const
{
    const std::string n = com::FoldAscii(name);
    return n == "REACTIVATE" || n == "REMOTEKEY" || n == "RETORNOZBNOTIFY";
}

} // namespace policies
