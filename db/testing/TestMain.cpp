// The main of every test program: runs the tests under the check of the money writers, then judges
// the run against the deviation list for the engine chosen, so that a listed failure is expected and
// a listed pass fails the program. A breach of the check fails its test and the program whatever the
// list says.
#include "db/testing/Deviations.h"
#include "db/testing/WriteCheck.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <memory>
#include <string>

namespace {

// A run of many programs (scripts/test.sh) collects every breach in the file $LUMENO_WRITE_CHECK_LOG
// names, so that a case run again and passed still fails the run.
void Log(const dbschema::Breach& breach)
{
    const char* path = std::getenv("LUMENO_WRITE_CHECK_LOG");
    if (!path || !*path) return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string line = breach.Line() + "\n";
    [[maybe_unused]] const ssize_t n = ::write(fd, line.data(), line.size());
    ::close(fd);
}

// Fails the test that wrote a money table unguarded (or started a peer that did); a breach recorded
// outside any test fails its suite.
class WriteCheckListener : public testing::EmptyTestEventListener
{
public:
    WriteCheckListener(dbschema::WriteCheck& check, std::string program, bool onPostgres)
        : check_(check), program_(std::move(program)), onPostgres_(onPostgres)
    {}
    void OnTestEnd(const testing::TestInfo&) override { Fail(); }
    void OnTestSuiteEnd(const testing::TestSuite&) override { Fail(); }

private:
    void Fail()
    {
        for (const auto& b : check_.Take()) {
            ADD_FAILURE() << b.Line() << "\n    " << b.statement;
            Log(b);
        }
        // Two users writing money at once behave apart on each engine: a program whose code writes
        // money runs on PostgreSQL in CI too.
        if (!onPostgres_ && !told_ && check_.MoneyWritten()) {
            told_ = true;
            ADD_FAILURE() << program_ << " writes money tables but is not in scripts/pg-suites.txt: add it there, so "
                          << "that its tests also run on PostgreSQL.";
        }
    }
    dbschema::WriteCheck& check_;
    std::string program_;
    bool onPostgres_;
    bool told_ = false;
};

// Whether program is one of the programs scripts/pg-suites.txt runs on PostgreSQL too.
bool OnPostgresList(const std::string& program)
{
    std::ifstream in(LUMENO_PG_SUITES_FILE);
    if (!in) throw std::runtime_error(std::string("cannot read ") + LUMENO_PG_SUITES_FILE);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        if (line == program) return true;
    }
    return false;
}

bool AnyFailureOutsideTests(const testing::UnitTest& unit)
{
    if (unit.ad_hoc_test_result().Failed()) return true;
    for (int i = 0; i < unit.total_test_suite_count(); ++i)
        if (unit.GetTestSuite(i)->ad_hoc_test_result().Failed()) return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::vector<dbschema::Deviation> list;
    dbschema::Engine engine;
    std::unique_ptr<dbschema::WriteCheck> check;
    std::string program = argc > 0 ? argv[0] : "";
    program = program.substr(program.rfind('/') == std::string::npos ? 0 : program.rfind('/') + 1);
    bool listed = false;
    try {
        engine = dbschema::TestEngine();
        list = dbschema::LoadDeviations();
        check = std::make_unique<dbschema::WriteCheck>(dbschema::LoadWriteExemptions());
        listed = OnPostgresList(program);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    testing::UnitTest::GetInstance()->listeners().Append(
        new WriteCheckListener(*check, program, listed || engine == dbschema::Engine::Postgres));
    const int rc = RUN_ALL_TESTS();
    for (const auto& b : check->Take()) {
        std::printf("%s\n    %s\n", b.Line().c_str(), b.statement.c_str());
        Log(b);
    }
    // No entry of the deviation list covers a breach, in any repeat of the run.
    if (check->AnyRecorded()) return 1;

    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    std::map<std::string, dbschema::Outcome> outcomes;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const testing::TestInfo& test = *suite.GetTestInfo(j);
            if (!test.should_run()) continue;
            const testing::TestResult& r = *test.result();
            outcomes[std::string(suite.name()) + "." + test.name()] =
                r.Failed() ? dbschema::Outcome::Failed
                           : r.Skipped() ? dbschema::Outcome::Skipped : dbschema::Outcome::Passed;
        }
    }
    for (const auto& d : list) {
        const auto it = outcomes.find(d.testCase);
        if (d.engine == engine && it != outcomes.end() && it->second == dbschema::Outcome::Failed)
            std::printf("[ EXPECTED ] %s fails on %s: %s\n", d.testCase.c_str(), dbschema::EngineName(engine),
                        d.reason.c_str());
    }
    const auto problems = dbschema::JudgeRun(list, engine, outcomes);
    for (const auto& p : problems) std::printf("[ DEVIATION ] %s\n", p.c_str());
    if (!problems.empty() || AnyFailureOutsideTests(unit)) return 1;
    // A failing status with no failed test is some other fault of the run: it stays a failure.
    bool anyFailed = false;
    for (const auto& entry : outcomes) anyFailed = anyFailed || entry.second == dbschema::Outcome::Failed;
    return anyFailed ? 0 : rc;
}
