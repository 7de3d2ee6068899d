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
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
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

// What a run left on disk, read back with a reader of its own: the records,
// those marked deleted, those whose name is not the one the bed gave them,
// and the keys of each tag walked in its order (and of them those not below
// the key before).
struct Left {
    int records = 0, deleted = 0, renamed = 0, asDrawn = 0;
    int codKeys = 0, codInOrder = 0, nomKeys = 0, nomInOrder = 0;
};

void walkTag(Table& t, NsxIndex& idx, const QString& tag, int& keys, int& inOrder)
{
    idx.setIndexName(tag);
    QByteArray before;
    keys = inOrder = 0;
    for (t.first(); !t.eof(); t.next()) {
        const QByteArray key = idx.keyBytes();
        ++keys;
        inOrder += keys == 1 || before <= key;
        before = key;
    }
}

// The name and deletion mark each of the bed's records must hold after the
// writes (record number - 1 as index), replayed apart from the table.
struct Drawn {
    std::vector<QString> names;
    std::vector<bool> deleted;
};

Left left(const QString& path, const Drawn& drawn)
{
    Left l;
    Table t;
    t.open(path, { false, true, {} });
    for (quint32 r = 1; r <= t.recCount(); ++r) {
        t.go(r);
        ++l.records;
        l.deleted += t.deleted();
        l.renamed += r <= quint32(kRecords) && t.getString(1).trimmed() != nameOf(int(r) - 1);
        l.asDrawn += r <= quint32(kRecords) && t.getString(1).trimmed() == drawn.names[r - 1]
                     && t.deleted() == drawn.deleted[r - 1];
    }
    NsxIndex idx(t);
    walkTag(t, idx, "COD", l.codKeys, l.codInOrder);
    walkTag(t, idx, "NOM", l.nomKeys, l.nomInOrder);
    t.close();
    return l;
}

enum Kind { Append, Update, Delete };

// The same draws as the writes (std::mt19937 seeded 7), replayed apart from
// the table: each record's last name and whether it is left deleted.
Drawn drawnFor(Kind kind, int iterations)
{
    Drawn d;
    for (int i = 0; i < kRecords; ++i)
        d.names.push_back(nameOf(i));
    d.deleted.assign(size_t(kRecords), false);
    std::mt19937 rng(7);
    for (int i = 0; i < iterations; ++i) {
        if (kind == Update) {
            const quint32 r = 1 + rng() % kRecords;
            d.names[r - 1] = nameOf(int(rng() % 100000));
        } else if (kind == Delete) {
            const quint32 r = 1 + rng() % kRecords;
            d.deleted[r - 1] = !d.deleted[r - 1];
        }
    }
    return d;
}

// What `iterations` writes of `kind` must leave, replaying the same draws
// (std::mt19937 seeded 7) apart from the table: the records renamed (their
// last name not the bed's) or left deleted (marked an odd number of times).
int replayed(Kind kind, int iterations)
{
    std::mt19937 rng(7);
    std::map<quint32, QString> names;
    std::map<quint32, int> marks;
    for (int i = 0; i < iterations; ++i) {
        if (kind == Update) {
            const quint32 r = 1 + rng() % kRecords;
            names[r] = nameOf(int(rng() % 100000));
        } else if (kind == Delete) {
            ++marks[1 + rng() % kRecords];
        }
    }
    int n = 0;
    for (const auto& [r, name] : names)
        n += name != nameOf(int(r) - 1);
    for (const auto& [r, m] : marks)
        n += m % 2;
    return n;
}

void writes(benchmark::State& state, bool exclusive, Kind kind)
{
    const QString path = bed().path;
    Table t;
    t.open(path, { exclusive, false, {} });
    NsxIndex idx(t);
    std::mt19937 rng(7);
    int i = 0;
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
            break;
        case Delete:
            t.go(1 + rng() % kRecords);
            t.deleted() ? t.recall() : t.deleteRecord();
            break;
        }
        ++i;
    }
    t.close();
    const Left l = left(path, drawnFor(kind, i));
    state.counters["records"] = l.records;
    // The bed's records, and one more for each append.
    state.counters["records_expected"] = kRecords + (kind == Append ? i : 0);
    state.counters["bed_records_as_drawn"] = l.asDrawn;
    state.counters["bed_records"] = kRecords;
    state.counters["cod_keys"] = l.codKeys;
    state.counters["cod_keys_in_order"] = l.codInOrder;
    state.counters["nom_keys"] = l.nomKeys;
    state.counters["nom_keys_in_order"] = l.nomInOrder;
    if (kind == Update) {
        state.counters["renamed"] = l.renamed;
        state.counters["renamed_expected"] = replayed(kind, i);
    }
    if (kind == Delete) {
        state.counters["deleted"] = l.deleted;
        state.counters["deleted_expected"] = replayed(kind, i);
    }
}

void openClose(benchmark::State& state, bool exclusive)
{
    const QString path = bed().path;
    talvex::bench::EachPass tags;
    for (auto _ : state) {
        Table t;
        t.open(path, { exclusive, false, {} });
        NsxIndex idx(t);
        idx.setIndexName("COD");
        tags.did(idx.tagCount());
        t.close();
    }
    tags.set(state, "tags");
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
    // Each open finds the index as marked (marked again outside the timing,
    // whatever the open before it did to the mark).
    // The bytes each open read: after a dead writer the check reads the
    // tags through, at least the index file's size.
    talvex::bench::EachPass tags, leidos;
    for (auto _ : state) {
        state.PauseTiming();
        b.mark(unclean);
        const double antes = talvex::bench::bytesRead();
        state.ResumeTiming();
        Table t;
        t.open(b.path, { false, false, {} });
        NsxIndex idx(t);
        state.PauseTiming();
        tags.did(idx.tagCount());
        leidos.did(talvex::bench::bytesRead() - antes);
        state.ResumeTiming();
    }
    b.mark(false);
    tags.set(state, "tags");
    leidos.set(state, "bytes_leidos");
    state.counters["bytes_indice"] = double(QFileInfo(NsxIndex::structuralPath(b.path)).size());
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
// The writes run a fixed number of times (5,000): what they leave is the
// same each pass, and the replay of their draws says what it must be.
TALVEX_WORK_EXPECTED("writes", "records", "==", "records_expected", "records after the writes, the bed's and those appended");
TALVEX_WORK_EXPECTED("writes", "bed_records_as_drawn", "==", "bed_records",
                     "the bed's records holding the name and deletion mark the draws replayed give them, all");
TALVEX_WORK_EXPECTED("writes", "cod_keys", "==", "records", "keys of tag COD walked, one a record");
TALVEX_WORK_EXPECTED("writes", "cod_keys_in_order", "==", "records", "keys of tag COD in order");
TALVEX_WORK_EXPECTED("writes", "nom_keys", "==", "records", "keys of tag NOM walked, one a record");
TALVEX_WORK_EXPECTED("writes", "nom_keys_in_order", "==", "records", "keys of tag NOM in order");
TALVEX_WORK("writes/UpdateKeyExclusive", "renamed", "records renamed on disk");
TALVEX_WORK_EXPECTED("writes/UpdateKeyExclusive", "renamed", "==", "renamed_expected", "records renamed, as the draws replayed say");
TALVEX_WORK("writes/UpdateKeyShared", "renamed", "records renamed on disk");
TALVEX_WORK_EXPECTED("writes/UpdateKeyShared", "renamed", "==", "renamed_expected", "records renamed, as the draws replayed say");
TALVEX_WORK("writes/DeleteShared", "deleted", "records left deleted on disk");
TALVEX_WORK_EXPECTED("writes/DeleteShared", "deleted", "==", "deleted_expected", "records left deleted, as the draws replayed say");
// Both benches build two tags, COD and NOM.
TALVEX_WORK_IS("openClose", "tags", 2, "tags of the index opened, those built");
TALVEX_WORK_EXPECTED("sharedOpen/AfterADeadWriter100k", "bytes_leidos", ">=", "bytes_indice",
                     "bytes each open read, at least the index it checked (the fewest of the opens)");
TALVEX_WORK_IS("sharedOpen", "tags", 2, "tags of the index opened, those built");

TALVEX_BENCHMARK_MAIN()
