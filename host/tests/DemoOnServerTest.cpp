// The demo on a database server: an administrator fills a PostgreSQL catalog with the demo data and
// gives a login to it with lumeno-server, which also points the desktop at it ("tcp:host,port"); the
// desktop logs in to that catalog and shows the demo's policies.
#include "common/modEncriptSerial.h"
#include "db/testing/PgCluster.h"
#include "host/ConnectionSettings.h"
#include "host/Desktop.h"
#include "host/HostSession.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/testing/Driver.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace host;
using namespace host::testing;

namespace {

// Runs lumeno-server with its password lines on standard input; its exit status, and what it said.
int ServerTool(const std::string& home, const std::string& args, const std::string& input, std::string& said)
{
    const std::string in = home + "/in.txt", out = home + "/out.txt";
    std::ofstream(in) << input;
    const int status = std::system((std::string(LUMENO_SERVER_BINARY) + " " + args + " <" + in + " >" + out + " 2>&1").c_str());
    std::remove(in.c_str());
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    said = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DemoOnServer, TheDesktopLogsInToADemoCatalogOnAServerAndOpensAPolicyFromItsSearch)
{
    // A cluster of the program's own, serving TLS: the search component always asks for an encrypted
    // connection, verified.
    ::unsetenv("LUMENO_TEST_PG_CLUSTER");
    dbschema::PgCluster* pg = dbschema::PgCluster::Instance();
    if (!pg) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    static const std::string authority = pg->ServeTls();
    ::setenv("PGSSLROOTCERT", authority.c_str(), 1);
    winreg::TempHome home;
    // Logins are the cluster's, shared by the programs of a run: names of this run's own.
    static int run = 0;
    const std::string suffix = std::to_string(::getpid()) + "_" + std::to_string(++run);
    const std::string catalog = "demo_" + suffix, login = "gestor_" + suffix, password = "Senha" + suffix;
    const std::string server = "tcp:127.0.0.1," + std::to_string(pg->Port());
    const std::string admin = " --admin " + pg->User();

    std::string said;
    ASSERT_EQ(ServerTool(home.Path(), "create " + server + " --catalog " + catalog + " --demo" + admin,
                         pg->Password() + "\n", said),
              0)
        << said;
    EXPECT_NE(said.find(catalog + ": "), std::string::npos) << said;
    ASSERT_EQ(ServerTool(home.Path(), "set-login " + server + " " + login + " --catalog " + catalog + admin,
                         pg->Password() + "\n" + password + "\n", said),
              0)
        << said;
    {
        // The demo's administrator among the system's users is the new login.
        db::Connection cn(pg->ConnectionString(catalog));
        cn.Open();
        // Its accounting link reaches the accounting catalog on the same server.
        db::Recordset host(cn, "SELECT valor FROM tbDefs WHERE variavel = 'iDatabase_host'");
        ASSERT_FALSE(host.EOF());
        EXPECT_EQ(core::CStr(host.Fields()[0].Value()), server);
        cn.Execute("UPDATE tbUsers SET descrit = '" + login + "' WHERE descrit = 'sa'");
    }

    // A wrong password points the desktop nowhere; the right one points it at the catalog.
    EXPECT_EQ(ServerTool(home.Path(), "use " + server + " " + catalog + " " + login, "errada\n", said), 1);
    EXPECT_NE(said.find("Msg 18456"), std::string::npos) << said;
    EXPECT_FALSE(ConnectionSettings::Read());
    ASSERT_EQ(ServerTool(home.Path(), "use " + server + " " + catalog + " " + login, password + "\n", said), 0)
        << said;
    const auto settings = ConnectionSettings::Read();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->dataSource, server);
    EXPECT_EQ(settings->initialCatalog, catalog);
    EXPECT_EQ(settings->user, login);
    EXPECT_EQ(modEncriptSerial::DencriptSerial(settings->password, HostTexts), password);
    com::standins::RegisterStandIns();
    com::standins::testkit::ErrorCapture reports;
    int exitCode = -1;
    std::unique_ptr<Desktop> desktop = Desktop::Start({}, exitCode);
    ASSERT_TRUE(desktop);
    ui::testkit::ProcessEvents(50);
    const std::string inForce = DemoScalar(*desktop, "SELECT COUNT(*) FROM tbClientes_Rarireze WHERE nvigor = 0");
    // The policies search lists the demo's terms in force; a double click on one opens its window.
    frmLumeno& form = desktop->Window();
    ASSERT_TRUE(form.CommandMenu("mnPesquisaApolices"));
    form.CommandMenu("mnPesquisaApolices")->Click();
    EXPECT_TRUE(form.StatusText().ends_with("Pesquisa de apólices aberta.")) << form.StatusText();
    ui::Form* search = Active("frmPesquisar");
    ASSERT_TRUE(search);
    ui::ListView& list = List(*search);
    EXPECT_EQ(std::to_string(list.ListItems().Count()), inForce);
    ASSERT_GT(list.ListItems().Count(), 3);
    // The last row listed, a term of the demo (its key is the term's id and "#").
    ui::ListItem& row = list.ListItems()(list.ListItems().Count());
    const std::string term = row.Key().substr(0, row.Key().size() - 1);
    const std::string number = DemoScalar(*desktop, "SELECT apolice_no FROM tbClientes_Rarireze WHERE apolice_id = " + term);
    ASSERT_NE(number, "(none)");
    ui::testkit::DoubleClickItem(list, row);
    ui::Form* policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    EXPECT_EQ(Control<ui::TextBox>(*policy, "FXapolice_no").Text(), number);
    for (const auto& r : reports.Reports()) ADD_FAILURE() << r.procedure << ": " << r.text;
    ui::testkit::CloseWindow(*policy);
    ui::testkit::ProcessEvents(50);
    desktop->Session().ShutDown();
    desktop.reset();
    pg->DropDatabase(catalog);
    EXPECT_EQ(ServerTool(home.Path(), "drop-login " + server + " " + login + admin, pg->Password() + "\n", said), 0)
        << said;
    ::unsetenv("PGSSLROOTCERT");
}

} // namespace
