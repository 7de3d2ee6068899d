// Dataset framework: the in-memory dataset's ordered appends and walks, and
// the xBase table dataset walking a 20 000-record reference table in key
// order, collecting its bookmarks (what a grid does on every reload) and
// seeking codes.
#include "platform/db/ApolloTable.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

void BM_ClientDataSet_AppendOrdered(benchmark::State& state)
{
    for (auto _ : state) {
        TClientDataSet d;
        fillLines(d, int(state.range(0)));
        benchmark::DoNotOptimize(d.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Three sizes a decade apart: the cost must grow as n log n at most (the
// search alone: 12.5 times from 10 000 to 100 000 rows; the whole append,
// fields and posts included, less), not as n².
BENCHMARK(BM_ClientDataSet_AppendOrdered)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same rows without an order: what the rows, fields and posts cost by
// themselves, so that the ordered view's own share can be told apart.
void BM_ClientDataSet_AppendUnordered(benchmark::State& state)
{
    for (auto _ : state) {
        TClientDataSet d;
        fillLines(d, int(state.range(0)), false);
        benchmark::DoNotOptimize(d.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClientDataSet_AppendUnordered)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ClientDataSet_Walk(benchmark::State& state)
{
    TClientDataSet d;
    fillLines(d, int(state.range(0)));
    for (auto _ : state) {
        double sum = 0;
        d.First();
        while (!d.Eof()) {
            sum += d.FieldByName("IMPORTE")->AsFloat();
            d.Next();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClientDataSet_Walk)->Arg(10000)->Unit(benchmark::kMillisecond);

// Exact searches on an ordered set: each costs O(log n), the move to the
// found row included.
void BM_ClientDataSet_FindKey(benchmark::State& state)
{
    TClientDataSet d;
    const int rows = int(state.range(0));
    fillLines(d, rows);
    int i = 0;
    for (auto _ : state) {
        const int row = (i++ * 7919) % rows;
        benchmark::DoNotOptimize(d.FindKey({QString::number((row * 7919) % 1000), row}));
    }
}
BENCHMARK(BM_ClientDataSet_FindKey)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

struct BigTable {
    QTemporaryDir dir;
    TApolloEnv env;
    TApolloTable table{"Big"};
    BigTable()
    {
        const QDir src(QStringLiteral(TALVEX_SHARED_DIR "/oracle/big_sx"));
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
    BigTable big;
    TField* code = big.table.Fields(0);
    for (auto _ : state) {
        qint64 n = 0;
        big.table.First();
        while (!big.table.Eof()) {
            n += code->AsString().size();
            big.table.Next();
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * big.table.RecCount());
}
BENCHMARK(BM_ApolloTable_WalkTag)->Unit(benchmark::kMillisecond);

void BM_ApolloTable_CollectBookmarks(benchmark::State& state)
{
    BigTable big;
    for (auto _ : state)
        benchmark::DoNotOptimize(big.table.CollectBookmarks().size());
    state.SetItemsProcessed(state.iterations() * big.table.RecCount());
}
BENCHMARK(BM_ApolloTable_CollectBookmarks)->Unit(benchmark::kMillisecond);

void BM_ApolloTable_Seek(benchmark::State& state)
{
    BigTable big;
    QStringList codes;
    big.table.First();
    for (int i = 0; i < 1000 && !big.table.Eof(); ++i) {
        codes << big.table.Fields(0)->AsString();
        big.table.MoveBy(17);
    }
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(big.table.Seek(codes[i++ % codes.size()]));
}
BENCHMARK(BM_ApolloTable_Seek)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
