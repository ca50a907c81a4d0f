#pragma once
// The deviation list: the one file where a test case may be known to fail on one engine, each entry
// with its reason. A listed case that fails there is expected; a listed case that passes there fails
// the run, so that the entry is removed as soon as the difference is mended.
//
// Lines: `<Suite.Test> <engine> <reason…>`; blank lines and lines beginning with # are ignored.
#include "db/testing/TestEngine.h"

#include <map>
#include <string>
#include <vector>

namespace dbschema {

struct Deviation {
    std::string testCase;
    Engine engine = Engine::Embedded;
    std::string reason;
};

// Throws std::runtime_error naming the line when an entry has no reason, an unknown engine, or is
// listed twice.
std::vector<Deviation> ParseDeviations(const std::string& text);
// The checked-in list ($LUMENO_TEST_DEVIATIONS names another file); throws when it cannot be read.
std::vector<Deviation> LoadDeviations();

enum class Outcome { Passed, Failed, Skipped };

// What is wrong with a run of the cases given on that engine, one line per case: a failure not
// listed, or a listed case that passed. Empty when the run is good.
std::vector<std::string> JudgeRun(const std::vector<Deviation>& list, Engine engine,
                                  const std::map<std::string, Outcome>& outcomes);

} // namespace dbschema
