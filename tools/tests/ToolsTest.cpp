#include "db/Migrations.h"
#include "db/ServerSetup.h"
#include "db/testing/PgCluster.h"
#include "db/testing/TestDatabase.h"
#include "db/testing/WriteCheck.h"
#include "host/ConnectionSettings.h"
#include "host/testing/Readme.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/db/pg/PgServer.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct Result {
    int exit = -1;
    std::string out, err;
};

std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a shell command line with the given standard input.
Result Shell(const std::string& home, const std::string& command, const std::string& input = {})
{
    const std::string in = home + "/in.txt", out = home + "/out.txt", err = home + "/err.txt";
    std::ofstream(in) << input;
    const std::string line = command + " <" + in + " >" + out + " 2>" + err;
    const int status = std::system(line.c_str());
    Result r;
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
}

// A command line started in the background, as its own process (exec: the pid is the program's).
struct Started
{
    pid_t pid = -1;
    std::string out, err;
    Result Wait() const
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }
};

Started Start(const std::string& home, const std::string& tag, const std::string& command)
{
    Started s{-1, home + "/" + tag + ".out", home + "/" + tag + ".err"};
    const std::string line = "exec " + command + " </dev/null >" + s.out + " 2>" + s.err;
    s.pid = ::fork();
    if (s.pid == 0) {
        ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return s;
}

// Waits, a minute at most, until `done` holds.
bool Eventually(const std::function<bool()>& done)
{
    for (int i = 0; i < 600; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The embedded engine waits for another writer by sleeping between tries.
bool WaitsForTheWriteLock(pid_t pid)
{
    return Slurp("/proc/" + std::to_string(pid) + "/wchan").find("nanosleep") != std::string::npos;
}

// The shared migrations but the last one, which then alters a table that holds keys.
std::vector<dbschema::Migration> AllButTheLast(int& last)
{
    std::vector<dbschema::Migration> out = dbschema::SchemaMigrations();
    last = out.back().version;
    out.pop_back();
    return out;
}

class Tools : public ::testing::Test
{
protected:
    winreg::TempHome home;
    const std::string sql = LUMENO_SQL_BINARY;
    const std::string server = LUMENO_SERVER_BINARY;

    void SetUp() override
    {
        Result r = Shell(home.Path(), server + " create Escritorio --catalog Lumeno", "s3gredo-de-teste\n");
        ASSERT_EQ(r.exit, 0) << r.err;
    }
    Result Sql(const std::string& args, const std::string& input = {})
    {
        return Shell(home.Path(), sql + " -S Escritorio -d Lumeno -U sa -P s3gredo-de-teste " + args, input);
    }
};

} // namespace

TEST_F(Tools, ShellPrintsTabSeparatedRowsWithNullsAndDates)
{
    Result r = Sql("-Q \"INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXFontName', NULL, 3)"
                   " SELECT variavel, valor, module_id, CONVERT(DATETIME,'2015-03-07 14:05:09',102) AS quando,"
                   " CAST(7.5 AS money) AS premio FROM tbConfig\"");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "variavel\tvalor\tmodule_id\tquando\tpremio\n"
                     "FXFontName\tNULL\t3\t2015-03-07 14:05:09\t7.5000\n");
}

TEST_F(Tools, ShellRunsBatchesFromStandardInput)
{
    Result r = Sql("", "CREATE TABLE #t (n int)\nGO\nINSERT INTO #t VALUES (1)\nINSERT INTO #t VALUES (2)\n"
                       "go\nSELECT SUM(n) AS total FROM #t\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "total\n3\n");
}

TEST_F(Tools, AScriptCreatesFillsAndReadsATableInOneBatch)
{
    std::ofstream(home.Path() + "/script.sql")
        << "CREATE TABLE tbPremios (id int IDENTITY(1,1) PRIMARY KEY, premio money, taxa decimal(6,3))\n"
           "INSERT INTO tbPremios (premio, taxa) VALUES (0.10, 1.5)\n"
           "INSERT INTO tbPremios (premio, taxa) VALUES (0.20, 2.25)\n"
           "SELECT SUM(premio) AS total, MAX(taxa) AS taxa, @@IDENTITY AS ultimo FROM tbPremios\n";
    Result r = Sql("-i " + home.Path() + "/script.sql");
    ASSERT_EQ(r.exit, 0) << r.err;
    // Each column as its type writes it: money with four decimals, decimal(6,3) with three, the identity whole.
    EXPECT_EQ(r.out, "total\ttaxa\tultimo\n0.3000\t2.250\t2\n");
}

TEST_F(Tools, ShellReportsTheServerErrorAndFails)
{
    Result r = Sql("-Q \"SELECT * FROM tbNaoExiste\"");
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("Msg 208"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Invalid object name 'tbNaoExiste'."), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");

    Result login = Shell(home.Path(), sql + " -S Escritorio -d Lumeno -U sa -P errada -Q \"SELECT 1\"");
    EXPECT_EQ(login.exit, 1);
    EXPECT_NE(login.err.find("Login failed for user 'sa'."), std::string::npos) << login.err;
}

TEST_F(Tools, ServerToolAddsLoginsAndRefusesAnExistingServer)
{
    // A local login opens every catalog: one given catalogs is refused, not made.
    Result narrowed = Shell(home.Path(), server + " set-login Escritorio leitor --catalog Lumeno", "outra-senha\n");
    EXPECT_EQ(narrowed.exit, 1);
    EXPECT_NE(narrowed.err.find("--catalog só se aplica num servidor PostgreSQL"), std::string::npos) << narrowed.err;
    EXPECT_EQ(Shell(home.Path(), sql + " -S Escritorio -d Lumeno -U leitor -P outra-senha -Q \"SELECT 1 AS n\"").exit, 1);
    Result add = Shell(home.Path(), server + " set-login Escritorio leitor", "outra-senha\n");
    ASSERT_EQ(add.exit, 0) << add.err;
    Result q = Shell(home.Path(), sql + " -S Escritorio -d Lumeno -U leitor -P outra-senha -Q \"SELECT COUNT(*) AS n FROM tbDefs\"");
    EXPECT_EQ(q.exit, 0) << q.err;
    EXPECT_EQ(q.out, "n\n0\n");

    Result again = Shell(home.Path(), server + " create Escritorio", "x\n");
    EXPECT_NE(again.exit, 0);
    Result noPassword = Shell(home.Path(), server + " create Outro", "");
    EXPECT_NE(noPassword.exit, 0);
}

TEST_F(Tools, OnlyAnAdministratorReachesTheLogins)
{
    ASSERT_EQ(Shell(home.Path(), server + " set-login Escritorio leitor", "outra-senha\n").exit, 0);
    const std::string asReader = sql + " -S Escritorio -U leitor -P outra-senha ";
    for (const std::string& args : {asReader + "-d master -Q \"SELECT name FROM syslogins\"",
                                    asReader + "-Q \"SELECT name FROM syslogins\"",
                                    asReader + "-d MASTER -Q \"UPDATE syslogins SET is_admin = 1\""}) {
        Result r = Shell(home.Path(), args);
        EXPECT_EQ(r.exit, 1) << args;
        EXPECT_NE(r.err.find("Msg 4060"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    Result admin = Sql("-d master -Q \"SELECT COUNT(*) AS n FROM syslogins\"");
    EXPECT_EQ(admin.exit, 0) << admin.err;
    EXPECT_EQ(admin.out, "n\n2\n");

    Result unknown = Shell(home.Path(), server + " drop-login Escritorio ninguem");
    EXPECT_EQ(unknown.exit, 1);
    EXPECT_NE(unknown.err.find("não existe"), std::string::npos) << unknown.err;
    Result last = Shell(home.Path(), server + " drop-login Escritorio sa");
    EXPECT_EQ(last.exit, 1);
    EXPECT_NE(last.err.find("último administrador"), std::string::npos) << last.err;
    EXPECT_EQ(Shell(home.Path(), server + " drop-login Escritorio leitor").exit, 0);
    EXPECT_EQ(Sql("-Q \"SELECT 1 AS n\"").exit, 0);
}

TEST_F(Tools, UseTellsInPortugueseWhatTheServerRefusedAndKeepsNoSettings)
{
    const struct {
        const char* catalog;
        const char* password;
        std::string said;
    } cases[] = {
        {"NaoHa", "s3gredo-de-teste",
         "Msg 4060 (-2147467259): A base de dados «NaoHa» não existe no servidor, ou o utilizador «sa» não a pode "
         "abrir.\n"},
        {"Lumeno", "errada",
         "Msg 18456 (-2147217843): O servidor recusou o utilizador «sa»: o utilizador não existe ou a palavra-passe "
         "não é a dele.\n"},
    };
    for (const auto& c : cases) {
        const Result use = Shell(home.Path(), server + " use Escritorio " + c.catalog + " sa", c.password + std::string("\n"));
        EXPECT_EQ(use.exit, 1) << c.catalog;
        EXPECT_EQ(use.err, c.said);
        EXPECT_EQ(use.out, "");
        EXPECT_FALSE(host::ConnectionSettings::Read()) << c.catalog;
    }
}

TEST_F(Tools, ServerToolChecksBeforeItMakesAnything)
{
    const std::string servers = home.Path() + "/servers";
    // add-catalog with a wrong password: no file.
    Result wrong = Shell(home.Path(), server + " add-catalog Escritorio Nova", "errada\n");
    EXPECT_EQ(wrong.exit, 1);
    EXPECT_NE(wrong.err.find("Login failed"), std::string::npos) << wrong.err;
    EXPECT_FALSE(std::ifstream(servers + "/Escritorio/Nova.db").good());
    // A refused catalog name leaves no server behind.
    Result badName = Shell(home.Path(), server + " create Meio --catalog ../fora", "s3gredo\n");
    EXPECT_NE(badName.exit, 0);
    EXPECT_FALSE(std::ifstream(servers + "/Meio/master.db").good());
    // A folder that holds files already is not taken over.
    const std::string busy = home.Path() + "/ocupada";
    std::system(("mkdir -p " + busy + " && echo x > " + busy + "/documento.txt").c_str());
    Result taken = Shell(home.Path(), server + " create " + busy, "s3gredo\n");
    EXPECT_NE(taken.exit, 0);
    EXPECT_NE(taken.err.find("não está vazia"), std::string::npos) << taken.err;
    EXPECT_FALSE(std::ifstream(busy + "/master.db").good());
    // The demo data for a server catalog is a PostgreSQL option: here it makes nothing.
    Result demo = Shell(home.Path(), server + " create Demonstracao --catalog Lumeno --demo", "s3gredo\n");
    EXPECT_EQ(demo.exit, 1);
    EXPECT_NE(demo.err.find("--demo"), std::string::npos) << demo.err;
    EXPECT_FALSE(std::ifstream(servers + "/Demonstracao/master.db").good());
}

// migrate names the catalog's kind and what it did; a catalog it cannot tell is refused untouched.
TEST_F(Tools, MigrateTellsWhatItDidAndRefusesACatalogItCannotTell)
{
    Result shared = Shell(home.Path(), server + " migrate Escritorio Lumeno", "s3gredo-de-teste\n");
    ASSERT_EQ(shared.exit, 0) << shared.err;
    EXPECT_EQ(shared.out.rfind("Lumeno: 0 migração(ões) aplicada(s); versão ", 0), 0u) << shared.out;

    ASSERT_EQ(Shell(home.Path(), server + " add-catalog Escritorio Outra", "s3gredo-de-teste\n").exit, 0);
    ASSERT_EQ(Shell(home.Path(), sql + " -S Escritorio -d Outra -U sa -P s3gredo-de-teste -Q "
                                       "\"DROP TABLE tbSchema_Versoes\"")
                  .exit,
              0);
    Result other = Shell(home.Path(), server + " migrate Escritorio Outra", "s3gredo-de-teste\n");
    EXPECT_EQ(other.exit, 1);
    EXPECT_NE(other.err.find("nenhuma versão deste programa"), std::string::npos) << other.err;
    Result versions = Shell(home.Path(), sql + " -S Escritorio -d Outra -U sa -P s3gredo-de-teste -Q \"SELECT "
                                                "COUNT(*) AS n FROM sysobjects WHERE name = 'tbSchema_Versoes'\"");
    EXPECT_EQ(versions.out, "n\n0\n") << "nothing written";
}

TEST_F(Tools, ShellInputMistakesAreReported)
{
    // A password with blanks at either end works.
    ASSERT_EQ(Shell(home.Path(), server + " set-login Escritorio espacos", "  com espacos  \n").exit, 0);
    Result blanks =
        Shell(home.Path(), sql + " -S Escritorio -d Lumeno -U espacos -P '  com espacos  ' -Q \"SELECT 1 AS n\"");
    EXPECT_EQ(blanks.exit, 0) << blanks.err;
    // An unterminated comment does not run what follows it.
    Result comment = Sql("-Q \"INSERT INTO tbConfig (variavel, module_id) VALUES ('x', 1) /* sem fim\"");
    EXPECT_EQ(comment.exit, 1);
    EXPECT_NE(comment.err.find("Msg 113"), std::string::npos) << comment.err;
    EXPECT_EQ(Sql("-Q \"SELECT COUNT(*) AS n FROM tbConfig WHERE variavel = 'x'\"").out, "n\n0\n");
    // A script with a byte-order mark runs.
    std::ofstream(home.Path() + "/bom.sql") << "\xEF\xBB\xBFSELECT 1 AS n\n";
    Result bom = Sql("-i " + home.Path() + "/bom.sql");
    EXPECT_EQ(bom.exit, 0) << bom.err;
    EXPECT_EQ(bom.out, "n\n1\n");
    // A folder or a missing file as input, a timeout out of range: an error, not silence.
    for (const std::string& args : {"-i " + home.Path(), "-i " + home.Path() + "/nada.sql", std::string("-t 2147484 -Q \"SELECT 1\""),
                                    std::string("-t abc -Q \"SELECT 1\"")}) {
        Result r = Sql(args);
        EXPECT_NE(r.exit, 0) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
}

TEST_F(Tools, ShellTakesThePasswordFromTheEnvironmentWarnsOfMinusPAndPrintsWholeNumbersWhole)
{
    const std::string query = " -Q \"SELECT 3000000 AS n, CAST(3000000 AS float) AS f, CAST(2.5 AS float) AS m,"
                              " CAST(12345678901 AS bigint) AS b\"";
    Result env = Shell(home.Path(), "LUMENO_SQL_PASSWORD=s3gredo-de-teste " + sql + " -S Escritorio -d Lumeno -U sa" + query);
    ASSERT_EQ(env.exit, 0) << env.err;
    EXPECT_EQ(env.err, "");
    EXPECT_EQ(env.out, "n\tf\tm\tb\n3000000\t3000000\t2.5\t12345678901\n");

    Result visible = Sql(query);
    EXPECT_EQ(visible.exit, 0) << visible.err;
    EXPECT_NE(visible.err.find("-P fica visível"), std::string::npos) << visible.err;
}

TEST(ToolsOnAFullDisk, ReadingUsersStillLogInAndWritesSayTheDiskIsFull)
{
    winreg::TempHome home;
    // A disk of its own, filled to the last byte once the server is made.
    const std::string disk = home.Path() + "/disco";
    ASSERT_EQ(::mkdir(disk.c_str(), 0700), 0);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4m") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};
    const std::string shell = "LUMENO_HOME=" + disk + " ";
    ASSERT_EQ(Shell(home.Path(), shell + LUMENO_SERVER_BINARY + " create Cheio --catalog Lumeno", "s3gredo\n").exit, 0);
    {
        std::ofstream fill(disk + "/enchimento", std::ios::binary);
        const std::string block(65536, '\0');
        while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {
        }
    }
    struct stat servers {};
    ASSERT_EQ(::stat((disk + "/servers").c_str(), &servers), 0);
    EXPECT_EQ(servers.st_mode & 0777, 0700u) << "made under any umask";
    const std::string sql = shell + "LUMENO_SQL_PASSWORD=s3gredo " + LUMENO_SQL_BINARY + " -S Cheio -d Lumeno -U sa -Q ";
    const Result read = Shell(home.Path(), sql + "\"SELECT COUNT(*) AS n FROM tbConfig WHERE module_id = -1\"");
    EXPECT_EQ(read.exit, 0) << read.err;
    EXPECT_EQ(read.out, "n\n0\n");
    const Result write = Shell(home.Path(), sql + "\"INSERT INTO tbConfig (variavel, module_id) VALUES ('x', 1)\"");
    EXPECT_EQ(write.exit, 1);
    EXPECT_NE(write.err.find("Não há espaço em disco para gravar na base de dados."), std::string::npos) << write.err;
    const Result wrong = Shell(home.Path(), shell + "LUMENO_SQL_PASSWORD=errada " + LUMENO_SQL_BINARY +
                                                " -S Cheio -d Lumeno -U sa -Q \"SELECT 1\"");
    EXPECT_NE(wrong.err.find("Login failed"), std::string::npos) << wrong.err;
}

TEST(ToolsOnPostgres, ServerToolSetsAndDropsLoginsAndListsWhoIsConnected)
{
    dbschema::PgCluster* pg = dbschema::PgCluster::Instance();
    if (!pg) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    winreg::TempHome home;
    const std::string server = LUMENO_SERVER_BINARY, sql = LUMENO_SQL_BINARY;
    static int run = 0;
    const std::string suffix = std::to_string(::getpid()) + "_" + std::to_string(++run);
    const std::string catalog = "livro_" + suffix, login = "leitora_" + suffix;
    db::ConnectionSettings admin;
    admin.provider = "PostgreSQL";
    admin.dataSource = pg->DataSource();
    admin.userId = pg->User();
    admin.password = pg->Password();
    db::pg::PgServer(admin).CreateCatalog(catalog);

    const std::string onServer = " " + pg->DataSource() + " ";
    // The administrator's password first, then the new login's.
    Result set = Shell(home.Path(), server + " set-login" + onServer + login + " --catalog " + catalog +
                                        " --provider PostgreSQL --admin " + pg->User(),
                       pg->Password() + "\nsenha da leitora\n");
    ASSERT_EQ(set.exit, 0) << set.err;
    // The system's own shell reaches the server by a network Data Source.
    const std::string asReader = sql + " -S tcp:" + pg->TcpDataSource() + " -d " + catalog + " -U " + login + " ";
    Result q = Shell(home.Path(), "LUMENO_SQL_PASSWORD='senha da leitora' " + asReader + "-Q \"SELECT 7 AS n\"");
    EXPECT_EQ(q.exit, 0) << q.err;
    EXPECT_EQ(q.out, "n\n7\n");

    Result list = Shell(home.Path(), server + " list" + onServer + "--provider PostgreSQL --admin " + pg->User(),
                        pg->Password() + "\n");
    ASSERT_EQ(list.exit, 0) << list.err;
    EXPECT_NE(list.out.find(" " + catalog), std::string::npos) << list.out;
    EXPECT_NE(list.out.find(" " + login), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("processo\tutilizador\tmáquina\tbase de dados\testado\tespera\taplicação\n"),
              std::string::npos)
        << list.out;

    Result wrongAdmin = Shell(home.Path(), server + " drop-login" + onServer + login + " --provider PostgreSQL --admin " +
                                               pg->User(),
                              "errada\n");
    EXPECT_EQ(wrongAdmin.exit, 1);
    EXPECT_NE(wrongAdmin.err.find("Msg 18456"), std::string::npos) << wrongAdmin.err;
    Result drop = Shell(home.Path(), server + " drop-login" + onServer + login + " --provider PostgreSQL --admin " +
                                         pg->User(),
                        pg->Password() + "\n");
    EXPECT_EQ(drop.exit, 0) << drop.err;
    Result gone = Shell(home.Path(), "LUMENO_SQL_PASSWORD='senha da leitora' " + asReader + "-Q \"SELECT 7 AS n\"");
    EXPECT_EQ(gone.exit, 1);
    EXPECT_NE(gone.err.find("Login failed for user '" + login + "'."), std::string::npos) << gone.err;
    pg->DropDatabase(catalog);
}

TEST(ToolsOnPostgres, OnlyAnAdministratorsLoginChangesRightsAndALoginOpensOnlyItsCatalogs)
{
    dbschema::PgCluster* pg = dbschema::PgCluster::Instance();
    if (!pg) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    winreg::TempHome home;
    const std::string server = LUMENO_SERVER_BINARY, sql = LUMENO_SQL_BINARY;
    static int run = 0;
    const std::string suffix = std::to_string(::getpid()) + "_" + std::to_string(++run);
    const std::string catalog = "direitos_" + suffix, other = "outro_" + suffix;
    const std::string consulta = "consulta_" + suffix, gestor = "gestor_" + suffix;
    const std::string onServer = " tcp:" + pg->TcpDataSource() + " ", asAdmin = " --admin " + pg->User();
    for (const std::string& c : {catalog, other})
        ASSERT_EQ(Shell(home.Path(), server + " create" + onServer + "--catalog " + c + asAdmin, pg->Password() + "\n").exit,
                  0);
    for (const auto& [login, flag] : {std::pair{consulta, ""}, std::pair{gestor, " --administrador"}}) {
        const Result set = Shell(home.Path(), server + " set-login" + onServer + login + " --catalog " + catalog +
                                                  flag + asAdmin,
                                 pg->Password() + "\nsenha-" + login + "\n");
        ASSERT_EQ(set.exit, 0) << set.err;
    }
    const auto as = [&](const std::string& login, const std::string& in, const std::string& statement) {
        return Shell(home.Path(), "LUMENO_SQL_PASSWORD='senha-" + login + "' " + sql + " -S" + onServer + "-d " + in +
                                      " -U " + login + " -Q \"" + statement + "\"");
    };
    const char* rights[] = {
        "INSERT INTO tbSecurityPolicies (code, users_groups) VALUES ('#0099', 'X1')",
        "UPDATE tbSecurityPolicies SET users_groups = 'X1'",
        "DELETE FROM tbGroups_Users_Links",
        "INSERT INTO tbUsers (descrit, code) VALUES ('intruso', 'X1')",
        "UPDATE tbGroups SET code = 'X1'",
    };
    for (const char* statement : rights) {
        const Result refused = as(consulta, catalog, statement);
        EXPECT_EQ(refused.exit, 1) << statement;
        EXPECT_NE(refused.err.find("permiss"), std::string::npos) << statement << ": " << refused.err;
        EXPECT_EQ(as(gestor, catalog, statement).exit, 0) << statement;
    }
    // The other tables stay the login's to write, and the rights its to read.
    EXPECT_EQ(as(consulta, catalog, "INSERT INTO tbConfig (variavel, module_id) VALUES ('x', 1)").exit, 0);
    const Result read = as(consulta, catalog, "SELECT COUNT(*) AS n FROM tbSecurityPolicies WHERE code = '#0099'");
    EXPECT_EQ(read.out, "n\n1\n") << read.err;
    // A catalog it was not given does not open.
    const Result elsewhere = as(consulta, other, "SELECT 1 AS n");
    EXPECT_EQ(elsewhere.exit, 1);
    EXPECT_EQ(elsewhere.out, "");
    for (const std::string& login : {consulta, gestor})
        Shell(home.Path(), server + " drop-login" + onServer + login + asAdmin, pg->Password() + "\n");
    pg->DropDatabase(catalog);
    pg->DropDatabase(other);
}

TEST(ToolsOnPostgres, ANarrowingSetLoginTakesAwayTheCatalogsNotListed)
{
    dbschema::PgCluster* pg = dbschema::PgCluster::Instance();
    if (!pg) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    winreg::TempHome home;
    const std::string server = LUMENO_SERVER_BINARY, sql = LUMENO_SQL_BINARY;
    static int run = 0;
    const std::string suffix = std::to_string(::getpid()) + "_" + std::to_string(++run);
    const std::string kept = "mantida_" + suffix, taken = "retirada_" + suffix, login = "consulta_" + suffix;
    const std::string onServer = " tcp:" + pg->TcpDataSource() + " ", asAdmin = " --admin " + pg->User();
    for (const std::string& c : {kept, taken})
        ASSERT_EQ(Shell(home.Path(), server + " create" + onServer + "--catalog " + c + asAdmin, pg->Password() + "\n").exit,
                  0);
    const auto setLogin = [&](const std::string& catalogs) {
        return Shell(home.Path(), server + " set-login" + onServer + login + catalogs + asAdmin,
                     pg->Password() + "\nsenha-" + suffix + "\n");
    };
    const auto opens = [&](const std::string& catalog) {
        return Shell(home.Path(), "LUMENO_SQL_PASSWORD='senha-" + suffix + "' " + sql + " -S" + onServer + "-d " +
                                      catalog + " -U " + login + " -Q \"SELECT COUNT(*) AS n FROM tbDefs\"")
                   .exit == 0;
    };
    // Every right the login holds in a catalog: on its tables, sequences and schemas, those given on
    // later tables, and on the catalog itself.
    const auto rights = [&](const std::string& catalog) {
        return pg->Psql(catalog,
                        "SELECT (SELECT count(*) FROM pg_class c, aclexplode(c.relacl) a WHERE a.grantee = r.oid)"
                        " + (SELECT count(*) FROM pg_namespace n, aclexplode(n.nspacl) a WHERE a.grantee = r.oid)"
                        " + (SELECT count(*) FROM pg_default_acl d, aclexplode(d.defaclacl) a WHERE a.grantee = r.oid)"
                        " + (SELECT count(*) FROM pg_database d, aclexplode(d.datacl) a WHERE d.datname ="
                        " current_database() AND a.grantee = r.oid) FROM pg_roles r WHERE r.rolname = '" +
                            login + "'");
    };
    const Result both = setLogin(" --catalog " + kept + " --catalog " + taken);
    ASSERT_EQ(both.exit, 0) << both.err;
    ASSERT_TRUE(opens(taken));
    ASSERT_NE(rights(taken), "0");

    const Result narrowed = setLogin(" --catalog " + kept);
    ASSERT_EQ(narrowed.exit, 0) << narrowed.err;
    EXPECT_FALSE(opens(taken));
    EXPECT_EQ(rights(taken), "0");
    EXPECT_TRUE(opens(kept));
    EXPECT_NE(rights(kept), "0");
    // Pointed at the catalog taken away, the desktop is told so in Portuguese and keeps no settings.
    const Result use = Shell(home.Path(), server + " use" + onServer + taken + " " + login, "senha-" + suffix + "\n");
    EXPECT_EQ(use.exit, 1);
    EXPECT_NE(use.err.find("A base de dados «" + taken + "» não existe no servidor, ou o utilizador «" + login +
                           "» não a pode abrir."),
              std::string::npos)
        << use.err;
    EXPECT_FALSE(host::ConnectionSettings::Read());

    Shell(home.Path(), server + " drop-login" + onServer + login + asAdmin, pg->Password() + "\n");
    pg->DropDatabase(kept);
    pg->DropDatabase(taken);
}

TEST(ToolsOnPostgres, SetLoginRefusesToTakeAwayACatalogTheLoginOwns)
{
    dbschema::PgCluster* pg = dbschema::PgCluster::Instance();
    if (!pg) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    winreg::TempHome home;
    const std::string server = LUMENO_SERVER_BINARY;
    static int run = 0;
    const std::string suffix = std::to_string(::getpid()) + "_" + std::to_string(++run);
    const std::string owned = "propria_" + suffix, other = "outra_" + suffix, login = "gestor_" + suffix;
    const std::string onServer = " tcp:" + pg->TcpDataSource() + " ", asAdmin = " --admin " + pg->User();
    const std::string password = "senha-" + suffix;
    ASSERT_EQ(Shell(home.Path(), server + " create" + onServer + "--catalog " + other + asAdmin, pg->Password() + "\n").exit,
              0);
    ASSERT_EQ(Shell(home.Path(), server + " set-login" + onServer + login + " --administrador --catalog " + other + asAdmin,
                    pg->Password() + "\n" + password + "\n")
                  .exit,
              0);
    // An administrator's own catalog: made by him.
    const Result made = Shell(home.Path(), server + " create" + onServer + "--catalog " + owned + " --admin " + login,
                              password + "\n");
    ASSERT_EQ(made.exit, 0) << made.err;
    const Result refused = Shell(home.Path(), server + " set-login" + onServer + login + " --administrador --catalog " +
                                                  other + asAdmin,
                                 pg->Password() + "\n" + password + "\n");
    EXPECT_EQ(refused.exit, 1);
    EXPECT_NE(refused.err.find("é o dono da base de dados '" + owned + "'"), std::string::npos) << refused.err;
    EXPECT_EQ(pg->Psql(owned, "SELECT has_database_privilege('" + login + "', current_database(), 'CONNECT')"), "t");

    pg->DropDatabase(owned);
    pg->DropDatabase(other);
    pg->Admin("DROP ROLE \"" + login + "\"");
}

TEST(ToolsOnPostgres, ServerToolCreatesACatalogWithTheSchemaAndTheShellRunsAScriptOnIt)
{
    dbschema::PgCluster* pg = dbschema::PgCluster::Instance();
    if (!pg) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    winreg::TempHome home;
    const std::string server = LUMENO_SERVER_BINARY, sql = LUMENO_SQL_BINARY;
    static int run = 0;
    const std::string catalog = "escritorio_" + std::to_string(::getpid()) + "_" + std::to_string(++run);
    // The server named as the desktop names it: its address after "tcp:".
    const std::string onServer = " tcp:" + pg->TcpDataSource() + " ";
    Result create = Shell(home.Path(), server + " create" + onServer + "--catalog " + catalog + " --admin " + pg->User(),
                          pg->Password() + "\n");
    ASSERT_EQ(create.exit, 0) << create.err;
    EXPECT_NE(create.out.find(catalog + ": "), std::string::npos) << create.out;
    Result again = Shell(home.Path(), server + " add-catalog" + onServer + catalog + " --admin " + pg->User(),
                         pg->Password() + "\n");
    EXPECT_EQ(again.exit, 1);
    EXPECT_NE(again.err.find("já existe"), std::string::npos) << again.err;
    // A catalog added later gets the shared schema too.
    const std::string added = catalog + "_b";
    Result add = Shell(home.Path(), server + " add-catalog" + onServer + added + " --admin " + pg->User(),
                       pg->Password() + "\n");
    ASSERT_EQ(add.exit, 0) << add.err;
    EXPECT_NE(add.out.find(added + ": "), std::string::npos) << add.out;
    Result migrated = Shell(home.Path(), server + " migrate" + onServer + added + " --admin " + pg->User(),
                            pg->Password() + "\n");
    EXPECT_EQ(migrated.exit, 0) << migrated.err;
    EXPECT_EQ(migrated.out.rfind(added + ": 0 migração(ões)", 0), 0u) << migrated.out;
    pg->DropDatabase(added);

    std::ofstream(home.Path() + "/script.sql")
        << "CREATE TABLE tbPremios (id int IDENTITY(1,1) PRIMARY KEY, premio money, taxa decimal(6,3))\n"
           "INSERT INTO tbPremios (premio, taxa) VALUES (0.10, 1.5)\n"
           "INSERT INTO tbPremios (premio, taxa) VALUES (0.20, 2.25)\n"
           "SELECT SUM(premio) AS total, MAX(taxa) AS taxa, @@IDENTITY AS ultimo FROM tbPremios\n"
           "GO\n"
           "SELECT COUNT(*) AS n FROM tbDefs\n";
    Result script = Shell(home.Path(), "LUMENO_SQL_PASSWORD='" + pg->Password() + "' " + sql + " -S" + onServer +
                                           "-d " + catalog + " -U " + pg->User() + " -i " + home.Path() + "/script.sql");
    ASSERT_EQ(script.exit, 0) << script.err;
    EXPECT_EQ(script.out, "total\ttaxa\tultimo\n0.3000\t2.250\t2\nn\n0\n");
    pg->DropDatabase(catalog);
}

namespace {

// A README line as its words, the placeholders put as the test has them.
std::string Filled(std::vector<std::string> words, const std::vector<std::pair<std::string, std::string>>& as)
{
    std::string line;
    for (std::string& w : words) {
        if (w == "lumeno-server") w = LUMENO_SERVER_BINARY;
        for (const auto& [from, to] : as)
            for (std::size_t at = w.find(from); at != std::string::npos; at = w.find(from, at + to.size()))
                w.replace(at, from.size(), to);
        line += (line.empty() ? "" : " ") + w;
    }
    return line;
}

// The command a text tells to run: from "lumeno-server" to the end of the sentence.
std::string Told(const std::string& text, const char* end)
{
    const auto from = text.find("lumeno-server ");
    if (from == std::string::npos) return "none in: " + text;
    return LUMENO_SERVER_BINARY + text.substr(from + 13, text.find(end, from) - from - 13);
}

} // namespace

// The README's upgrade lines for a PostgreSQL server, run as written with its placeholders filled in,
// on catalogs of the test's own in place of the names it gives them (the cluster is shared): an
// accounting catalog from before the payment's key and a shared catalog are each brought up to date by
// their own line. A role that writes though set-login did not give it the catalog (as the migrate of
// an earlier version left every role that could open it) is named, and the README's lines show what it
// writes and take that back.
TEST(ToolsOnPostgres, TheReadmesUpgradeLinesBringBothCatalogsUpToDate)
{
    if (!dbschema::PgCluster::Instance()) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    std::vector<std::vector<std::string>> lines, psql;
    for (const auto& words : host::testing::ReadmeUpgradeCommands()) {
        if (words.size() > 2 && words[0] == "lumeno-server" && words[2].rfind("tcp:", 0) == 0) lines.push_back(words);
        if (words[0] == "psql") psql.push_back(words);
    }
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(psql.size(), 2u) << "what a role writes, and taking it back";
    EXPECT_EQ(lines[0][3], "Lumeno") << "the shared catalog first";
    EXPECT_EQ(lines[1][3], "Tivane");

    dbschema::PgCluster& cluster = dbschema::TestCluster();
    std::vector<dbschema::Migration> earlier;
    for (const auto& m : dbschema::AccountingMigrations())
        if (m.version <= 40) earlier.push_back(m);
    dbschema::PgDatabase shared(cluster, dbschema::PgSchemaTemplate()), accounting(cluster, dbschema::PgBareTemplate());
    {
        dbschema::FixtureWrites fixture;
        db::Connection cn;
        cn.Open(cluster.ConnectionString(accounting.Name()));
        dbschema::ApplyMigrations(cn, earlier);
    }
    winreg::TempHome home;
    static int run = 0;
    const std::string widened = "alargado_" + std::to_string(::getpid()) + "_" + std::to_string(++run);
    cluster.Admin("CREATE ROLE \"" + widened + "\" LOGIN PASSWORD 'senha-alargado'");
    cluster.Admin("GRANT CONNECT ON DATABASE \"" + shared.Name() + "\" TO \"" + widened + "\"");
    shared.Psql("GRANT USAGE ON SCHEMA public, tsql TO \"" + widened +
                "\"; GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO \"" + widened +
                "\"; GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO \"" + widened + "\"");
    const std::string update = "LUMENO_SQL_PASSWORD=senha-alargado " LUMENO_SQL_BINARY " -S tcp:127.0.0.1," +
                               std::to_string(cluster.Port()) + " -d " + shared.Name() + " -U " + widened +
                               " -Q \"UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = pago\"";
    ASSERT_EQ(Shell(home.Path(), update).exit, 0);
    const std::string catalogs[] = {shared.Name(), accounting.Name()};
    std::string said;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string command;
        for (std::string w : lines[i]) {
            if (w == "lumeno-server") w = LUMENO_SERVER_BINARY;
            if (w == "tcp:<host>,<port>") w = "tcp:127.0.0.1," + std::to_string(cluster.Port());
            if (w == "<administrator>") w = cluster.User();
            if (w == "Lumeno" || w == "Tivane") w = catalogs[i];
            ASSERT_EQ(w.find('<'), std::string::npos) << w;
            command += (command.empty() ? "" : " ") + w;
        }
        const Result r = Shell(home.Path(), command, cluster.Password() + "\n");
        EXPECT_EQ(r.exit, 0) << command << "\n" << r.out << r.err;
        said += r.out;
    }
    EXPECT_NE(said.find(shared.Name() + ": pode escrever nas tabelas sem que lumeno-server set-login lhe tenha dado a "
                                        "base de dados: «" + widened + "»."),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find(accounting.Name() + ": pode"), std::string::npos) << said;
    std::string shown;
    for (const auto& words : psql) {
        std::string command = "PGPASSWORD='" + cluster.Password() + "' PSQLRC=/dev/null";
        for (std::string w : words) {
            for (const auto& [from, to] : {std::pair<std::string, std::string>{"<host>", "127.0.0.1"},
                                           {"<port>", std::to_string(cluster.Port())},
                                           {"<administrator>", cluster.User()},
                                           {"<role>", widened}})
                if (const auto at = w.find(from); at != std::string::npos) w.replace(at, from.size(), to);
            if (w == "Lumeno") w = shared.Name();
            ASSERT_EQ(w.find('<'), std::string::npos) << w;
            command += " " + w;
        }
        const Result r = Shell(home.Path(), command);
        EXPECT_EQ(r.exit, 0) << command << "\n" << r.out << r.err;
        shown += r.out;
    }
    EXPECT_NE(shown.find("tbClientes_Rarireze_Recibos_Pagamentos"), std::string::npos) << shown;
    EXPECT_EQ(Shell(home.Path(), update).exit, 1) << "taken back";
    const Result again = Shell(home.Path(), Filled(lines[0], {{"tcp:<host>,<port>", "tcp:127.0.0.1," +
                                                                  std::to_string(cluster.Port())},
                                                              {"<administrator>", cluster.User()},
                                                              {"Lumeno", shared.Name()}}),
                               cluster.Password() + "\n");
    EXPECT_EQ(again.out, shared.Name() + ": 0 migração(ões) aplicada(s); versão " +
                             std::to_string(dbschema::SchemaMigrations().back().version) + ".\n")
        << again.err;
    db::Connection cn;
    cn.Open(cluster.ConnectionString(shared.Name()));
    EXPECT_TRUE(dbschema::MissingVersions(cn).empty());
    cn.Close();
    cn.Open(cluster.ConnectionString(accounting.Name()));
    EXPECT_TRUE(dbschema::MissingVersions(cn, dbschema::AccountingMigrations()).empty());
    shared.Psql("DROP OWNED BY \"" + widened + "\"");
    cluster.Admin("DROP OWNED BY \"" + widened + "\"");
    cluster.Admin("DROP ROLE \"" + widened + "\"");
}

// Two migrate of one catalog at once: the second waits for the first, each version is applied once
// and both end well.
TEST_F(Tools, TwoMigrateAtOnceApplyEachVersionOnce)
{
    int last = 0;
    dbschema::CreateCatalog("Escritorio", "Duas", "sa", "s3gredo-de-teste", AllButTheLast(last));
    db::Connection holder(dbschema::ConnectionStringFor("Escritorio", "Duas", "sa", "s3gredo-de-teste"));
    holder.Open();
    // The catalog is held as a migration holds it: both runs wait for it.
    auto held = std::make_unique<db::Transaction>(holder);
    const std::string migrate = "env LUMENO_ADMIN_PASSWORD=s3gredo-de-teste " + server + " migrate Escritorio Duas";
    const Started first = Start(home.Path(), "primeiro", migrate);
    ASSERT_TRUE(Eventually([&] { return WaitsForTheWriteLock(first.pid); }));
    const Started second = Start(home.Path(), "segundo", migrate);
    ASSERT_TRUE(Eventually([&] { return WaitsForTheWriteLock(second.pid); }));
    held.reset();
    const Result a = first.Wait(), b = second.Wait();
    EXPECT_EQ(a.exit, 0) << a.err;
    EXPECT_EQ(b.exit, 0) << b.err;
    EXPECT_EQ((a.out + b.out).find("Duas: 1 migração(ões)") != std::string::npos &&
                  (a.out + b.out).find("Duas: 0 migração(ões)") != std::string::npos,
              true)
        << a.out << b.out;
    const Result versions =
        Sql("-d Duas -Q \"SELECT COUNT(*) AS n FROM tbSchema_Versoes WHERE versao = " + std::to_string(last) + "\"");
    EXPECT_EQ(versions.out, "n\n1\n") << versions.err;
}

TEST_F(Tools, ARefusedLoginIsToldInPortugueseWithWhatToDo)
{
    const Result wrong = Shell(home.Path(), server + " migrate Escritorio Lumeno", "errada\n");
    EXPECT_EQ(wrong.exit, 1);
    EXPECT_EQ(wrong.err,
              "Msg 18456 (-2147217843): O servidor recusou o utilizador «sa»: o utilizador não existe, não é "
              "administrador do servidor, ou a palavra-passe não é a dele. Indique um administrador do "
              "servidor com --admin <utilizador> e a palavra-passe dele (uma linha na entrada, ou em "
              "LUMENO_ADMIN_PASSWORD).\nDetalhes: Login failed for user 'sa'.\n");
}

namespace {

// A PostgreSQL server for the tool, with its superuser's settings and the lines that run as it.
struct OnPostgres
{
    dbschema::PgCluster& pg;
    winreg::TempHome home;
    std::string suffix, onServer;
    OnPostgres(dbschema::PgCluster& cluster) : pg(cluster)
    {
        static int run = 0;
        suffix = std::to_string(::getpid()) + "_" + std::to_string(++run);
        onServer = " tcp:" + pg.TcpDataSource() + " ";
    }
    db::ConnectionSettings As(const std::string& login, const std::string& password) const
    {
        db::ConnectionSettings s;
        s.provider = "PostgreSQL";
        s.dataSource = pg.DataSource();
        s.userId = login;
        s.password = password;
        return s;
    }
    std::string ConnectionString(const std::string& catalog, const std::string& login,
                                 const std::string& password) const
    {
        return dbschema::ConnectionStringFor("tcp:" + pg.TcpDataSource(), catalog, login, password, "PostgreSQL");
    }
    std::string Migrate(const std::string& catalog, const std::string& login, const std::string& password) const
    {
        return "env LUMENO_ADMIN_PASSWORD='" + password + "' " LUMENO_SERVER_BINARY " migrate" + onServer + catalog +
               " --admin " + login;
    }
    Result Run(const std::string& command, const std::string& input = {}) { return Shell(home.Path(), command, input); }
    Result Sql(const std::string& catalog, const std::string& login, const std::string& password, const std::string& q)
    {
        return Run("LUMENO_SQL_PASSWORD='" + password + "' " LUMENO_SQL_BINARY " -S" + onServer + "-d " + catalog +
                   " -U " + login + " -Q \"" + q + "\"");
    }
    Result SetLogin(const std::string& login, const std::string& password, const std::string& flags)
    {
        return Run(LUMENO_SERVER_BINARY " set-login" + onServer + login + flags + " --admin " + pg.User(),
                   pg.Password() + "\n" + password + "\n");
    }
};

} // namespace

TEST(ToolsOnPostgres, TwoMigrateAtOnceApplyEachVersionOnce)
{
    dbschema::PgCluster* cluster = dbschema::PgCluster::Instance();
    if (!cluster) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    OnPostgres t(*cluster);
    const std::string catalog = "duas_" + t.suffix;
    db::pg::PgServer(t.As(t.pg.User(), t.pg.Password())).CreateCatalog(catalog);
    int last = 0;
    {
        db::Connection cn(t.ConnectionString(catalog, t.pg.User(), t.pg.Password()));
        cn.Open();
        dbschema::ApplyMigrations(cn, AllButTheLast(last));
    }
    // The table the last migration alters is read inside an open transaction: the first run waits
    // there, inside its migration.
    db::Connection holder(t.ConnectionString(catalog, t.pg.User(), t.pg.Password()));
    holder.Open();
    auto held = std::make_unique<db::Transaction>(holder);
    db::Recordset(holder, "SELECT COUNT(*) FROM tbTransferencias_Documentos");
    const auto waiting = [&] {
        return std::stoi(t.pg.Psql(catalog, "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                                            " AND wait_event_type = 'Lock'"));
    };
    const std::string migrate = t.Migrate(catalog, t.pg.User(), t.pg.Password());
    const Started first = Start(t.home.Path(), "primeiro", migrate);
    ASSERT_TRUE(Eventually([&] { return waiting() == 1; }));
    const Started second = Start(t.home.Path(), "segundo", migrate);
    ASSERT_TRUE(Eventually([&] { return waiting() == 2; }));
    held.reset();
    const Result a = first.Wait(), b = second.Wait();
    EXPECT_EQ(a.exit, 0) << a.err;
    EXPECT_EQ(b.exit, 0) << b.err;
    EXPECT_NE(a.out.find(catalog + ": 1 migração(ões)"), std::string::npos) << a.out;
    EXPECT_NE(b.out.find(catalog + ": 0 migração(ões)"), std::string::npos) << b.out;
    EXPECT_EQ(t.pg.Psql(catalog, "SELECT count(*) FROM \"tbSchema_Versoes\" WHERE versao = " + std::to_string(last)),
              "1");
    holder.Close();
    t.pg.DropDatabase(catalog);
}

// Whoever runs migrate on PostgreSQL, every login given the catalog reads and writes what it made: run
// by the catalog's owner and by a second superuser. A login that may create tables but owns none is
// refused before anything is written; what such a run of an earlier version left is named to the
// owner and mended by a superuser.
TEST(ToolsOnPostgres, EveryLoginGivenTheCatalogUsesWhatMigrateMakesWhoeverRunsIt)
{
    dbschema::PgCluster* cluster = dbschema::PgCluster::Instance();
    if (!cluster) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    OnPostgres t(*cluster);
    const std::string owner = "dono_" + t.suffix, clerk = "balcao_" + t.suffix, second = "outro_" + t.suffix,
                      creator = "criador_" + t.suffix;
    const auto password = [](const std::string& login) { return "senha-" + login; };
    ASSERT_EQ(t.SetLogin(owner, password(owner), " --administrador").exit, 0);
    t.pg.Admin("CREATE ROLE \"" + second + "\" LOGIN SUPERUSER PASSWORD '" + password(second) + "'");
    // An accounting catalog as the accounting product made it, owned by whom it names.
    const auto productsOwn = [&](const std::string& catalog, const std::string& by) {
        const std::string secret = by == t.pg.User() ? t.pg.Password() : password(by);
        db::pg::PgServer(t.As(by, secret)).CreateCatalog(catalog);
        db::Connection cn(t.ConnectionString(catalog, by, secret));
        cn.Open();
        dbschema::ApplyMigrations(cn, {dbschema::AccountingMigrations().front()});
        cn.Execute("DROP TABLE tbSchema_Versoes");
    };
    // What the desktop of the catalog's user reads and writes.
    const auto clerkUses = [&](const std::string& catalog) {
        const Result read = t.Sql(catalog, clerk, password(clerk), "SELECT COUNT(*) AS n FROM tbSchema_Versoes");
        const Result write = t.Sql(catalog, clerk, password(clerk),
                                   "UPDATE tbContas_Bancarias_Transferencias SET pendente = NULL, anula_trf_id = NULL");
        return read.out + read.err + "|" + std::to_string(write.exit) + write.err;
    };
    const std::string byOwner = "contas_dono_" + t.suffix, bySecond = "contas_segundo_" + t.suffix,
                      byCreator = "contas_criador_" + t.suffix;
    productsOwn(byOwner, owner);
    productsOwn(bySecond, t.pg.User());
    productsOwn(byCreator, owner);
    ASSERT_EQ(t.SetLogin(clerk, password(clerk),
                         " --catalog " + byOwner + " --catalog " + bySecond + " --catalog " + byCreator)
                  .exit,
              0);

    for (const auto& [catalog, by] : {std::pair{byOwner, owner}, std::pair{bySecond, second}}) {
        SCOPED_TRACE(by);
        const Result migrated = t.Run(t.Migrate(catalog, by, password(by)));
        ASSERT_EQ(migrated.exit, 0) << migrated.err;
        EXPECT_EQ(clerkUses(catalog), "n\n3\n|0");
    }
    // What a superuser's migrate made goes to the catalog's owner.
    EXPECT_EQ(t.pg.Psql(bySecond, "SELECT pg_get_userbyid(relowner) FROM pg_class WHERE relname = 'tbSchema_Versoes'"),
              t.pg.User());

    // As on a server made before PostgreSQL 15, where every login may create tables.
    ASSERT_EQ(t.SetLogin(creator, password(creator), " --catalog " + byCreator).exit, 0);
    t.pg.Psql(byCreator, "GRANT CREATE ON SCHEMA public TO \"" + creator + "\"");
    const auto versionTables = [&] {
        return t.pg.Psql(byCreator, "SELECT count(*) FROM pg_class WHERE relname = 'tbSchema_Versoes'");
    };
    const Result refused = t.Run(t.Migrate(byCreator, creator, password(creator)));
    EXPECT_EQ(refused.exit, 1);
    EXPECT_NE(refused.err.find("O utilizador «" + creator +
                               "» não pode alterar a tabela tbContas_Bancarias_Transferencias (de «" + owner +
                               "») da base de dados «" + byCreator +
                               "», que esta actualização altera: nada foi alterado. Execute o migrate como o dono da "
                               "base de dados («" +
                               owner + "») ou como um superutilizador do servidor"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(versionTables(), "0") << "nothing written";

    // What the earlier version's migrate left when run so: its version table, with the base recorded.
    const Result leftover = t.Sql(byCreator, creator, password(creator),
                                  "CREATE TABLE tbSchema_Versoes (versao int NOT NULL PRIMARY KEY, nome varchar(200) "
                                  "NOT NULL, data_aplicacao datetime NOT NULL) INSERT INTO tbSchema_Versoes VALUES "
                                  "(40, '0040_contabilidade', GETDATE())");
    ASSERT_EQ(leftover.exit, 0) << leftover.err;
    const Result named = t.Run(t.Migrate(byCreator, owner, password(owner)));
    EXPECT_EQ(named.exit, 1);
    EXPECT_NE(
        named.err.find("tbSchema_Versoes pertence a «" + creator + "», não ao dono da base de dados («" + owner +
                       "»): ficou assim de um migrate anterior executado por outro utilizador. Um superutilizador "
                       "do servidor que execute o migrate entrega-a ao dono e conclui a actualização."),
        std::string::npos)
        << named.err;
    const Result mended = t.Run(t.Migrate(byCreator, t.pg.User(), t.pg.Password()));
    ASSERT_EQ(mended.exit, 0) << mended.err;
    EXPECT_NE(mended.out.find(byCreator + ": base de dados da contabilidade; 2 migração(ões) aplicada(s); versão 474."),
              std::string::npos)
        << mended.out;
    EXPECT_EQ(t.pg.Psql(byCreator, "SELECT pg_get_userbyid(relowner) FROM pg_class WHERE relname = 'tbSchema_Versoes'"),
              owner);
    EXPECT_EQ(clerkUses(byCreator), "n\n3\n|0");
    EXPECT_EQ(t.Run(t.Migrate(byCreator, owner, password(owner))).exit, 0) << "the owner's again";

    for (const std::string& catalog : {byOwner, bySecond, byCreator})
        t.pg.DropDatabase(catalog);
    for (const std::string& login : {clerk, creator, second, owner})
        t.Run(LUMENO_SERVER_BINARY " drop-login" + t.onServer + login + " --admin " + t.pg.User(),
              t.pg.Password() + "\n");
}

// lumeno-server's refusals in Portuguese, saying what to do, with the server's words after them.
TEST(ToolsOnPostgres, RefusalsSayInPortugueseWhatToDo)
{
    dbschema::PgCluster* cluster = dbschema::PgCluster::Instance();
    if (!cluster) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    OnPostgres t(*cluster);
    const std::string plain = "simples_" + t.suffix, foreign = "alheia_" + t.suffix;
    ASSERT_EQ(t.SetLogin(plain, "senha-simples", "").exit, 0);
    t.pg.Admin("CREATE DATABASE \"" + foreign + "\"");
    const struct
    {
        const char* what;
        std::string command, input, said, details;
    } cases[] = {
        {"a refused login", t.Migrate(foreign, t.pg.User(), "errada"), "",
         "O servidor recusou o utilizador «" + t.pg.User() + "»", "Login failed for user '" + t.pg.User() + "'."},
        {"a permission lacking",
         LUMENO_SERVER_BINARY " set-login" + t.onServer + "novo_" + t.suffix + " --admin " + plain,
         "senha-simples\nsenha-nova\n",
         "O utilizador «" + plain +
             "» não tem permissão para esta operação no servidor. Execute-a como um "
             "administrador que a possa fazer (--admin <utilizador>)",
         "permission denied to create role"},
        {"a catalog the server does not have", t.Migrate("nenhuma_" + t.suffix, t.pg.User(), t.pg.Password()), "",
         "A base de dados «nenhuma_" + t.suffix + "» não existe no servidor, ou o utilizador «" + t.pg.User() +
             "» não a pode abrir. Veja as bases de dados do servidor com lumeno-server list",
         "Cannot open database"},
        {"a catalog of another program", t.Migrate(foreign, t.pg.User(), t.pg.Password()), "",
         "A base de dados «" + foreign +
             "» não tem as funções do Lumeno (o esquema tsql, que lumeno-server create e "
             "add-catalog instalam): é uma base de dados de outro programa.",
         "tsql"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = t.Run(c.command, c.input);
        EXPECT_EQ(r.exit, 1);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        const auto details = r.err.find("\nDetalhes: ");
        ASSERT_NE(details, std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.details, details), std::string::npos) << r.err;
    }
    EXPECT_EQ(t.pg.Psql(foreign, "SELECT count(*) FROM pg_class WHERE relname = 'tbSchema_Versoes'"), "0");
    t.pg.DropDatabase(foreign);
    t.Run(LUMENO_SERVER_BINARY " drop-login" + t.onServer + plain + " --admin " + t.pg.User(), t.pg.Password() + "\n");
}

namespace {

// What a role may do on each table and sequence of a catalog, one line each.
std::string RightsOf(dbschema::PgCluster& pg, const std::string& catalog, const std::string& role)
{
    return pg.Psql(catalog, "SELECT c.relname, string_agg(p, ',' ORDER BY p) FROM pg_class c, unnest(ARRAY['SELECT',"
                            " 'INSERT', 'UPDATE', 'DELETE', 'TRUNCATE', 'USAGE']) p WHERE c.relnamespace ="
                            " 'public'::regnamespace AND CASE WHEN c.relkind = 'S' THEN p IN ('USAGE', 'SELECT',"
                            " 'UPDATE') AND has_sequence_privilege('" + role + "', c.oid, p) WHEN c.relkind IN"
                            " ('r', 'v') THEN p <> 'USAGE' AND has_table_privilege('" + role + "', c.oid, p) END"
                            " GROUP BY c.relname ORDER BY 1");
}

} // namespace

// migrate by a superuser other than the one who gave the logins (so the server applies none of their
// default privileges itself) of a new shared catalog and of an accounting catalog the product made,
// both made by another administrator: on what it made each login gets what set-login gave it (the rights
// tables only to read), a login given the catalogs before the run and one given them after it hold the
// same rights, a role given only to read still only reads, a login whose rights an administrator
// narrowed stays narrowed, and a role that writes without set-login's grant is named.
TEST(ToolsOnPostgres, MigrateGivesEachRoleOnlyWhatSetLoginGaveIt)
{
    dbschema::PgCluster* cluster = dbschema::PgCluster::Instance();
    if (!cluster) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    OnPostgres t(*cluster);
    const std::string owner = "gestor_" + t.suffix, before = "antes_" + t.suffix, after = "depois_" + t.suffix,
                      narrowed = "estreito_" + t.suffix, reader = "relatorios_" + t.suffix,
                      writer = "escritor_" + t.suffix, second = "segundo_" + t.suffix;
    const auto password = [](const std::string& login) { return "senha-" + login; };
    ASSERT_EQ(t.SetLogin(owner, password(owner), " --administrador").exit, 0);
    t.pg.Admin("CREATE ROLE \"" + second + "\" LOGIN SUPERUSER PASSWORD '" + password(second) + "'");
    const std::string shared = "partilhada_" + t.suffix, accounting = "contabilidade_" + t.suffix;
    {
        // The shared catalog still empty, the accounting one as the product made it.
        db::pg::PgServer server(t.As(owner, password(owner)));
        server.CreateCatalog(shared);
        server.CreateCatalog(accounting);
        db::Connection books(t.ConnectionString(accounting, owner, password(owner)));
        books.Open();
        dbschema::ApplyMigrations(books, {dbschema::AccountingMigrations().front()});
        books.Execute("DROP TABLE tbSchema_Versoes");
    }
    const std::string both = " --catalog " + shared + " --catalog " + accounting;
    for (const std::string& login : {before, narrowed})
        ASSERT_EQ(t.SetLogin(login, password(login), both).exit, 0);
    // Roles an administrator made: one that reads, one that also writes.
    for (const std::string& role : {reader, writer}) {
        t.pg.Admin("CREATE ROLE \"" + role + "\" LOGIN PASSWORD '" + password(role) + "'");
        for (const std::string& catalog : {shared, accounting}) {
            t.pg.Admin("GRANT CONNECT ON DATABASE \"" + catalog + "\" TO \"" + role + "\"");
            t.pg.Psql(catalog, "GRANT USAGE ON SCHEMA public, tsql TO \"" + role +
                                   "\"; GRANT SELECT ON ALL TABLES IN SCHEMA public TO \"" + role + "\"");
        }
    }
    t.pg.Psql(accounting, "GRANT INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO \"" + writer + "\"");
    t.pg.Psql(accounting, "REVOKE UPDATE ON \"tbContas_Bancarias_Transferencias\" FROM \"" + narrowed + "\"");

    for (const std::string& catalog : {shared, accounting}) {
        SCOPED_TRACE(catalog);
        const Result migrated = t.Run(t.Migrate(catalog, second, password(second)));
        ASSERT_EQ(migrated.exit, 0) << migrated.err;
        EXPECT_EQ(migrated.out.find(reader), std::string::npos) << "it cannot write: " << migrated.out;
        EXPECT_EQ(migrated.out.find(before), std::string::npos) << migrated.out;
        EXPECT_EQ(migrated.out.find("escrever nas tabelas sem que lumeno-server set-login lhe tenha dado a base de "
                                    "dados: «" + writer + "»") != std::string::npos,
                  catalog == accounting)
            << migrated.out;
    }
    ASSERT_EQ(t.SetLogin(after, password(after), both).exit, 0);

    const struct
    {
        const char* what;
        std::string catalog, sql;
    } writes[] = {
        {"an instalment", shared, "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = pago"},
        {"a transfer", accounting, "UPDATE tbContas_Bancarias_Transferencias SET pendente = NULL, anula_trf_id = NULL"},
        {"a key", shared, "INSERT INTO tbTransferencias_Pendentes (chave, tipo, related_id, recibo_id, recibo_no, "
                          "anulacao) VALUES ('k', 1, 1, 1, '1', 0) DELETE FROM tbTransferencias_Pendentes"},
        {"the versions", accounting, "SELECT COUNT(*) AS n FROM tbSchema_Versoes"},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        for (const std::string& login : {before, after})
            EXPECT_EQ(t.Sql(w.catalog, login, password(login), w.sql).exit, 0) << login;
        // Not even to read what the run made: the administrator gave it the tables there were.
        const Result read = t.Sql(w.catalog, reader, password(reader), w.sql);
        EXPECT_EQ(read.exit, 1) << read.out << read.err;
    }
    EXPECT_EQ(t.Sql(accounting, narrowed, password(narrowed), writes[1].sql).exit, 1) << "narrowed by its administrator";
    EXPECT_EQ(t.Sql(shared, narrowed, password(narrowed), writes[0].sql).exit, 0);
    for (const std::string& catalog : {shared, accounting})
        EXPECT_EQ(RightsOf(t.pg, catalog, before), RightsOf(t.pg, catalog, after)) << catalog;
    EXPECT_NE(RightsOf(t.pg, shared, before).find("tbTransferencias_Pendentes|DELETE,INSERT,SELECT,UPDATE"),
              std::string::npos);
    // Who holds which right is still the administrators' to change.
    for (const std::string& login : {before, after})
        EXPECT_EQ(t.Sql(shared, login, password(login), "UPDATE tbUsers SET descrit = descrit").exit, 1) << login;

    for (const std::string& catalog : {shared, accounting})
        t.pg.DropDatabase(catalog);
    for (const std::string& login : {before, after, narrowed, reader, writer, second, owner})
        t.Run(LUMENO_SERVER_BINARY " drop-login" + t.onServer + login + " --admin " + t.pg.User(),
              t.pg.Password() + "\n");
}


// The README's steps for a local server, run as written: the server with its shared and accounting
// catalogs (this one named for the link), a user's login, the desktop pointed at them.
TEST_F(Tools, TheReadmesLocalStepsMakeBothCatalogsAndPointTheDesktopAtThem)
{
    const std::vector<std::vector<std::string>> steps = host::testing::ReadmeCommands("To use a local server");
    ASSERT_EQ(steps.size(), 3u);
    const std::string inputs[] = {"s3gredo-novo\n", "senha-ana\n", "senha-ana\n"};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string line = Filled(steps[i], {{"<server>", "Novo"}, {"<user>", "ana"}});
        ASSERT_EQ(line.find('<'), std::string::npos) << line;
        const Result r = Shell(home.Path(), line, inputs[i]);
        ASSERT_EQ(r.exit, 0) << line << "\n" << r.out << r.err;
    }
    const auto asSa = [&](const std::string& catalog, const std::string& q) {
        return Shell(home.Path(), sql + " -S Novo -d " + catalog + " -U sa -P s3gredo-novo -Q \"" + q + "\"").out;
    };
    EXPECT_EQ(asSa("Lumeno", "SELECT valor FROM tbDefs WHERE variavel IN ('iDatabase_db', 'iDatabase_host') ORDER BY variavel"),
              "valor\nTivane\nNovo\n");
    const Result migrated = Shell(home.Path(), server + " migrate Novo Tivane", "s3gredo-novo\n");
    EXPECT_EQ(migrated.out, "Tivane: base de dados da contabilidade; 0 migração(ões) aplicada(s); versão 474.\n")
        << migrated.err;
    const Result books = Shell(home.Path(), sql + " -S Novo -d Tivane -U ana -P senha-ana -Q \"UPDATE "
                                                  "tbContas_Bancarias_Transferencias SET pendente = NULL\"");
    EXPECT_EQ(books.exit, 0) << books.err;
    const auto settings = host::ConnectionSettings::Read();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->dataSource + " " + settings->initialCatalog + " " + settings->user, "Novo Lumeno ana");
}

// A refusal's advice on a local server names a step that runs there.
TEST_F(Tools, AMigrateOfACatalogTheServerDoesNotHaveNamesAStepThatRuns)
{
    const Result r = Shell(home.Path(), server + " migrate Escritorio Nenhuma", "s3gredo-de-teste\n");
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err.find("set-login"), std::string::npos) << r.err;
    const Result list = Shell(home.Path(), Told(r.err, ".\n"));
    EXPECT_EQ(list.exit, 0) << r.err << list.err;
    EXPECT_NE(list.out.find(" Lumeno"), std::string::npos) << list.out;
}

// The README's steps for a PostgreSQL server that make the catalogs and give a user a login, run as
// written on catalogs of the test's own: the user reads and writes both, and the accounting link
// names the accounting catalog, which is of its own kind.
TEST(ToolsOnPostgres, TheReadmesStepsMakeBothCatalogsAndGiveAUserBoth)
{
    dbschema::PgCluster* cluster = dbschema::PgCluster::Instance();
    if (!cluster) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    OnPostgres t(*cluster);
    std::vector<std::vector<std::string>> steps;
    for (const auto& words : host::testing::ReadmeCommands("To use a PostgreSQL server:"))
        if (words.size() > 2 && words[0] == "lumeno-server" && (words[1] == "create" || words[1] == "set-login"))
            steps.push_back(words);
    ASSERT_EQ(steps.size(), 2u);
    const std::string shared = "livros_" + t.suffix, accounting = "tivane_" + t.suffix, user = "utente_" + t.suffix;
    const std::string onServer = "tcp:127.0.0.1," + std::to_string(t.pg.Port());
    const std::string inputs[] = {t.pg.Password() + "\n", t.pg.Password() + "\nsenha-utente\n"};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string line = Filled(steps[i], {{"tcp:host,port", onServer},
                                                   {"<administrator>", t.pg.User()},
                                                   {"<user>", user},
                                                   {"Lumeno", shared},
                                                   {"Tivane", accounting}});
        ASSERT_EQ(line.find('<'), std::string::npos) << line;
        const Result r = t.Run(line, inputs[i]);
        ASSERT_EQ(r.exit, 0) << line << "\n" << r.out << r.err;
    }
    EXPECT_EQ(t.pg.Psql(shared, "SELECT valor FROM \"tbDefs\" WHERE variavel IN ('iDatabase_db', 'iDatabase_host') ORDER BY variavel"),
              accounting + "\n" + onServer);
    for (const auto& [catalog, sql] :
         {std::pair{shared, "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = pago"},
          std::pair{accounting, "UPDATE tbContas_Bancarias_Transferencias SET pendente = NULL, anula_trf_id = NULL"}}) {
        const Result r = t.Sql(catalog, user, "senha-utente", sql);
        EXPECT_EQ(r.exit, 0) << catalog << r.err;
    }
    const Result migrated = t.Run(t.Migrate(accounting, t.pg.User(), t.pg.Password()));
    EXPECT_EQ(migrated.out,
              accounting + ": base de dados da contabilidade; 0 migração(ões) aplicada(s); versão 474.\n")
        << migrated.err;

    for (const std::string& catalog : {shared, accounting})
        t.pg.DropDatabase(catalog);
    t.Run(LUMENO_SERVER_BINARY " drop-login" + t.onServer + user + " --admin " + t.pg.User(), t.pg.Password() + "\n");
}

// The command the outdated texts name on a PostgreSQL server, typed as written with its administrator
// filled in, brings each catalog up to date; a refusal's advice names a step that runs there.
TEST(ToolsOnPostgres, TheCommandsTheProgramTellsRunAsWritten)
{
    if (!dbschema::PgCluster::Instance()) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    dbschema::PgCluster& cluster = dbschema::TestCluster();
    OnPostgres t(cluster);
    int last = 0;
    std::vector<dbschema::Migration> earlier;
    for (const auto& m : dbschema::AccountingMigrations())
        if (m.version <= 472) earlier.push_back(m);
    dbschema::PgDatabase shared(cluster, dbschema::PgBareTemplate()), accounting(cluster, dbschema::PgBareTemplate());
    const std::string server = "tcp:127.0.0.1," + std::to_string(cluster.Port());
    db::Connection cn(dbschema::ConnectionStringFor(server, shared.Name(), cluster.User(), cluster.Password()));
    {
        dbschema::FixtureWrites fixture;
        cn.Open();
        dbschema::ApplyMigrations(cn, AllButTheLast(last));
        db::Connection books(accounting.ConnectionString());
        books.Open();
        dbschema::ApplyMigrations(books, earlier);
    }
    const std::string texts[] = {dbschema::OutdatedCatalogText(cn),
                                 dbschema::OutdatedAccountingText(server, accounting.Name())};
    cn.Close();
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::string command = Told(text, "\n");
        ASSERT_EQ(command.back(), '.');
        command.pop_back();
        command = Filled({command}, {{"<administrador>", cluster.User()}});
        const Result r = t.Run(command, cluster.Password() + "\n");
        EXPECT_EQ(r.exit, 0) << command << "\n" << r.out << r.err;
    }
    cn.Open();
    EXPECT_TRUE(dbschema::MissingVersions(cn).empty());
    db::Connection books(accounting.ConnectionString());
    books.Open();
    EXPECT_TRUE(dbschema::MissingVersions(books, dbschema::AccountingMigrations()).empty());

    // A catalog the server does not have: what to look at, and who may run it.
    const Result r = t.Run(t.Migrate("nenhuma_" + t.suffix, cluster.User(), cluster.Password()));
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err.find("set-login"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("o dono da base de dados ou como um superutilizador do servidor"), std::string::npos) << r.err;
    const Result list = t.Run(Told(r.err, ";"), cluster.Password() + "\n");
    EXPECT_EQ(list.exit, 0) << r.err << list.err;
    EXPECT_NE(list.out.find(" " + shared.Name()), std::string::npos) << list.out;
}
