// The NSX index against SQLite on the same data: a table of N records
// (default 1,000,000; TALVEX_BENCH_RECORDS overrides) with a C 13 code tag
// and an UPPER(NOMBRE) tag.  SQLite gets the same rows with an index on the
// code and one on the upper-cased name.
#include "platform/base/Cp1252.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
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

std::string upper(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return out;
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
        Table::create(path, {{"CODIGO", 'C', 13, 0}, {"NOMBRE", 'C', 40, 0}, {"IMPORTE", 'N', 11, 3}});
        {
            Table t;
            t.open(path, {true, false, {}});
            for (int i = 0; i < n; ++i) {
                t.append();
                t.setString(0, QString::fromStdString(codeOf(i)));
                t.setString(1, QString::fromUtf8(nameOf(i).c_str()));
                t.setNumber(2, i % 1000);
                t.post();
            }
            t.close();
        }
        sqlite3_open(dir.filePath("bench.sqlite").toLocal8Bit().constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE TABLE t(code TEXT, nombre TEXT, nombre_up TEXT, importe REAL)", nullptr, nullptr,
                     nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?,?)", -1, &ins, nullptr);
        for (int i = 0; i < n; ++i) {
            const std::string c = codeOf(i), nm = nameOf(i), up = upper(nm);
            sqlite3_bind_text(ins, 1, c.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 2, nm.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 3, up.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(ins, 4, i % 1000);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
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
            index->indexTag("", "NOM", "UPPER(NOMBRE)", 0, false, "");
        }
    }
};

Indexed& indexed()
{
    static Indexed i;
    return i;
}

void BM_Nsx_BuildBothTags(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(NsxIndex::structuralPath(f.path));
        Table t;
        t.open(f.path, {true, false, {}});
        NsxIndex idx(t);
        state.ResumeTiming();
        idx.indexTag("", "COD", "CODIGO", 0, false, "");
        idx.indexTag("", "NOM", "UPPER(NOMBRE)", 0, false, "");
    }
    state.counters["records"] = f.n;
}
BENCHMARK(BM_Nsx_BuildBothTags)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Sqlite_BuildBothIndexes(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        sqlite3_exec(f.db, "DROP INDEX IF EXISTS ic; DROP INDEX IF EXISTS inm;", nullptr, nullptr, nullptr);
        sqlite3_exec(f.db, "CREATE INDEX ic ON t(code); CREATE INDEX inm ON t(nombre_up);", nullptr, nullptr,
                     nullptr);
    }
}
BENCHMARK(BM_Sqlite_BuildBothIndexes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Nsx_ExactSeek(benchmark::State& state)
{
    Indexed& x = indexed();
    x.index->setIndexName("COD");
    std::mt19937 rng(1);
    const int n = fixture().n;
    std::vector<QString> keys;
    for (int i = 0; i < 4096; ++i)
        keys.push_back(QString::fromStdString(codeOf(int(rng() % n))).leftJustified(13, ' '));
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

void BM_Nsx_ScopedLoopOneKey(benchmark::State& state)
{
    Indexed& x = indexed();
    x.index->setIndexName("NOM");
    std::mt19937 rng(2);
    qint64 rows = 0;
    for (auto _ : state) {
        const QString key = QString::fromUtf8(upper(nameOf(int(rng() % kNames))).c_str());
        x.index->setScope(key, key);
        for (x.table.first(); !x.table.eof(); x.table.next())
            ++rows;
    }
    x.index->clearScope();
    state.counters["rows/loop"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_Nsx_ScopedLoopOneKey)->Unit(benchmark::kMicrosecond);

void BM_Sqlite_LoopOneKey(benchmark::State& state)
{
    Fixture& f = fixture();
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(f.db, "SELECT rowid, code, nombre, importe FROM t WHERE nombre_up=? ORDER BY nombre_up, rowid",
                       -1, &q, nullptr);
    std::mt19937 rng(2);
    qint64 rows = 0;
    for (auto _ : state) {
        const std::string key = upper(nameOf(int(rng() % kNames)));
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(q) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(q, 2));
            ++rows;
        }
        sqlite3_reset(q);
    }
    sqlite3_finalize(q);
    state.counters["rows/loop"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_Sqlite_LoopOneKey)->Unit(benchmark::kMicrosecond);

void BM_Nsx_AppendBothTags(benchmark::State& state)
{
    Indexed& x = indexed();
    int i = 0;
    for (auto _ : state) {
        x.table.append();
        x.table.setString(0, QString::fromStdString(codeOf(50000000 + i)));
        x.table.setString(1, QString::fromUtf8(nameOf(i).c_str()));
        x.table.setNumber(2, i % 1000);
        x.table.post();
        ++i;
    }
}
BENCHMARK(BM_Nsx_AppendBothTags)->Iterations(20000);

void BM_Sqlite_AppendBothIndexes(benchmark::State& state)
{
    Fixture& f = fixture();
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(f.db, "INSERT INTO t VALUES(?,?,?,?)", -1, &ins, nullptr);
    int i = 0;
    for (auto _ : state) {
        const std::string c = codeOf(50000000 + i), nm = nameOf(i), up = upper(nm);
        sqlite3_bind_text(ins, 1, c.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, nm.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, up.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 4, i % 1000);
        sqlite3_step(ins); // one transaction per row (autocommit), synchronous=OFF
        sqlite3_reset(ins);
        ++i;
    }
    sqlite3_finalize(ins);
}
BENCHMARK(BM_Sqlite_AppendBothIndexes)->Iterations(20000);

} // namespace

BENCHMARK_MAIN();
