// Dataset framework: the in-memory dataset's ordered appends and walks, the
// memory its rows take, and the xBase table dataset walking a 20 000-record reference table in key
// order, collecting its bookmarks (what a grid does on every reload) and
// seeking codes.
#include "BenchGoals.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <malloc.h>
#include <vector>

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
    talvex::bench::EachPass rows;
    for (auto _ : state) {
        int appended = 0;
        for (int turn = 0; turn < 3; ++turn) {
            const int k = forward ? turn : 2 - turn;
            const double t0 = threadCpuMs();
            {
                TClientDataSet d;
                fillLines(d, sizes[k], ordered);
                appended += d.RecordCount();
            }
            ms[k] += threadCpuMs() - t0;
        }
        forward = !forward;
        rows.did(appended);
    }
    rows.set(state, "rows");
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
TALVEX_WORK_IS("BM_ClientDataSet_AppendOrdered", "rows", 1000 + 10000 + 100000, "rows appended in the three sizes");

// The same rows without an order: what the rows, fields and posts cost by
// themselves, so that the ordered view's own share can be told apart.
void BM_ClientDataSet_AppendUnordered(benchmark::State& state) { appendScaling(state, false); }
BENCHMARK(BM_ClientDataSet_AppendUnordered)->Unit(benchmark::kMillisecond)->MinTime(2);
TALVEX_WORK_IS("BM_ClientDataSet_AppendUnordered", "rows", 1000 + 10000 + 100000, "rows appended in the three sizes");

void BM_ClientDataSet_Walk(benchmark::State& state)
{
    TClientDataSet d;
    fillLines(d, int(state.range(0)));
    talvex::bench::EachPass rows, milesimas;
    for (auto _ : state) {
        double sum = 0;
        int walked = 0;
        d.First();
        while (!d.Eof()) {
            sum += d.FieldByName("IMPORTE")->AsFloat();
            d.Next();
            ++walked;
        }
        benchmark::DoNotOptimize(sum);
        rows.did(walked);
        milesimas.did(std::round(sum * 1000));
    }
    rows.set(state, "rows");
    state.counters["rows_filled"] = double(state.range(0));
    // fillLines gives row i the amount i * 1.5: their sum, in thousandths.
    const double n = double(state.range(0));
    milesimas.set(state, "importe_milesimas");
    state.counters["importe_milesimas_expected"] = 1500 * n * (n - 1) / 2;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClientDataSet_Walk)->Arg(10000)->Unit(benchmark::kMillisecond);
TALVEX_WORK_EXPECTED("BM_ClientDataSet_Walk", "rows", "==", "rows_filled", "rows walked, those filled");
TALVEX_WORK_EXPECTED("BM_ClientDataSet_Walk", "importe_milesimas", "==", "importe_milesimas_expected",
                     "sum of the amounts walked, those filled (thousandths)");

// Exact searches on an ordered set: each costs O(log n), the move to the
// found row included.
void BM_ClientDataSet_FindKey(benchmark::State& state)
{
    TClientDataSet d;
    const int rows = int(state.range(0));
    fillLines(d, rows);
    qint64 i = 0, found = 0;
    TField* lin = d.FieldByName("LIN");
    for (auto _ : state) {
        // Every row's key: each search finds its row, and stands on it.
        const int row = int(i++ * 7919 % rows);
        found += d.FindKey({QString::number((row * 7919) % 1000), row}) && lin->AsInteger() == row;
    }
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_ClientDataSet_FindKey)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
TALVEX_WORK_IS("BM_ClientDataSet_FindKey", "found", 1, "searches that stood on the row sought, a share of them (all)");

// The memory of a listing's rows: 100,000 rows shaped as the journal
// listing's headers (21 fields: 15 texts, two empty memos, a date, an
// integer, two floats), ordered by their number as the listing orders them.
// Counter bytes_row: the heap in use after filling less before, per row
// (the rows, their values and the ordered view; the fields' own objects are
// a few kilobytes in all).
void fillJournalHeaders(TClientDataSet& d, int rows)
{
    const struct {
        const char* name;
        TFieldType type;
        int size;
    } defs[] = {
        {"NUMERO", ftString, 10},   {"VERSION", ftString, 2},    {"NUMEROVERS", ftString, 13}, {"FECHA", ftString, 10},
        {"FECHA_D", ftDate, 0},     {"DESCRIPCIO", ftMemo, 0},   {"CIFNIF", ftString, 15},     {"CLIENTE", ftString, 50},
        {"CLIENTE_C", ftString, 9}, {"ESTADO", ftString, 6},     {"ESTADO_N", ftSmallint, 0},  {"PRIORIDAD", ftString, 6},
        {"FECHAPREV", ftString, 10}, {"OKCALC", ftString, 1},    {"FIJADO", ftString, 1},      {"IMPORTE", ftString, 15},
        {"IMPORTE_N", ftFloat, 0},  {"PENDIENT", ftString, 15},  {"PENDIENT_N", ftFloat, 0},   {"DESCUENTOS", ftMemo, 0},
        {"TAGSTR", ftString, 19},
    };
    d.FieldDefs().Clear();
    for (const auto& f : defs)
        d.FieldDefs().Add(QString::fromLatin1(f.name), f.type, f.size);
    d.CreateDataSet();
    std::vector<TField*> f;
    for (const auto& def : defs)
        f.push_back(d.FieldByName(QString::fromLatin1(def.name)));
    const QDate first(2020, 1, 1);
    for (int i = 0; i < rows; ++i) {
        const QString numero = QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0'));
        const QDate fecha = first.addDays(i % 2000);
        const double importe = 100 + i % 9000 + 0.25;
        const QString texto = QString::number(importe, 'f', 2).replace(u'.', u',');
        d.Append();
        f[0]->SetAsString(numero);
        f[1]->SetAsString(QStringLiteral(" 0"));
        f[2]->SetAsString(numero + QStringLiteral("/0"));
        f[3]->SetAsString(fecha.toString(QStringLiteral("dd/MM/yyyy")));
        f[4]->SetAsDate(fecha);
        f[5]->SetAsString(QString());
        f[6]->SetAsString(QStringLiteral("B%1").arg(i % 5000 + 1, 8, 10, QLatin1Char('0')));
        f[7]->SetAsString(QStringLiteral("Cliente número %1, S.L.").arg(i % 5000 + 1));
        f[8]->SetAsString(QStringLiteral("%1").arg(i % 5000 + 1, 9, 10, QLatin1Char('0')));
        f[9]->SetAsString(QStringLiteral("Pendie"));
        f[10]->SetAsInteger(1);
        f[11]->SetAsString(QStringLiteral("Normal"));
        f[12]->SetAsString(QString());
        f[13]->SetAsString(QStringLiteral(" "));
        f[14]->SetAsString(QStringLiteral(" "));
        f[15]->SetAsString(texto);
        f[16]->SetAsFloat(importe);
        f[17]->SetAsString(texto);
        f[18]->SetAsFloat(importe);
        f[19]->SetAsString(QString());
        f[20]->SetAsString(QStringLiteral("P%1").arg(numero));
        d.Post();
    }
    d.SetIndexFieldNames(QStringLiteral("NUMERO;VERSION"));
}

void BM_ClientDataSet_BytesPerRow(benchmark::State& state)
{
    const int rows = 100000;
    double bytes = 0;
    talvex::bench::EachPass held;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        TClientDataSet d;
        fillJournalHeaders(d, rows);
        bytes = double(mallinfo2().uordblks - before) / rows;
        held.did(d.RecordCount());
    }
    state.counters["bytes_row"] = bytes;
    held.set(state, "rows");
}
BENCHMARK(BM_ClientDataSet_BytesPerRow)->Unit(benchmark::kMillisecond)->Iterations(2);
TALVEX_GOAL_COUNTER("BM_ClientDataSet_BytesPerRow", "bytes_row", "<", 450, "heap of a journal listing's row, bytes");
TALVEX_WORK_IS("BM_ClientDataSet_BytesPerRow", "rows", 100000, "rows held");

// The reference table of 20,000 records (19 of them deleted, hidden here) of
// the repository's fixtures, with its tags COD and NOM.
QString bigSource() { return QStringLiteral(TALVEX_FIXTURES_DIR "/xbase/oracle/big_sx"); }
constexpr int kBigVisible = 20000 - 19;

bool bigPresent(benchmark::State& state)
{
    if (QFile::exists(QDir(bigSource()).filePath(QStringLiteral("BIG.DBF"))))
        return true;
    state.SkipWithError(("no BIG.DBF in " + bigSource()).toUtf8().constData());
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
    talvex::bench::EachPass records;
    for (auto _ : state) {
        qint64 n = 0;
        int walked = 0;
        big.table.First();
        while (!big.table.Eof()) {
            n += code->AsString().size();
            big.table.Next();
            ++walked;
        }
        benchmark::DoNotOptimize(n);
        records.did(walked);
    }
    records.set(state, "records");
    state.SetItemsProcessed(state.iterations() * big.table.RecCount());
}
BENCHMARK(BM_ApolloTable_WalkTag)->Unit(benchmark::kMillisecond);
TALVEX_WORK_IS("BM_ApolloTable_WalkTag", "records", kBigVisible, "records walked in key order, the table's live ones");

void BM_ApolloTable_CollectBookmarks(benchmark::State& state)
{
    if (!bigPresent(state))
        return;
    BigTable big;
    talvex::bench::EachPass bookmarks;
    for (auto _ : state)
        bookmarks.did(double(big.table.CollectBookmarks().size()));
    bookmarks.set(state, "bookmarks");
    state.SetItemsProcessed(state.iterations() * big.table.RecCount());
}
BENCHMARK(BM_ApolloTable_CollectBookmarks)->Unit(benchmark::kMillisecond);
TALVEX_WORK_IS("BM_ApolloTable_CollectBookmarks", "bookmarks", kBigVisible, "bookmarks collected, the table's live records");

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
    TField* code = big.table.Fields(0);
    for (auto _ : state) {
        const QString& sought = codes[i++ % codes.size()];
        found += big.table.Seek(sought) && code->AsString() == sought;
    }
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_ApolloTable_Seek)->Unit(benchmark::kMicrosecond);
TALVEX_WORK_IS("BM_ApolloTable_Seek", "found", 1, "seeks that stood on the code sought, a share of them (all)");

} // namespace

TALVEX_BENCHMARK_MAIN()
