#include "policies/documents/frmApoliceAvisos.h"

namespace policies {

frmApoliceAvisos::frmApoliceAvisos() : ui::Form("frmApoliceAvisos", "Avisos de Recibos", ui::Rect{0, 0, 6840, 3600})
{
    Load = [this] { self_ = weak_from_this().lock(); };
    Unload = [this](int&) {
        ui::ReleaseLater(weak_from_this().lock());
        self_.reset();
    };
}

} // namespace policies
