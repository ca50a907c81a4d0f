// A user's own sets of a search: the statements the editors send, and their replacement of a set
// in one transaction.
#include "search/engine/UserSets.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/TestDatabase.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

using search::UserSet;

namespace {

TEST(UserSetsSQL, ParametrosAsTheEditorWritesThem)
{
    const std::string U = "'ana'";
    const std::string user =
        "SELECT tbPesquisas_Parametros_UserDefaults.*, tbPesquisas_Fields.caption FROM "
        "tbPesquisas_Parametros_UserDefaults LEFT JOIN tbPesquisas_Fields ON "
        "tbPesquisas_Parametros_UserDefaults.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
        "tbPesquisas_Parametros_UserDefaults.descrit = tbPesquisas_Fields.name AND "
        "tbPesquisas_Parametros_UserDefaults.user_descrit = 'ana' WHERE "
        "tbPesquisas_Parametros_UserDefaults.user_descrit = 'ana' AND "
        "tbPesquisas_Parametros_UserDefaults.pesquisa_id = 7";
    const struct
    {
        const char* what;
        std::string got, expected;
    } cases[] = {
        {"the user's rows, probed", search::UserRowsSQL(UserSet::Parametros, 7, "ana", false), user},
        {"the user's rows, in order", search::UserRowsSQL(UserSet::Parametros, 7, "ana"),
         user + " ORDER BY tbPesquisas_Parametros_UserDefaults.id"},
        {"the search's rows", search::DefaultRowsSQL(UserSet::Parametros, 7),
         "SELECT tbPesquisas_Parametros.*, tbPesquisas_Fields.caption FROM tbPesquisas_Parametros LEFT JOIN "
         "tbPesquisas_Fields ON tbPesquisas_Parametros.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
         "tbPesquisas_Parametros.descrit = tbPesquisas_Fields.name WHERE tbPesquisas_Parametros.pesquisa_id = 7 "
         "ORDER BY tbPesquisas_Parametros.id"},
        {"available, no rows of his own", search::AvailableFieldsSQL(UserSet::Parametros, 7, "ana", false),
         "SELECT tbPesquisas_Fields.* FROM tbPesquisas_Fields LEFT JOIN tbPesquisas_Parametros ON "
         "tbPesquisas_Fields.pesquisa_id = tbPesquisas_Parametros.pesquisa_id AND tbPesquisas_Fields.name = "
         "tbPesquisas_Parametros.descrit WHERE tbPesquisas_Fields.pesquisa_id = 7  AND "
         "tbPesquisas_Parametros.pesquisa_id is null ORDER BY tbPesquisas_Fields.name"},
        {"available, with rows of his own", search::AvailableFieldsSQL(UserSet::Parametros, 7, "ana", true),
         "SELECT tbPesquisas_Fields.* FROM tbPesquisas_Fields LEFT JOIN tbPesquisas_Parametros_UserDefaults ON "
         "tbPesquisas_Fields.pesquisa_id = tbPesquisas_Parametros_UserDefaults.pesquisa_id AND "
         "tbPesquisas_Fields.name = tbPesquisas_Parametros_UserDefaults.descrit AND "
         "tbPesquisas_Parametros_UserDefaults.user_descrit = 'ana' WHERE tbPesquisas_Fields.pesquisa_id = 7  AND "
         "tbPesquisas_Parametros_UserDefaults.pesquisa_id is null ORDER BY tbPesquisas_Fields.name"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    (void)U;
}

TEST(UserSetsSQL, ListAndListOrderAsTheColumnsEditorWritesThem)
{
    const struct
    {
        const char* what;
        std::string got, expected;
    } cases[] = {
        {"the user's columns", search::UserRowsSQL(UserSet::List, 12, "rui"),
         "SELECT tbPesquisas_List_UserDefaults.*, tbPesquisas_Fields.caption FROM tbPesquisas_List_UserDefaults "
         "LEFT JOIN tbPesquisas_Fields ON tbPesquisas_List_UserDefaults.pesquisa_id = tbPesquisas_Fields.pesquisa_id "
         "AND tbPesquisas_List_UserDefaults.descrit = tbPesquisas_Fields.name AND "
         "tbPesquisas_List_UserDefaults.user_descrit = 'rui' WHERE tbPesquisas_List_UserDefaults.user_descrit = "
         "'rui' AND tbPesquisas_List_UserDefaults.pesquisa_id = 12 ORDER BY tbPesquisas_List_UserDefaults.id"},
        {"the search's columns", search::DefaultRowsSQL(UserSet::List, 12),
         "SELECT tbPesquisas_List.*, tbPesquisas_Fields.caption FROM tbPesquisas_List LEFT JOIN tbPesquisas_Fields "
         "ON tbPesquisas_List.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND tbPesquisas_List.descrit = "
         "tbPesquisas_Fields.name WHERE tbPesquisas_List.pesquisa_id = 12 ORDER BY tbPesquisas_List.id"},
        {"the user's order", search::UserRowsSQL(UserSet::ListOrder, 12, "rui"),
         "SELECT tbPesquisas_List_Order_UserDefaults.*, tbPesquisas_Fields.caption FROM "
         "tbPesquisas_List_Order_UserDefaults LEFT JOIN tbPesquisas_Fields ON "
         "tbPesquisas_List_Order_UserDefaults.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
         "tbPesquisas_List_Order_UserDefaults.descrit = tbPesquisas_Fields.name AND "
         "tbPesquisas_List_Order_UserDefaults.user_descrit = 'rui' WHERE "
         "tbPesquisas_List_Order_UserDefaults.user_descrit = 'rui' AND "
         "tbPesquisas_List_Order_UserDefaults.pesquisa_id = 12 ORDER BY tbPesquisas_List_Order_UserDefaults.id"},
        {"the search's order", search::DefaultRowsSQL(UserSet::ListOrder, 12),
         "SELECT tbPesquisas_List_Order.*, tbPesquisas_Fields.caption FROM tbPesquisas_List_Order LEFT JOIN "
         "tbPesquisas_Fields ON tbPesquisas_List_Order.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
         "tbPesquisas_List_Order.descrit = tbPesquisas_Fields.name WHERE tbPesquisas_List_Order.pesquisa_id = 12 "
         "ORDER BY tbPesquisas_List_Order.id"},
        {"available columns, no rows of his own", search::AvailableFieldsSQL(UserSet::List, 12, "rui", false),
         "SELECT tbPesquisas_Fields.* FROM tbPesquisas_Fields LEFT JOIN tbPesquisas_List ON "
         "tbPesquisas_Fields.pesquisa_id = tbPesquisas_List.pesquisa_id AND tbPesquisas_Fields.name = "
         "tbPesquisas_List.descrit WHERE tbPesquisas_Fields.pesquisa_id = 12  AND tbPesquisas_List.pesquisa_id is "
         "null ORDER BY tbPesquisas_Fields.name"},
        {"available columns, with rows of his own", search::AvailableFieldsSQL(UserSet::List, 12, "rui", true),
         "SELECT tbPesquisas_Fields.* FROM tbPesquisas_Fields LEFT JOIN tbPesquisas_List_UserDefaults ON "
         "tbPesquisas_Fields.pesquisa_id = tbPesquisas_List_UserDefaults.pesquisa_id AND tbPesquisas_Fields.name = "
         "tbPesquisas_List_UserDefaults.descrit AND tbPesquisas_List_UserDefaults.user_descrit = 'rui' WHERE "
         "tbPesquisas_Fields.pesquisa_id = 12  AND tbPesquisas_List_UserDefaults.pesquisa_id is null ORDER BY "
         "tbPesquisas_Fields.name"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(UserSetsSQL, ReplacingASetDeletesThenInsertsInListOrderThroughTheQuoteRule)
{
    const struct
    {
        UserSet set;
        std::string user;
        std::vector<std::string> names, expected;
    } cases[] = {
        {UserSet::Parametros,
         "ana",
         {"nome", "nif"},
         {"DELETE FROM tbPesquisas_Parametros_UserDefaults WHERE user_descrit = 'ana' AND pesquisa_id = 7 ",
          "INSERT INTO tbPesquisas_Parametros_UserDefaults (id, pesquisa_id, descrit, user_descrit) VALUES (0, 7, "
          "'nome', 'ana')",
          "INSERT INTO tbPesquisas_Parametros_UserDefaults (id, pesquisa_id, descrit, user_descrit) VALUES (1, 7, "
          "'nif', 'ana')"}},
        {UserSet::ListOrder,
         "o'neil",
         {"d'Ouro"},
         {"DELETE FROM tbPesquisas_List_Order_UserDefaults WHERE user_descrit = 'o' + CHAR(39) + 'neil' AND "
          "pesquisa_id = 7 ",
          "INSERT INTO tbPesquisas_List_Order_UserDefaults (id, pesquisa_id, descrit, user_descrit) VALUES (0, 7, "
          "'d' + CHAR(39) + 'Ouro', 'o' + CHAR(39) + 'neil')"}},
        // As the print layout editor writes its columns and its sort (a blank name as '').
        {UserSet::Print,
         "ana",
         {"premio", ""},
         {"DELETE FROM tbPesquisas_Print_UserDefaults WHERE user_descrit = 'ana' AND pesquisa_id = 7 ",
          "INSERT INTO tbPesquisas_Print_UserDefaults (id, pesquisa_id, descrit, user_descrit) VALUES (0, 7, "
          "'premio', 'ana')",
          "INSERT INTO tbPesquisas_Print_UserDefaults (id, pesquisa_id, descrit, user_descrit) VALUES (1, 7, '', "
          "'ana')"}},
        {UserSet::PrintOrder,
         "ana",
         {},
         {"DELETE FROM tbPesquisas_Print_Order_UserDefaults WHERE user_descrit = 'ana' AND pesquisa_id = 7 "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search::ReplaceUserSetSQL(c.set, 7, c.user, c.names), c.expected) << search::UserTable(c.set);
}

// Fails the statements that hold a fragment, as a server refusing them would.
std::string failing;

class SaveUserSetsTest : public ::testing::Test
{
protected:
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   return std::unique_ptr<db::Session>(
                                       std::make_unique<dbschema::RefusingSession>(engine.Open(settings), failing));
                               }};
    dbschema::TestDatabase database;
    db::Connection cn;

    void SetUp() override
    {
        failing.clear();
        cn.Open(database.ConnectionString());
        // ana's and rui's columns of search 7, ana's of search 8, and ana's order of search 7.
        for (const auto& [id, user] : {std::pair<int, const char*>{7, "ana"}, {7, "rui"}, {8, "ana"}})
            for (int i = 0; i < 2; ++i)
                cn.Execute("INSERT INTO tbPesquisas_List_UserDefaults (id, pesquisa_id, descrit, user_descrit) "
                           "VALUES (" +
                           std::to_string(i) + ", " + std::to_string(id) + ", 'antigo" + std::to_string(i) + "', '" +
                           user + "')");
        cn.Execute("INSERT INTO tbPesquisas_List_Order_UserDefaults (id, pesquisa_id, descrit, user_descrit) VALUES "
                   "(0, 7, 'antigo0', 'ana')");
    }
    void TearDown() override { failing.clear(); }
    // "id:descrit" of the user's rows of a set, by id.
    std::vector<std::string> Rows(UserSet set, int id, const std::string& user)
    {
        std::vector<std::string> rows;
        db::Recordset rs(cn, "SELECT id, descrit FROM " + search::UserTable(set) +
                                 " WHERE pesquisa_id = " + std::to_string(id) + " AND user_descrit = '" + user +
                                 "' ORDER BY id");
        for (; !rs.EOF(); rs.MoveNext())
            rows.push_back(core::CStr(rs["id"].Value()) + ":" + core::CStr(rs["descrit"].Value()));
        return rows;
    }
    using Rows_ = std::vector<std::string>;
};

TEST_F(SaveUserSetsTest, ReplacesTheUsersRowsNumberedInListOrderAndNothingElse)
{
    search::SaveUserSets(cn, 7, "ana", {{UserSet::List, {"c", "a", "b"}}});
    EXPECT_EQ(Rows(UserSet::List, 7, "ana"), (Rows_{"0:c", "1:a", "2:b"}));
    search::SaveUserSets(cn, 7, "ana", {{UserSet::List, {"b", "c"}}});
    EXPECT_EQ(Rows(UserSet::List, 7, "ana"), (Rows_{"0:b", "1:c"}));
    EXPECT_EQ(Rows(UserSet::List, 7, "rui"), (Rows_{"0:antigo0", "1:antigo1"})) << "another user's";
    EXPECT_EQ(Rows(UserSet::List, 8, "ana"), (Rows_{"0:antigo0", "1:antigo1"})) << "another search's";
    EXPECT_EQ(Rows(UserSet::ListOrder, 7, "ana"), (Rows_{"0:antigo0"})) << "a set not saved";

    // Two sets at once, then an empty list: the user keeps no row of that set.
    search::SaveUserSets(cn, 7, "ana", {{UserSet::List, {"x"}}, {UserSet::ListOrder, {"y", "x"}}});
    EXPECT_EQ(Rows(UserSet::List, 7, "ana"), (Rows_{"0:x"}));
    EXPECT_EQ(Rows(UserSet::ListOrder, 7, "ana"), (Rows_{"0:y", "1:x"}));
    search::SaveUserSets(cn, 7, "ana", {{UserSet::List, {}}});
    EXPECT_EQ(Rows(UserSet::List, 7, "ana"), Rows_{});
    EXPECT_EQ(cn.TransactionCount(), 0);
}

TEST_F(SaveUserSetsTest, ARefusedStatementLeavesBothSetsAsTheyWere)
{
    // The third INSERT of the save.
    failing = "VALUES (0, 7, 'y'";
    EXPECT_THROW(search::SaveUserSets(cn, 7, "ana", {{UserSet::List, {"a", "b"}}, {UserSet::ListOrder, {"y"}}}),
                 db::DbError);
    failing.clear();
    EXPECT_EQ(cn.TransactionCount(), 0) << "nothing left open";
    EXPECT_EQ(Rows(UserSet::List, 7, "ana"), (Rows_{"0:antigo0", "1:antigo1"}));
    EXPECT_EQ(Rows(UserSet::ListOrder, 7, "ana"), (Rows_{"0:antigo0"}));
}

TEST_F(SaveUserSetsTest, InsideACallersTransactionItNeitherCommitsNorRollsBack)
{
    cn.BeginTrans();
    search::SaveUserSets(cn, 7, "ana", {{UserSet::List, {"a"}}});
    EXPECT_EQ(cn.TransactionCount(), 1);
    EXPECT_EQ(Rows(UserSet::List, 7, "ana"), (Rows_{"0:a"}));
    cn.RollbackTrans();
    EXPECT_EQ(Rows(UserSet::List, 7, "ana"), (Rows_{"0:antigo0", "1:antigo1"})) << "the caller's rollback undoes it";

    // A failure inside the caller's transaction goes on to him and leaves it open.
    cn.BeginTrans();
    failing = "INSERT INTO tbPesquisas_List_UserDefaults";
    EXPECT_THROW(search::SaveUserSets(cn, 7, "ana", {{UserSet::List, {"a"}}}), db::DbError);
    failing.clear();
    EXPECT_EQ(cn.TransactionCount(), 1);
    cn.RollbackTrans();
    EXPECT_EQ(Rows(UserSet::List, 7, "ana"), (Rows_{"0:antigo0", "1:antigo1"}));
}

} // namespace
