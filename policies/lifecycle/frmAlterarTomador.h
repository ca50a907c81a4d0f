#pragma once
// Change of a term's holder: the new holder is picked through the contact search; the term is then
// copied to the new holder with the old term cancelled, or, for a new policy without receipts,
// changed in place.
#include "platform/ui/ImageList.h"
#include "platform/ui/Toolbar.h"
#include "policies/lifecycle/TermChangeDialog.h"

namespace policies {

class frmAlterarTomador : public TermChangeDialog
{
public:
    frmAlterarTomador();

    void Toolbar2_ButtonClick();

    ui::Label Label1{*this, "Label1", ui::Rect{240, 240, 6735, 450},
                     "Para alterar o tomador o sistema criará uma nova apólice, exactamente igual à selecionada, "
                     "passando a actual ao estado de anulada."};
    ui::Label Label5{*this, "Label5", ui::Rect{240, 780, 6735, 255},
                     "Clique em 'Procurar' para selecionar um novo tomador."};
    ui::Label Label4{*this, "Label4", ui::Rect{240, 1230, 1335, 255}, "Novo Tomador:"};
    // The picked holder's name; its Tag holds the holder's contacto_id.
    ui::Label FXNovoTomador{*this, "FXNovoTomador", ui::Rect{1620, 1230, 3915, 255}, "(novo tomador ainda não definido)"};
    ui::Toolbar Toolbar2{*this, "Toolbar2", ui::Rect{5580, 1125, 1395, 390}};
    ui::ImageList ImageList1{*this, "ImageList1"};

protected:
    void Form_Load() override;
    bool Chosen() override;
    std::string StateRefusal(long tipo) override;
    std::string PendingReceiptsSQL() override;
    std::string ChangeStatement(long id) override;
    void Reload(frmApolice& owner, long id, long Apolice_Main_ID, bool inPlace) override;
};

} // namespace policies
