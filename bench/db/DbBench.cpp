// The data layer against the engine used directly: translating a statement (first time and cached),
// reading 100,000 rows of ten columns through a Recordset, 10,000 INSERTs through Execute, one
// recordset reopened 10,000 times, and a SUM
// and a WHERE scan over 1,000,000 money rows against the same values in a plain integer column; IN
// lists of 10,000 and 100,000 items.
#include "bench/db/InList.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "platform/db/Translator.h"
#include "platform/winreg/testing/TempHome.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A catalog that knows the tables of the statement, as a connection's catalog does.
class Catalog : public db::SchemaProvider
{
public:
    std::shared_ptr<const db::TableInfo> FindTable(std::string_view name, bool) override
    {
        auto t = std::make_shared<db::TableInfo>();
        t->name = std::string(name);
        if (name == "tbInsere") {
            const std::pair<const char*, db::SqlBase> cols[] = {
                {"a", db::SqlBase::Int}, {"b", db::SqlBase::VarChar}, {"c", db::SqlBase::Money}, {"d", db::SqlBase::DateTime}};
            for (const auto& [n, b] : cols) {
                db::ColumnInfo ci;
                ci.name = n;
                ci.type.base = b;
                ci.type.length = b == db::SqlBase::VarChar ? 30 : 0;
                t->columns.push_back(ci);
            }
            return t;
        }
        for (const char* c : {"recibo_id", "apolice_id", "tipo_id", "pcontas", "p_directo", "premio_total",
                              "contacto_id", "seguradora_id", "recibo_no", "apolice_no", "p_directo_efectuado",
                              "pago", "apolice_main_id"}) {
            db::ColumnInfo ci;
            ci.name = c;
            ci.type.base = std::string(c).find("premio") != std::string::npos || std::string(c) == "pago"
                               ? db::SqlBase::Money
                               : std::string(c).find("_no") != std::string::npos ? db::SqlBase::VarChar
                                                                                : db::SqlBase::Int;
            t->columns.push_back(ci);
        }
        return t;
    }
};

// A list query of the receipts pane, about 400 characters.
const std::string kStatement =
    "SELECT tbClientes_Rarireze_Recibos.recibo_id, tbClientes_Rarireze.apolice_no, PAGOS.total_pago FROM "
    "tbClientes_Rarireze_Recibos LEFT JOIN "
    "tbClientes_Rarireze ON tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id LEFT JOIN "
    "(SELECT recibo_id, SUM(pago) AS total_pago FROM tbClientes_Rarireze_Recibos_Pagamentos GROUP BY recibo_id) "
    "as PAGOS ON PAGOS.recibo_id = tbClientes_Rarireze_Recibos.recibo_id";

void TranslateFirstTime(benchmark::State& state)
{
    Catalog catalog;
    db::tsql::Translator t(&catalog);
    for (auto _ : state) {
        t.Clear();
        benchmark::DoNotOptimize(t.Translate(kStatement));
    }
    state.SetLabel(std::to_string(kStatement.size()) + " characters");
}
BENCHMARK(TranslateFirstTime);

void TranslateCached(benchmark::State& state)
{
    Catalog catalog;
    db::tsql::Translator t(&catalog);
    t.Translate(kStatement);
    for (auto _ : state) benchmark::DoNotOptimize(t.Translate(kStatement));
    state.SetLabel(std::to_string(kStatement.size()) + " characters");
}
BENCHMARK(TranslateCached);

// One server for the fetch and insert benchmarks.
struct Fixture {
    winreg::TempHome home;
    db::Connection cn;
    std::string file;

    Fixture()
    {
        db::Server::Create("Bench");
        db::Server::CreateCatalog("Bench", "Dados");
        db::Server::SetLogin("Bench", "sa", "bench-pw", true);
        cn.Open("Provider=SQLOLEDB.1;User ID=sa;Password=bench-pw;Initial Catalog=Dados;Data Source=Bench");
        file = home.Path() + "/servers/Bench/Dados.db";
        cn.Execute("CREATE TABLE tbLista (id int IDENTITY(1,1) PRIMARY KEY, nome varchar(30), premio money, data "
                   "datetime, tipo_id int, morada varchar(50), taxa float, ativo bit, codigo varchar(10), contacto_id "
                   "int)");
        cn.Execute("CREATE TABLE tbInsere (a int, b varchar(30), c money, d datetime)");
        // 100,000 rows written straight into the file: setting up is not what is measured.
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO tbLista (nome, premio, data, tipo_id, morada, taxa, ativo, codigo, "
                               "contacto_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
        for (int i = 0; i < 100000; ++i) {
            const std::string nome = "Cliente " + std::to_string(i);
            const std::string morada = "Rua " + std::to_string(i % 997) + ", Porto";
            const std::string codigo = "C" + std::to_string(i % 1000);
            sqlite3_bind_text(st, 1, nome.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 2, i * 12500LL); // money: ten-thousandths
            sqlite3_bind_text(st, 3, "2015-03-07 14:05:09", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 4, i % 7);
            sqlite3_bind_text(st, 5, morada.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 6, i / 3.0);
            sqlite3_bind_int(st, 7, i % 2);
            sqlite3_bind_text(st, 8, codigo.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 9, i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

// A statement with an IN list of n numbers, and one of n texts, run once each (new text every
// time, so each is translated): the time grows with n, 100,000 items well under a second.
void InList(benchmark::State& state) { benchdb::RunInList(state, TheFixture().cn); }
BENCHMARK(InList)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void FetchRawStep(benchmark::State& state)
{
    Fixture& f = TheFixture();
    sqlite3* db = nullptr;
    sqlite3_open_v2(f.file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM tbLista", -1, &st, nullptr);
    for (auto _ : state) {
        std::size_t sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 10; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: sum += std::size_t(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: sum += std::size_t(sqlite3_column_double(st, c)); break;
                case SQLITE_TEXT:
                    sum += std::size_t(sqlite3_column_bytes(st, c)) + std::size_t(sqlite3_column_text(st, c)[0]);
                    break;
                default: break;
                }
            }
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(FetchRawStep)->Unit(benchmark::kMillisecond);

void FetchRecordset(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        std::size_t sum = 0;
        db::Recordset rs(f.cn, "SELECT * FROM tbLista");
        db::Fields& fields = rs.Fields();
        for (; !rs.EOF(); rs.MoveNext()) {
            for (long c = 0; c < 10; ++c) {
                const core::Variant v = fields[c].Value();
                sum += v.IsString() ? v.StringRef().size() + std::size_t(v.StringRef()[0]) : std::size_t(v.IsNull() ? 0 : 1);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(FetchRecordset)->Unit(benchmark::kMillisecond);

// One short recordset opened again and again (a pane reading one row per record), against the
// same statement prepared once and stepped raw.
void ReopenRawPrepared(benchmark::State& state)
{
    Fixture& f = TheFixture();
    sqlite3* db = nullptr;
    sqlite3_open_v2(f.file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT nome, premio, data FROM tbLista WHERE id = ?1", -1, &st, nullptr);
    for (auto _ : state) {
        std::size_t sum = 0;
        for (int i = 0; i < 10000; ++i) {
            sqlite3_bind_int(st, 1, 1 + i * 7 % 100000);
            while (sqlite3_step(st) == SQLITE_ROW)
                sum += std::size_t(sqlite3_column_bytes(st, 0)) + std::size_t(sqlite3_column_int64(st, 1)) +
                       std::size_t(sqlite3_column_bytes(st, 2));
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(ReopenRawPrepared)->Unit(benchmark::kMillisecond);

void ReopenRecordset(benchmark::State& state)
{
    Fixture& f = TheFixture();
    std::vector<std::string> texts;
    for (int i = 0; i < 10000; ++i)
        texts.push_back("SELECT nome, premio, data FROM tbLista WHERE id = " + std::to_string(1 + i * 7 % 100000));
    for (auto _ : state) {
        std::size_t sum = 0;
        for (const auto& t : texts) {
            db::Recordset rs(f.cn, t);
            for (; !rs.EOF(); rs.MoveNext())
                sum += rs.Fields(0L).Value().StringRef().size() + std::size_t(rs.Fields(1L).Value().IsNull() ? 0 : 1) +
                       std::size_t(rs.Fields(2L).Value().IsNull() ? 0 : 1);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(ReopenRecordset)->Unit(benchmark::kMillisecond);

std::vector<std::string> InsertTexts()
{
    std::vector<std::string> texts;
    for (int i = 0; i < 10000; ++i)
        texts.push_back("INSERT INTO tbInsere (a, b, c, d) VALUES (" + std::to_string(i) + ", 'Recibo nº " +
                        std::to_string(i) + "', " + std::to_string(i) + ".25, CONVERT(DATETIME,'2015-03-07 14:05:09',102))");
    return texts;
}

void InsertRawPrepared(benchmark::State& state)
{
    Fixture& f = TheFixture();
    sqlite3* db = nullptr;
    sqlite3_open_v2(f.file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tbInsere (a, b, c, d) VALUES (?, ?, ?, ?)", -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < 10000; ++i) {
            const std::string b = "Recibo nº " + std::to_string(i);
            sqlite3_bind_int(st, 1, i);
            sqlite3_bind_text(st, 2, b.c_str(), int(b.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 3, i * 10000LL + 2500);
            sqlite3_bind_text(st, 4, "2015-03-07 14:05:09", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(InsertRawPrepared)->Unit(benchmark::kMillisecond);

void InsertThroughExecute(benchmark::State& state)
{
    Fixture& f = TheFixture();
    const std::vector<std::string> texts = InsertTexts();
    for (auto _ : state) {
        f.cn.BeginTrans();
        for (const auto& t : texts) f.cn.Execute(t);
        f.cn.RollbackTrans();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(InsertThroughExecute)->Unit(benchmark::kMillisecond);

// 1,000,000 amounts twice: in a money column of a catalog table and in a plain integer column.
struct Amounts {
    winreg::TempHome home;
    db::Connection cn;
    sqlite3* raw = nullptr;
    long long total = 0;

    Amounts()
    {
        db::Server::Create("Somas");
        db::Server::CreateCatalog("Somas", "Dados");
        db::Server::SetLogin("Somas", "sa", "bench-pw", true);
        cn.Open("Provider=SQLOLEDB.1;User ID=sa;Password=bench-pw;Initial Catalog=Dados;Data Source=Somas");
        cn.Execute("CREATE TABLE tbRecibos (recibo_id int IDENTITY(1,1) PRIMARY KEY, premio_total money NOT NULL)");
        const std::string file = home.Path() + "/servers/Somas/Dados.db";
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(raw, "CREATE TABLE tbInteiros (id INTEGER PRIMARY KEY, v INTEGER NOT NULL); BEGIN", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* a = nullptr;
        sqlite3_stmt* b = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO tbRecibos (premio_total) VALUES (?1)", -1, &a, nullptr);
        sqlite3_prepare_v2(raw, "INSERT INTO tbInteiros (v) VALUES (?1)", -1, &b, nullptr);
        for (long long i = 0; i < 1000000; ++i) {
            const long long v = (i * 7919 * 10001) % 100000000 - 20000000; // -2000.0000 to 7999.9999
            total += v;
            for (sqlite3_stmt* st : {a, b}) {
                sqlite3_bind_int64(st, 1, v);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
        }
        sqlite3_finalize(a);
        sqlite3_finalize(b);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~Amounts() { sqlite3_close(raw); }
};

Amounts& TheAmounts()
{
    static Amounts a;
    return a;
}

long long RawScalar(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    sqlite3_step(st);
    const long long v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

void SumMoneyRaw(benchmark::State& state)
{
    Amounts& a = TheAmounts();
    for (auto _ : state) benchmark::DoNotOptimize(RawScalar(a.raw, "SELECT SUM(v) FROM tbInteiros"));
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(SumMoneyRaw)->Unit(benchmark::kMillisecond);

void SumMoney(benchmark::State& state)
{
    Amounts& a = TheAmounts();
    for (auto _ : state) {
        db::Recordset rs(a.cn, "SELECT SUM(premio_total) AS total FROM tbRecibos");
        if (rs["total"].Value().CurrencyValue().Raw() != a.total) state.SkipWithError("wrong sum");
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(SumMoney)->Unit(benchmark::kMillisecond);

void WhereMoneyRaw(benchmark::State& state)
{
    Amounts& a = TheAmounts();
    for (auto _ : state)
        benchmark::DoNotOptimize(RawScalar(a.raw, "SELECT COUNT(*) FROM tbInteiros WHERE v > 25000050"));
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(WhereMoneyRaw)->Unit(benchmark::kMillisecond);

void WhereMoney(benchmark::State& state)
{
    Amounts& a = TheAmounts();
    const long long expected = RawScalar(a.raw, "SELECT COUNT(*) FROM tbInteiros WHERE v > 25000050");
    for (auto _ : state) {
        db::Recordset rs(a.cn, "SELECT COUNT(*) AS n FROM tbRecibos WHERE premio_total > 2500.005");
        if (static_cast<long long>(rs["n"].Value().NumberValue()) != expected) state.SkipWithError("wrong count");
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(WhereMoney)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
void TranslateInsertTexts(benchmark::State& state)
{
    Catalog catalog;
    db::tsql::Translator t(&catalog);
    const std::vector<std::string> texts = InsertTexts();
    for (auto _ : state)
        for (const auto& s : texts) benchmark::DoNotOptimize(t.Translate(s));
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(TranslateInsertTexts)->Unit(benchmark::kMillisecond);

void TokenizeInsertTexts(benchmark::State& state)
{
    const std::vector<std::string> texts = InsertTexts();
    db::tsql::TokenList list;
    for (auto _ : state)
        for (const auto& s : texts) {
            db::tsql::Tokenize(s, list);
            benchmark::DoNotOptimize(list.tokens.data());
        }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(TokenizeInsertTexts)->Unit(benchmark::kMillisecond);
} // namespace
