#pragma once
// The amendments of a contract, each opened in the amendment window.
#include "policies/histories/HistoryWindow.h"

namespace policies {

class frmHistoricoActas : public HistoryWindow
{
public:
    frmHistoricoActas() : HistoryWindow("frmHistoricoActas", "Histórico de Actas") {}
};

} // namespace policies
