#pragma once
// lumeno-mailsink as a child process on a free port of its own choosing, its standard output read
// through a pipe: what the demo's user would see printed by the sink.
#include "platform/ui/testing/Driver.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace host::testing {

class MailSink
{
public:
    // Starts the sink and waits for it to say where it listens.
    MailSink()
    {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            execl(LUMENO_MAILSINK, LUMENO_MAILSINK, "--port", "0", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        fd_ = out[0];
        const std::string& said = ReadUntil("\n");
        const std::size_t at = said.find("localhost:");
        if (at != std::string::npos) port_ = std::atoi(said.c_str() + at + 10);
    }
    ~MailSink()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    MailSink(const MailSink&) = delete;
    MailSink& operator=(const MailSink&) = delete;

    // 0 when the sink did not start.
    int Port() const { return port_; }

    // Reads (running the message loop meanwhile) until the output holds text, from the start or
    // its count-th time, or the time is up; all that was read.
    const std::string& ReadUntil(const std::string& text, int count = 1, int milliseconds = 10000)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (Occurrences(text) < count && std::chrono::steady_clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) {
                ui::testkit::ProcessEvents(0);
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            output_.append(buffer, std::size_t(n));
        }
        return output_;
    }

private:
    int Occurrences(const std::string& text) const
    {
        int n = 0;
        for (std::size_t at = output_.find(text); at != std::string::npos; at = output_.find(text, at + text.size()))
            ++n;
        return n;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    int port_ = 0;
    std::string output_;
};

} // namespace host::testing
