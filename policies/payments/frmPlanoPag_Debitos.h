#pragma once
// "Debitar a Conta Corrente": pays a plan row from the client's credit with the brokerage, up to the
// smaller of the credit and what the receipt and the row still owe. Opened by the collection
// window's popup, modal over it.
#include "platform/core/Variant.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"

namespace policies {

class frmPlanoPag_Debitos : public ui::Form
{
public:
    frmPlanoPag_Debitos();

    // The collection window refreshed after the write, whose client's credit is used.
    core::Variant Main;
    long P_Pagamento_ID = 0;
    long Contacto_ID = 0;
    long Recibo_ID = 0;

    ui::Label Label{*this, "Label", ui::Rect{240, 240, 5400, 255}, "Liquidar com débito da conta corrente do cliente"};
    ui::Label Label1{*this, "Label1", ui::Rect{240, 690, 1860, 255}, "Valor a movimentar:"};
    ui::TextBox FXValor{*this, "FXValor", ui::Rect{2160, 660, 1800, 315}};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{2640, 1200, 1440, 375}, "OK"};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{4200, 1200, 1440, 375}, "Cancelar"};

    // OK: the use of credit, the row's higher paid amount and movement 120, in one unit; every
    // refusal and failure leaves the dialog open with nothing written.
    void Command2_Click();
    void Command1_Click();

private:
    bool placed_ = false;
};

} // namespace policies
