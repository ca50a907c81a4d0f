#pragma once
// The commands the README's "Upgrading" lines give, for the tests that run them as written.
#include <string>
#include <vector>

namespace host::testing {

// Every text in backticks in those lines that begins with one of the programs ("lumeno",
// "lumeno-server"), as its words; empty when the README has no such lines.
std::vector<std::vector<std::string>> ReadmeUpgradeCommands();

} // namespace host::testing
