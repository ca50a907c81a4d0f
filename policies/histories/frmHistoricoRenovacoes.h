#pragma once
// The annual terms (renewals) of a contract.
#include "policies/histories/HistoryWindow.h"

namespace policies {

class frmHistoricoRenovacoes : public HistoryWindow
{
public:
    frmHistoricoRenovacoes() : HistoryWindow("frmHistoricoRenovacoes", "Histórico de Renovações") {}

    // The term to select; the opener's own term.
    long Apolice_ID = 0;
};

} // namespace policies
