// The receipt history of a contract of five annual terms with 5,000 receipts among a catalog of
// 1,000 other contracts: filling it at opening, and each check-box click that fills it again.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/histories/frmHistoricoRecibos.h"
#include "policies/histories/logic/HistoryRows.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int Terms = 5;
constexpr int ReceiptsPerTerm = 1000;
constexpr int OtherContracts = 1000;

struct Catalog
{
    policies::testing::ConnectedComponent component{"bench"};
    long contract = 0;

    void Receipt(db::Connection& cn, long term, int n)
    {
        const std::string month = std::to_string(1 + n % 12);
        const std::string day = std::to_string(1 + n % 28);
        // Kinds and states spread over the filters: premiums, refunds, indemnities, reimbursements,
        // some settled, some collected through the insurer.
        const int tipos[] = {1, 1, 1, 3, 5, 9, 2, 6};
        cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, tipo_id, "
                   "premio_comercial, premio_total, comissao, data_inicio, data_fim, data_emissao, data_vencimento, "
                   "p_directo_efectuado, pcontas) VALUES (" +
                   std::to_string(term) + ", 1, 'R" + std::to_string(term) + "-" + std::to_string(n) + "', " +
                   std::to_string(tipos[n % 8]) + ", 90, 100.5, 9, '2025-" + month + "-01', '2025-" + month +
                   "-28', '2025-" + month + "-" + day + "', '2025-" + month + "-" + day + "', " +
                   (n % 5 == 0 ? "1" : "0") + ", " + (n % 50 == 0 ? "7" : "NULL") + ")");
        if (n % 2)
            cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES "
                       "((SELECT MAX(recibo_id) FROM tbClientes_Rarireze_Recibos), 100.5, " +
                       std::string(n % 4 == 1 ? "100.5" : "0") + ")");
    }

    Catalog()
    {
        db::Connection& cn = component.database.Connection();
        cn.BeginTrans("bench");
        cn.Execute("SET IDENTITY_INSERT tbContactos ON");
        cn.Execute("INSERT INTO tbContactos (contacto_id, nome_union, genero_id) VALUES (1, 'Cliente', 1)");
        cn.Execute("SET IDENTITY_INSERT tbContactos OFF");
        for (int i = 0; i < OtherContracts + Terms; ++i)
            cn.Execute("INSERT INTO tbClientes_Rarireze (contacto_id, apolice_no, tipo_id, nvigor, data_inicio) "
                       "VALUES (1, 'AP-" +
                       std::to_string(i) + "', 1, 0, '2025-01-01')");
        cn.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id");
        contract = OtherContracts + 1;
        cn.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = " + std::to_string(contract) +
                   " WHERE apolice_id > " + std::to_string(OtherContracts));
        for (long term = 1; term <= OtherContracts; ++term)
            for (int n = 0; n < 3; ++n)
                Receipt(cn, term, n);
        for (long term = contract; term < contract + Terms; ++term)
            for (int n = 0; n < ReceiptsPerTerm; ++n)
                Receipt(cn, term, n);
        cn.CommitTrans();
    }
};

Catalog& TheCatalog()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static Catalog catalog;
    return catalog;
}

std::shared_ptr<policies::frmHistoricoRecibos> Opened()
{
    auto history = std::make_shared<policies::frmHistoricoRecibos>();
    history->Apolice_Main_ID = TheCatalog().contract;
    history->Show();
    return history;
}

// The opening setting: receipts in collection, not settled.
void BM_ReceiptHistoryOpening(benchmark::State& state)
{
    ui::testkit::PromptScript prompts;
    auto history = Opened();
    for (auto _ : state) {
        history->Fill_Recibos();
        if (history->ListView1.ListItems().Count() == 0) state.SkipWithError("nothing listed");
    }
    state.counters["rows"] = history->ListView1.ListItems().Count();
    ui::Unload(*history);
}
BENCHMARK(BM_ReceiptHistoryOpening)->Unit(benchmark::kMillisecond);

// Every unsettled receipt of the contract, nearly all 5,000.
void BM_ReceiptHistoryEveryUnsettled(benchmark::State& state)
{
    ui::testkit::PromptScript prompts;
    auto history = Opened();
    ui::testkit::Click(history->Check_Recibos_Cobrados);
    for (auto _ : state)
        history->Fill_Recibos();
    state.counters["rows"] = history->ListView1.ListItems().Count();
    ui::Unload(*history);
}
BENCHMARK(BM_ReceiptHistoryEveryUnsettled)->Unit(benchmark::kMillisecond);

// The same rows read and every one of them built, as a list holding its own rows would need.
void BM_ReceiptHistoryReadOnly(benchmark::State& state)
{
    TheCatalog();
    int n = 0;
    for (auto _ : state) {
        db::Recordset rs(policies::Data.SqlServer(),
                         policies::histories::ReceiptHistorySql(TheCatalog().contract, {true, true, false}));
        const policies::histories::RecordReader record = [&](std::string_view column) {
            return rs[std::string(column)].Value();
        };
        for (n = 0; !rs.EOF(); rs.MoveNext(), ++n)
            benchmark::DoNotOptimize(policies::histories::ReceiptHistoryRow(record));
    }
    state.counters["rows"] = n;
}
BENCHMARK(BM_ReceiptHistoryReadOnly)->Unit(benchmark::kMillisecond);

// The statement alone, every row stepped through and nothing read.
void BM_ReceiptHistoryStatement(benchmark::State& state)
{
    TheCatalog();
    int n = 0;
    for (auto _ : state) {
        db::Recordset rs(policies::Data.SqlServer(),
                         policies::histories::ReceiptHistorySql(TheCatalog().contract, {true, true, false}));
        for (n = 0; !rs.EOF(); rs.MoveNext())
            ++n;
    }
    state.counters["rows"] = n;
}
BENCHMARK(BM_ReceiptHistoryStatement)->Unit(benchmark::kMillisecond);

// A click on "Recibos Cobrados" with "Recibos à Cobrança" ticked, and back: every unsettled receipt
// and those in collection, in turn.
void BM_ReceiptHistoryClick(benchmark::State& state)
{
    ui::testkit::PromptScript prompts;
    auto history = Opened();
    int most = 0;
    for (auto _ : state) {
        ui::testkit::Click(history->Check_Recibos_Cobrados);
        most = std::max(most, history->ListView1.ListItems().Count());
    }
    state.counters["rows"] = most;
    ui::Unload(*history);
}
BENCHMARK(BM_ReceiptHistoryClick)->Unit(benchmark::kMillisecond);

} // namespace
