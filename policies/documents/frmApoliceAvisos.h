#pragma once
// "Avisos de Recibos": the notices sent for a contract's receipts and payments. The window as the
// policy window opens it; the list of notices comes with its own module.
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"

#include <memory>

namespace policies {

class frmApolice;

class frmApoliceAvisos : public ui::Form
{
public:
    frmApoliceAvisos();

    // The policy window that opened it, the contract, and the one receipt to filter on (0: none).
    std::weak_ptr<frmApolice> Main;
    long Apolice_Main_ID = 0;
    long Recibo_ID = 0;

    ui::Label Label1{*this, "Label1", ui::Rect{240, 240, 6000, 255}, "Avisos enviados para os recibos do contrato."};

private:
    std::shared_ptr<core::Object> self_;
};

} // namespace policies
