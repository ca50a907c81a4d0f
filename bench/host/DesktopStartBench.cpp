// The desktop's start as a user starts lumeno on a prepared home (headless): from the program's start
// to its first frame drawn, plain and with --demo, beside an empty window of the same size started the
// same way, and beside an empty window of a program that links Qt alone (what our own libraries add
// to any start). The first start prepares the demo in a home of the benchmark's own and is not timed.
// Target: under 150 ms.
#include "bench/host/FirstFrameTimer.h"
#include "platform/winreg/testing/TempHome.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using benchhost::FirstFrameMs;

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
