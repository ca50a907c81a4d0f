// A file of insurer receipts imported as the desktop's import window does it: read a line at a time
// (ImportFileReader), each line a "Rarireze_Lumn.Recibo" filled by its fields' names and imported by
// name on "Rarireze_Lumn.Recibos", each one its own unit of work. The book: 1,000 contracts over 5
// insurers, one annual term for 2026 each; the file: new premium receipts spread over them (about
// 130 bytes a line, so 700,000 lines make a file of about 90 MB). The argument is the number of
// lines. Printed: the time, the time per line and the process's peak memory. Target: the time grows
// with the lines (the same time per line at 10,000 as at 700,000) and the peak stays under 1 GB.
#include "bench/policies/ImportBook.h"
#include "db/ServerSetup.h"
#include "host/ImportFile.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/classes/Classes.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using core::Variant;

constexpr int kContracts = 1000;
constexpr int kInsurers = 5;
constexpr const char* CatalogName = "Lumeno";
constexpr const char* Password = "bench-pw";
constexpr const char* User = "bench";

// A new book in a home of its own, the component connected to it; the insurers' contacts. Each case
// takes a home and a server folder of its own, named by its full path: the import keeps its
// connection for the process while the connection string stays the same, so a book made again
// under the same string would leave the import writing to the one before.
std::vector<long> NewBook(const fs::path& home)
{
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("LUMENO_HOME", home.c_str(), 1);
    const std::string server = (home / "servidor").string();
    dbschema::CreateServer(server, {CatalogName}, "sa", Password);
    const std::string connectionString = dbschema::ConnectionStringFor(server, CatalogName, "sa", Password);
    db::Connection cn;
    cn.Open(connectionString);
    const std::vector<long> insurers = benchimport::FillBook(cn, kContracts, kInsurers, User);
    cn.Close();
    policies::testing::ResetComponent();
    policies::testing::ConnectComponent(connectionString, User);
    return insurers;
}

// The file: line n is receipt R-n of contract (n * 7919) % 1,000, for one month of 2026.
void WriteFile(const fs::path& path, int lines, const std::vector<long>& insurers)
{
    std::ofstream out(path, std::ios::binary);
    out << "Tipo;Seguradora_ID;Apolice_No;Recibo_No;Data_Emissao;Data_Vencimento;Data_Inicio;Data_Fim;"
           "Premio_Simples;Premio_comercial;Premio_total;Comissao_m_Perc;Motivo\n";
    char date[16];
    for (int n = 0; n < lines; ++n) {
        const int c = static_cast<int>((static_cast<long long>(n) * 7919) % kContracts);
        const int month = 1 + n % 12;
        std::snprintf(date, sizeof date, "%02d-2026", month);
        out << "1;" << insurers[c % kInsurers] << ";AU-" << c << ";R-" << n << ";01-" << date << ";01-" << date
            << ";01-" << date << ";28-" << date << ";80,00;90,00;100,00;8;Fracção mensal de " << date << "\n";
    }
}

class InProcessClasses : public com::ClassRegistrar
{
public:
    InProcessClasses() { policies::RegisterClasses(*this); }
    void Register(const com::ClassInfo& info) override { com::RegisterClass(info); }
};

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ImportarFicheiroGrande(benchmark::State& state)
{
    static InProcessClasses classes;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int lines = static_cast<int>(state.range(0));
    const fs::path data = fs::path(LUMENO_BENCH_DATA) / "import-file";
    static int run = 0;
    const fs::path home = data / ("home-" + std::to_string(++run));
    const std::vector<long> insurers = NewBook(home);
    const fs::path file = data / "recibos.csv";
    WriteFile(file, lines, insurers);
    Variant recibos(com::CreateObject("Rarireze_Lumn.Recibos"));
    Variant model(com::CreateObject("Rarireze_Lumn.Recibo"));
    const host::RecordFields fields = host::FieldsOf(model);
    // AllowUpdate, TipoBasedOnSignal, AutoRenew, AllowAdivinhaDatasPeriodo,
    // AllowToFindApoliceInMultiSeguradora, AutoVencimento30Dias, as the window's defaults.
    Variant no(false), yes(true);
    long imported = 0;
    for (auto _ : state) {
        host::ImportFileReader reader(fields);
        if (!reader.Open(file.string())) {
            state.SkipWithError(reader.Error().c_str());
            return;
        }
        for (host::ImportFileLine line; reader.Next(line);) {
            if (!line.error.empty()) {
                state.SkipWithError(("line " + std::to_string(line.line) + ": " + line.error).c_str());
                return;
            }
            Variant record(com::CreateObject("Rarireze_Lumn.Recibo"));
            for (const auto& [name, value] : line.values) {
                Variant v = value;
                com::CallByName(record, name, com::vbLet, v);
            }
            Variant warnings = std::string(), flags(0L), flagsString(0L);
            const std::string result = core::CStr(com::CallByName(recibos, "Importar", com::vbMethod, record, no, no,
                                                                  yes, no, no, no, warnings, flags, flagsString));
            if (!result.empty()) {
                state.SkipWithError(("line " + std::to_string(line.line) + ": " + result).c_str());
                return;
            }
            ++imported;
        }
    }
    state.counters["lines"] = lines;
    state.counters["ms_per_line"] =
        benchmark::Counter(static_cast<double>(imported), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = PeakMegabytes();
    std::fprintf(stderr, "import-file: %d lines, peak memory %.0f MB\n", lines, PeakMegabytes());
    fs::remove(file);
    fs::remove_all(home);
}
BENCHMARK(BM_ImportarFicheiroGrande)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(700000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
