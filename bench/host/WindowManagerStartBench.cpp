// The desktop's start under a real X server with a window manager, as a user sees it at 1024 x 768:
// from the program's start until its window is mapped and its first frame painted and handed to the
// X server (an empty window of the same size, plain and with --demo). Xvfb and openbox run for the
// whole benchmark; the first start prepares the demo in a home of the benchmark's own and is not
// timed. Target: under 300 ms.
#include "bench/host/FirstFrameTimer.h"
#include "host/tests/XSession.h"
#include "platform/winreg/testing/TempHome.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using benchhost::FirstFrameMs;

// Xvfb at 1024 x 768 with openbox on it, and a prepared demo home; the desktops start on that display.
struct Session {
    winreg::TempHome home;
    host::testing::x11::XSession x;
    std::string why;
    bool ready = false;

    Session()
    {
        if (!x.Start(why)) return;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        ready = FirstFrameMs({"--demo"}) >= 0;
        if (!ready) why = "the demo could not be prepared";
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
