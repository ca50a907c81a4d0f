// The notices window's list on 200,000 notice lines: filling it for one contract of 100, whose 20
// receipts carry 1,000 notices and whose instalments carry 1,000 more.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/documents/frmApoliceAvisos.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int Contracts = 100;
constexpr int ReceiptsPerContract = 20;
constexpr int NoticesPerReceipt = 50; // and as many for the receipt's instalment
constexpr int Batches = 2000;

struct Catalog
{
    policies::testing::ConnectedComponent component{"bench"};

    Catalog()
    {
        db::Connection& cn = component.database.Connection();
        const auto S = [](long v) { return std::to_string(v); };
        cn.BeginTrans("bench");
        for (int b = 0; b < Batches; ++b)
            cn.Execute("INSERT INTO tbMailling (tipo_id, created_date, created_by) VALUES (" + S(1 + b % 2) +
                       ", '2025-" + S(1 + b / 2 % 12) + "-" + S(1 + b / 24 % 28) + "', 'bench')");
        long receipt = 0;
        for (int c = 0; c < Contracts; ++c) {
            cn.Execute("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no) VALUES (1, 301, 'AP-" +
                       S(c) + "')");
            for (int r = 0; r < ReceiptsPerContract; ++r) {
                ++receipt;
                cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, tipo_id, "
                           "premio_total) VALUES (" + S(c + 1) + ", 1, 'R" + S(receipt) + "', 1, 100.5)");
                cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                           S(receipt) + ", 100.5, 0)");
                for (int n = 0; n < NoticesPerReceipt; ++n) {
                    const int b = (n * 2 + r * 7) % Batches;
                    cn.Execute("INSERT INTO tbMailling_Details (lote_id, tipo_id, related_id, mailling_no, "
                               "contacto_id) VALUES (" + S(b + 1) + ", 1, " + S(receipt) + ", " + S(n) + ", 1)");
                    cn.Execute("INSERT INTO tbMailling_Details (lote_id, tipo_id, related_id, mailling_no, "
                               "contacto_id) VALUES (" + S(b + 2) + ", 2, " + S(receipt) + ", " + S(n) + ", 1)");
                }
            }
        }
        cn.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id");
        cn.CommitTrans();
    }
};

Catalog& TheCatalog()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static Catalog catalog;
    return catalog;
}

void BM_FillAvisos2000Of200000(benchmark::State& state)
{
    TheCatalog();
    ui::testkit::PromptScript prompts;
    auto window = std::make_shared<policies::frmApoliceAvisos>();
    window->Apolice_Main_ID = Contracts / 2;
    window->Recibo_ID = (Contracts / 2 - 1) * ReceiptsPerContract + 3;
    for (auto _ : state) {
        window->Fill();
        if (window->ListView1.ListItems().Count() != ReceiptsPerContract * NoticesPerReceipt * 2)
            state.SkipWithError("not every notice listed");
    }
}
BENCHMARK(BM_FillAvisos2000Of200000)->Unit(benchmark::kMillisecond);

} // namespace
