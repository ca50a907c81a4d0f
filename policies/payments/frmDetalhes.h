#pragma once
// The payment window: one instalment row of a receipt. It shows what the row asks and what was
// collected, and registers a payment (the row, the client's and the brokerage's current accounts and
// the accounting product's bank transfer, together or not at all) or saves the row's details. Opened
// by the collection window's plan list and by the class Pagamentos; it tells its opener when it closes.
#include "common/frmMainChilds.h"
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Line.h"
#include "platform/ui/TextBox.h"

#include <memory>
#include <string>

namespace db {
class Connection;
}

namespace policies {

class frmDetalhes : public ui::Form
{
public:
    frmDetalhes();

    // Set by the opener before the window is shown; read only while it loads.
    bool Inactivos = false;
    // The instalment row; 0 for a new one, which OK creates for Recibo_ID.
    long P_Pagamento_ID = 0;
    long Recibo_ID = 0;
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

    // What the row asks, what was collected including what is paid now, and what was collected when
    // the row was loaded (the amount the row must still hold when the payment is written).
    double vvValor = 0;
    double vvPago = 0;
    double vvPagoAnterior = 0;

    // Registers the payment or saves the row's details.
    void Command1_Click();
    void Command2_Click();
    // Asks for the amount collected and switches to the confirmation layout; writes nothing.
    void Command3_Click();
    // Cancels the collection registered on the row: the row unpaid again, its movement and its bank
    // transfer reversed, together or not at all.
    void Command4_Click();

    ui::Frame Frame2{*this, "Frame2", ui::Rect{-45, 0, 11445, 870}};
    ui::Image Image1{Frame2, "Image1", ui::Rect{285, 180, 480, 480}};
    ui::Label Label5{Frame2, "Label5", ui::Rect{960, 300, 4000, 300}, "Pagamento"};
    ui::Image Image2{Frame2, "Image2", ui::Rect{9180, 180, 480, 480}};
    ui::Frame Frame1{*this, "Frame1", ui::Rect{-45, 720, 10185, 3510}};
    ui::Label Label1{Frame1, "Label1", ui::Rect{1350, 840, 2600, 255}, "Total a Pagar:"};
    ui::TextBox FXPrestacao{Frame1, "FXPrestacao", ui::Rect{4095, 810, 1950, 285}};
    ui::Label Label2{Frame1, "Label2", ui::Rect{1350, 1335, 2600, 255}, "Total Cobrado:"};
    ui::TextBox FXPago{Frame1, "FXPago", ui::Rect{4095, 1305, 1950, 315}};
    ui::CommandButton Command4{Frame1, "Command4", ui::Rect{6345, 1260, 1860, 345}, "Anular Cobrança"};
    ui::Line Line1{Frame1, "Line1", 1350, 1935, 7560, 1935};
    ui::Label Label7{Frame1, "Label7", ui::Rect{1350, 2280, 2600, 255}, "Valor por pagar:"};
    ui::TextBox FXDivida{Frame1, "FXDivida", ui::Rect{4050, 2250, 1950, 315}};
    ui::CommandButton Command3{Frame1, "Command3", ui::Rect{6345, 2205, 1860, 345}, "Pagar >>"};
    ui::Label Label3{Frame1, "Label3", ui::Rect{1350, 2925, 4695, 330}, "Confirme os detalhes de pagamento:"};
    ui::Label FXData_Label{Frame1, "FXData_Label", ui::Rect{1350, 3495, 2600, 255}, "Data Pagamento:"};
    ui::DTPicker FXData{Frame1, "FXData", ui::Rect{4050, 3465, 1950, 315}};
    ui::Label FXModo_Pagamento_Label{Frame1, "FXModo_Pagamento_Label", ui::Rect{1350, 3945, 2600, 255},
                                     "Modo Pagamento:"};
    ui::ComboBox FXModo_Pagamento{Frame1, "FXModo_Pagamento", ui::Rect{4050, 3915, 2985, 315}, ui::vbComboDropdownList};
    ui::Label FXDoc_No_Label{Frame1, "FXDoc_No_Label", ui::Rect{1350, 4440, 2600, 255}, "Cheque no:"};
    ui::TextBox FXDoc_No{Frame1, "FXDoc_No", ui::Rect{4050, 4410, 2940, 315}};
    ui::Label FXCredito_Label{Frame1, "FXCredito_Label", ui::Rect{1350, 4980, 2600, 255}, "Vai gerar um crédito de:"};
    ui::TextBox FXCredito{Frame1, "FXCredito", ui::Rect{4050, 4950, 1950, 315}};
    ui::Label FXCaixa_ID_Label{Frame1, "FXCaixa_ID_Label", ui::Rect{1350, 5520, 2600, 255}, "Caixa a movimentar:"};
    ui::ComboBox FXCaixa_ID{Frame1, "FXCaixa_ID", ui::Rect{4050, 5490, 2985, 315}, ui::vbComboDropdownList};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{6525, 4320, 1590, 420}, "&OK"};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{8190, 4320, 1590, 420}, "&Cancelar"};

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    // The payment branch; false after a failure (shown or reported), true when the window may close.
    bool RegisterPayment(double pago, double excess);
    bool SaveDetails();
    void OfferCredit(double excess);
    void FXPrestacao_GotFocus();
    void FXPrestacao_LostFocus();
    void FXPrestacao_Validate(bool& cancel);
    // Heights as designed are of the window's inside.
    void SetInsideHeight(double twips);
    // Fills the cash boxes through the accounting link, the user's own one chosen for good.
    void FillCashBoxes();
    // The excess of an overpayment kept apart from vvPago, so that a second OK never counts it twice.
    double Excess() const;
    // The row's receipt: what its instalments held paid when the window opened, and whether that
    // still holds (read under the receipt's lock, inside the write's unit).
    core::Currency ReceiptPaid(db::Connection& cn) const;
    bool ReceiptPaidSinceLoaded(db::Connection& cn) const;
    core::Currency receiptPaidLoaded_;
    // Whether a write lost to another user's lost to a payment, read again under the receipt's lock:
    // the row holds more paid than `shown`; a row gone (or none yet), its receipt more than when the
    // window opened.
    bool PaidMeanwhile(db::Connection& cn, long row, core::Currency shown) const;
    // What the user whose write was lost is told: another user's payment, or a change.
    void TellLost(bool paid) const;
    bool transferFailed_ = false;
    // The receipt the row belongs to, and its kind when the window loaded it. Read again under the
    // receipt's lock before a payment is written: a receipt returned or gone since is not paid.
    enum class ReceiptNow { AsLoaded, Changed, Gone };
    ReceiptNow LockReceipt(db::Connection& cn) const;
    long receipt_ = 0;
    core::Variant kindLoaded_;
};

} // namespace policies
