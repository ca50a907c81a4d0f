#pragma once
// "Avisos de Recibos": the notices sent for a contract's receipts and for their instalments, with
// the notices of the receipt selected in the policy window marked, and each notice's letter opened
// through the mailing composer.
#include "platform/core/Variant.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"

#include <memory>

namespace policies {

class frmApolice;

class frmApoliceAvisos : public ui::Form
{
public:
    frmApoliceAvisos();

    // The policy window that opened it, the contract, and the one receipt to mark (0: none).
    std::weak_ptr<frmApolice> Main;
    long Apolice_Main_ID = 0;
    long Recibo_ID = 0;

    // Rebuilds the list: the contract's notices, or only the selected receipt's when Check1 is ticked.
    void Fill();
    // Opens the letter of the list's current row.
    void Command1_Click();

    ui::PictureBox Picture1{*this, "Picture1", ui::Rect{0, 0, 12510, 855}};
    ui::Label Label2{Picture1, "Label2", ui::Rect{240, 300, 3000, 255}, "Avisos de Recibos"};
    ui::Label Label1{Picture1, "Label1", ui::Rect{4560, 300, 7380, 255},
                     "Mostrar apenas aviso relacionados com o recibo selecionado:"};
    ui::CheckBox Check1{Picture1, "Check1", ui::Rect{12015, 285, 255, 255}, ""};
    ui::ImageList ImageList1{*this, "ImageList1", 16, 16};
    ui::PictureBox Picture2{*this, "Picture2", ui::Rect{285, 990, 11985, 5820}};
    ui::ListView ListView1{Picture2, "ListView1", ui::Rect{15, 15, 11925, 5760}};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{9585, 6915, 1260, 375}, "&Abrir"};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{10965, 6915, 1260, 375}, "&Cancelar"};

private:
    void Form_Load();
    // The composer of the last open command, released with the window.
    core::Variant composer_;
    std::shared_ptr<core::Object> self_;
};

} // namespace policies
