// The schema, written in T-SQL, runs unchanged on a PostgreSQL server through the
// translator.
#include "db/Migrations.h"
#include "db/testing/PgCluster.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/pg/TsqlSchema.h"

#include <gtest/gtest.h>


namespace {

// Every row of a statement, each field as its kind and value.
std::string Listing(db::Connection& cn, const std::string& sql)
{
    std::string out;
    for (db::Recordset rs(cn, sql); !rs.EOF(); rs.MoveNext()) {
        for (long i = 0; i < rs.Fields().Count(); ++i) out += rs[i].Value().ToDebugString() + " ";
        out += "\n";
    }
    return out;
}

} // namespace

TEST(MigrationsOnServer, SchemaRunsThroughTheTranslator)
{
    dbschema::PgCluster* pg = dbschema::PgCluster::Instance();
    if (!pg) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    dbschema::PgDatabase database(*pg);
    database.Psql(db::pg::TsqlSchemaSql());
    db::Connection server(database.ConnectionString());
    server.Open();
    try {
        EXPECT_EQ(dbschema::ApplyMigrations(server), int(dbschema::SchemaMigrations().size()));
    } catch (const db::DbError& e) {
        FAIL() << e.what() << "\n" << e.Statement();
    }
    EXPECT_EQ(dbschema::SchemaVersion(server), dbschema::SchemaMigrations().back().version);
    EXPECT_EQ(Listing(server, "SELECT COUNT(*) AS n FROM tbSchema_Versoes"),
              "Long(" + std::to_string(dbschema::SchemaMigrations().size()) + ") \n");
}
