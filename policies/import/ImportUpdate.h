#pragma once
// The update path of the import: a receipt already stored brought up to date column by column with
// a change log, moved to the annual term its period lies in (renewing the policy silently beyond its
// last term), with what other work has settled kept — an agent's settlement, the settlement with the
// insurer, money received — and a changed total reposted against the receipt's legs.
#include "policies/import/ImportChecks.h"
#include "policies/import/ImportInsert.h"
#include "policies/import/ReciboData.h"

#include <string>

namespace policies::modImport {

class ImportFrame;

inline constexpr const char* ReciboJaExiste = "O Recibo já existe.";

// Steps 1 to 11 for the stored receipt r.Recibo_ID: refusals and errors leave through the frame;
// Flags becomes 1 once updating is allowed; the change log is appended to the call's warnings.
void ActualizarRecibo(ImportFrame& frame, ReciboData& r, const ImportOptions& options, long& Flags,
                      std::string& ChangeLog, const ContractUpdate& contractUpdate);

} // namespace policies::modImport
