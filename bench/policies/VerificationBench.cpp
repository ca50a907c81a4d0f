// The statements of one click on a receipt's verification box, and the guide-line read of showing a
// receipt, over a catalog of 500,000 receipts and 200,000 control-guide lines (8 insurers, 2,000
// guides; three lines in five linked to a receipt, the rest free). Target: each under 20 ms. The
// receipt panes' duplicate-number check over the same receipts: under 10 ms per leave.
//
// The catalog is made on the first run in <build>/bench-data/ and made again when the schema or the
// generator changes (a stamp of both lies beside it).
#include "bench/common/KeptData.h"
#include "db/ServerSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "platform/db/sqlite/Functions.h"
#include "policies/receipts/logic/ReceiptPaneRules.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr long Receipts = 500000;
constexpr long Lines = 200000;
constexpr long Guides = 2000;
constexpr long Insurers = 8;
constexpr long Terms = 50000;
// Changes whenever the rows below change.
constexpr const char* GeneratorVersion = "guides-200k/1";
constexpr const char* Password = "bench-pw";

void Exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "bench-data: %s\n", err ? err : "?");
        std::exit(1);
    }
}

std::string Number(long i)
{
    char text[24];
    std::snprintf(text, sizeof text, "R%07ld", i);
    return text;
}

// Receipt i (from 1) belongs to insurer 1 + i % Insurers; line j carries receipt number j * 2 + 1, of
// a guide of that receipt's insurer, and three lines in five are linked to it and verified.
void Generate(const std::string& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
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
    for (long k = 1; k <= Insurers; ++k) {
        sqlite3_bind_int64(st, 1, k);
        sqlite3_bind_text(st, 2, ("Seguradora " + std::to_string(k)).c_str(), -1, SQLITE_TRANSIENT);
        step();
    }
    prepare("INSERT INTO tbClientes_Rarireze (apolice_id, contacto_id, seguradora_id, apolice_no) VALUES (?1, 1, ?2, ?3)");
    for (long t = 1; t <= Terms; ++t) {
        sqlite3_bind_int64(st, 1, t);
        sqlite3_bind_int64(st, 2, 1 + t % Insurers);
        sqlite3_bind_text(st, 3, ("AP-" + std::to_string(t)).c_str(), -1, SQLITE_TRANSIENT);
        step();
    }
    prepare("INSERT INTO tbClientes_Rarireze_Recibos (recibo_id, apolice_id, contacto_id, recibo_no, tipo_id, "
            "data_inicio) VALUES (?1, ?2, 1, ?3, 1, '2025-01-01 00:00:00')");
    for (long i = 1; i <= Receipts; ++i) {
        sqlite3_bind_int64(st, 1, i);
        // Terms of the receipt's insurer: term t has insurer 1 + t % Insurers.
        sqlite3_bind_int64(st, 2, (i % Terms) - (i % Terms) % Insurers + (i % Insurers) + Insurers);
        sqlite3_bind_text(st, 3, Number(i).c_str(), -1, SQLITE_TRANSIENT);
        step();
    }
    prepare("INSERT INTO tbGuias (guia_id, seguradora_id, guia_no, data) VALUES (?1, ?2, ?3, '2025-06-01 00:00:00')");
    for (long g = 1; g <= Guides; ++g) {
        sqlite3_bind_int64(st, 1, g);
        sqlite3_bind_int64(st, 2, 1 + g % Insurers);
        sqlite3_bind_text(st, 3, ("G-" + std::to_string(g)).c_str(), -1, SQLITE_TRANSIENT);
        step();
    }
    prepare("INSERT INTO tbGuias_Details (guia_detail_id, guia_id, recibo_no, recibo_id, recibo_verified, "
            "recibo_verified_by, recibo_verified_date) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (long j = 1; j <= Lines; ++j) {
        const long receipt = j * 2 + 1;
        const long insurer = 1 + receipt % Insurers;
        // A guide of the receipt's insurer: guide g has insurer 1 + g % Insurers.
        const long guide = ((j % (Guides / Insurers)) * Insurers + (insurer - 1)) % Guides;
        const bool linked = j % 5 < 3;
        sqlite3_bind_int64(st, 1, j);
        sqlite3_bind_int64(st, 2, guide == 0 ? Guides : guide);
        sqlite3_bind_text(st, 3, Number(receipt).c_str(), -1, SQLITE_TRANSIENT);
        if (linked) {
            sqlite3_bind_int64(st, 4, receipt);
            sqlite3_bind_int64(st, 5, 1);
            sqlite3_bind_text(st, 6, "bench", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 7, "2025-06-02 10:00:00", -1, SQLITE_STATIC);
        } else {
            sqlite3_bind_null(st, 4);
            sqlite3_bind_int64(st, 5, 0);
            sqlite3_bind_null(st, 6);
            sqlite3_bind_null(st, 7);
        }
        step();
    }
    sqlite3_finalize(st);
    Exec(db, "COMMIT");
    Exec(db, "ANALYZE");
    sqlite3_close(db);
}

std::string Catalog()
{
    const fs::path data = LUMENO_BENCH_DATA;
    const fs::path home = data / "guides-home";
    setenv("LUMENO_HOME", home.c_str(), 1);
    benchdata::KeepMade(data / "guides.stamp", benchdata::Stamp(GeneratorVersion), home, [&] {
        std::fprintf(stderr, "bench-data: building %ld receipts and %ld guide lines in %s\n", Receipts, Lines,
                     data.c_str());
        fs::remove_all(home);
        fs::create_directories(home);
        dbschema::CreateServer("Bench", {"Guias"}, "sa", Password);
        Generate(db::ServerFolder("Bench") + "/Guias.db");
    });
    return dbschema::ConnectionStringFor("Bench", "Guias", "sa", Password);
}

db::Connection& Shared()
{
    static db::Connection cn;
    if (cn.State() != db::adStateOpen) cn.Open(Catalog());
    return cn;
}

// Reads every row of a statement; the statements vary their values over the catalog, as clicks on
// different receipts do.
void Run(benchmark::State& state, const std::function<std::string(long)>& sql)
{
    db::Connection& cn = Shared();
    long i = 0;
    for (auto _ : state) {
        db::Recordset rs(cn, sql(i++));
        for (; !rs.EOF(); rs.MoveNext())
            benchmark::DoNotOptimize(rs.Fields(0L).Value());
    }
}

// A receipt with a free line of its number (line j free when j % 5 >= 3).
long FreeReceipt(long i) { return ((i * 5 + 3) % Lines) * 2 + 1 + ((i * 5 + 3) % Lines == 0 ? 6 : 0); }
long LinkedReceipt(long i) { return ((i * 5 + 1) % Lines) * 2 + 1; }
long Insurer(long receipt) { return 1 + receipt % Insurers; }

// The system box's look-up, for a receipt whose free line is found by its number.
void BM_SystemLookup(benchmark::State& state)
{
    Run(state, [](long i) {
        const long r = FreeReceipt(i);
        return "SELECT guia_detail_id FROM tbGuias_Details LEFT JOIN tbGuias ON tbGuias_Details.guia_id = "
               "tbGuias.guia_id WHERE (recibo_id is null AND recibo_no = '" +
               Number(r) + "' AND (recibo_verified = 0 OR recibo_verified is null) AND tbGuias.seguradora_id = " +
               std::to_string(Insurer(r)) + ") OR recibo_id = " + std::to_string(r);
    });
}
BENCHMARK(BM_SystemLookup)->Unit(benchmark::kMillisecond);

// The chooser's list when the look-up found nothing: the insurer's unverified lines holding the key.
void BM_ChooserList(benchmark::State& state)
{
    Run(state, [](long i) {
        const long r = Receipts - i % 1000;
        return "SELECT * FROM vwGuias_Details WHERE (recibo_verified = 0 OR recibo_verified is null) AND "
               "(ltrim(rtrim(recibo_no)) LIKE '%" +
               std::to_string(r) + "%') AND seguradora_id = " + std::to_string(Insurer(r)) + " ORDER BY data";
    });
}
BENCHMARK(BM_ChooserList)->Unit(benchmark::kMillisecond);

// The line read before writing on it, and the receipt read of a verification on the receipt.
void BM_LineAndReceiptReads(benchmark::State& state)
{
    db::Connection& cn = Shared();
    long i = 0;
    for (auto _ : state) {
        const long j = 1 + (i * 7919) % Lines;
        const long r = 1 + (i++ * 104729) % Receipts;
        db::Recordset line(cn, "SELECT recibo_id, recibo_no FROM tbGuias_Details WHERE guia_detail_id = " +
                                   std::to_string(j));
        benchmark::DoNotOptimize(line.EOF());
        db::Recordset receipt(cn, "SELECT recibo_verified, recibo_verified_by, recibo_verified_date FROM "
                                  "tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                      std::to_string(r));
        benchmark::DoNotOptimize(receipt.EOF());
    }
}
BENCHMARK(BM_LineAndReceiptReads)->Unit(benchmark::kMillisecond);

// The commercial box's look-up and the removal's: the receipt's line by its link.
void BM_CommercialAndRemovalLookups(benchmark::State& state)
{
    db::Connection& cn = Shared();
    long i = 0;
    for (auto _ : state) {
        const std::string id = std::to_string(LinkedReceipt(i++));
        db::Recordset a(cn, "SELECT guia_detail_id FROM tbGuias_Details LEFT JOIN tbGuias ON tbGuias_Details.guia_id = "
                            "tbGuias.guia_id WHERE recibo_id = " +
                                id);
        benchmark::DoNotOptimize(a.EOF());
        db::Recordset b(cn, "SELECT guia_detail_id FROM tbGuias_Details WHERE recibo_id = " + id);
        benchmark::DoNotOptimize(b.EOF());
    }
}
BENCHMARK(BM_CommercialAndRemovalLookups)->Unit(benchmark::kMillisecond);

// Showing a receipt: its guide line read by the link.
void BM_DisplayRead(benchmark::State& state)
{
    Run(state, [](long i) { return "SELECT * FROM tbGuias_Details WHERE recibo_id = " + std::to_string(LinkedReceipt(i)); });
}
BENCHMARK(BM_DisplayRead)->Unit(benchmark::kMillisecond);

} // namespace

// Leaving a receipt's number: another receipt of the chosen insurer with the same number, the
// receipt itself left out.
void BM_DuplicateNumber(benchmark::State& state)
{
    Run(state, [](long i) {
        const long r = 1 + (i * 104729) % Receipts;
        return policies::receipts::DuplicateNumberQuery(std::to_string(r), "'" + Number(r + 1) + "'", Insurer(r));
    });
}
BENCHMARK(BM_DuplicateNumber)->Unit(benchmark::kMillisecond);
