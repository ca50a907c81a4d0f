#pragma once
// "Registar Valor a Crédito": moves an amount a client paid on an instalment into the client's credit
// with the brokerage, and trims the plan to the receipt's total. Opened by the collection window's
// popup, by the payment window after an overpayment and by the premium receipt's save, each with a
// new instance, modal over its opener.
#include "platform/core/Variant.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"

#include <memory>

namespace policies {

class frmPlanoPag_Creditos : public ui::Form
{
public:
    frmPlanoPag_Creditos();

    // The collection window refreshed after the credit, whose client is credited; nothing when
    // opened by a receipt's save or by a payment window of its own.
    core::Variant Main;
    // The instalment whose paid amount is reduced, and the client credited.
    long P_Pagamento_ID = 0;
    long Contacto_ID = 0;
    bool DoNotChangePagamento = false;

    ui::Label Label{*this, "Label", ui::Rect{240, 240, 5400, 255},
                    "Enviar valor a crédito da conta corrente do cliente"};
    ui::Label Label1{*this, "Label1", ui::Rect{240, 690, 1860, 255}, "Valor a movimentar:"};
    ui::TextBox FXValor{*this, "FXValor", ui::Rect{2160, 660, 1800, 315}};
    ui::Label Label2{*this, "Label2", ui::Rect{240, 1110, 1860, 255}, "Motivo:"};
    ui::ComboBox FXOrigem_ID{*this, "FXOrigem_ID", ui::Rect{2160, 1080, 3480, 315}, ui::vbComboDropdownList};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{2640, 1620, 1440, 375}, "OK"};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{4200, 1620, 1440, 375}, "Cancelar"};

    // OK: the credit row, the instalment's lower paid amount, movement 119 and the plan trimmed, in
    // one unit; every refusal and failure leaves the dialog open with nothing written.
    void Command2_Click();
    void Command1_Click();

private:
    void Form_Load();
    bool placed_ = false;
};

} // namespace policies
