// The NSX index against SQLite on the same data: a table of N records
// (default 1,000,000; TALVEX_BENCH_RECORDS overrides) of a C 10 code, an
// N 10 amount and a C 30 name, with a tag on the code and one on the amount.
// SQLite gets the same rows with the same two indexes.  The peak resident
// memory of the whole run is printed at the end; TALVEX_BENCH_ENGINE_ONLY=1
// leaves SQLite out (its benchmarks are skipped), for the engine's own peak.
#include "platform/base/Cp1252.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace xbase;

namespace {

constexpr int kNames = 10000; // about N / 10000 records per name

int recordCount()
{
    const char* v = std::getenv("TALVEX_BENCH_RECORDS");
    return v ? std::max(1000, std::atoi(v)) : 1000000;
}

std::string codeOf(int i)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "P%08d", int((quint64(i) * 2654435761u) % 100000000u));
    return buf;
}

std::string nameOf(int i)
{
    static const char* const first[] = {"ventana", "puerta", "perfil", "marco", "hoja", "junquillo",
                                        "cajon", "persiana", "vidrio", "herraje"};
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s %05d", first[i % 10], (i / 10) % (kNames / 10));
    return buf;
}

double amountOf(int i)
{
    return double((quint64(i) * 7919u) % 10000000u);
}

std::string upper(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return out;
}

// Binds row i (its code from codeOf(code)) to the insert and runs it.
void insertRow(sqlite3_stmt* ins, int code, int i)
{
    const std::string c = codeOf(code), nm = nameOf(i), up = upper(nm);
    sqlite3_bind_text(ins, 1, c.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 2, nm.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 3, up.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(ins, 4, amountOf(i));
    sqlite3_step(ins);
    sqlite3_reset(ins);
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    int n = 0;
    double buildSeconds = 0;
    sqlite3* db = nullptr;

    Fixture()
    {
        n = recordCount();
        path = dir.filePath("BENCH.DBF");
        Table::create(path, {{"CODIGO", 'C', 10, 0}, {"NOMBRE", 'C', 30, 0}, {"IMPORTE", 'N', 10, 0}});
        {
            Table t;
            t.open(path, {true, false, {}});
            for (int i = 0; i < n; ++i) {
                t.append();
                t.setString(0, QString::fromStdString(codeOf(i)));
                t.setString(1, QString::fromUtf8(nameOf(i).c_str()));
                t.setNumber(2, amountOf(i));
                t.post();
            }
            t.close();
        }
        if (std::getenv("TALVEX_BENCH_ENGINE_ONLY"))
            return;
        sqlite3_open(dir.filePath("bench.sqlite").toLocal8Bit().constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE TABLE t(code TEXT, nombre TEXT, nombre_up TEXT, importe REAL)", nullptr, nullptr,
                     nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?,?)", -1, &ins, nullptr);
        for (int i = 0; i < n; ++i) {
            insertRow(ins, i, i);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE INDEX ic ON t(code); CREATE INDEX ia ON t(importe);", nullptr, nullptr, nullptr);
    }
    ~Fixture() { sqlite3_close(db); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// An open table with both tags built once.
struct Indexed {
    Table table;
    std::unique_ptr<NsxIndex> index;
    Indexed()
    {
        Fixture& f = fixture();
        table.open(f.path, {true, false, {}});
        index = std::make_unique<NsxIndex>(table);
        if (index->tagCount() < 2) {
            index->indexTag("", "COD", "CODIGO", 0, false, "");
            index->indexTag("", "IMP", "IMPORTE", 0, false, "");
        }
    }
};

Indexed& indexed()
{
    static Indexed i;
    return i;
}

// One tag built on a table without index.
void buildOneTag(benchmark::State& state, const char* name, const char* expression)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(NsxIndex::structuralPath(f.path));
        Table t;
        t.open(f.path, {true, false, {}});
        NsxIndex idx(t);
        state.ResumeTiming();
        idx.indexTag("", name, expression, 0, false, "");
    }
    state.counters["records"] = f.n;
}

void BM_Nsx_BuildC10Tag(benchmark::State& state)
{
    buildOneTag(state, "COD", "CODIGO");
}
BENCHMARK(BM_Nsx_BuildC10Tag)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Nsx_BuildNTag(benchmark::State& state)
{
    buildOneTag(state, "IMP", "IMPORTE");
}
BENCHMARK(BM_Nsx_BuildNTag)->Unit(benchmark::kMillisecond)->Iterations(3);

// A key over 16 bytes (the 30-byte name).
void BM_Nsx_BuildC30Tag(benchmark::State& state)
{
    buildOneTag(state, "NOM", "NOMBRE");
}
BENCHMARK(BM_Nsx_BuildC30Tag)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both tags rebuilt by reindex (one pass over the records).
void BM_Nsx_ReindexBothTags(benchmark::State& state)
{
    Fixture& f = fixture();
    QFile::remove(NsxIndex::structuralPath(f.path));
    Table t;
    t.open(f.path, {true, false, {}});
    NsxIndex idx(t);
    idx.indexTag("", "COD", "CODIGO", 0, false, "");
    idx.indexTag("", "IMP", "IMPORTE", 0, false, "");
    for (auto _ : state)
        idx.reindex();
}
BENCHMARK(BM_Nsx_ReindexBothTags)->Unit(benchmark::kMillisecond)->Iterations(3);

void sqliteBuild(benchmark::State& state, const char* column)
{
    Fixture& f = fixture();
    if (!f.db) {
        state.SkipWithError("SQLite left out");
        return;
    }
    const std::string create = std::string("CREATE INDEX ib ON t(") + column + ")";
    for (auto _ : state) {
        sqlite3_exec(f.db, "DROP INDEX IF EXISTS ib", nullptr, nullptr, nullptr);
        sqlite3_exec(f.db, create.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(f.db, "DROP INDEX IF EXISTS ib", nullptr, nullptr, nullptr);
}

void BM_Sqlite_BuildC10Index(benchmark::State& state)
{
    sqliteBuild(state, "code");
}
BENCHMARK(BM_Sqlite_BuildC10Index)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Sqlite_BuildNIndex(benchmark::State& state)
{
    sqliteBuild(state, "importe");
}
BENCHMARK(BM_Sqlite_BuildNIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Sqlite_BuildC30Index(benchmark::State& state)
{
    sqliteBuild(state, "nombre");
}
BENCHMARK(BM_Sqlite_BuildC30Index)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Nsx_ExactSeek(benchmark::State& state)
{
    Indexed& x = indexed();
    x.index->setIndexName("COD");
    std::mt19937 rng(1);
    const int n = fixture().n;
    std::vector<QString> keys;
    for (int i = 0; i < 4096; ++i)
        keys.push_back(QString::fromStdString(codeOf(int(rng() % n))).leftJustified(10, ' '));
    size_t k = 0;
    qint64 found = 0;
    for (auto _ : state) {
        found += x.index->seek(keys[k++ & 4095]);
        benchmark::DoNotOptimize(x.table.currentRecord().constData());
    }
    if (found != qint64(state.iterations()))
        state.SkipWithError("a seek failed");
}
BENCHMARK(BM_Nsx_ExactSeek);

void BM_Sqlite_ExactSeek(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.db) {
        state.SkipWithError("SQLite left out");
        return;
    }
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(f.db, "SELECT rowid, code, nombre, importe FROM t WHERE code=?", -1, &q, nullptr);
    std::mt19937 rng(1);
    std::vector<std::string> keys;
    for (int i = 0; i < 4096; ++i)
        keys.push_back(codeOf(int(rng() % f.n)));
    size_t k = 0;
    qint64 found = 0;
    for (auto _ : state) {
        sqlite3_bind_text(q, 1, keys[k++ & 4095].c_str(), -1, SQLITE_STATIC);
        found += sqlite3_step(q) == SQLITE_ROW;
        benchmark::DoNotOptimize(sqlite3_column_text(q, 2));
        sqlite3_reset(q);
    }
    sqlite3_finalize(q);
    if (found != qint64(state.iterations()))
        state.SkipWithError("a query failed");
}
BENCHMARK(BM_Sqlite_ExactSeek);

// Appends in runs of kRun, each run ended by writing everything out (the
// held keys put in, the pages written): the counterpart of SQLite's inserts
// in one transaction with its commit.  "per_append" is the figure.
constexpr int kRun = 20000;

void BM_Nsx_AppendBothTags(benchmark::State& state)
{
    Indexed& x = indexed();
    int i = 0;
    double appending = 0; // seconds in the appends, without the flush
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < kRun; ++k, ++i) {
            x.table.append();
            x.table.setString(0, QString::fromStdString(codeOf(50000000 + i)));
            x.table.setString(1, QString::fromUtf8(nameOf(i).c_str()));
            x.table.setNumber(2, amountOf(i));
            x.table.post();
        }
        appending += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        x.index->flush();
    }
    const double appended = double(kRun) * double(state.iterations());
    state.counters["per_append"] = benchmark::Counter(appended, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["before_flush"] = appending / appended;
}
BENCHMARK(BM_Nsx_AppendBothTags)->Unit(benchmark::kMillisecond)->Iterations(3);

// One append at a time, each followed by a seek on the new code: the keys
// cannot be held, every append changes its leaves on its own.
void BM_Nsx_AppendThenSeek(benchmark::State& state)
{
    Indexed& x = indexed();
    x.index->setIndexName("COD");
    int i = 0;
    qint64 found = 0;
    for (auto _ : state) {
        const QString code = QString::fromStdString(codeOf(60000000 + i));
        x.table.append();
        x.table.setString(0, code);
        x.table.setString(1, QString::fromUtf8(nameOf(i).c_str()));
        x.table.setNumber(2, amountOf(i));
        x.table.post();
        found += x.index->seek(code.leftJustified(10, ' '));
        ++i;
    }
    x.index->setIndexName("");
    if (found != qint64(state.iterations()))
        state.SkipWithError("a seek failed");
}
BENCHMARK(BM_Nsx_AppendThenSeek)->Iterations(5000);

// The table opened shared: every append takes the header, record and index
// locks and writes its leaves and the root header before it returns (no
// key can be held: another process reads the pages at its next lock).
void BM_Nsx_AppendBothTagsShared(benchmark::State& state)
{
    Indexed& x = indexed();
    x.index.reset();
    x.table.close();
    {
        Table t;
        t.open(fixture().path, {false, false, {}});
        NsxIndex index(t);
        int i = 0;
        for (auto _ : state) {
            t.append();
            t.setString(0, QString::fromStdString(codeOf(80000000 + i)));
            t.setString(1, QString::fromUtf8(nameOf(i).c_str()));
            t.setNumber(2, amountOf(i));
            t.post();
            ++i;
        }
    }
    x.table.open(fixture().path, {true, false, {}});
    x.index = std::make_unique<NsxIndex>(x.table);
}
BENCHMARK(BM_Nsx_AppendBothTagsShared)->Iterations(5000);

// The table alone, for the share of the index in the append above.
void BM_Table_AppendNoIndex(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString path = f.dir.filePath("PLAIN.DBF");
    QFile::remove(path);
    Table::create(path, {{"CODIGO", 'C', 10, 0}, {"NOMBRE", 'C', 30, 0}, {"IMPORTE", 'N', 10, 0}});
    Table t;
    t.open(path, {true, false, {}});
    int i = 0;
    for (auto _ : state) {
        t.append();
        t.setString(0, QString::fromStdString(codeOf(50000000 + i)));
        t.setString(1, QString::fromUtf8(nameOf(i).c_str()));
        t.setNumber(2, amountOf(i));
        t.post();
        ++i;
    }
}
BENCHMARK(BM_Table_AppendNoIndex)->Iterations(20000);

void BM_Sqlite_AppendBothIndexes(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.db) {
        state.SkipWithError("SQLite left out");
        return;
    }
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(f.db, "INSERT INTO t VALUES(?,?,?,?)", -1, &ins, nullptr);
    int i = 0;
    for (auto _ : state) {
        insertRow(ins, 50000000 + i, i); // one transaction per row (autocommit), synchronous=OFF
        ++i;
    }
    sqlite3_finalize(ins);
}
BENCHMARK(BM_Sqlite_AppendBothIndexes)->Iterations(20000);

// SQLite with the two indexes, kRun appends in one transaction with its
// commit (the counterpart of BM_Nsx_AppendBothTags).
void BM_Sqlite_AppendBothIndexesOneTransaction(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.db) {
        state.SkipWithError("SQLite left out");
        return;
    }
    sqlite3_exec(f.db, "CREATE INDEX IF NOT EXISTS ic ON t(code); CREATE INDEX IF NOT EXISTS ia ON t(importe);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(f.db, "INSERT INTO t VALUES(?,?,?,?)", -1, &ins, nullptr);
    int i = 0;
    double appending = 0; // seconds in the inserts, without the commit
    for (auto _ : state) {
        sqlite3_exec(f.db, "BEGIN", nullptr, nullptr, nullptr);
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < kRun; ++k, ++i) {
            insertRow(ins, 70000000 + i, i);
        }
        appending += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sqlite3_exec(f.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(ins);
    const double appended = double(kRun) * double(state.iterations());
    state.counters["per_append"] = benchmark::Counter(appended, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["before_commit"] = appending / appended;
}
BENCHMARK(BM_Sqlite_AppendBothIndexesOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // TALVEX_BENCH_BUILD_MEMORY: the key sort's budget in bytes (default the engine's).
    if (const char* v = std::getenv("TALVEX_BENCH_BUILD_MEMORY"))
        NsxIndex::setBuildMemory(size_t(std::atoll(v)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("peak resident memory: %.1f MiB\n", double(ru.ru_maxrss) / 1024.0);
    return 0;
}
