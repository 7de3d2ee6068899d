// The NSX index against SQLite on the same data: a table of N records
// (default 1,000,000; TALVEX_BENCH_RECORDS overrides) of a C 10 code, an
// N 10 amount and a C 30 name, with a tag on the code and one on the amount.
// SQLite gets the same rows with the same two indexes.  The peak resident
// memory of the whole run is printed at the end; TALVEX_BENCH_SIDE=nsx leaves
// SQLite out (its benchmarks are skipped) and TALVEX_BENCH_SIDE=sqlite the
// engine, for each side's own peak, which BM_PeakMemory judges by running
// this program once for each side.
#include "BenchGoals.h"
#include "platform/base/Cp1252.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace xbase;

namespace {

constexpr int kNames = 10000; // about N / 10000 records per name

// Which sides run: both unless TALVEX_BENCH_SIDE says "nsx" or "sqlite"
// (TALVEX_BENCH_ENGINE_ONLY=1, as before, is "nsx").
bool sideRuns(const char* side)
{
    const char* v = std::getenv("TALVEX_BENCH_SIDE");
    if (!v && std::getenv("TALVEX_BENCH_ENGINE_ONLY"))
        v = "nsx";
    return !v || !*v || std::strcmp(v, side) == 0;
}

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
        if (sideRuns("nsx")) {
            Table::create(path, {{"CODIGO", 'C', 10, 0}, {"NOMBRE", 'C', 30, 0}, {"IMPORTE", 'N', 10, 0}});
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
        if (!sideRuns("sqlite"))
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
    ~Fixture() { close(); }
    void close()
    {
        sqlite3_close(db); // the WAL checkpointed into the database: part of SQLite's run
        db = nullptr;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// False (the benchmark skipped) when its side is left out.
bool runs(benchmark::State& state, const char* side)
{
    if (sideRuns(side))
        return true;
    talvex::bench::skip(state, std::strcmp(side, "sqlite") == 0 ? "SQLite left out" : "the engine left out");
    return false;
}

// The table open alone with the two tags (COD, IMP), built when the index
// holds others (the builds below leave it so).
struct Indexed {
    Table table;
    std::unique_ptr<NsxIndex> index;
    Indexed()
    {
        Fixture& f = fixture();
        table.open(f.path, {true, false, {}});
        index = std::make_unique<NsxIndex>(table);
        const auto defs = index->indexDefs();
        if (defs.size() != 2 || defs[0].name != "COD" || defs[1].name != "IMP") {
            index.reset();
            table.close();
            QFile::remove(NsxIndex::structuralPath(f.path));
            table.open(f.path, {true, false, {}});
            index = std::make_unique<NsxIndex>(table);
            index->indexTag("", "COD", "CODIGO", 0, false, "");
            index->indexTag("", "IMP", "IMPORTE", 0, false, "");
        }
    }
};

std::unique_ptr<Indexed>& indexedSlot()
{
    static std::unique_ptr<Indexed> i;
    return i;
}

Indexed& indexed()
{
    if (!indexedSlot())
        indexedSlot() = std::make_unique<Indexed>();
    return *indexedSlot();
}

// Closes the table above (the builds open it alone themselves).
void releaseIndexed()
{
    indexedSlot().reset();
}

// One tag built on a table without index.
void buildOneTag(benchmark::State& state, const char* name, const char* expression)
{
    if (!runs(state, "nsx"))
        return;
    Fixture& f = fixture();
    releaseIndexed();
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

void BM_Nsx_BuildNTag(benchmark::State& state)
{
    buildOneTag(state, "IMP", "IMPORTE");
}

// A key over 16 bytes (the 30-byte name).
void BM_Nsx_BuildC30Tag(benchmark::State& state)
{
    buildOneTag(state, "NOM", "NOMBRE");
}

// Both tags rebuilt by reindex (one pass over the records).
void BM_Nsx_ReindexBothTags(benchmark::State& state)
{
    if (!runs(state, "nsx"))
        return;
    Fixture& f = fixture();
    releaseIndexed();
    QFile::remove(NsxIndex::structuralPath(f.path));
    Table t;
    t.open(f.path, {true, false, {}});
    NsxIndex idx(t);
    idx.indexTag("", "COD", "CODIGO", 0, false, "");
    idx.indexTag("", "IMP", "IMPORTE", 0, false, "");
    for (auto _ : state)
        idx.reindex();
}

void sqliteBuild(benchmark::State& state, const char* column)
{
    Fixture& f = fixture();
    if (!runs(state, "sqlite"))
        return;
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

void BM_Sqlite_BuildNIndex(benchmark::State& state)
{
    sqliteBuild(state, "importe");
}

void BM_Sqlite_BuildC30Index(benchmark::State& state)
{
    sqliteBuild(state, "nombre");
}

// Exact seeks of kSeeks random codes of the table (an iteration each, every
// pass seeks them all), each reading the record's amount as every lookup
// reads a field of what it found.  Far more leaves than the page caches hold.
constexpr int kSeeks = 100000;

// The codes sought in one block (the same memory for both sides), each as
// the field holds it: 9 characters and a blank.
std::vector<char> seekCodes()
{
    std::mt19937 rng(1);
    const int n = fixture().n;
    std::vector<char> codes(size_t(kSeeks) * 10, ' ');
    for (int i = 0; i < kSeeks; ++i) {
        const std::string c = codeOf(int(rng() % unsigned(n)));
        std::memcpy(codes.data() + size_t(i) * 10, c.data(), std::min<size_t>(c.size(), 10));
    }
    return codes;
}

void BM_Nsx_ExactSeek(benchmark::State& state)
{
    if (!runs(state, "nsx"))
        return;
    Indexed& x = indexed();
    x.index->setIndexName("COD");
    const std::vector<char> codes = seekCodes();
    // The codes as the text a caller holds, made a block at a time outside
    // the timing (all of them at once would weigh in this side's memory).
    constexpr size_t kBlock = 4096;
    std::vector<QString> block(kBlock);
    size_t k = 0;
    qint64 found = 0;
    double sum = 0;
    for (auto _ : state) {
        if (k % kBlock == 0) {
            state.PauseTiming();
            for (size_t j = 0; j < kBlock; ++j)
                block[j] = QString::fromLatin1(codes.data() + (k + j) % kSeeks * 10, 10);
            state.ResumeTiming();
        }
        found += x.index->seek(block[k++ % kBlock]);
        sum += x.table.getNumber(2);
    }
    benchmark::DoNotOptimize(sum);
    if (found != qint64(state.iterations()))
        state.SkipWithError("a seek failed");
    state.counters["found"] = double(found);
}

void BM_Sqlite_ExactSeek(benchmark::State& state)
{
    if (!runs(state, "sqlite"))
        return;
    Fixture& f = fixture();
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(f.db, "SELECT rowid, code, nombre, importe FROM t WHERE code=?", -1, &q, nullptr);
    const std::vector<char> codes = seekCodes();
    size_t k = 0;
    qint64 found = 0;
    double sum = 0;
    for (auto _ : state) {
        sqlite3_bind_text(q, 1, codes.data() + (k++ % kSeeks) * 10, 9, SQLITE_STATIC); // as inserted
        found += sqlite3_step(q) == SQLITE_ROW;
        sum += sqlite3_column_double(q, 3);
        sqlite3_reset(q);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(q);
    if (found != qint64(state.iterations()))
        state.SkipWithError("a query failed");
    state.counters["found"] = double(found);
}

// Appends in runs of kRun, each run ended by writing everything out (the
// held keys put in, the pages written): the counterpart of SQLite's inserts
// in one transaction with its commit.  "per_append" is the figure.
constexpr int kRun = 20000;

void BM_Nsx_AppendBothTags(benchmark::State& state)
{
    if (!runs(state, "nsx"))
        return;
    Indexed& x = indexed();
    static int i = 0;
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

// One append at a time, each followed by a seek on the new code that reads
// the record's amount (a user adding a record and finding it): the keys
// cannot be held longer than to the seek, every append changes its leaves
// on its own.
void BM_Nsx_AppendThenSeek(benchmark::State& state)
{
    if (!runs(state, "nsx"))
        return;
    Indexed& x = indexed();
    x.index->setIndexName("COD");
    static int i = 0; // new codes in every repetition
    qint64 found = 0;
    double sum = 0;
    for (auto _ : state) {
        const QString code = QString::fromStdString(codeOf(60000000 + i));
        x.table.append();
        x.table.setString(0, code);
        x.table.setString(1, QString::fromUtf8(nameOf(i).c_str()));
        x.table.setNumber(2, amountOf(i));
        x.table.post();
        found += x.index->seek(code.leftJustified(10, ' '));
        sum += x.table.getNumber(2);
        ++i;
    }
    benchmark::DoNotOptimize(sum);
    x.index->setIndexName("");
    if (found != qint64(state.iterations()))
        state.SkipWithError("a seek failed");
}
// The same with SQLite: each insert its own transaction, then the query.
void BM_Sqlite_AppendThenSeek(benchmark::State& state)
{
    if (!runs(state, "sqlite"))
        return;
    Fixture& f = fixture();
    sqlite3_stmt* ins = nullptr;
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(f.db, "INSERT INTO t VALUES(?,?,?,?)", -1, &ins, nullptr);
    sqlite3_prepare_v2(f.db, "SELECT rowid, code, nombre, importe FROM t WHERE code=?", -1, &q, nullptr);
    static int i = 0;
    qint64 found = 0;
    double sum = 0;
    for (auto _ : state) {
        const std::string code = codeOf(60000000 + i);
        insertRow(ins, 60000000 + i, i);
        sqlite3_bind_text(q, 1, code.c_str(), -1, SQLITE_STATIC);
        found += sqlite3_step(q) == SQLITE_ROW;
        sum += sqlite3_column_double(q, 3);
        sqlite3_reset(q);
        ++i;
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(q);
    sqlite3_finalize(ins);
    if (found != qint64(state.iterations()))
        state.SkipWithError("a query failed");
}

// The table opened shared: every append takes the header, record and index
// locks and writes its leaves and the root header before it returns (no
// key can be held: another process reads the pages at its next lock).
void BM_Nsx_AppendBothTagsShared(benchmark::State& state)
{
    if (!runs(state, "nsx"))
        return;
    indexed(); // the two tags built
    releaseIndexed();
    {
        Table t;
        t.open(fixture().path, {false, false, {}});
        NsxIndex index(t);
        static int i = 0;
        for (auto _ : state) {
            t.append();
            t.setString(0, QString::fromStdString(codeOf(80000000 + i)));
            t.setString(1, QString::fromUtf8(nameOf(i).c_str()));
            t.setNumber(2, amountOf(i));
            t.post();
            ++i;
        }
    }
}

// The table alone, for the share of the index in the append above.
void BM_Table_AppendNoIndex(benchmark::State& state)
{
    if (!runs(state, "nsx"))
        return;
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

void BM_Sqlite_AppendBothIndexes(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!runs(state, "sqlite"))
        return;
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(f.db, "INSERT INTO t VALUES(?,?,?,?)", -1, &ins, nullptr);
    static int i = 0;
    for (auto _ : state) {
        insertRow(ins, 50000000 + i, i); // one transaction per row (autocommit), synchronous=OFF
        ++i;
    }
    sqlite3_finalize(ins);
}

// SQLite with the two indexes, kRun appends in one transaction with its
// commit (the counterpart of BM_Nsx_AppendBothTags).
void BM_Sqlite_AppendBothIndexesOneTransaction(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!runs(state, "sqlite"))
        return;
    sqlite3_exec(f.db, "CREATE INDEX IF NOT EXISTS ic ON t(code); CREATE INDEX IF NOT EXISTS ia ON t(importe);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(f.db, "INSERT INTO t VALUES(?,?,?,?)", -1, &ins, nullptr);
    static int i = 0;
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

// The peak resident memory of this process so far (VmHWM, KiB): the pages
// of this program alone, not those of the process it was started from.
double peakKiB()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss);
}

// This program run again with one side alone (TALVEX_BENCH_SIDE), as many
// passes as this run, its output left out: that process's peak resident
// memory in KiB, or a negative figure with the reason in error.
double sidePeak(const char* side, std::string& error)
{
    const QTemporaryDir dir; // not the fixture's: this process builds no table for this
    const QString peakFile = dir.filePath(QStringLiteral("peak"));
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "TALVEX_BENCH_SIDE=", 18) != 0 && std::strncmp(*e, "TALVEX_BENCH_PEAK_FILE=", 23) != 0
            && std::strncmp(*e, "TALVEX_BENCH_ENGINE_ONLY=", 25) != 0)
            env.emplace_back(*e);
    env.push_back(std::string("TALVEX_BENCH_SIDE=") + side);
    env.push_back("TALVEX_BENCH_PEAK_FILE=" + peakFile.toStdString());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe";
    std::string passes = "--talvex_passes=" + std::to_string(talvex::bench::detail::passes());
    std::string color = "--benchmark_color=false";
    char* argv[] = {exe.data(), passes.data(), color.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = std::string("cannot start the ") + side + " side: " + std::strerror(rc);
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = std::string("the ") + side + " side's run failed (status " + std::to_string(status) + ")";
        return -1;
    }
    std::ifstream f(peakFile.toStdString());
    double kib = -1;
    if (!(f >> kib) || kib <= 0) {
        error = std::string("no peak from the ") + side + " side's run";
        return -1;
    }
    return kib;
}

// The peak resident memory of the engine's side alone against SQLite's side
// alone, each this whole program in a process of its own (both build their
// tables; SQLite has its default page cache of 2 MB).  "ratio" is the figure.
void BM_PeakMemory(benchmark::State& state)
{
    if (std::getenv("TALVEX_BENCH_SIDE") || std::getenv("TALVEX_BENCH_ENGINE_ONLY")) {
        talvex::bench::skip(state, "one side only: each side runs alone in its own process");
        return;
    }
    double nsx = 0, sqlite = 0;
    std::string error;
    for (auto _ : state) {
        nsx = sidePeak("nsx", error);
        if (nsx > 0)
            sqlite = sidePeak("sqlite", error);
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["engine_MiB"] = nsx / 1024;
    state.counters["sqlite_MiB"] = sqlite / 1024;
    state.counters["ratio"] = nsx / sqlite;
}

// Each of ours beside its SQLite counterpart, so that the two alternate.
BENCHMARK(BM_Nsx_BuildC10Tag)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sqlite_BuildC10Index)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Nsx_BuildNTag)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sqlite_BuildNIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Nsx_BuildC30Tag)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sqlite_BuildC30Index)->Unit(benchmark::kMillisecond)->Iterations(3);
TALVEX_GOAL_RATIO("BM_Nsx_BuildC30Tag", "BM_Sqlite_BuildC30Index", "<=", 0.45, "tag build, 30-byte keys");
BENCHMARK(BM_Nsx_ReindexBothTags)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Nsx_ExactSeek)->Iterations(kSeeks);
BENCHMARK(BM_Sqlite_ExactSeek)->Iterations(kSeeks);
TALVEX_GOAL_RATIO("BM_Nsx_ExactSeek", "BM_Sqlite_ExactSeek", "<=", 0.42, "exact seek reading the record");
BENCHMARK(BM_Nsx_AppendBothTags)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sqlite_AppendBothIndexesOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Nsx_AppendThenSeek)->Iterations(5000);
BENCHMARK(BM_Sqlite_AppendThenSeek)->Iterations(5000);
TALVEX_GOAL_RATIO("BM_Nsx_AppendThenSeek", "BM_Sqlite_AppendThenSeek", "<=", 0.45, "append then seek, exclusive");
BENCHMARK(BM_Nsx_AppendBothTagsShared)->Iterations(5000);
BENCHMARK(BM_Sqlite_AppendBothIndexes)->Iterations(5000);
TALVEX_GOAL_RATIO("BM_Nsx_AppendBothTagsShared", "BM_Sqlite_AppendBothIndexes", "<=", 1.0, "append, table open shared");
BENCHMARK(BM_Table_AppendNoIndex)->Iterations(20000);
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kSecond)->Iterations(1);
TALVEX_GOAL_COUNTER("BM_PeakMemory", "ratio", "<=", 1.0, "peak memory, engine alone / SQLite alone");

} // namespace

int main(int argc, char** argv)
{
    // TALVEX_BENCH_BUILD_MEMORY: the key sort's budget in bytes (default the engine's).
    if (const char* v = std::getenv("TALVEX_BENCH_BUILD_MEMORY"))
        NsxIndex::setBuildMemory(size_t(std::atoll(v)));
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    // Both sides closed first: what closing writes and reads counts in the peak.
    releaseIndexed();
    if (sideRuns("sqlite"))
        fixture().close();
    const double peak = peakKiB();
    std::printf("peak resident memory: %.1f MiB\n", peak / 1024.0);
    if (const char* file = std::getenv("TALVEX_BENCH_PEAK_FILE")) {
        std::ofstream out(file);
        out << peak << "\n";
    }
    return missed;
}
