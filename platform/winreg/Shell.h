#pragma once
// Opens a document or address with the user's preferred program, or a new message in the user's
// mail program.
#include <string>

namespace winreg {

// Starts xdg-open (or $LUMENO_SHELL_OPEN, which tests set to a recording script) on the target,
// detached and without a shell, so nothing in the target is interpreted. True when the program
// started; what it then does with the target is its own affair.
bool ShellOpen(const std::string& target);

// Starts the user's mail program on a new message with the subject, the text and one attachment
// (none when empty) over xdg-email (or $LUMENO_SHELL_MAIL, which tests set to a recording script),
// detached and without a shell; no recipient: the user fills it in there. Line breaks of the text
// become plain line ends. True when the program started.
bool ComposeMail(const std::string& subject, const std::string& body, const std::string& attachment);

// The shell's answer for a file that does not exist.
inline constexpr long SE_ERR_FNF = 2;

// Opens a file as the archive's callers ask the shell to: with the verb "open", a relative file
// name is taken in the folder and, when that file is missing, the answer is 2 and nothing starts;
// an address (http:, https:) is handed over as it is. The answer is above 32 when the opener
// started, 0 when it could not, and 0 for any other verb.
long ShellExecute(const std::string& verb, const std::string& file, const std::string& folder);

} // namespace winreg
