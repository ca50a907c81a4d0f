#pragma once
// The suspensions of a contract, each opened in the suspension window.
#include "policies/histories/HistoryWindow.h"

namespace policies {

class frmHistoricoSuspensoes : public HistoryWindow
{
public:
    frmHistoricoSuspensoes() : HistoryWindow("frmHistoricoSuspensoes", "Histórico de Suspensões", DesignTable) {}

    static constexpr HistoryDesign DesignTable{12075, 7950, ui::Rect{210, 570, 11670, 7170},
                                               ui::Rect{10350, 90, 1545, 375}};

protected:
    void FillList() override {}
};

} // namespace policies
