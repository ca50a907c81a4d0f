#pragma once
// What the policy window keeps for its three receipt panes (premiums, refunds, claim receipts)
// beside their controls and the flags it already holds (RcChanged, EsChanged, RcNew, RcNew_Tipo,
// EsNew, SnNew, CurrentRecibo_ID, NewRec, NewRec_InProgress, NewRec_Tipo). The savers, the detail
// views and the receipt commands share it; the window embeds one as its member Recibos.
#include "platform/core/Currency.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class CheckBox;
class Form;
class ListItem;
}

namespace policies {

struct ReceiptPanes
{
    // The return date or reason of the receipt shown in each pane was edited.
    bool Recibo_Changed_Devolucao = false;
    bool Estorno_Changed_Devolucao = false;
    bool Sinistro_Changed_Devolucao = false;
    // The claim pane was edited (the storage of Sinistro_Changed).
    bool SnChanged = false;
    // A saver kept a new receipt for the next annual term: the save chain runs the renewal after
    // all its steps succeeded, then clears it.
    bool RenewAfterSave = false;
    // A pane is being filled from its list: change handlers leave the flags alone.
    bool ShowInProgress = false;

    // The premium row whose payment plan the collection link opened (its position from 1), shown
    // again when that window closes.
    long CobrancaIndex = 0;
    // That payment-plan window, while it is open.
    std::weak_ptr<ui::Form> PlanoPag;

    // The window's own procedures the savers call after a save; a call left unset does nothing.
    // The lists: rebuild one list, or the tab captions with their counts.
    std::function<void()> Fill_Recibos, Fill_Estornos, Fill_Sinistros, Fill_Totais;
    // Show the row at that 1-based position of its list in its pane.
    std::function<void(long index)> ShowRecibo, ShowEstorno, ShowSinistro;
    // In place of the premium pane's collection link and of the credit window (when set).
    std::function<void()> Label98_Click;
    std::function<void(long p_pagamento_id, long contacto_id, core::Currency valor)> Creditos;
    // The change flags of a pane were cleared: the save button and menu follow.
    std::function<void()> ChangeSignsChanged;

    // ---- Amounts and verification (ReceiptPaneAmounts.cpp) ----
    // The Tag of the amount box that last got the focus, as it stood then.
    std::string ValueOnEntry;
    // True while code sets a verification box: its click then does nothing.
    bool SettingCheckBox = false;
};

class frmApolice;

// Wires the commission, total and premium boxes of the premium and refund panes, the refund's
// guide and reason, then the panes' fields and verification boxes. Called before
// WireReceiptPanes, whose general handlers then leave these boxes alone.
int WireReceiptPaneAmounts(frmApolice& window);
// Wires the three panes' receipt numbers (with the duplicate-number warning), their date boxes,
// their settlement links and the claim pane's fields.
void WireReceiptPaneFields(frmApolice& window);
// Wires the system and commercial verification boxes of the three panes.
void WireReceiptPaneVerification(frmApolice& window);
// Shows a receipt's verification in its pane's two boxes, as stored: hidden for a receipt not yet
// saved; else from the row's sub-items 30 to 35, or from the receipt's control-guide line. Runs no
// click handler.
void ShowVerification(frmApolice& window, ui::CheckBox& system, ui::CheckBox& commercial, const ui::ListItem& row,
                      long recibo_id, bool fresh);
// The percentage lock of a pane (the premium pane, or the refund pane): closed, its three
// percentage boxes take no typing and are out of the tab order.
void SetPercentageLock(frmApolice& window, bool refund, bool closed);
// Showing a receipt opens its pane's lock first, and closes it at the end for a receipt that
// already carries a commission and is not a new one being entered.
void PercentageLockOnShow(frmApolice& window, bool refund, bool starting);

} // namespace policies
