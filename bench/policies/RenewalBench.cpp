// Renewing a term with 100 links (10 of them variable-premium objects), 300 catalogue and 30 own
// coverages and a note; each run is rolled back so that every run renews the same term.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/lifecycle/logic/Renovacao.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Term
{
    policies::testing::ConnectedComponent component{"bench"};
    long term = 0;

    Term()
    {
        db::Connection& cn = component.database.Connection();
        cn.BeginTrans("bench");
        cn.Execute("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, tipo_id, nvigor, "
                   "data_inicio, data_termo) VALUES (1, 301, 'FROTA-1', 1, 0, '2024-01-01', '2024-12-31')");
        cn.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id");
        term = 1;
        for (int i = 0; i < 100; ++i) {
            std::string bem = std::to_string(1000 + i);
            if (i % 10 == 0) {
                cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_ATVar (capital_previsional, capital_efetivo, fat, inem, "
                           "selo, taxa_comercial) VALUES (250000, 240000, 1.5, 0.02, 0.05, 0.0123)");
                bem = "(SELECT MAX(bem_id) FROM tbClientes_Rarireze_Bem_ATVar)";
            }
            cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, tipo_bem_id, predefinido, descrit, "
                       "excluido) VALUES (1, " + bem + ", " + (i % 10 == 0 ? "7" : "1") + ", 0, 'Objecto " +
                       std::to_string(i) + "', 0)");
        }
        for (int i = 0; i < 300; ++i)
            cn.Execute("INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, texto) VALUES (1, " +
                       std::to_string(100 + i) + ", 5000, 'Texto')");
        for (int i = 0; i < 30; ++i) {
            cn.Execute("INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, descrit, depende_id, valor, "
                       "texto) VALUES (1, 'Própria " + std::to_string(i) + "', " +
                       (i ? "(SELECT MIN(cobertura_user_id) FROM tbClientes_Rarireze_Coberturas_UserSpecific)" : "NULL") +
                       ", 1, 1)");
            cn.Execute("INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, texto) VALUES (1, "
                       "(SELECT MAX(cobertura_user_id) FROM tbClientes_Rarireze_Coberturas_UserSpecific), 100, 'Própria')");
        }
        cn.Execute("INSERT INTO tbClientes_Rarireze_Obs (apolice_id, descrit) VALUES (1, 'Nota d''Ávila')");
        cn.CommitTrans();
    }
};

void BM_RenovarAnuidade(benchmark::State& state)
{
    static Term fixture;
    for (auto _ : state) {
        db::Transaction tx(policies::Data.SqlServer(), db::Transaction::Begin, "bench");
        if (policies::RenovarAnuidade(fixture.term) == 0) state.SkipWithError("the renewal failed");
        tx.Rollback();
    }
}
BENCHMARK(BM_RenovarAnuidade)->Unit(benchmark::kMillisecond);

} // namespace
