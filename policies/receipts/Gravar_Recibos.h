#pragma once
// The savers of the policy window's three receipt panes, and the regeneration of a term's
// provisional premium receipts. The save chain calls the savers after the term itself, in this
// order, and stops at the first False: True means the pane had nothing to save, was saved, or its
// new receipt was kept for the next annual term (then the window's Recibos.RenewAfterSave is set and
// the chain runs the renewal once every step succeeded). Each saver owns one transaction (begun, or
// joined when the caller holds one) and leaves nothing of its receipt behind when it fails.
#include "policies/receipts/logic/ReceiptSave.h"

namespace policies {

class frmApolice;

bool Gravar_Premios(frmApolice& window);
bool Gravar_Estornos(frmApolice& window);
bool Gravar_Sinistros(frmApolice& window);

// The collection links ("Clique aqui") of the premium, refund and claim panes: with the pane's right
// to change collections and no unsaved change in the pane, opens the payment plan of the saved
// receipt selected in its list, owned by the window, and disables the window; the plan's closing
// (Reactivate 6) enables it again and selects that row. Errors are reported under the link's name.
void CollectionLink(frmApolice& window, modRecibos::ReceiptKind kind);
// The premium pane's link.
void Label98_Click(frmApolice& window);

// Wires the receipt panes' boxes to the window: amounts keep the typed number, and an edit marks its
// pane as changed; the collection link. Handlers the window wired already stay. Called once, when
// the window's controls exist.
int WireReceiptPanes(frmApolice& window);

// The menu command "Criar Recibos Provisórios": asks, then replaces the term's unpaid provisional
// receipts by a new series; the caller rebuilds the premium list and the counts afterwards.
void ProcessProvisorio(frmApolice& window);

} // namespace policies
