#pragma once
// The commands the README's lines give, for the tests that run them as written.
#include <string>
#include <vector>

namespace host::testing {

// Every text in backticks in the README's item that begins "- <item>" (its sub-items with it) that
// begins with one of the programs ("lumeno", "lumeno-server", "psql"), as its words; empty when the
// README has no such item.
std::vector<std::vector<std::string>> ReadmeCommands(const std::string& item);
// Those of "Upgrading:".
std::vector<std::vector<std::string>> ReadmeUpgradeCommands();

} // namespace host::testing
