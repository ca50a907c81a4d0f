#include "db/Migrations.h"
#include "db/ServerSetup.h"
#include "db/testing/TestDatabase.h"
#include "db/testing/WriteCheck.h"
#include "platform/winreg/testing/TempHome.h"
#include "platform/core/Conversions.h"
#include "platform/core/testing/ErrorOf.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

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

// pp_num becomes text for the document numbers of payments to clients: the numbers of instalments
// stored before stay, as text, and the receipts' view lists them.
TEST(Migrations, TheReceiptsPaymentNumberBecomesTextKeepingEveryValue)
{
    // The test's rows and the migration's statements, run by the test itself.
    dbschema::FixtureWrites fixture;
    dbschema::TestDatabase t;
    db::Connection& cn = t.Connection();
    cn.Execute("ALTER TABLE tbClientes_Rarireze_Recibos ALTER COLUMN pp_num int NULL");
    for (const char* num : {"3", "NULL", "12"})
        cn.Execute(std::string("INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, pp_num) VALUES (1, ") + num + ")");
    const auto& all = dbschema::SchemaMigrations();
    const auto text = std::find_if(all.begin(), all.end(), [](const Migration& m) { return m.version == 362; });
    ASSERT_NE(text, all.end());
    for (const auto& batch : dbschema::SplitBatches(text->sql))
        cn.Execute(batch);
    std::string stored, listed;
    for (db::Recordset rs(cn, "SELECT pp_num FROM tbClientes_Rarireze_Recibos ORDER BY recibo_id"); !rs.EOF();
         rs.MoveNext())
        stored += rs["pp_num"].Value().ToDebugString() + " ";
    for (db::Recordset rs(cn, "SELECT pp_num FROM vwClientes_Recibos ORDER BY recibo_id"); !rs.EOF(); rs.MoveNext())
        listed += rs["pp_num"].Value().ToDebugString() + " ";
    EXPECT_EQ(stored, "String(\"3\") Null String(\"12\") ");
    EXPECT_EQ(listed, stored);
    cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_num = 'CH 4411' WHERE pp_num = '12'");
    EXPECT_EQ(db::Recordset(cn, "SELECT COUNT(*) AS n FROM vwClientes_Recibos WHERE pp_num = 'CH 4411'")["n"]
                  .Value()
                  .ToDebugString(),
              "Long(1)");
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

// A catalog is up to date when it holds every version of the program's list; asking writes nothing,
// not even the version table of a catalog that has none.
TEST(Migrations, ACatalogLackingAVersionIsNamedWithoutAWrite)
{
    dbschema::TestDatabase t;
    db::Connection& cn = t.Connection();
    EXPECT_TRUE(dbschema::MissingVersions(cn).empty());
    EXPECT_EQ(dbschema::OutdatedCatalogText(cn), "");
    std::vector<Migration> more = dbschema::SchemaMigrations();
    more.push_back({more.back().version + 1, "seguinte", "SELECT 1"});
    EXPECT_EQ(dbschema::MissingVersions(cn, more), std::vector<int>{more.back().version});

    const int first = dbschema::SchemaMigrations().front().version;
    cn.Execute("DELETE FROM tbSchema_Versoes WHERE versao = " + std::to_string(first));
    EXPECT_EQ(dbschema::MissingVersions(cn), std::vector<int>{first});
    EXPECT_EQ(dbschema::OutdatedCatalogText(cn),
              "Este catálogo foi criado por uma versão anterior do programa. Peça ao administrador que execute: "
              "lumeno-server migrate " + t.DataSource() + " " + t.Catalog() +
                  (dbschema::TestEngine() == dbschema::Engine::Postgres ? " --admin <administrador>." : "."));
    cn.Execute("DROP TABLE tbSchema_Versoes");
    EXPECT_EQ(dbschema::MissingVersions(cn).size(), dbschema::SchemaMigrations().size());
    db::Recordset rs(cn, "SELECT COUNT(*) AS n FROM sysobjects WHERE name = 'tbSchema_Versoes'");
    EXPECT_EQ(rs["n"].Value().NumberValue(), 0);
}

// The accounting catalog's texts name how it is brought up to date: the administrator's command, or on
// the demo's server (whose administrator's password nobody holds) the demo's start, in the home the demo
// lives in when it is not the default one. Only a refused write says that nothing was written.
TEST(Migrations, TheOutdatedTextsNameTheWayTheCatalogIsBroughtUpToDate)
{
    const std::string mended = "A base de dados da contabilidade (Tivane em ";
    const std::string demoStart = "Feche o programa e execute: ";
    const std::string demoEnd = "lumeno --demo (a demonstração actualiza as suas bases de dados sempre que começa).";
    const std::string xdg = "/tmp/dados", defaultHome = xdg + "/lumeno-demo";
    using When = dbschema::OutdatedWhen;
    const struct
    {
        const char* what;
        std::string server, home;
        When when;
        std::string text;
    } cases[] = {
        {"a payment on a server", "/srv/lumeno", "", When::Writing,
         mended + "/srv/lumeno) ainda não foi preparada para esta versão do programa: nada foi gravado. Peça ao "
                  "administrador que execute: lumeno-server migrate /srv/lumeno Tivane."},
        {"the first connection on a server", "tcp:10.0.0.5,5432", "", When::FirstConnection,
         mended + "tcp:10.0.0.5,5432) ainda não foi preparada para esta versão do programa: até que seja actualizada, "
                  "os pagamentos e as suas anulações são recusados. Peça ao administrador que execute: lumeno-server "
                  "migrate tcp:10.0.0.5,5432 Tivane --admin <administrador>."},
        {"a payment on a verified server", "tls:db.escritorio.pt,5432", "", When::Writing,
         mended + "tls:db.escritorio.pt,5432) ainda não foi preparada para esta versão do programa: nada foi gravado. "
                  "Peça ao administrador que execute: lumeno-server migrate tls:db.escritorio.pt,5432 Tivane --admin "
                  "<administrador>."},
        {"the demo in its own home", "Demo", defaultHome, When::Writing,
         mended + "Demo) ainda não foi preparada para esta versão do programa: nada foi gravado. " + demoStart + demoEnd},
        {"a demo's server in the program's own home", "Demo", "", When::FirstConnection,
         mended + "Demo) ainda não foi preparada para esta versão do programa: até que seja actualizada, os pagamentos "
                  "e as suas anulações são recusados. " + demoStart + "LUMENO_HOME=/tmp/dados/lumeno " + demoEnd},
        {"the demo in another home", "Demo", "/home/ana/demo", When::Writing,
         mended + "Demo) ainda não foi preparada para esta versão do programa: nada foi gravado. " + demoStart +
             "LUMENO_HOME=/home/ana/demo " + demoEnd},
        {"the demo in a home the shell would split", "Demo", "/home/ana/a demo d'ela", When::Writing,
         mended + "Demo) ainda não foi preparada para esta versão do programa: nada foi gravado. " + demoStart +
             "LUMENO_HOME='/home/ana/a demo d'\\''ela' " + demoEnd},
    };
    winreg::TempHome restored; // LUMENO_HOME is put back after the test
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const std::string keptXdg = savedXdg ? savedXdg : "";
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.home.empty())
            ::unsetenv("LUMENO_HOME");
        else
            ::setenv("LUMENO_HOME", c.home.c_str(), 1);
        EXPECT_EQ(dbschema::OutdatedAccountingText(c.server, "Tivane", c.when), c.text);
    }
    ::setenv("LUMENO_HOME", restored.Path().c_str(), 1);
    if (savedXdg)
        ::setenv("XDG_DATA_HOME", keptXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST(Migrations, FilesNumberedBelowTheCatalogsVersionRunOnceInNumberOrderOnAnExistingCatalog)
{
    dbschema::TestDatabase t;
    db::Connection& cn = t.Connection();
    const int built = dbschema::SchemaVersion(cn);
    std::vector<Migration> files = dbschema::SchemaMigrations();
    files.push_back({built + 10, "alto", "CREATE TABLE tbAlto (id int)"});
    ASSERT_EQ(dbschema::ApplyMigrations(cn, files), 1);

    // Two files land later, numbered below the catalog's version; one fills a gap among the schema's
    // own numbers. The lower one makes the table the higher one writes to.
    ASSERT_TRUE(std::none_of(files.begin(), files.end(), [](const Migration& m) { return m.version == 4; }));
    files.push_back({built + 5, "meio", "INSERT INTO tbBuraco (id) VALUES (2)"});
    files.push_back({4, "buraco", "CREATE TABLE tbBuraco (id int)\nGO\nINSERT INTO tbBuraco (id) VALUES (1)"});
    EXPECT_EQ(dbschema::ApplyMigrations(cn, files), 2);
    EXPECT_EQ(dbschema::ApplyMigrations(cn, files), 0);
    EXPECT_EQ(dbschema::SchemaVersion(cn), built + 10);
    db::Recordset rs(cn, "SELECT COUNT(*) AS n FROM tbBuraco");
    EXPECT_EQ(rs["n"].Value().NumberValue(), 2);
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

// Receipts of the plan kinds collected at the brokerage with their one instalment get the plan of
// that instalment; refunds, indemnities, receipts collected at the insurer, plans of several
// instalments and plans already written keep what they had.
TEST(Migrations, SingleInstalmentPlansAreCompletedForThePlanKindsOnly)
{
    // The test's rows and the migration's statements, run by the test itself.
    dbschema::FixtureWrites fixture;
    dbschema::TestDatabase t;
    db::Connection& cn = t.Connection();
    const struct
    {
        const char* name;
        int tipo, p_directo, instalments;
        const char* pp_num; // as stored before
        const char* after;  // pp_num pp_valor pp_prestacao_min
    } cases[] = {
        {"premium", 1, 0, 1, "null", "1 45 45"},
        {"advance", 2, 0, 1, "null", "1 45 45"},
        {"provisional", 4, 0, 1, "null", "1 45 45"},
        {"reimbursement", 9, 0, 1, "null", "1 45 45"},
        {"refund", 3, 0, 1, "null", "- 0 -"},
        {"indemnity", 5, 0, 1, "null", "- 0 -"},
        {"returned refund", 7, 0, 1, "null", "- 0 -"},
        {"returned indemnity", 8, 0, 1, "null", "- 0 -"},
        {"at the insurer", 1, 1, 1, "null", "- 0 -"},
        {"two instalments", 1, 0, 2, "null", "- 0 -"},
        {"no instalment", 9, 0, 0, "null", "- 0 -"},
        {"a plan of its own", 1, 0, 1, "3", "3 0 -"},
    };
    std::vector<long> ids;
    for (const auto& c : cases) {
        cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, p_directo, premio_total, pp_valor, pp_num) "
                   "VALUES (" +
                   std::to_string(c.tipo) + ", " + std::to_string(c.p_directo) + ", 45, 0, " + c.pp_num + ")");
        db::Recordset id(cn, "SELECT @@Identity AS last");
        ids.push_back(long(id["last"].Value().NumberValue()));
        for (int i = 0; i < c.instalments; ++i)
            cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor) VALUES (" +
                       std::to_string(ids.back()) + ", " + (c.instalments == 1 ? "45" : "22.5") + ")");
    }
    const auto& all = dbschema::SchemaMigrations();
    const auto plans = std::find_if(all.begin(), all.end(), [](const Migration& m) { return m.version == 210; });
    ASSERT_NE(plans, all.end());
    for (const auto& batch : dbschema::SplitBatches(plans->sql))
        cn.Execute(batch);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        db::Recordset rs(cn, "SELECT pp_num, pp_valor, pp_prestacao_min FROM tbClientes_Rarireze_Recibos WHERE "
                             "recibo_id = " +
                                 std::to_string(ids[i]));
        std::string got;
        for (const char* column : {"pp_num", "pp_valor", "pp_prestacao_min"}) {
            const core::Variant v = rs[column].Value();
            // pp_num is text since it also holds document numbers.
            got += (got.empty() ? "" : " ") + (v.IsNull() ? std::string("-") : std::to_string(core::CLng(v)));
        }
        EXPECT_EQ(got, cases[i].after) << cases[i].name;
    }
}

TEST(Migrations, EmptyRoutesPaidAmountsAndPaymentFlagsAreGivenTheValueTheWindowsRead)
{
    // The test's rows and the migration's statements, run by the test itself.
    dbschema::FixtureWrites fixture;
    dbschema::TestDatabase t;
    db::Connection& cn = t.Connection();
    const struct
    {
        const char* name;
        const char* tipo;
        const char* p_directo;
        int issued;           // movement type posted for the receipt, 0 for none
        const char* pp_valor; // as stored before
        const char* after;    // p_directo pp_valor
    } cases[] = {
        {"premium posted at the brokerage", "1", "null", 1, "null", "0 -"},
        {"premium never posted", "1", "null", 0, "null", "1 -"},
        {"premium moved to the insurer", "1", "null", 17, "null", "1 -"},
        {"advance premium", "2", "null", 0, "null", "0 -"},
        {"provisional premium", "4", "null", 0, "null", "0 -"},
        {"returned premium posted", "6", "null", 1, "null", "0 -"},
        {"refund posted", "3", "null", 11, "null", "0 0"},
        {"returned refund never posted", "7", "null", 0, "null", "1 0"},
        {"indemnity posted", "5", "null", 24, "null", "0 0"},
        {"returned indemnity paid", "8", "null", 24, "1", "0 1"},
        {"reimbursement posted", "9", "null", 37, "null", "0 -"},
        {"returned reimbursement", "10", "null", 37, "null", "0 -"},
        {"no kind", "null", "null", 0, "null", "1 0"},
        {"a stored route", "1", "1", 1, "null", "1 -"},
    };
    std::vector<long> ids;
    for (const auto& c : cases) {
        cn.Execute(std::string("INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, p_directo, premio_total, pp_valor) "
                               "VALUES (") +
                   c.tipo + ", " + c.p_directo + ", 45, " + c.pp_valor + ")");
        db::Recordset id(cn, "SELECT @@Identity AS last");
        ids.push_back(long(id["last"].Value().NumberValue()));
        if (c.issued)
            cn.Execute("INSERT INTO tbContactos_ContasCorrentes (contacto_id, tipo_id, related_id, debito, credito) "
                       "VALUES (1, " + std::to_string(c.issued) + ", " + std::to_string(ids.back()) + ", 45, 0)");
    }
    cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
               std::to_string(ids[0]) + ", 45, null)");
    cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
               std::to_string(ids[0]) + ", 45, 20)");
    const auto& all = dbschema::SchemaMigrations();
    const auto file = std::find_if(all.begin(), all.end(), [](const Migration& m) { return m.version == 450; });
    ASSERT_NE(file, all.end());
    for (const auto& batch : dbschema::SplitBatches(file->sql))
        cn.Execute(batch);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        db::Recordset rs(cn, "SELECT p_directo, pp_valor FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                 std::to_string(ids[i]));
        std::string got;
        for (const char* column : {"p_directo", "pp_valor"}) {
            const core::Variant v = rs[column].Value();
            got += (got.empty() ? "" : " ") + (v.IsNull() ? std::string("-") : std::to_string(core::CLng(v)));
        }
        EXPECT_EQ(got, cases[i].after) << cases[i].name;
    }
    db::Recordset paid(cn, "SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos ORDER BY p_pagamento_id");
    EXPECT_EQ(core::CLng(paid["pago"].Value()), 0) << "an instalment without a paid amount has paid nothing";
    paid.MoveNext();
    EXPECT_EQ(core::CLng(paid["pago"].Value()), 20);
}

namespace {

// The value of the column "n" of the statement's first row.
double CountOf(db::Connection& cn, const std::string& sql)
{
    db::Recordset rs(cn, sql);
    return rs["n"].Value().NumberValue();
}

// Runs the schema file of that version once more, as a later file that repeats it would.
int RunAgain(db::Connection& cn, int version)
{
    const auto& all = dbschema::SchemaMigrations();
    const auto file = std::find_if(all.begin(), all.end(), [&](const Migration& m) { return m.version == version; });
    if (file == all.end()) return -1;
    std::vector<Migration> files = all;
    files.push_back({dbschema::SchemaVersion(cn) + 1, "again", file->sql});
    return dbschema::ApplyMigrations(cn, files);
}

} // namespace

TEST(Migrations, TheArchiveWebColumnsAreThereOnceWhetherOrNotAnEarlierFileAddedThem)
{
    dbschema::TestDatabase t;
    db::Connection& cn = t.Connection();
    const auto count = [&](const std::string& sql) { return CountOf(cn, sql); };
    const auto expectOnce = [&](const char* when) {
        for (const char* column : {"filename", "path"})
            EXPECT_EQ(count("SELECT COUNT(*) AS n FROM syscolumns WHERE id = OBJECT_ID('tbArquivo_Documental') AND "
                            "name = '" + std::string(column) + "'"),
                      1)
                << column << ", " << when;
        EXPECT_EQ(count("SELECT COUNT(*) AS n FROM sysobjects WHERE name = 'tbArquivo_Documental_Defs'"), 1) << when;
    };
    expectOnce("nothing before it");

    // The same file on a catalog where an earlier file made all three already.
    ASSERT_EQ(RunAgain(cn, 420), 1);
    expectOnce("made before");
}

TEST(Migrations, TheTemplatesTablesAndColumnsAreThereOnceWhateverRanBefore)
{
    dbschema::TestDatabase t;
    db::Connection& cn = t.Connection();
    const auto count = [&](const std::string& sql) { return CountOf(cn, sql); };
    const auto expectOnce = [&](const char* when) {
        for (const char* table : {"tbTemplates", "tbArmazens", "vwEmpresas_Completo", "vwContactos"})
            EXPECT_EQ(count("SELECT COUNT(*) AS n FROM sysobjects WHERE name = '" + std::string(table) + "'"), 1)
                << table << ", " << when;
        for (const auto& [table, column] : {std::pair{"tbUsers", "armazem_id"}, std::pair{"tbEmpresas", "predef"},
                                            std::pair{"tbEmpresas", "capital"}, std::pair{"tbTemplates", "user_code"}})
            EXPECT_EQ(count("SELECT COUNT(*) AS n FROM syscolumns WHERE id = OBJECT_ID('" + std::string(table) +
                            "') AND name = '" + column + "'"),
                      1)
                << table << "." << column << ", " << when;
    };
    expectOnce("a new catalog");

    ASSERT_EQ(RunAgain(cn, 293), 1);
    expectOnce("run again");
}

// Every table the components change through a recordset has a primary or unique key to find its
// rows by, on any engine.
TEST(Migrations, TablesChangedThroughRecordsetsHaveAKey)
{
    dbschema::TestDatabase t;
    for (const char* table : {"tbClientes_Rarireze", "tbClientes_Rarireze_Recibos",
                              "tbClientes_Rarireze_Recibos_Pagamentos", "tbContactos_Totais_Acumulados", "tbContadores",
                              "tbTemplates"}) {
        db::Recordset rs(t.Connection(), "SELECT * FROM " + std::string(table) + " WHERE 1 = 0", db::adOpenKeyset,
                         db::adLockOptimistic);
        EXPECT_EQ(core::testkit::ErrorOf([&] { rs.AddNew(); }), 0) << table;
        rs.CancelUpdate();
    }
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

// The vehicle's year becomes text and the power and the motorcycle's year whole numbers, every
// stored value kept: a catalog whose columns still have their earlier types, with the demo's
// vehicles, taken through the file.
TEST(Migrations, TheMotorColumnsTakeTheirFieldsTypesKeepingEveryValue)
{
    dbschema::TestDatabase t;
    db::Connection& cn = t.Connection();
    cn.Execute("ALTER TABLE tbClientes_Rarireze_Bem_Automovel ALTER COLUMN ano int NULL\n"
               "ALTER TABLE tbClientes_Rarireze_Bem_Automovel ALTER COLUMN potencia varchar(20) NULL\n"
               "ALTER TABLE tbClientes_Rarireze_Bem_Moto ALTER COLUMN ano varchar(10) NULL");
    cn.Execute(
        "INSERT INTO tbClientes_Rarireze_Bem_Automovel (matricula, ano, potencia) VALUES ('45-QX-18', 2019, '90')");
    cn.Execute(
        "INSERT INTO tbClientes_Rarireze_Bem_Automovel (matricula, ano, potencia) VALUES ('AD-27-PL', 2021, NULL)");
    cn.Execute(
        "INSERT INTO tbClientes_Rarireze_Bem_Automovel (matricula, ano, potencia) VALUES ('12-AB-34', NULL, '110')");
    cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_Moto (matricula, ano) VALUES ('88-ZP-05', '2021')");
    const auto& all = dbschema::SchemaMigrations();
    const auto types = std::find_if(all.begin(), all.end(), [](const Migration& m) { return m.version == 347; });
    ASSERT_NE(types, all.end());
    for (const auto& batch : dbschema::SplitBatches(types->sql))
        cn.Execute(batch);
    const auto rows = [&](const std::string& sql) {
        std::string out;
        for (db::Recordset rs(cn, sql); !rs.EOF(); rs.MoveNext())
            for (long i = 0; i < rs.Fields().Count(); ++i)
                out += (out.empty() ? "" : " ") + rs.Fields(i).Value().ToDebugString();
        return out;
    };
    EXPECT_EQ(rows("SELECT ano, potencia FROM tbClientes_Rarireze_Bem_Automovel ORDER BY bem_id"),
              "String(\"2019\") Long(90) String(\"2021\") Null Null Long(110)");
    EXPECT_EQ(rows("SELECT ano FROM tbClientes_Rarireze_Bem_Moto"), "Long(2021)");
    cn.Execute("UPDATE tbClientes_Rarireze_Bem_Automovel SET ano = '2019/20' WHERE matricula = '45-QX-18'");
    EXPECT_EQ(rows("SELECT ano FROM tbClientes_Rarireze_Bem_Automovel WHERE matricula = '45-QX-18'"),
              "String(\"2019/20\")");
}

// The receipt's source id becomes text: on a catalog where it is still a whole number with a value
// stored, and on one built whole. Each lookup index is there once (a second one of its name is refused).
TEST(Migrations, TheReceiptSourceIdBecomesTextWithTheImportLookupIndexes)
{
    // The test's rows and the migration's statements, run by the test itself.
    dbschema::FixtureWrites fixture;
    const auto& all = dbschema::SchemaMigrations();
    const auto file = std::find_if(all.begin(), all.end(), [](const Migration& m) { return m.version == 442; });
    ASSERT_NE(file, all.end());
    const char* indexes[][2] = {
        {"tbClientes_Rarireze_Recibos", "IX_tbClientes_Rarireze_Recibos_aux"},
        {"tbClientes_Rarireze_Recibos", "IX_tbClientes_Rarireze_Recibos_recibo_no_converted"},
        {"tbClientes_Rarireze", "IX_tbClientes_Rarireze_aux"},
        {"tbClientes_Rarireze", "IX_tbClientes_Rarireze_apolice_no_converted"},
        {"tbClientes_Rarireze", "IX_tbClientes_Rarireze_seguradora_apolice_no_converted"},
    };
    for (const bool before : {true, false}) {
        dbschema::TestDatabase t;
        db::Connection& cn = t.Connection();
        if (before) {
            for (const auto& ix : indexes)
                cn.Execute(std::string("DROP INDEX ") + ix[0] + "." + ix[1]);
            cn.Execute("ALTER TABLE tbClientes_Rarireze_Recibos ALTER COLUMN aux_id int NULL");
            cn.Execute("CREATE INDEX IX_tbClientes_Rarireze_Recibos_aux ON tbClientes_Rarireze_Recibos (aux_id)");
            cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, aux_id) VALUES (1, 77)");
            EXPECT_THROW(cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, aux_id) VALUES (1, 'ENV-77')"),
                         db::DbError);
            for (const auto& batch : dbschema::SplitBatches(file->sql))
                cn.Execute(batch);
        } else {
            cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, aux_id) VALUES (1, '77')");
        }
        cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, aux_id) VALUES (1, 'ENV-77')");
        std::string found;
        for (db::Recordset rs(cn, "SELECT aux_id FROM tbClientes_Rarireze_Recibos WHERE aux_id IN ('77', 'ENV-77') "
                                  "ORDER BY recibo_id");
             !rs.EOF(); rs.MoveNext())
            found += rs["aux_id"].Value().ToDebugString() + " ";
        EXPECT_EQ(found, "String(\"77\") String(\"ENV-77\") ") << (before ? "taken through the file" : "built whole");
        for (const auto& ix : indexes)
            EXPECT_THROW(cn.Execute(std::string("CREATE INDEX ") + ix[1] + " ON " + ix[0] + " (aux_id)"), db::DbError)
                << ix[1] << (before ? ", taken through the file" : ", built whole");
    }
}

// The notice lines take their own identity beside their batch: on a catalog whose lines are still in
// their earlier shape, each keeps its values under the new names and the next line follows the last
// id; the file run again (as where the receipt import made the tables first) changes nothing.
TEST(Migrations, NoticeLinesKeepTheirRowsUnderTheNewNamesAndTheFileRunsOnce)
{
    const auto& all = dbschema::SchemaMigrations();
    const auto file = std::find_if(all.begin(), all.end(), [](const Migration& m) { return m.version == 295; });
    ASSERT_NE(file, all.end());
    dbschema::TestDatabase t;
    db::Connection& cn = t.Connection();
    cn.Execute("DROP TABLE tbMailling_Details");
    cn.Execute("DROP TABLE tbMailling_Tipos");
    cn.Execute("DROP TABLE tbMailling");
    cn.Execute("CREATE TABLE tbMailling_Details (mailling_detail_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, "
               "mailling_id int NULL, tipo_id int NULL, related_id int NULL, contacto_id int NULL, "
               "created_by varchar(50) NULL, created_date datetime NULL)");
    cn.Execute("INSERT INTO tbMailling_Details (mailling_id, tipo_id, related_id, contacto_id, created_by, "
               "created_date) VALUES (7, 1, 100, 5, 'ana', CONVERT(DATETIME,'2025-02-03 10:20:30',102))");
    cn.Execute("INSERT INTO tbMailling_Details (tipo_id, related_id) VALUES (3, 101)");
    cn.Execute("INSERT INTO tbMailling_Details (mailling_id, tipo_id, related_id) VALUES (8, 2, 900)");
    cn.Execute("DELETE FROM tbMailling_Details WHERE related_id = 101");
    const auto rows = [&](const std::string& sql) {
        std::string out;
        for (db::Recordset rs(cn, sql); !rs.EOF(); rs.MoveNext()) {
            for (long i = 0; i < rs.Fields().Count(); ++i) out += rs.Fields(i).Value().ToDebugString() + " ";
            out += "| ";
        }
        return out;
    };
    const std::string lines = "SELECT mailling_id, lote_id, tipo_id, related_id, mailling_no, contacto_id, "
                              "created_by, created_date FROM tbMailling_Details ORDER BY mailling_id";
    const std::string kinds = "SELECT tipo_id, related_id FROM tbMailling_Tipos ORDER BY tipo_id";
    const std::string expectedKinds =
        "Long(0) String(\"recibo_id\") | Long(1) String(\"recibo_id\") | Long(2) String(\"p_pagamento_id\") | "
        "Long(3) String(\"recibo_id\") | Long(4) String(\"recibo_id\") | Long(5) String(\"recibo_id\") | "
        "Long(6) String(\"p_pagamento_id\") | ";
    for (const auto& batch : dbschema::SplitBatches(file->sql)) cn.Execute(batch);
    const std::string kept = rows(lines);
    EXPECT_EQ(kept.substr(0, kept.find("Date(")), "Long(1) Long(7) Long(1) Long(100) Null Long(5) String(\"ana\") ");
    EXPECT_NE(kept.find("| Long(3) Long(8) Long(2) Long(900) Null Null Null Null | "), std::string::npos) << kept;
    EXPECT_EQ(rows(kinds), expectedKinds);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM sysobjects WHERE name = 'tbMailling_Details_Antes'"), "Long(0) | ");

    for (const auto& batch : dbschema::SplitBatches(file->sql)) cn.Execute(batch);
    EXPECT_EQ(rows(lines), kept);
    EXPECT_EQ(rows(kinds), expectedKinds);
    cn.Execute("INSERT INTO tbMailling (tipo_id, created_by) VALUES (1, 'rui')");
    cn.Execute("INSERT INTO tbMailling_Details (lote_id, tipo_id, related_id, mailling_no, contacto_id) "
               "VALUES (1, 1, 102, 12, 5)");
    EXPECT_EQ(rows("SELECT mailling_id, lote_id, mailling_no FROM tbMailling_Details WHERE related_id = 102"),
              "Long(4) Long(1) Long(12) | ");
    // The lookup index is there once.
    EXPECT_THROW(cn.Execute("CREATE INDEX IX_tbMailling_Details_related ON tbMailling_Details (tipo_id)"), db::DbError);
}

TEST(Migrations, TheNoticeCounterStartsAtZeroOnStoredCountersAndKeepsItsCountWhenRunAgain)
{
    // A catalog at the version before the notice counter, with its counters in use.
    std::vector<Migration> before = dbschema::SchemaMigrations();
    std::erase_if(before, [](const Migration& m) { return m.version == 444; });
    winreg::TempHome home;
    const std::string password = "migracao-444";
    dbschema::CreateServer("Teste", {}, "sa", password);
    dbschema::CreateCatalog("Teste", "Lumeno", "sa", password, before);
    db::Connection cn;
    cn.Open(dbschema::ConnectionStringFor("Teste", "Lumeno", "sa", password));
    cn.Execute("DELETE FROM tbContadores");
    cn.Execute("INSERT INTO tbContadores (proposta_no) VALUES (41)");
    cn.Execute("INSERT INTO tbContadores (proposta_no) VALUES (NULL)");
    const auto counters = [&] {
        std::string out;
        for (db::Recordset rs(cn, "SELECT proposta_no, mailling_no FROM tbContadores ORDER BY contador_id"); !rs.EOF();
             rs.MoveNext())
            out += rs["proposta_no"].Value().ToDebugString() + " " + rs["mailling_no"].Value().ToDebugString() + " | ";
        return out;
    };

    ASSERT_EQ(dbschema::ApplyMigrations(cn), 1);
    EXPECT_EQ(counters(), "Long(41) Long(0) | Null Long(0) | ");
    cn.Execute("UPDATE tbContadores SET mailling_no = 7 WHERE proposta_no = 41");
    ASSERT_EQ(RunAgain(cn, 444), 1);
    EXPECT_EQ(counters(), "Long(41) Long(7) | Null Long(0) | ");
    EXPECT_EQ(CountOf(cn, "SELECT COUNT(*) AS n FROM syscolumns WHERE id = OBJECT_ID('tbContadores') AND name = "
                          "'mailling_no'"),
              1);
}

// Converted numbers stored before they lost invisible characters and other spaces are brought to the
// form numbers are converted to now, once; the rest are left as they are.
TEST(Migrations, StoredConvertedNumbersLoseTheInvisibleCharactersOnce)
{
    // The test's rows and the migration's statements, run by the test itself.
    dbschema::FixtureWrites fixture;
    dbschema::TestDatabase t;
    db::Connection& cn = t.Connection();
    const struct
    {
        const char* what;
        std::string stored, after; // "-" for null
    } cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF" "2026000404", "2026000404"},
        {"no-break spaces", "2026\xC2\xA0" "000\xE2\x80\xAF" "404", "2026000404"},
        {"zero-width and direction marks, a tab", "\xE2\x80\x8F" "20\xE2\x80\x8B" "26\t000404\xE2\x81\xA0", "2026000404"},
        {"ideographic space, soft hyphen", "AB\xE3\x80\x80" "12\xC2\xAD" "3", "AB123"},
        {"nothing else", "\xEF\xBB\xBF\xC2\xA0", "-"},
        {"already converted", "AU20240001873", "AU20240001873"},
        {"null", "-", "-"},
    };
    const auto literal = [](const std::string& v) { return v == "-" ? std::string("NULL") : "'" + v + "'"; };
    for (const auto& c : cases) {
        cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, recibo_no, recibo_no_converted) VALUES (1, " +
                   literal(c.stored) + ", " + literal(c.stored) + ")");
        cn.Execute("INSERT INTO tbClientes_Rarireze (contacto_id, apolice_no, apolice_no_converted) VALUES (1, " +
                   literal(c.stored) + ", " + literal(c.stored) + ")");
    }
    const auto& all = dbschema::SchemaMigrations();
    const auto file = std::find_if(all.begin(), all.end(), [](const Migration& m) { return m.version == 470; });
    ASSERT_NE(file, all.end());
    for (const auto& batch : dbschema::SplitBatches(file->sql))
        cn.Execute(batch);
    for (const auto& [table, id, column] :
         {std::tuple{"tbClientes_Rarireze_Recibos", "recibo_id", "recibo_no_converted"},
          std::tuple{"tbClientes_Rarireze", "apolice_id", "apolice_no_converted"}}) {
        db::Recordset rs(cn, std::string("SELECT ") + column + " AS c FROM " + table + " ORDER BY " + id);
        for (const auto& c : cases) {
            ASSERT_FALSE(rs.EOF()) << table;
            const core::Variant v = rs["c"].Value();
            EXPECT_EQ(v.IsNull() ? std::string("-") : core::CStr(v), c.after) << table << ": " << c.what;
            rs.MoveNext();
        }
    }
}

// A key left over the upgrade keeps the reversals its recovery wrote before: each is paired, as the
// recovery paired them by their label, with the transfer of its key it undoes, and the next recovery
// does not undo that one again. A user's document number that reads like the label pairs with nothing.
TEST(Migrations, TheRecoverysReversalsOfAKeyNameTheTransferEachUndoes)
{
    dbschema::FixtureWrites fixture;
    dbschema::TestDatabase t;
    std::vector<Migration> before, the;
    for (const auto& m : dbschema::AccountingMigrations())
        (m.version < 474 ? before : the).push_back(m);
    ASSERT_FALSE(the.empty());
    const std::string catalog = t.AddCatalog("Contas", before);
    db::Connection cn;
    cn.Open(dbschema::ConnectionStringFor(t.DataSource(), catalog, t.User(), t.Password()));
    // Ombrix 1, bank 2, cash 3.
    const auto transfer = [&](int from, int to, const char* valor, const char* doc, const char* key) {
        db::Recordset rs = cn.Execute(
            std::string("INSERT INTO tbContas_Bancarias_Transferencias (origem_id, destino_id, valor, doc_no, "
                        "pendente) VALUES (") +
            std::to_string(from) + ", " + std::to_string(to) + ", " + valor + ", " + doc + ", " + key +
            ")\nSELECT @@Identity AS last");
        return core::CLng(rs["last"].Value());
    };
    const char* label = "'(Anulação sem efeito)'";
    const long bank = transfer(1, 2, "73.4", "NULL", "'k1'");
    const long bankAgain = transfer(1, 2, "73.4", "'CHQ 1'", "'k1'");
    const long cash = transfer(1, 3, "30", "NULL", "'k1'");
    const long typed = transfer(1, 2, "20", label, "'k2'");
    const long firstUndo = transfer(2, 1, "73.4", label, "'k1'");
    const long cashUndo = transfer(3, 1, "30", label, "'k1'");
    const long secondUndo = transfer(2, 1, "73.4", label, "'k1'");
    const long otherKey = transfer(2, 1, "20", label, "'k3'");
    const long unkeyed = transfer(2, 1, "73.4", label, "NULL");
    ASSERT_EQ(dbschema::ApplyMigrations(cn, the), int(the.size()));
    std::map<long, std::string> pairs;
    for (db::Recordset rs(cn, "SELECT trf_id, anula_trf_id FROM tbContas_Bancarias_Transferencias"); !rs.EOF();
         rs.MoveNext())
        pairs[core::CLng(rs["trf_id"].Value())] = rs["anula_trf_id"].Value().ToDebugString();
    const auto names = [](long trf) { return "Long(" + std::to_string(trf) + ")"; };
    EXPECT_EQ(pairs, (std::map<long, std::string>{{bank, "Null"},
                                                  {bankAgain, "Null"},
                                                  {cash, "Null"},
                                                  {typed, "Null"},
                                                  {firstUndo, names(bank)},
                                                  {cashUndo, names(cash)},
                                                  {secondUndo, names(bankAgain)},
                                                  {otherKey, "Null"},
                                                  {unkeyed, "Null"}}));
}

namespace {

// An accounting catalog as an earlier version of the program, or the accounting product, left it.
enum class Earlier { BeforeTheKey, BeforeTheReversalsColumn, ProductsOwn, WrongUpgrade };

std::vector<Migration> AccountingUpTo(int version)
{
    std::vector<Migration> out;
    for (const auto& m : dbschema::AccountingMigrations())
        if (m.version <= version) out.push_back(m);
    return out;
}

std::set<std::string> Tables(db::Connection& cn)
{
    std::set<std::string> out;
    for (db::Recordset rs(cn, "SELECT name FROM sysobjects WHERE xtype = 'U'"); !rs.EOF(); rs.MoveNext())
        out.insert(core::CStr(rs["name"].Value()));
    return out;
}

std::string Count(db::Connection& cn, const std::string& sql)
{
    return core::CStr(db::Recordset(cn, sql)[0L].Value());
}

} // namespace

// migrate tells the accounting catalog from the shared one by what it holds, before it writes: each
// earlier accounting catalog gets the accounting set (the product's own tables recorded as its base,
// not made again) and none of the shared catalog's tables; a second run changes nothing.
TEST(Migrations, AnEarlierAccountingCatalogGetsItsOwnSetOnce)
{
    dbschema::FixtureWrites fixture;
    dbschema::TestDatabase t;
    const auto& shared = dbschema::SchemaMigrations();
    const struct
    {
        const char* what;
        Earlier state;
        int applied;
        std::vector<int> recordOnly;
        std::size_t stray;
    } cases[] = {
        {"before the payment's key", Earlier::BeforeTheKey, 2, {}, 0},
        {"before the reversal's column", Earlier::BeforeTheReversalsColumn, 1, {}, 0},
        {"made by the accounting product", Earlier::ProductsOwn, 2, {40}, 0},
        {"filled by an upgrade with the shared set", Earlier::WrongUpgrade, 1, {}, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string catalog =
            t.AddCatalog("Contas" + std::to_string(++n),
                         AccountingUpTo(c.state == Earlier::BeforeTheReversalsColumn || c.state == Earlier::WrongUpgrade
                                            ? 472
                                            : 40));
        db::Connection cn;
        cn.Open(dbschema::ConnectionStringFor(t.DataSource(), catalog, t.User(), t.Password()));
        if (c.state == Earlier::ProductsOwn) cn.Execute("DROP TABLE tbSchema_Versoes");
        if (c.state == Earlier::WrongUpgrade) dbschema::ApplyMigrations(cn, {shared[0], shared[1]});
        const std::set<std::string> before = Tables(cn);
        const std::string modes = Count(cn, "SELECT COUNT(*) FROM tbModos_Pagamento");

        const dbschema::MigrationReport report = dbschema::MigrateCatalog(cn);
        EXPECT_EQ(report.decision.kind, dbschema::CatalogKind::Accounting);
        EXPECT_EQ(report.applied, c.applied);
        EXPECT_EQ(report.decision.recordOnly, c.recordOnly);
        EXPECT_EQ(report.decision.strayTables.empty(), c.stray == 0);
        EXPECT_TRUE(dbschema::MissingVersions(cn, dbschema::AccountingMigrations()).empty());
        std::set<std::string> after = Tables(cn);
        after.erase("tbSchema_Versoes");
        std::set<std::string> kept = before;
        kept.erase("tbSchema_Versoes");
        EXPECT_EQ(after, kept) << "no table made or dropped";
        EXPECT_EQ(Count(cn, "SELECT COUNT(*) FROM tbModos_Pagamento"), modes) << "the product's rows not made again";
        // The columns the payments write are there.
        EXPECT_NO_THROW(db::Recordset(cn, "SELECT pendente, anula_trf_id FROM tbContas_Bancarias_Transferencias"));
        if (c.state == Earlier::WrongUpgrade) {
            const auto& stray = report.decision.strayTables;
            EXPECT_NE(std::find(stray.begin(), stray.end(), "tbUsers"), stray.end());
            const std::string text = dbschema::MigrationReportText(catalog, report);
            EXPECT_NE(text.find("ficam como estão"), std::string::npos) << text;
        }

        const std::string versions = Count(cn, "SELECT COUNT(*) FROM tbSchema_Versoes");
        const dbschema::MigrationReport again = dbschema::MigrateCatalog(cn);
        EXPECT_EQ(again.applied, 0);
        EXPECT_TRUE(again.decision.recordOnly.empty());
        EXPECT_EQ(Count(cn, "SELECT COUNT(*) FROM tbSchema_Versoes"), versions);
    }
}

// A catalog that is neither kind, or both, or whose rows and columns disagree, is refused in
// Portuguese, naming what was found, before anything is written; an empty one is a new shared one.
TEST(Migrations, ACatalogOfNeitherKindOrOfBothIsRefusedWithNothingWritten)
{
    dbschema::FixtureWrites fixture;
    dbschema::TestDatabase t;
    const struct
    {
        const char* what;
        std::vector<Migration> made;
        const char* then;
        const char* said;
    } cases[] = {
        {"another program's tables", {}, "DROP TABLE tbSchema_Versoes\nGO\nCREATE TABLE tbOutra (id int)", "tbOutra"},
        {"the accounting transfers and a shared version beyond the first two", AccountingUpTo(474),
         "INSERT INTO tbSchema_Versoes (versao, nome, data_aplicacao) VALUES (3, '0003_apolices', GETDATE())",
         "também versões da base de dados partilhada (3)"},
        {"a version this program does not know", AccountingUpTo(474),
         "INSERT INTO tbSchema_Versoes (versao, nome, data_aplicacao) VALUES (99999, 'outra', GETDATE())", "99999"},
        {"a version recorded without its column", AccountingUpTo(40),
         "INSERT INTO tbSchema_Versoes (versao, nome, data_aplicacao) VALUES (472, '0472_transferencias_pendentes', "
         "GETDATE())",
         "pendente"},
        {"the reversals' version recorded without its column", AccountingUpTo(472),
         "INSERT INTO tbSchema_Versoes (versao, nome, data_aplicacao) VALUES (474, '0474_transferencias_anuladas', "
         "GETDATE())",
         "regista a versão 474 (0474_transferencias_anuladas) mas não tem "
         "tbContas_Bancarias_Transferencias.anula_trf_id"},
        {"the transfers without the accounts", {},
         "CREATE TABLE tbContas_Bancarias_Transferencias (trf_id int, valor money)", "tbContas_Bancarias"},
        {"the transfers and the accounts without the payment modes", {},
         "CREATE TABLE tbContas_Bancarias_Transferencias (trf_id int, valor money)\nGO\n"
         "CREATE TABLE tbContas_Bancarias (conta_id int, descricao varchar(50))",
         "mas não tem tbModos_Pagamento:"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string catalog = t.AddCatalog("Outra" + std::to_string(++n), c.made);
        db::Connection cn;
        cn.Open(dbschema::ConnectionStringFor(t.DataSource(), catalog, t.User(), t.Password()));
        for (const auto& batch : dbschema::SplitBatches(c.then)) cn.Execute(batch);
        const std::set<std::string> before = Tables(cn);
        const std::string versions = before.contains("tbSchema_Versoes")
                                         ? Count(cn, "SELECT COUNT(*) FROM tbSchema_Versoes")
                                         : std::string("none");
        try {
            dbschema::MigrateCatalog(cn);
            ADD_FAILURE() << "not refused";
        } catch (const db::DbError& e) {
            EXPECT_NE(e.Description().find(c.said), std::string::npos) << e.Description();
            EXPECT_NE(e.Description().find("Nada foi alterado."), std::string::npos) << e.Description();
        }
        EXPECT_EQ(Tables(cn), before);
        EXPECT_EQ(before.contains("tbSchema_Versoes") ? Count(cn, "SELECT COUNT(*) FROM tbSchema_Versoes")
                                                      : std::string("none"),
                  versions);
    }

    // An empty catalog (as add-catalog makes it on a server) is a new shared one.
    const std::string empty = t.AddCatalog("Vazia", {});
    db::Connection cn;
    cn.Open(dbschema::ConnectionStringFor(t.DataSource(), empty, t.User(), t.Password()));
    const dbschema::MigrationReport report = dbschema::MigrateCatalog(cn);
    EXPECT_EQ(report.decision.kind, dbschema::CatalogKind::New);
    EXPECT_EQ(report.applied, int(dbschema::SchemaMigrations().size()));
    EXPECT_TRUE(dbschema::MissingVersions(cn).empty());
    EXPECT_EQ(dbschema::DecideCatalog(cn).kind, dbschema::CatalogKind::Shared);
    EXPECT_EQ(dbschema::MigrateCatalog(cn).applied, 0);
}

// Keys left waiting over the upgrade take their receipt's number, so that their recovery names the
// receipt once it is deleted; a key of a receipt already gone, or of none, keeps none. The file runs
// again harmlessly.
TEST(Migrations, WaitingKeysTakeTheirReceiptsNumber)
{
    dbschema::FixtureWrites fixture;
    dbschema::TestDatabase t;
    std::vector<Migration> before, the;
    for (const auto& m : dbschema::SchemaMigrations())
        (m.version < 490 ? before : the).push_back(m);
    ASSERT_FALSE(the.empty());
    ASSERT_EQ(the.front().version, 490);
    const std::string catalog = t.AddCatalog("Antigo", before);
    db::Connection cn;
    cn.Open(dbschema::ConnectionStringFor(t.DataSource(), catalog, t.User(), t.Password()));
    const auto receipt = [&](const char* number) {
        db::Recordset rs = cn.Execute(std::string("INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, recibo_no) "
                                                  "VALUES (1, ") +
                                      number + ")\nSELECT @@Identity AS last");
        return std::to_string(core::CLng(rs["last"].Value()));
    };
    const std::string kept = receipt("'R''1'"), other = receipt("'R2'"), gone = receipt("'R3'");
    cn.Execute("DELETE FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + gone);
    for (const auto& [key, recibo] :
         {std::pair{"k1", kept}, std::pair{"k2", other}, std::pair{"k3", gone}, std::pair{"k4", std::string("NULL")}})
        cn.Execute(std::string("INSERT INTO tbTransferencias_Pendentes (chave, tipo, recibo_id) VALUES ('") + key +
                   "', 1, " + recibo + ")");
    ASSERT_EQ(dbschema::ApplyMigrations(cn, the), int(the.size()));
    for (const auto& batch : dbschema::SplitBatches(the.front().sql))
        cn.Execute(batch);
    std::map<std::string, std::string> numbers;
    for (db::Recordset rs(cn, "SELECT chave, recibo_no FROM tbTransferencias_Pendentes"); !rs.EOF(); rs.MoveNext()) {
        const core::Variant number = rs["recibo_no"].Value();
        numbers[core::CStr(rs["chave"].Value())] = number.IsNull() ? "-" : core::CStr(number);
    }
    EXPECT_EQ(numbers, (std::map<std::string, std::string>{{"k1", "R'1"}, {"k2", "R2"}, {"k3", "-"}, {"k4", "-"}}));
}
