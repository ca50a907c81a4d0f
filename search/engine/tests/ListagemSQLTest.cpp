// The printed listing's statements and where its columns print.
#include "search/engine/ListagemSQL.h"

#include "platform/core/DateFunctions.h"

#include <gtest/gtest.h>

using core::Variant;
using namespace search::ListagemSQL;

namespace {

LayoutRow Row(const char* name, Variant width, Variant userWidth = Variant::Null(), Variant align = Variant(1L))
{
    return {Variant(name), Variant(std::string("Cap ") + name), Variant(""), align, width, userWidth};
}

core::DateTime At(int y, int mo, int d, int h, int mi, int s)
{
    return core::DateTime(core::DateSerial(y, mo, d).Serial() + core::TimeSerial(h, mi, s).Serial());
}

const auto noRights = [](const std::string&) { return false; };
const auto allRights = [](const std::string&) { return true; };

TEST(ListagemSQL, StatementsTextForText)
{
    EXPECT_EQ(TableSQL(7, "Apólices d'Ouro"),
              "SELECT * FROM tbPesquisas_Tables WHERE pesquisa_id = 7 AND name = 'Apólices d' + CHAR(39) + 'Ouro'");
    EXPECT_EQ(UserSortSQL(PrintOrderTables(), 7, "ana"),
              "SELECT * FROM tbPesquisas_Print_Order_UserDefaults WHERE pesquisa_id = 7 AND user_descrit = 'ana' "
              "ORDER BY id");
    EXPECT_EQ(DefaultSortSQL(PrintOrderTables(), 7), "SELECT * FROM tbPesquisas_Print_Order WHERE pesquisa_id = 7 ORDER BY id");
    EXPECT_EQ(UserSortSQL(ListOrderTables(), 7, "ana"),
              "SELECT * FROM tbPesquisas_List_Order_UserDefaults WHERE pesquisa_id = 7 AND user_descrit = 'ana' "
              "ORDER BY id");
    EXPECT_EQ(DefaultSortSQL(ListOrderTables(), 7), "SELECT * FROM tbPesquisas_List_Order WHERE pesquisa_id = 7 ORDER BY id");
    EXPECT_EQ(
        UserLayoutSQL(7, "ana"),
        "SELECT tbPesquisas_Print_UserDefaults.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.format, "
        "tbPesquisas_Fields.align, tbPesquisas_Fields.width_print, tbPesquisas_Fields_UserDefaults.width_print as "
        "width_print_user FROM tbPesquisas_Print_UserDefaults LEFT JOIN tbPesquisas_Fields ON "
        "tbPesquisas_Print_UserDefaults.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
        "tbPesquisas_Print_UserDefaults.descrit = tbPesquisas_Fields.name LEFT JOIN tbPesquisas_Fields_UserDefaults ON "
        "tbPesquisas_Print_UserDefaults.pesquisa_id = tbPesquisas_Fields_UserDefaults.pesquisa_id AND "
        "tbPesquisas_Print_UserDefaults.descrit = tbPesquisas_Fields_UserDefaults.name AND "
        "tbPesquisas_Fields_UserDefaults.user_descrit = 'ana' WHERE tbPesquisas_Print_UserDefaults.pesquisa_id = 7 AND "
        "tbPesquisas_Print_UserDefaults.user_descrit = 'ana' ORDER BY tbPesquisas_Print_UserDefaults.id");
    EXPECT_EQ(DefaultLayoutSQL(7, "ana"),
              "SELECT tbPesquisas_Print.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.format, "
              "tbPesquisas_Fields.align, tbPesquisas_Fields.width_print, tbPesquisas_Fields_UserDefaults.width_print as "
              "width_print_user FROM tbPesquisas_Print LEFT JOIN tbPesquisas_Fields ON tbPesquisas_Print.pesquisa_id = "
              "tbPesquisas_Fields.pesquisa_id AND tbPesquisas_Print.descrit = tbPesquisas_Fields.name LEFT JOIN "
              "tbPesquisas_Fields_UserDefaults ON tbPesquisas_Print.pesquisa_id = "
              "tbPesquisas_Fields_UserDefaults.pesquisa_id AND tbPesquisas_Print.descrit = "
              "tbPesquisas_Fields_UserDefaults.name AND user_descrit = 'ana' WHERE tbPesquisas_Print.pesquisa_id = 7 "
              "ORDER BY tbPesquisas_Print.id");
}

TEST(ListagemSQL, ColumnsPackFromTheLeftWithTheirOwnWidths)
{
    const struct {
        const char* what;
        std::vector<LayoutRow> rows;
        std::function<bool(const std::string&)> rights;
        std::vector<std::pair<long, long>> places; // left, width
        std::vector<std::string> fields;
    } cases[] = {
        {"three columns", {Row("a", Variant(1500L)), Row("b", Variant(2000L)), Row("c", Variant(1000L))}, noRights,
         {{0, 1500}, {1500, 2000}, {3500, 1000}}, {"a", "b", "c"}},
        {"a right held hides its commission column, the next takes its place",
         {Row("a", Variant(1500L)), Row("comissao_m", Variant(900L)), Row("c", Variant(1000L))},
         [](const std::string& r) { return r == "#0060"; }, {{0, 1500}, {1500, 1000}}, {"a", "c"}},
        {"a right not held leaves it printed",
         {Row("comissao_m", Variant(900L)), Row("comissao", Variant(800L))},
         [](const std::string& r) { return r == "#0060"; }, {{0, 800}}, {"comissao"}},
        {"every right held: the four commission pairs out",
         {Row("comissao", Variant(1L)), Row("comissao_perc", Variant(1L)), Row("comissao_m", Variant(1L)),
          Row("comissao_m_perc", Variant(1L)), Row("comissao_c", Variant(1L)), Row("comissao_c_perc", Variant(1L)),
          Row("comissao_cr", Variant(1L)), Row("comissao_cr_perc", Variant(1L)), Row("Comissao", Variant(700L))},
         allRights, {{0, 700}}, {"Comissao"}},
        {"the user's width first, else the definition's, else 1000",
         {Row("a", Variant(1500L), Variant(1200L)), Row("b", Variant(1800L)),
          Row("c", Variant::Null(), Variant::Null())},
         noRights, {{0, 1200}, {1200, 1800}, {3000, 1000}}, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        const auto columns = PlaceColumns(c.rows, c.rights);
        ASSERT_EQ(columns.size(), c.places.size()) << c.what;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(columns[i].left, c.places[i].first) << c.what << " #" << i;
            EXPECT_EQ(columns[i].width, c.places[i].second) << c.what << " #" << i;
            EXPECT_EQ(columns[i].field, c.fields[i]) << c.what << " #" << i;
            EXPECT_EQ(columns[i].caption, "Cap " + c.fields[i]) << c.what << " #" << i;
        }
    }
}

TEST(ListagemSQL, AnyNumberOfColumnsAndNullsPrint)
{
    std::vector<LayoutRow> rows;
    for (int i = 0; i < 15; ++i) rows.push_back(Row(("f" + std::to_string(i)).c_str(), Variant(500L)));
    rows.push_back({Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()});
    rows.push_back({Variant("d"), Variant("D"), Variant("#,##0.00"), Variant(2L), Variant(600L), Variant::Null()});
    const auto columns = PlaceColumns(rows, noRights);
    ASSERT_EQ(columns.size(), 17u);
    EXPECT_EQ(columns[14].left, 7000);
    const PrintedColumn& blank = columns[15];
    EXPECT_EQ(blank.left, 7500);
    EXPECT_EQ(blank.width, 1000);
    EXPECT_EQ(blank.alignment, 0);
    EXPECT_EQ(blank.caption, "");
    EXPECT_EQ(columns[16].left, 8500);
    EXPECT_EQ(columns[16].alignment, 2);
    EXPECT_EQ(columns[16].format, "#,##0.00");
    EXPECT_EQ(columns[0].alignment, 1);
}

TEST(ListagemSQL, StampOnAFixedClock)
{
    EXPECT_EQ(PrintStamp(At(2024, 3, 5, 14, 7, 0), "Ana d'Ouro"),
              "Impresso a 05-03-2024 14:07 por Ana d'Ouro");
    EXPECT_EQ(PrintStamp(At(2024, 12, 25, 9, 3, 59), ""),
              "Impresso a 25-12-2024 09:03 por ");
}

} // namespace
