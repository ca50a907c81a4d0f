#include "policies/lifecycle/LifecycleDialog.h"

#include "platform/ui/Centre.h"
#include "policies/policy_window/frmApolice.h"

namespace policies {

LifecycleDialog::LifecycleDialog(std::string name, std::string caption, const ui::Rect& rect, long reactivateCode)
    : ui::Form(std::move(name), std::move(caption), rect), reactivateCode_(reactivateCode)
{
    Cancelar.Click = [this] { ui::Unload(*this); };
    Load = [this] {
        self_ = weak_from_this().lock();
        Form_Load();
    };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
}

void LifecycleDialog::FixedOnOwner()
{
    SetBorderStyle(ui::vbFixedDouble);
    QueryUnload = [](int& cancel, int unloadMode) {
        if (unloadMode == ui::vbFormControlMenu) cancel = 1;
    };
    Resize = [this] {
        if (const ui::Form* owner = Owner(); owner && !placed_) {
            placed_ = true;
            ui::CentreOn(*this, *owner);
        }
    };
}

void LifecycleDialog::Form_Unload(int&)
{
    // Kept through its own unload: the owner may let go of its last reference meanwhile.
    ui::ReleaseLater(weak_from_this().lock());
    self_.reset();
    if (auto owner = OwnerForm.lock()) owner->Reactivate(reactivateCode_, this);
}

} // namespace policies
