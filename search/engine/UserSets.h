#pragma once
// A user's own sets of a search: the fields he searches by, the columns and sort of his list and the
// columns and sort of his printout. Each set has the search's rows in its default table and the
// user's rows in its twin; the user's rows, when he has any, replace the search's whole. The
// editors read and replace a set through these statements.
#include <string>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace search {

enum class UserSet { Parametros, List, ListOrder, Print, PrintOrder };

// "tbPesquisas_Parametros", "tbPesquisas_List", "tbPesquisas_List_Order", "tbPesquisas_Print",
// "tbPesquisas_Print_Order".
std::string DefaultTable(UserSet set);
// The per-user twin: the default table's name followed by "_UserDefaults".
std::string UserTable(UserSet set);

// The user's rows of the set with the fields' captions; ordered by id when asked.
std::string UserRowsSQL(UserSet set, long P, const std::string& user, bool ordered = true);
// The search's rows of the set with the fields' captions, by id.
std::string DefaultRowsSQL(UserSet set, long P);
// The search's fields that are not in the set that applies to the user, by name.
std::string AvailableFieldsSQL(UserSet set, long P, const std::string& user, bool userHasRows);
// The DELETE of the user's rows and one INSERT per name, numbered from 0 in list order.
std::vector<std::string> ReplaceUserSetSQL(UserSet set, long P, const std::string& user,
                                           const std::vector<std::string>& names);

// Replaces the user's rows of one or more sets in one transaction: begun here when none is open,
// else the caller's, joined and left to him. An error rolls back only a transaction begun here and
// goes on to the caller.
void SaveUserSets(db::Connection& cn, long P, const std::string& user,
                  const std::vector<std::pair<UserSet, std::vector<std::string>>>& sets);

} // namespace search
