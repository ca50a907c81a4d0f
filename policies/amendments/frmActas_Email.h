#pragma once
// The window that sends an amendment's report by e-mail ("Enviar Acta"). For now it only holds the
// amendment window and the amendment it was opened for.
#include "platform/ui/Form.h"

#include <memory>

namespace policies {

class frmActas;

class frmActas_Email : public ui::Form
{
public:
    frmActas_Email();

    // Set by the amendment window before it shows this one.
    std::weak_ptr<frmActas> Main;
    long Acta_ID = 0;

private:
    std::shared_ptr<frmActas_Email> self_;
};

} // namespace policies
