#pragma once
// The capital breakdown of one link ("Detalhes do Capital"): the named parts its insured capital is
// made of, each stored as soon as it is added, changed or removed. Opened by the insured-risk window
// for the selected link, modeless and owned by it; on closing after a change the parts' total goes
// into the capital box it was opened for, which the risk window's next save stores.
#include "platform/core/Currency.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"

#include <memory>
#include <optional>
#include <string>

namespace policies {

class frmRisco;

class frmRisco_Capitais : public ui::Form
{
public:
    frmRisco_Capitais();

    // The risk window that opened this one.
    std::weak_ptr<frmRisco> Main;
    // The capital box of the risk window's panel that the parts add up to, or none.
    ui::TextBox* obTextBox = nullptr;
    // The link (apolice_link_id) whose parts are listed.
    long ID = 0;

    // Lists the link's parts again, then the total.
    void Fill();
    // The parts' total into FXSUM.
    void Fill_Totais();
    // Stores the selected row's part (an update, or the insert of the row being added); no capital
    // leaves a stored part's capital as it is. False when nothing was written.
    bool lWrite(const std::string& descrit, const std::optional<core::Currency>& capital);
    void Adicionar();
    void Abrir();
    void Remover();

    ui::PictureBox Picture1{*this, "Picture1", ui::Rect{0, 0, 6630, 855}};
    ui::Image Image1{Picture1, "Image1", ui::Rect{240, 180, 480, 480}};
    ui::Label FXdescrit{Picture1, "FXdescrit", ui::Rect{900, 120, 5520, 300}, "(risco)"};
    ui::Label FXnome_union{Picture1, "FXnome_union", ui::Rect{900, 480, 3120, 255}, "(tomador)"};
    ui::Label FXapolice_no{Picture1, "FXapolice_no", ui::Rect{4080, 480, 2340, 255}, "(apolice)"};
    ui::ImageList ImageList1{*this, "ImageList1", 16, 16};
    ui::ImageList ImageList2{*this, "ImageList2", 16, 16};
    ui::Toolbar Toolbar2{*this, "Toolbar2", ui::Rect{120, 945, 1320, 390}};
    ui::ListView ListView1{*this, "ListView1", ui::Rect{120, 1380, 6360, 2760}};
    ui::Label Label1{*this, "Label1", ui::Rect{3360, 4275, 780, 255}, "Total:"};
    ui::TextBox FXSUM{*this, "FXSUM", ui::Rect{4200, 4230, 2280, 315}};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{5040, 4680, 1440, 375}, "&Fechar"};

private:
    void Form_Load();
    void Form_Unload();
    void Toolbar2_ButtonClick(ui::ToolbarButton& Button);
    void ListView1_KeyDown(int& KeyCode, int Shift);
    void ListView1_AfterLabelEdit(int& Cancel, std::string& NewString);
    // The capital asked until the answer is empty or a number of 0 or more; none when empty.
    std::optional<core::Currency> AskCapital(const std::string& defaultAnswer);
    // The list and the window are shown and the list has a selected row.
    ui::ListItem* Current();

    bool Capitais_Changed = false;
    // The opener's contract, whose change right every write needs.
    long apoliceMainId_ = 0;
    bool placed_ = false;
    // An open window keeps itself alive until it is closed.
    std::shared_ptr<frmRisco_Capitais> self_;
};

} // namespace policies
