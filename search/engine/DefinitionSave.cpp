#include "search/engine/DefinitionSave.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"

namespace search {

namespace {

std::string Text(const std::string& value) { return modData::FormatSQLValue(core::Variant(value), 4); }
std::string Number(const std::string& value) { return modData::FormatSQLValueSearch(core::Variant(value), 2); }
std::string Sub(const DefinitionRow& row, std::size_t item)
{
    return item <= row.subItems.size() ? row.subItems[item - 1] : std::string();
}

} // namespace

std::vector<std::string> DefinitionSQL(long P, const std::vector<DefinitionRow>& tables,
                                       const std::vector<DefinitionRow>& fields)
{
    const std::string id = std::to_string(P);
    std::vector<std::string> statements{"DELETE FROM tbPesquisas_Tables WHERE pesquisa_id = " + id};
    for (std::size_t i = 0; i < tables.size(); ++i)
        statements.push_back("INSERT INTO tbPesquisas_Tables (id, pesquisa_id, name, sql_descrit) VALUES (" +
                             std::to_string(i) + ", " + id + "," + Text(tables[i].text) + "," +
                             Text(Sub(tables[i], 1)) + ")");
    statements.push_back("DELETE FROM tbPesquisas_Fields WHERE pesquisa_id = " + id);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const DefinitionRow& f = fields[i];
        statements.push_back("INSERT INTO tbPesquisas_Fields (id, pesquisa_id, name, align, bound_field, caption, "
                             "format, list_field, sql_descrit, type, width, width_print) VALUES (" +
                             std::to_string(i) + ", " + id + "," + Text(f.text) + "," + Number(Sub(f, 5)) + ", " +
                             Text(Sub(f, 8)) + ", " + Text(Sub(f, 1)) + ", " + Text(Sub(f, 6)) + ", " +
                             Text(Sub(f, 7)) + ", " + Text(Sub(f, 9)) + ", " + Text(Sub(f, 2)) + ", " +
                             Number(Sub(f, 3)) + ", " + Number(Sub(f, 4)) + " )");
    }
    return statements;
}

std::string DefinitionFieldSQL(long P, const std::string& name)
{
    return "SELECT * FROM tbPesquisas_Fields WHERE pesquisa_id = " + std::to_string(P) + " AND name = " + Text(name);
}

std::string UserWidthsSQL(long P, const std::string& user, const std::string& name)
{
    return "SELECT * FROM tbPesquisas_Fields_UserDefaults WHERE pesquisa_id = " + std::to_string(P) +
           " AND user_descrit = " + Text(user) + " AND name = " + Text(name);
}

std::string UserPrintWidthSQL(long P, const std::string& user, const DefinitionRow& field,
                              const core::Variant& definitionWidth, bool userRow, const core::Variant& userWidth)
{
    const std::string shown = Sub(field, 4);
    const long width = core::CLng(core::Variant(shown));
    const std::string id = std::to_string(P);
    if (!userRow) {
        if (width == core::CLng(definitionWidth)) return "";
        return "INSERT INTO tbPesquisas_Fields_UserDefaults (pesquisa_id, user_descrit, name, width_print, width) "
               "VALUES (" +
               id + "," + Text(user) + "," + Text(field.text) + ", " + Number(shown) + ", " + Number(Sub(field, 3)) +
               ")";
    }
    // His stored width goes back to what the list shows, also when that is the definition's.
    if (!userWidth.IsNull() && core::CLng(userWidth) == width) return "";
    return "UPDATE tbPesquisas_Fields_UserDefaults SET width_print = " + Number(shown) + " WHERE pesquisa_id = " + id +
           " AND user_descrit = " + Text(user) + " AND name = " + Text(field.text);
}

} // namespace search
