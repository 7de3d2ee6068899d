// Costs of the common routines that sit in inner loops: collated comparisons
// (sorting, filters), display formatting (grids, listings) and number reading.
#include "BenchGoals.h"
#include "foundation/General_Compare.h"
#include "foundation/General_NumberText.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

QStringList names()
{
    QStringList list;
    for (int i = 0; i < 1000; ++i)
        list.append(QStringLiteral("Perfil ñ%1 Aluminio %2").arg((i * 7919) % 1000).arg(i % 13));
    return list;
}

void BM_StrLess(benchmark::State& state)
{
    const QStringList list = names();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(General::Str_Less(list[i % 1000], list[(i + 1) % 1000], 0));
        ++i;
    }
}
BENCHMARK(BM_StrLess);

void BM_StrEqualNoCaseWidth(benchmark::State& state)
{
    const QStringList list = names();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(General::Str_EqualNoCase(list[i % 1000], list[(i + 3) % 1000], 20));
        ++i;
    }
}
BENCHMARK(BM_StrEqualNoCaseWidth);

void BM_FloatToStrFixed(benchmark::State& state)
{
    double x = 1234567.891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(General::Float_ToStrFixed(10, 2, x));
        x += 0.37;
    }
}
BENCHMARK(BM_FloatToStrFixed);

void BM_StrToInt(benchmark::State& state)
{
    const QString text = QStringLiteral(" 1.234.567 ");
    for (auto _ : state)
        benchmark::DoNotOptimize(General::Str_ToInt(text));
}
BENCHMARK(BM_StrToInt);

} // namespace

TALVEX_BENCHMARK_MAIN()
