// Format and CStr run for every value a window shows and every literal a statement carries.
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"

#include <benchmark/benchmark.h>

using namespace core;

namespace {

const Variant kAmount(-1234567.891);
const Variant kMoney(Currency::FromDouble(1234.56));
const Variant kRate(0.125);
const Variant kDate(FromCivil({2015, 3, 7, 14, 5, 9}));

void BM_FormatEuroAmount(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(Format(kAmount, "€ #,##0.00;€ -#,##0.00"));
}
BENCHMARK(BM_FormatEuroAmount);

void BM_FormatCurrencyValue(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(Format(kMoney, "#,##0.00;- #,##0.00"));
}
BENCHMARK(BM_FormatCurrencyValue);

void BM_FormatPercent(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(Format(kRate, "0.00 %"));
}
BENCHMARK(BM_FormatPercent);

void BM_FormatDateTime(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(Format(kDate, "dd-mm-yyyy Hh:Nn:Ss"));
}
BENCHMARK(BM_FormatDateTime);

void BM_FormatSqlDate(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(Format(kDate, "yyyy-mm-dd Hh:Nn:Ss"));
}
BENCHMARK(BM_FormatSqlDate);

void BM_CStrDouble(benchmark::State& state)
{
    const Variant v(0.1 + 0.2);
    for (auto _ : state) benchmark::DoNotOptimize(CStr(v));
}
BENCHMARK(BM_CStrDouble);

void BM_CStrLong(benchmark::State& state)
{
    const Variant v(123456789);
    for (auto _ : state) benchmark::DoNotOptimize(CStr(v));
}
BENCHMARK(BM_CStrLong);

void BM_CStrCurrency(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(CStr(kMoney));
}
BENCHMARK(BM_CStrCurrency);

void BM_CStrDate(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(CStr(kDate));
}
BENCHMARK(BM_CStrDate);

} // namespace
