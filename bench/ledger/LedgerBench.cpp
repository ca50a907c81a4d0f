// 10,000 two-leg movements posted on the embedded database: each one in a transaction of its own (as
// a receipt save posts), and all of them inside one caller's transaction. Beside each, its floor: the
// statements a posting runs (the two current-account rows and totals, the movement type, the contacts'
// keys, the accounts and sub-accounts, the ledger header, its counters and two lines), on the same
// catalog, prepared once and stepped straight on the engine.
#include "platform/core/Currency.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/ledger/modCode_Ledger.h"

#include "platform/db/Server.h"
#include "platform/db/sqlite/Functions.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

using policies::modCode::Movement;

struct Books
{
    policies::testing::ConnectedComponent component;
    long client = 0, insurer = 0;

    Books()
    {
        client = Contact("tbClientes", "cliente_id", 123);
        insurer = Contact("tbSeguradoras", "seguradora_id", 7);
    }
    long Contact(const std::string& table, const std::string& key, long value)
    {
        const long id = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('Contacto')");
        component.Execute("INSERT INTO " + table + " (contacto_id, " + key + ") VALUES (" + std::to_string(id) + ", " +
                          std::to_string(value) + ")");
        return id;
    }
    bool Post(long n)
    {
        const core::Currency amount = core::Currency::FromRaw(1234567 + n * 100);
        return policies::modCode::PostMovement(Movement{1, n, "Recibo nº " + std::to_string(n) + ", Apólice nº 1",
                                                        {{client, amount, {}}, {insurer, {}, amount}}});
    }
};

void PostTenThousandMovements(benchmark::State& state)
{
    const bool oneTransaction = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Books books;
        state.ResumeTiming();
        if (oneTransaction) {
            db::Transaction tx(policies::Data.SqlServer(), db::Transaction::Begin, "bench");
            for (long n = 1; n <= 10000; ++n)
                if (!books.Post(n)) state.SkipWithError("a posting failed");
            tx.Commit();
        } else {
            for (long n = 1; n <= 10000; ++n)
                if (!books.Post(n)) state.SkipWithError("a posting failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(PostTenThousandMovements)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The engine's floor for the same postings.
class Raw
{
public:
    explicit Raw(const policies::testing::ConnectedComponent& component)
    {
        const std::string file =
            db::ServerFolder(component.database.DataSource()) + "/" + component.database.Catalog() + ".db";
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        static db::sqlite::SessionState session;
        db::sqlite::RegisterFunctions(db_, &session);
        sqlite3_busy_timeout(db_, 5000);
        sqlite3_exec(db_, "PRAGMA synchronous = NORMAL; PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
        const char* texts[] = {
            "INSERT INTO tbContactos_ContasCorrentes (contacto_id, tipo_id, related_id, data, debito, credito, descrit, "
            "created_by) VALUES (?1, 1, ?2, '2026-01-01 10:00:00', ?3, ?4, ?5, 'ana')",
            "SELECT * FROM tbContactos_Totais_Acumulados WHERE contacto_id = ?1",
            "INSERT OR REPLACE INTO tbContactos_Totais_Acumulados (contacto_id, tdebitos, tcreditos) VALUES (?1, ?2, ?3)",
            "SELECT * FROM tbContactos_ContasCorrentes_Tipos WHERE tipo_id = 1",
            "SELECT * FROM tbClientes WHERE contacto_id = ?1",
            "SELECT * FROM tbSeguradoras WHERE contacto_id = ?1",
            "SELECT * FROM tbPOC_Contas WHERE codigo = ?1",
            "SELECT * FROM tbPOC_SubContas WHERE conta_id = ?1 AND contacto_id = ?2",
            "INSERT INTO tbPOC_Lancamentos (data, tipo_diario_id, created_by, obs, valor, finalizado, sistema, tipo_id) "
            "VALUES ('2026-01-01 10:00:00', 1, 'ana', ?1, ?2, 1, 1, 1)",
            "SELECT last_insert_rowid()",
            "SELECT * FROM tbPOC_Contadores WHERE nome = 'reg_no'",
            "SELECT * FROM tbPOC_Contadores WHERE nome = 'ano'",
            "INSERT INTO tbPOC_Lancamentos_Details (lancamento_id, reg_no, ano, conta_id, conta, conta_descrit, "
            "sub_conta_id, sub_conta, sub_conta_descrit, data, descrit, ref, debito, credito, tipo_id, related_id) "
            "VALUES (?1, ?2, 2026, 1, '211', 'Clientes', 1, '211.1', 'Contacto', '2026-01-01 10:00:00', 'Recibo', ?3, "
            "?4, ?5, 1, ?6)",
            "UPDATE tbPOC_Contadores SET contador = contador + 2 WHERE nome = 'reg_no'",
        };
        for (const char* t : texts) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v3(db_, t, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
                error_ = sqlite3_errmsg(db_);
            st_.push_back(st);
        }
    }
    ~Raw()
    {
        for (sqlite3_stmt* st : st_) sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    const std::string& Error() const { return error_; }
    void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    // One movement: each leg's current-account row and total, then the ledger's header and lines.
    void Post(long n, long client, long insurer)
    {
        const long long amount = 1234567 + n * 100;
        const std::string descrit = "Recibo nº " + std::to_string(n) + ", Apólice nº 1";
        for (int leg = 0; leg < 2; ++leg) {
            const long contact = leg == 0 ? client : insurer;
            Step(0, {contact, n, leg == 0 ? amount : 0, leg == 0 ? 0 : amount}, descrit, 5);
            Step(1, {contact});
            Step(2, {contact, amount * n, amount * n});
            if (leg == 0) Step(3, {});
        }
        Step(3, {});
        Step(4, {client});
        Step(5, {insurer});
        Step(6, {}, "211", 1);
        Step(6, {}, "221", 1);
        Step(7, {1, client});
        Step(7, {2, insurer});
        Step(8, {0, amount}, descrit, 1);
        Step(9, {});
        Step(10, {});
        Step(11, {});
        Step(12, {n, 2 * n, 0, amount, 0, n}, descrit, 3);
        Step(12, {n, 2 * n + 1, 0, 0, amount, n}, descrit, 3);
        Step(13, {});
    }

private:
    // Binds the numbers from ?1 (a text in place textAt when given) and steps to the end.
    void Step(std::size_t k, std::vector<long long> numbers, const std::string& text = {}, int textAt = 0)
    {
        sqlite3_stmt* st = st_[k];
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (int(i) + 1 != textAt) sqlite3_bind_int64(st, int(i) + 1, numbers[i]);
        if (textAt) sqlite3_bind_text(st, textAt, text.data(), int(text.size()), SQLITE_STATIC);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        if (rc != SQLITE_DONE && error_.empty()) error_ = sqlite3_errmsg(db_);
        sqlite3_reset(st);
    }

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> st_;
    std::string error_;
};

void PostTenThousandMovementsRaw(benchmark::State& state)
{
    const bool oneTransaction = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Books books;
        Raw raw(books.component);
        state.ResumeTiming();
        if (oneTransaction) raw.Exec("BEGIN IMMEDIATE");
        for (long n = 1; n <= 10000; ++n) {
            if (!oneTransaction) raw.Exec("BEGIN IMMEDIATE");
            raw.Post(n, books.client, books.insurer);
            if (!oneTransaction) raw.Exec("COMMIT");
        }
        if (oneTransaction) raw.Exec("COMMIT");
        if (!raw.Error().empty()) state.SkipWithError(raw.Error().c_str());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(PostTenThousandMovementsRaw)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
