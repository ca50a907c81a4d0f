// The data layer on a PostgreSQL server against libpq's own prepared statements, over the local
// socket (argument 0) and over TCP (argument 1): 100,000 rows of ten columns read through a
// Recordset, and 10,000 T-SQL INSERTs through Execute, each committed alone and all in one
// transaction; IN lists of 10,000 and 100,000 items. The server is a throwaway cluster made for the run.
#include "bench/db/InList.h"
#include "db/testing/PgCluster.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Recordset.h"
#include "platform/db/pg/PgServer.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Server {
    dbschema::PgCluster* cluster = nullptr;
    std::string catalog = "bench";

    Server()
    {
        cluster = dbschema::PgCluster::Instance();
        if (!cluster) return;
        db::ConnectionSettings admin;
        admin.provider = "PostgreSQL";
        admin.dataSource = cluster->DataSource();
        admin.userId = cluster->User();
        admin.password = cluster->Password();
        db::pg::PgServer(admin).CreateCatalog(catalog);
        // Written by the server itself: setting up is not what is measured.
        cluster->Psql(catalog,
                      "CREATE TABLE tbLista (id serial PRIMARY KEY, nome varchar(30), premio tsql.money, data "
                      "tsql.datetime, tipo_id int, morada varchar(50), taxa float8, ativo tsql.bit, codigo varchar(10), "
                      "contacto_id int);\n"
                      "INSERT INTO tbLista (nome, premio, data, tipo_id, morada, taxa, ativo, codigo, contacto_id)"
                      " SELECT 'Cliente ' || i, i * 1.25, timestamp '2015-03-07 14:05:09', i % 7,"
                      " 'Rua ' || (i % 997) || ', Porto', i / 3.0, i % 2, 'C' || (i % 1000), i"
                      " FROM generate_series(0, 99999) AS i;\n"
                      "CREATE TABLE tbInsere (a int, b varchar(30), c tsql.money, d tsql.datetime);\n"
                      "VACUUM ANALYZE tbLista;");
    }
    std::string DataSource(bool tcp) const { return tcp ? "tcp:" + cluster->TcpDataSource() : cluster->DataSource(); }
    std::string ConnectionString(bool tcp) const
    {
        return db::ConnectionString::Compose({{"Provider", "PostgreSQL"},
                                              {"User ID", cluster->User()},
                                              {"Password", cluster->Password()},
                                              {"Initial Catalog", catalog},
                                              {"Data Source", DataSource(tcp)}});
    }
    PGconn* Raw(bool tcp) const
    {
        const std::string port = std::to_string(cluster->Port());
        const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
        const char* values[] = {tcp ? "127.0.0.1" : cluster->Folder().c_str(), port.c_str(), catalog.c_str(),
                                cluster->User().c_str(), cluster->Password().c_str(), nullptr};
        return PQconnectdbParams(keys, values, 0);
    }
};

Server* TheServer(benchmark::State& state)
{
    static Server s;
    if (!s.cluster) {
        state.SkipWithError(dbschema::PgCluster::MissingReason().c_str());
        return nullptr;
    }
    return &s;
}

const char* Transport(benchmark::State& state) { return state.range(0) ? "TCP" : "socket"; }

void Ok(benchmark::State& state, PGconn* conn, PGresult* res)
{
    const ExecStatusType st = PQresultStatus(res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) state.SkipWithError(PQerrorMessage(conn));
    PQclear(res);
}

void FetchRawPrepared(benchmark::State& state)
{
    Server* s = TheServer(state);
    if (!s) return;
    PGconn* conn = s->Raw(state.range(0));
    Ok(state, conn, PQprepare(conn, "lista", "SELECT * FROM tbLista", 0, nullptr));
    for (auto _ : state) {
        std::size_t sum = 0;
        PGresult* res = PQexecPrepared(conn, "lista", 0, nullptr, nullptr, nullptr, 0);
        const int rows = PQntuples(res);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 10; ++c) sum += std::size_t(PQgetlength(res, r, c)) + std::size_t(PQgetvalue(res, r, c)[0]);
        if (rows != 100000) state.SkipWithError("wrong row count");
        PQclear(res);
        benchmark::DoNotOptimize(sum);
    }
    PQfinish(conn);
    state.SetLabel(Transport(state));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(FetchRawPrepared)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void FetchRecordset(benchmark::State& state)
{
    Server* s = TheServer(state);
    if (!s) return;
    db::Connection cn;
    cn.Open(s->ConnectionString(state.range(0)));
    for (auto _ : state) {
        std::size_t sum = 0, rows = 0;
        db::Recordset rs(cn, "SELECT * FROM tbLista");
        db::Fields& fields = rs.Fields();
        for (; !rs.EOF(); rs.MoveNext(), ++rows) {
            for (long c = 0; c < 10; ++c) {
                const core::Variant v = fields[c].Value();
                sum += v.IsString() ? v.StringRef().size() + std::size_t(v.StringRef()[0]) : std::size_t(v.IsNull() ? 0 : 1);
            }
        }
        if (rows != 100000) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(Transport(state));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(FetchRecordset)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// argument 1: 0 each INSERT commits alone, 1 all in one transaction (rolled back after the run).
void InsertRawPrepared(benchmark::State& state)
{
    Server* s = TheServer(state);
    if (!s) return;
    PGconn* conn = s->Raw(state.range(0));
    const bool transaction = state.range(1);
    Ok(state, conn, PQprepare(conn, "insere", "INSERT INTO tbInsere (a, b, c, d) VALUES ($1, $2, $3, $4)", 0, nullptr));
    for (auto _ : state) {
        if (transaction) Ok(state, conn, PQexec(conn, "BEGIN"));
        for (int i = 0; i < 10000; ++i) {
            const std::string a = std::to_string(i), b = "Recibo nº " + a, c = a + ".25";
            const char* values[] = {a.c_str(), b.c_str(), c.c_str(), "2015-03-07 14:05:09"};
            Ok(state, conn, PQexecPrepared(conn, "insere", 4, values, nullptr, nullptr, 0));
        }
        if (transaction) Ok(state, conn, PQexec(conn, "ROLLBACK"));
        state.PauseTiming();
        if (!transaction) Ok(state, conn, PQexec(conn, "TRUNCATE tbInsere"));
        state.ResumeTiming();
    }
    PQfinish(conn);
    state.SetLabel(std::string(Transport(state)) + (transaction ? ", one transaction" : ", autocommit"));
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(InsertRawPrepared)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void InsertThroughExecute(benchmark::State& state)
{
    Server* s = TheServer(state);
    if (!s) return;
    db::Connection cn;
    cn.Open(s->ConnectionString(state.range(0)));
    const bool transaction = state.range(1);
    std::vector<std::string> texts;
    for (int i = 0; i < 10000; ++i)
        texts.push_back("INSERT INTO tbInsere (a, b, c, d) VALUES (" + std::to_string(i) + ", 'Recibo nº " +
                        std::to_string(i) + "', " + std::to_string(i) + ".25, CONVERT(DATETIME,'2015-03-07 14:05:09',102))");
    for (auto _ : state) {
        if (transaction) cn.BeginTrans();
        for (const auto& t : texts) cn.Execute(t);
        if (transaction) cn.RollbackTrans();
        state.PauseTiming();
        if (!transaction) cn.Execute("DELETE FROM tbInsere");
        state.ResumeTiming();
    }
    state.SetLabel(std::string(Transport(state)) + (transaction ? ", one transaction" : ", autocommit"));
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(InsertThroughExecute)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// A statement with an IN list of n numbers, and one of n texts, over the local socket: new text
// every run, so each is translated; the time grows with n.
void InList(benchmark::State& state)
{
    Server* s = TheServer(state);
    if (!s) return;
    db::Connection cn;
    cn.Open(s->ConnectionString(false));
    benchdb::RunInList(state, cn);
}
BENCHMARK(InList)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
