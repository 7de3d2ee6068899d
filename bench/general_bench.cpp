// Costs of the common routines that sit in inner loops: collated comparisons
// (sorting, filters), display formatting (grids, listings) and number reading.
// Each run goes over a fixed set of inputs and its result is checked against
// the same result worked out by a plainer route (ordinal comparisons, the C
// library's formatting).
#include "BenchGoals.h"
#include "foundation/general/General_Compare.h"
#include "foundation/general/General_NumberText.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <cstdio>

namespace {

constexpr int kNombres = 1000;

QStringList names()
{
    QStringList list;
    for (int i = 0; i < kNombres; ++i)
        list.append(QStringLiteral("Perfil ñ%1 Aluminio %2").arg((i * 7919) % 1000).arg(i % 13));
    return list;
}

// Each run compares the 1,000 neighbouring names. The names differ first in
// their first number (7919 is prime to 1,000, so no two are alike there),
// and letters, blanks and digits sort in the Spanish collation as they do by
// code unit: an ordinal comparison gives the same answers.
void BM_StrLess(benchmark::State& state)
{
    const QStringList list = names();
    talvex::bench::EachPass less;
    for (auto _ : state) {
        int n = 0;
        for (int i = 0; i < kNombres; ++i)
            n += General::Str_Less(list[i], list[(i + 1) % kNombres], 0);
        less.did(n);
    }
    int esperado = 0;
    for (int i = 0; i < kNombres; ++i)
        esperado += QString::compare(list[i], list[(i + 1) % kNombres], Qt::CaseSensitive) < 0;
    less.set(state, "less");
    state.counters["less_esperado"] = esperado;
    state.SetItemsProcessed(state.iterations() * kNombres);
}
BENCHMARK(BM_StrLess);
TALVEX_WORK_EXPECTED("BM_StrLess", "less", "==", "less_esperado",
                     "of 1,000 neighbouring names, those found less, as an ordinal comparison finds them");

// Each name against another three places on (told apart by the first
// number) or against itself in capitals with its last number changed (alike
// within 20 characters when the first number has three digits, the last one
// beyond them): a case-blind comparison of the first 20 code units gives the
// same answers.
void BM_StrEqualNoCaseWidth(benchmark::State& state)
{
    const QStringList list = names();
    QStringList otros;
    for (int i = 0; i < kNombres; ++i)
        otros.append(i % 2 ? list[(i + 3) % kNombres]
                           : list[i].toUpper().replace(QStringLiteral("ALUMINIO "), QStringLiteral("ALUMINIO 9")));
    talvex::bench::EachPass differ;
    for (auto _ : state) {
        int n = 0;
        for (int i = 0; i < kNombres; ++i)
            n += !General::Str_EqualNoCase(list[i], otros[i], 20);
        differ.did(n);
    }
    int esperado = 0;
    for (int i = 0; i < kNombres; ++i)
        esperado += QString::compare(list[i].left(20), otros[i].left(20), Qt::CaseInsensitive) != 0;
    differ.set(state, "differ");
    state.counters["differ_esperado"] = esperado;
    state.SetItemsProcessed(state.iterations() * kNombres);
}
BENCHMARK(BM_StrEqualNoCaseWidth);
TALVEX_WORK_EXPECTED("BM_StrEqualNoCaseWidth", "differ", "==", "differ_esperado",
                     "of 1,000 pairs, those told apart within 20 characters, as a case-blind comparison finds them");

// 100 amounts from 1,234,567.891 up in steps of 77,777.77: seven whole
// digits, so "1.234.567,89" to "8.934.567,12", twelve characters each.
constexpr int kImportes = 100;
double importe(int k) { return 1234567.891 + 77777.77 * k; }

// The amount as the C library writes it with two decimals, a "." every
// three whole digits and "," for the decimal point.
QString importeEsperado(double x)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", x);
    QString entero = QString::fromLatin1(buf);
    const QString decimales = entero.mid(entero.indexOf(u'.') + 1);
    entero.truncate(entero.indexOf(u'.'));
    for (qsizetype p = entero.size() - 3; p > 0; p -= 3)
        entero.insert(p, u'.');
    return entero + u',' + decimales;
}

void BM_FloatToStrFixed(benchmark::State& state)
{
    QStringList textos, esperados;
    for (int k = 0; k < kImportes; ++k)
        esperados.append(importeEsperado(importe(k)));
    // Each pass writes into a list emptied before it (outside the timing):
    // the texts after it are that pass's.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { textos.clear(); });
        for (int k = 0; k < kImportes; ++k)
            textos.append(General::Float_ToStrFixed(10, 2, importe(k)));
        passes.check([&] {
            qsizetype chars = 0;
            int iguales = 0;
            for (int k = 0; k < kImportes; ++k) {
                chars += textos.value(k).size();
                iguales += textos.value(k) == esperados[k];
            }
            passes.did("textos", double(textos.size()));
            passes.did("chars", double(chars));
            passes.did("iguales", iguales);
        });
    }
    passes.set();
    state.SetItemsProcessed(state.iterations() * kImportes);
}
BENCHMARK(BM_FloatToStrFixed);
TALVEX_WORK_IS("BM_FloatToStrFixed", "chars", kImportes * 12, "characters of each pass's 100 texts, twelve each (the fewest)");
TALVEX_WORK_IS("BM_FloatToStrFixed", "iguales", kImportes, "texts each pass wrote as the C library writes the amounts (the fewest)");
TALVEX_WORK_IS("BM_FloatToStrFixed", "textos", kImportes, "texts each pass wrote, the fewest");

void BM_StrToInt(benchmark::State& state)
{
    const QString text = QStringLiteral(" 1.234.567 ");
    talvex::bench::EachPass value;
    for (auto _ : state) {
        const int v = General::Str_ToInt(text);
        benchmark::DoNotOptimize(v);
        value.did(v);
    }
    value.set(state, "value");
}
BENCHMARK(BM_StrToInt);
// Every "." of the text is a thousands mark.
TALVEX_WORK_IS("BM_StrToInt", "value", 1234567, "the number read, 1.234.567 (the least of the passes)");

} // namespace

TALVEX_BENCHMARK_MAIN()
