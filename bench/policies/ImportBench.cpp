// A file of insurer receipts fed to the import one record at a time, as a host feeds it: on a
// catalog of 10,000 contracts over 5 insurers, about 80 % new premium receipts collected at the
// brokerage in the same record, 10 % new refunds, 5 % corrections of receipts stored earlier in the
// file (half of them refunds with a changed total) and 5 % returns carried by the record; every
// tenth asks for a first collection notice. Each record is one unit of work, committed at its end.
// The argument is the number of records (50,000 for the full file).
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/import/Importar.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kContracts = 10000;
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
        // Contract c is "AU-c" at insurer c % 5, one annual term for 2026, collected at the brokerage.
        for (int c = 0; c < kContracts; ++c)
            cn.Execute("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, apolice_no_converted, "
                       "tipo_id, nvigor, data_inicio, data_termo, local_pagamento_id, modo_pag_id) VALUES (" +
                       std::to_string(client) + ", " + std::to_string(insurers[c % kInsurers]) + ", 'AU-" +
                       std::to_string(c) + "', 'AU" + std::to_string(c) +
                       "', 1, 0, '2026-01-01', '2026-12-31', 1, 2)");
        cn.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id");
        cn.CommitTrans();
    }
};

policies::modImport::ReciboData Record(const Catalog& catalog, int i, long tipo)
{
    const int c = (i * 7919) % kContracts;
    const int month = 1 + i % 12;
    policies::modImport::ReciboData r;
    r.Tipo = tipo;
    r.Seguradora_ID = catalog.insurers[c % kInsurers];
    r.Apolice_No = "AU-" + std::to_string(c);
    r.Recibo_No = "R-" + std::to_string(i);
    r.Data_Emissao = core::DateSerial(2026, month, 1);
    r.Data_Vencimento = core::DateSerial(2026, month, 1);
    r.Data_Inicio = core::DateSerial(2026, month, 1);
    r.Data_Fim = core::DateSerial(2026, month, 28);
    r.Premio_Simples = core::Currency(80);
    r.Premio_comercial = core::Currency(90);
    r.Premio_total = core::Currency(100);
    r.Comissao = core::Currency(12);
    return r;
}

void BM_ImportarFicheiro(benchmark::State& state)
{
    static Catalog catalog;
    static int next = 0;
    const int records = static_cast<int>(state.range(0));
    policies::modImport::ImportOptions options;
    options.AllowUpdate = true;
    for (auto _ : state) {
        std::vector<int> stored;
        for (int n = 0; n < records; ++n, ++next) {
            const int kind = n % 20; // 16 premiums, 2 refunds, 1 correction, 1 return
            policies::modImport::ReciboData r;
            if (kind == 18 && !stored.empty()) {
                // A receipt stored earlier in the file comes again with a changed total.
                const int earlier = stored[(n / 20) % stored.size()];
                r = Record(catalog, earlier, (n / 20) % 2 ? 3 : 1);
                r.Premio_total = core::Currency(110);
            } else if (kind == 16 || kind == 17) {
                r = Record(catalog, next, 3);
            } else {
                r = Record(catalog, next, 1);
                if (kind == 19) {
                    r.Data_Devolucao = core::DateSerial(2026, 2, 1);
                    r.Motivo_Devolucao = "Falta de pagamento";
                } else {
                    r.Data_Cobranca = core::DateSerial(2026, 2, 1);
                    r.PP_Valor = core::Currency(100);
                }
            }
            r.Aviso_Cobranca = n % 10 == 0;
            std::string warnings, changeLog;
            long flags = 0;
            const std::string result = policies::modImport::Importar(r, options, warnings, flags, changeLog);
            if (!result.empty()) {
                state.SkipWithError(("R-" + std::to_string(next) + ": " + result).c_str());
                return;
            }
            if (kind == 16 || kind == 17) stored.push_back(next);
        }
    }
    state.counters["records"] = records;
    state.counters["ms_per_record"] = benchmark::Counter(records, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportarFicheiro)->Arg(2000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
