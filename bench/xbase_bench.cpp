// Table engine throughput: appends with a memo each, full reads, random Go.
#include "BenchGoals.h"
#include "platform/xbase/Table.h"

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
    quint32 records = 0;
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
        xbase::Table r;
        r.open(p, { false, true, {} });
        records = r.recCount();
        r.close();
        state.ResumeTiming();
    }
    state.counters["records"] = records;
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_AppendWithMemoExclusive(benchmark::State& state) { appendWithMemo(state, true); }
void BM_AppendWithMemoShared(benchmark::State& state) { appendWithMemo(state, false); }

void readAll(benchmark::State& state, bool exclusive)
{
    xbase::Table t;
    t.open(sharedTable(), { exclusive, true, {} });
    qint64 checksum = 0;
    int records = 0;
    for (auto _ : state) {
        records = 0;
        for (t.first(); !t.eof(); t.next()) {
            checksum += t.getString(0).size() + t.getString(1).size() + t.getMemo(2).size();
            checksum += t.getDate(3).day() + qint64(t.getNumber(4)) + t.getLogical(5);
            ++records;
        }
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["records"] = records;
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ReadAllExclusive(benchmark::State& state) { readAll(state, true); }
void BM_ReadAllShared(benchmark::State& state) { readAll(state, false); }

void BM_RandomGoFieldReads(benchmark::State& state)
{
    xbase::Table t;
    t.open(sharedTable(), { false, true, {} });
    QRandomGenerator rng(42);
    qint64 checksum = 0, named = 0;
    for (auto _ : state) {
        t.go(1 + rng.bounded(quint32(kRecords)));
        const qsizetype name = t.getString(1).size();
        checksum += name + qint64(t.getNumber(4)) + t.getDate(3).month();
        named += name > 0;
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["named"] = double(named) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_AppendWithMemoExclusive)->Arg(kRecords)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendWithMemoShared)->Arg(kRecords)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllExclusive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllShared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomGoFieldReads);
TALVEX_WORK("BM_AppendWithMemoExclusive", "records", "records appended");
TALVEX_WORK("BM_AppendWithMemoShared", "records", "records appended");
TALVEX_WORK("BM_ReadAllExclusive", "records", "records read");
TALVEX_WORK("BM_ReadAllShared", "records", "records read");
TALVEX_WORK("BM_RandomGoFieldReads", "named", "records reached with their name, a share");

TALVEX_BENCHMARK_MAIN()
