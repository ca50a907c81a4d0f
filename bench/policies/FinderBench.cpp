// The policy finder's lookup on 100,000 terms with 300,000 receipts: the last digits of a policy
// number, and of a receipt number (the exact step misses, the pattern step finds the one term).
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/documents/logic/FinderSearch.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int Terms = 100000;
constexpr int ReceiptsPerTerm = 3;

struct Catalog
{
    policies::testing::ConnectedComponent component{"bench"};

    Catalog()
    {
        db::Connection& cn = component.database.Connection();
        cn.BeginTrans("bench");
        for (int i = 0; i < Terms; ++i) {
            const std::string n = std::to_string(1000000 + i);
            cn.Execute("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, proposta_no, "
                       "data_inicio) VALUES (1, 301, 'AP-" +
                       n + "', 'PR-" + n + "', '20" + std::to_string(10 + i % 15) + "-01-01')");
            for (int r = 0; r < ReceiptsPerTerm; ++r)
                cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, tipo_id, "
                           "premio_total, data_inicio) VALUES (" +
                           std::to_string(i + 1) + ", 1, '" + std::to_string(r + 1) + n + "', 1, 100, '2025-01-01')");
        }
        cn.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id");
        cn.CommitTrans();
    }
};

Catalog& TheCatalog()
{
    static Catalog catalog;
    return catalog;
}

void BM_FinderPolicyNumberEnding(benchmark::State& state)
{
    db::Connection& cn = TheCatalog().component.database.Connection();
    for (auto _ : state) {
        const auto found = policies::finder::Search(cn, policies::finder::Key::Apolice_No, "'54321'", "54321");
        if (!found.found || found.apolice_id != 54322) state.SkipWithError("not the term");
    }
}
BENCHMARK(BM_FinderPolicyNumberEnding)->Unit(benchmark::kMillisecond);

void BM_FinderReceiptNumberEnding(benchmark::State& state)
{
    db::Connection& cn = TheCatalog().component.database.Connection();
    for (auto _ : state) {
        const auto found = policies::finder::Search(cn, policies::finder::Key::Recibo_No, "'1054321'", "1054321");
        if (!found.found || found.apolice_id != 54322 || found.recibo_id == 0) state.SkipWithError("not the receipt");
    }
}
BENCHMARK(BM_FinderReceiptNumberEnding)->Unit(benchmark::kMillisecond);

} // namespace
