// The reset of a user's settings of a search, and the help file the shell may open.
#include "search/engine/ReporDefinicoes.h"
#include "search/engine/HelpFile.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/TestDatabase.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using core::Variant;
namespace fs = std::filesystem;

namespace {

const char* const UserTables[] = {
    "tbPesquisas_Fields_UserDefaults",
    "tbPesquisas_List_Order_UserDefaults",
    "tbPesquisas_List_UserDefaults",
    "tbPesquisas_Parametros_UserDefaults",
    "tbPesquisas_Print_Order_UserDefaults",
    "tbPesquisas_Print_UserDefaults",
    "tbPesquisas_UserDefaults",
};

TEST(ReporDefinicoesSQL, SevenDeletesOfOneUsersRowsOfOneSearchInOrder)
{
    std::vector<std::string> expected;
    for (const char* table : UserTables)
        expected.push_back(std::string("DELETE FROM ") + table +
                           " WHERE pesquisa_id = 7 AND user_descrit = 'O' + CHAR(39) + 'Neil'");
    EXPECT_EQ(search::ReporDefinicoesSQL(7, " O'Neil "), expected);
    EXPECT_EQ(search::ReporDefinicoesSQL(7, "").back(),
              "DELETE FROM tbPesquisas_UserDefaults WHERE pesquisa_id = 7 AND user_descrit = ''");
}

// Fails the statements that hold a fragment, as a server refusing them would.
std::string failing;

class ResetTest : public ::testing::Test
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
        for (const auto& [id, user] : {std::pair<int, const char*>{7, "ana"}, {7, "rui"}, {8, "ana"}}) {
            const std::string values = std::to_string(id) + ", '" + user + "'";
            cn.Execute("INSERT INTO tbPesquisas_Fields_UserDefaults (pesquisa_id, user_descrit, name, width) VALUES (" +
                       values + ", 'nome', 100)");
            for (int t = 1; t < 6; ++t)
                cn.Execute(std::string("INSERT INTO ") + UserTables[t] +
                           " (id, pesquisa_id, user_descrit, descrit) VALUES (0, " + values + ", 'nome')");
            cn.Execute("INSERT INTO tbPesquisas_UserDefaults (pesquisa_id, user_descrit) VALUES (" + values + ")");
        }
    }
    void TearDown() override { failing.clear(); }
    std::vector<long> Rows(int id, const std::string& user)
    {
        std::vector<long> counts;
        for (const char* table : UserTables) {
            db::Recordset rs(cn, std::string("SELECT COUNT(*) AS n FROM ") + table + " WHERE pesquisa_id = " +
                                     std::to_string(id) + " AND user_descrit = '" + user + "'");
            counts.push_back(core::CLng(rs["n"].Value()));
        }
        return counts;
    }
};

TEST_F(ResetTest, RemovesOnlyThatUsersRowsOfThatSearch)
{
    search::ReporDefinicoes(cn, 7, "ana");
    EXPECT_EQ(Rows(7, "ana"), std::vector<long>(7, 0));
    EXPECT_EQ(Rows(7, "rui"), std::vector<long>(7, 1));
    EXPECT_EQ(Rows(8, "ana"), std::vector<long>(7, 1));
    EXPECT_EQ(cn.TransactionCount(), 0);
}

TEST_F(ResetTest, AFailureRollsBackItsOwnTransactionButLeavesACallersOpen)
{
    for (const bool callerOpen : {false, true}) {
        if (callerOpen) cn.BeginTrans();
        failing = "DELETE FROM tbPesquisas_Print_UserDefaults";
        EXPECT_THROW(search::ReporDefinicoes(cn, 7, "ana"), db::DbError);
        failing.clear();
        EXPECT_EQ(cn.TransactionCount(), callerOpen ? 1 : 0);
        if (callerOpen) cn.RollbackTrans();
        EXPECT_EQ(Rows(7, "ana"), std::vector<long>(7, 1)) << callerOpen;
    }
    // Inside a caller's transaction the deletes wait for the caller's commit.
    cn.BeginTrans();
    search::ReporDefinicoes(cn, 7, "ana");
    EXPECT_EQ(cn.TransactionCount(), 1);
    cn.CommitTrans();
    EXPECT_EQ(Rows(7, "ana"), std::vector<long>(7, 0));
}

TEST(HelpFileTarget, OnlyAnExistingDocumentIsOpened)
{
    const fs::path folder = fs::temp_directory_path() / ("help-" + std::to_string(::getpid()));
    fs::create_directories(folder / "Ajuda");
    auto make = [&](const std::string& name, bool executable = false) {
        std::ofstream(folder / name) << "x\n";
        if (executable)
            fs::permissions(folder / name, fs::perms::owner_all);
        else
            fs::permissions(folder / name, fs::perms::owner_read | fs::perms::owner_write);
        return (folder / name).string();
    };
    const std::string document = make("Ajuda/pesquisa.html");
    const std::string chm = make("pesquisa.chm");
    make("correr.sh", true);
    make("programa", true);
    make("instalar.EXE");
    make("atalho.desktop");
    const struct
    {
        std::string name, target;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"pesquisa.chm", chm},
        {"Ajuda\\pesquisa.html", document},
        {document, document},
        {"Ajuda/../pesquisa.chm", chm},
        {"correr.sh", ""},
        {"programa", ""},
        {"instalar.EXE", ""},
        {"atalho.desktop", ""},
        {"nao-existe.html", ""},
        {"Ajuda", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search::HelpFileTarget(c.name, folder.string()), c.target) << c.name;
    fs::remove_all(folder);
}

} // namespace
