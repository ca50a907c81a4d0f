#pragma once
// Removing a receipt with everything that hangs on it, for every deleter of receipts.

namespace policies::modRecibos {

// In the caller's transaction, which holds the receipt's money lock (WriteLocks.h), under its row
// (held here): the receipt's control-guide lines go back to unmatched (so the number can be matched
// again), its mailing lines go (those about the receipt, and those of the notice kinds 2 and 6 about
// one of its instalments), then its instalments and the receipt row. Its current-account legs and
// its archived documents stay. A receipt with a paid instalment is not removed: False, nothing
// written, and the caller says PaidInstalmentsText (or its own words).
bool RemoveReceipt(long Recibo_ID);

extern const char* const PaidInstalmentsText;

} // namespace policies::modRecibos
