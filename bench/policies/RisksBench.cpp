// The insured-risk window on a fleet term of 1,000 vehicles: filling its list, and opening the window
// until the default vehicle is shown.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/risks/frmRisco.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int Links = 1000;

struct Fleet
{
    policies::testing::ConnectedComponent component{"bench"};
    long term = 0;

    Fleet()
    {
        db::Connection& cn = component.database.Connection();
        cn.BeginTrans("bench");
        cn.Execute("SET IDENTITY_INSERT tbContactos ON");
        cn.Execute("INSERT INTO tbContactos (contacto_id, nome_union, genero_id) VALUES (1, 'Transportes', 2)");
        cn.Execute("SET IDENTITY_INSERT tbContactos OFF");
        cn.Execute("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, tipo_id, nvigor) VALUES "
                   "(1, 301, 'FROTA-1', 1, 0)");
        cn.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id");
        term = 1;
        for (int i = 0; i < Links; ++i) {
            const std::string n = std::to_string(i);
            cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_Automovel (matricula, modelo, valor_seguro, descrit) "
                       "VALUES ('" +
                       n + "-AA-00', 'Actros', 85000, 'Mercedes Actros (" + n + "-AA-00)')");
            cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, capital, "
                       "predefinido, excluido) VALUES (1, 1, (SELECT MAX(bem_id) FROM tbClientes_Rarireze_Bem_Automovel), "
                       "'Mercedes Actros (" +
                       n + "-AA-00)', 85000.5, " + (i == 500 ? "1" : "0") + ", " + (i % 10 ? "0" : "1") + ")");
        }
        cn.CommitTrans();
        component.GrantContract(term);
    }
};

Fleet& TheFleet()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static Fleet fleet;
    return fleet;
}

std::shared_ptr<policies::frmRisco> Window(const Fleet& fleet)
{
    auto w = std::make_shared<policies::frmRisco>();
    w->Apolice_ID = fleet.term;
    w->Apolice_Main_ID = fleet.term;
    w->Contacto_ID = 1;
    return w;
}

void BM_FillBens1000(benchmark::State& state)
{
    Fleet& fleet = TheFleet();
    ui::testkit::PromptScript prompts;
    auto w = Window(fleet);
    w->Show(ui::vbModeless);
    for (auto _ : state) {
        w->Fill_Bens(0);
        if (w->ListView4.ListItems().Count() != Links) state.SkipWithError("not every link listed");
    }
    ui::Unload(*w);
}
BENCHMARK(BM_FillBens1000)->Unit(benchmark::kMillisecond);

void BM_OpenFleetTerm(benchmark::State& state)
{
    Fleet& fleet = TheFleet();
    ui::testkit::PromptScript prompts;
    for (auto _ : state) {
        auto w = Window(fleet);
        w->Show(ui::vbModeless);
        if (w->CurrentKind != 1 || w->ListView4.ListItems().Count() != Links) state.SkipWithError("not shown");
        state.PauseTiming();
        ui::Unload(*w);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFleetTerm)->Unit(benchmark::kMillisecond);

} // namespace
