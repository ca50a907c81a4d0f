#pragma once
// "Procurar Apólice": finds the newest term by policy number, proposal, insured object or receipt
// number and reloads the policy window that opened it on that term, in place.
#include "platform/core/Variant.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"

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

    // Reloads Main in place on the term found (Recibo_ID: the receipt to open, 0 for none) and
    // closes; False when Main is gone or refused to let go of the term it shows.
    bool Abrir(long Apolice_ID, long Contacto_ID, long Recibo_ID);

    void Command1_Click();
    void Command2_Click();

    ui::PictureBox Picture1{*this, "Picture1", ui::Rect{0, 0, 8235, 855}};
    ui::Image Image1{Picture1, "Image1", ui::Rect{240, 180, 480, 480}};
    ui::Label Label5{Picture1, "Label5", ui::Rect{900, 300, 6000, 255}, "Procurar Apólice"};
    ui::Label Label1{*this, "Label1", ui::Rect{480, 1395, 1800, 255}, "Apólice Nº:"};
    ui::TextBox FXApolice_No{*this, "FXApolice_No", ui::Rect{2400, 1350, 5280, 315}};
    ui::Label Label2{*this, "Label2", ui::Rect{480, 1995, 1800, 255}, "Proposta Nº:"};
    ui::TextBox FXProposta_No{*this, "FXProposta_No", ui::Rect{2400, 1950, 5280, 315}};
    ui::Label Label3{*this, "Label3", ui::Rect{480, 2595, 1800, 255}, "Risco:"};
    ui::TextBox FXRisco{*this, "FXRisco", ui::Rect{2400, 2550, 5280, 315}};
    ui::Label Label4{*this, "Label4", ui::Rect{480, 3195, 1800, 255}, "Recibo Nº:"};
    ui::TextBox FXRecibo_No{*this, "FXRecibo_No", ui::Rect{2400, 3150, 5280, 315}};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{5040, 4440, 1260, 375}, "&Procurar"};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{6420, 4440, 1260, 375}, "&Cancelar"};

private:
    void Form_Load();
    // The box that got the focus becomes the one searched: it alone has the window background.
    void BoxGotFocus(ui::TextBox& box);
    std::shared_ptr<core::Object> self_;
};

} // namespace policies
