// The print layout editor's loading statements and the space its columns take on the page.
#include "search/engine/PrintLayout.h"

#include <gtest/gtest.h>

using core::Variant;
using namespace search::PrintLayout;

namespace {

TEST(PrintLayout, LoadingStatementsTextForText)
{
    EXPECT_EQ(UserColumnsTestSQL(7, "o'neil"),
              "SELECT tbPesquisas_Print_UserDefaults.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.width_print, "
              "tbPesquisas_Fields_UserDefaults.width_print as width_print_user FROM tbPesquisas_Print_UserDefaults LEFT "
              "JOIN tbPesquisas_Fields ON tbPesquisas_Print_UserDefaults.pesquisa_id = tbPesquisas_Fields.pesquisa_id "
              "AND tbPesquisas_Print_UserDefaults.descrit = tbPesquisas_Fields.name AND "
              "tbPesquisas_Print_UserDefaults.user_descrit = 'o' + CHAR(39) + 'neil' LEFT JOIN "
              "tbPesquisas_Fields_UserDefaults ON tbPesquisas_Print_UserDefaults.pesquisa_id = "
              "tbPesquisas_Fields_UserDefaults.pesquisa_id AND tbPesquisas_Print_UserDefaults.descrit = "
              "tbPesquisas_Fields_UserDefaults.name AND tbPesquisas_Fields_UserDefaults.user_descrit = 'o' + "
              "CHAR(39) + 'neil' WHERE tbPesquisas_Print_UserDefaults.user_descrit = 'o' + CHAR(39) + 'neil' AND "
              "tbPesquisas_Print_UserDefaults.pesquisa_id = 7");
    EXPECT_EQ(AvailableFieldsSQL(7, "ana", false),
              "SELECT tbPesquisas_Fields.*, tbPesquisas_Fields_UserDefaults.width_print as width_print_user FROM "
              "tbPesquisas_Fields LEFT JOIN tbPesquisas_Print ON tbPesquisas_Fields.pesquisa_id = "
              "tbPesquisas_Print.pesquisa_id AND tbPesquisas_Fields.name = tbPesquisas_Print.descrit LEFT JOIN "
              "tbPesquisas_Fields_UserDefaults ON tbPesquisas_Fields.pesquisa_id = "
              "tbPesquisas_Fields_UserDefaults.pesquisa_id AND tbPesquisas_Fields.name = "
              "tbPesquisas_Fields_UserDefaults.name AND tbPesquisas_Fields_UserDefaults.user_descrit = 'ana' WHERE "
              "tbPesquisas_Fields.pesquisa_id = 7  AND tbPesquisas_Print.pesquisa_id is null ORDER BY "
              "tbPesquisas_Fields.name");
    EXPECT_EQ(AvailableFieldsSQL(7, "ana", true),
              "SELECT tbPesquisas_Fields.*, tbPesquisas_Fields_UserDefaults.width_print as width_print_user FROM "
              "tbPesquisas_Fields LEFT JOIN tbPesquisas_Print_UserDefaults ON tbPesquisas_Fields.pesquisa_id = "
              "tbPesquisas_Print_UserDefaults.pesquisa_id AND tbPesquisas_Fields.name = "
              "tbPesquisas_Print_UserDefaults.descrit AND tbPesquisas_Print_UserDefaults.user_descrit = 'ana' LEFT "
              "JOIN tbPesquisas_Fields_UserDefaults ON tbPesquisas_Fields.pesquisa_id = "
              "tbPesquisas_Fields_UserDefaults.pesquisa_id AND tbPesquisas_Fields.name = "
              "tbPesquisas_Fields_UserDefaults.name AND tbPesquisas_Fields_UserDefaults.user_descrit = 'ana' WHERE "
              "tbPesquisas_Fields.pesquisa_id = 7  AND tbPesquisas_Print_UserDefaults.pesquisa_id is null ORDER BY "
              "tbPesquisas_Fields.name");
    EXPECT_EQ(UserColumnsSQL(7, "ana"),
              "SELECT tbPesquisas_Print_UserDefaults.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.width_print, "
              "tbPesquisas_Fields_UserDefaults.width_print as width_print_user FROM tbPesquisas_Print_UserDefaults LEFT "
              "JOIN tbPesquisas_Fields ON tbPesquisas_Print_UserDefaults.pesquisa_id = tbPesquisas_Fields.pesquisa_id "
              "AND tbPesquisas_Print_UserDefaults.descrit = tbPesquisas_Fields.name AND "
              "tbPesquisas_Print_UserDefaults.user_descrit = 'ana'  LEFT JOIN tbPesquisas_Fields_UserDefaults ON "
              "tbPesquisas_Fields.pesquisa_id = tbPesquisas_Fields_UserDefaults.pesquisa_id AND "
              "tbPesquisas_Fields.name = tbPesquisas_Fields_UserDefaults.name AND "
              "tbPesquisas_Fields_UserDefaults.user_descrit = 'ana' WHERE tbPesquisas_Print_UserDefaults.pesquisa_id = "
              "7 AND tbPesquisas_Print_UserDefaults.user_descrit = 'ana' ORDER BY tbPesquisas_Print_UserDefaults.id");
    EXPECT_EQ(DefaultColumnsSQL(7, "ana"),
              "SELECT tbPesquisas_Print.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.width_print, "
              "tbPesquisas_Fields_UserDefaults.width_print as width_print_user FROM tbPesquisas_Print LEFT JOIN "
              "tbPesquisas_Fields ON tbPesquisas_Print.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
              "tbPesquisas_Print.descrit = tbPesquisas_Fields.name LEFT JOIN tbPesquisas_Fields_UserDefaults ON "
              "tbPesquisas_Fields.pesquisa_id = tbPesquisas_Fields_UserDefaults.pesquisa_id AND "
              "tbPesquisas_Fields.name = tbPesquisas_Fields_UserDefaults.name AND "
              "tbPesquisas_Fields_UserDefaults.user_descrit = 'ana' WHERE tbPesquisas_Print.pesquisa_id = 7 ORDER BY "
              "tbPesquisas_Print.id");
    EXPECT_EQ(UserSortSQL(7, "ana"),
              "SELECT tbPesquisas_Print_Order_UserDefaults.*, tbPesquisas_Fields.caption FROM "
              "tbPesquisas_Print_Order_UserDefaults LEFT JOIN tbPesquisas_Fields ON "
              "tbPesquisas_Print_Order_UserDefaults.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
              "tbPesquisas_Print_Order_UserDefaults.descrit = tbPesquisas_Fields.name WHERE "
              "tbPesquisas_Print_Order_UserDefaults.user_descrit = 'ana' AND "
              "tbPesquisas_Print_Order_UserDefaults.pesquisa_id = 7 ORDER BY tbPesquisas_Print_Order_UserDefaults.id");
    EXPECT_EQ(DefaultSortSQL(7),
              "SELECT tbPesquisas_Print_Order.*, tbPesquisas_Fields.caption FROM tbPesquisas_Print_Order LEFT JOIN "
              "tbPesquisas_Fields ON tbPesquisas_Print_Order.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
              "tbPesquisas_Print_Order.descrit = tbPesquisas_Fields.name WHERE tbPesquisas_Print_Order.pesquisa_id = 7 "
              "ORDER BY tbPesquisas_Print_Order.id");
}

TEST(PrintLayout, WidthsAndTheSpaceOnThePage)
{
    EXPECT_EQ(WidthText(Variant(1800L), Variant(1500L)), "1800");
    EXPECT_EQ(WidthText(Variant::Null(), Variant(1500L)), "1500");
    EXPECT_EQ(WidthText(Variant::Null(), Variant::Null()), "1000");
    EXPECT_EQ(ItemWidth("1500"), 1500);
    EXPECT_EQ(ItemWidth(" "), 0);
    EXPECT_EQ(ItemWidth("abc"), 0);

    const struct {
        const char* what;
        long available, width;
        bool taken;
        long availableAfter, usedAfter;
    } cases[] = {
        {"exactly the space left", 500, 500, true, 0, 10500},
        {"one twip too many", 500, 501, false, 500, 10000},
        {"nothing left, a field of no width", 0, 0, true, 0, 10500},
        {"beyond the page already", -500, 100, false, -500, 11000},
    };
    for (const auto& c : cases) {
        Space s{c.available, PageWidth - c.available};
        EXPECT_EQ(s.Take(c.width), c.taken) << c.what;
        EXPECT_EQ(s.available, c.availableAfter) << c.what;
        EXPECT_EQ(s.used, c.usedAfter) << c.what;
        EXPECT_EQ(s.available + s.used, PageWidth) << c.what;
    }
    Space loaded;
    for (long w : {5000L, 5000L, 1000L}) loaded.Load(w);
    EXPECT_EQ(loaded.available, -500);
    EXPECT_EQ(loaded.used, 11000);
    EXPECT_EQ(Space::Gauge(loaded.available), 0);
    EXPECT_EQ(Space::Gauge(loaded.used), PageWidth);
    loaded.GiveBack(600);
    EXPECT_EQ(loaded.available, 100);
    EXPECT_EQ(loaded.used, 10400);
}

} // namespace
