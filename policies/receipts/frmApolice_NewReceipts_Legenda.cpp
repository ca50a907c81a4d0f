// The receipt menus' legend command: the legend of the receipt-state pictures, filled from the
// window's own picture list and shown without an owner window while the policy window waits.
#include "platform/core/Variant.h"
#include "policies/host/Trap.h"
#include "policies/payments/frmLegenda.h"
#include "policies/policy_window/frmApolice.h"

namespace policies {

void frmApolice::mnLegenda_Click()
{
    Trap(
        "frmApolice", "mnLegenda_Click", false,
        [&] {
            if (const auto& open = ChildDialogsOf().Legenda) {
                SetEnabled(false);
                open(*this);
                return true;
            }
            auto legenda = std::make_shared<frmLegenda>();
            for (int k = 1; k <= 25; ++k)
                legenda->Image(k - 1).SetPicture(ImageList6.PictureAt(k));
            legenda->OwnerForm = core::Variant(weak_from_this().lock());
            legenda->Show(ui::vbModeless, this);
            SetEnabled(false);
            return true;
        },
        [&] {
            SetEnabled(true);
            return ErrorText();
        });
}

} // namespace policies
