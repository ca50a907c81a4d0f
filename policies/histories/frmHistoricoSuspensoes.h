#pragma once
// The suspensions of a contract, each opened in the suspension dialog to correct it; the list
// follows what was changed there.
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "policies/histories/HistoryWindow.h"

namespace policies {

class frmHistoricoSuspensoes : public HistoryWindow
{
public:
    frmHistoricoSuspensoes();

    ui::Label Label1{*this, "Label1", ui::Rect{135, 270, 3120, 240}, "Listagem de Suspensões:"};
    ui::ImageList ImageList1{*this, "ImageList1", 16, 16};

    // Rebuilds the list of the contract's suspensions.
    void Fill_Suspensoes();
    // Opens the selected suspension in the dialog and waits, disabled, until it is closed; then
    // lists again and selects the same suspension.
    void Abrir_Suspensao();

    static constexpr HistoryDesign DesignTable{12075, 7950, ui::Rect{210, 570, 11670, 7170},
                                               ui::Rect{10350, 90, 1545, 375}};

protected:
    void FillList() override { Fill_Suspensoes(); }
};

} // namespace policies
