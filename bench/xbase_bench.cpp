// Table engine throughput: appends with a memo each, full reads, random Go.
// Each run's work is checked against what the generator wrote: the records,
// the sum of their amounts, every memo appended read back, and a checksum of
// every field read.
#include "BenchGoals.h"
#include "platform/xbase/Table.h"

#include <cmath>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 100000;

const QVector<xbase::FieldDef> kFields = {
    { "CODIGO", 'C', 10, 0 }, { "NOMBRE", 'C', 40, 0 }, { "NOTAS", 'M', 10, 0 },
    { "FECHA", 'D', 8, 0 },   { "IMPORTE", 'N', 12, 2 }, { "ACTIVO", 'L', 1, 0 },
};

QString memoFor(int i)
{
    return QStringLiteral("Presupuesto %1: ventana oscilobatiente, perfil €-72. ").arg(i).repeated(1 + i % 4);
}

void fill(xbase::Table& t, int count)
{
    for (int i = 0; i < count; ++i) {
        t.append();
        t.setString(0, QString::number(i));
        t.setString(1, QStringLiteral("Cliente número %1").arg(i));
        t.setMemo(2, memoFor(i));
        t.setDate(3, QDate(2020, 1, 1).addDays(i % 2000));
        t.setNumber(4, i * 1.25);
        t.setLogical(5, i % 2);
        t.post();
    }
}

// What fill() writes for record i (0-based), worked out from its formulas
// alone: the amount, and the checksum a full read makes of the record (the
// character fields read back at their widths, 10 and 40).
double importeDe(int i) { return i * 1.25; }

qint64 checksumDe(int i)
{
    return 10 + 40 + memoFor(i).size() + QDate(2020, 1, 1).addDays(i % 2000).day() + qint64(importeDe(i)) + i % 2;
}

// The sum of the amounts of records 0..count-1, in cents.
double importesEsperados(int count)
{
    double cents = 0;
    for (int i = 0; i < count; ++i)
        cents += std::round(importeDe(i) * 100);
    return cents;
}

// One table of kRecords records shared by the read benchmarks.
const QString& sharedTable()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.path() + "/BENCH.DBF";
        xbase::Table::create(p, kFields);
        xbase::Table t;
        t.open(p, { true, false, {} });
        fill(t, kRecords);
        return p;
    }();
    return path;
}

void appendWithMemo(benchmark::State& state, bool exclusive)
{
    const int count = int(state.range(0));
    quint32 records = 0, memos = 0;
    double cents = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString p = dir.path() + "/APPEND.DBF";
        xbase::Table::create(p, kFields);
        xbase::Table t;
        t.open(p, { exclusive, false, {} });
        state.ResumeTiming();
        fill(t, count);
        t.close();
        state.PauseTiming();
        // Read back by record number: the records, their amounts and their
        // memos, each the text fill() gave its record.
        xbase::Table r;
        r.open(p, { false, true, {} });
        records = 0;
        memos = 0;
        cents = 0;
        for (quint32 n = 1; n <= r.recCount(); ++n) {
            r.go(n);
            ++records;
            cents += std::round(r.getNumber(4) * 100);
            memos += r.getMemo(2) == memoFor(int(n) - 1);
        }
        r.close();
        state.ResumeTiming();
    }
    state.counters["records"] = records;
    state.counters["memos"] = memos;
    state.counters["importe_cents"] = cents;
    state.counters["importe_cents_expected"] = importesEsperados(count);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_AppendWithMemoExclusive(benchmark::State& state) { appendWithMemo(state, true); }
void BM_AppendWithMemoShared(benchmark::State& state) { appendWithMemo(state, false); }

void readAll(benchmark::State& state, bool exclusive)
{
    xbase::Table t;
    t.open(sharedTable(), { exclusive, true, {} });
    // Each pass's records and checksum, the least of the passes.
    talvex::bench::EachPass records, checksums;
    for (auto _ : state) {
        int n = 0;
        qint64 checksum = 0;
        for (t.first(); !t.eof(); t.next()) {
            checksum += t.getString(0).size() + t.getString(1).size() + t.getMemo(2).size();
            checksum += t.getDate(3).day() + qint64(t.getNumber(4)) + t.getLogical(5);
            ++n;
        }
        benchmark::DoNotOptimize(checksum);
        records.did(n);
        checksums.did(double(checksum));
    }
    qint64 expected = 0;
    for (int i = 0; i < kRecords; ++i)
        expected += checksumDe(i);
    records.set(state, "records");
    checksums.set(state, "checksum");
    state.counters["checksum_expected"] = double(expected);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ReadAllExclusive(benchmark::State& state) { readAll(state, true); }
void BM_ReadAllShared(benchmark::State& state) { readAll(state, false); }

void BM_RandomGoFieldReads(benchmark::State& state)
{
    xbase::Table t;
    t.open(sharedTable(), { false, true, {} });
    QRandomGenerator rng(42);
    double cents = 0;
    qint64 checksum = 0;
    for (auto _ : state) {
        t.go(1 + rng.bounded(quint32(kRecords)));
        const qsizetype name = t.getString(1).size();
        checksum += name + t.getDate(3).month();
        cents += std::round(t.getNumber(4) * 100);
    }
    benchmark::DoNotOptimize(checksum);
    // The records the same draws reach, and the amounts fill() gave them.
    QRandomGenerator again(42);
    double expected = 0;
    for (qint64 i = 0; i < state.iterations(); ++i)
        expected += std::round(importeDe(int(again.bounded(quint32(kRecords)))) * 100);
    state.counters["importe_cents"] = cents;
    state.counters["importe_cents_expected"] = expected;
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_AppendWithMemoExclusive)->Arg(kRecords)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendWithMemoShared)->Arg(kRecords)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllExclusive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllShared)->Unit(benchmark::kMillisecond);
// A fixed number of draws: the same records every pass.
BENCHMARK(BM_RandomGoFieldReads)->Iterations(200000);
TALVEX_WORK_IS("BM_AppendWithMemoExclusive", "records", kRecords, "records found after the appends, those appended");
TALVEX_WORK_IS("BM_AppendWithMemoShared", "records", kRecords, "records found after the appends, those appended");
TALVEX_WORK_IS("BM_AppendWithMemoExclusive", "memos", kRecords, "memos read back as appended, every record's");
TALVEX_WORK_IS("BM_AppendWithMemoShared", "memos", kRecords, "memos read back as appended, every record's");
TALVEX_WORK_EXPECTED("BM_AppendWithMemoExclusive", "importe_cents", "==", "importe_cents_expected",
                     "sum of the amounts read back, those generated (cents)");
TALVEX_WORK_EXPECTED("BM_AppendWithMemoShared", "importe_cents", "==", "importe_cents_expected",
                     "sum of the amounts read back, those generated (cents)");
TALVEX_WORK_IS("BM_ReadAllExclusive", "records", kRecords, "records read, those written (the fewest of the passes)");
TALVEX_WORK_IS("BM_ReadAllShared", "records", kRecords, "records read, those written (the fewest of the passes)");
TALVEX_WORK_EXPECTED("BM_ReadAllExclusive", "checksum", "==", "checksum_expected",
                     "checksum of every field read, that of the generated values (the least of the passes)");
TALVEX_WORK_EXPECTED("BM_ReadAllShared", "checksum", "==", "checksum_expected",
                     "checksum of every field read, that of the generated values (the least of the passes)");
TALVEX_WORK("BM_RandomGoFieldReads", "importe_cents", "sum of the amounts reached (cents)");
TALVEX_WORK_EXPECTED("BM_RandomGoFieldReads", "importe_cents", "==", "importe_cents_expected",
                     "sum of the amounts reached, those generated for the records drawn (cents)");

TALVEX_BENCHMARK_MAIN()
