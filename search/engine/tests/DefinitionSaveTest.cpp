// The statements of the field and table editor's save, and what a locked save writes for a field.
#include "search/engine/DefinitionSave.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

using core::Variant;
using search::DefinitionRow;

namespace {

TEST(DefinitionSave, TheAdministratorsRewriteTextForText)
{
    const std::vector<DefinitionRow> tables{{" Apólices ", {"SELECT * FROM t WHERE a = 'x'"}}, {"Todas", {" "}}};
    const std::vector<DefinitionRow> fields{
        {"apolice_no", {"Apólice", "Text", "2000", "1800", "0", " ", " ", " ", " "}},
        {"nome", {" d'Ouro ", "ListNumber", "", "abc", "1,5", "0.00", "nome", "id", "SELECT id, nome FROM c"}},
    };
    const std::vector<std::string> expected{
        "DELETE FROM tbPesquisas_Tables WHERE pesquisa_id = 7",
        "INSERT INTO tbPesquisas_Tables (id, pesquisa_id, name, sql_descrit) VALUES (0, 7,'Apólices','SELECT * FROM "
        "t WHERE a = ' + CHAR(39) + 'x' + CHAR(39) + '')",
        "INSERT INTO tbPesquisas_Tables (id, pesquisa_id, name, sql_descrit) VALUES (1, 7,'Todas','')",
        "DELETE FROM tbPesquisas_Fields WHERE pesquisa_id = 7",
        "INSERT INTO tbPesquisas_Fields (id, pesquisa_id, name, align, bound_field, caption, format, list_field, "
        "sql_descrit, type, width, width_print) VALUES (0, 7,'apolice_no',0, '', 'Apólice', '', '', '', 'Text', 2000, "
        "1800 )",
        "INSERT INTO tbPesquisas_Fields (id, pesquisa_id, name, align, bound_field, caption, format, list_field, "
        "sql_descrit, type, width, width_print) VALUES (1, 7,'nome',1.5, 'id', 'd' + CHAR(39) + 'Ouro', '0.00', "
        "'nome', 'SELECT id, nome FROM c', 'ListNumber', null, null )",
    };
    EXPECT_EQ(search::DefinitionSQL(7, tables, fields), expected);
    EXPECT_EQ(search::DefinitionSQL(7, {}, {}),
              (std::vector<std::string>{"DELETE FROM tbPesquisas_Tables WHERE pesquisa_id = 7",
                                        "DELETE FROM tbPesquisas_Fields WHERE pesquisa_id = 7"}));
    EXPECT_EQ(search::DefinitionFieldSQL(7, "d'Ouro"),
              "SELECT * FROM tbPesquisas_Fields WHERE pesquisa_id = 7 AND name = 'd' + CHAR(39) + 'Ouro'");
    EXPECT_EQ(search::UserWidthsSQL(7, "ana", "nome"),
              "SELECT * FROM tbPesquisas_Fields_UserDefaults WHERE pesquisa_id = 7 AND user_descrit = 'ana' AND name "
              "= 'nome'");
}

TEST(DefinitionSave, ALockedSaveWritesTheUsersOwnPrintWidth)
{
    const std::string insert = "INSERT INTO tbPesquisas_Fields_UserDefaults (pesquisa_id, user_descrit, name, "
                               "width_print, width) VALUES (7,'o' + CHAR(39) + 'neil','nome', ";
    const std::string update = "UPDATE tbPesquisas_Fields_UserDefaults SET width_print = ";
    const std::string where = " WHERE pesquisa_id = 7 AND user_descrit = 'o' + CHAR(39) + 'neil' AND name = 'nome'";
    const struct
    {
        const char* name;
        std::string shown;
        Variant definition;
        bool userRow;
        Variant own;
        std::string sql;
    } cases[] = {
        {"as the definition, no row of his", "1500", 1500L, false, {}, ""},
        {"another width, no row of his", "2000", 1500L, false, {}, insert + "2000, 3000)"},
        {"another width than his", "2500", 1500L, true, 2000L, update + "2500" + where},
        {"his own width again", "2500", 1500L, true, 2500L, ""},
        {"back to the definition's, his row differs", "1500", 1500L, true, 2500L, update + "1500" + where},
        {"back to the definition's, as his row", "1500", 1500L, true, 1500L, ""},
        {"his stored width Null", "1800", 1500L, true, Variant::Null(), update + "1800" + where},
    };
    for (const auto& c : cases) {
        const DefinitionRow field{"nome", {"Cliente", "Text", "3000", c.shown, "0", " ", " ", " ", " "}};
        EXPECT_EQ(search::UserPrintWidthSQL(7, "o'neil", field, c.definition, c.userRow, c.own), c.sql) << c.name;
    }
    const DefinitionRow letters{"nome", {"Cliente", "Text", "3000", "abc", "0", " ", " ", " ", " "}};
    EXPECT_THROW(search::UserPrintWidthSQL(7, "ana", letters, 1500L, false, {}), core::RuntimeError);
}

} // namespace
