#include "db/testing/Deviations.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#ifndef LUMENO_DEVIATIONS_FILE
#define LUMENO_DEVIATIONS_FILE ""
#endif

namespace dbschema {

std::vector<Deviation> ParseDeviations(const std::string& text)
{
    std::vector<Deviation> list;
    std::set<std::pair<std::string, Engine>> seen;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::string testCase, engine;
        if (!(fields >> testCase) || testCase[0] == '#') continue;
        const std::string where = "deviation list, line " + std::to_string(number) + ": ";
        fields >> engine;
        std::string reason;
        std::getline(fields >> std::ws, reason);
        while (!reason.empty() && (reason.back() == ' ' || reason.back() == '\t' || reason.back() == '\r')) reason.pop_back();
        if (engine.empty() || reason.empty()) throw std::runtime_error(where + testCase + " needs an engine and a reason");
        Deviation d;
        d.testCase = testCase;
        try {
            d.engine = ParseEngine(engine);
        } catch (const std::exception& e) {
            throw std::runtime_error(where + e.what());
        }
        if (engine != EngineName(d.engine)) throw std::runtime_error(where + "unknown engine \"" + engine + "\"");
        if (!seen.insert({d.testCase, d.engine}).second) throw std::runtime_error(where + testCase + " is listed twice");
        d.reason = reason;
        list.push_back(std::move(d));
    }
    return list;
}

std::vector<Deviation> LoadDeviations()
{
    const char* other = std::getenv("LUMENO_TEST_DEVIATIONS");
    const std::string path = other && *other ? other : LUMENO_DEVIATIONS_FILE;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the deviation list " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return ParseDeviations(text.str());
}

std::vector<std::string> JudgeRun(const std::vector<Deviation>& list, Engine engine,
                                  const std::map<std::string, Outcome>& outcomes)
{
    std::map<std::string, const Deviation*> listed;
    for (const auto& d : list)
        if (d.engine == engine) listed[d.testCase] = &d;
    std::vector<std::string> problems;
    for (const auto& [testCase, outcome] : outcomes) {
        const auto it = listed.find(testCase);
        if (it == listed.end()) {
            if (outcome == Outcome::Failed) problems.push_back(testCase + " failed");
        } else if (outcome == Outcome::Passed) {
            problems.push_back(testCase + " passes on " + EngineName(engine) +
                               " but the deviation list expects it to fail: remove its entry");
        }
    }
    return problems;
}

} // namespace dbschema
