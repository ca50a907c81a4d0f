// The coverages tab of a term on a branch of 1,000 catalogue coverages in 60 groups, 300 of them
// saved for the term: Fill_Coberturas builds the tree and its hidden list and applies the saved rows.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/policy_window/frmApolice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int Groups = 60;
constexpr int Coverages = 1000;
constexpr int SavedRows = 300;

struct Catalog
{
    policies::testing::ConnectedComponent component{"bench"};
    long ramo = 0, term = 0;

    Catalog()
    {
        db::Connection& cn = component.database.Connection();
        const long generic = component.Insert("INSERT INTO tbRamos (descrit) VALUES ('Automóvel')");
        ramo = component.Insert("INSERT INTO tbSeguradoras_Ramos (seguradora_id, ramo_descrit_id) VALUES (1, " +
                                std::to_string(generic) + ")");
        term = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, ramo_id, apolice_no) "
                                "VALUES (1, 1, " + std::to_string(ramo) + ", 'AU-1')");
        cn.BeginTrans("bench");
        const auto row = [&](int id, const std::string& parent, int n) {
            cn.Execute("INSERT INTO tbCoberturas (cobertura_id, depende_id, ramo_descrit_id, code, descrit, valor, "
                       "texto, expand, obrigatoria, propriedade, taxa, franquia, copagamento, premio_fixo) VALUES (" +
                       std::to_string(id) + ", " + parent + ", " + std::to_string(generic) + ", 'C" +
                       std::to_string(id) + "', 'Cobertura " + std::to_string(id) + "', " +
                       std::to_string(n % 3 != 0) + ", " + std::to_string(n % 3 == 0) + ", " + std::to_string(n % 7 == 0) +
                       ", " + std::to_string(n % 11 == 0) + ", 0, 1, 1, 0, 0)");
        };
        for (int g = 1; g <= Groups; ++g)
            row(g, "NULL", g);
        for (int c = 0; c < Coverages; ++c)
            row(1000 + c, std::to_string(1 + c % Groups), c);
        for (int s = 0; s < SavedRows; ++s)
            cn.Execute("INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, texto, taxa, "
                       "franquia, obs) VALUES (" +
                       std::to_string(term) + ", " + std::to_string(1000 + s * 3) + ", " + std::to_string(100 + s) +
                       ".5, 'texto', 0.01, 0.02, 'nota')");
        cn.CommitTrans();
    }
};

Catalog& TheCatalog()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static Catalog catalog;
    return catalog;
}

void BM_FillCoberturas1000(benchmark::State& state)
{
    Catalog& catalog = TheCatalog();
    ui::testkit::PromptScript prompts;
    auto window = std::make_shared<policies::frmApolice>();
    window->Apolice_ID = catalog.term;
    window->CoverageLoader = nullptr;
    window->FXRamo_id.AddItem("Automóvel");
    window->FXRamo_id.SetItemData(0, catalog.ramo);
    window->FXRamo_id.SetListIndex(0);
    for (auto _ : state) {
        window->Fill_Coberturas(0);
        if (window->TreeView1.Nodes().Count() != Groups + Coverages) state.SkipWithError("not every coverage loaded");
    }
    int checked = 0;
    for (int i = 1; i <= window->TreeView1.Nodes().Count(); ++i)
        checked += window->TreeView1.Nodes()(i).Checked();
    if (checked < SavedRows) state.SkipWithError("saved rows not applied");
    window->AbortExit = true;
}
BENCHMARK(BM_FillCoberturas1000)->Unit(benchmark::kMillisecond);

} // namespace
