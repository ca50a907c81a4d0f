// The collection window opened on a premium receipt collected by the brokerage whose plan has twelve
// rows, one of them paid: loading its modes, the receipt, the route and the plan's locks. A premium
// has no cash boxes, so the accounting link is not asked. And a plan field left changed: a down payment
// and twelve monthly rows generated, stored, reloaded and listed.
#include "platform/ui/Form.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/payments/frmPlanoPag.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Catalog
{
    policies::testing::ConnectedComponent component{"bench"};
    long recibo = 0;
    long unpaid = 0;

    Catalog()
    {
        for (const char* mode : {"Numerário", "Multibanco", "Cheque", "Transferência bancária", "Débito directo"})
            component.Execute(std::string("INSERT INTO tbModos_Pagamento (descrit) VALUES ('") + mode + "')");
        recibo = component.Insert(
            "INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, recibo_no, contacto_id, premio_total, p_directo, "
            "p_pagamentos, pp_valor, pp_num, pp_prestacao_min, pp_data_inicio, pp_entrada, pp_modo_pag) VALUES "
            "(1, '2026000900', 7, 1200, 0, 1, 1200, 12, 100, '2026-01-01', 0, 2)");
        for (int n = 0; n < 12; ++n)
            component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, valor, pago, "
                              "data, modo_pag_id) VALUES (" +
                              std::to_string(recibo) + ", 7, 100, " + (n == 0 ? "100" : "0") + ", '2026-" +
                              (n < 9 ? "0" : "") + std::to_string(n + 1) + "-01', 2)");
        unpaid = component.Insert(
            "INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, recibo_no, contacto_id, premio_total, p_directo, "
            "p_pagamentos, pp_valor, pp_num, pp_prestacao_min, pp_data_inicio, pp_entrada, pp_modo_pag) VALUES "
            "(1, '2026000901', 7, 1300, 0, 1, 1300, 12, 100, '2026-01-01', 100, 2)");
    }
};

Catalog& TheCatalog()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static Catalog catalog;
    return catalog;
}

void BM_OpenCollectionWindowTwelveRows(benchmark::State& state)
{
    Catalog& catalog = TheCatalog();
    ui::testkit::PromptScript prompts;
    for (auto _ : state) {
        auto window = std::make_shared<policies::frmPlanoPag>();
        window->Username = "bench";
        window->Contacto_ID = 7;
        window->Recibo_ID = catalog.recibo;
        window->Seguradora_ID = 101;
        window->Show(ui::vbModeless, nullptr);
        if (!window->Option2.Value() || !window->FXNum.Locked()) state.SkipWithError("not opened on its plan");
        state.PauseTiming();
        // Closed for the host: hidden, then unloaded.
        ui::Unload(*window);
        if (window->IsLoaded()) ui::Unload(*window);
        ui::testkit::ProcessEvents(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenCollectionWindowTwelveRows)->Unit(benchmark::kMillisecond);

void BM_LeaveChangedDownPayment(benchmark::State& state)
{
    Catalog& catalog = TheCatalog();
    ui::testkit::PromptScript prompts;
    auto window = std::make_shared<policies::frmPlanoPag>();
    window->Username = "bench";
    window->Contacto_ID = 7;
    window->Recibo_ID = catalog.unpaid;
    window->Seguradora_ID = 101;
    window->Show(ui::vbModeless, nullptr);
    bool odd = false;
    for (auto _ : state) {
        ui::testkit::FocusTo(window->FXEntrada);
        window->FXEntrada.SetText((odd = !odd) ? "101" : "100");
        ui::testkit::FocusTo(window->FXLiquidar);
        if (window->ListView1.ListItems().Count() != 13) state.SkipWithError("the plan was not generated");
    }
    ui::Unload(*window);
    if (window->IsLoaded()) ui::Unload(*window);
}
BENCHMARK(BM_LeaveChangedDownPayment)->Unit(benchmark::kMillisecond);

} // namespace
