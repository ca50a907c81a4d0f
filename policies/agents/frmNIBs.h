#pragma once
// The bank accounts of a contact ("NIB e Contas Bancárias"): lists them, marks the one whose NIB the
// opener holds (recording a 21-digit NIB the contact lacks as a new account), adds, opens
// (frmNIBs_Details) and removes accounts, and on OK writes the chosen account's NIB into the
// opener's field FXNIB.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Toolbar.h"

#include <memory>
#include <string>

namespace policies {

class frmNIBs : public ui::Form
{
public:
    frmNIBs();

    // The opener, whose field FXNIB (found by name) gets the chosen NIB; the contact whose accounts
    // are listed; the NIB the opener holds, as it holds it.
    std::weak_ptr<ui::Form> Main;
    long Contacto_ID = 0;
    std::string NIB;

    // Fills or refreshes the list; 0 keeps the row selected before, another id selects its account.
    void Fill(long& ID);

    ui::PictureBox Picture1{*this, "Picture1", ui::Rect{0, 0, 12120, 855}};
    ui::Image Image1{Picture1, "Image1", ui::Rect{240, 180, 480, 480}};
    ui::Label Label10{Picture1, "Label10", ui::Rect{900, 300, 10800, 255}, "NIB e Contas Bancárias"};
    ui::ImageList ImageList1{*this, "ImageList1", 16, 16};
    ui::Label Label1{*this, "Label1", ui::Rect{120, 1080, 6000, 255}, "NIB e Contas Bancárias:"};
    ui::Toolbar Toolbar3{*this, "Toolbar3", ui::Rect{10440, 960, 1440, 390}};
    ui::ListView ListView1{*this, "ListView1", ui::Rect{120, 1380, 11760, 4890}};
    ui::CommandButton OK{*this, "OK", ui::Rect{8760, 6420, 1500, 405}, "&OK"};
    ui::CommandButton Cancelar{*this, "Cancelar", ui::Rect{10380, 6420, 1500, 405}, "&Cancelar"};

private:
    void Form_Load();
    void OK_Click();
    void ListView1_DblClick();
    void Toolbar3_ButtonClick(ui::ToolbarButton& button);
    void OpenAccount(long nibId);
    // The opener's unknown NIB is recorded by the load's fill only, once per opening.
    bool mayRecord_ = false;
    // An open window keeps itself alive until it is closed.
    std::shared_ptr<frmNIBs> self_;
};

} // namespace policies
