// Costs of the common routines that sit in inner loops: collated comparisons
// (sorting, filters), display formatting (grids, listings) and number reading.
#include "BenchGoals.h"
#include "foundation/general/General_Compare.h"
#include "foundation/general/General_NumberText.h"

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
    int i = 0, less = 0;
    for (auto _ : state) {
        less += General::Str_Less(list[i % 1000], list[(i + 1) % 1000], 0);
        ++i;
    }
    state.counters["less"] = double(less) / double(state.iterations());
}
BENCHMARK(BM_StrLess);
TALVEX_WORK_VARIES("BM_StrLess", "less", "comparisons that found the first less, a share");

void BM_StrEqualNoCaseWidth(benchmark::State& state)
{
    const QStringList list = names();
    int i = 0, differ = 0;
    for (auto _ : state) {
        differ += !General::Str_EqualNoCase(list[i % 1000], list[(i + 3) % 1000], 20);
        ++i;
    }
    state.counters["differ"] = double(differ) / double(state.iterations());
}
BENCHMARK(BM_StrEqualNoCaseWidth);
TALVEX_WORK("BM_StrEqualNoCaseWidth", "differ", "names told apart within 20 characters, a share");

void BM_FloatToStrFixed(benchmark::State& state)
{
    double x = 1234567.891;
    qsizetype chars = 0;
    for (auto _ : state) {
        chars = General::Float_ToStrFixed(10, 2, x).size();
        x = x > 9e6 ? 1234567.891 : x + 0.37;   // ten characters, "9999999.99" at most
    }
    state.counters["chars"] = double(chars);
}
BENCHMARK(BM_FloatToStrFixed);
TALVEX_WORK("BM_FloatToStrFixed", "chars", "characters of the text");

void BM_StrToInt(benchmark::State& state)
{
    const QString text = QStringLiteral(" 1.234.567 ");
    int value = 0;
    for (auto _ : state) {
        value = General::Str_ToInt(text);
        benchmark::DoNotOptimize(value);
    }
    state.counters["value"] = value;
}
BENCHMARK(BM_StrToInt);
TALVEX_WORK("BM_StrToInt", "value", "the number read");

} // namespace

TALVEX_BENCHMARK_MAIN()
