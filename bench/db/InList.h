#pragma once
// A statement with an IN list of state.range(0) numbers, or texts when state.range(1) is set, run
// once an iteration on the connection given; new text every run, so each one is translated.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <benchmark/benchmark.h>

#include <string>

namespace benchdb {

inline void RunInList(benchmark::State& state, db::Connection& cn)
{
    const int n = static_cast<int>(state.range(0));
    const bool texts = state.range(1) != 0;
    int run = 0;
    for (auto _ : state) {
        std::string sql = "SELECT COUNT(*) FROM tbLista WHERE " + std::string(texts ? "codigo" : "contacto_id") + " IN (";
        for (int i = 0; i < n; ++i) {
            if (i) sql += ", ";
            sql += texts ? "'C" + std::to_string(i + run) + "'" : std::to_string(i + run);
        }
        sql += ")";
        ++run;
        db::Recordset rs(cn, sql);
        benchmark::DoNotOptimize(rs.Fields()[0L].Value());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace benchdb
