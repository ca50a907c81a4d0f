// The receipts search over 10,000, 100,000 and 1,000,000 receipts (a term has 20 receipts, a client
// about 2.5 terms, 8 insurers), listed by the result list as the search window lists it: from the
// search command to the first screen in the list, to the three totals shown, the longest wait of the
// message loop from the search command on (the first screen included), the list complete, and the
// memory the listing took above the empty window, per listed row. The totals are one row of sums over
// the listed query, summed on a connection of their own while the list fills, as the search window
// takes them for a long list. Each criterion is written both ways a search author may write it: as a
// list of keys (IN) and as a test on each receipt's term (EXISTS); the engine picks how to read it.
// The list reads the columns it shows, its key and its totals' fields, as the search window lists
// outside selection mode. RawRead reads the rows of the listing without criterion straight from the
// engine, those columns, for the list complete to be set beside it; RawReadAllColumns every column of
// the table SQL.
//
// The catalogs are made on the first run in <build>/bench-data/ and made again when the schema or the
// generator changes (a stamp of both lies beside each). Targets: first screen under 100 ms, totals
// under 1 s, longest wait under 100 ms, list complete within 1.5 times the raw read, 200 bytes a row.
#include "common/Lista.h"
#include "common/modSQLConnection.h"
#include "bench/common/KeptData.h"
#include "db/ServerSetup.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "platform/db/sqlite/Functions.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Prompts.h"
#include "search/engine/ListingTotals.h"
#include "search/engine/SearchRules.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long Insurers = 8;
// Changes whenever the rows below change.
constexpr const char* GeneratorVersion = "receipts/2";

// A catalog of n receipts: a term has 20 receipts, a client 2.5 terms.
struct Size {
    long receipts;
    long Terms() const { return receipts / 20; }
    long Clients() const { return receipts / 50; }
};
constexpr const char* Password = "bench-pw";

// The demo receipts search: its table, its order, and one insurer as the criterion.
const std::string TableSql =
    "SELECT r.recibo_id, r.recibo_no, r.apolice_no, c.nome_union, r.tipo_id, r.icon, r.data_inicio, r.data_fim, "
    "r.premio_simples, r.premio_comercial, r.premio_total, r.comissao, r.comissao_perc, r.comissao_m, "
    "r.comissao_m_perc, r.comissao_c, r.comissao_c_perc, r.comissao_cr, r.comissao_cr_perc FROM vwClientes_Recibos r "
    "LEFT JOIN tbContactos c ON c.contacto_id = r.contacto_id";
const std::string OrderText = " ORDER BY data_inicio, recibo_no";
// What the list reads, as the search window lists in browse mode: the key, the columns shown and the
// totals' fields.
const char* const Columns[] = {"recibo_no",      "apolice_no",       "nome_union",  "data_inicio", "data_fim",
                               "premio_simples", "premio_comercial", "premio_total"};
const char* const TotalFields[] = {"premio_total", "premio_comercial", "premio_simples"};
// The listing's table SQL with only the columns read by a list of Columns under the condition where.
std::string ListedTableSql(const std::string& where)
{
    std::vector<std::string> read{"recibo_id"};
    read.insert(read.end(), std::begin(Columns), std::end(Columns));
    read.insert(read.end(), std::begin(TotalFields), std::end(TotalFields));
    return search::SearchRules::LeanTableSQL(TableSql, read, where + OrderText);
}
// A criterion on the receipt's term, both ways: as the list of the terms, and as a test on each
// receipt's term.
std::string TermsIn(const std::string& test)
{
    return " WHERE (r.apolice_id IN (SELECT apolice_id FROM tbClientes_Rarireze WHERE " + test + "))";
}
std::string TermsExists(const std::string& test)
{
    return " WHERE (EXISTS (SELECT 1 FROM tbClientes_Rarireze t WHERE t.apolice_id = r.apolice_id AND t." + test + "))";
}
// An insurer is a contact: the third one after the clients (an eighth of the receipts).
std::string Insurer(const Size& n) { return "seguradora_id = " + std::to_string(n.Clients() + 3); }
// Client 8 holds terms 1, 1 + clients and 1 + 2 * clients: 60 receipts.
const std::string Client = "contacto_id = 8";
const std::string DateRange = " WHERE (r.data_inicio >= CONVERT(DATETIME,'2016-03-01 00:00:00',102) AND "
                              "r.data_inicio < CONVERT(DATETIME,'2016-04-01 00:00:00',102))";

void Exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "bench-data: %s\n", err ? err : "?");
        std::exit(1);
    }
}

// The exact-money engine's million amounts (ten-thousandths, -2000.0000 to 7999.9999), with the
// terms, clients and insurers they belong to.
void Generate(const std::string& file, const Size& n)
{
    const long Receipts = n.receipts, Terms = n.Terms(), Clients = n.Clients();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The engine's functions and text collation, which the schema's defaults and indexes use.
    static db::sqlite::SessionState session;
    db::sqlite::RegisterFunctions(db, &session);
    Exec(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    auto prepare = [&](const char* sql) {
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    };
    auto step = [&] {
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "bench-data: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        sqlite3_reset(st);
    };
    prepare("INSERT INTO tbContactos (contacto_id, nome_union) VALUES (?1, ?2)");
    for (long i = 1; i <= Clients + Insurers; ++i) {
        const std::string name =
            i <= Clients ? "Cliente " + std::to_string(i) : "Seguradora " + std::to_string(i - Clients);
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        step();
    }
    prepare("INSERT INTO tbSeguradoras (contacto_id, codigo) VALUES (?1, ?2)");
    for (long k = 1; k <= Insurers; ++k) {
        sqlite3_bind_int64(st, 1, Clients + k);
        sqlite3_bind_text(st, 2, ("S" + std::to_string(k)).c_str(), -1, SQLITE_TRANSIENT);
        step();
    }
    prepare(
        "INSERT INTO tbClientes_Rarireze (apolice_id, contacto_id, seguradora_id, apolice_no) VALUES (?1, ?2, ?3, ?4)");
    for (long t = 1; t <= Terms; ++t) {
        sqlite3_bind_int64(st, 1, t);
        sqlite3_bind_int64(st, 2, 1 + (t * 7) % Clients);
        sqlite3_bind_int64(st, 3, Clients + 1 + t % Insurers);
        sqlite3_bind_text(st, 4, ("AP-" + std::to_string(t)).c_str(), -1, SQLITE_TRANSIENT);
        step();
    }
    prepare("INSERT INTO tbClientes_Rarireze_Recibos (recibo_id, apolice_id, contacto_id, recibo_no, tipo_id, "
            "premio_simples, premio_comercial, premio_total, comissao, data_inicio, data_fim) "
            "VALUES (?1, ?2, ?3, ?4, 1, ?5, ?6, ?7, ?8, ?9, ?10)");
    for (long long i = 0; i < Receipts; ++i) {
        const long long v = (i * 7919 * 10001) % 100000000 - 20000000;
        const long term = 1 + long(i % Terms);
        char start[32], end[32], number[24];
        const int day = int(i % 3650);
        const int year = 2015 + day / 365, month = 1 + (day % 365) / 31 % 12, dom = 1 + (day % 365) % 28;
        std::snprintf(start, sizeof start, "%04d-%02d-%02d 00:00:00", year, month, dom);
        std::snprintf(end, sizeof end, "%04d-%02d-%02d 00:00:00", year + 1, month, dom);
        std::snprintf(number, sizeof number, "R%07lld", i + 1);
        sqlite3_bind_int64(st, 1, i + 1);
        sqlite3_bind_int64(st, 2, term);
        sqlite3_bind_int64(st, 3, 1 + (term * 7) % Clients);
        sqlite3_bind_text(st, 4, number, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 5, v * 8 / 10);
        sqlite3_bind_int64(st, 6, v * 9 / 10);
        sqlite3_bind_int64(st, 7, v);
        sqlite3_bind_int64(st, 8, v / 10);
        sqlite3_bind_text(st, 9, start, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 10, end, -1, SQLITE_TRANSIENT);
        step();
    }
    sqlite3_finalize(st);
    Exec(db, "COMMIT");
    Exec(db, "ANALYZE");
    sqlite3_close(db);
}

// The catalog of n receipts in the build folder, made when missing or stale. One home holds one
// server per size.
std::string Catalog(const Size& n)
{
    const fs::path data = LUMENO_BENCH_DATA;
    const fs::path home = data / "home";
    setenv("LUMENO_HOME", home.c_str(), 1);
    const std::string server = "Bench" + std::to_string(n.receipts);
    const std::string file = db::ServerFolder(server) + "/Recibos.db";
    benchdata::KeepMade(data / (server + ".stamp"), benchdata::Stamp(GeneratorVersion + std::to_string(n.receipts)),
                        file, [&] {
                            std::fprintf(stderr, "bench-data: building the catalog of %ld receipts in %s\n",
                                         n.receipts, data.c_str());
                            fs::create_directories(home);
                            fs::remove_all(db::ServerFolder(server));
                            dbschema::CreateServer(server, {"Recibos"}, "sa", Password);
                            Generate(file, n);
                        });
    return dbschema::ConnectionStringFor(server, "Recibos", "sa", Password);
}

long StatusKilobytes(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}

// The process's peak memory starts again from what it holds now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct frmBench : ui::Form
{
    frmBench() : Form("frmBench", "Pesquisa", ui::Rect{0, 0, 12000, 9000}) {}
    ui::ListView ListView1{*this, "ListView1", ui::Rect{0, 0, 11800, 8000}};
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

const Size Sizes[] = {{10000}, {100000}, {1000000}};

void Search(benchmark::State& state, const std::function<std::string(const Size&)>& criterion)
{
    const Size n = Sizes[state.range(0)];
    const std::string cs = Catalog(n);
    const std::string where = criterion(n);
    modSQLConnection::ConnectionState data{{"Viveziver", "SHAREQRY.EXE"}};
    data.SqlServer().Open(cs);
    frmBench form;
    ui::Load(form);
    form.Show();
    // The window is on screen, drawn once, before the search command.
    for (int n = 0; n < 20; ++n)
        ui::DoEvents();
    const std::string sql = search::SearchRules::ListSQL(ListedTableSql(where), where, OrderText);
    long expected = 0;
    {
        db::Recordset count(data.SqlServer(), "SELECT COUNT(*) AS n FROM vwClientes_Recibos r" + where);
        expected = long(count.Fields(0L).Value().NumberValue());
    }
    search::ListingTotals sums;
    for (auto _ : state) {
        Lista lista{data};
        lista.SetList(&form.ListView1);
        lista.SetKey_Field("recibo_id");
        for (const char* c : Columns)
            lista.AddHeader(c);

        // The search command: the list query, the first screen drawn, then the totals as the search
        // window takes them for a long list: one row of sums over the listed query.
        ui::DoEvents();
        const long before = StatusKilobytes("VmRSS:");
        ResetPeak();
        const auto start = Clock::now();
        auto rs = std::make_shared<db::Recordset>();
        rs->Open(sql, data.SqlServer());
        lista.Fill(rs);
        form.ListView1.Refresh();
        const auto firstScreen = Clock::now();
        if (form.ListView1.ListItems().Count() < std::min(40L, expected))
            state.SkipWithError("fewer than 40 rows on the first screen");

        // The totals, summed on a connection of their own and shown from the message loop.
        std::string totals[3];
        Clock::time_point totalsShown{};
        const std::string fields[3] = {TotalFields[0], TotalFields[1], TotalFields[2]};
        sums.Start(
            cs, search::SearchRules::TotalsSQL(TableSql, where, fields),
            [&](db::Recordset& row) {
                for (long n = 0; n < 3 && !row.EOF(); ++n)
                    totals[n] = core::CStr(row.Fields(n).Value());
                totalsShown = Clock::now();
            },
            [&] {
                state.SkipWithError("the totals could not be summed apart");
                totalsShown = Clock::now();
            });
        // The window waits from the search command until the first screen is drawn.
        double longestGap = Ms(firstScreen - start);
        auto last = firstScreen;
        auto yield = [&] {
            const auto now = Clock::now();
            longestGap = std::max(longestGap, Ms(now - last));
            ui::DoEvents();
            last = Clock::now();
            longestGap = std::max(longestGap, Ms(last - now));
        };
        Clock::time_point complete{};
        while (lista.Filling() || sums.Pending()) {
            yield();
            if (complete == Clock::time_point{} && !lista.Filling()) complete = Clock::now();
        }
        if (complete == Clock::time_point{}) complete = Clock::now();

        state.counters["first_screen_ms"] = Ms(firstScreen - start);
        state.counters["totals_ms"] = Ms(totalsShown - start);
        state.counters["list_complete_ms"] = Ms(complete - start);
        state.counters["longest_wait_ms"] = longestGap;
        state.counters["rows"] = double(lista.ItemsCount());
        if (lista.ItemsCount() != expected) state.SkipWithError("the list does not hold every row of the criterion");
        const long peak = StatusKilobytes("VmHWM:");
        state.counters["bytes_per_row"] =
            lista.ItemsCount() > 0 ? double(peak - before) * 1024.0 / double(lista.ItemsCount()) : 0.0;
        state.SetLabel("total " + totals[0] +
                       "; targets: first screen < 100 ms, totals < 1000 ms, "
                       "longest wait < 100 ms, 200 bytes a row");
    }
}

void NoCriterion(benchmark::State& state) { Search(state, [](const Size&) { return std::string(); }); }
void InsurerAsIn(benchmark::State& state) { Search(state, [](const Size& n) { return TermsIn(Insurer(n)); }); }
void InsurerAsExists(benchmark::State& state) { Search(state, [](const Size& n) { return TermsExists(Insurer(n)); }); }
void ClientAsIn(benchmark::State& state) { Search(state, [](const Size&) { return TermsIn(Client); }); }
void ClientAsExists(benchmark::State& state) { Search(state, [](const Size&) { return TermsExists(Client); }); }
void DatesInAMonth(benchmark::State& state) { Search(state, [](const Size&) { return DateRange; }); }

// The listing without criterion read straight from the engine, each column of statement, in the list's
// order: what a complete list is set beside.
void Raw(benchmark::State& state, const std::string& statement)
{
    const Size n = Sizes[state.range(0)];
    Catalog(n);
    sqlite3* db = nullptr;
    sqlite3_open_v2((db::ServerFolder("Bench" + std::to_string(n.receipts)) + "/Recibos.db").c_str(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    static db::sqlite::SessionState session;
    db::sqlite::RegisterFunctions(db, &session);
    Exec(db, "PRAGMA cache_size = -16384");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, (statement + OrderText).c_str(), -1, &st, nullptr);
    const int columns = sqlite3_column_count(st);
    for (auto _ : state) {
        std::size_t bytes = 0, rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                bytes += std::size_t(sqlite3_column_bytes(st, c));
            ++rows;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(bytes);
        state.counters["rows"] = double(rows);
        state.counters["columns"] = double(columns);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
// The columns the list reads (the reference for the list complete), and every column of the table SQL.
void RawRead(benchmark::State& state) { Raw(state, ListedTableSql("")); }
void RawReadAllColumns(benchmark::State& state) { Raw(state, TableSql); }

#define SIZES ->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(NoCriterion) SIZES;
BENCHMARK(InsurerAsIn) SIZES;
BENCHMARK(InsurerAsExists) SIZES;
BENCHMARK(ClientAsIn) SIZES;
BENCHMARK(ClientAsExists) SIZES;
BENCHMARK(DatesInAMonth) SIZES;
BENCHMARK(RawRead) SIZES;
BENCHMARK(RawReadAllColumns) SIZES;

} // namespace
