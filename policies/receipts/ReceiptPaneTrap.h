#pragma once
// The error tail of the receipt panes' handlers: the policy window's error text with the three
// receipt numbers, and the connection probe they run before reading.
#include "common/modSQLConnection.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"

#include <functional>
#include <string>

namespace policies::receiptpanes {

inline bool Probe(frmApolice& w) { return modSQLConnection::SQLCheckConnection(Data, &w).empty(); }

inline std::function<std::string()> Details(frmApolice& w)
{
    return [&w] {
        return "| apolice_id = " + std::to_string(w.Apolice_ID) + "| contacto_id = " + std::to_string(w.Contacto_ID) +
               " | Apolice_no = " + w.FXapolice_no.Text() + " | Recibo_no (premio) = " + w.RcRecibo_No.Text() +
               " | Recibo_no (estorno) = " + w.EsRecibo_No.Text() + " | Recibo_no (sinistro) = " + w.SnRecibo_No.Text();
    };
}

// Runs a handler's body under the window's error report.
template <class Body> void Handler(frmApolice& w, const std::string& procedure, Body&& body)
{
    Trap(
        "frmApolice", procedure, false,
        [&] {
            body();
            return true;
        },
        Details(w));
}

} // namespace policies::receiptpanes
