#include "db/ServerSetup.h"
#include "db/testing/Deviations.h"
#include "db/testing/PgCluster.h"
#include "db/testing/TestDatabase.h"
#include "db/testing/TestEngine.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using dbschema::Engine;
using dbschema::Outcome;

namespace {

// Started again with this variable set, the program attaches to the run's cluster, takes a
// database copied from a template made on first use, and reports the cluster's folder, whether it
// attached, how many times the template was built and the databases left when its own is dropped.
const char* const kClusterProbe = "LUMENO_TEST_CLUSTER_PROBE";

[[maybe_unused]] const bool clusterProbe = [] {
    const char* report = std::getenv(kClusterProbe);
    if (!report) return false;
    dbschema::PgCluster* pg = dbschema::PgCluster::Instance();
    if (!pg) ::_exit(3);
    const std::string templ = pg->Template("probe_template", [&](const std::string& db) {
        pg->Psql(db, "CREATE TABLE built (n int); INSERT INTO built VALUES (1)");
    });
    std::string builds;
    {
        dbschema::PgDatabase db(*pg, templ);
        builds = db.Psql("SELECT count(*) FROM built");
    }
    const std::string left = pg->Psql("postgres", "SELECT string_agg(datname, ',' ORDER BY datname) FROM pg_database "
                                                  "WHERE datname NOT IN ('postgres', 'template0', 'template1')");
    std::ofstream(report) << pg->Folder() << "\n" << pg->Attached() << "\n" << builds << "\n" << left << "\n";
    ::_exit(0);
}();

// Sets an environment variable for the scope, restoring it after.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TempFile(const std::string& text = "")
{
    char path[] = "/tmp/lumeno-engine-test-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) throw std::runtime_error("mkstemp");
    ::close(fd);
    std::ofstream(path) << text;
    return path;
}

// Runs this program again with the arguments and variables given; its exit status.
int RunSelf(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env)
{
    const pid_t child = ::fork();
    if (child == 0) {
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>("engine-test-child")};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A process standing for a ctest run: alive until End.
struct RunStandIn {
    pid_t pid = ::fork();
    RunStandIn()
    {
        if (pid == 0)
            for (;;) ::pause();
    }
    ~RunStandIn() { End(); }
    void End()
    {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

bool GoneWithin(const std::string& path, int seconds)
{
    for (int i = 0; i < seconds * 10 && Exists(path); ++i) ::usleep(100000);
    return !Exists(path);
}

} // namespace

// Run only by the deviation test below: passes or fails as it is told.
TEST(DeviationProbe, DISABLED_Outcome)
{
    const char* outcome = std::getenv("LUMENO_DEVIATION_PROBE");
    EXPECT_STREQ(outcome, "pass");
}

TEST(TestEngine, ChosenByTheVariableEmbeddedByDefault)
{
    const struct {
        std::optional<std::string> value;
        std::optional<Engine> engine; // nullopt: refused
    } cases[] = {
        {std::nullopt, Engine::Embedded}, {"", Engine::Embedded},       {"embedded", Engine::Embedded},
        {"postgres", Engine::Postgres},   {"Postgres", std::nullopt}, {"sqlite", std::nullopt},
    };
    for (const auto& c : cases) {
        ScopedEnv env("LUMENO_TEST_ENGINE", c.value);
        if (c.engine)
            EXPECT_EQ(dbschema::TestEngine(), *c.engine) << c.value.value_or("(unset)");
        else
            EXPECT_THROW(dbschema::TestEngine(), std::invalid_argument) << *c.value;
    }
    ScopedEnv env("LUMENO_TEST_ENGINE", std::nullopt);
    dbschema::TestDatabase embedded;
    EXPECT_EQ(embedded.DatabaseEngine(), Engine::Embedded);
    EXPECT_EQ(embedded.ConnectionString().rfind("Provider=SQLOLEDB.1;", 0), 0u) << embedded.ConnectionString();
}

TEST(Deviations, EntriesNeedAKnownEngineAReasonAndAreListedOnce)
{
    const auto list = dbschema::ParseDeviations("# comment\n\n"
                                                "Suite.A postgres   the server orders ties differently  \n"
                                                "  Suite.A embedded only here\n");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].testCase, "Suite.A");
    EXPECT_EQ(list[0].engine, Engine::Postgres);
    EXPECT_EQ(list[0].reason, "the server orders ties differently");
    EXPECT_EQ(list[1].engine, Engine::Embedded);

    for (const char* bad : {"Suite.A postgres\n", "Suite.A\n", "Suite.A postgresql a reason\n",
                            "Suite.A postgres one\nSuite.A postgres two\n"}) {
        try {
            dbschema::ParseDeviations(bad);
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("line "), std::string::npos) << e.what();
        }
    }
    // The checked-in list is well formed.
    EXPECT_NO_THROW(dbschema::LoadDeviations());
}

TEST(Deviations, AListedFailureIsExpectedAndAListedPassFailsTheRun)
{
    const auto list = dbschema::ParseDeviations("S.Listed postgres a reason\nS.OnlyEmbedded embedded a reason\n");
    const struct {
        const char* testCase;
        Outcome outcome;
        Engine engine;
        bool good;
    } cases[] = {
        {"S.Listed", Outcome::Failed, Engine::Postgres, true},
        {"S.Listed", Outcome::Passed, Engine::Postgres, false},
        {"S.Listed", Outcome::Skipped, Engine::Postgres, true},
        {"S.Listed", Outcome::Failed, Engine::Embedded, false}, // listed for the other engine
        {"S.Listed", Outcome::Passed, Engine::Embedded, true},
        {"S.Other", Outcome::Failed, Engine::Postgres, false},
        {"S.Other", Outcome::Passed, Engine::Postgres, true},
        {"S.OnlyEmbedded", Outcome::Passed, Engine::Embedded, false},
    };
    for (const auto& c : cases) {
        const auto problems = dbschema::JudgeRun(list, c.engine, {{c.testCase, c.outcome}});
        EXPECT_EQ(problems.empty(), c.good) << c.testCase << " on " << dbschema::EngineName(c.engine) << " outcome "
                                            << int(c.outcome);
    }
}

// The program's own status follows the list: a real run of one case, passing or failing.
TEST(Deviations, TheProgramsStatusFollowsTheList)
{
    const std::string engine = dbschema::EngineName(dbschema::TestEngine());
    const std::string other = engine == "postgres" ? "embedded" : "postgres";
    const struct {
        const char* outcome;
        std::string list;
        int status;
    } cases[] = {
        {"pass", "", 0},
        {"fail", "", 1},
        {"fail", "DeviationProbe.DISABLED_Outcome " + engine + " told to fail\n", 0},
        {"pass", "DeviationProbe.DISABLED_Outcome " + engine + " told to fail\n", 1},
        {"fail", "DeviationProbe.DISABLED_Outcome " + other + " told to fail\n", 1},
        {"pass", "DeviationProbe.DISABLED_Outcome " + engine + "\n", 1}, // no reason: the list is refused
    };
    for (const auto& c : cases) {
        const std::string list = TempFile(c.list);
        EXPECT_EQ(RunSelf({"--gtest_also_run_disabled_tests", "--gtest_filter=DeviationProbe.*"},
                          {{"LUMENO_DEVIATION_PROBE", c.outcome}, {"LUMENO_TEST_DEVIATIONS", list}}),
                  c.status)
            << c.outcome << " with list: " << c.list;
        ::unlink(list.c_str());
    }
}

// Programs of one run attach to the cluster the run started; a template is built once for all of
// them; each test's database goes with it; a program that finds no running cluster makes its own.
TEST(TestCluster, SharedByTheProgramsOfARunWithTemplatesBuiltOnce)
{
    if (!dbschema::PgCluster::MissingReason().empty()) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    const std::string file = TempFile();
    dbschema::PgCluster::StartShared(file, ::getpid());
    const std::string folder = ReadAll(file).substr(0, ReadAll(file).find('\n'));
    ASSERT_TRUE(Exists(folder + "/data/postmaster.pid"));

    const auto probe = [&] {
        const std::string report = TempFile();
        const int status = RunSelf({"--gtest_filter=-*"}, {{kClusterProbe, report}, {"LUMENO_TEST_PG_CLUSTER", file}});
        std::string text = ReadAll(report);
        ::unlink(report.c_str());
        return std::to_string(status) + ":" + text;
    };
    // Built once, by the first; no test's database left behind.
    EXPECT_EQ(probe(), "0:" + folder + "\n1\n1\nprobe_template\n");
    EXPECT_EQ(probe(), "0:" + folder + "\n1\n1\nprobe_template\n");

    dbschema::PgCluster::StopShared(file, ::getpid());
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(Exists(file));

    // A description left by a run that has ended: the program starts a cluster of its own.
    std::ofstream(file) << folder << "\n1\nlumeno\nx\n";
    const std::string own = probe();
    EXPECT_EQ(own.rfind("0:", 0), 0u) << own;
    EXPECT_EQ(own.find(folder), std::string::npos) << own;
    EXPECT_NE(own.find("\n0\n1\nprobe_template\n"), std::string::npos) << own;
    ::unlink(file.c_str());
}

TEST(TestCluster, ASecondRunInTheSameFolderSharesTheClusterAndTheLastToEndStopsIt)
{
    if (!dbschema::PgCluster::MissingReason().empty()) GTEST_SKIP() << dbschema::PgCluster::MissingReason();
    const std::string file = TempFile();
    RunStandIn first, second;
    dbschema::PgCluster::StartShared(file, first.pid);
    const std::string description = ReadAll(file);
    const std::string folder = description.substr(0, description.find('\n'));
    ASSERT_TRUE(Exists(folder + "/data/postmaster.pid"));

    // The second run's start and stop leave the first one's cluster running.
    dbschema::PgCluster::StartShared(file, second.pid);
    EXPECT_EQ(ReadAll(file), description);
    dbschema::PgCluster::StopShared(file, second.pid);
    EXPECT_EQ(ReadAll(file), description);
    EXPECT_TRUE(Exists(folder + "/data/postmaster.pid"));

    // The first run ends: the second still uses it. Then the last one ends.
    first.End();
    ::sleep(3);
    EXPECT_TRUE(Exists(folder + "/data/postmaster.pid"));
    second.End();
    EXPECT_TRUE(GoneWithin(folder, 30));

    // A stop by a run that is not the owner, once no owner is alive, clears what was left.
    dbschema::PgCluster::StopShared(file, ::getpid());
    EXPECT_FALSE(Exists(file));
}

// A catalog added beside the test's own holds the migrations given, and opens for the fixture's login
// and for the logins added before and after it.
TEST(TestDatabase, AnAddedCatalogHoldsItsMigrationsAndOpensForEveryLogin)
{
    dbschema::TestDatabase t;
    t.AddLogin("contas_ana", "segredo da ana");
    const std::string catalog = t.AddCatalog("Tivane", dbschema::AccountingMigrations());
    t.AddLogin("contas_bea", "segredo da bea");
    EXPECT_NE(catalog, t.Catalog());
    if (t.DatabaseEngine() == Engine::Embedded) {
        EXPECT_EQ(catalog, "Tivane");
    }

    const struct {
        std::string user, password;
    } logins[] = {{t.User(), t.Password()}, {"contas_ana", "segredo da ana"}, {"contas_bea", "segredo da bea"}};
    db::Connection accounting;
    for (const auto& login : logins) {
        accounting.Open(dbschema::ConnectionStringFor(t.DataSource(), catalog, login.user, login.password));
        accounting.Execute("INSERT INTO tbContas_Bancarias (descrit, tipo_id) VALUES ('" + login.user + "', 99)");
        accounting.Close();
    }
    accounting.Open(dbschema::ConnectionStringFor(t.DataSource(), catalog, t.User(), t.Password()));
    EXPECT_EQ(db::Recordset(accounting, "SELECT COUNT(*) AS n FROM tbContas_Bancarias WHERE tipo_id = 99")["n"]
                  .Value()
                  .ToDebugString(),
              "Long(3)");
    accounting.Close();
    // The test's own catalog has no accounting tables.
    EXPECT_THROW(t.Connection().Execute("SELECT COUNT(*) FROM tbContas_Bancarias"), db::DbError);
}
