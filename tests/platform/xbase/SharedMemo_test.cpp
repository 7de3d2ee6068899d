// Two workstations on one table with memos: one has read a record, the other
// changes that record's memo (its old blocks freed at the end of the file, or
// given to another record's new memo), then the first reads the memo.  It
// gets the record's own value, never another record's, and never fails on a
// sound folder; the memo file is not cut while another open has the table.
#include "ChildProcess.h"
#include "XbaseTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <chrono>
#include <map>
#include <random>
#include <thread>
#include <unistd.h>

using namespace xbase;
using namespace xbase_test;

namespace shared_memo_test {

// The table kinds with memos: a text memo, a blob, an encrypted table.
struct Kind {
    const char* name;
    char type;
    QByteArray password;
};

const Kind kKinds[] = {
    { "memo", 'M', {} },
    { "blob", 'B', {} },
    { "encrypted table", 'M', "pintuver" },
};

constexpr int kRecords = 6;
constexpr int kMemo = 1;

// A value that names its record and version, of about size bytes.
QByteArray valueOf(int rec, int version, int size)
{
    const QByteArray unit = QStringLiteral("r%1 v%2; ").arg(rec).arg(version).toLatin1();
    return unit.repeated(size / unit.size() + 1).left(size);
}

void setValue(Table& t, const Kind& k, const QByteArray& value)
{
    if (k.type == 'B')
        t.putBlob(kMemo, value);
    else
        t.setMemo(kMemo, QString::fromLatin1(value));
}

QByteArray readValue(Table& t, const Kind& k)
{
    return k.type == 'B' ? t.getBlob(kMemo) : t.getMemo(kMemo).toLatin1();
}

// Records 1..6 with short values, then record 3's value rewritten long: it
// lies at the end of the memo file, its old blocks on the free list.
void createTable(const QString& path, const Kind& k)
{
    CreateOptions options;
    options.password = k.password;
    Table::create(path, { { "CODIGO", 'C', 10, 0 }, { "NOTAS", k.type, 10, 0 } }, options);
    Table t;
    t.open(path, { true, false, k.password });
    for (int r = 1; r <= kRecords; ++r) {
        t.append();
        t.setString(0, QStringLiteral("C%1").arg(r));
        setValue(t, k, valueOf(r, 0, 100));
        t.post();
    }
    t.go(3);
    t.edit();
    setValue(t, k, valueOf(3, 1, 853));
    t.post();
}

void rewrite(Table& t, const Kind& k, int rec, int version, int size)
{
    t.go(quint32(rec));
    t.edit();
    setValue(t, k, valueOf(rec, version, size));
    t.post();
}

// Workstation A: on 'c' record 3's value becomes short (its long blocks at
// the end of the file are freed); on 'o' record 5's becomes as long as
// record 3's was (it takes those blocks); each answered with '.'; 'q' ends.
int workstationA(const QString& path, const Kind& k, const ChildProcess::Channel& ch)
{
    Table t;
    t.open(path, { false, false, k.password });
    ch.send('o');
    for (char c; (c = ch.receive()) != 'q' && c != '\0';) {
        if (c == 'c')
            rewrite(t, k, 3, 2, 40);
        else if (c == 'o')
            rewrite(t, k, 5, 1, 853);
        ch.send('.');
    }
    return 0;
}

QString attempt(const std::function<QByteArray()>& read, QByteArray& value)
{
    try {
        value = read();
    } catch (const talvex::EMessageAbort& e) {
        return e.message();
    }
    return {};
}

} // namespace shared_memo_test

// Workstation B browses record 3; workstation A changes record 3's memo,
// which frees the blocks at the end of the memo file, and (second case) then
// gives them to record 5's new memo.  B's read of record 3's memo reads the
// record again and gets its current value: before, it failed with "puntero
// de memo fuera del fichero" (the file cut after the freed blocks) or gave
// record 5's text in silence.  While B has the table open the memo file is
// not cut; once A has it alone it is, as the independent engine leaves it.
TEST(SharedMemo, AMemoReadAfterAnotherWorkstationChangedItsRecordIsTheRecordsOwn)
{
    using namespace shared_memo_test;
    for (const Kind& k : kKinds) {
        for (const bool reused : { false, true }) {
            SCOPED_TRACE(std::string(k.name) + (reused ? ", the blocks given to record 5" : ", the file's end freed"));
            QTemporaryDir dir;
            const QString path = dir.path() + "/USUARIOS.DBF";
            const QString smt = dir.path() + "/USUARIOS.SMT";
            createTable(path, k);
            const qint64 size = QFileInfo(smt).size();
            Table b;
            b.open(path, { false, false, k.password });
            b.go(3);
            ASSERT_EQ(readValue(b, k), valueOf(3, 1, 853));
            ChildProcess a([&](const ChildProcess::Channel& ch) { return workstationA(path, k, ch); });
            ASSERT_EQ(a.receive(), 'o');
            a.send('c');
            ASSERT_EQ(a.receive(), '.');
            EXPECT_EQ(QFileInfo(smt).size(), size) << "the memo file was cut while B had it open";
            if (reused) {
                a.send('o');
                ASSERT_EQ(a.receive(), '.');
            }
            QByteArray value;
            const QString failure = attempt([&] { return readValue(b, k); }, value);
            EXPECT_EQ(failure, QString());
            EXPECT_EQ(value, valueOf(3, 2, 40)) << value.left(30).constData();
            // The record B browses is the record as the file holds it now.
            EXPECT_EQ(b.getBlobLength(kMemo), 40);
            b.go(5);
            EXPECT_EQ(readValue(b, k), valueOf(5, reused ? 1 : 0, reused ? 853 : 100));
            b.close();
            a.send('q');
            EXPECT_EQ(a.wait(), 0);
        }
    }
    // Alone, a release at the end of the file cuts it.
    QTemporaryDir dir;
    const QString path = dir.path() + "/USUARIOS.DBF";
    createTable(path, kKinds[0]);
    Table t;
    t.open(path, { false, false, {} });
    const quint32 next = t.memo()->header().nextFree;
    rewrite(t, kKinds[0], 3, 2, 40);
    EXPECT_LT(t.memo()->header().nextFree, next);
    EXPECT_EQ(QFileInfo(dir.path() + "/USUARIOS.SMT").size(), qint64(t.memo()->header().nextFree) * 32);
}

namespace shared_memo_test {

// Workstation A makes record 3's value short (its long blocks at the end of
// the file freed), then record 5's as long as record 3's was (it takes those
// blocks), stopping before its write stopAt to a file of the table's folder
// ('k', then waits to be killed); 'd' when both are done.
int stoppedWriter(const QString& path, const Kind& k, int stopAt, const ChildProcess::Channel& ch)
{
    Table t;
    t.open(path, { false, false, k.password });
    const QString folder = QFileInfo(path).absolutePath() + u'/';
    int writes = 0;
    setWriteFault([&](const QString& p, qint64, qint64) {
        if (p.startsWith(folder) && ++writes == stopAt) {
            ch.send('k');
            for (;;)
                ch.receive();
        }
        return 0;
    });
    rewrite(t, k, 3, 2, 40);
    rewrite(t, k, 5, 1, 853);
    setWriteFault({});
    ch.send('d');
    for (;;)
        ch.receive();
}

// What B finds reading every record's value, as the record holds it now: ""
// when each is a whole version of its own record.
QString unsoundValues(Table& b, const Kind& k)
{
    const std::map<int, std::vector<QByteArray>> versions = {
        { 3, { valueOf(3, 1, 853), valueOf(3, 2, 40) } },
        { 5, { valueOf(5, 0, 100), valueOf(5, 1, 853) } },
    };
    QStringList faults;
    for (int r = 1; r <= kRecords; ++r) {
        b.go(quint32(r));
        QByteArray value;
        const QString failure = attempt([&] { return readValue(b, k); }, value);
        const auto v = versions.find(r);
        const std::vector<QByteArray> own = v != versions.end() ? v->second : std::vector<QByteArray>{ valueOf(r, 0, 100) };
        if (!failure.isEmpty())
            faults << QStringLiteral("record %1: %2").arg(r).arg(failure);
        else if (std::find(own.begin(), own.end(), value) == own.end())
            faults << QStringLiteral("record %1 read \"%2\"").arg(r).arg(QString::fromLatin1(value.left(24)));
    }
    return faults.join(QStringLiteral("; "));
}

} // namespace shared_memo_test

// A workstation rewriting memos is killed before each of its writes (memo
// blocks, the memo header and free list, the record, its journal) while
// another keeps the table open with the records read before: that one reads
// every record's value whole and its own, never fails, and the memo file is
// not cut under it; the next open reads the same.
TEST(SharedMemo, AWriterKilledAtEachWriteOfAMemoRewriteLeavesTheReaderEachRecordsOwn)
{
    using namespace shared_memo_test;
    for (const Kind& k : kKinds) {
        bool ended = false;
        int stops = 0;
        for (int n = 1; !ended; ++n) {
            SCOPED_TRACE(std::string(k.name) + ", write " + std::to_string(n));
            QTemporaryDir dir;
            const QString path = dir.path() + "/USUARIOS.DBF";
            const QString smt = dir.path() + "/USUARIOS.SMT";
            createTable(path, k);
            const qint64 size = QFileInfo(smt).size();
            Table b;
            b.open(path, { false, false, k.password });
            ASSERT_EQ(unsoundValues(b, k), QString());
            b.go(3);
            {
                ChildProcess a([&](const ChildProcess::Channel& ch) { return stoppedWriter(path, k, n, ch); });
                const char said = a.receive();
                ASSERT_TRUE(said == 'k' || said == 'd') << said;
                ended = said == 'd';
                stops += !ended;
                // (A stopped holds its locks: a read now waits for it.)
                EXPECT_GE(QFileInfo(smt).size(), size) << "the memo file was cut while B had it open";
                a.kill();
            }
            EXPECT_EQ(unsoundValues(b, k), QString()) << "with the writer dead";
            b.close();
            Table next;
            next.open(path, { false, false, k.password });
            EXPECT_EQ(unsoundValues(next, k), QString()) << "at the next open";
            ASSERT_LT(n, 500);
        }
        EXPECT_GE(stops, 6);
    }
}

// A value read through a pointer taken from a record read before gives the
// record's current value whichever reader asks: the browsed record
// (getBlob) or bytes a caller kept (memoOf, as the table layer reads).  A
// record cut off since has no value.
TEST(SharedMemo, AKeptRecordsMemoIsReadAsTheFileHoldsItNow)
{
    using namespace shared_memo_test;
    const Kind& k = kKinds[0];
    QTemporaryDir dir;
    const QString path = dir.path() + "/T.DBF";
    createTable(path, k);
    Table b;
    b.open(path, { false, true, {} });
    QByteArray kept = b.recordBytes(3);
    const QByteArray before = kept;
    {
        ChildProcess a([&](const ChildProcess::Channel& ch) { return workstationA(path, k, ch); });
        ASSERT_EQ(a.receive(), 'o');
        a.send('c');
        ASSERT_EQ(a.receive(), '.');
        a.send('o');
        ASSERT_EQ(a.receive(), '.');
        a.send('q');
        EXPECT_EQ(a.wait(), 0);
    }
    EXPECT_EQ(b.memoOf(3, kept, kMemo), valueOf(3, 2, 40));
    EXPECT_NE(kept, before) << "the record kept was not read again";
    EXPECT_EQ(kept, b.recordBytes(3));
    // Unchanged: the bytes kept stay as they were.
    const QByteArray five = b.recordBytes(5);
    QByteArray same = five;
    EXPECT_EQ(b.memoOf(5, same, kMemo), valueOf(5, 1, 853));
    EXPECT_EQ(same, five);
    QByteArray gone = five;
    EXPECT_EQ(b.memoOf(kRecords + 1, gone, kMemo), QByteArray());
}

namespace shared_memo_test {

// A record's version, its first field's number.
int versionField(Table& t)
{
    return t.getString(0).trimmed().section(QLatin1Char('/'), 1, 1).toInt();
}

// Workstation A of the campaign: rewrites the memo of random records (the
// first field "C<record>/<version>") to values of random lengths, so that
// blocks are freed at the end of the file and given to other records, and
// says "p R V S" after each post, until killed.
int busyWriter(const QString& path, const Kind& k, quint32 seed, const ChildProcess::Channel& ch)
{
    Table t;
    t.open(path, { false, false, k.password });
    std::mt19937 rng(seed);
    tell(ch, "o");
    for (;;) {
        const int rec = 1 + int(rng() % kRecords);
        const int size = 30 + int(rng() % 870);
        t.go(quint32(rec));
        try {
            t.edit();
        } catch (const talvex::EMessageAbort&) {
            continue;
        }
        const int version = versionField(t) + 1;
        t.setString(0, QStringLiteral("C%1/%2").arg(rec).arg(version));
        setValue(t, k, valueOf(rec, version, size));
        t.post();
        tell(ch, "p " + QByteArray::number(rec) + ' ' + QByteArray::number(version) + ' ' + QByteArray::number(size));
    }
}

} // namespace shared_memo_test

// Shared-memo mode (scripts/crash-test.sh ROUNDS shared-memo): workstation A
// rewrites memos of random records to values of random lengths without a
// pause (blocks freed at the end of the memo file, others given to other
// records' values); workstation B, keeping the table open, reads a record,
// lets a moment pass and reads its memo.  Each round A is killed at a random
// moment and another A starts; the table kinds (memo, blob, encrypted) take
// turns.  Every memo B reads must be its record's, of the version the record
// showed or a later one, whole; no read may fail; the memo file is never cut
// while B has it open.  It prints the reads, those whose record had changed
// meanwhile, and the faults of each kind.
TEST(CrashSafety, AWorkstationReadingMemosWhileAnotherRewritesThemReadsEachRecordsOwn)
{
    using namespace shared_memo_test;
    const int envRounds = qEnvironmentVariableIntValue("TALVEX_CRASH_ROUNDS");
    const int rounds = envRounds > 0 ? envRounds : 6;
    constexpr int kReadsPerRound = 150;
    QTemporaryDir dir;
    std::mt19937 rng(20260720);
    int reads = 0, changed = 0, otherRecord = 0, older = 0, garbled = 0, failed = 0, cuts = 0;
    QStringList faults;
    for (const Kind& k : kKinds) {
        const QString path = dir.path() + QStringLiteral("/%1.DBF").arg(QString::fromLatin1(k.name).left(3).toUpper());
        createTable(path, k);
        Table t;
        t.open(path, { true, false, k.password });
        for (int r = 1; r <= kRecords; ++r) {
            t.go(quint32(r));
            t.edit();
            t.setString(0, QStringLiteral("C%1/0").arg(r));
            setValue(t, k, valueOf(r, 0, 100));
            t.post();
        }
    }
    std::map<std::pair<int, int>, int> sizes[3]; // (record, version) -> size, per kind
    std::map<int, int> latest[3];                 // record -> last version posted, per kind
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const int kind = round % 3;
        const Kind& k = kKinds[kind];
        const QString path = dir.path() + QStringLiteral("/%1.DBF").arg(QString::fromLatin1(k.name).left(3).toUpper());
        const QString smt = QString(path).replace(".DBF", ".SMT");
        for (int r = 1; r <= kRecords; ++r)
            sizes[kind].try_emplace({ r, 0 }, 100);
        Table b;
        b.open(path, { false, false, k.password });
        qint64 size = QFileInfo(smt).size();
        ChildProcess a([&](const ChildProcess::Channel& ch) { return busyWriter(path, k, quint32(round) * 7 + 1, ch); });
        ASSERT_EQ(lineFrom(a), "o");
        auto take = [&](const QByteArray& line) {
            const QList<QByteArray> w = line.split(' ');
            if (w.size() == 4 && w[0] == "p") {
                sizes[kind][{ w[1].toInt(), w[2].toInt() }] = w[3].toInt();
                latest[kind][w[1].toInt()] = w[2].toInt();
            }
        };
        // The lines A has sent; then, for a version read, until it is known.
        auto drain = [&] {
            for (QByteArray line; a.readable(0) && !(line = lineFrom(a)).isEmpty();)
                take(line);
        };
        // A version never posted (its writer killed before the record, in
        // a round before) is never told: waited for until a later one is.
        auto await = [&](int rec, int version) {
            for (QByteArray line; !sizes[kind].count({ rec, version }) && latest[kind][rec] < version
                                  && a.readable(5000) && !(line = lineFrom(a)).isEmpty();)
                take(line);
        };
        for (int i = 0; i < kReadsPerRound; ++i) {
            const int rec = 1 + int(rng() % kRecords);
            b.go(quint32(rec));
            const int seen = versionField(b);
            drain();
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1500));
            QByteArray value;
            const QString failure = attempt([&] { return readValue(b, k); }, value);
            ++reads;
            const qint64 now = QFileInfo(smt).size();
            cuts += now < size;
            size = std::max(size, now);
            if (!failure.isEmpty()) {
                ++failed;
                faults << failure;
                continue;
            }
            const QList<QByteArray> head = value.left(24).split(' ');
            const int valueRec = head.value(0).mid(1).toInt();
            const int valueVersion = head.value(1).mid(1).chopped(1).toInt();
            if (valueRec != rec) {
                ++otherRecord;
                faults << QStringLiteral("record %1 read record %2's memo").arg(rec).arg(valueRec);
                continue;
            }
            changed += valueVersion != seen;
            if (valueVersion < seen) {
                ++older;
                faults << QStringLiteral("record %1 at version %2 read version %3").arg(rec).arg(seen).arg(valueVersion);
                continue;
            }
            await(rec, valueVersion);
            const auto known = sizes[kind].find({ rec, valueVersion });
            if (known == sizes[kind].end() || value != valueOf(rec, valueVersion, known->second)) {
                ++garbled;
                faults << QStringLiteral("record %1: a memo of %2 bytes that is no version of it").arg(rec).arg(value.size());
            }
        }
        // Killed at a random moment of its writing; a version it wrote to a
        // record and never told is known from the record, whose memo must
        // be that version's.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 2000));
        a.kill();
        drain();
        for (int r = 1; r <= kRecords; ++r) {
            b.go(quint32(r));
            const int version = versionField(b);
            QByteArray value;
            const QString failure = attempt([&] { return readValue(b, k); }, value);
            if (!failure.isEmpty() || value != valueOf(r, version, int(value.size()))) {
                ++garbled;
                faults << QStringLiteral("after the kill, record %1 at version %2: %3")
                              .arg(r)
                              .arg(version)
                              .arg(failure.isEmpty() ? QString::fromLatin1(value.left(20)) : failure);
            } else {
                sizes[kind][{ r, version }] = int(value.size());
                latest[kind][r] = std::max(latest[kind][r], version);
            }
        }
    }
    std::printf("shared memo: %d rounds, %d memo reads by a workstation while another rewrote memos (%d found their "
                "record changed since it was read); memos of another record %d, of an older version %d, garbled %d; "
                "reads failed %d; reads finding the memo file cut while the reader had it open %d\n",
                rounds, reads, changed, otherRecord, older, garbled, failed, cuts);
    faults.removeDuplicates();
    EXPECT_EQ(otherRecord + older + garbled + failed + cuts, 0) << faults.mid(0, 10).join('\n').toStdString();
}
