#pragma once
// The receipts of a contract, over all its annual terms.
#include "policies/histories/HistoryWindow.h"

namespace policies {

class frmHistoricoRecibos : public HistoryWindow
{
public:
    frmHistoricoRecibos() : HistoryWindow("frmHistoricoRecibos", "Histórico de Recibos") {}

    // The receipt to select and scroll to when it is listed; 0 for none.
    long Recibo_ID = 0;
};

} // namespace policies
