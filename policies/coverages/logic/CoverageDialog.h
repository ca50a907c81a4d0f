#pragma once
// The statements of the dialog that registers a term's own coverage or group: the list of entries
// a coverage may depend on, and the writes of both modes. The values arrive as SQL literals.
#include <string>

namespace policies::coverages {

// The branch's catalogue and the term's own entries, a group's text one indent left of a coverage's.
std::string DependeDeSQL(long ramoId, long apoliceId);

// A coverage's fields as literals: description and code quoted, the parent and the six flags numbers.
struct CoverageEntry
{
    std::string descrit, code, depende, valor, texto, taxa, franquia, copagamento, premio_fixo;
};
std::string UpdateCoverageSQL(long id, const CoverageEntry& e);
std::string InsertCoverageSQL(long apoliceId, const CoverageEntry& e);
// A group keeps no parent and requires no value or text.
std::string UpdateGroupSQL(long id, const std::string& descrit, const std::string& code);
std::string InsertGroupSQL(long apoliceId, const std::string& descrit, const std::string& code);
inline constexpr const char* IdentitySQL = "SELECT @@Identity as last";

} // namespace policies::coverages
