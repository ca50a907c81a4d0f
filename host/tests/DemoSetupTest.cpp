#include "host/DemoSetup.h"
#include "common/modCheckPermissions.h"
#include "common/modEncriptSerial.h"
#include "common/modRegistry.h"
#include "host/ConnectionSettings.h"
#include "platform/com/Com.h"
#include "platform/com/LocalServer.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/testing/PrivateBus.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/Registry.h"
#include "platform/winreg/testing/TempHome.h"

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

using namespace host;
using core::Variant;

namespace {

std::vector<std::string> Column(const ConnectionSettings& settings, const std::string& sql)
{
    db::Connection cn;
    cn.Open(settings.ConnectionString());
    db::Recordset rs(cn, sql);
    std::vector<std::string> out;
    for (; !rs.EOF(); rs.MoveNext())
        out.push_back(core::CStr(rs.Fields(0L).Value()));
    return out;
}

std::string ClearPassword(const ConnectionSettings& settings)
{
    return modEncriptSerial::DencriptSerial(settings.password, HostTexts);
}

class DemoSetupTest : public ::testing::Test
{
protected:
    winreg::TempHome home;
    void SetUp() override { com::standins::RegisterStandIns(); }
};

TEST_F(DemoSetupTest, MakesTheCatalogAndTheSettingsWithARandomPasswordKeptOnlyScrambled)
{
    DemoReport report = PrepareDemo({});
    ASSERT_TRUE(report.ok) << report.message;
    auto settings = ConnectionSettings::Read();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->securityInfo, "False");
    EXPECT_EQ(settings->user, "sa");
    EXPECT_EQ(settings->initialCatalog, "Lumeno");
    EXPECT_EQ(settings->dataSource, "Demo");
    // Registry values, where Login reads them.
    EXPECT_EQ(core::CStr(modRegistry::ValorString(SettingsKey, "dtDataSource")), "Demo");
    EXPECT_EQ(core::CStr(modRegistry::ValorString(SettingsKey, "dtPassword")), settings->password);
    // The search component's Login reads them through "DataServer".
    EXPECT_EQ(core::CStr(modRegistry::ValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY", "DataServer")),
              "Lumeno");

    const std::string clear = ClearPassword(*settings);
    ASSERT_EQ(clear.size(), 24u);
    EXPECT_NE(settings->password, clear);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str().find(clear), std::string::npos) << "the clear password is in " << entry.path();
    }

    // The catalog has the schema and answers with the demo rows.
    EXPECT_EQ(Column(*settings, "SELECT valor FROM tbConfig WHERE variavel = 'FXFontName' AND module_id = 3"),
              std::vector<std::string>{"DejaVu Sans"});

    // Another machine's demo gets another password.
    winreg::TempHome other;
    ASSERT_TRUE(PrepareDemo({}).ok);
    EXPECT_NE(ClearPassword(*ConnectionSettings::Read()), clear);
}

TEST_F(DemoSetupTest, TheAccountingCatalogStandsBesideTheSharedOneWhereTheDefaultsPointIt)
{
    ASSERT_TRUE(PrepareDemo({}).ok);
    ConnectionSettings accounting = *ConnectionSettings::Read();
    const ConnectionSettings shared = accounting;
    EXPECT_EQ(Column(shared, "SELECT valor FROM tbDefs WHERE variavel = 'iDatabase_db' OR variavel = 'iDatabase_host' "
                             "ORDER BY variavel"),
              (std::vector<std::string>{DemoAccountingCatalog, DemoDataSource}));
    accounting.initialCatalog = DemoAccountingCatalog;
    // The schema's own cash account, then the demo's system account, two banks and the front desk's cash box.
    const std::vector<std::string> contas{"Caixa", "Ombrix", "Banco Atlântico - Depósitos à Ordem",
                                          "Banco Lusitano - Conta Empresa", "Caixa do Balcão"};
    EXPECT_EQ(Column(accounting, "SELECT descrit FROM tbContas_Bancarias ORDER BY conta_id"), contas);
    EXPECT_EQ(Column(shared, "SELECT conta_id FROM tbUsers WHERE descrit = 'sa'"), std::vector<std::string>{"13"});
    EXPECT_EQ(Column(accounting, "SELECT codigo_saft FROM tbModos_Pagamento WHERE predef <> 0"),
              std::vector<std::string>{"NU"});
    ASSERT_TRUE(PrepareDemo({}).ok); // prepared again, it is kept
    EXPECT_EQ(Column(accounting, "SELECT COUNT(*) FROM tbContas_Bancarias"), std::vector<std::string>{"5"});
}

TEST_F(DemoSetupTest, PreparingAgainChangesNothingAndMendsLostSettings)
{
    ASSERT_TRUE(PrepareDemo({}).ok);
    const auto first = *ConnectionSettings::Read();
    const std::string count = "SELECT COUNT(*) FROM tbConfig";
    const auto rows = Column(first, count);

    DemoReport again = PrepareDemo({});
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(ConnectionSettings::Read()->password, first.password);
    EXPECT_EQ(Column(first, count), rows) << "the demo rows are not added twice";

    // A shadow settings line would hide the registry from readers: it follows the new value.
    ASSERT_TRUE(modRegistry::EnsureShadowStore());
    ASSERT_TRUE(modRegistry::WriteShadow(SettingsKey, "dtUser", "outro"));
    ASSERT_TRUE(PrepareDemo({}).ok);
    EXPECT_EQ(modRegistry::ReadShadow(SettingsKey, "dtUser"), "sa");
    EXPECT_EQ(ConnectionSettings::Read()->user, "sa");

    // The settings lost: the administrator gets a new password, which the settings keep.
    ASSERT_TRUE(modRegistry::WriteShadow(SettingsKey, "dtUser", ""));
    ASSERT_TRUE(modRegistry::EliminarChave(SettingsKey));
    ASSERT_FALSE(ConnectionSettings::Read());
    DemoReport mended = PrepareDemo({});
    ASSERT_TRUE(mended.ok) << mended.message;
    const auto now = *ConnectionSettings::Read();
    EXPECT_NE(ClearPassword(now), ClearPassword(first));
    EXPECT_EQ(Column(now, count), rows);
}

TEST_F(DemoSetupTest, ADamagedRegistryStopsThePreparationAndKeepsThePassword)
{
    ASSERT_TRUE(PrepareDemo({}).ok);
    const std::string clear = ClearPassword(*ConnectionSettings::Read());
    const std::string hive = winreg::HivePath();
    std::string text;
    {
        std::ifstream in(hive, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(text.size(), 40u);
    std::ofstream(hive, std::ios::trunc | std::ios::binary) << text.substr(0, text.size() / 2); // cut short

    DemoReport report = PrepareDemo({});
    EXPECT_FALSE(report.ok);
    EXPECT_NE(report.message.find("repare o ficheiro do registo"), std::string::npos) << report.message;
    EXPECT_NE(report.message.find("não foi mudada"), std::string::npos) << report.message;
    // The administrator still answers to the password the settings held.
    EXPECT_TRUE(db::Server::VerifyLogin(db::ServerFolder(DemoDataSource), DemoUser, clear));
}

TEST_F(DemoSetupTest, DemoFilesRunOnceInNameOrderAndAFailingOneLeavesNothing)
{
    std::vector<DemoFile> files = {
        {"0002_b", "INSERT INTO tbDefs (variavel, valor) VALUES ('b', '2')"},
        {"0001_a", "INSERT INTO tbDefs (variavel, valor) VALUES ('a', '1')"},
    };
    ASSERT_TRUE(PrepareDemo({}, files).ok);
    const std::string sql = "SELECT variavel FROM tbDefs ORDER BY def_id";
    EXPECT_EQ(Column(*ConnectionSettings::Read(), sql), (std::vector<std::string>{"a", "b"}));

    files.push_back({"0003_c", "INSERT INTO tbDefs (variavel, valor) VALUES ('c', '3')\nGO\n"
                               "INSERT INTO tbNaoExiste (x) VALUES (1)"});
    DemoReport failed = PrepareDemo({}, files);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.message.find("0003_c"), std::string::npos) << failed.message;
    EXPECT_EQ(Column(*ConnectionSettings::Read(), sql), (std::vector<std::string>{"a", "b"}));

    files.back().sql = "INSERT INTO tbDefs (variavel, valor) VALUES ('c', '3')";
    ASSERT_TRUE(PrepareDemo({}, files).ok);
    EXPECT_EQ(Column(*ConnectionSettings::Read(), sql), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DemoSetupTest, TheDemoUsersHoldTheRightsOfTheirGroups)
{
    ASSERT_TRUE(PrepareDemo({}).ok);
    const auto settings = *ConnectionSettings::Read();
    ui::testkit::PromptScript prompts;
    const modErrors::ErrorSource texts{"Ombrix Software", "Rarireze_Lumn"};
    modSQLConnection::ConnectionState component{texts};
    component.strSQLMasterConnString = modEncriptSerial::EncriptSerial(settings.ConnectionString(), component.texts);
    component.SqlServer().Open(settings.ConnectionString());

    const struct
    {
        const char* user;
        const char* right;
        bool held;
    } named[] = {
        {"sa", "#0006", true},
        {"sa", "#0082", true},
        {"sa", "#0024", false},
        {"sa", "#0076", false},
        {"sa", "#0064", false},
        {"ana.ferreira", "#0006", true},
        {"ana.ferreira", "#0076", false},
        {"consulta", "#0006", false},
        {"consulta", "#0076", true},
        {"consulta", "#0064", true},
        {"consulta", "#0075", false},
        {"rui", "#0006", false},
    };
    for (const auto& c : named)
        EXPECT_EQ(modCheckPermissions::CheckSecurityPolicy(component, c.user, c.right), c.held)
            << c.user << " " << c.right;

    // Creating policies (contracts, right 4), and the rights a new one starts with.
    EXPECT_TRUE(modCheckPermissions::CheckObjectSecurity(component, "sa", 0, 5, 4));
    EXPECT_TRUE(modCheckPermissions::CheckObjectSecurity(component, "ana.ferreira", 0, 5, 4));
    EXPECT_FALSE(modCheckPermissions::CheckObjectSecurity(component, "ana.ferreira", 0, 4, 4)) << "no new insurers";
    std::string user = "sa", groups, users;
    modCheckPermissions::GetDefaultPermitions(component, user, "tbClientes_Rarireze", groups, users);
    EXPECT_EQ(groups, "$00011111$00021110");
    groups.clear();
    modCheckPermissions::GetDefaultPermitions(component, user, "Clientes", groups, users);
    EXPECT_EQ(groups, "$00011111$00021110");

    // Every demo contract opens for both groups; only the administrators may change its rights.
    const auto contracts = Column(settings, "SELECT DISTINCT apolice_main_id FROM tbClientes_Rarireze");
    ASSERT_EQ(contracts.size(), 28u);
    for (const auto& id : contracts) {
        EXPECT_TRUE(modCheckPermissions::CheckObjectSecurity(component, "sa", std::stol(id), 5, 0)) << id;
        EXPECT_TRUE(modCheckPermissions::CheckObjectSecurity(component, "ana.ferreira", std::stol(id), 5, 0)) << id;
        EXPECT_FALSE(modCheckPermissions::CheckObjectSecurity(component, "ana.ferreira", std::stol(id), 5, 3)) << id;
        EXPECT_TRUE(modCheckPermissions::CheckObjectSecurity(component, "consulta", std::stol(id), 5, 0)) << id;
        EXPECT_FALSE(modCheckPermissions::CheckObjectSecurity(component, "consulta", std::stol(id), 5, 1)) << id;
    }
    EXPECT_EQ(prompts.Shown().size(), 0u);
}

TEST_F(DemoSetupTest, TheDemoPoliciesHoldTogether)
{
    ASSERT_TRUE(PrepareDemo({}).ok);
    const auto settings = *ConnectionSettings::Read();
    db::Connection cn;
    cn.Open(settings.ConnectionString());

    // A renewal belongs to its first term's contract.
    EXPECT_EQ(Column(settings, "SELECT apolice_main_id - MIN(apolice_id) FROM tbClientes_Rarireze"
                               " WHERE apolice_no = 'AU-2024-0001873' GROUP BY apolice_main_id"),
              std::vector<std::string>{"0"});
    // Each term's receipts add up to its premiums, and each payment to its receipt; the contract that
    // shows every receipt state, the one that shows every collection route, the one whose receipts the
    // import's corrections file sends again, the one whose receipts the insurer's statement of
    // collections meets, the proposal with no premium yet and the refunds that show the commission bases
    // (E-2026-020n) are left out on purpose.
    db::Recordset terms(
        cn, "SELECT apolice_id, apolice_no, premio_total, fraccionamento FROM tbClientes_Rarireze"
            " LEFT JOIN tbClientes_Rarireze_Formas_Pagamento"
            " ON tbClientes_Rarireze.forma_pagamento_id = tbClientes_Rarireze_Formas_Pagamento.Forma_Pagamento_ID"
            " WHERE apolice_id IN (SELECT apolice_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no NOT LIKE 'E-2026-020%')"
            " AND premio_total IS NOT NULL"
            " AND apolice_no NOT IN ('AU-2025-0004410', 'AU-2026-0005120', 'AU-2025-0008120', "
            "'AU-2026-0009350')");
    int count = 0;
    for (; !terms.EOF(); terms.MoveNext(), ++count) {
        const std::string id = core::CStr(terms["apolice_id"].Value());
        db::Recordset receipts(cn, "SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " + id +
                                       " AND recibo_no NOT LIKE 'E-2026-020%'");
        core::Currency sum;
        int n = 0;
        for (; !receipts.EOF(); receipts.MoveNext(), ++n)
            sum = sum + receipts["premio_total"].Value().CurrencyValue();
        EXPECT_EQ(sum, terms["premio_total"].Value().CurrencyValue()) << core::CStr(terms["apolice_no"].Value());
        EXPECT_EQ(n, core::CLng(terms["fraccionamento"].Value())) << core::CStr(terms["apolice_no"].Value());
    }
    EXPECT_EQ(count, 16);
    EXPECT_EQ(Column(settings,
                     "SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos p"
                     " JOIN tbClientes_Rarireze_Recibos r ON p.recibo_id = r.recibo_id WHERE p.pago <> 0 AND p.pago <> r.premio_total"
                     " AND r.apolice_id NOT IN (SELECT apolice_id FROM tbClientes_Rarireze"
                     " WHERE apolice_no IN ('AU-2025-0004410', 'AU-2026-0005120', 'AU-2026-0009350'))"),
              std::vector<std::string>{"0"});
}

// A renewed term is out of force: no contract shows two terms in force, and the terms that a later
// term of their contract continues are flagged not in force, the contract's newest one in force.
TEST_F(DemoSetupTest, ARenewedTermIsNotInForce)
{
    ASSERT_TRUE(PrepareDemo({}).ok);
    const auto settings = *ConnectionSettings::Read();
    EXPECT_EQ(Column(settings, "SELECT apolice_main_id FROM tbClientes_Rarireze WHERE nvigor = 0"
                               " GROUP BY apolice_main_id HAVING COUNT(*) > 1"),
              std::vector<std::string>{});
    EXPECT_EQ(Column(settings, "SELECT t.apolice_id FROM tbClientes_Rarireze t WHERE t.nvigor = 0 AND EXISTS"
                               " (SELECT * FROM tbClientes_Rarireze n WHERE n.apolice_main_id = t.apolice_main_id"
                               " AND n.apolice_id <> t.apolice_id AND n.data_inicio > t.data_inicio)"),
              std::vector<std::string>{});
    const struct {
        const char* number;
        std::vector<std::string> inForce; // whether each term is in force, the oldest first
    } contracts[] = {
        {"AT-2024-000377", {"Não", "Não", "Não", "Não", "Sim"}},
        {"AU-2024-0001873", {"Não", "Sim"}},
    };
    for (const auto& c : contracts)
        EXPECT_EQ(Column(settings, std::string("SELECT CASE WHEN nvigor = 0 THEN 'Sim' ELSE 'Não' END")
                                       + " FROM tbClientes_Rarireze WHERE apolice_no = '" + c.number +
                                       "' ORDER BY data_inicio"),
                  c.inForce)
            << c.number;
}

// The archive of the demo's scanned documents: its folder set where none was, each document in its
// contact's folder; a folder already set is kept.
TEST_F(DemoSetupTest, TheDemoDocumentsLieInTheArchiveFolder)
{
    const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno";
    // Made under the usual umask, the folders and files are still the user's alone.
    const mode_t umask = ::umask(022);
    const bool prepared = PrepareDemo({}).ok;
    ::umask(umask);
    ASSERT_TRUE(prepared);
    const std::string root = home.Path() + "/Arquivo";
    const auto mode = [](const std::filesystem::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000u;
    };
    std::vector<std::filesystem::path> folders{root, home.Path() + "/Digitalizacoes", home.Path() + "/Modelos"};
    EXPECT_EQ(core::CStr(modRegistry::ObterValorString(key, "ArquivoDocumental")), root);
    const auto settings = *ConnectionSettings::Read();
    const auto paths =
        Column(settings, "SELECT path FROM tbArquivo_Documental WHERE filename IS NOT NULL ORDER BY doc_id");
    const auto names =
        Column(settings, "SELECT filename FROM tbArquivo_Documental WHERE filename IS NOT NULL ORDER BY doc_id");
    // The five payroll sheets, the two insured objects' scans, a contract's two, a receipt's and an
    // amendment's.
    ASSERT_EQ(paths.size(), 11u);
    ASSERT_EQ(names.size(), 11u);
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(paths[i].rfind(root + "/", 0), 0u) << paths[i];
        EXPECT_TRUE(std::filesystem::exists(paths[i] + "/" + names[i])) << names[i];
        folders.push_back(paths[i]);
        if (names[i].size() > 4 && names[i].substr(names[i].size() - 4) == ".pdf") {
            std::ifstream in(paths[i] + "/" + names[i], std::ios::binary);
            std::string head(8, ' ');
            in.read(head.data(), 8);
            EXPECT_EQ(head, "%PDF-1.4") << names[i];
        }
    }
    // Every term of the contract holds its filed conditions; the marine policy's link dangles.
    EXPECT_EQ(Column(settings, "SELECT COUNT(*) FROM tbClientes_Rarireze t INNER JOIN tbArquivo_Documental d ON "
                               "t.cond_doc_id = d.doc_id WHERE t.apolice_no = 'AU-2024-0001873'"),
              std::vector<std::string>{"2"});
    EXPECT_EQ(Column(settings, "SELECT COUNT(*) FROM tbClientes_Rarireze t LEFT JOIN tbArquivo_Documental d ON "
                               "t.cond_doc_id = d.doc_id WHERE t.apolice_no = 'MR-2024-004512' AND d.doc_id IS NULL "
                               "AND t.cond_doc_id IS NOT NULL"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(Column(settings, "SELECT COUNT(*) FROM tbArquivo_Documental WHERE filename IS NOT NULL AND path IS NULL"),
              std::vector<std::string>{"0"});
    // The amendments' samples wait to be filed.
    for (const char* sample : {"Acta ACT-2026-0012 assinada.pdf", "Acta ACT-2025-0041 segunda via.pdf"})
        EXPECT_TRUE(std::filesystem::exists(home.Path() + "/Digitalizacoes/" + sample)) << sample;
    for (const auto& folder : folders) {
        EXPECT_EQ(mode(folder), 0700u) << folder;
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            if (file.is_regular_file()) {
                EXPECT_EQ(mode(file.path()), 0600u) << file.path();
            }
        }
    }

    modRegistry::DefinirValorString(key, "ArquivoDocumental", home.Path() + "/Outro");
    ASSERT_TRUE(PrepareDemo({}).ok);
    EXPECT_EQ(core::CStr(modRegistry::ObterValorString(key, "ArquivoDocumental")), home.Path() + "/Outro");
}

TEST_F(DemoSetupTest, RegistersTheComponentLibrariesOfTheBuild)
{
    const std::string missing = home.Path() + "/liblumeno_nao_construido.so";
    DemoReport report = PrepareDemo({LUMENO_TEST_COMPONENT, missing}, {});
    ASSERT_TRUE(report.ok) << report.message;
    EXPECT_EQ(report.componentsRegistered, 1);
    EXPECT_NE(report.message.find(missing), std::string::npos) << report.message;

    Variant calculadora = com::CreateObject("LumenoTest.Calculadora");
    Variant valor = 21;
    com::CallByName(calculadora, "Dobrar", com::vbMethod, valor);
    EXPECT_EQ(core::CLng(valor), 42);
}

TEST_F(DemoSetupTest, RegistersAComponentOnlyWhenItsRegistrationIsMissingOrOutOfDate)
{
    // A copy of its own, so that changing the file disturbs no other test.
    const std::string library = home.Path() + "/liblumeno_copia.so";
    std::filesystem::copy_file(LUMENO_TEST_COMPONENT, library);
    const auto registered = [&] {
        ComponentsReport report = RegisterComponents({library});
        EXPECT_EQ(report.inPlace, 1) << report.message;
        return report.registered;
    };
    EXPECT_EQ(registered(), 1) << "never registered";
    EXPECT_EQ(registered(), 0) << "current";
    ASSERT_EQ(winreg::RegDeleteKey(winreg::HKEY_CLASSES_ROOT, "LumenoTest.Calculadora\\CLSID"), winreg::ERROR_SUCCESS);
    EXPECT_EQ(registered(), 1) << "a class key removed";
    EXPECT_EQ(registered(), 0);
    std::filesystem::last_write_time(library, std::filesystem::last_write_time(library) + std::chrono::seconds(5));
    EXPECT_EQ(registered(), 1) << "the library rebuilt";
    EXPECT_EQ(registered(), 0);
    Variant calculadora = com::CreateObject("LumenoTest.Calculadora");
    Variant valor = 4;
    com::CallByName(calculadora, "Dobrar", com::vbMethod, valor);
    EXPECT_EQ(core::CLng(valor), 8);
}

#ifdef LUMENO_REGISTRY_SERVER
TEST_F(DemoSetupTest, TheSettingsServerRegisteredByHandIsCurrentAndItsLostActivationFileIsWrittenAgain)
{
    com::testing::PrivateBus bus;
    ASSERT_EQ(com::testing::RunProgram({LUMENO_REGISTRY_SERVER, "--regserver"}), 0);
    ComponentsReport report = RegisterComponents({LUMENO_REGISTRY_SERVER});
    EXPECT_EQ(report.inPlace, 1) << report.message;
    EXPECT_EQ(report.registered, 0) << report.message;

    char resolved[PATH_MAX];
    ASSERT_TRUE(::realpath(LUMENO_REGISTRY_SERVER, resolved));
    const std::string activation = com::LocalServerActivation(resolved).path;
    ASSERT_TRUE(std::filesystem::remove(activation));
    report = RegisterComponents({LUMENO_REGISTRY_SERVER});
    EXPECT_EQ(report.registered, 1) << report.message;
    EXPECT_TRUE(std::filesystem::exists(activation));
    EXPECT_EQ(RegisterComponents({LUMENO_REGISTRY_SERVER}).registered, 0);
    // The server is reached through the registration.
    Variant general = com::CreateObject("ZB_Registry.General");
    EXPECT_TRUE(general.IsObject());
}
#endif

} // namespace
