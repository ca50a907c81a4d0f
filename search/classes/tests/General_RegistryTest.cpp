// The registry-bound entry points: AppShow, GetRecordset and AppLoad with the connection and the
// defaults of the search's registry entry, against the file-backed registry and embedded servers.
#include "search/classes/General.h"

#include "common/Lista.h"
#include "common/modEncriptSerial.h"
#include "common/modRegistry.h"
#include "db/ServerSetup.h"
#include "db/testing/StatementLog.h"
#include "db/testing/TestDatabase.h"
#include "db/testing/TestNetwork.h"
#include "platform/com/Args.h"
#include "platform/com/CallByName.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetObject.h"
#include "platform/db/Server.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/Registry.h"
#include "search/component/Data.h"
#include "search/window/frmPesquisar.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/modGeneral_Module_Window.h"
#include "search/window/tests/SearchCatalog.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using core::Variant;
using search::Data;
using search::frmPesquisar;

namespace {

dbschema::Network& network = dbschema::TestNetwork();

const std::string ServicePassword = "servico;pw";
const std::string AnaPassword = "segredo ana";

std::string Scrambled(const std::string& clear)
{
    return modEncriptSerial::EncriptSerial(clear, search::ComponentTexts);
}
std::string Restored(const std::string& scrambled)
{
    return modEncriptSerial::DencriptSerial(scrambled, search::ComponentTexts);
}

// The user's action once the call waits on its window (the window shown and working).
class WaitScript : public ui::testkit::PromptScript
{
public:
    std::function<bool()> ready;
    std::function<void()> during;
    void DoEvents() override
    {
        if (during && (!ready || ready())) {
            auto action = std::move(during);
            during = nullptr;
            action();
        }
        PromptScript::DoEvents();
    }
};

// Arguments of a call by name: nullptr leaves one out.
Variant Call(const Variant& object, const char* member, std::initializer_list<Variant*> values)
{
    com::Args args;
    for (Variant* v : values)
        v ? args.AddRef(*v) : args.AddMissing();
    return com::Invoke(object, member, com::vbMethod, args);
}

// The network goes in front of the engine before the statement log wraps it.
struct NetworkFirst
{
    NetworkFirst()
    {
        dbschema::UseTestNetwork();
        network.Clear();
    }
};

class RegistryBound : public ::testing::Test
{
protected:
    NetworkFirst networkFirst;
    dbschema::TlsTestCluster tls; // the search's SQLConnect asks for an encrypted connection
    com::standins::testkit::ErrorCapture capture;
    WaitScript prompts;
    search::testing::SearchCatalog catalog;
    dbschema::StatementLog log;
    // The search's server as its registry entry names it: the embedded server or the test cluster.
    const std::string server = catalog.database.DataSource();
    // The search's key is its registry entry's name; one per test program, for the defaults file.
    const std::string entry = "TESTE_REC_" + std::to_string(getpid());
    const std::string K = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY\\" + entry;
    const std::string file = search::modGeneral_Module::ComponentFolder() + "/Registry/" + entry + ".reg";
    std::shared_ptr<search::General> general;
    Variant object;

    void SetUp() override
    {
        search::modGeneral_Module::Main();
        catalog.Execute("UPDATE tbPesquisas SET chave = '" + entry + "' WHERE chave = 'TESTE_REC'");
        catalog.database.AddLogin("ana", AnaPassword);
        catalog.database.AddLogin("servico", ServicePassword);
        // Login's service login, below Shared\QRY.
        SetString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY", "dtUser", "servico");
        SetString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY", "dtPassword", Scrambled(ServicePassword));
        Fresh();
    }
    void TearDown() override
    {
        if (general) general->ShutDown();
        std::filesystem::remove(file);
        network.Clear();
    }

    // A new process's component and instance; the entry's connection values in place.
    void Fresh()
    {
        if (general) general->ShutDown();
        Data.Reset();
        search::modGeneral_Module::Main();
        network.Clear();
        general = std::make_shared<search::General>();
        object = Variant(general);
        SetString(K, "dtSecurityInfo", "False");
        SetString(K, "dtUser", "servico");
        SetString(K, "dtPassword", Scrambled(ServicePassword));
        SetString(K, "dtInitialCatalog", catalog.database.Catalog());
        SetString(K, "dtDataSource", server);
    }

    static void SetString(const std::string& path, const std::string& name, const std::string& text)
    {
        winreg::HKEY key = 0;
        ASSERT_EQ(winreg::RegCreateKey(winreg::HKEY_LOCAL_MACHINE, path.substr(19), &key), winreg::ERROR_SUCCESS);
        const auto data = winreg::StringData(text);
        winreg::RegSetValueEx(key, name, 0, winreg::REG_SZ, data.data(), static_cast<winreg::DWORD>(data.size()));
        winreg::RegCloseKey(key);
    }
    static void SetDword(const std::string& path, const std::string& name, std::uint32_t value)
    {
        winreg::HKEY key = 0;
        ASSERT_EQ(winreg::RegCreateKey(winreg::HKEY_LOCAL_MACHINE, path.substr(19), &key), winreg::ERROR_SUCCESS);
        winreg::RegSetValueEx(key, name, 0, winreg::REG_DWORD, reinterpret_cast<const std::uint8_t*>(&value), 4);
        winreg::RegCloseKey(key);
    }
    static void DeleteValue(const std::string& path, const std::string& name)
    {
        winreg::HKEY key = 0;
        if (winreg::RegOpenKeyEx(winreg::HKEY_LOCAL_MACHINE, path.substr(19), 0, winreg::KEY_ALL_ACCESS, &key) !=
            winreg::ERROR_SUCCESS)
            return;
        winreg::RegDeleteValue(key, name);
        winreg::RegCloseKey(key);
    }
    static bool KeyExists(const std::string& path)
    {
        winreg::HKEY key = 0;
        const bool found = winreg::RegOpenKeyEx(winreg::HKEY_LOCAL_MACHINE, path.substr(19), 0, winreg::KEY_READ,
                                                &key) == winreg::ERROR_SUCCESS;
        if (found) winreg::RegCloseKey(key);
        return found;
    }
    std::string Value(const std::string& name)
    {
        const Variant v = modRegistry::ObterValorString(K, name, Variant::Null(), false);
        return v.IsNull() ? "(missing)" : core::CStr(v);
    }
    void WriteFile(const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    bool LoginAs(const std::string& user, const std::string& password)
    {
        Variant u = user, p = Scrambled(password);
        return core::CBool(com::CallByName(object, "Login", com::vbMethod, u, p));
    }
    bool Connect(const std::string& user, const std::string& password)
    {
        Variant u = user, p = Scrambled(password), cu = "servico", cp = Scrambled(ServicePassword), cat = catalog.database.Catalog(),
                ds = server;
        return core::CBool(com::CallByName(object, "SQLConnect", com::vbMethod, u, p, cu, cp, cat, ds));
    }

    // The opens of a login on the search's server.
    int Opens(const std::string& login) const { return network.Opens(login + "@" + server); }
    frmPesquisar* W() { return general->Window().get(); }
    static bool Open(db::Connection& cn) { return cn.State() == db::adStateOpen; }
    static std::string Keyword(db::Connection& cn, const std::string& key)
    {
        return db::ConnectionString::Parse(cn.ConnectionString()).Get(key);
    }
    size_t Listings() const { return log.Matching("FROM tbTeste_Recibos").size(); }
    // Reports other than the window's own about a search field not chosen as it closes.
    std::vector<com::standins::testkit::ErrorReport> Reports() const
    {
        std::vector<com::standins::testkit::ErrorReport> out;
        for (const auto& r : capture.Reports())
            if (r.procedure != "SavePesquisas" && r.procedure != "Parametros_Click") out.push_back(r);
        return out;
    }
};

// ---- the connection preparation, through AppShow and AppLoad ----

TEST_F(RegistryBound, ConnectionPreparationCases)
{
    Variant entryArg;
    Variant browse = true;
    const struct Case
    {
        const char* what;
        std::function<void()> before;
        bool withEntry;
        bool shown; // the search window shown, the call went through
        std::function<void()> check;
    } cases[] = {
        {"before any connection", [] {}, true, false,
         [&] {
             EXPECT_EQ(Data.strSQLSecurityInfo, "") << "no registry read";
             EXPECT_EQ(Data.gProvider, "");
             EXPECT_EQ(Opens("ana"), 0);
         }},
        {"after SQLConnection: nothing read, provider and timeout kept, the test login still runs",
         [&] {
             ASSERT_TRUE(LoginAs("ana", AnaPassword));
             dbschema::CreateServer("Outro", {"Lumeno"}, "servico", ServicePassword);
             db::Server::SetLogin("Outro", "ana", AnaPassword, false);
             SetString(K, "dtDataSource", server);
             Variant ds = "Outro", cat = "Lumeno", sec = false, provider = "SQLOLEDB", timeout = 30;
             ASSERT_TRUE(
                 core::CBool(com::CallByName(object, "SQLConnection", com::vbMethod, ds, cat, sec, provider, timeout)));
         },
         true, true,
         [&] {
             EXPECT_EQ(general->lngTimeout, 30);
             EXPECT_EQ(Data.gProvider, "SQLOLEDB");
             EXPECT_EQ(Data.strSQLDataSource, "Outro");
             EXPECT_EQ(network.Opens("ana@Outro"), 1) << "the test login, on the given server";
             EXPECT_EQ(Keyword(Data.SqlServer(), "Data Source"), "Outro");
             EXPECT_EQ(Keyword(Data.SqlServer(), "Connect Timeout"), "30");
             EXPECT_EQ(Keyword(Data.SqlServer(), "Provider"), "SQLOLEDB");
             EXPECT_TRUE(Open(Data.SqlServer_Prints()));
         }},
        {"after SQLConnect alone: the test login has no user and fails",
         [&] { ASSERT_TRUE(Connect("ana", AnaPassword)); }, true, false,
         [&] {
             EXPECT_EQ(Opens(""), 1);
             EXPECT_FALSE(Open(Data.SqlServer_Prints())) << "nothing opened";
         }},
        {"after SQLConnect and Login: the login's user is tested",
         [&] {
             ASSERT_TRUE(Connect("ana", AnaPassword));
             ASSERT_TRUE(LoginAs("ana", AnaPassword));
         },
         true, true,
         [&] {
             EXPECT_EQ(Opens("ana"), 2) << "SQLConnect's test and the entry point's";
             // The shared connection was open: SQLConnect's string stays.
             EXPECT_EQ(Keyword(Data.SqlServer(), "Encrypt"), "yes");
             EXPECT_TRUE(Open(Data.SqlServer_Prints()));
             EXPECT_EQ(Keyword(Data.SqlServer_Prints(), "Encrypt"), "yes") << "the entry's server, verified too";
             EXPECT_EQ(Keyword(Data.SqlServer_Prints(), "Password"), ServicePassword);
         }},
        {"Login alone: the entry's values read, the shared connections opened with them",
         [&] { ASSERT_TRUE(LoginAs("ana", AnaPassword)); }, true, true,
         [&] {
             EXPECT_EQ(Data.strSQLDataSource, server);
             EXPECT_EQ(Data.gProvider, "SQLOLEDB.1");
             EXPECT_EQ(general->lngTimeout, 15);
             // Kept scrambled; the ";" of the password quoted where it is composed.
             EXPECT_EQ(Restored(Data.strSQLPassword), ServicePassword);
             EXPECT_EQ(Restored(Data.strSQLMasterConnString),
                       "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=servico;Password=\"servico;pw\";"
                       "Encrypt=yes;Initial Catalog=" + catalog.database.Catalog() + ";Data Source=" + server +
                           ";Connect Timeout=15");
             EXPECT_TRUE(Open(Data.SqlServer()));
             EXPECT_EQ(Data.SqlServer_Prints().ConnectionString(), Restored(Data.strSQLMasterConnString));
         }},
        {"dtUser missing while strSQLUser is empty",
         [&] {
             Data.bSQLConnected = true;
             Data.gExtUser = "ana";
             DeleteValue(K, "dtUser");
         },
         true, false,
         [&] {
             EXPECT_EQ(Data.strSQLSecurityInfo, "False") << "read before it, kept";
             EXPECT_EQ(Data.strSQLPassword, "");
             EXPECT_EQ(Opens("ana"), 0);
         }},
        {"without RegistryEntry: nothing read, provider and timeout still set",
         [&] { ASSERT_TRUE(LoginAs("ana", AnaPassword)); }, false, false,
         [&] {
             EXPECT_EQ(Data.strSQLDataSource, "");
             EXPECT_EQ(Data.gProvider, "SQLOLEDB.1");
             EXPECT_EQ(general->lngTimeout, 15);
         }},
        {"a failing test login: nothing opened, no window", [&] { ASSERT_TRUE(LoginAs("ana", "errada")); }, true, false,
         [&] {
             EXPECT_EQ(Opens("ana"), 1);
             EXPECT_FALSE(Open(Data.SqlServer()));
             EXPECT_FALSE(Open(Data.SqlServer_Prints()));
         }},
        {"the shared connections refused after the login: the window is still shown",
         [&] {
             ASSERT_TRUE(LoginAs("ana", AnaPassword));
             network.refuse = [](const db::ConnectionSettings& s, int) { return s.userId == "servico"; };
         },
         true, true,
         [&] {
             EXPECT_FALSE(Open(Data.SqlServer()));
             EXPECT_FALSE(Open(Data.SqlServer_Prints()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        c.before();
        entryArg = entry;
        const Variant result = Call(object, "AppShow", {c.withEntry ? &entryArg : nullptr, &browse});
        EXPECT_TRUE(result.IsEmpty());
        EXPECT_EQ(W() != nullptr && W()->Visible(), c.shown);
        if (!c.shown) {
            EXPECT_FALSE(W()) << "the window untouched";
        }
        c.check();
        // The window's own reports of a closed connection are its business.
        for (const auto& r : Reports())
            EXPECT_NE(r.object, "General") << r;
    }
}

// The entry's server is reached encrypted and verified, whatever form the entry gives it: a name the
// server's certificate does not hold (localhost, where it names 127.0.0.1) is refused, nothing opened
// and no window; the name it holds opens the search's connections.
TEST_F(RegistryBound, TheEntrysServerIsUsedOnlyWhenItsCertificateVerifies)
{
    if (catalog.database.DatabaseEngine() != dbschema::Engine::Postgres)
        GTEST_SKIP() << "a local server's folder has nothing to verify";
    const std::string unverified = "tcp:localhost," + server.substr(server.rfind(',') + 1);
    for (const auto& [dataSource, verified] : {std::pair{unverified, false}, std::pair{server, true}}) {
        SCOPED_TRACE(dataSource);
        Fresh();
        SetString(K, "dtDataSource", dataSource);
        ASSERT_TRUE(LoginAs("ana", AnaPassword));
        Variant entryArg = entry, browse = true;
        EXPECT_TRUE(Call(object, "AppShow", {&entryArg, &browse}).IsEmpty());
        EXPECT_EQ(W() != nullptr && W()->Visible(), verified);
        EXPECT_EQ(Open(Data.SqlServer()), verified);
        EXPECT_EQ(Open(Data.SqlServer_Prints()), verified);
    }
}

TEST_F(RegistryBound, AppLoadTestsEveryTimeAndAppShowAfterItReportsInsteadOfPassingOver)
{
    ASSERT_TRUE(LoginAs("ana", AnaPassword));
    Variant entryArg = entry, mode = true, cls = "", expand = true;
    EXPECT_TRUE(Call(object, "AppLoad", {&entryArg, &mode, &cls, nullptr, nullptr, nullptr, &expand}).IsEmpty());
    EXPECT_TRUE(general->bLoginTested);
    ASSERT_TRUE(W());
    EXPECT_TRUE(W()->IsLoaded());
    EXPECT_FALSE(W()->Visible()) << "loaded, not shown";
    EXPECT_EQ(W()->PRegistryEntry(), entry);
    EXPECT_EQ(W()->PViewType, -1);
    EXPECT_EQ(core::CLng(W()->OnClick_Action), -1);

    // Again: all five values read over the ones held, the login tested again.
    SetString(K, "dtSecurityInfo", "True");
    SetString(K, "dtInitialCatalog", catalog.database.Catalog());
    EXPECT_TRUE(Call(object, "AppLoad", {&entryArg}).IsEmpty());
    EXPECT_EQ(Data.strSQLSecurityInfo, "True");
    // The entry's service password stays scrambled in memory.
    EXPECT_NE(Data.strSQLPassword, ServicePassword);
    EXPECT_EQ(Restored(Data.strSQLPassword), ServicePassword);
    EXPECT_EQ(Opens("ana"), 2);
    EXPECT_EQ(core::CLng(W()->OnClick_Action), 0) << "omitted: selection mode";
    EXPECT_EQ(W()->PViewType, 0);

    // AppShow on the same instance runs no test login, and a failure is reported, ending the call.
    Data.SqlServer().Close();
    network.refuse = [](const db::ConnectionSettings& s, int) { return s.userId == "servico"; };
    EXPECT_TRUE(Call(object, "AppShow", {&entryArg, &mode}).IsEmpty());
    EXPECT_EQ(Opens("ana"), 2);
    EXPECT_FALSE(W()->Visible());
    const auto reports = Reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0].application, "Viveziver");
    EXPECT_EQ(reports[0].object, "General");
    EXPECT_EQ(reports[0].procedure, "AppShow");

    // AppLoad with a refused login gives its empty result; a trapped error gives False.
    network.refuse = nullptr;
    Fresh();
    ASSERT_TRUE(LoginAs("ana", "errada"));
    EXPECT_TRUE(Call(object, "AppLoad", {&entryArg}).IsEmpty());
    EXPECT_FALSE(general->bLoginTested);
    // A trapped error (an entry name that is no text) gives False.
    Variant notText = Variant(general);
    const Variant failed = Call(object, "AppLoad", {&notText});
    ASSERT_TRUE(failed.IsBoolean());
    EXPECT_FALSE(core::CBool(failed));
    EXPECT_EQ(Reports().back().procedure, "AppLoad");
}

// ---- AppShow ----

TEST_F(RegistryBound, AppShowBrowseAndSelection)
{
    ASSERT_TRUE(LoginAs("ana", AnaPassword));
    catalog.Execute("UPDATE tbPesquisas SET use_defaults = 1, defaultwhere = '(estado_id < 3)', DefaultTable = "
                    "'Recibos' WHERE chave = '" +
                    entry + "'");
    Variant entryArg = entry, browse = true, hide = true, expand = true;
    // Browse mode: at once, the window open, the hide-menus choice applied, listed by the defaults
    // of the search definition and not again by oExpandir.
    const size_t before = Listings();
    EXPECT_TRUE(Call(object, "AppShow", {&entryArg, &browse, nullptr, nullptr, nullptr, &hide, &expand}).IsEmpty());
    ASSERT_TRUE(W());
    EXPECT_TRUE(W()->Visible());
    EXPECT_TRUE(W()->Working);
    EXPECT_FALSE(W()->Menus->mnRestringuir.Visible()) << "PHideMenus applied";
    EXPECT_EQ(W()->Owner(), nullptr);
    EXPECT_EQ(W()->strWhere, " (estado_id < 3)");
    EXPECT_EQ(Listings() - before, 1u);
    EXPECT_EQ(W()->PViewType, -1);

    // Selection mode closed without a choice: empty; the whole last listing and its table handed back.
    general->ShutDown();
    prompts.ready = [&] { return W() && W()->Visible(); };
    prompts.during = [&] { W()->Command2_Click(); };
    Variant selection = false, table = "", where = "";
    EXPECT_TRUE(Call(object, "AppShow", {&entryArg, &selection, nullptr, &table, &where}).IsEmpty());
    EXPECT_EQ(core::CStr(where), Data.gLastSQL);
    EXPECT_EQ(core::CStr(table), Data.gCurrentTable);
    EXPECT_EQ(core::CStr(table), "Recibos");
    EXPECT_FALSE(W()->IsLoaded());

    // A row chosen: its key.
    prompts.during = [&] {
        W()->ListView1.SetSelectedItem(&W()->ListView1.ListItems()("2#"));
        W()->ListView1_DblClick();
    };
    EXPECT_EQ(core::CStr(Call(object, "AppShow", {&entryArg, &selection})), "2");
    EXPECT_TRUE(Data.gSelectedKey.IsEmpty());
    EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());
}

// Each entry point, on an instance whose window was used before, ends in the layout the call asks
// for: expanded exactly when oExpandir is True.
TEST_F(RegistryBound, EveryEntryPointEndsExpandedExactlyWhenAsked)
{
    ASSERT_TRUE(LoginAs("ana", AnaPassword));
    Variant entryArg = entry, browse = true, yes = true, no = false;
    const auto expanded = [&] { return W()->ListagemExpandida() && !W()->Parametros.Visible(); };
    // AppShow first: it prepares the connection OpenSearch expects. Selection mode: the layout is read
    // while the call waits, then the window is closed.
    bool seen = false;
    const auto readThenClose = [&] {
        prompts.ready = [&] { return W() && W()->Visible(); };
        prompts.during = [&] {
            seen = expanded();
            W()->Command2_Click();
        };
    };
    const struct
    {
        const char* entryPoint;
        std::function<bool(Variant&)> call; // whether the window ended expanded
    } entryPoints[] = {
        {"AppShow",
         [&](Variant& expand) {
             Call(object, "AppShow", {&entryArg, &browse, nullptr, nullptr, nullptr, nullptr, &expand});
             return expanded();
         }},
        {"OpenSearch",
         [&](Variant& expand) {
             Call(object, "OpenSearch", {&entryArg, &browse, nullptr, nullptr, nullptr, nullptr, &expand});
             return expanded();
         }},
        {"GetRecordset",
         [&](Variant& expand) {
             readThenClose();
             seen = !expanded();
             Call(object, "GetRecordset", {&entryArg, nullptr, nullptr, nullptr, &expand});
             return seen;
         }},
    };
    for (const auto& e : entryPoints)
        for (Variant* expand : {&yes, &yes, &no, &yes, &no, &no}) {
            const bool asked = core::CBool(*expand);
            EXPECT_EQ(e.call(*expand), asked) << e.entryPoint << " oExpandir " << asked;
        }
    EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());
}

// ---- GetRecordset ----

TEST_F(RegistryBound, GetRecordsetDefaultsOfTheEntry)
{
    ASSERT_TRUE(LoginAs("ana", AnaPassword));
    const struct
    {
        const char* what;
        std::function<void()> entryValues;
        Variant table, expand;
        std::string strWhere, combo5;
        bool locked;
        size_t listings;
    } cases[] = {
        {"no Use Defaults: an empty list until the user searches", [] {}, {}, {}, "", "Recibos", false, 0},
        {"Use Defaults 0, expanded: listed",
         [&] { SetDword(K, "Use Defaults", 0); },
         {},
         true,
         "",
         "Recibos",
         false,
         1},
        {"a condition and no oTable: applied, DefaultTable unlocked, listed",
         [&] {
             SetDword(K, "Use Defaults", 1);
             SetString(K, "DefaultWhere", "(estado_id < 3)");
             SetString(K, "DefaultTable", "Todos os recibos");
         },
         {},
         {},
         " (estado_id < 3)",
         "Todos os recibos",
         false,
         1},
        {"oTable is DefaultTable: locked, listed without the condition",
         [&] {
             SetDword(K, "Use Defaults", 1);
             SetString(K, "DefaultWhere", "(estado_id < 3)");
             SetString(K, "DefaultTable", "Todos os recibos");
         },
         "Todos os recibos",
         {},
         "",
         "Todos os recibos",
         false,
         1},
        {"another oTable: no condition, nothing listed",
         [&] {
             SetDword(K, "Use Defaults", 1);
             SetString(K, "DefaultWhere", "(estado_id < 3)");
             SetString(K, "DefaultTable", "Todos os recibos");
         },
         "Recibos",
         {},
         "",
         "Recibos",
         false,
         0},
        {"a numeric condition: nothing applied, nothing listed",
         [&] {
             SetDword(K, "Use Defaults", 1);
             SetString(K, "DefaultWhere", "5");
             SetString(K, "DefaultTable", "Todos os recibos");
         },
         {},
         {},
         "",
         "Recibos",
         false,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"Use Defaults", "DefaultWhere", "DefaultTable"})
            DeleteValue(K, name);
        c.entryValues();
        catalog.Execute("DELETE FROM tbPesquisas_UserDefaults");
        const size_t before = Listings();
        std::string strWhere, combo5;
        bool locked = false, visible = false;
        prompts.ready = [&] { return W() && W()->Visible(); };
        prompts.during = [&] {
            visible = true;
            strWhere = W()->strWhere;
            combo5 = W()->Combo5.Text();
            locked = W()->Combo5.Locked();
            W()->Command2_Click();
        };
        Variant entryArg = entry, table = c.table, expand = c.expand;
        const Variant rs = Call(object, "GetRecordset",
                                {&entryArg, c.table.IsEmpty() ? nullptr : &table, nullptr, nullptr,
                                 c.expand.IsEmpty() ? nullptr : &expand});
        EXPECT_TRUE(rs.IsNothing()) << "closed without a choice";
        EXPECT_TRUE(visible);
        EXPECT_EQ(strWhere, c.strWhere);
        EXPECT_EQ(combo5, c.combo5);
        EXPECT_EQ(locked, c.locked);
        EXPECT_EQ(Listings() - before, c.listings);
        EXPECT_FALSE(W()->IsLoaded());
    }
    // The fixture's second table lacks a listed column of the first: the list reports it.
    for (const auto& r : Reports())
        EXPECT_EQ(r.object, "Lista") << r;
}

TEST_F(RegistryBound, GetRecordsetReturnsAnOpenCopyOfTheChoiceAndNothingAfterACancel)
{
    ASSERT_TRUE(LoginAs("ana", AnaPassword));
    SetDword(K, "Use Defaults", 1);
    SetString(K, "DefaultWhere", "(estado_id < 5)");
    SetString(K, "DefaultTable", "Recibos");
    long listed = 0;
    prompts.ready = [&] { return W() && W()->Visible(); };
    prompts.during = [&] {
        listed = W()->ListView1.ListItems().Count();
        W()->ListView1.SetSelectedItem(&W()->ListView1.ListItems()("2#"));
        W()->ListView1_DblClick();
    };
    Variant entryArg = entry, table = "", where = "";
    const Variant rs = Call(object, "GetRecordset", {&entryArg, &table, &where});
    auto copy = rs.ObjectAs<db::RecordsetObject>();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->Get().State(), db::adStateOpen);
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(copy->Get().RecordCount(), listed);
    EXPECT_EQ(core::CStr(copy->Get()["recibo_id"].Value()), "2") << "on the chosen row";
    EXPECT_EQ(core::CStr(where), Data.gLastSQL);
    EXPECT_NE(core::CStr(where).find("(estado_id < 5)"), std::string::npos);
    EXPECT_EQ(core::CStr(table), "Recibos");
    EXPECT_FALSE(W()->IsLoaded());

    // The next call closed without a choice gives no object, not the earlier choice.
    prompts.during = [&] { W()->Command2_Click(); };
    EXPECT_TRUE(Call(object, "GetRecordset", {&entryArg}).IsNothing());
    EXPECT_EQ(copy->Get().State(), db::adStateOpen) << "the caller's copy stays open";
    EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());
}

TEST_F(RegistryBound, GetRecordsetReimportsTheEntrysDefaultsWhenStatusAsks)
{
    ASSERT_TRUE(LoginAs("ana", AnaPassword));
    Variant entryArg = entry;
    const auto closeAtOnce = [&] {
        prompts.ready = [&] { return W() && W()->Visible(); };
        prompts.during = [&] { W()->Command2_Click(); };
    };
    SetString(K + "\\FIELDS\\antigo", "width", "1");

    // No Status: nothing imported (there is no file either, which would be a message).
    closeAtOnce();
    Call(object, "GetRecordset", {&entryArg});
    EXPECT_TRUE(KeyExists(K + "\\FIELDS\\antigo"));

    // Status 1 without a file: keys deleted, the report, the message, Status kept; the call goes on.
    SetString(K, "Status", "1");
    prompts.AnswerMsgBox(ui::vbOK,
                         "Ocorreu um erro enquanto tentava carregar as definições iniciais do Registo:" + entry);
    closeAtOnce();
    Call(object, "GetRecordset", {&entryArg});
    EXPECT_EQ(prompts.Pending(), 0u);
    ASSERT_FALSE(prompts.Shown().empty());
    EXPECT_EQ(prompts.Shown()[0].text,
              "Ocorreu um erro enquanto tentava carregar as definições iniciais do Registo:" + entry);
    EXPECT_EQ(prompts.Shown()[0].buttons, ui::vbCritical);
    EXPECT_FALSE(KeyExists(K + "\\FIELDS"));
    EXPECT_EQ(Value("Status"), "1");
    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].object, "modGeneral_Module");
    EXPECT_EQ(reports[0].procedure, "ReporValoresIniciais");

    // A file that writes outside the entry's key: refused whole.
    WriteFile("Windows Registry Editor Version 5.00\r\n\r\n[" + K +
              "\\FIELDS\\nome]\r\n\"width\"=dword:00000bb8\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno]\r\n\"dtUser\"=\"outro\"\r\n");
    prompts.AnswerMsgBox(ui::vbOK, "definições iniciais");
    closeAtOnce();
    Call(object, "GetRecordset", {&entryArg});
    EXPECT_FALSE(KeyExists(K + "\\FIELDS\\nome"));
    EXPECT_EQ(Value("Status"), "1");

    // The entry's own key in other letters: imported, Status 0, the defaults it holds applied.
    std::string lower = K;
    for (char& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    WriteFile("REGEDIT4\n\n[" + lower +
              "]\n\"Use Defaults\"=dword:00000001\n\"DefaultWhere\"=\"(estado_id = 3)\"\n"
              "\"DefaultTable\"=\"Recibos\"\n\n[" +
              lower + "\\FIELDS\\nome]\n\"width\"=dword:00000bb8\n");
    std::string strWhere;
    prompts.ready = [&] { return W() && W()->Visible(); };
    prompts.during = [&] {
        strWhere = W()->strWhere;
        W()->Command2_Click();
    };
    Call(object, "GetRecordset", {&entryArg});
    EXPECT_TRUE(KeyExists(K + "\\FIELDS\\nome"));
    EXPECT_EQ(Value("Status"), "0");
    EXPECT_EQ(strWhere, " (estado_id = 3)");
    EXPECT_EQ(Reports().size(), 2u) << "one more for the refused file";
}

} // namespace
