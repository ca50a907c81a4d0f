// The insured-risk window on a fleet term of 1,000 vehicles: filling its list, and opening the window
// until the default vehicle is shown; on a catalog of 10,000 insured objects, showing another object
// of the same kind and the first show of a kind with its lookups.
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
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

// Term 1 of the holder, contract of its own; inside the caller's transaction.
long HolderTerm(db::Connection& cn, const std::string& number)
{
    cn.Execute("SET IDENTITY_INSERT tbContactos ON");
    cn.Execute("INSERT INTO tbContactos (contacto_id, nome_union, genero_id) VALUES (1, 'Transportes', 2)");
    cn.Execute("SET IDENTITY_INSERT tbContactos OFF");
    cn.Execute("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, tipo_id, nvigor) VALUES "
               "(1, 301, '" +
               number + "', 1, 0)");
    cn.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id");
    return 1;
}

struct Fleet
{
    policies::testing::ConnectedComponent component{"bench"};
    long term = 0;

    Fleet()
    {
        db::Connection& cn = component.database.Connection();
        cn.BeginTrans("bench");
        term = HolderTerm(cn, "FROTA-1");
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

constexpr int CatalogObjects = 10000;

// 10,000 vehicles, two of them on the term shown, and the vehicles' lookups.
struct Catalog
{
    policies::testing::ConnectedComponent component{"bench"};
    long term = 0;

    Catalog()
    {
        db::Connection& cn = component.database.Connection();
        cn.BeginTrans("bench");
        term = HolderTerm(cn, "CAT-1");
        for (int i = 0; i < 30; ++i) {
            const std::string n = std::to_string(i);
            cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_Automovel_Marcas (descrit) VALUES ('Marca " + n + "')");
            cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_Automovel_Tipos (descrit) VALUES ('Tipo " + n + "')");
            cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_Automovel_Subtipos (tipo_id, descrit) VALUES (" +
                       std::to_string(i % 5 + 1) + ", 'Subtipo " + n + "')");
        }
        for (int i = 0; i < 5; ++i)
            cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_Automovel_Combustivel (descrit) VALUES ('C" + std::to_string(i) +
                       "')");
        for (int i = 1; i <= 12; ++i)
            cn.Execute("INSERT INTO tbMeses (descrit) VALUES ('M" + std::to_string(i) + "')");
        for (int i = 0; i < CatalogObjects; ++i) {
            const std::string n = std::to_string(i);
            cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_Automovel (matricula, modelo, marca_id, tipo_id, subtipo_id, "
                       "mes_id, combustivel_id, valor_seguro, descrit, obs) VALUES ('" +
                       n + "-ZZ-00', 'Modelo', " + std::to_string(i % 30 + 1) + ", 1, 1, 3, 2, 15000, 'Viatura " + n +
                       "', 'Notas')");
        }
        for (int bem : {CatalogObjects / 2, CatalogObjects / 2 + 1})
            cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, capital, "
                       "predefinido, data) VALUES (1, 1, " +
                       std::to_string(bem) + ", 'Viatura', 15000, " + (bem == CatalogObjects / 2 ? "1" : "0") +
                       ", '2025-01-01')");
        cn.CommitTrans();
        component.GrantContract(term);
    }
};

Catalog& TheCatalog()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static Catalog catalog;
    return catalog;
}

std::shared_ptr<policies::frmRisco> CatalogWindow(const Catalog& catalog)
{
    auto w = std::make_shared<policies::frmRisco>();
    w->Apolice_ID = w->Apolice_Main_ID = catalog.term;
    w->Contacto_ID = 1;
    w->Show(ui::vbModeless);
    return w;
}

void BM_ShowAnotherOfTheKind(benchmark::State& state)
{
    Catalog& catalog = TheCatalog();
    ui::testkit::PromptScript prompts;
    auto w = CatalogWindow(catalog);
    auto& items = w->ListView4.ListItems();
    int next = 1;
    for (auto _ : state) {
        next = 3 - next;
        items(next).SetSelected(true);
        w->ShowBem(core::CLng(core::Variant(items(next).Tag())), 1);
        if (w->CurrentKind != 1 || w->Changed()) state.SkipWithError("not shown");
    }
    ui::Unload(*w);
}
BENCHMARK(BM_ShowAnotherOfTheKind)->Unit(benchmark::kMillisecond);

void BM_FirstShowOfAKind(benchmark::State& state)
{
    Catalog& catalog = TheCatalog();
    ui::testkit::PromptScript prompts;
    auto w = CatalogWindow(catalog);
    auto& items = w->ListView4.ListItems();
    for (auto _ : state) {
        state.PauseTiming();
        // As in a window that has not shown a vehicle yet: the lookup lists are empty.
        for (const char* combo : {"FX1Marca_id", "FX1Combustivel_id", "FX1Mes_id", "FX1Tipo_id", "FX1Subtipo_id"})
            dynamic_cast<ui::ComboBox&>(*w->PanelControl(combo)).Clear();
        items(2).SetSelected(true);
        state.ResumeTiming();
        w->ShowBem(core::CLng(core::Variant(items(2).Tag())), 1);
        if (dynamic_cast<ui::ComboBox&>(*w->PanelControl("FX1Marca_id")).ListCount() != 30)
            state.SkipWithError("lookups not filled");
    }
    ui::Unload(*w);
}
BENCHMARK(BM_FirstShowOfAKind)->Unit(benchmark::kMillisecond);

// One full resize pass of the insured-risk window (every anchored control and column, offscreen),
// alternating between two sizes so that each pass moves everything.
void BM_ResizePass(benchmark::State& state)
{
    Fleet& fleet = TheFleet();
    ui::testkit::PromptScript prompts;
    auto w = Window(fleet);
    w->Show(ui::vbModeless);
    const double width = w->Width(), height = w->Height();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        w->Move(w->Left(), w->Top(), width + (wide ? 900 : 0), height + (wide ? 450 : 0));
    }
    ui::Unload(*w);
}
BENCHMARK(BM_ResizePass)->Unit(benchmark::kMillisecond);

} // namespace
