#pragma once
// "Impressões": the letters and e-mails of a contract. The window as the policy window opens it;
// the templates and their merge come with their own module.
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"

#include <memory>

namespace policies {

class frmApolice;

class frmImpressoes : public ui::Form
{
public:
    frmImpressoes();

    // The policy window that opened it and the contract (its apolice_main_id).
    std::weak_ptr<frmApolice> ObjMain;
    long Related_ID = 0;

    ui::Label Label1{*this, "Label1", ui::Rect{240, 240, 6000, 255}, "Cartas e mensagens do contrato."};

private:
    std::shared_ptr<core::Object> self_;
};

} // namespace policies
