#pragma once
// One bank account of a contact ("NIB"): bank, NIB, IBAN, SWIFT, BIC, branch and the contact at the
// bank. OK checks the NIB, stores the account, refreshes the accounts list and closes.
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"

#include <memory>

namespace policies {

class frmNIBs;

class frmNIBs_Details : public ui::Form
{
public:
    frmNIBs_Details();

    // The accounts list (its contact, refreshed after a save) and the account, 0 for a new one.
    std::weak_ptr<frmNIBs> Main;
    long NIB_ID = 0;

    ui::PictureBox Picture1{*this, "Picture1", ui::Rect{0, 0, 8805, 855}};
    ui::Image Image1{Picture1, "Image1", ui::Rect{240, 180, 480, 480}};
    ui::Label Label10{Picture1, "Label10", ui::Rect{900, 300, 7500, 255}, "NIB e Contas Bancárias"};
    ui::Label lbBanco{*this, "lbBanco", ui::Rect{240, 1125, 1500, 255}, "Banco:"};
    ui::ComboBox FXBanco_ID{*this, "FXBanco_ID", ui::Rect{1860, 1080, 6600, 315}, ui::vbComboDropdownList};
    ui::Label Label1{*this, "Label1", ui::Rect{240, 1545, 1500, 255}, "NIB:"};
    ui::TextBox FXNIB{*this, "FXNIB", ui::Rect{1860, 1500, 3300, 315}};
    ui::Label Label2{*this, "Label2", ui::Rect{240, 1965, 1500, 255}, "IBAN:"};
    ui::TextBox FXIBAN{*this, "FXIBAN", ui::Rect{1860, 1920, 4500, 315}};
    ui::Label Label3{*this, "Label3", ui::Rect{240, 2385, 1500, 255}, "SWIFT:"};
    ui::TextBox FXswift{*this, "FXswift", ui::Rect{1860, 2340, 3300, 315}};
    ui::Label Label4{*this, "Label4", ui::Rect{240, 2805, 1500, 255}, "BIC:"};
    ui::TextBox FXbic{*this, "FXbic", ui::Rect{1860, 2760, 3300, 315}};
    ui::Label Label5{*this, "Label5", ui::Rect{240, 3225, 1500, 255}, "Balcão:"};
    ui::TextBox FXBalcao{*this, "FXBalcao", ui::Rect{1860, 3180, 6600, 315}};
    ui::Label Label6{*this, "Label6", ui::Rect{240, 3645, 1500, 255}, "Contacto:"};
    ui::TextBox FXContacto{*this, "FXContacto", ui::Rect{1860, 3600, 6600, 315}};
    ui::CommandButton OK{*this, "OK", ui::Rect{5400, 4860, 1440, 405}, "&OK"};
    ui::CommandButton Cancelar{*this, "Cancelar", ui::Rect{7020, 4860, 1440, 405}, "&Cancelar"};

    void OK_Click();

private:
    void Form_Load();
    void FXIBAN_GotFocus();
    // Whether the bank list is offered (the database has tbProcessos).
    bool banksOffered_ = false;
    std::shared_ptr<core::Object> self_;
};

} // namespace policies
