#pragma once
// Opens a document or address with the user's preferred program, or a new message in the user's
// mail program.
#include <memory>
#include <string>

namespace winreg {

// An opener started on a target: whether it started, and once it has ended, how.
class ShellJob
{
public:
    ShellJob(int startError, int statusFd) : startError_(startError), statusFd_(statusFd) {}
    ~ShellJob();
    ShellJob(const ShellJob&) = delete;
    ShellJob& operator=(const ShellJob&) = delete;

    bool Started() const { return startError_ == 0; }
    // The system's error number when the program could not be started (ENOENT: not installed).
    int StartError() const { return startError_; }
    // Whether the opener has ended, without waiting; exitCode is then its exit status (128 plus the
    // signal when a signal ended it, -1 when that could not be learnt). Once true, stays true.
    bool Ended(int& exitCode);

private:
    int startError_ = 0;
    int statusFd_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
};

// Starts the opener (as ShellOpen) on the target and keeps watch over it: nothing of it is left
// for this process to reap, whenever it ends.
std::unique_ptr<ShellJob> ShellStart(const std::string& target);

// The program xdg-open (or $LUMENO_SHELL_OPEN) names, for messages.
std::string ShellOpener();

// Whether the opener has a program for folders: always with $LUMENO_SHELL_OPEN; with xdg-open,
// when the desktop names a default program for them.
bool CanOpenFolders();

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
