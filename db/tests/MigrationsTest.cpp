#include "db/Migrations.h"
#include "db/ServerSetup.h"
#include "db/testing/TestDatabase.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"

#include <gtest/gtest.h>

using dbschema::Migration;

TEST(Migrations, SchemaFilesAreNumberedInOrder)
{
    const auto& all = dbschema::SchemaMigrations();
    ASSERT_FALSE(all.empty());
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].version, all[i].version) << all[i].name;
    EXPECT_EQ(all[0].version, 1);
}

TEST(Migrations, ScriptsSplitOnGoLines)
{
    const auto b = dbschema::SplitBatches("CREATE TABLE a (x int)\n  go  \nSELECT 'GO' AS x\nGO\n\nGOTO\n");
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[1], "SELECT 'GO' AS x\n");
    EXPECT_EQ(b[2], "\nGOTO\n");
}

TEST(Migrations, AppliesPendingFilesOnceInOrderAndRecordsTheVersion)
{
    dbschema::TestDatabase t;
    db::Connection& cn = t.Connection();
    const int built = dbschema::SchemaVersion(cn);
    EXPECT_EQ(built, dbschema::SchemaMigrations().back().version);

    std::vector<Migration> more = dbschema::SchemaMigrations();
    more.push_back({built + 2, "tbB", "CREATE TABLE tbB (id int IDENTITY(1,1) PRIMARY KEY, a_id int)\nGO\n"
                                      "INSERT INTO tbB (a_id) SELECT id FROM tbA"});
    more.push_back({built + 1, "tbA", "CREATE TABLE tbA (id int IDENTITY(1,1) PRIMARY KEY, nome varchar(20))\nGO\n"
                                      "INSERT INTO tbA (nome) VALUES ('um')"});
    EXPECT_EQ(dbschema::ApplyMigrations(cn, more), 2);
    EXPECT_EQ(dbschema::SchemaVersion(cn), built + 2);
    EXPECT_EQ(dbschema::ApplyMigrations(cn, more), 0);
    db::Recordset rs(cn, "SELECT COUNT(*) AS n FROM tbB");
    EXPECT_EQ(rs["n"].Value().NumberValue(), 1);
}

TEST(Migrations, AFailingFileLeavesNothingBehindAndNamesItself)
{
    dbschema::TestDatabase t;
    db::Connection& cn = t.Connection();
    const int built = dbschema::SchemaVersion(cn);
    std::vector<Migration> bad = {{built + 1, "0099_partida",
                                   "CREATE TABLE tbMeia (x int)\nGO\nINSERT INTO tbNaoExiste VALUES (1)"}};
    try {
        dbschema::ApplyMigrations(cn, bad);
        FAIL() << "the migration should fail";
    } catch (const db::DbError& e) {
        EXPECT_NE(e.Description().find("0099_partida"), std::string::npos) << e.Description();
        EXPECT_EQ(e.NativeError(), 208);
    }
    EXPECT_EQ(dbschema::SchemaVersion(cn), built);
    db::Recordset rs(cn, "SELECT COUNT(*) AS n FROM sysobjects WHERE name = 'tbMeia'");
    EXPECT_EQ(rs["n"].Value().NumberValue(), 0);
    EXPECT_EQ(cn.TransactionCount(), 0);
}

TEST(ServerSetup, CreatesCatalogsWithTheSchemaAndAnAdministrator)
{
    dbschema::TestDatabase t;
    EXPECT_EQ(db::Server::Logins(t.DataSource()), std::vector<std::string>{"sa"});
    EXPECT_EQ(db::Server::Catalogs(t.DataSource()), (std::vector<std::string>{"Lumeno", "master"}));
    db::Recordset rs(t.Connection(), "SELECT name FROM sysobjects WHERE xtype = 'U' AND name = 'tbConfig'");
    EXPECT_FALSE(rs.EOF());
    EXPECT_THROW(dbschema::CreateServer(t.DataSource(), {}, "sa", "x"), db::DbError);
}
