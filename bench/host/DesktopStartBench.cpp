// The desktop's start as a user starts lumeno on a prepared home (headless): from the program's start
// to its first frame drawn, plain and with --demo, beside an empty window of the same size started the
// same way, and beside an empty window of a program that links Qt alone (what our own libraries add
// to any start). The first start prepares the demo in a home of the benchmark's own and is not timed.
// Target: under 150 ms.
#include "platform/winreg/testing/TempHome.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Runs the helper with args until its first frame; the time it took, negative when it failed. cpuMs
// gets the processor time the helper used (its own and the system's for it), which a loaded machine
// stretches less than the time on the clock.
double FirstFrameMs(std::vector<std::string> args, const char* program = LUMENO_FIRST_FRAME, double* cpuMs = nullptr)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end first: it may be descriptor 3 itself.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    double ms = -1;
    if (rc == 0) {
        pollfd p{fds[0], POLLIN, 0};
        char byte = 0;
        if (poll(&p, 1, 60000) == 1 && read(fds[0], &byte, 1) == 1)
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        int status = 0;
        rusage used{};
        wait4(pid, &status, 0, &used);
        if (cpuMs)
            *cpuMs = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3 +
                     (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
    }
    close(fds[0]);
    return ms;
}

struct Home {
    winreg::TempHome home;
    bool ready = false;
    Home()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ready = FirstFrameMs({"--demo"}) >= 0;
    }
};

void Start(benchmark::State& state, const std::vector<std::string>& args, const char* program = LUMENO_FIRST_FRAME)
{
    static Home home;
    if (!home.ready) {
        state.SkipWithError("the demo could not be prepared");
        return;
    }
    FirstFrameMs(args, program); // warm: the libraries in the system's file cache
    double cpu = 0;
    for (auto _ : state) {
        double cpuMs = 0;
        const double ms = FirstFrameMs(args, program, &cpuMs);
        if (ms < 0) {
            state.SkipWithError("no frame drawn");
            return;
        }
        state.SetIterationTime(ms / 1000);
        cpu += cpuMs;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void QtWindow(benchmark::State& state) { Start(state, {}, LUMENO_QT_FIRST_FRAME); }
void EmptyWindow(benchmark::State& state) { Start(state, {"--bare"}); }
void Desktop(benchmark::State& state) { Start(state, {}); }
// The demo in place: brought up to date once its window is drawn.
void DemoDesktop(benchmark::State& state) { Start(state, {"--demo"}); }

BENCHMARK(QtWindow)->Iterations(10)->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyWindow)->Iterations(10)->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Desktop)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DemoDesktop)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
