#pragma once
// "Procurar Apólice": finds a policy and reloads the policy window that opened it on the policy
// found. The window as the policy window opens it; the search itself comes with its own module.
#include "platform/core/Variant.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"

#include <memory>

namespace policies {

class frmApolice;

class frmApoliceProcurar : public ui::Form
{
public:
    frmApoliceProcurar();

    // The policy window to reload, its host callback object and calling class, and the host's list
    // position it carries.
    std::weak_ptr<frmApolice> Main;
    core::Variant ObjC;
    core::Variant ObjM;
    long clCurrentIndex = 0;
    long clCurrentObject = 0;
    long clLast_Related_ID = 0;

    // Reloads Main in place on the term found and closes; False when Main is gone or refused to
    // let go of the term it shows.
    bool Abrir(long Apolice_ID);

    ui::Label Label1{*this, "Label1", ui::Rect{240, 240, 5400, 255},
                     "Procurar uma apólice pelo número, proposta, "
                     "recibo ou objecto seguro."};

private:
    std::shared_ptr<core::Object> self_;
};

} // namespace policies
