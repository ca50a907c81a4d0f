// The registry with keys of many values: a whole export file imported at once (one write of the
// hive), and a key's values read back one by one from a hive on disk.
#include "platform/winreg/RegImport.h"
#include "platform/winreg/Registry.h"
#include "platform/winreg/testing/TempHome.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

const std::string Key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY\\Bench";

std::string ExportOf(long values)
{
    std::string text = "REGEDIT4\n\n[" + Key + "]\n";
    for (long i = 0; i < values; ++i)
        text += "\"Valor" + std::to_string(i) + "\"=\"texto do valor " + std::to_string(i) + "\"\n";
    return text;
}

// Importing an export file of n values into an empty hive.
void RegImportValues(benchmark::State& state)
{
    const long n = long(state.range(0));
    const std::string file = ExportOf(n);
    std::optional<winreg::TempHome> home;
    for (auto _ : state) {
        state.PauseTiming();
        home.reset();
        home.emplace();
        state.ResumeTiming();
        if (!winreg::ImportRegText(file, "")) state.SkipWithError("import failed");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(RegImportValues)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading every value of a key of n values, the hive read from its file first (as another process
// that changed it leaves it).
void RegReadKeyOfValues(benchmark::State& state)
{
    const long n = long(state.range(0));
    winreg::TempHome home;
    if (!winreg::ImportRegText(ExportOf(n), "")) state.SkipWithError("import failed");
    for (auto _ : state) {
        // Another process's write: the file is replaced, so the next read parses it again.
        state.PauseTiming();
        std::filesystem::copy_file(winreg::HivePath(), winreg::HivePath() + ".copia",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(winreg::HivePath() + ".copia", winreg::HivePath());
        state.ResumeTiming();
        winreg::HKEY key = 0;
        winreg::RegOpenKeyEx(winreg::HKEY_LOCAL_MACHINE, Key.substr(19), 0, winreg::KEY_READ, &key);
        std::vector<std::uint8_t> data;
        winreg::DWORD type = 0;
        for (long i = 0; i < n; ++i) winreg::RegQueryValueEx(key, "valor" + std::to_string(i), &type, data);
        winreg::RegCloseKey(key);
        benchmark::DoNotOptimize(data);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(RegReadKeyOfValues)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
