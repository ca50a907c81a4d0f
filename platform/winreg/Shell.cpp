#include "platform/winreg/Shell.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace winreg {

namespace {

// Starts the program with its arguments, detached and without a shell. A watcher process of its
// own (a grandchild, so that the caller has nothing to reap) waits for it and writes its status
// into the job's pipe; a failed exec is told through a second pipe before this returns.
std::unique_ptr<ShellJob> StartWatched(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int execFds[2], statusFds[2];
    if (::pipe2(execFds, O_CLOEXEC) != 0) return std::make_unique<ShellJob>(errno ? errno : EIO, -1);
    if (::pipe2(statusFds, O_CLOEXEC) != 0) {
        const int err = errno ? errno : EIO;
        ::close(execFds[0]);
        ::close(execFds[1]);
        return std::make_unique<ShellJob>(err, -1);
    }
    auto fail = [](int fd, int err) {
        (void)!::write(fd, &err, sizeof err);
        ::_exit(127);
    };
    pid_t child = ::fork();
    if (child < 0) {
        const int err = errno;
        for (int fd : {execFds[0], execFds[1], statusFds[0], statusFds[1]}) ::close(fd);
        return std::make_unique<ShellJob>(err, -1);
    }
    if (child == 0) {
        ::close(execFds[0]);
        ::close(statusFds[0]);
        ::setsid();
        pid_t watcher = ::fork();
        if (watcher < 0) fail(execFds[1], errno);
        if (watcher == 0) {
            pid_t opener = ::fork();
            if (opener < 0) fail(execFds[1], errno);
            if (opener == 0) {
                int devNull = ::open("/dev/null", O_RDWR);
                if (devNull >= 0) {
                    ::dup2(devNull, 0);
                    ::dup2(devNull, 1);
                    ::close(devNull);
                }
                ::execvp(argv[0], argv.data());
                fail(execFds[1], errno);
            }
            // Only the opener holds the exec pipe now: its exec closes it.
            ::close(execFds[1]);
            int status = 0;
            while (::waitpid(opener, &status, 0) < 0 && errno == EINTR) {
            }
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
            (void)!::write(statusFds[1], &code, sizeof code);
            ::_exit(0);
        }
        ::_exit(0);
    }
    ::close(execFds[1]);
    ::close(statusFds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    do {
        n = ::read(execFds[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(execFds[0]);
    if (n != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ::close(statusFds[0]);
        return std::make_unique<ShellJob>(n == sizeof err && err != 0 ? err : EIO, -1);
    }
    return std::make_unique<ShellJob>(0, statusFds[0]);
}

bool StartDetached(std::vector<std::string> args) { return StartWatched(std::move(args))->Started(); }

std::string Program(const char* variable, const char* standard)
{
    const char* custom = std::getenv(variable);
    return custom && *custom ? custom : standard;
}

} // namespace

ShellJob::~ShellJob()
{
    if (statusFd_ >= 0) ::close(statusFd_);
}

bool ShellJob::Ended(int& exitCode)
{
    if (!ended_ && statusFd_ >= 0) {
        pollfd p{statusFd_, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) {
            int code = -1;
            ssize_t n;
            do {
                n = ::read(statusFd_, &code, sizeof code);
            } while (n < 0 && errno == EINTR);
            exitCode_ = n == sizeof code ? code : -1;
            ended_ = true;
            ::close(statusFd_);
            statusFd_ = -1;
        }
    }
    if (ended_) exitCode = exitCode_;
    return ended_;
}

std::string ShellOpener() { return Program("LUMENO_SHELL_OPEN", "xdg-open"); }

std::unique_ptr<ShellJob> ShellStart(const std::string& target)
{
    if (target.empty()) return std::make_unique<ShellJob>(ENOENT, -1);
    // A name beginning with "-" would be read as an option.
    return StartWatched({ShellOpener(), target.front() == '-' ? "./" + target : target});
}

bool ShellOpen(const std::string& target) { return ShellStart(target)->Started(); }

bool CanOpenFolders()
{
    const char* custom = std::getenv("LUMENO_SHELL_OPEN");
    if (custom && *custom) return true;
    // The query's answer names the program's desktop file; nothing when there is none.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::dup2(fds[1], 1);
        int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, 0);
            ::dup2(devNull, 2);
        }
        const char* argv[] = {"xdg-mime", "query", "default", "inode/directory", nullptr};
        ::execvp(argv[0], const_cast<char**>(argv));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string answer;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) answer.append(buffer, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && answer.find_first_not_of(" \t\r\n") != std::string::npos;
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
