#pragma once
// Finding an imported receipt again, or the policy and annual term of a new one: the external ids,
// the normalised policy and receipt numbers, then the receipt's dates, renewing the policy silently
// while the receipt lies beyond its last term. What is found is written into the record.
#include "policies/import/ImportChecks.h"
#include "policies/import/ReciboData.h"

#include <string>

namespace policies::modImport {

class ImportFrame;

// Steps 1 to 7: answers the found mark (a stored receipt was found, by Aux_ID or by number).
// Refusals and errors leave through the frame; the watch starts once the stored receipt is sought.
bool Encontrar(ImportFrame& frame, ReciboData& r, const ImportOptions& options);

// A converted number made only of 1 to 18 digits, as the numeric matches take it; "" otherwise.
// Its value without leading zeros ("001234" gives "1234").
std::string NumeroConvertido(const std::string& converted);
// A text for a LIKE pattern, its wildcards taken literally.
std::string LikeLiteral(const std::string& text);

} // namespace policies::modImport
