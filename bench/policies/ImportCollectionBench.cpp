// 10,000 collections at the insurer, one per line of a statement, on a catalog of 100,000 premium
// receipts over 100 terms of 5 insurers: each finds its receipt by number within its insurer, checks
// it, moves its receivable with two legs, drops its planned instalment and records the collection.
// Run 0: the calls write into one batch, committed by the last (Flags 1023), as a host feeds a file.
// Run 1: each call commits its own work, as the desktop's statement runs them.
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/import/ImportCobrancaCompanhia.h"
#include "policies/import/ImportFrame.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kReceipts = 100000;
constexpr int kCollections = 10000;
constexpr int kInsurers = 5;

struct Catalog
{
    policies::testing::ConnectedComponent component{"bench"};
    long insurers[kInsurers] = {};

    long Contact(const std::string& table, const std::string& key, long value, const std::string& name)
    {
        const long id = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('" + name + "')");
        component.Execute("INSERT INTO " + table + " (contacto_id, " + key + ") VALUES (" + std::to_string(id) + ", " +
                          std::to_string(value) + ")");
        return id;
    }

    Catalog()
    {
        const long client = Contact("tbClientes", "cliente_id", 1, "Cliente");
        Contact("tbEmpresas", "empresa_id", 1, "Mediadora");
        for (int i = 0; i < kInsurers; ++i)
            insurers[i] = Contact("tbSeguradoras", "seguradora_id", 10 + i, "Seguradora " + std::to_string(i));
        db::Connection& cn = component.database.Connection();
        cn.BeginTrans("bench");
        // Term t belongs to insurer t % 5.
        for (int t = 0; t < 100; ++t)
            cn.Execute("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, apolice_no_converted, "
                       "tipo_id, nvigor, data_inicio, data_termo) VALUES (" +
                       std::to_string(client) + ", " + std::to_string(insurers[t % kInsurers]) + ", 'AU-" +
                       std::to_string(t) + "', 'AU" + std::to_string(t) + "', 1, 0, '2026-01-01', '2026-12-31')");
        cn.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id");
        cn.Execute("CREATE TABLE tbBenchDigitos (n int NOT NULL)");
        for (int d = 0; d < 10; ++d)
            cn.Execute("INSERT INTO tbBenchDigitos (n) VALUES (" + std::to_string(d) + ")");
        // Receipt k (0 to 99,999) is "R-k" of term k % 100 + 1.
        cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, "
                   "tipo_id, premio_total, p_directo, pp_valor, pcontas) "
                   "SELECT (k % 100) + 1, " +
                   std::to_string(client) +
                   ", 'R-' + CAST(k AS varchar(10)), 'R' + CAST(k AS varchar(10)), 1, 100, 0, 0, 0 FROM (SELECT "
                   "a.n * 10000 + b.n * 1000 + c.n * 100 + d.n * 10 + e.n AS k FROM tbBenchDigitos a, tbBenchDigitos "
                   "b, tbBenchDigitos c, tbBenchDigitos d, tbBenchDigitos e) x");
        cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) SELECT recibo_id, "
                   "premio_total, 0 FROM tbClientes_Rarireze_Recibos");
        cn.CommitTrans();
    }
};

void BM_CobrancasCompanhia(benchmark::State& state)
{
    static Catalog catalog;
    static int next = 0;
    const bool eachCommits = state.range(0) != 0;
    for (auto _ : state) {
        for (int i = 0; i < kCollections; ++i, next += 7) {
            const int k = next % kReceipts;
            long id = 0;
            std::string warning;
            const std::string result = policies::modImport::ImportarCobrancaCompanhia(
                "R-" + std::to_string(k), core::DateSerial(2026, 3, 2), "DOC-" + std::to_string(k), id, {},
                catalog.insurers[(k % 100) % kInsurers],
                eachCommits || i + 1 == kCollections ? policies::modImport::FlagsCommit : 0, warning);
            if (!result.empty() || !warning.empty()) {
                state.SkipWithError((result + warning).c_str());
                return;
            }
        }
    }
    state.counters["collections"] = kCollections;
}
// Each run collects receipts not collected before: one run.
BENCHMARK(BM_CobrancasCompanhia)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
