#include "search/engine/ListagemSQL.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "search/engine/SearchRules.h"

namespace search::ListagemSQL {

using core::Variant;

namespace {

std::string Text(const std::string& value) { return modData::FormatSQLValue(Variant(value), 4); }

std::string LayoutSQL(const std::string& set, const std::string& userCondition, long pesquisaId,
                      const std::string& rowsCondition)
{
    const std::string id = std::to_string(pesquisaId);
    return "SELECT " + set + ".*, tbPesquisas_Fields.caption, tbPesquisas_Fields.format, tbPesquisas_Fields.align, "
           "tbPesquisas_Fields.width_print, tbPesquisas_Fields_UserDefaults.width_print as width_print_user FROM " +
           set + " LEFT JOIN tbPesquisas_Fields ON " + set + ".pesquisa_id = tbPesquisas_Fields.pesquisa_id AND " + set +
           ".descrit = tbPesquisas_Fields.name LEFT JOIN tbPesquisas_Fields_UserDefaults ON " + set +
           ".pesquisa_id = tbPesquisas_Fields_UserDefaults.pesquisa_id AND " + set +
           ".descrit = tbPesquisas_Fields_UserDefaults.name AND " + userCondition + " WHERE " + set +
           ".pesquisa_id = " + id + rowsCondition + " ORDER BY " + set + ".id";
}

} // namespace

std::string TableSQL(long pesquisaId, const std::string& tableName)
{
    return "SELECT * FROM tbPesquisas_Tables WHERE pesquisa_id = " + std::to_string(pesquisaId) +
           " AND name = " + Text(tableName);
}

SortTables PrintOrderTables() { return {"tbPesquisas_Print_Order_UserDefaults", "tbPesquisas_Print_Order"}; }
SortTables ListOrderTables() { return {"tbPesquisas_List_Order_UserDefaults", "tbPesquisas_List_Order"}; }

std::string UserSortSQL(const SortTables& tables, long pesquisaId, const std::string& user)
{
    return "SELECT * FROM " + tables.user + " WHERE pesquisa_id = " + std::to_string(pesquisaId) +
           " AND user_descrit = " + Text(user) + " ORDER BY id";
}

std::string DefaultSortSQL(const SortTables& tables, long pesquisaId)
{
    return "SELECT * FROM " + tables.defaults + " WHERE pesquisa_id = " + std::to_string(pesquisaId) + " ORDER BY id";
}

std::string UserLayoutSQL(long pesquisaId, const std::string& user)
{
    return LayoutSQL("tbPesquisas_Print_UserDefaults", "tbPesquisas_Fields_UserDefaults.user_descrit = " + Text(user),
                     pesquisaId, " AND tbPesquisas_Print_UserDefaults.user_descrit = " + Text(user));
}

std::string DefaultLayoutSQL(long pesquisaId, const std::string& user)
{
    return LayoutSQL("tbPesquisas_Print", "user_descrit = " + Text(user), pesquisaId, "");
}

std::vector<PrintedColumn> PlaceColumns(const std::vector<LayoutRow>& rows,
                                        const std::function<bool(const std::string&)>& holdsRight)
{
    std::vector<PrintedColumn> columns;
    long x = 0;
    for (const LayoutRow& row : rows) {
        if (!row.descrit.IsNull()) {
            const std::string right = SearchRules::ListColumnRight(core::CStr(row.descrit));
            if (!right.empty() && holdsRight(right)) continue;
        }
        PrintedColumn c;
        c.caption = row.caption.IsNull() ? std::string() : core::CStr(row.caption);
        c.field = row.descrit.IsNull() ? std::string() : core::CStr(row.descrit);
        c.format = row.format.IsNull() ? std::string() : core::CStr(row.format);
        // Without any print width a column counts as the layout editor counts it.
        const Variant& w = !row.widthPrintUser.IsNull() ? row.widthPrintUser : row.widthPrint;
        c.width = w.IsNull() ? DefaultPrintWidth : core::CLng(w);
        c.alignment = row.align.IsNull() ? 0 : int(core::CLng(row.align));
        c.left = x;
        x += c.width;
        columns.push_back(std::move(c));
    }
    return columns;
}

std::string PrintStamp(const core::DateTime& now, const std::string& user)
{
    return "Impresso a " + core::Format(Variant(now), "dd-mm-yyyy Hh:Nn") + " por " + user;
}

} // namespace search::ListagemSQL
