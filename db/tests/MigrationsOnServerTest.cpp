// The schema and the demo data, written in T-SQL, run unchanged on a PostgreSQL server through the
// translator, and read back as on the embedded engine.
#include "db/Migrations.h"
#include "db/ServerSetup.h"
#include "db/testing/PgCluster.h"
#include "db/testing/TestDatabase.h"
#include "db/testing/WriteCheck.h"
#include "host/DemoData.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/pg/TsqlSchema.h"
#include "platform/winreg/testing/TempHome.h"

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

TEST(MigrationsOnServer, DemoDataRunsAndReadsBackAsOnTheEmbeddedEngine)
{
    dbschema::PgCluster* pg = dbschema::PgCluster::Instance();
    if (!pg) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    winreg::TempHome home;
    dbschema::CreateServer("Demo", {"Lumeno"}, "sa", "demo-teste");
    db::Connection embedded(dbschema::ConnectionStringFor("Demo", "Lumeno", "sa", "demo-teste"));
    embedded.Open();
    dbschema::PgDatabase database(*pg, dbschema::PgSchemaTemplate());
    db::Connection server(database.ConnectionString());
    server.Open();
    const int files = int(host::DemoFiles().size());
    dbschema::FixtureWrites fixture;
    ASSERT_EQ(host::ApplyDemoData(embedded), files);
    try {
        ASSERT_EQ(host::ApplyDemoData(server), files);
    } catch (const db::DbError& e) {
        FAIL() << e.what() << "\n" << e.Statement();
    }
    EXPECT_EQ(host::ApplyDemoData(server), 0); // a second run finds every file recorded

    // Every table holds as many rows on both engines.
    std::vector<std::string> tables;
    for (db::Recordset rs(embedded, "SELECT name FROM sysobjects WHERE xtype = 'U' ORDER BY name"); !rs.EOF();
         rs.MoveNext())
        tables.push_back(core::CStr(rs["name"].Value()));
    ASSERT_GT(tables.size(), 100u);
    for (const std::string& t : tables) {
        const std::string count = "SELECT COUNT(*) AS n FROM [" + t + "]";
        EXPECT_EQ(Listing(server, count), Listing(embedded, count)) << t;
    }

    const char* listings[] = {
        // A policy's receipts: money, dates and texts.
        "SELECT r.recibo_no, r.premio_simples, r.premio_comercial, r.premio_total, r.data_inicio, r.data_fim,"
        " r.data_emissao FROM tbClientes_Rarireze_Recibos r INNER JOIN tbClientes_Rarireze a"
        " ON a.apolice_id = r.apolice_id WHERE a.apolice_no = 'AU-2024-0001873' ORDER BY r.data_inicio, r.recibo_id",
        // A search's rows: a join, a LIKE on an accented, case-folded text, a sum per policy.
        "SELECT a.apolice_no, c.nome_union, SUM(r.premio_total) AS total, COUNT(r.recibo_id) AS recibos"
        " FROM tbClientes_Rarireze a INNER JOIN tbContactos c ON c.contacto_id = a.contacto_id"
        " LEFT JOIN tbClientes_Rarireze_Recibos r ON r.apolice_id = a.apolice_id"
        " WHERE c.nome_union LIKE '%[ao]%' GROUP BY a.apolice_no, c.nome_union ORDER BY a.apolice_no",
        "SELECT TOP 5 apolice_no, CONVERT(varchar(10), data_inicio, 103) AS inicio, premio_total FROM tbClientes_Rarireze"
        " WHERE apolice_no LIKE 'au%' ORDER BY data_inicio DESC, apolice_id",
    };
    for (const char* sql : listings) {
        const std::string expected = Listing(embedded, sql);
        EXPECT_NE(expected, "") << sql;
        EXPECT_EQ(Listing(server, sql), expected) << sql;
    }
}
