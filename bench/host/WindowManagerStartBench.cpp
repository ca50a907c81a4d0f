// The desktop's start under a real X server with a window manager, as a user sees it at 1024 x 768:
// from the program's start until its window is mapped and its first frame painted and handed to the
// X server (an empty window of the same size, plain and with --demo). Xvfb and openbox run for the
// whole benchmark; the first start prepares the demo in a home of the benchmark's own and is not
// timed. Target: under 300 ms.
#include "bench/host/FirstFrameTimer.h"
#include "platform/winreg/testing/TempHome.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchhost::FirstFrameMs;

bool OnPath(const std::string& program)
{
    std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(path, folder, ':'))
        if (::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

pid_t Spawn(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

void Stop(pid_t pid)
{
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

bool Until(const std::function<bool()>& done, int milliseconds)
{
    for (int i = 0; i < milliseconds / 10; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Xvfb at 1024 x 768 with openbox on it, and a prepared demo home; the helpers run on that display.
struct Session {
    winreg::TempHome home;
    pid_t xvfb = 0, openbox = 0;
    std::filesystem::path config;
    std::string why;
    bool ready = false;

    Session()
    {
        for (const char* program : {"Xvfb", "openbox", "xdotool"})
            if (!OnPath(program)) {
                why = std::string(program) + " is not installed";
                return;
            }
        std::string display;
        for (int n = 300 + int(::getpid() % 50); n < 400 && !xvfb; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            const pid_t pid =
                Spawn({"Xvfb", ":" + std::to_string(n), "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
            if (pid && Until([&] { return std::filesystem::exists(socket); }, 10000)) {
                xvfb = pid;
                display = ":" + std::to_string(n);
            } else {
                Stop(pid);
            }
        }
        if (!xvfb) {
            why = "no X server could start";
            return;
        }
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        config = std::filesystem::temp_directory_path() / ("lumeno-bench-openbox-" + std::to_string(::getpid()) + ".xml");
        std::ofstream(config) << "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\"/>\n";
        openbox = Spawn({"openbox", "--config-file", config.string()});
        if (!openbox || !Until([] { return std::system("xdotool get_desktop >/dev/null 2>&1") == 0; }, 10000)) {
            why = "the window manager did not start";
            return;
        }
        ready = FirstFrameMs({"--demo"}) >= 0;
        if (!ready) why = "the demo could not be prepared";
    }
    ~Session()
    {
        Stop(openbox);
        Stop(xvfb);
        std::error_code ec;
        if (!config.empty()) std::filesystem::remove(config, ec);
    }
};

void Start(benchmark::State& state, const std::vector<std::string>& args)
{
    static Session session;
    if (!session.ready) {
        state.SkipWithError(session.why.c_str());
        return;
    }
    FirstFrameMs(args); // warm: the libraries in the system's file cache
    double cpu = 0;
    for (auto _ : state) {
        double cpuMs = 0;
        const double ms = FirstFrameMs(args, LUMENO_FIRST_FRAME, &cpuMs);
        if (ms < 0) {
            state.SkipWithError("no frame painted");
            return;
        }
        state.SetIterationTime(ms / 1000);
        cpu += cpuMs;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void EmptyWindowUnderWindowManager(benchmark::State& state) { Start(state, {"--bare"}); }
void DesktopUnderWindowManager(benchmark::State& state) { Start(state, {}); }
// The demo in place: brought up to date once its window is painted.
void DemoDesktopUnderWindowManager(benchmark::State& state) { Start(state, {"--demo"}); }

BENCHMARK(EmptyWindowUnderWindowManager)->Iterations(10)->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DesktopUnderWindowManager)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DemoDesktopUnderWindowManager)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
