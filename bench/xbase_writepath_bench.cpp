// The write path of a table with a memo and two tags as the program uses it:
// append, key update and delete/recall, each posted alone, on a table opened
// exclusive and shared (record, header and index locks); opening and closing
// the table with its index; and the check of the tags a shared open makes
// after a writer died, on 100,000 records.  The figures of
// docs/xbase-crash-safety.md compare builds before and after a change, run
// one after the other.
#include "BenchGoals.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

using namespace xbase;

namespace {

constexpr int kRecords = 20000;

QString nameOf(int i)
{
    static const char* const first[] = { "ventana", "puerta", "perfil", "marco", "hoja", "junquillo" };
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(first[i % 6])).arg(i * 7919 % 10007, 5, 10, QLatin1Char('0'));
}

// The table is built once beside its working copy; every benchmark run
// starts from a fresh copy (Restore), so that no run writes into what the
// one before it left (appended keys, deleted records).
struct Bed {
    QTemporaryDir dir;
    QString path;
    Bed()
    {
        QDir(dir.path()).mkdir("original");
        path = dir.filePath("original/W.DBF");
        Table::create(path, { { "CODIGO", 'C', 10, 0 }, { "NOMBRE", 'C', 40, 0 }, { "NOTAS", 'M', 10, 0 } });
        Table t;
        t.open(path, { true, false, {} });
        for (int i = 0; i < kRecords; ++i) {
            t.append();
            t.setString(0, QStringLiteral("C%1").arg(i * 2654435761u % 100000000u));
            t.setString(1, nameOf(i));
            t.post();
        }
        NsxIndex idx(t);
        idx.indexTag({}, "COD", "CODIGO", 0, false, {});
        idx.indexTag({}, "NOM", "UPPER(NOMBRE)", 0, false, {});
        t.close();
        path = dir.filePath("W.DBF");
    }
    void Restore() const
    {
        const QDir original(dir.filePath("original"));
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
        for (const QString& f : original.entryList(QDir::Files))
            QFile::copy(original.filePath(f), dir.filePath(f));
    }
};

// The table as built, in a fresh copy.
Bed& bed()
{
    static Bed b;
    b.Restore();
    return b;
}

// Records of the table, and of them those marked deleted.
std::pair<int, int> records(const QString& path)
{
    Table t;
    t.open(path, { false, true, {} });
    int n = 0, deleted = 0;
    for (quint32 r = 1; r <= t.recCount(); ++r) {
        t.go(r);
        ++n;
        deleted += t.deleted();
    }
    t.close();
    return {n, deleted};
}

enum Kind { Append, Update, Delete };

void writes(benchmark::State& state, bool exclusive, Kind kind)
{
    const QString path = bed().path;
    Table t;
    t.open(path, { exclusive, false, {} });
    NsxIndex idx(t);
    std::mt19937 rng(7);
    int i = 0, posted = 0;
    for (auto _ : state) {
        switch (kind) {
        case Append:
            t.append();
            t.setString(0, QStringLiteral("N%1").arg(i));
            t.setString(1, nameOf(i + 3));
            t.post();
            break;
        case Update:
            t.go(1 + rng() % kRecords);
            t.edit();
            t.setString(1, nameOf(int(rng() % 100000)));
            t.post();
            ++posted;
            break;
        case Delete:
            t.go(1 + rng() % kRecords);
            t.deleted() ? t.recall() : t.deleteRecord();
            break;
        }
        ++i;
    }
    t.close();
    const auto [n, deleted] = records(path);
    state.counters["records"] = n;
    if (kind == Update)
        state.counters["posted"] = posted;
    if (kind == Delete)
        state.counters["deleted"] = deleted;
}

void openClose(benchmark::State& state, bool exclusive)
{
    const QString path = bed().path;
    int tags = 0;
    for (auto _ : state) {
        Table t;
        t.open(path, { exclusive, false, {} });
        NsxIndex idx(t);
        idx.setIndexName("COD");
        tags = idx.tagCount();
        t.close();
    }
    state.counters["tags"] = tags;
}

// 100,000 records, two tags, marked unclean by a writer that died; another
// process (here another open file) keeps the table open, so each shared open
// checks the tags against the records.
struct BigBed {
    static constexpr int kBig = 100000;
    QTemporaryDir dir;
    QString path;
    BigBed()
    {
        path = dir.filePath("G.DBF");
        Table::create(path, { { "CODIGO", 'C', 10, 0 }, { "NOMBRE", 'C', 40, 0 } });
        Table t;
        t.open(path, { true, false, {} });
        for (int i = 0; i < kBig; ++i) {
            t.append();
            t.setString(0, QStringLiteral("C%1").arg(i * 2654435761u % 100000000u));
            t.setString(1, nameOf(i));
        }
        t.post();
        NsxIndex idx(t);
        idx.indexTag({}, "COD", "CODIGO", 0, false, {});
        idx.indexTag({}, "NOM", "UPPER(NOMBRE)", 0, false, {});
    }
    void mark(bool unclean)
    {
        QFile f(NsxIndex::structuralPath(path));
        f.open(QIODevice::ReadWrite);
        f.seek(1020);
        f.write(unclean ? QByteArray("TVX\x01", 4) : QByteArray(4, '\0'));
    }
};

BigBed& bigBed()
{
    static BigBed b;
    return b;
}

void sharedOpen(benchmark::State& state, bool unclean)
{
    BigBed& b = bigBed();
    b.mark(unclean);
    Table other;
    other.open(b.path, { false, true, {} }); // not alone: no repair, a check
    int tags = 0;
    for (auto _ : state) {
        Table t;
        t.open(b.path, { false, false, {} });
        NsxIndex idx(t);
        tags = idx.tagCount();
        benchmark::DoNotOptimize(tags);
    }
    b.mark(false);
    state.counters["tags"] = tags;
}

} // namespace

BENCHMARK_CAPTURE(writes, AppendExclusive, true, Append)->Iterations(5000);
BENCHMARK_CAPTURE(writes, AppendShared, false, Append)->Iterations(5000);
BENCHMARK_CAPTURE(writes, UpdateKeyExclusive, true, Update)->Iterations(5000);
BENCHMARK_CAPTURE(writes, UpdateKeyShared, false, Update)->Iterations(5000);
BENCHMARK_CAPTURE(writes, DeleteShared, false, Delete)->Iterations(5000);
BENCHMARK_CAPTURE(openClose, Exclusive, true)->Iterations(500);
BENCHMARK_CAPTURE(openClose, Shared, false)->Iterations(500);
BENCHMARK_CAPTURE(sharedOpen, OfACleanTable100k, false)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sharedOpen, AfterADeadWriter100k, true)->Iterations(20)->Unit(benchmark::kMillisecond);
TALVEX_WORK("writes", "records", "records of the table after the writes");
TALVEX_WORK("writes/UpdateKeyExclusive", "posted", "key updates posted");
TALVEX_WORK("writes/UpdateKeyShared", "posted", "key updates posted");
TALVEX_WORK("writes/DeleteShared", "deleted", "records left deleted");
TALVEX_WORK("openClose", "tags", "tags of the index opened");
TALVEX_WORK("sharedOpen", "tags", "tags of the index opened");

TALVEX_BENCHMARK_MAIN()
