#include "search/engine/ReporDefinicoes.h"

#include "common/modData.h"
#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace search {

std::vector<std::string> ReporDefinicoesSQL(long Pesquisa_ID, const std::string& user)
{
    static const char* const tables[] = {
        "DELETE FROM tbPesquisas_Fields_UserDefaults WHERE pesquisa_id = ",
        "DELETE FROM tbPesquisas_List_Order_UserDefaults WHERE pesquisa_id = ",
        "DELETE FROM tbPesquisas_List_UserDefaults WHERE pesquisa_id = ",
        "DELETE FROM tbPesquisas_Parametros_UserDefaults WHERE pesquisa_id = ",
        "DELETE FROM tbPesquisas_Print_Order_UserDefaults WHERE pesquisa_id = ",
        "DELETE FROM tbPesquisas_Print_UserDefaults WHERE pesquisa_id = ",
        "DELETE FROM tbPesquisas_UserDefaults WHERE pesquisa_id = ",
    };
    const std::string tail =
        std::to_string(Pesquisa_ID) + " AND user_descrit = " + modData::FormatSQLValue(core::Variant(user), 4);
    std::vector<std::string> statements;
    for (const char* start : tables)
        statements.push_back(start + tail);
    return statements;
}

void ReporDefinicoes(db::Connection& cn, long Pesquisa_ID, const std::string& user)
{
    db::Transaction transaction(cn, db::Transaction::JoinOrBegin, "ReporDefinicoes");
    for (const std::string& sql : ReporDefinicoesSQL(Pesquisa_ID, user))
        cn.Execute(sql);
    transaction.Commit();
}

} // namespace search
