#pragma once
// Test support: a program in a process of its own, fed lines on its standard input and read line
// by line from its standard output. Closing its input is how a test asks it to end.
#include <algorithm>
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
    // came of an unfinished line is left in partial. A peer's word that it waits for another
    // session's lock (Waiting) is passed over: SeenWaiting reads it.
    std::optional<std::string> ReadLine(int waitMs, std::string* partial = nullptr)
    {
        if (!kept_.empty()) {
            std::string line = std::move(kept_.front());
            kept_.erase(kept_.begin());
            return line;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
            std::optional<std::string> line = RawLine(int(std::max<long long>(left, 0)), partial);
            if (!line || *line != Waiting) return line;
        }
    }
    // What the peer programs of the tests say on a line of its own each time one of their statements
    // begins to wait for a lock another session holds, as the engine sees it (db/testing/PeerWaits.h).
    static constexpr const char* Waiting = "waiting";
    // Reads until the child says it waits for another session's lock: nothing then. Else what came
    // instead, the child's answer (kept for the next ReadLine) or "no answer" when its output ended or
    // waitMs passed: the child did its step without waiting.
    std::optional<std::string> SeenWaiting(int waitMs)
    {
        if (!kept_.empty()) return kept_.front();
        std::optional<std::string> line = RawLine(waitMs);
        if (line && *line == Waiting) return std::nullopt;
        if (!line) return std::string("no answer");
        kept_.push_back(*line);
        return line;
    }
    // The text a test fails with when the second of two users, told its step while the first was
    // stopped after its read, answered instead of waiting for the first: the case proved nothing.
    static std::string NoRace(const std::string& answered)
    {
        return "the race did not take place: the second answered \"" + answered + "\" without waiting for the first";
    }

private:
    std::optional<std::string> RawLine(int waitMs, std::string* partial = nullptr)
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

public:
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
    // Answers SeenWaiting read in place of the word it looked for.
    std::vector<std::string> kept_;
};

// What two peers said when they took turns (TakeTurns).
struct Turns
{
    std::string held;   // the first's answer to its step with hold: "held"
    std::string first;  // its answer once it went on
    std::string second; // the second's answer
    // Set when the second answered without waiting for the first: PipedChild::NoRace's text.
    std::optional<std::string> noRace;
};

// Two users at once: the first, told its step `first` (one that holds), stops under its lock after its
// read and answers "held"; the second, told `second` then, must be seen waiting for the first's lock
// before the first goes on ("go"). Each answer is read whatever happened, so that both are ready for
// the next step.
inline Turns TakeTurns(PipedChild& a, const std::string& first, PipedChild& b, const std::string& second, int waitMs)
{
    Turns t;
    a.WriteLine(first);
    t.held = a.ReadLine(waitMs).value_or("no answer");
    b.WriteLine(second);
    const std::optional<std::string> answered = b.SeenWaiting(waitMs);
    a.WriteLine("go");
    t.first = a.ReadLine(waitMs).value_or("no answer");
    t.second = b.ReadLine(waitMs).value_or("no answer");
    if (answered) t.noRace = PipedChild::NoRace(*answered);
    return t;
}

} // namespace core::testkit
