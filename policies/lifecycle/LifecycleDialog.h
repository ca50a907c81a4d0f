#pragma once
// What the lifecycle dialogs opened from a policy window share: the window that opened them, which
// they hand back to when they close (Reactivate with their code), and keeping themselves alive while
// open. Each dialog's own work comes with its own module.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"

#include <memory>

namespace policies {

class frmApolice;

class LifecycleDialog : public ui::Form
{
public:
    // The policy window the dialog works for; told through Reactivate when the dialog closes.
    std::weak_ptr<frmApolice> OwnerForm;

protected:
    LifecycleDialog(std::string name, std::string caption, const ui::Rect& rect, long reactivateCode);
    // What the dialog reads when it is loaded.
    virtual void Form_Load() {}
    // A fixed dialog without a close box, left through its buttons only, and centred on its owner
    // once it is shown with one.
    void FixedOnOwner();

    ui::CommandButton Cancelar{*this, "Cancelar", ui::Rect{Width() - 1740, Height() - 900, 1500, 405}, "&Cancelar"};

private:
    void Form_Unload(int& cancel);

    long reactivateCode_;
    bool placed_ = false;
    std::shared_ptr<core::Object> self_;
};

} // namespace policies
