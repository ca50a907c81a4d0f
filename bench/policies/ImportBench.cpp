// A file of insurer receipts fed to the import as a host feeds it: a "Rarireze_Lumn.Recibo" filled
// per record and imported by name on "Rarireze_Lumn.Recibos". The book: 10,000 contracts over 5
// insurers, each with one annual term for 2026 collected at the brokerage. The file: about 80 % new
// premium receipts, 10 % new refunds, 5 % corrections of receipts stored earlier in the file (half
// of them refunds with a changed total), 5 % new premiums carrying a return or a collection at the
// brokerage, 1 % beyond their contract's last term (a silent renewal); every tenth asks for a first
// collection notice. Each record is one unit of work, committed at its end, on the catalog as the
// desktop opens it. Afterwards every ledger entry must balance and every contact's current-account
// totals must equal the sum of its movements. The argument is the number of records (50,000 for
// the full file). Target: the full file under 60 s.
//
// The book is made on the first run in <build>/bench-data/ and made again when the schema or the
// generator changes; each run imports into a copy of it.
#include "bench/common/KeptData.h"
#include "bench/policies/ImportBook.h"
#include "db/ServerSetup.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "policies/classes/Classes.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using core::Variant;

constexpr int kContracts = 10000;
constexpr int kInsurers = 5;
// Changes whenever the rows below change.
constexpr const char* GeneratorVersion = "import-10k/1";
constexpr const char* Server = "BenchImport";
constexpr const char* CatalogName = "Lumeno";
constexpr const char* Password = "bench-pw";
constexpr const char* User = "bench";

// The insurers, the brokerage, one client holding every contract, and the importing user.
void Generate()
{
    db::Connection cn;
    cn.Open(dbschema::ConnectionStringFor(Server, CatalogName, "sa", Password));
    benchimport::FillBook(cn, kContracts, kInsurers, User);
    cn.Close();
}

struct Book
{
    std::string connectionString;
    long insurers[kInsurers] = {}; // their contacts, by the contracts' c % 5
};

// A copy of the kept book in a home of its own, the component connected to it.
Book OpenBook()
{
    const fs::path data = LUMENO_BENCH_DATA;
    const fs::path kept = data / "import-home";
    const fs::path run = data / "import-run";
    setenv("LUMENO_HOME", kept.c_str(), 1);
    benchdata::KeepMade(data / "import.stamp", benchdata::Stamp(GeneratorVersion), kept, [&] {
        std::fprintf(stderr, "bench-data: building %d contracts in %s\n", kContracts, data.c_str());
        fs::remove_all(kept);
        fs::create_directories(kept);
        dbschema::CreateServer(Server, {CatalogName}, "sa", Password);
        Generate();
    });
    fs::remove_all(run);
    fs::copy(kept, run, fs::copy_options::recursive);
    setenv("LUMENO_HOME", run.c_str(), 1);
    Book book;
    book.connectionString = dbschema::ConnectionStringFor(Server, CatalogName, "sa", Password);
    db::Connection cn;
    cn.Open(book.connectionString);
    db::Recordset rs(cn, "SELECT contacto_id FROM tbSeguradoras ORDER BY seguradora_id");
    for (int i = 0; i < kInsurers && !rs.EOF(); ++i, rs.MoveNext()) book.insurers[i] = core::CLng(rs.Fields()[0].Value());
    policies::testing::ResetComponent();
    policies::testing::ConnectComponent(book.connectionString, User);
    return book;
}

class InProcessClasses : public com::ClassRegistrar
{
public:
    InProcessClasses() { policies::RegisterClasses(*this); }
    void Register(const com::ClassInfo& info) override { com::RegisterClass(info); }
};

struct Record
{
    long tipo = 1;
    int number = 0;   // "R-number", on contract (number * 7919) % 10,000
    int year = 2026;  // of its period
    long total = 100; // premium total
    bool collected = false, returned = false, notice = false;
};

Variant Filled(const Book& book, const Record& rec)
{
    const int c = (rec.number * 7919) % kContracts;
    const int month = 1 + rec.number % 12;
    Variant r(com::CreateObject("Rarireze_Lumn.Recibo"));
    const auto let = [&](const char* name, const Variant& value) { com::CallByName(r, name, com::vbLet, value); };
    let("Tipo", rec.tipo);
    let("Seguradora_ID", book.insurers[c % kInsurers]);
    let("Apolice_No", "AU-" + std::to_string(c));
    let("Recibo_No", "R-" + std::to_string(rec.number));
    let("Data_Emissao", core::DateSerial(rec.year, month, 1));
    let("Data_Vencimento", core::DateSerial(rec.year, month, 1));
    let("Data_Inicio", core::DateSerial(rec.year, month, 1));
    let("Data_Fim", core::DateSerial(rec.year, month, 28));
    let("Premio_Simples", core::Currency(rec.total * 8 / 10));
    let("Premio_comercial", core::Currency(rec.total * 9 / 10));
    let("Premio_total", core::Currency(rec.total));
    let("Comissao", core::Currency(rec.total * 12 / 100));
    if (rec.returned) {
        let("Data_Devolucao", core::DateSerial(rec.year, month, 15));
        let("Motivo_Devolucao", "Falta de pagamento");
    }
    if (rec.collected) {
        let("Data_Cobranca", core::DateSerial(rec.year, month, 15));
        let("PP_Valor", core::Currency(rec.total));
    }
    let("Aviso_Cobranca", rec.notice);
    return r;
}

// Entries whose debits and credits differ, and contacts whose totals are not the sum of their
// movements.
long Unbalanced(db::Connection& cn)
{
    const auto count = [&](const std::string& sql) {
        db::Recordset rs(cn, sql);
        return core::CLng(rs.Fields()[0].Value());
    };
    return count("SELECT COUNT(*) FROM (SELECT lancamento_id FROM tbPOC_Lancamentos_Details GROUP BY lancamento_id "
                 "HAVING SUM(debito) <> SUM(credito)) d") +
           count("SELECT COUNT(*) FROM tbContactos_Totais_Acumulados t WHERE tdebitos <> (SELECT COALESCE(SUM(debito), "
                 "0) FROM tbContactos_ContasCorrentes c WHERE c.contacto_id = t.contacto_id) OR tcreditos <> (SELECT "
                 "COALESCE(SUM(credito), 0) FROM tbContactos_ContasCorrentes c WHERE c.contacto_id = t.contacto_id)");
}

void BM_ImportarFicheiro(benchmark::State& state)
{
    static InProcessClasses classes;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const Book book = OpenBook();
    const int records = static_cast<int>(state.range(0));
    Variant recibos(com::CreateObject("Rarireze_Lumn.Recibos"));
    // AllowUpdate, TipoBasedOnSignal, AutoRenew, AllowAdivinhaDatasPeriodo,
    // AllowToFindApoliceInMultiSeguradora, AutoVencimento30Dias.
    Variant yes(true), no(false);
    for (auto _ : state) {
        std::vector<int> premiums, refunds;
        for (int n = 0; n < records; ++n) {
            const int kind = n % 100;
            Record rec;
            rec.number = n;
            if (kind >= 90 && kind < 95 && !premiums.empty() && !refunds.empty()) {
                // A receipt stored earlier in the file comes again with a changed total.
                const bool refund = kind % 2 == 1;
                const std::vector<int>& stored = refund ? refunds : premiums;
                rec.number = stored[(n / 100) % stored.size()];
                rec.tipo = refund ? 3 : 1;
                rec.total = 110;
            } else if (kind >= 80 && kind < 90) {
                rec.tipo = 3;
            } else {
                rec.collected = kind >= 95 && kind < 98;
                rec.returned = kind >= 98;
                if (kind == 50) rec.year = 2027;
            }
            rec.notice = n % 10 == 0;
            Variant record = Filled(book, rec), warnings, flags(0L), flagsString(0L);
            const Variant result = com::CallByName(recibos, "Importar", com::vbMethod, record, yes, no, yes, no, no, no,
                                                   warnings, flags, flagsString);
            if (!core::CStr(result).empty()) {
                state.SkipWithError(("R-" + std::to_string(rec.number) + ": " + core::CStr(result)).c_str());
                return;
            }
            if (rec.number == n && rec.year == 2026 && !rec.returned) (rec.tipo == 3 ? refunds : premiums).push_back(n);
        }
    }
    db::Connection cn;
    cn.Open(book.connectionString);
    const long unbalanced = Unbalanced(cn);
    db::Recordset terms(cn, "SELECT COUNT(*) FROM tbClientes_Rarireze");
    if (unbalanced != 0) state.SkipWithError((std::to_string(unbalanced) + " entries or contacts out of balance").c_str());
    state.counters["records"] = records;
    state.counters["renewals"] = core::CDbl(terms.Fields()[0].Value()) - kContracts;
    state.counters["ms_per_record"] = benchmark::Counter(records, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportarFicheiro)->Arg(2000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
