#pragma once
// Test support: a program in a process of its own, fed lines on its standard input and read line
// by line from its standard output. Closing its input is how a test asks it to end.
#include <chrono>
#include <csignal>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace core::testkit {

class PipedChild
{
public:
    // args[0] is the program's path.
    explicit PipedChild(std::vector<std::string> args)
    {
        int in[2], out[2];
        if (::pipe(in) != 0) return;
        if (::pipe(out) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~PipedChild()
    {
        CloseInput();
        Kill();
        if (output_ >= 0) ::close(output_);
    }
    PipedChild(const PipedChild&) = delete;
    PipedChild& operator=(const PipedChild&) = delete;

    bool WriteLine(const std::string& text)
    {
        const std::string line = text + "\n";
        return input_ >= 0 && ::write(input_, line.data(), line.size()) == ssize_t(line.size());
    }
    // The next line without its end, or nothing when the output ended or waitMs passed first; what
    // came of an unfinished line is left in partial.
    std::optional<std::string> ReadLine(int waitMs, std::string* partial = nullptr)
    {
        std::string line;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (char c = 0; c != '\n';) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
            pollfd p{output_, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, int(left)) <= 0 || ::read(output_, &c, 1) != 1) {
                if (partial) *partial = line;
                return std::nullopt;
            }
            if (c != '\n') line += c;
        }
        return line;
    }
    void CloseInput()
    {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
    }
    // Lets the child end by itself (its input closed): reads what it still writes until it closes
    // its output or waitMs pass, then kills it if it has not ended.
    void Finish(int waitMs)
    {
        CloseInput();
        if (pid_ <= 0) return;
        pollfd p{output_, POLLIN, 0};
        char c;
        while (::poll(&p, 1, waitMs) > 0 && ::read(output_, &c, 1) == 1) {
        }
        int status;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) pid_ = 0;
        Kill();
    }
    void Kill()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    int input_ = -1, output_ = -1;
};

} // namespace core::testkit
