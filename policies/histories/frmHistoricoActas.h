#pragma once
// The amendments of a contract, each opened in the amendment window.
#include "policies/histories/HistoryWindow.h"

namespace policies {

class frmHistoricoActas : public HistoryWindow
{
public:
    frmHistoricoActas() : HistoryWindow("frmHistoricoActas", "Histórico de Actas", DesignTable) {}

    static constexpr HistoryDesign DesignTable{12090, 7920, ui::Rect{210, 570, 11670, 7170},
                                               ui::Rect{10215, 90, 1680, 375}};

protected:
    void FillList() override {}
};

} // namespace policies
