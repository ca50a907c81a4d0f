#pragma once
// The amendments of a contract, each opened in the amendment window; the list follows what was
// changed there.
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "policies/histories/HistoryWindow.h"

namespace policies {

class frmHistoricoActas : public HistoryWindow
{
public:
    frmHistoricoActas();

    ui::Label Label1{*this, "Label1", ui::Rect{135, 270, 3120, 240}, "Listagem de Actas:"};
    // The amendment state pictures, numbered as the policy window's (12, 13, 14 and 18 are used).
    ui::ImageList ImageList1{*this, "ImageList1", 16, 16};

    // Rebuilds the list of the contract's amendments.
    void Fill_Actas();
    // Opens the selected amendment in a window of its own and waits, disabled, until it is closed;
    // then lists again and selects the same amendment.
    void Abrir_Acta();

    static constexpr HistoryDesign DesignTable{12090, 7920, ui::Rect{210, 570, 11670, 7170},
                                               ui::Rect{10215, 90, 1680, 375}};

protected:
    void FillList() override { Fill_Actas(); }
};

} // namespace policies
