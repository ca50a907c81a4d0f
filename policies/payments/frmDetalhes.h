#pragma once
// The payment window: one instalment row of a receipt. This is its shell as the class Pagamentos
// opens it (members, loading of the row, closing with the host's callback); registering a payment
// comes with its own module.
#include "common/frmMainChilds.h"
#include "platform/core/Variant.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"

#include <memory>
#include <string>

namespace policies {

class frmDetalhes : public ui::Form
{
public:
    frmDetalhes();

    // Set by the opener before the window is shown; read only while it loads.
    bool Inactivos = false;
    // The instalment row; 0 for a new one.
    long P_Pagamento_ID = 0;
    std::string Username;
    // The paying client.
    long Contacto_ID = 0;
    core::Variant MainClass;
    // The collection window that opened this one (may be nothing): told when this one closes.
    core::Variant OwnerForm;
    long clCurrentIndex = 0;
    long clCurrentObject = 0;
    long clLast_Related_ID = 0;
    core::Variant CallbackClass;
    std::shared_ptr<frmMainChilds> frmParent;

    ui::Label Label1{*this, "Label1", ui::Rect{2400, 840, 1575, 255}, "Total a Pagar:"};
    ui::TextBox FXPrestacao{*this, "FXPrestacao", ui::Rect{4095, 810, 1950, 285}};
    ui::Label Label2{*this, "Label2", ui::Rect{2400, 1335, 1575, 255}, "Total Cobrado:"};
    ui::TextBox FXPago{*this, "FXPago", ui::Rect{4095, 1305, 1950, 315}};
    ui::Label FXData_Label{*this, "FXData_Label", ui::Rect{2400, 2280, 1575, 255}, "Data Pagamento:"};
    ui::DTPicker FXData{*this, "FXData", ui::Rect{4050, 2250, 1950, 315}};
    ui::Label FXModo_Pagamento_Label{*this, "FXModo_Pagamento_Label", ui::Rect{2400, 2730, 1575, 255},
                                     "Modo Pagamento:"};
    ui::ComboBox FXModo_Pagamento{*this, "FXModo_Pagamento", ui::Rect{4050, 2700, 2985, 315}, ui::vbComboDropdownList};
    ui::Label FXDoc_No_Label{*this, "FXDoc_No_Label", ui::Rect{2400, 3180, 1575, 255}, "Cheque no:"};
    ui::TextBox FXDoc_No{*this, "FXDoc_No", ui::Rect{4050, 3150, 2940, 315}};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{8190, 3870, 1590, 420}, "&Cancelar"};

private:
    void Form_Load();
    void Form_Unload(int& cancel);
};

} // namespace policies
