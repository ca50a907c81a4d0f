#pragma once
// The suspensions of a contract, each opened in the suspension window.
#include "policies/histories/HistoryWindow.h"

namespace policies {

class frmHistoricoSuspensoes : public HistoryWindow
{
public:
    frmHistoricoSuspensoes() : HistoryWindow("frmHistoricoSuspensoes", "Histórico de Suspensões") {}
};

} // namespace policies
