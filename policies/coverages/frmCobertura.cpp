#include "policies/coverages/frmCobertura.h"

namespace policies {

frmCobertura::frmCobertura() : ui::Form("frmCobertura", "Cobertura", ui::Rect{0, 0, 6600, 1800})
{
    CmdFechar.Click = [this] { ui::Unload(*this); };
    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
}

void frmCobertura::Form_Load() { self_ = weak_from_this().lock(); }

void frmCobertura::Form_Unload(int&)
{
    ui::ReleaseLater(weak_from_this().lock());
    self_.reset();
    Main.reset();
}

} // namespace policies
