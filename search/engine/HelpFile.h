#pragma once
// Which help file of a search the shell may be asked to open.
#include <string>

namespace search {

// The path to hand to the shell for the search's help file named, relative names taken from the
// folder (the component's); "" when there is nothing to open: an empty name, no such file, a
// folder, or a program (a file that may be executed, or of a kind the shell would run).
std::string HelpFileTarget(const std::string& name, const std::string& folder);

} // namespace search
