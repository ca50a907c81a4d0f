// The new-contract wizard's client search on a catalog of 100,000 clients: leaving the search box
// with a text that 2,000 of them match, which are all listed.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/lifecycle/frmApoliceNova.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int Clients = 100000;
// One client in fifty holds the searched words in its name.
constexpr int Every = 50;

struct Catalog
{
    policies::testing::ConnectedComponent component{"bench"};

    Catalog()
    {
        db::Connection& cn = component.database.Connection();
        cn.BeginTrans("bench");
        cn.Execute("SET IDENTITY_INSERT tbContactos ON");
        for (int i = 1; i <= Clients; ++i) {
            const std::string id = std::to_string(1000 + i);
            const std::string nome = i % Every == 0 ? "Ana Costa Ribeiro " + id : "Rui Pereira Lopes " + id;
            cn.Execute("INSERT INTO tbContactos (contacto_id, nome_union, genero_id, nif, chave) VALUES (" + id + ", '" +
                       nome + "', 1, '2" + std::to_string(10000000 + i) + "', 'K" + id + "')");
            cn.Execute("INSERT INTO tbClientes (contacto_id, no_cliente) VALUES (" + id + ", 'C-" + id + "')");
        }
        cn.Execute("SET IDENTITY_INSERT tbContactos OFF");
        cn.CommitTrans();
    }
};

Catalog& TheCatalog()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static Catalog catalog;
    return catalog;
}

void BM_LeaveSearchBox2000Of100000(benchmark::State& state)
{
    TheCatalog();
    ui::testkit::PromptScript prompts;
    auto wizard = std::make_shared<policies::frmApoliceNova>();
    wizard->Show(ui::vbModeless, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        ui::testkit::FocusTo(wizard->FXCliente_ID);
        wizard->FXCliente_ID.SetText("ana costa");
        state.ResumeTiming();
        ui::testkit::FocusTo(wizard->FXSeguradora_ID);
        if (wizard->ListView1.ListItems().Count() != Clients / Every) state.SkipWithError("not every match listed");
    }
    ui::Unload(*wizard);
}
BENCHMARK(BM_LeaveSearchBox2000Of100000)->Unit(benchmark::kMillisecond);

} // namespace
