#include "policies/documents/frmImpressoes.h"

namespace policies {

frmImpressoes::frmImpressoes() : ui::Form("frmImpressoes", "Impressões", ui::Rect{0, 0, 6840, 3600})
{
    Load = [this] { self_ = weak_from_this().lock(); };
    Unload = [this](int&) {
        ui::ReleaseLater(weak_from_this().lock());
        self_.reset();
    };
}

} // namespace policies
