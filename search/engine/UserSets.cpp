#include "search/engine/UserSets.h"

#include "common/modData.h"
#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace search {

namespace {
std::string Text(const std::string& value) { return modData::FormatSQLValue(core::Variant(value), 4); }
} // namespace

std::string DefaultTable(UserSet set)
{
    switch (set) {
    case UserSet::Parametros: return "tbPesquisas_Parametros";
    case UserSet::List: return "tbPesquisas_List";
    case UserSet::ListOrder: return "tbPesquisas_List_Order";
    case UserSet::Print: return "tbPesquisas_Print";
    case UserSet::PrintOrder: return "tbPesquisas_Print_Order";
    }
    return {};
}

std::string UserTable(UserSet set) { return DefaultTable(set) + "_UserDefaults"; }

std::string UserRowsSQL(UserSet set, long P, const std::string& user, bool ordered)
{
    const std::string t = UserTable(set);
    const std::string U = Text(user);
    std::string sql = "SELECT " + t + ".*, tbPesquisas_Fields.caption FROM " + t + " LEFT JOIN tbPesquisas_Fields ON " +
                      t + ".pesquisa_id = tbPesquisas_Fields.pesquisa_id AND " + t +
                      ".descrit = tbPesquisas_Fields.name AND " + t + ".user_descrit = " + U + " WHERE " + t +
                      ".user_descrit = " + U + " AND " + t + ".pesquisa_id = " + std::to_string(P);
    if (ordered) sql += " ORDER BY " + t + ".id";
    return sql;
}

std::string DefaultRowsSQL(UserSet set, long P)
{
    const std::string t = DefaultTable(set);
    return "SELECT " + t + ".*, tbPesquisas_Fields.caption FROM " + t + " LEFT JOIN tbPesquisas_Fields ON " + t +
           ".pesquisa_id = tbPesquisas_Fields.pesquisa_id AND " + t + ".descrit = tbPesquisas_Fields.name WHERE " + t +
           ".pesquisa_id = " + std::to_string(P) + " ORDER BY " + t + ".id";
}

std::string AvailableFieldsSQL(UserSet set, long P, const std::string& user, bool userHasRows)
{
    const std::string t = userHasRows ? UserTable(set) : DefaultTable(set);
    std::string sql = "SELECT tbPesquisas_Fields.* FROM tbPesquisas_Fields LEFT JOIN " + t +
                      " ON tbPesquisas_Fields.pesquisa_id = " + t + ".pesquisa_id AND tbPesquisas_Fields.name = " + t +
                      ".descrit";
    if (userHasRows) sql += " AND " + t + ".user_descrit = " + Text(user);
    // Two blanks before the AND, as the statements have always been written.
    return sql + " WHERE tbPesquisas_Fields.pesquisa_id = " + std::to_string(P) + "  AND " + t +
           ".pesquisa_id is null ORDER BY tbPesquisas_Fields.name";
}

std::vector<std::string> ReplaceUserSetSQL(UserSet set, long P, const std::string& user,
                                           const std::vector<std::string>& names)
{
    const std::string t = UserTable(set);
    const std::string U = Text(user);
    const std::string id = std::to_string(P);
    std::vector<std::string> statements{"DELETE FROM " + t + " WHERE user_descrit = " + U + " AND pesquisa_id = " + id +
                                        " "};
    for (std::size_t i = 0; i < names.size(); ++i)
        statements.push_back("INSERT INTO " + t + " (id, pesquisa_id, descrit, user_descrit) VALUES (" +
                             std::to_string(i) + ", " + id + ", " + Text(names[i]) + ", " + U + ")");
    return statements;
}

void SaveUserSets(db::Connection& cn, long P, const std::string& user,
                  const std::vector<std::pair<UserSet, std::vector<std::string>>>& sets)
{
    db::Transaction transaction(cn, db::Transaction::JoinOrBegin, "SaveUserSets");
    for (const auto& [set, names] : sets)
        for (const std::string& sql : ReplaceUserSetSQL(set, P, user, names))
            cn.Execute(sql);
    transaction.Commit();
}

} // namespace search
