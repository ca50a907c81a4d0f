#pragma once
// The client search of the new-contract wizard, as a statement built from the text as typed.
#include <string>

namespace policies {

// Clients whose name holds the typed words in their order (blanks match anything), or whose
// taxpayer number, client number or key holds the text as typed; by name. The LIKE wildcards the
// user typed match only themselves.
std::string PesquisaClientesSQL(const std::string& texto);

} // namespace policies
