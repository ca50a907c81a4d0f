#include "policies/amendments/frmActas_Email.h"

namespace policies {

frmActas_Email::frmActas_Email() : ui::Form("frmActas_Email", "Enviar Acta", ui::Rect{0, 0, 9600, 7200})
{
    SetBorderStyle(ui::vbFixedDouble);
    // Modeless: it keeps itself alive while it is shown.
    Load = [this] { self_ = std::dynamic_pointer_cast<frmActas_Email>(weak_from_this().lock()); };
    Unload = [this](int&) {
        ui::ReleaseLater(weak_from_this().lock());
        self_.reset();
    };
}

} // namespace policies
