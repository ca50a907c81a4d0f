// Finding and opening the accounting database, and the date check of its bank accounts.
#include "TivaneFixture.h"

#include "platform/core/Format.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Server.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tivanetest {
namespace {

using namespace policies::modSegurosTivaneAccess;

const std::string MissingLocation =
    "O Ombrix não tem informação sobre a localização da base de dados do Tivane.\r\n\r\n"
    "Contacte o administrador do sistema. Obrigado.";

class TivaneLink : public TivaneFixture
{
protected:
    std::string Open() { return TivaneEmpresaID(true, policies::Data.strSQLUser, policies::Data.strSQLPassword); }
    // The tbConfig rows of the link as "name=value;...", in key order.
    std::string ConfigRows()
    {
        std::string out;
        db::Recordset rs(component.database.Connection(),
                         "SELECT variavel, valor FROM tbConfig WHERE module_id = 354 ORDER BY variavel, config_id");
        for (; !rs.EOF(); rs.MoveNext())
            out += core::CStr(rs["variavel"].Value()) + "=" + core::CStr(rs["valor"].Value()) + ";";
        return out;
    }
};

TEST_F(TivaneLink, LocationFromConfigOrDefaultsAndItsWriteBack)
{
    // {tbConfig rows, tbDefs rows, the link opens, last error, tbConfig afterwards, tbDefs read};
    // "@" stands for the server, "#" for the accounting catalog.
    struct Row
    {
        const char* name;
        const char* value;
    };
    const struct
    {
        std::vector<Row> config, defs;
        bool opens;
        std::string error, configAfter;
        bool defsRead;
    } cases[] = {
        {{{"FXiDatabase_db", "#"}, {"FXiDatabase_host", "@"}},
         {{"iDatabase_db", "Outro"}, {"iDatabase_host", "Nenhum"}},
         true,
         "",
         "FXiDatabase_db=#;FXiDatabase_host=@;",
         false},
        // The server from tbDefs; both rows written back, the catalog deleted and inserted again.
        {{{"FXiDatabase_db", "#"}},
         {{"iDatabase_db", "Outro"}, {"iDatabase_host", "@"}},
         true,
         "",
         "FXiDatabase_db=#;FXiDatabase_host=@;",
         true},
        // Everything from tbDefs: the first non-empty value wins.
        {{},
         {{"iDatabase_db", ""}, {"iDatabase_db", "#"}, {"iDatabase_db", "Outro"}, {"iDatabase_host", "@"}},
         true,
         "",
         "FXiDatabase_db=#;FXiDatabase_host=@;",
         true},
        // No server anywhere: the catalog found is still written.
        {{}, {{"iDatabase_db", "#"}}, false, MissingLocation, "FXiDatabase_db=#;", true},
        {{}, {}, false, MissingLocation, "", true},
        // Another module's rows do not count.
        {{}, {}, false, MissingLocation, "", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        component.Execute("DELETE FROM tbConfig");
        component.Execute("DELETE FROM tbDefs");
        if (n == 5)
            component.Execute("INSERT INTO tbConfig (variavel, module_id, valor) VALUES ('FXiDatabase_host', 1, '@')");
        const auto named = [&](std::string value) {
            for (auto at = value.find_first_of("@#"); at != std::string::npos;) {
                const std::string& name = value[at] == '@' ? server : catalog;
                value.replace(at, 1, name);
                at = value.find_first_of("@#", at + name.size());
            }
            return value;
        };
        for (const auto& r : c.config)
            Config(r.name, named(r.value));
        for (const auto& r : c.defs)
            component.Execute("INSERT INTO tbDefs (variavel, valor) VALUES ('" + std::string(r.name) + "', '" +
                              named(r.value) + "')");
        Tivane.Reset();
        wire.Clear();
        const std::string result = Open();
        EXPECT_EQ(!result.empty(), c.opens);
        EXPECT_EQ(Tivane.cnTivane.State() == db::adStateOpen, c.opens);
        EXPECT_EQ(Tivane.strTivaneLastError, c.error);
        EXPECT_EQ(ConfigRows(), named(c.configAfter));
        EXPECT_EQ(wire.Count(SharedCatalog(), "FROM tbDefs") > 0, c.defsRead);
        EXPECT_EQ(wire.Count(SharedCatalog(), "DELETE FROM tbConfig") > 0, c.defsRead && !c.configAfter.empty());
        ++n;
    }
}

TEST_F(TivaneLink, AWriteBackRunsInsideTheCallersTransaction)
{
    component.Execute("DELETE FROM tbConfig");
    component.Execute("INSERT INTO tbDefs (variavel, valor) VALUES ('iDatabase_db', '" + catalog + "')");
    component.Execute("INSERT INTO tbDefs (variavel, valor) VALUES ('iDatabase_host', '" + server + "')");
    policies::Data.SqlServer().BeginTrans("test");
    EXPECT_FALSE(Open().empty());
    policies::Data.SqlServer().RollbackTrans();
    EXPECT_EQ(Shared("SELECT COUNT(*) FROM tbConfig"), "0");
}

TEST_F(TivaneLink, ANullValueIsAnErrorThatIsReportedAndSaid)
{
    component.Execute("INSERT INTO tbConfig (variavel, module_id, valor) VALUES ('FXiDatabase_db', 354, NULL)");
    EXPECT_EQ(Open(), "");
    EXPECT_FALSE(Tivane.strTivaneLastError.empty());
    ASSERT_EQ(capture.Reports().size(), 1u);
    const auto report = capture.Reports()[0];
    EXPECT_EQ(report.application + "|" + report.project + "|" + report.object + "|" + report.procedure,
              "Ombrix Software|Admin_Lumn|TivaneEmpresaID|TivaneEmpresaID");
    EXPECT_NE(report.text.find(Tivane.strTivaneLastError), std::string::npos) << report.text;
}

TEST_F(TivaneLink, CredentialsFromTheCallerElseFromTheSettingsEachOnItsOwn)
{
    component.database.AddLogin("iLoginSessionZBSoftwareAdmin", "chave-de-reserva-1");
    component.database.AddLogin("servico", "chave-do-servico-2");
    Settings("iLoginSessionZBSoftwareAdmin", "chave-de-reserva-1");
    const std::string given = modEncriptSerial::EncriptSerial("chave-do-servico-2", policies::Data.texts);
    const std::string reserve = modEncriptSerial::EncriptSerial("chave-de-reserva-1", policies::Data.texts);
    const struct
    {
        std::string user, password, login, clear;
        bool opens;
    } cases[] = {
        {"servico", given, "servico", "chave-do-servico-2", true},
        {"", reserve, "iLoginSessionZBSoftwareAdmin", "chave-de-reserva-1", true},
        {"", given, "iLoginSessionZBSoftwareAdmin", "chave-do-servico-2", false},
        {"servico", "", "servico", "chave-de-reserva-1", false},
        {"", "", "iLoginSessionZBSoftwareAdmin", "chave-de-reserva-1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user + "/" + c.login);
        Tivane.Reset();
        wire.Clear();
        const std::string result = TivaneEmpresaID(true, c.user, c.password);
        EXPECT_EQ(!result.empty(), c.opens) << Tivane.strTivaneLastError;
        ASSERT_EQ(wire.logins.size(), 1u);
        EXPECT_EQ(wire.logins[0], c.login + "@" + catalog);
        EXPECT_TRUE(wire.passwords[0] == c.clear);
        if (!c.opens) {
            EXPECT_EQ(Tivane.strTivaneLastError, "Login failed for user '" + c.login + "'.");
            EXPECT_TRUE(Tivane.strTivaneDatabase.empty());
        }
    }
}

TEST_F(TivaneLink, AnEmptySettingIsAConfigurationError)
{
    const struct
    {
        std::string user, password, setting;
    } cases[] = {
        {"", "x", "dtTivaneUser"},
        {"sa", "", "dtTivanePassword"},
    };
    for (const auto& c : cases) {
        Settings("", "");
        Tivane.Reset();
        wire.Clear();
        const std::string scrambled =
            c.password.empty() ? std::string() : modEncriptSerial::EncriptSerial(c.password, policies::Data.texts);
        EXPECT_EQ(TivaneEmpresaID(true, c.user, scrambled), "");
        EXPECT_NE(Tivane.strTivaneLastError.find("\"" + c.setting + "\""), std::string::npos)
            << Tivane.strTivaneLastError;
        EXPECT_TRUE(wire.logins.empty());
    }
}

TEST_F(TivaneLink, ASecondCallWhileOpenReadsNoConfigurationAndAnswersTheSame)
{
    const std::string first = Open();
    ASSERT_FALSE(first.empty());
    wire.Clear();
    EXPECT_EQ(Open(), first);
    EXPECT_EQ(wire.Count(SharedCatalog(), "tbConfig"), 0);
    EXPECT_TRUE(wire.logins.empty());
    // Closed by its user, the next call finds the location again.
    Tivane.cnTivane.Close();
    EXPECT_EQ(Open(), first);
    EXPECT_EQ(wire.Count(SharedCatalog(), "tbConfig"), 1);
}

TEST_F(TivaneLink, ARefusedLoginIsSaidAndTheLocationReadAgain)
{
    const std::string wrong = modEncriptSerial::EncriptSerial("nao-e-esta", policies::Data.texts);
    EXPECT_EQ(TivaneEmpresaID(true, policies::Data.strSQLUser, wrong), "");
    EXPECT_EQ(Tivane.strTivaneLastError, "Login failed for user '" + policies::Data.strSQLUser + "'.");
    EXPECT_TRUE(capture.Reports().empty());
    wire.Clear();
    EXPECT_FALSE(Open().empty());
    EXPECT_EQ(Tivane.strTivaneLastError, "");
    EXPECT_EQ(wire.Count(SharedCatalog(), "FROM tbConfig"), 1);
}

TEST_F(TivaneLink, NamesFromTheConfigurationCannotAddAttributes)
{
    component.Execute("DELETE FROM tbConfig");
    Config("FXiDatabase_db", "Tivane\";Data Source=Outro;x=\"");
    Config("FXiDatabase_host", server);
    const std::string result = TivaneEmpresaID(false, "sa", policies::Data.strSQLPassword);
    ASSERT_FALSE(result.empty()) << Tivane.strTivaneLastError;
    const db::ConnectionString parsed = db::ConnectionString::Parse(result);
    EXPECT_EQ(parsed.Get("Initial Catalog"), "Tivane\";Data Source=Outro;x=\"");
    EXPECT_EQ(parsed.Get("Data Source"), server);
    EXPECT_FALSE(parsed.Has("x"));
    EXPECT_EQ(parsed.Get("Provider"), "SQLOLEDB.1");
    EXPECT_EQ(parsed.Get("Persist Security Info"), "False");
    EXPECT_EQ(parsed.Get("Connect Timeout"), "120");
    EXPECT_FALSE(parsed.Has("Password"));
    EXPECT_EQ(Tivane.cnTivane.State(), db::adStateClosed); // Abrir False opens nothing
}

TEST_F(TivaneLink, ThePasswordReachesNoResultFileLogOrErrorText)
{
    const std::string secret = "Segredo7Tivane9Qx";
    component.database.AddLogin("contabilista", secret);
    const std::string scrambled = modEncriptSerial::EncriptSerial(secret, policies::Data.texts);
    Settings("contabilista", secret);
    ::testing::internal::CaptureStderr();
    std::vector<std::string> texts;
    // A failed link (the accounting catalog is gone), then a successful one, then a transfer.
    component.Execute("UPDATE tbConfig SET valor = 'Desaparecido' WHERE variavel = 'FXiDatabase_db'");
    texts.push_back(TivaneEmpresaID(true, "contabilista", scrambled));
    texts.push_back(Tivane.strTivaneLastError);
    texts.push_back(TivaneEmpresaID(true, "", ""));
    texts.push_back(Tivane.strTivaneLastError);
    component.Execute("UPDATE tbConfig SET valor = '" + catalog + "' WHERE variavel = 'FXiDatabase_db'");
    texts.push_back(TivaneEmpresaID(true, "contabilista", scrambled));
    ASSERT_FALSE(texts.back().empty()) << Tivane.strTivaneLastError;
    texts.push_back(Tivane.cnTivane.ConnectionString());
    policies::Data.strSQLUser = "contabilista";
    policies::Data.strSQLPassword = scrambled;
    texts.push_back(ValidarDataConta(Day(2024, 5, 1), 1));
    texts.push_back(Transferencia(1, Cents(1000), 0, 0, 1, 2, Day(2024, 5, 1), 0, "", "Teste"));
    texts.push_back(::testing::internal::GetCapturedStderr());
    for (const auto& r : capture.Reports())
        texts.push_back(r.text);
    for (const auto& c : capture.CallsTo("Report"))
        for (const auto& a : c.args)
            texts.push_back(a);
    for (const auto& t : texts)
        EXPECT_EQ(t.find(secret), std::string::npos) << t;

    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(component.database.Home())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        EXPECT_EQ(content.str().find(secret), std::string::npos) << entry.path();
        ++files;
    }
    // The registry and the logs at least; the embedded engine keeps its catalogs there too.
    EXPECT_GT(files, component.database.DatabaseEngine() == dbschema::Engine::Embedded ? 2 : 1);
}

class BankDate : public TivaneLink
{
};

TEST_F(BankDate, MessagesOfTheAccountsStartAndLock)
{
    const long none = Account("Sem limites");
    const long both = AccInsert("INSERT INTO tbContas_Bancarias (descrit, saldo_data, data_closed) VALUES ('Ambas', "
                                "'2024-03-01 10:00:00', '2024-06-30 00:00:00')");
    const std::string startOf = ", porque a conta selecionada só iniciou movimentos a partir da data 01-03-2024.";
    const std::string lockOf = ", porque a conta selecionada já foi trancada até ao dia: 30-06-2024.";
    const struct
    {
        long conta;
        core::DateTime date;
        std::string answer;
    } cases[] = {
        {none, Day(1990, 1, 1), ""},
        {both, Day(2024, 6, 30), ""},
        {both, Day(2024, 3, 1, 10, 0, 0), "Não é possivel registar o movimento na data 01-03-2024" + lockOf},
        {both, Day(2024, 3, 1, 9, 59, 59),
         "Não é possivel registar o movimento na data 01-03-2024" + startOf + "\n\r\n\r" +
             "Não é possivel registar o movimento na data 01-03-2024" + lockOf},
        {both, Day(2024, 6, 29, 23, 59, 59), "Não é possivel registar o movimento na data 29-06-2024" + lockOf},
        {both, Day(2024, 7, 1), ""},
        {9999, Day(2024, 7, 1), "A Conta_ID '9999' não existe."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(core::Format(core::Variant(c.date), "dd-mm-yyyy hh:nn:ss"));
        ASSERT_FALSE(Open().empty()); // the caller had it open: the check closes it anyway
        EXPECT_EQ(ValidarDataConta(c.date, c.conta), c.answer);
        EXPECT_EQ(Tivane.cnTivane.State(), db::adStateClosed);
    }
}

TEST_F(BankDate, AnUnreachableDatabaseOrAnErrorIsTheAnswer)
{
    component.Execute("UPDATE tbConfig SET valor = 'Desaparecido' WHERE variavel = 'FXiDatabase_db'");
    EXPECT_EQ(ValidarDataConta(Day(2024, 1, 1), 1), "Não foi possivel aceder à base de dados Tivane.");
    component.Execute("UPDATE tbConfig SET valor = '" + catalog + "' WHERE variavel = 'FXiDatabase_db'");
    wire.failCatalog = catalog;
    wire.failFragment = "SELECT saldo_data";
    EXPECT_EQ(ValidarDataConta(Day(2024, 1, 1), 1), "Falha simulada na ligação.");
    EXPECT_EQ(Tivane.cnTivane.State(), db::adStateOpen); // left as the error found it
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
} // namespace tivanetest
