// Dataset framework: the in-memory dataset's ordered appends and walks, and
// the xBase table dataset walking a 20 000-record reference table in key
// order, collecting its bookmarks (what a grid does on every reload) and
// seeking codes.
#include "BenchGoals.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <ctime>

using namespace db;

namespace {

void fillLines(TClientDataSet& d, int rows, bool ordered = true)
{
    d.FieldDefs().Clear();
    d.FieldDefs().Add("DOC", ftString, 10);
    d.FieldDefs().Add("LIN", ftInteger);
    d.FieldDefs().Add("IMPORTE", ftFloat);
    d.CreateDataSet();
    if (ordered)
        d.SetIndexFieldNames("DOC;LIN");
    for (int i = 0; i < rows; ++i) {
        d.Append();
        d.FieldByName("DOC")->SetAsString(QString::number((i * 7919) % 1000));
        d.FieldByName("LIN")->SetAsInteger(i);
        d.FieldByName("IMPORTE")->SetAsFloat(i * 1.5);
        d.Post();
    }
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The three sizes a decade apart in every iteration, in turns (forward, then
// backward), each timed on this thread's CPU clock: a machine whose load
// changes during the run slows all three alike, so the growth factors hold.
// Counters: ms per size and the factors from 1 000 to 10 000 and from
// 10 000 to 100 000 rows. Goal: n log n at most (the search alone grows 12.5
// times from 10 000 to 100 000; the whole append, fields and posts included,
// less), not n² (100 times).
void appendScaling(benchmark::State& state, bool ordered)
{
    const int sizes[3] = {1000, 10000, 100000};
    double ms[3] = {0, 0, 0};
    bool forward = true;
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int turn = 0; turn < 3; ++turn) {
            const int k = forward ? turn : 2 - turn;
            const double t0 = threadCpuMs();
            {
                TClientDataSet d;
                fillLines(d, sizes[k], ordered);
                rows += d.RecordCount();
            }
            ms[k] += threadCpuMs() - t0;
        }
        forward = !forward;
    }
    state.counters["rows"] = rows;
    const double n = double(state.iterations());
    state.counters["ms_1k"] = ms[0] / n;
    state.counters["ms_10k"] = ms[1] / n;
    state.counters["ms_100k"] = ms[2] / n;
    state.counters["x_10k_1k"] = ms[0] > 0 ? ms[1] / ms[0] : 0;
    state.counters["x_100k_10k"] = ms[1] > 0 ? ms[2] / ms[1] : 0;
}

void BM_ClientDataSet_AppendOrdered(benchmark::State& state) { appendScaling(state, true); }
BENCHMARK(BM_ClientDataSet_AppendOrdered)->Unit(benchmark::kMillisecond)->MinTime(2);
TALVEX_GOAL_COUNTER("BM_ClientDataSet_AppendOrdered", "x_100k_10k", "<=", 12.5, "growth from 10,000 to 100,000 rows (n log n)");
TALVEX_GOAL_COUNTER("BM_ClientDataSet_AppendOrdered", "x_10k_1k", "<=", 13.3, "growth from 1,000 to 10,000 rows (n log n)");
TALVEX_WORK("BM_ClientDataSet_AppendOrdered", "rows", "rows appended in the three sizes");

// The same rows without an order: what the rows, fields and posts cost by
// themselves, so that the ordered view's own share can be told apart.
void BM_ClientDataSet_AppendUnordered(benchmark::State& state) { appendScaling(state, false); }
BENCHMARK(BM_ClientDataSet_AppendUnordered)->Unit(benchmark::kMillisecond)->MinTime(2);
TALVEX_WORK("BM_ClientDataSet_AppendUnordered", "rows", "rows appended in the three sizes");

void BM_ClientDataSet_Walk(benchmark::State& state)
{
    TClientDataSet d;
    fillLines(d, int(state.range(0)));
    int rows = 0;
    for (auto _ : state) {
        double sum = 0;
        rows = 0;
        d.First();
        while (!d.Eof()) {
            sum += d.FieldByName("IMPORTE")->AsFloat();
            d.Next();
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClientDataSet_Walk)->Arg(10000)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_ClientDataSet_Walk", "rows", "rows walked");

// Exact searches on an ordered set: each costs O(log n), the move to the
// found row included.
void BM_ClientDataSet_FindKey(benchmark::State& state)
{
    TClientDataSet d;
    const int rows = int(state.range(0));
    fillLines(d, rows);
    int i = 0, found = 0;
    for (auto _ : state) {
        const int row = (i++ * 7919) % rows;
        found += d.FindKey({QString::number((row * 7919) % 1000), row});
    }
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_ClientDataSet_FindKey)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
TALVEX_WORK("BM_ClientDataSet_FindKey", "found", "keys found, a share of the searches");

// The table of 1,000,000 records of the shared data (not in a clone): without
// it the benchmarks below are skipped and say so.
QString bigSource() { return QStringLiteral(TALVEX_SHARED_DIR "/oracle/big_sx"); }

bool bigPresent(benchmark::State& state)
{
    if (QFile::exists(QDir(bigSource()).filePath(QStringLiteral("BIG.DBF"))))
        return true;
    talvex::bench::skip(state, "no BIG.DBF in " + bigSource().toStdString());
    return false;
}

struct BigTable {
    QTemporaryDir dir;
    TApolloEnv env;
    TApolloTable table{"Big"};
    BigTable()
    {
        const QDir src(bigSource());
        for (const QString& name : src.entryList({"*.DBF", "*.SMT", "*.NSX"}, QDir::Files))
            QFile::copy(src.filePath(name), dir.filePath(name));
        env.SetDeleted(true);
        table.SetEnv(&env);
        table.SetDatabaseName(dir.path());
        table.SetTableName("BIG");
        table.SetReadOnly(true);
        table.SetIndexName("COD");
        table.Open();
    }
};

void BM_ApolloTable_WalkTag(benchmark::State& state)
{
    if (!bigPresent(state))
        return;
    BigTable big;
    TField* code = big.table.Fields(0);
    int records = 0;
    for (auto _ : state) {
        qint64 n = 0;
        records = 0;
        big.table.First();
        while (!big.table.Eof()) {
            n += code->AsString().size();
            big.table.Next();
            ++records;
        }
        benchmark::DoNotOptimize(n);
    }
    state.counters["records"] = records;
    state.SetItemsProcessed(state.iterations() * big.table.RecCount());
}
BENCHMARK(BM_ApolloTable_WalkTag)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_ApolloTable_WalkTag", "records", "records walked in key order");

void BM_ApolloTable_CollectBookmarks(benchmark::State& state)
{
    if (!bigPresent(state))
        return;
    BigTable big;
    qsizetype bookmarks = 0;
    for (auto _ : state)
        bookmarks = big.table.CollectBookmarks().size();
    state.counters["bookmarks"] = double(bookmarks);
    state.SetItemsProcessed(state.iterations() * big.table.RecCount());
}
BENCHMARK(BM_ApolloTable_CollectBookmarks)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_ApolloTable_CollectBookmarks", "bookmarks", "bookmarks collected");

void BM_ApolloTable_Seek(benchmark::State& state)
{
    if (!bigPresent(state))
        return;
    BigTable big;
    QStringList codes;
    big.table.First();
    for (int i = 0; i < 1000 && !big.table.Eof(); ++i) {
        codes << big.table.Fields(0)->AsString();
        big.table.MoveBy(17);
    }
    qsizetype i = 0;
    int found = 0;
    for (auto _ : state)
        found += big.table.Seek(codes[i++ % codes.size()]);
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_ApolloTable_Seek)->Unit(benchmark::kMicrosecond);
TALVEX_WORK("BM_ApolloTable_Seek", "found", "codes found, a share of the seeks");

} // namespace

TALVEX_BENCHMARK_MAIN()
