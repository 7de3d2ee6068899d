// The NSX index against SQLite on the same data: a table of N records
// (default 1,000,000; TALVEX_BENCH_RECORDS overrides, and every row then
// names the size, its ratios shown and not judged) of a C 10 code, an
// N 10 amount and a C 30 name, with a tag on the code and one on the amount,
// and three tables of N 30-byte names of one kind each (see C30Kind) for the
// builds of long keys.  SQLite gets the same rows with the same indexes.  The
// peak resident memory of the whole run is printed at the end;
// TALVEX_BENCH_SIDE=nsx leaves SQLite out (its benchmarks are skipped) and
// TALVEX_BENCH_SIDE=sqlite the engine, for each side's own peak, which
// BM_PeakMemory judges by running this program once for each side.
//
// Every benchmark checks what it did against what its input implies, worked
// out from the generators below rather than by the code it times: a built
// tag is walked after the timed part (each entry a record of the table with
// the key its record was made with, in key order, and as many entries as
// the generators made records), a seek's amounts add up to those the sought
// codes were made with, appended records are found again with their
// amounts.  The counters of what was done and of what the input implies are
// compared by the goals at the end (TALVEX_WORK_EXPECTED); an entry that is
// wrong makes the run an error.  Either way its goals are missed.
#include "BenchGoals.h"
#include "platform/base/Cp1252.h"
#include "platform/xbase/Collation.h"
#include "platform/xbase/NsxCursor.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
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
    return int(talvex::bench::sizeFromEnvironment("TALVEX_BENCH_RECORDS", 1000000, 1000, "records"));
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

// The kinds of 30-byte keys of the long-key builds, one table each:
// "CLIENTE 00000042" ten records of each name, scattered; 30 random letters;
// 16 random letters then blanks.
enum class C30Kind { Names, Letters, HalfBlank };
constexpr C30Kind kC30Kinds[] = {C30Kind::Names, C30Kind::Letters, C30Kind::HalfBlank};

const char* kindName(C30Kind kind)
{
    return kind == C30Kind::Names ? "names" : kind == C30Kind::Letters ? "letters" : "halfblank";
}

quint64 mix64(quint64 x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Record i's name of that kind (0-based, out of n), blank-padded to 30 bytes.
void kindKey(C30Kind kind, int n, int i, char* out)
{
    std::memset(out, ' ', 30);
    if (kind == C30Kind::Names) {
        char buf[32];
        const int name = int((quint64(i) * 2654435761u) % quint64(std::max(1, n / 10)));
        std::snprintf(buf, sizeof buf, "CLIENTE %08d", name);
        std::memcpy(out, buf, std::strlen(buf));
        return;
    }
    const int letters = kind == C30Kind::Letters ? 30 : 16;
    quint64 h = 0;
    for (int k = 0; k < letters; ++k) {
        if (k % 12 == 0)
            h = mix64(quint64(i) * 4 + quint64(k / 12));
        out[k] = char('A' + h % 26);
        h /= 26;
    }
}

QString kindPath(const QTemporaryDir& dir, C30Kind kind)
{
    return dir.filePath(QStringLiteral("C30_%1.DBF").arg(QString::fromLatin1(kindName(kind)).toUpper()));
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

// A table of n records of one 30-byte field, written straight into the data
// file (the table engine makes the header), each record's name of the kind.
void writeKindTable(const QString& path, C30Kind kind, int n)
{
    Table::create(path, {{"NOMBRE", 'C', 30, 0}});
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    const QByteArray head = f.read(12);
    const int headerLen = quint8(head[8]) | quint8(head[9]) << 8;
    f.seek(headerLen);
    QByteArray block;
    char key[30];
    for (int i = 0; i < n; ++i) {
        block += ' ';
        kindKey(kind, n, i, key);
        block.append(key, 30);
        if (block.size() >= (64 << 10) || i + 1 == n) {
            f.write(block);
            block.clear();
        }
    }
    f.write("\x1a", 1);
    const char count[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    f.seek(4);
    f.write(count, 4);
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
            for (C30Kind kind : kC30Kinds)
                writeKindTable(kindPath(dir, kind), kind, n);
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
        // The names of each kind, as the text a user stores (no trailing blanks).
        for (C30Kind kind : kC30Kinds) {
            const std::string table = std::string("k_") + kindName(kind);
            sqlite3_exec(db, ("CREATE TABLE " + table + "(nombre TEXT)").c_str(), nullptr, nullptr, nullptr);
            sqlite3_prepare_v2(db, ("INSERT INTO " + table + " VALUES(?)").c_str(), -1, &ins, nullptr);
            char key[30];
            for (int i = 0; i < n; ++i) {
                kindKey(kind, n, i, key);
                int len = 30;
                while (len > 0 && key[len - 1] == ' ')
                    --len;
                sqlite3_bind_text(ins, 1, key, len, SQLITE_TRANSIENT);
                sqlite3_step(ins);
                sqlite3_reset(ins);
            }
            sqlite3_finalize(ins);
        }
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
    talvex::bench::leaveOut(state, std::strcmp(side, "sqlite") == 0 ? "SQLite left out" : "the engine left out");
    return false;
}

// Runs whose check was made in this process, and those whose check passed
// (a side run alone reports both to BM_PeakMemory).
int gChecksMade = 0;
int gChecksPassed = 0;

// Ends a run by its check: a failed one makes the run an error (its goals
// missed, with why); else the counters say what was done and what the input
// implies, which the goals below compare.
void judgeWork(benchmark::State& state, const std::vector<std::pair<const char*, double>>& counters,
               const std::string& failure)
{
    ++gChecksMade;
    if (!failure.empty()) {
        state.SkipWithError(("check failed: " + failure).c_str());
        return;
    }
    ++gChecksPassed;
    for (const auto& [name, value] : counters)
        state.counters[name] = value;
}

// Records appended to the main table (and rows inserted into SQLite's t) by
// the benchmarks so far, counted by the generator's indices they used: with
// the fixture's n, what the tables must hold.
qint64 gNsxAppended = 0;
qint64 gSqliteAppended = 0;

// ----------------------------------------------------------------------------
// What a built tag must hold, worked out apart from the engine's build.

// A record's bytes read straight from a data file (records appended by the
// benchmarks, whose contents no generator here knows by record number).
class RawRecords {
public:
    explicit RawRecords(const QString& path)
    {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        unsigned char h[12] = {};
        if (fd_ >= 0 && ::pread(fd_, h, sizeof h, 0) == ssize_t(sizeof h)) {
            count_ = quint32(h[4]) | quint32(h[5]) << 8 | quint32(h[6]) << 16 | quint32(h[7]) << 24;
            headerLen_ = h[8] | h[9] << 8;
            recLen_ = h[10] | h[11] << 8;
        }
    }
    ~RawRecords()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawRecords(const RawRecords&) = delete;
    RawRecords& operator=(const RawRecords&) = delete;
    quint32 count() const { return count_; }
    // Bytes [from, from + size) of record recNo (1-based); false when unreadable.
    bool field(quint32 recNo, int from, int size, char* out) const
    {
        const off_t at = off_t(headerLen_) + off_t(recNo - 1) * recLen_ + from;
        return fd_ >= 0 && recNo >= 1 && recNo <= count_ && ::pread(fd_, out, size_t(size), at) == ssize_t(size);
    }

private:
    int fd_ = -1;
    quint32 count_ = 0;
    int headerLen_ = 0;
    int recLen_ = 0;
};

// A number's 8-byte key: big-endian IEEE 754 with the sign bit flipped for
// values not below zero, every bit inverted for the others.
void numberKey(double v, char* out)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    bits = (bits >> 63) ? ~bits : bits ^ (quint64(1) << 63);
    for (int b = 0; b < 8; ++b)
        out[b] = char(bits >> (56 - 8 * b));
}

// The key record recNo must have in the tag (keySize bytes into out); false
// when it cannot be worked out.
using ExpectedKey = std::function<bool(quint32 recNo, char* out)>;

// Walks the tag of the table's index in the tree's order: "" when each of
// its entries names a record of the table, none twice, with the key expected
// gives, in the order of the keys (the first collating sequence for
// character keys, the bytes for the others), equal keys by record number;
// else what is wrong.  entries: how many it holds (the goals compare them
// with the records the generators made).  Only a bit a record is held, and
// the file keeps a few pages (the walk's memory is none of the build's).
std::string tagHolds(const QString& dbf, const char* tag, const ExpectedKey& expected, quint32& entries)
{
    entries = 0;
    const RawRecords records(dbf);
    const quint32 count = records.count();
    try {
        auto file = NsxFile::open(NsxIndex::structuralPath(dbf), true, false);
        file->setCachePages(8);
        file->setRawPages(0);
        const int t = file->findTag(QString::fromLatin1(tag));
        if (t < 0)
            return std::string("no tag ") + tag;
        const NsxTagInfo info = file->tagInfo(t);
        const int ks = info.keySize;
        std::vector<bool> seen(size_t(count) + 1);
        std::vector<char> want(static_cast<size_t>(ks)), before(static_cast<size_t>(ks));
        NsxCursor c(*file, t, NsxCursor::Order::Tree);
        quint32 last = 0;
        for (bool on = c.first(); on; on = c.next()) {
            const quint32 r = c.recNo();
            const auto* k = reinterpret_cast<const unsigned char*>(c.key().constData());
            if (r == 0 || r > count || seen[r])
                return "entry " + std::to_string(entries) + ": record " + std::to_string(r)
                       + (r == 0 || r > count ? " is not in the table" : " twice");
            seen[r] = true;
            if (c.key().size() != ks || !expected(r, want.data()) || std::memcmp(k, want.data(), size_t(ks)) != 0)
                return "entry " + std::to_string(entries) + ": record " + std::to_string(r)
                       + " has another key than its record's";
            if (entries > 0) {
                const auto* b = reinterpret_cast<const unsigned char*>(before.data());
                const int cmp = info.keyType == 0x0400 ? Collation::compare(b, k, size_t(ks))
                                                       : std::memcmp(b, k, size_t(ks));
                if (cmp > 0 || (cmp == 0 && last >= r))
                    return "entry " + std::to_string(entries) + " (record " + std::to_string(r)
                           + ") is out of order";
            }
            std::memcpy(before.data(), k, size_t(ks));
            last = r;
            ++entries;
        }
    } catch (const talvex::Exception& e) {
        return e.message().toStdString();
    }
    return {};
}

// The keys of the main table's tags: its first n records from the
// generators, later ones (appended by the benchmarks) from their bytes.
ExpectedKey fixtureKey(const char* field)
{
    Fixture& f = fixture();
    auto records = std::make_shared<RawRecords>(f.path);
    const int n = f.n;
    const std::string which = field;
    return [records, n, which](quint32 r, char* out) {
        if (which == "IMPORTE") {
            if (int(r) <= n) {
                numberKey(amountOf(int(r) - 1), out);
                return true;
            }
            char text[11] = {};
            if (!records->field(r, 41, 10, text))
                return false;
            numberKey(std::strtod(text, nullptr), out);
            return true;
        }
        const int size = which == "CODIGO" ? 10 : 30;
        if (int(r) > n)
            return records->field(r, which == "CODIGO" ? 1 : 11, size, out);
        const std::string text = which == "CODIGO" ? codeOf(int(r) - 1) : nameOf(int(r) - 1);
        std::memset(out, ' ', size_t(size));
        std::memcpy(out, text.data(), std::min(text.size(), size_t(size)));
        return true;
    };
}

// ----------------------------------------------------------------------------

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

// One tag built on a table without index; the last build walked after.
// records: those the table was made with (its keys, one a record).
void buildOneTag(benchmark::State& state, const QString& path, const char* name, const char* expression,
                 const ExpectedKey& expected, qint64 records)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(NsxIndex::structuralPath(path));
        Table t;
        t.open(path, {true, false, {}});
        NsxIndex idx(t);
        state.ResumeTiming();
        idx.indexTag("", name, expression, 0, false, "");
    }
    quint32 entries = 0;
    const std::string failure = tagHolds(path, name, expected, entries);
    judgeWork(state, {{"keys", double(entries)}, {"keys_esperadas", double(records)}}, failure);
}

void buildFixtureTag(benchmark::State& state, const char* name, const char* field)
{
    if (!runs(state, "nsx"))
        return;
    releaseIndexed();
    buildOneTag(state, fixture().path, name, field, fixtureKey(field), fixture().n + gNsxAppended);
}

void BM_Nsx_BuildC10Tag(benchmark::State& state)
{
    buildFixtureTag(state, "COD", "CODIGO");
}

void BM_Nsx_BuildNTag(benchmark::State& state)
{
    buildFixtureTag(state, "IMP", "IMPORTE");
}

// A key over 16 bytes (the 30-byte name; the names themselves are shorter).
void BM_Nsx_BuildC30Tag(benchmark::State& state)
{
    buildFixtureTag(state, "NOM", "NOMBRE");
}

// 30-byte keys of one kind.
void BM_Nsx_BuildC30Kind(benchmark::State& state, C30Kind kind)
{
    if (!runs(state, "nsx"))
        return;
    Fixture& f = fixture();
    const int n = f.n;
    buildOneTag(state, kindPath(f.dir, kind), "NOM", "NOMBRE", [kind, n](quint32 r, char* out) {
        kindKey(kind, n, int(r) - 1, out);
        return true;
    }, n);
}

// Both tags rebuilt by reindex (one pass over the records).
void BM_Nsx_ReindexBothTags(benchmark::State& state)
{
    if (!runs(state, "nsx"))
        return;
    Fixture& f = fixture();
    releaseIndexed();
    QFile::remove(NsxIndex::structuralPath(f.path));
    talvex::bench::EachPass written;
    {
        Table t;
        t.open(f.path, {true, false, {}});
        NsxIndex idx(t);
        idx.indexTag("", "COD", "CODIGO", 0, false, "");
        idx.indexTag("", "IMP", "IMPORTE", 0, false, "");
        // The bytes each reindex handed to the file, the fewest of the
        // passes: a reindex that found its tags built and skipped them
        // writes next to nothing.
        for (auto _ : state) {
            const double before = talvex::bench::bytesWritten();
            idx.reindex();
            written.did(talvex::bench::bytesWritten() - before);
        }
    }
    quint32 cod = 0, imp = 0;
    std::string failure = tagHolds(f.path, "COD", fixtureKey("CODIGO"), cod);
    if (failure.empty())
        failure = tagHolds(f.path, "IMP", fixtureKey("IMPORTE"), imp);
    judgeWork(state,
              {{"keys", double(cod) + imp},
               {"keys_esperadas", 2.0 * double(f.n + gNsxAppended)},
               {"bytes_index", double(QFileInfo(NsxIndex::structuralPath(f.path)).size())}},
              failure);
    written.set(state, "bytes_written");
}

// rows: those the table was made with.
void sqliteBuild(benchmark::State& state, const char* table, const char* column, qint64 rows)
{
    Fixture& f = fixture();
    if (!runs(state, "sqlite"))
        return;
    const std::string create = std::string("CREATE INDEX ib ON ") + table + "(" + column + ")";
    for (auto _ : state) {
        sqlite3_exec(f.db, "DROP INDEX IF EXISTS ib", nullptr, nullptr, nullptr);
        sqlite3_exec(f.db, create.c_str(), nullptr, nullptr, nullptr);
    }
    // The index holds a row for each of the table's rows.
    const std::string count = std::string("SELECT (SELECT count(*) FROM ") + table + " INDEXED BY ib), (SELECT count(*) FROM " + table + ")";
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(f.db, count.c_str(), -1, &q, nullptr);
    std::string failure = "the index cannot be counted";
    qint64 keys = 0;
    if (sqlite3_step(q) == SQLITE_ROW) {
        keys = sqlite3_column_int64(q, 0);
        failure = keys == sqlite3_column_int64(q, 1) ? "" : "the index misses rows";
    }
    sqlite3_finalize(q);
    sqlite3_exec(f.db, "DROP INDEX IF EXISTS ib", nullptr, nullptr, nullptr);
    judgeWork(state, {{"keys", double(keys)}, {"keys_esperadas", double(rows)}}, failure);
}

void BM_Sqlite_BuildC10Index(benchmark::State& state)
{
    sqliteBuild(state, "t", "code", fixture().n + gSqliteAppended);
}

void BM_Sqlite_BuildNIndex(benchmark::State& state)
{
    sqliteBuild(state, "t", "importe", fixture().n + gSqliteAppended);
}

void BM_Sqlite_BuildC30Index(benchmark::State& state)
{
    sqliteBuild(state, "t", "nombre", fixture().n + gSqliteAppended);
}

void BM_Sqlite_BuildC30Kind(benchmark::State& state, C30Kind kind)
{
    sqliteBuild(state, (std::string("k_") + kindName(kind)).c_str(), "nombre", fixture().n);
}

// Exact seeks of kSeeks random codes of the table (an iteration each, every
// pass seeks them all), each reading the record's amount as every lookup
// reads a field of what it found.  Far more leaves than the page caches hold.
constexpr int kSeeks = 100000;

// The records (0-based, of the generators) whose codes the seeks look for,
// kSeeks of them in turn, the same for both sides.
class SeekRecords {
public:
    // n: the records made by the generators (the fixture's unless given).
    explicit SeekRecords(int n = fixture().n) : n_(n) {}
    int next()
    {
        if (made_++ % kSeeks == 0)
            rng_.seed(1);
        return int(rng_() % unsigned(n_));
    }

private:
    std::mt19937 rng_;
    int n_;
    qint64 made_ = 0;
};

// The codes sought in one block (the same memory for both sides), each as
// the field holds it: 9 characters and a blank.
std::vector<char> seekCodes()
{
    SeekRecords records;
    std::vector<char> codes(size_t(kSeeks) * 10, ' ');
    for (int i = 0; i < kSeeks; ++i) {
        const std::string c = codeOf(records.next());
        std::memcpy(codes.data() + size_t(i) * 10, c.data(), std::min<size_t>(c.size(), 10));
    }
    return codes;
}

// The sum of the amounts the records of a run's seeks were made with (the
// run's iterations go round the kSeeks codes): integers below 10^7, exact in
// a double for far more seeks than a run makes.
double soughtAmounts(qint64 seeks)
{
    SeekRecords records;
    double sum = 0;
    for (qint64 k = 0; k < seeks; ++k)
        sum += amountOf(records.next());
    return sum;
}

// What a run of seeks did: those found of those made, the amounts read
// against those the sought records were made with.
void judgeSeeks(benchmark::State& state, qint64 found, double sum, double expected,
                const std::string& failure = {})
{
    judgeWork(state,
              {{"found", double(found)},
               {"seeks", double(state.iterations())},
               {"importe", sum},
               {"importe_esperado", expected}},
              failure);
}

void BM_Nsx_ExactSeek(benchmark::State& state)
{
    if (!runs(state, "nsx"))
        return;
    Indexed& x = indexed();
    x.index->setIndexName("COD");
    const std::vector<char> codes = seekCodes();
    // The codes as the text a caller holds, made a block at a time outside
    // the timing (a large block would weigh in this side's memory: 4,096 of
    // them took some 300 KiB).
    constexpr size_t kBlock = 256;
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
    judgeSeeks(state, found, sum, soughtAmounts(state.iterations()));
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
    sqlite3_finalize(q);
    judgeSeeks(state, found, sum, soughtAmounts(state.iterations()));
}

// Appended records found again after the timed part: each code of
// codeOf(base + i) for i in [from, to) sought in the table's COD tag (the
// table open alone); how many are found with their amount amountOf(i).
qint64 appendedFound(Table& table, NsxIndex& index, int base, int from, int to)
{
    const QString order = index.indexName();
    index.setIndexName("COD");
    qint64 found = 0;
    for (int i = from; i < to; ++i) {
        const QString code = QString::fromStdString(codeOf(base + i)).leftJustified(10, ' ');
        found += index.seek(code) && table.getNumber(2) == amountOf(i);
    }
    index.setIndexName(order);
    return found;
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
    const int first = i;
    const quint32 before = x.table.recCount();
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
    gNsxAppended += i - first;
    const double records = double(x.table.recCount()) - before;
    const double again = double(appendedFound(x.table, *x.index, 50000000, first, i));
    judgeWork(state, {{"appended", appended}, {"records", records}, {"found_again", again}}, {});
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
    const int first = i;
    qint64 found = 0;
    double sum = 0, expected = 0;
    for (auto _ : state) {
        const QString code = QString::fromStdString(codeOf(60000000 + i));
        x.table.append();
        x.table.setString(0, code);
        x.table.setString(1, QString::fromUtf8(nameOf(i).c_str()));
        x.table.setNumber(2, amountOf(i));
        x.table.post();
        found += x.index->seek(code.leftJustified(10, ' '));
        sum += x.table.getNumber(2);
        expected += amountOf(i);
        ++i;
    }
    // A seek that left the table where the append did would read the right
    // amount: the records are sought again, each from the one before.
    gNsxAppended += i - first;
    const double again = double(appendedFound(x.table, *x.index, 60000000, first, i));
    x.index->setIndexName("");
    state.counters["found_again"] = again;
    judgeSeeks(state, found, sum, expected);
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
    double sum = 0, expected = 0;
    for (auto _ : state) {
        const std::string code = codeOf(60000000 + i);
        insertRow(ins, 60000000 + i, i);
        sqlite3_bind_text(q, 1, code.c_str(), -1, SQLITE_STATIC);
        found += sqlite3_step(q) == SQLITE_ROW;
        sum += sqlite3_column_double(q, 3);
        expected += amountOf(i);
        sqlite3_reset(q);
        ++i;
    }
    sqlite3_finalize(q);
    sqlite3_finalize(ins);
    gSqliteAppended += state.iterations();
    judgeSeeks(state, found, sum, expected);
}

// The table opened shared: every append takes the header, record and index
// locks and writes its leaves and the root header before it returns (no
// key can be held: another process reads the pages at its next lock).  The
// records are found again afterwards with the table open alone.
void BM_Nsx_AppendBothTagsShared(benchmark::State& state)
{
    if (!runs(state, "nsx"))
        return;
    indexed(); // the two tags built
    releaseIndexed();
    static int i = 0;
    const int first = i;
    quint32 before = 0, after = 0;
    {
        Table t;
        t.open(fixture().path, {false, false, {}});
        NsxIndex index(t);
        before = t.recCount();
        for (auto _ : state) {
            t.append();
            t.setString(0, QString::fromStdString(codeOf(80000000 + i)));
            t.setString(1, QString::fromUtf8(nameOf(i).c_str()));
            t.setNumber(2, amountOf(i));
            t.post();
            ++i;
        }
        after = t.recCount();
    }
    gNsxAppended += i - first;
    Indexed& x = indexed();
    const double again = double(appendedFound(x.table, *x.index, 80000000, first, i));
    judgeWork(state,
              {{"appended", double(state.iterations())}, {"records", double(after) - before}, {"found_again", again}},
              {});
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
    t.close();
    judgeWork(state, {{"appended", double(state.iterations())}, {"records", double(RawRecords(path).count())}}, {});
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
    gSqliteAppended += state.iterations();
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
    gSqliteAppended += qint64(kRun) * state.iterations();
    const double appended = double(kRun) * double(state.iterations());
    state.counters["per_append"] = benchmark::Counter(appended, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["before_commit"] = appending / appended;
}

// The steps of a whole run whose times are compared, side against side.
enum WholeRunStep { kStepWrite, kStepBuild, kStepSeek, kStepRead, kStepAppend, kSteps };
const char* const kStepNames[kSteps] = {"write", "build", "seek", "read", "append"};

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

// What a side run alone did: its peak resident memory in KiB (negative with
// the reason in error when it cannot be had), the runs whose check it made
// and those whose check passed.
struct SideRun {
    double peak = -1;
    int checks = 0;
    int passed = 0;
    // A whole run's: the wall and CPU seconds of each step (0: not timed).
    double wall[kSteps] = {};
    double cpu[kSteps] = {};
};

// This program run again with one side alone (variable=side: its benchmarks
// alone with TALVEX_BENCH_SIDE, as many passes as this run, or its whole run
// with TALVEX_BENCH_WHOLE_RUN), its output left out.
SideRun sidePeak(const char* side, std::string& error, const char* variable = "TALVEX_BENCH_SIDE")
{
    SideRun run;
    const QTemporaryDir dir; // not the fixture's: this process builds no table for this
    const QString peakFile = dir.filePath(QStringLiteral("peak"));
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "TALVEX_BENCH_SIDE=", 18) != 0 && std::strncmp(*e, "TALVEX_BENCH_PEAK_FILE=", 23) != 0
            && std::strncmp(*e, "TALVEX_BENCH_ENGINE_ONLY=", 25) != 0
            && std::strncmp(*e, "TALVEX_BENCH_WHOLE_RUN=", 23) != 0)
            env.emplace_back(*e);
    env.push_back(std::string(variable) + "=" + side);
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
        return run;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = std::string("the ") + side + " side's run failed (status " + std::to_string(status) + ")";
        return run;
    }
    std::ifstream f(peakFile.toStdString());
    double kib = -1;
    if (!(f >> kib >> run.checks >> run.passed) || kib <= 0) {
        error = std::string("no peak from the ") + side + " side's run";
        return run;
    }
    for (int step = 0; step < kSteps && (f >> run.wall[step] >> run.cpu[step]); ++step) {
    }
    if (run.checks == 0 || run.passed != run.checks) {
        error = std::string("the ") + side + " side's run passed " + std::to_string(run.passed) + " of its "
                + std::to_string(run.checks) + " checks";
        return run;
    }
    run.peak = kib;
    return run;
}

// The benchmarks of each side that check their work, each once a pass: the
// engine's three builds of the main table, three of 30-byte keys, the
// reindex, the seeks, the appends in runs, the append then seek, the shared
// appends and the appends without index; SQLite's three builds of t, three
// of 30-byte keys, the queries and the insert then query.
constexpr int kNsxChecks = 12;
constexpr int kSqliteChecks = 8;

// The peak resident memory of the engine's side alone against SQLite's side
// alone, each this whole program in a process of its own (both build their
// tables; SQLite has its default page cache of 2 MB), each side's work
// checked as it ran.  "ratio" is the figure; "checks" the checks the two
// sides passed, against those they must make ("checks_esperados").
void BM_PeakMemory(benchmark::State& state)
{
    if (std::getenv("TALVEX_BENCH_SIDE") || std::getenv("TALVEX_BENCH_ENGINE_ONLY")) {
        talvex::bench::leaveOut(state, "one side only: each side runs alone in its own process");
        return;
    }
    SideRun nsx, sqlite;
    std::string error;
    for (auto _ : state) {
        nsx = sidePeak("nsx", error);
        if (nsx.peak > 0)
            sqlite = sidePeak("sqlite", error);
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["engine_MiB"] = nsx.peak / 1024;
    state.counters["sqlite_MiB"] = sqlite.peak / 1024;
    state.counters["ratio"] = nsx.peak / sqlite.peak;
    state.counters["checks"] = nsx.passed + sqlite.passed;
    state.counters["checks_esperados"] = double(talvex::bench::detail::passes()) * (kNsxChecks + kSqliteChecks);
}

// ----------------------------------------------------------------------------
// A whole run in one process: the table made, its three tags built, the
// seeks, every record read in the code's order, then runs of appends, one
// operation after another, each side alone in a process of its own (this
// program started again with TALVEX_BENCH_WHOLE_RUN); its peak resident
// memory is what memory one operation keeps through the next adds to the
// greatest of them.  Nothing of the run's input is held by the harness: the
// codes and amounts are made from the generators as they are needed.

// Appended by a whole run, in runs of kRun.
constexpr int kWholeRunAppendRuns = 3;

// VmRSS and VmHWM (KiB) and the heap after a step, on standard error when
// TALVEX_BENCH_TRACE is set (where the memory of a whole run goes).
void traceStep(const char* step)
{
    if (!std::getenv("TALVEX_BENCH_TRACE"))
        return;
    std::ifstream f("/proc/self/status");
    std::string line, rss, hwm;
    while (std::getline(f, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            rss = line.substr(6);
        else if (line.rfind("VmHWM:", 0) == 0)
            hwm = line.substr(6);
    }
    const struct mallinfo2 mi = mallinfo2();
    std::fprintf(stderr, "%-28s rss %s  hwm %s  heap %zu KiB (in use %zu, free %zu), malloc's maps %zu KiB\n", step,
                 rss.c_str(), hwm.c_str(), mi.arena >> 10, mi.uordblks >> 10, mi.fordblks >> 10, mi.hblkhd >> 10);
}

// The wall and CPU seconds of each step of a whole run (the checks of a
// step's work after it are not timed).
struct StepClock {
    std::chrono::steady_clock::time_point wallStart;
    double cpuStart = 0;
    double wall[kSteps] = {};
    double cpu[kSteps] = {};
    static double cpuNow()
    {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
    void start()
    {
        wallStart = std::chrono::steady_clock::now();
        cpuStart = cpuNow();
    }
    void stop(WholeRunStep step)
    {
        wall[step] += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        cpu[step] += cpuNow() - cpuStart;
    }
};

// What a whole run checks: each step's work against what the generators
// imply; the first that fails is the failure.
struct WholeRunChecks {
    int made = 0;
    int passed = 0;
    std::string failure;
    StepClock clock;
    void check(bool ok, const std::string& what)
    {
        ++made;
        passed += ok;
        if (!ok && failure.empty())
            failure = what;
    }
};

// The bytes of the names of the records 0 .. n-1.
qint64 namesOf(int n)
{
    qint64 sum = 0;
    for (int i = 0; i < n; ++i)
        sum += qint64(nameOf(i).size());
    return sum;
}

// The expected sum of the amounts of the records 0 .. n-1.
double amountsOf(int n)
{
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += amountOf(i);
    return sum;
}

void nsxWholeRun(const QString& dir, int n, WholeRunChecks& c)
{
    const QString path = QDir(dir).filePath(QStringLiteral("WHOLE.DBF"));
    c.clock.start();
    Table::create(path, {{"CODIGO", 'C', 10, 0}, {"NOMBRE", 'C', 30, 0}, {"IMPORTE", 'N', 10, 0}});
    Table t;
    t.open(path, {true, false, {}});
    for (int i = 0; i < n; ++i) {
        t.append();
        t.setString(0, QString::fromLatin1(codeOf(i).c_str()));
        t.setString(1, QString::fromLatin1(nameOf(i).c_str()));
        t.setNumber(2, amountOf(i));
        t.post();
    }
    c.clock.stop(kStepWrite);
    c.check(t.recCount() == quint32(n), "the records written");
    traceStep("table written");
    c.clock.start();
    NsxIndex idx(t);
    const int cod = idx.indexTag("", "COD", "CODIGO", 0, false, "");
    const int imp = idx.indexTag("", "IMP", "IMPORTE", 0, false, "");
    const int nom = idx.indexTag("", "NOM", "UPPER(NOMBRE)", 0, false, "");
    c.clock.stop(kStepBuild);
    c.check(cod == 1, "the code's tag built");
    c.check(imp == 2, "the amount's tag built");
    c.check(nom == 3, "the name's tag built");
    traceStep("tags built");
    idx.setIndexName("COD");
    SeekRecords records(n);
    qint64 found = 0;
    double sum = 0, expected = 0;
    c.clock.start();
    qint64 names = 0, namesExpected = 0;
    for (int k = 0; k < kSeeks; ++k) {
        const int r = records.next();
        const std::string code = codeOf(r);
        found += idx.seek(QString::fromLatin1(code.c_str()).leftJustified(10, QLatin1Char(' ')));
        // The record read whole as text: its code, its name and its amount.
        found -= t.getString(0).toLatin1().trimmed() != QByteArray(code.c_str());
        names += t.getString(1).trimmed().size();
        sum += t.getString(2).trimmed().toDouble();
        expected += amountOf(r);
        namesExpected += qint64(nameOf(r).size());
    }
    c.clock.stop(kStepSeek);
    c.check(found == kSeeks && sum == expected && names == namesExpected, "the seeks found their records");
    traceStep("seeks");
    qint64 read = 0;
    sum = 0;
    QByteArray before;
    bool ordered = true;
    c.clock.start();
    names = 0;
    for (t.first(); !t.eof(); t.next()) {
        const QByteArray code = t.getString(0).toLatin1();
        ordered = ordered && before <= code;
        before = code;
        names += t.getString(1).trimmed().size();
        sum += t.getNumber(2);
        ++read;
    }
    c.clock.stop(kStepRead);
    c.check(read == n && ordered && sum == amountsOf(n) && names == namesOf(n), "every record read in the code's order");
    traceStep("everything read");
    for (int run = 0; run < kWholeRunAppendRuns; ++run) {
        c.clock.start();
        for (int k = 0; k < kRun; ++k) {
            const int i = run * kRun + k;
            t.append();
            t.setString(0, QString::fromLatin1(codeOf(60000000 + i).c_str()));
            t.setString(1, QString::fromLatin1(nameOf(i).c_str()));
            t.setNumber(2, amountOf(i));
            t.post();
        }
        idx.flush();
        c.clock.stop(kStepAppend);
        traceStep("  a run of appends written");
    }
    found = 0;
    for (int i = 0; i < kWholeRunAppendRuns * kRun; i += 97)
        found += idx.seek(QString::fromLatin1(codeOf(60000000 + i).c_str()).leftJustified(10, QLatin1Char(' ')))
                 && t.getNumber(2) == amountOf(i);
    c.check(t.recCount() == quint32(n + kWholeRunAppendRuns * kRun)
                && found == (kWholeRunAppendRuns * kRun + 96) / 97,
            "the appended records found");
    traceStep("appended");
}

void sqliteWholeRun(const QString& dir, int n, WholeRunChecks& c)
{
    sqlite3* db = nullptr;
    sqlite3_open(QDir(dir).filePath(QStringLiteral("whole.sqlite")).toLocal8Bit().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE t(code TEXT, nombre TEXT, nombre_up TEXT, importe REAL)", nullptr, nullptr,
                 nullptr);
    auto count = [&](const char* sql) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &q, nullptr);
        const qint64 v = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : -1;
        sqlite3_finalize(q);
        return v;
    };
    sqlite3_stmt* ins = nullptr;
    c.clock.start();
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?,?)", -1, &ins, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < n; ++i)
        insertRow(ins, i, i);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    c.clock.stop(kStepWrite);
    c.check(count("SELECT count(*) FROM t") == n, "the rows written");
    traceStep("table written");
    c.clock.start();
    const int built = sqlite3_exec(db,
                                   "CREATE INDEX ic ON t(code); CREATE INDEX ia ON t(importe); "
                                   "CREATE INDEX inom ON t(nombre_up);",
                                   nullptr, nullptr, nullptr);
    c.clock.stop(kStepBuild);
    c.check(built == SQLITE_OK, "the indexes built");
    traceStep("tags built");
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid, code, nombre, importe FROM t WHERE code=?", -1, &q, nullptr);
    SeekRecords records(n);
    qint64 found = 0, names = 0, namesExpected = 0;
    double sum = 0, expected = 0;
    c.clock.start();
    for (int k = 0; k < kSeeks; ++k) {
        const int r = records.next();
        const std::string code = codeOf(r);
        sqlite3_bind_text(q, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        found += sqlite3_step(q) == SQLITE_ROW;
        // The row read whole as text: its code, its name and its amount.
        found -= code != reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        names += sqlite3_column_bytes(q, 2);
        sum += std::strtod(reinterpret_cast<const char*>(sqlite3_column_text(q, 3)), nullptr);
        sqlite3_reset(q);
        expected += amountOf(r);
        namesExpected += qint64(nameOf(r).size());
    }
    sqlite3_finalize(q);
    c.clock.stop(kStepSeek);
    c.check(found == kSeeks && sum == expected && names == namesExpected, "the queries found their rows");
    traceStep("seeks");
    qint64 read = 0;
    sum = 0;
    std::string before;
    bool ordered = true;
    c.clock.start();
    sqlite3_prepare_v2(db, "SELECT code, nombre, importe FROM t ORDER BY code", -1, &q, nullptr);
    names = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        const std::string code(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        ordered = ordered && before <= code;
        before = code;
        names += sqlite3_column_bytes(q, 1);
        sum += sqlite3_column_double(q, 2);
        ++read;
    }
    sqlite3_finalize(q);
    c.clock.stop(kStepRead);
    c.check(read == n && ordered && sum == amountsOf(n) && names == namesOf(n), "every row read in the code's order");
    traceStep("everything read");
    for (int run = 0; run < kWholeRunAppendRuns; ++run) {
        c.clock.start();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int k = 0; k < kRun; ++k) {
            const int i = run * kRun + k;
            insertRow(ins, 60000000 + i, i);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        c.clock.stop(kStepAppend);
    }
    sqlite3_finalize(ins);
    c.check(count("SELECT count(*) FROM t") == n + kWholeRunAppendRuns * kRun, "the appended rows");
    traceStep("appended");
    sqlite3_close(db);
}

// Runs the whole run of a side in this process; its peak and checks go to
// the file TALVEX_BENCH_PEAK_FILE names.  Returns the exit status.
int wholeRun(const char* side)
{
    const QTemporaryDir dir;
    WholeRunChecks c;
    try {
        if (std::strcmp(side, "nsx") == 0)
            nsxWholeRun(dir.path(), recordCount(), c);
        else
            sqliteWholeRun(dir.path(), recordCount(), c);
    } catch (const talvex::Exception& e) {
        c.check(false, e.message().toStdString());
    }
    if (!c.failure.empty())
        std::fprintf(stderr, "whole run (%s): %s\n", side, c.failure.c_str());
    const double peak = peakKiB();
    if (const char* file = std::getenv("TALVEX_BENCH_PEAK_FILE")) {
        std::ofstream out(file);
        out << peak << " " << c.made << " " << c.passed;
        for (int step = 0; step < kSteps; ++step)
            out << " " << c.clock.wall[step] << " " << c.clock.cpu[step];
        out << "\n";
    }
    return c.failure.empty() ? 0 : 1;
}

// The checks of a whole run: the engine's table, three tags, seeks, the
// walk, the appends; SQLite's table, indexes, queries, walk and inserts.
constexpr int kNsxWholeRunChecks = 7;
constexpr int kSqliteWholeRunChecks = 5;

// The peak resident memory of the engine's whole run against SQLite's, each
// alone in a process of its own (wholeRun): what one operation keeps
// through the next counts.  "ratio" is the figure; "checks" those the two
// runs passed.
void BM_WholeRunPeak(benchmark::State& state)
{
    if (std::getenv("TALVEX_BENCH_SIDE") || std::getenv("TALVEX_BENCH_ENGINE_ONLY")) {
        talvex::bench::leaveOut(state, "one side only: each side's whole run runs alone in its own process");
        return;
    }
    SideRun nsx, sqlite;
    std::string error;
    for (auto _ : state) {
        nsx = sidePeak("nsx", error, "TALVEX_BENCH_WHOLE_RUN");
        if (nsx.peak > 0)
            sqlite = sidePeak("sqlite", error, "TALVEX_BENCH_WHOLE_RUN");
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["engine_MiB"] = nsx.peak / 1024;
    state.counters["sqlite_MiB"] = sqlite.peak / 1024;
    state.counters["ratio"] = nsx.peak / sqlite.peak;
    state.counters["checks"] = nsx.passed + sqlite.passed;
    state.counters["checks_esperados"] = kNsxWholeRunChecks + kSqliteWholeRunChecks;
    // Each step's time against SQLite's (wall, and CPU of the process), and
    // the whole run's.
    double wall[2] = {}, cpu[2] = {};
    for (int step = 0; step < kSteps; ++step) {
        const std::string name = kStepNames[step];
        if (sqlite.wall[step] > 0)
            state.counters[name + "_ratio"] = nsx.wall[step] / sqlite.wall[step];
        if (sqlite.cpu[step] > 0)
            state.counters[name + "_cpu_ratio"] = nsx.cpu[step] / sqlite.cpu[step];
        wall[0] += nsx.wall[step];
        wall[1] += sqlite.wall[step];
        cpu[0] += nsx.cpu[step];
        cpu[1] += sqlite.cpu[step];
    }
    if (wall[1] > 0 && cpu[1] > 0) {
        state.counters["whole_ratio"] = wall[0] / wall[1];
        state.counters["whole_cpu_ratio"] = cpu[0] / cpu[1];
    }
}

// Each of ours beside its SQLite counterpart, so that the two alternate.
// Ratio goals are judged on the real time and on the CPU time of the process
// (a loaded machine swings the first).
BENCHMARK(BM_Nsx_BuildC10Tag)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_Sqlite_BuildC10Index)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_Nsx_BuildNTag)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_Sqlite_BuildNIndex)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_Nsx_BuildC30Tag)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_Sqlite_BuildC30Index)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
TALVEX_GOAL_RATIO("BM_Nsx_BuildC30Tag", "BM_Sqlite_BuildC30Index", "<=", 0.45, "tag build, 30-byte keys");
TALVEX_GOAL_CPU_RATIO("BM_Nsx_BuildC30Tag", "BM_Sqlite_BuildC30Index", "<=", 0.45, "tag build, 30-byte keys");
BENCHMARK_CAPTURE(BM_Nsx_BuildC30Kind, names, C30Kind::Names)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Sqlite_BuildC30Kind, names, C30Kind::Names)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Nsx_BuildC30Kind, letters, C30Kind::Letters)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Sqlite_BuildC30Kind, letters, C30Kind::Letters)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Nsx_BuildC30Kind, halfblank, C30Kind::HalfBlank)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Sqlite_BuildC30Kind, halfblank, C30Kind::HalfBlank)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
TALVEX_GOAL_RATIO("BM_Nsx_BuildC30Kind", "BM_Sqlite_BuildC30Kind", "<=", 0.40, "tag build, 30-byte keys of a kind");
TALVEX_GOAL_CPU_RATIO("BM_Nsx_BuildC30Kind", "BM_Sqlite_BuildC30Kind", "<=", 0.40, "tag build, 30-byte keys of a kind");
BENCHMARK(BM_Nsx_ReindexBothTags)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Nsx_ExactSeek)->Iterations(kSeeks)->MeasureProcessCPUTime();
BENCHMARK(BM_Sqlite_ExactSeek)->Iterations(kSeeks)->MeasureProcessCPUTime();
// Each seek is bound by its two reads, the record's and the leaf's: fewer
// reads need the tag's leaves in memory or the files mapped, past the
// peak-memory goals (docs/xbase-index.md, "What an exact seek costs").
TALVEX_GOAL_RATIO("BM_Nsx_ExactSeek", "BM_Sqlite_ExactSeek", "<=", 0.50, "exact seek reading the record");
TALVEX_GOAL_CPU_RATIO("BM_Nsx_ExactSeek", "BM_Sqlite_ExactSeek", "<=", 0.50, "exact seek reading the record");
BENCHMARK(BM_Nsx_AppendBothTags)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sqlite_AppendBothIndexesOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Nsx_AppendThenSeek)->Iterations(5000)->MeasureProcessCPUTime();
BENCHMARK(BM_Sqlite_AppendThenSeek)->Iterations(5000)->MeasureProcessCPUTime();
TALVEX_GOAL_RATIO("BM_Nsx_AppendThenSeek", "BM_Sqlite_AppendThenSeek", "<=", 0.45, "append then seek, exclusive");
TALVEX_GOAL_CPU_RATIO("BM_Nsx_AppendThenSeek", "BM_Sqlite_AppendThenSeek", "<=", 0.45, "append then seek, exclusive");
BENCHMARK(BM_Nsx_AppendBothTagsShared)->Iterations(5000)->MeasureProcessCPUTime();
BENCHMARK(BM_Sqlite_AppendBothIndexes)->Iterations(5000)->MeasureProcessCPUTime();
TALVEX_GOAL_RATIO("BM_Nsx_AppendBothTagsShared", "BM_Sqlite_AppendBothIndexes", "<=", 1.0, "append, table open shared");
TALVEX_GOAL_CPU_RATIO("BM_Nsx_AppendBothTagsShared", "BM_Sqlite_AppendBothIndexes", "<=", 1.0, "append, table open shared");
BENCHMARK(BM_Table_AppendNoIndex)->Iterations(20000);
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kSecond)->Iterations(1);
TALVEX_GOAL_COUNTER("BM_PeakMemory", "ratio", "<=", 1.0, "peak memory, engine alone / SQLite alone");
BENCHMARK(BM_WholeRunPeak)->Unit(benchmark::kSecond)->Iterations(1);
TALVEX_GOAL_COUNTER("BM_WholeRunPeak", "ratio", "<=", 1.0,
                    "peak memory of a whole run (build, seeks, walk, appends), engine / SQLite");
// The whole run's steps timed side against side (each side alone in its own
// process, one after the other): every step the engines are compared on at
// most SQLite's time, the exact seeks half of it, on wall and CPU time, and
// the whole run (its table written included, which is reported as
// write_ratio: the records appended one post each, one write a record,
// against SQLite's inserts in one transaction).
TALVEX_GOAL_COUNTER("BM_WholeRunPeak", "whole_ratio", "<=", 1.0, "whole run, time, engine / SQLite");
TALVEX_GOAL_COUNTER("BM_WholeRunPeak", "whole_cpu_ratio", "<=", 1.0, "whole run, CPU time, engine / SQLite");
TALVEX_GOAL_COUNTER("BM_WholeRunPeak", "build_ratio", "<=", 1.0, "whole run: three tags built, time");
TALVEX_GOAL_COUNTER("BM_WholeRunPeak", "build_cpu_ratio", "<=", 1.0, "whole run: three tags built, CPU time");
TALVEX_GOAL_COUNTER("BM_WholeRunPeak", "seek_ratio", "<=", 0.50, "whole run: exact seeks reading the record, time");
TALVEX_GOAL_COUNTER("BM_WholeRunPeak", "seek_cpu_ratio", "<=", 0.50,
                    "whole run: exact seeks reading the record, CPU time");
TALVEX_GOAL_COUNTER("BM_WholeRunPeak", "read_ratio", "<=", 1.0, "whole run: everything read in key order, time");
TALVEX_GOAL_COUNTER("BM_WholeRunPeak", "read_cpu_ratio", "<=", 1.0,
                    "whole run: everything read in key order, CPU time");
TALVEX_GOAL_COUNTER("BM_WholeRunPeak", "append_ratio", "<=", 1.0, "whole run: runs of appends, time");
TALVEX_GOAL_COUNTER("BM_WholeRunPeak", "append_cpu_ratio", "<=", 1.0, "whole run: runs of appends, CPU time");
// The work each judged benchmark did against what its input implies, worked
// out from the generators (a check that fails on the way is an error).  The
// main table grows by the appends of every pass, its tags' entries with it:
// the records the generators made so far.
TALVEX_WORK_EXPECTED("BM_Nsx_BuildC10Tag", "keys", "==", "keys_esperadas", "entries of the built tag, in key order");
TALVEX_WORK_EXPECTED("BM_Nsx_BuildNTag", "keys", "==", "keys_esperadas", "entries of the built tag, in key order");
TALVEX_WORK_EXPECTED("BM_Nsx_BuildC30Tag", "keys", "==", "keys_esperadas", "entries of the built tag, in key order");
TALVEX_WORK_EXPECTED("BM_Nsx_BuildC30Kind", "keys", "==", "keys_esperadas", "entries of the built tag, in key order");
TALVEX_WORK_EXPECTED("BM_Sqlite_BuildC10Index", "keys", "==", "keys_esperadas", "rows of the built index");
TALVEX_WORK_EXPECTED("BM_Sqlite_BuildNIndex", "keys", "==", "keys_esperadas", "rows of the built index");
TALVEX_WORK_EXPECTED("BM_Sqlite_BuildC30Index", "keys", "==", "keys_esperadas", "rows of the built index");
TALVEX_WORK_EXPECTED("BM_Sqlite_BuildC30Kind", "keys", "==", "keys_esperadas", "rows of the built index");
TALVEX_WORK_EXPECTED("BM_Nsx_ReindexBothTags", "keys", "==", "keys_esperadas", "entries of the rebuilt tags, in key order");
TALVEX_WORK_EXPECTED("BM_Nsx_ReindexBothTags", "bytes_written", ">=", "bytes_index",
                     "bytes each reindex wrote, at least the index file's (the fewest of the passes)");
TALVEX_WORK_EXPECTED("BM_Nsx_ExactSeek", "found", "==", "seeks", "seeks found");
TALVEX_WORK_EXPECTED("BM_Nsx_ExactSeek", "importe", "==", "importe_esperado", "amounts read, summed");
TALVEX_WORK_EXPECTED("BM_Sqlite_ExactSeek", "found", "==", "seeks", "queries found");
TALVEX_WORK_EXPECTED("BM_Sqlite_ExactSeek", "importe", "==", "importe_esperado", "amounts read, summed");
TALVEX_WORK_EXPECTED("BM_Nsx_AppendThenSeek", "found", "==", "seeks", "appends found by their seek");
TALVEX_WORK_EXPECTED("BM_Nsx_AppendThenSeek", "importe", "==", "importe_esperado", "amounts read, summed");
TALVEX_WORK_EXPECTED("BM_Nsx_AppendThenSeek", "found_again", "==", "seeks", "appended records found again");
TALVEX_WORK_EXPECTED("BM_Sqlite_AppendThenSeek", "found", "==", "seeks", "inserts found by their query");
TALVEX_WORK_EXPECTED("BM_Sqlite_AppendThenSeek", "importe", "==", "importe_esperado", "amounts read, summed");
TALVEX_WORK_EXPECTED("BM_Nsx_AppendBothTags", "records", "==", "appended", "records added by the appends");
TALVEX_WORK_EXPECTED("BM_Nsx_AppendBothTags", "found_again", "==", "appended", "appended records found again");
TALVEX_WORK_EXPECTED("BM_Nsx_AppendBothTagsShared", "records", "==", "appended", "records added by the appends");
TALVEX_WORK_EXPECTED("BM_Nsx_AppendBothTagsShared", "found_again", "==", "appended", "appended records found again");
TALVEX_WORK_EXPECTED("BM_Table_AppendNoIndex", "records", "==", "appended", "appended records in the file");
TALVEX_WORK_EXPECTED("BM_PeakMemory", "checks", "==", "checks_esperados", "checks passed by the two sides run alone");
TALVEX_WORK_EXPECTED("BM_WholeRunPeak", "checks", "==", "checks_esperados", "checks passed by the two whole runs");

} // namespace

int main(int argc, char** argv)
{
    if (const char* side = std::getenv("TALVEX_BENCH_WHOLE_RUN"))
        return wholeRun(side);
    // TALVEX_BENCH_BUILD_MEMORY: the key sort's budget in bytes (default the engine's).
    if (const char* v = std::getenv("TALVEX_BENCH_BUILD_MEMORY")) {
        NsxIndex::setBuildMemory(size_t(std::atoll(v)));
        talvex::bench::changedByEnvironment(std::string("TALVEX_BENCH_BUILD_MEMORY=") + v + " bytes of key sort");
    }
    recordCount();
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
        out << peak << " " << gChecksMade << " " << gChecksPassed << "\n";
    }
    return missed;
}
