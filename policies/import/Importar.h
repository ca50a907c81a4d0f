#pragma once
// Recibos.Importar on values: one receipt from a host, checked, matched and stored in one frame
// (ImportFrame). Answers "" when the receipt was imported, otherwise the refusal or the error.
#include "policies/import/ImportChecks.h"
#include "policies/import/ImportInsert.h"
#include "policies/import/ReciboData.h"

#include <string>

namespace policies::modImport {

// A receipt with neither a number nor an external id is refused.
inline constexpr const char* SemNumeroRecibo = "A origem não tem número de recibo.";

// Rcb is read and written back; WarningResult gets the warnings (carriage-return separated);
// Flags moves to 2 (new receipt) or 1 (update) when the writing stage starts; ChangeLog is the
// instance's change log, emptied here. contractUpdate recomputes a term's contract premiums after
// a new receipt (none: they are left as they are).
std::string Importar(ReciboData& Rcb, const ImportOptions& options, std::string& WarningResult, long& Flags,
                     std::string& ChangeLog, const ContractUpdate& contractUpdate = {});

} // namespace policies::modImport
