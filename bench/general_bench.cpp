// Costs of the common routines that sit in inner loops: collated comparisons
// (sorting, filters), display formatting (grids, listings) and number reading.
// Each run goes over a fixed set of inputs and its result is checked against
// the same result worked out by a plainer route (ordinal comparisons, the C
// library's formatting). The passes take turns between two such sets whose
// results differ (talvex::bench::Turns): a result kept from one pass and
// handed back by the next is the other set's, and misses.
#include "BenchGoals.h"
#include "foundation/general/General_Compare.h"
#include "foundation/general/General_NumberText.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <cstdio>
#include <vector>

namespace {

constexpr int kNombres = 1000;

QStringList names()
{
    QStringList list;
    for (int i = 0; i < kNombres; ++i)
        list.append(QStringLiteral("Perfil ñ%1 Aluminio %2").arg((i * 7919) % 1000).arg(i % 13));
    return list;
}

// Each run compares the 1,000 names with their neighbours (one place on,
// and two places on, pass by pass). The names differ first in their first
// number (7919 is prime to 1,000, so no two are alike there), and letters,
// blanks and digits sort in the Spanish collation as they do by code unit:
// an ordinal comparison gives the same answers.
void BM_StrLess(benchmark::State& state)
{
    const QStringList list = names();
    std::vector<double> esperados;
    for (int paso = 1; paso <= 2; ++paso) {
        int esperado = 0;
        for (int i = 0; i < kNombres; ++i)
            esperado += QString::compare(list[i], list[(i + paso) % kNombres], Qt::CaseSensitive) < 0;
        esperados.push_back(esperado);
    }
    talvex::bench::Turns less(esperados);
    for (auto _ : state) {
        const int paso = int(less.turn()) + 1;
        int n = 0;
        for (int i = 0; i < kNombres; ++i)
            n += General::Str_Less(list[i], list[(i + paso) % kNombres], 0);
        less.did(n);
    }
    less.set(state, "less", "less_esperado");
    state.SetItemsProcessed(state.iterations() * kNombres);
}
BENCHMARK(BM_StrLess);
TALVEX_WORK_EXPECTED("BM_StrLess", "less", "==", "less_esperado",
                     "of 1,000 neighbouring names, those found less, as an ordinal comparison finds them (each pass)");

// Each name against another three places on (told apart by the first
// number) or against itself in capitals with its last number changed (alike
// within 20 characters when the first number has three digits, the last one
// beyond them): a case-blind comparison of the first 20 code units gives the
// same answers. The passes take turns between two sets of others: every
// second name told apart, and every third.
void BM_StrEqualNoCaseWidth(benchmark::State& state)
{
    const QStringList list = names();
    QStringList otros[2];
    std::vector<double> esperados;
    for (int cada = 2; cada <= 3; ++cada) {
        QStringList& o = otros[cada - 2];
        for (int i = 0; i < kNombres; ++i)
            o.append(i % cada ? list[(i + 3) % kNombres]
                              : list[i].toUpper().replace(QStringLiteral("ALUMINIO "), QStringLiteral("ALUMINIO 9")));
        int esperado = 0;
        for (int i = 0; i < kNombres; ++i)
            esperado += QString::compare(list[i].left(20), o[i].left(20), Qt::CaseInsensitive) != 0;
        esperados.push_back(esperado);
    }
    talvex::bench::Turns differ(esperados);
    for (auto _ : state) {
        const QStringList& o = otros[differ.turn()];
        int n = 0;
        for (int i = 0; i < kNombres; ++i)
            n += !General::Str_EqualNoCase(list[i], o[i], 20);
        differ.did(n);
    }
    differ.set(state, "differ", "differ_esperado");
    state.SetItemsProcessed(state.iterations() * kNombres);
}
BENCHMARK(BM_StrEqualNoCaseWidth);
TALVEX_WORK_EXPECTED("BM_StrEqualNoCaseWidth", "differ", "==", "differ_esperado",
                     "of 1,000 pairs, those told apart within 20 characters, as a case-blind comparison finds them");

// 100 amounts from 1,234,567.891 up in steps of 77,777.77: seven whole
// digits, so "1.234.567,89" to "8.934.567,12", twelve characters each; every
// second pass each a cent and a half higher (one cent or two in its text).
constexpr int kImportes = 100;
double importe(int k, size_t turno = 0) { return 1234567.891 + 77777.77 * k + 0.015 * double(turno); }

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
    QStringList textos, esperados[2];
    for (size_t turno = 0; turno < 2; ++turno)
        for (int k = 0; k < kImportes; ++k)
            esperados[turno].append(importeEsperado(importe(k, turno)));
    // Each pass writes into a list emptied before it (outside the timing):
    // the texts after it are that pass's, of its turn's amounts.
    talvex::bench::Passes passes(state);
    size_t pasada = 0;
    for (auto _ : state) {
        const size_t turno = pasada++ % 2;
        passes.fresh([&] { textos.clear(); });
        for (int k = 0; k < kImportes; ++k)
            textos.append(General::Float_ToStrFixed(10, 2, importe(k, turno)));
        passes.check([&] {
            qsizetype chars = 0;
            int iguales = 0;
            for (int k = 0; k < kImportes; ++k) {
                chars += textos.value(k).size();
                iguales += textos.value(k) == esperados[turno][k] && esperados[0][k] != esperados[1][k];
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
TALVEX_WORK_IS("BM_FloatToStrFixed", "iguales", kImportes,
               "texts each pass wrote as the C library writes its amounts, each unlike the other turn's (the fewest)");
TALVEX_WORK_IS("BM_FloatToStrFixed", "textos", kImportes, "texts each pass wrote, the fewest");

// Every "." of the texts is a thousands mark: the passes read " 1.234.567 "
// and " 7.654.321 " in turn.
void BM_StrToInt(benchmark::State& state)
{
    const QString texts[2] = {QStringLiteral(" 1.234.567 "), QStringLiteral(" 7.654.321 ")};
    talvex::bench::Turns value({1234567, 7654321});
    for (auto _ : state) {
        const int v = General::Str_ToInt(texts[value.turn()]);
        benchmark::DoNotOptimize(v);
        value.did(v);
    }
    value.set(state, "value", "value_esperado");
}
BENCHMARK(BM_StrToInt);
TALVEX_WORK_IS("BM_StrToInt", "value", 1234567, "the number read, 1.234.567 (the least of the passes)");
TALVEX_WORK_EXPECTED("BM_StrToInt", "value", "==", "value_esperado",
                     "each pass's number read, its text's: 1.234.567 and 7.654.321 in turn (the least)");

} // namespace

TALVEX_BENCHMARK_MAIN()
