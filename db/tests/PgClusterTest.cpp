#include "db/testing/PgCluster.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using dbschema::PgCluster;
using dbschema::PgDatabase;

namespace {

// Started again with this variable set, the program only starts its cluster, writes the cluster's
// folder to the named file and waits to be killed.
const char* const kChildReport = "LUMENO_PG_CLUSTER_CHILD_REPORT";

[[maybe_unused]] const bool childRole = [] {
    const char* report = std::getenv(kChildReport);
    if (!report) return false;
    ::unsetenv("LUMENO_TEST_PG_CLUSTER"); // a cluster of its own, not the run's
    PgCluster* pg = PgCluster::Instance();
    if (!pg) ::_exit(3);
    std::ofstream(report) << pg->Folder() << "\n";
    for (;;) ::pause();
}();

// Started again with this variable set, the program attaches to the cluster $LUMENO_TEST_PG_CLUSTER
// describes, takes a database there, writes its process id and the database's name to the named file
// and ends without dropping it, as a program killed in its test does.
const char* const kDatabaseChildReport = "LUMENO_PG_DATABASE_CHILD_REPORT";

[[maybe_unused]] const bool databaseChildRole = [] {
    const char* report = std::getenv(kDatabaseChildReport);
    if (!report) return false;
    try {
        PgCluster* pg = PgCluster::Instance();
        if (!pg || !pg->Attached()) ::_exit(3);
        const std::string name = pg->CreateDatabase();
        std::ofstream(report) << ::getpid() << "\n" << name << "\n";
    } catch (const std::exception& e) {
        std::ofstream(report) << "failed\n" << e.what() << "\n";
    }
    ::_exit(0);
}();

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether a process runs (a zombie no one reaps does not).
bool Running(pid_t pid)
{
    const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z' && stat[close + 2] != 'X';
}

// Waits up to `seconds` for a condition another process makes true.
template <class F>
bool Within(int seconds, F done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

TEST(PgCluster, DatabasesAreFreshCopiesOfTheirTemplate)
{
    PgCluster* pg = PgCluster::Instance();
    if (!pg) GTEST_SKIP() << PgCluster::MissingReason();
    const std::string templ = pg->CreateDatabase();
    pg->Psql(templ, "CREATE TABLE t (id int PRIMARY KEY, nome text); INSERT INTO t VALUES (1, 'Conceição')");

    PgDatabase a(*pg, templ);
    PgDatabase b(*pg, templ);
    EXPECT_NE(a.Name(), b.Name());
    EXPECT_NE(a.Name(), templ);
    a.Psql("INSERT INTO t VALUES (2, 'a')");
    EXPECT_EQ(a.Psql("SELECT id, nome FROM t ORDER BY id"), "1|Conceição\n2|a");
    EXPECT_EQ(b.Psql("SELECT id, nome FROM t ORDER BY id"), "1|Conceição");

    const std::string gone = a.Name();
    pg->DropDatabase(templ);
    { PgDatabase c(*pg); }
    EXPECT_EQ(pg->Psql("postgres", "SELECT count(*) FROM pg_database WHERE datname = '" + templ + "'"), "0");
    EXPECT_THROW(pg->Psql(templ, "SELECT 1"), std::runtime_error);
    EXPECT_THROW(pg->Psql(a.Name(), "SELECT * FROM missing_table"), std::runtime_error);
}

TEST(PgCluster, ServerIsUtf8WithIcuUnprivilegedAndOnItsPort)
{
    PgCluster* pg = PgCluster::Instance();
    if (!pg) GTEST_SKIP() << PgCluster::MissingReason();
    PgDatabase db(*pg);
    EXPECT_EQ(db.Psql("SELECT current_setting('server_encoding'), datlocprovider, daticulocale, "
                      "current_setting('port') FROM pg_database WHERE datname = current_database()"),
              "UTF8|i|pt-PT|" + std::to_string(pg->Port()));

    struct stat st;
    ASSERT_EQ(::stat((pg->Folder() + "/data").c_str(), &st), 0);
    if (::geteuid() == 0) {
        EXPECT_NE(st.st_uid, 0u) << "the server's files belong to root";
    }
    EXPECT_TRUE(Exists(pg->Folder() + "/.s.PGSQL." + std::to_string(pg->Port())));

    // TCP on the loopback too.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(pg->Port()));
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::close(fd);
}

// A test program killed outright leaves no server running and no folder behind.
TEST(PgCluster, KilledProgramLeavesNothingBehind)
{
    if (!PgCluster::MissingReason().empty()) GTEST_SKIP() << PgCluster::MissingReason();
    char report[] = "/tmp/lumeno-pg-report-XXXXXX";
    const int fd = ::mkstemp(report);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string reportPath = report;

    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv(kChildReport, report, 1);
        ::execl("/proc/self/exe", "pgcluster-child", "--gtest_filter=-*", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    bool exited = false;
    const bool reported = Within(60, [&] {
        if (::waitpid(child, &status, WNOHANG) == child) return exited = true;
        const std::string s = ReadAll(reportPath);
        return !s.empty() && s.back() == '\n';
    });
    std::string folder = ReadAll(reportPath);
    ::unlink(report);
    if (!reported || exited) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the child's cluster did not start (status " << status << ")";
    }
    folder.pop_back();
    const std::string pidText = ReadAll(folder + "/data/postmaster.pid");
    const pid_t postmaster = std::atoi(pidText.c_str());
    ASSERT_GT(postmaster, 0);
    ASSERT_TRUE(Running(postmaster));

    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(Within(30, [&] { return !Exists(folder) && !Running(postmaster); }))
        << folder << " or the server " << postmaster << " is still there";
}

// Process ids come round again within a run, and a killed program leaves its databases behind: two
// programs of the same process id (each the first of its own process namespace) sharing the cluster
// get databases of their own, and the second leaves the first's alone.
TEST(PgCluster, TwoProgramsOfTheSameProcessIdGetDifferentDatabases)
{
    PgCluster* pg = PgCluster::Instance();
    if (!pg) GTEST_SKIP() << PgCluster::MissingReason();
    // A process namespace of its own, where the program is process 1.
    std::string unshare;
    for (const char* u : {"unshare --pid --fork", "unshare --user --map-root-user --pid --fork"})
        if (unshare.empty() && std::system((std::string(u) + " true >/dev/null 2>&1").c_str()) == 0) unshare = u;
    if (unshare.empty()) GTEST_SKIP() << "no process namespace can be made here (unshare)";

    char described[] = "/tmp/lumeno-pg-cluster-XXXXXX";
    const int fd = ::mkstemp(described);
    ASSERT_GE(fd, 0);
    ::close(fd);
    std::ofstream(described) << pg->Folder() << "\n" << pg->Port() << "\n" << pg->User() << "\n" << pg->Password() << "\n";
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = 0;

    std::vector<std::pair<std::string, std::string>> taken; // process id, database
    for (int program = 1; program <= 2; ++program) {
        const std::string report = std::string(described) + "-" + std::to_string(program);
        const std::string command = "LUMENO_TEST_PG_CLUSTER='" + std::string(described) + "' " + kDatabaseChildReport +
                                    "='" + report + "' " + unshare + " '" + self + "' --gtest_filter=-* >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::istringstream lines(ReadAll(report));
        ::unlink(report.c_str());
        std::string pid, name;
        std::getline(lines, pid);
        std::getline(lines, name);
        ASSERT_NE(pid, "failed") << "program " << program << ": " << name;
        ASSERT_FALSE(name.empty()) << "program " << program << " took no database";
        taken.emplace_back(pid, name);
    }
    ::unlink(described);
    EXPECT_EQ(taken[0].first, taken[1].first) << "the two programs were not given the same process id";
    EXPECT_NE(taken[0].second, taken[1].second);
    for (const auto& [pid, name] : taken) {
        EXPECT_EQ(pg->Psql("postgres", "SELECT count(*) FROM pg_database WHERE datname = '" + name + "'"), "1") << name;
        pg->DropDatabase(name);
    }
}
