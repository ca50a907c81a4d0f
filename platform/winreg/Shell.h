#pragma once
// Opens a document or address with the user's preferred program.
#include <string>

namespace winreg {

// Starts xdg-open (or $LUMENO_SHELL_OPEN, which tests set to a recording script) on the target,
// detached and without a shell, so nothing in the target is interpreted. True when the program
// started; what it then does with the target is its own affair.
bool ShellOpen(const std::string& target);

} // namespace winreg
