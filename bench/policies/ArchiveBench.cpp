// Filing a scan into a contact folder that already holds scan.pdf, scan_1.pdf … scan_9999.pdf: the
// free name, the copy, the archive row and its link, against the copy of the same file alone.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/winreg/testing/TempHome.h"
#include "policies/documents/logic/ArchiveFiling.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace policies::ArchiveFiling;

namespace {

constexpr int Taken = 10000;
constexpr long Contacto = 7;

struct Folder
{
    winreg::TempHome home;
    policies::testing::ConnectedComponent component{"bench"};
    std::string root = home.Path() + "/Arquivo";
    std::string source = home.Path() + "/in/scan.pdf";
    long term = 0;

    Folder()
    {
        const std::string folder = ContactFolder(root, Contacto) + "/";
        fs::create_directories(folder);
        for (int i = 0; i < Taken; ++i)
            std::ofstream(folder + (i == 0 ? "scan.pdf" : "scan_" + std::to_string(i) + ".pdf")) << "%PDF";
        fs::create_directories(home.Path() + "/in");
        // A page of a scan: the copy stays a small share of what is measured.
        std::ofstream(source) << std::string(64 * 1024, 'x');
        term = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, apolice_no) VALUES (7, 'ARQ-1')");
    }
};

Folder& TheFolder()
{
    static auto folder = std::make_unique<Folder>();
    return *folder;
}

void BM_FileAmongTenThousand(benchmark::State& state)
{
    Folder& f = TheFolder();
    db::Connection& cn = f.component.database.Connection();
    Filing filing;
    filing.root = f.root;
    filing.contactoId = Contacto;
    filing.source = f.source;
    filing.mode = FilingMode::Copy;
    filing.tipoId = 1;
    filing.createdBy = "bench";
    filing.descrit = "Condições Particulares";
    filing.link = [&](db::Connection& c, long docId) {
        c.Execute("UPDATE tbClientes_Rarireze SET cond_doc_id = " + std::to_string(docId) +
                  " WHERE apolice_id = " + std::to_string(f.term));
    };
    for (auto _ : state) {
        const Filed filed = File(cn, filing);
        state.PauseTiming();
        if (filed.outcome != Filed::Done || filed.storedName != "scan_10000.pdf") {
            state.SkipWithError(("not filed under the first free name: " + filed.storedName + " " +
                                 filed.description)
                                    .c_str());
            break;
        }
        // The folder back at its 10,000 files for the next turn.
        fs::remove(filed.folder + filed.storedName);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FileAmongTenThousand)->Unit(benchmark::kMillisecond);

// The copy alone, into the same folder: what the filing takes beyond it is the difference.
void BM_CopyAlone(benchmark::State& state)
{
    Folder& f = TheFolder();
    const std::string target = ContactFolder(f.root, Contacto) + "/copia.pdf";
    for (auto _ : state) {
        fs::copy_file(f.source, target, fs::copy_options::overwrite_existing);
        state.PauseTiming();
        fs::remove(target);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyAlone)->Unit(benchmark::kMillisecond);

} // namespace
