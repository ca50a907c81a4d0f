#pragma once
// The policy-specific coverage dialog: one coverage that exists only for one annual term. This is
// its shell as the policy window opens it (members, shown modeless, kept until closed); its fields
// and saving come with the coverages module.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"

#include <memory>

namespace policies {

class frmApolice;

class frmCobertura : public ui::Form
{
public:
    frmCobertura();

    // Set by the opener before the window is shown: the policy window (its coverage tree is
    // reloaded after a save), the annual term and the coverage to edit (0: a new one).
    std::weak_ptr<frmApolice> Main;
    long Apolice_ID = 0;
    long ID = 0;

    ui::Label Label1{*this, "Label1", ui::Rect{240, 240, 6000, 255}, "Cobertura específica desta apólice."};
    ui::CommandButton CmdFechar{*this, "CmdFechar", ui::Rect{4800, 900, 1440, 375}, "&Fechar"};

private:
    void Form_Load();
    void Form_Unload(int& cancel);

    std::shared_ptr<core::Object> self_;
};

} // namespace policies
