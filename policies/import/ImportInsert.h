#pragma once
// The insert path of the import: a new receipt completed from its policy term and stored as a
// user would have typed it — the row, the contract's premiums, the insurer's guide lines linked,
// the pair of current-account legs of its kind and, for what the brokerage collects, its planned
// payment — all inside the call's work.
#include "policies/import/ReciboData.h"

#include <functional>

namespace policies::modImport {

class ImportFrame;

// Recomputes a term's contract premiums inside the call's work; false when it did not run to its
// end (it reported its own error).
using ContractUpdate = std::function<bool(long apolice_id)>;

// Steps 1 to 11: Flags becomes 2 first; refusals and errors leave through the frame.
void InserirRecibo(ImportFrame& frame, ReciboData& r, long& Flags, const ContractUpdate& contractUpdate);

} // namespace policies::modImport
