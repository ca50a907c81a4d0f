#pragma once
// The annual terms (renewals) of a contract; a double click reloads the policy window on a term.
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "policies/histories/HistoryWindow.h"

namespace policies {

class frmHistoricoRenovacoes : public HistoryWindow
{
public:
    frmHistoricoRenovacoes();

    // The term to select; the opener's own term.
    long Apolice_ID = 0;

    ui::Label Label1{*this, "Label1", ui::Rect{135, 270, 3120, 240}, "Listagem de Renovações:"};
    ui::ImageList ImageList1{*this, "ImageList1", 16, 16};

    // Rebuilds the list of the contract's terms, selecting Apolice_ID.
    void Fill_Renovacoes();
    void ListView1_DblClick();

    static const HistoryDesign DesignTable;

protected:
    void FillList() override { Fill_Renovacoes(); }
};

} // namespace policies
