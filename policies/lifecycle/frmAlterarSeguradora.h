#pragma once
// Change of a term's insurer to one of the other insurers that offers the term's kind of branch:
// the term is copied to the new insurer with the old term cancelled, or, for a new policy without
// receipts, changed in place.
#include "platform/ui/ComboBox.h"
#include "policies/lifecycle/TermChangeDialog.h"

namespace policies {

class frmAlterarSeguradora : public TermChangeDialog
{
public:
    frmAlterarSeguradora();

    // The term's holder, given back to the policy window after a change in place.
    long Contacto_ID = 0;

    ui::Label Label4{*this, "Label4", ui::Rect{240, 240, 6735, 450},
                     "Para alterar a companhia de seguros o sistema criará uma nova apólice, exactamente igual à "
                     "selecionada, passando esta ao estado de anulada."};
    ui::Label Label5{*this, "Label5", ui::Rect{240, 780, 6735, 255},
                     "Selecione na caixa abaixo a nova companhia da seguros para o contrato."};
    ui::Label Label1{*this, "Label1", ui::Rect{240, 1230, 2835, 255}, "Nova Companhia de Seguros:"};
    // The insurers offered: the name, with the insurer's contacto_id as item data.
    ui::ComboBox FXSeguradora_ID{*this, "FXSeguradora_ID", ui::Rect{3120, 1170, 3855, 315}, ui::vbComboDropdownList};

protected:
    void Form_Load() override;
    bool Chosen() override;
    std::string StateRefusal(long tipo) override;
    std::string PendingReceiptsSQL() override;
    bool Probe() override;
    bool BranchAccepted(long ramoId) override;
    std::string ChangeStatement(long id) override;
    void Reload(frmApolice& owner, long id, long Apolice_Main_ID, bool inPlace) override;

private:
    // The chosen insurer as its statements take it, and its branch of the term's kind.
    std::string Escolhida();
    long novoRamo_ = 0;
};

} // namespace policies
