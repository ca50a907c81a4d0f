#pragma once
// The reset of one user's settings of a search: the user's rows of the search deleted from the
// seven per-user tables, so that the search loads its initial fields, columns, order, print
// layout, widths and options again.
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace search {

// The seven statements, in the order they run.
std::vector<std::string> ReporDefinicoesSQL(long Pesquisa_ID, const std::string& user);

// Runs them in one transaction: begun here when none is open, otherwise the caller's, joined. An
// error rolls back only a transaction begun here, and goes on to the caller.
void ReporDefinicoes(db::Connection& cn, long Pesquisa_ID, const std::string& user);

} // namespace search
