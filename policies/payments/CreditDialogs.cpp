#include "policies/payments/CreditDialogs.h"

#include "common/modControls.h"
#include "platform/com/CallByName.h"
#include "platform/core/Conversions.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"
#include "policies/payments/logic/PlanGenerator.h"

namespace policies::payments {

namespace {

bool IsSet(const core::Variant& v) { return v.IsObject() && !v.IsNothing(); }

} // namespace

bool CentreOnOwner(ui::Form& dialog, bool placed)
{
    if (placed) return true;
    const ui::Form* owner = dialog.Owner();
    if (!owner) return false;
    ui::CentreOn(dialog, *owner);
    return true;
}

std::optional<core::Currency> AmountInBox(ui::Form& dialog, ui::TextBox& box)
{
    if (box.Text().empty()) return std::nullopt;
    if (dialog.ActiveControl() == &box) {
        if (!core::IsNumeric(core::Variant(box.Text()))) return std::nullopt;
        modControls::ControlLostFocus(box, modControls::cftEuro);
    }
    const core::Variant raw(box.Tag());
    if (box.Tag().empty() || !core::IsNumeric(raw)) return std::nullopt;
    return RoundCents(core::CCur(raw));
}

void TakeClient(const core::Variant& main, long& contactoId)
{
    if (IsSet(main)) contactoId = core::CLng(com::CallByName(main, "Contacto_ID", com::vbGet));
}

void RefreshMain(const core::Variant& main)
{
    if (IsSet(main)) com::CallByName(main, "Fill_Refresh", com::vbMethod);
}

} // namespace policies::payments
