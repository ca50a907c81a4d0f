#include "platform/winreg/Shell.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace winreg {

namespace {

// Starts the program with its arguments, detached and without a shell; true when it started and
// nothing failed before its exec.
bool StartDetached(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through a close-on-exec pipe; the child exits at once
    // so that the opener is never left as a zombie of ours.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild < 0) {
            int err = errno;
            (void)!::write(pipeFds[1], &err, sizeof err);
            ::_exit(1);
        }
        if (grandchild == 0) {
            int devNull = ::open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                ::dup2(devNull, 0);
                ::dup2(devNull, 1);
                ::close(devNull);
            }
            ::execvp(argv[0], argv.data());
            int err = errno;
            (void)!::write(pipeFds[1], &err, sizeof err);
            ::_exit(127);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    do {
        n = ::read(pipeFds[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    return n == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Program(const char* variable, const char* standard)
{
    const char* custom = std::getenv(variable);
    return custom && *custom ? custom : standard;
}

} // namespace

bool ShellOpen(const std::string& target)
{
    if (target.empty()) return false;
    // A name beginning with "-" would be read as an option.
    return StartDetached({Program("LUMENO_SHELL_OPEN", "xdg-open"), target.front() == '-' ? "./" + target : target});
}

bool ComposeMail(const std::string& subject, const std::string& body, const std::string& attachment)
{
    // The mail program takes plain line ends: each line-feed/carriage-return pair (or either alone)
    // is one.
    std::string text;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\n' || c == '\r') {
            const char next = i + 1 < body.size() ? body[i + 1] : '\0';
            if ((next == '\n' || next == '\r') && next != c) ++i;
            text += '\n';
        } else {
            text += c;
        }
    }
    std::vector<std::string> args{Program("LUMENO_SHELL_MAIL", "xdg-email"), "--subject", subject, "--body", text};
    if (!attachment.empty()) {
        args.push_back("--attach");
        args.push_back(std::filesystem::absolute(attachment).string());
    }
    return StartDetached(std::move(args));
}

namespace {
bool IsAddress(const std::string& file)
{
    std::string head = file.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return head.rfind("http:", 0) == 0 || head.rfind("https:", 0) == 0;
}
} // namespace

long ShellExecute(const std::string& verb, const std::string& file, const std::string& folder)
{
    std::string lowerVerb = verb;
    std::transform(lowerVerb.begin(), lowerVerb.end(), lowerVerb.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (lowerVerb != "open" || file.empty()) return 0;
    if (IsAddress(file)) return ShellOpen(file) ? 42 : 0;
    std::filesystem::path path(file);
    if (path.is_relative() && !folder.empty()) path = std::filesystem::path(folder) / path;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return SE_ERR_FNF;
    return ShellOpen(path.lexically_normal().string()) ? 42 : 0;
}

} // namespace winreg
