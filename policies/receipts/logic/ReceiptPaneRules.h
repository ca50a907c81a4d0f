#pragma once
// What the receipt panes decide from values alone: the statement that looks for another receipt
// with the number typed, and the state caption of a listed receipt.
#include <optional>
#include <string>

namespace policies::receipts {

// The duplicate-number statement: ownId empty for a receipt not yet saved (then every receipt
// counts), numberLiteral already quoted, insurer none when no insurer is chosen.
std::string DuplicateNumberQuery(const std::string& ownId, const std::string& numberLiteral,
                                 std::optional<long> insurer);

// The settlement mark of a list row says the receipt was settled: not empty once its blanks are
// gone, and not "0".
bool IsSettled(const std::string& mark);

// The receipt kinds of the three panes.
enum class PaneKind { Premio, Estorno, Sinistro };

// The state caption of a listed receipt: its state picture (1 to 25, 0 for none) gives the base
// text, " e Liquidado" follows a settlement mark, and " (Adicional)" a premium whose additional
// premium number (sub-item 36) is above 1. Empty when the row has no state.
std::string StateCaption(PaneKind kind, int picture, const std::string& settlementMark,
                         const std::string& adicional);
// The caption of a claim pane holding a receipt not yet saved.
std::string NewClaimCaption(bool reimbursement);

} // namespace policies::receipts
