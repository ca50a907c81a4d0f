// The main of every test program: runs the tests, then judges the run against the deviation list
// for the engine chosen, so that a listed failure is expected and a listed pass fails the program.
#include "db/testing/Deviations.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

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
    try {
        engine = dbschema::TestEngine();
        list = dbschema::LoadDeviations();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const int rc = RUN_ALL_TESTS();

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
