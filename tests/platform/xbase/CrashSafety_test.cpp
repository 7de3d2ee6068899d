// A process killed at any moment of its writes leaves a table that opens,
// keeps every posted record and memo, and whose indexes agree with it.
#include "ChildProcess.h"
#include "IndexCheck.h"
#include "XbaseTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/base/ProgramLog.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <csignal>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <thread>

using namespace xbase;
using namespace xbase_test;

namespace {

QString memoText(int rec, int version)
{
    return QStringLiteral("registro %1 versión %2; ").arg(rec).arg(version).repeated(1 + (rec * 13 + version * 7) % 40);
}

// Appends records and rewrites memos of earlier ones until killed; reports
// 'a' after each posted append and 'e' after each posted rewrite.
int writer(const QString& path, const ChildProcess::Channel& ch)
{
    Table t;
    t.open(path, { false, false, {} });
    for (int i = 0;; ++i) {
        t.append();
        const int rec = int(t.recCount()) + 1;
        t.setString("CODIGO", QString::number(rec));
        t.setInteger("VERSION", 0);
        t.setMemo(2, memoText(rec, 0));
        t.post();
        ch.send('a');
        const quint32 target = quint32(1 + (i * 7919) % t.recCount());
        t.go(target);
        t.edit();
        const int v = int(t.getInteger("VERSION")) + 1;
        t.setMemo(2, memoText(int(target), v));
        t.setInteger("VERSION", v);
        t.post();
        ch.send('e');
    }
}

} // namespace

TEST(CrashSafety, KilledWriterLeavesAReadableTable)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/K.DBF";
    Table::create(path, { { "CODIGO", 'C', 8, 0 }, { "VERSION", 'N', 6, 0 }, { "NOTAS", 'M', 10, 0 } });
    int confirmed = 0;
    const int killAfter[] = { 150, 333, 77, 501 };
    for (int round = 0; round < 4; ++round) {
        ChildProcess child([&](const ChildProcess::Channel& ch) { return writer(path, ch); });
        for (int messages = 0; messages < killAfter[round];) {
            const char c = child.receive();
            ASSERT_TRUE(c == 'a' || c == 'e') << "writer stopped";
            confirmed += c == 'a';
            ++messages;
        }
        child.kill();
        child.wait();

        Table t;
        t.open(path, { false, true, {} });
        ASSERT_GE(t.recCount(), quint32(confirmed)) << "round " << round;
        std::vector<std::pair<quint32, quint32>> used;
        for (t.first(); !t.eof(); t.next()) {
            const int rec = int(t.recNo());
            ASSERT_EQ(t.getString("CODIGO").trimmed(), QString::number(rec));
            ASSERT_EQ(t.getMemo(2), memoText(rec, int(t.getInteger("VERSION")))) << "record " << rec;
            const SmtPointer p = SmtPointer::decode(t.rawField(2).constData());
            if (p.length)
                used.push_back({ p.block, p.block + SmtMemo::blocksFor(p.length, 32) });
        }
        for (const SmtExtent& e : t.memo()->header().freeList)
            used.push_back({ e.start, e.start + e.blocks });
        std::sort(used.begin(), used.end());
        for (size_t i = 1; i < used.size(); ++i)
            ASSERT_LE(used[i - 1].second, used[i].first) << "memo blocks shared after the kill, round " << round;
        for (const auto& u : used)
            ASSERT_LE(u.second, t.memo()->header().nextFree);
    }
}

namespace {

QString entryName(quint32 id, int version)
{
    static const char* const words[] = { "Ñandú", "alfa", "Zoilo", "beta", "Óscar", "gama", "Alba", "delta" };
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(words[(id * 7 + quint32(version) * 13) % 8])).arg(id % 97);
}

QString entryMemo(quint32 id, int version)
{
    return QStringLiteral("ficha %1 v%2; ").arg(id).arg(version).repeated(1 + int(id * 5 + quint32(version) * 3) % 60);
}

// Memo extents of the records and the free list never overlap.
QString memoOverlap(Table& t, int field)
{
    std::vector<std::pair<quint32, quint32>> used;
    for (quint32 r = 1; r <= t.recCount(); ++r) {
        t.go(r);
        const SmtPointer p = SmtPointer::decode(t.rawField(field).constData());
        if (p.length)
            used.push_back({ p.block, p.block + SmtMemo::blocksFor(p.length, 32) });
    }
    for (const SmtExtent& e : t.memo()->header().freeList)
        used.push_back({ e.start, e.start + e.blocks });
    std::sort(used.begin(), used.end());
    for (size_t i = 1; i < used.size(); ++i)
        if (used[i - 1].second > used[i].first)
            return QStringLiteral("memo blocks %1 shared").arg(used[i].first);
    return {};
}

void say(const ChildProcess::Channel& ch, const QByteArray& line)
{
    const QByteArray b = line + '\n';
    (void)!::write(ch.out, b.constData(), size_t(b.size()));
}

// Appends, key and memo updates, deletes, pack, reindex and now and then a
// zap, reporting each operation before it starts and once it is done.
int crashWriter(const QString& path, quint32 nextId, quint32 seed, const ChildProcess::Channel& ch)
{
    Table t;
    t.open(path, { true, false, {} });
    NsxIndex idx(t);
    std::mt19937 rng(seed);
    say(ch, "o");
    for (;;) {
        const int k = int(rng() % 200);
        if (k < 80 || t.recCount() < 5) {
            const quint32 id = nextId++;
            say(ch, "s a");
            t.append();
            t.setString("CODIGO", QStringLiteral("%1").arg(id, 8, 10, QLatin1Char('0')));
            t.setString("NOMBRE", entryName(id, 0));
            t.setInteger("VERSION", 0);
            t.setMemo(3, entryMemo(id, 0));
            t.post();
            say(ch, "a " + QByteArray::number(id));
            continue;
        }
        t.go(1 + rng() % t.recCount());
        if (t.deleted())
            continue;
        const quint32 id = t.getString("CODIGO").toUInt();
        if (k < 150) {
            const int v = int(t.getInteger("VERSION")) + 1;
            say(ch, "s u");
            t.edit();
            t.setInteger("VERSION", v);
            t.setString("NOMBRE", entryName(id, v));
            t.setMemo(3, entryMemo(id, v));
            t.post();
            say(ch, "u " + QByteArray::number(id) + ' ' + QByteArray::number(v));
        } else if (k < 180) {
            say(ch, "s d");
            t.deleteRecord();
            say(ch, "d " + QByteArray::number(id));
        } else if (k < 189) {
            say(ch, "s p");
            t.pack();
            say(ch, "p");
        } else if (k < 199) {
            say(ch, "s r");
            idx.reindex();
            say(ch, "r");
        } else {
            say(ch, "s z");
            t.zap();
            say(ch, "z");
        }
    }
}

QByteArray readLine(const ChildProcess& child)
{
    QByteArray line;
    for (char c; (c = child.receive()) != '\0' && c != '\n';)
        line += c;
    return line;
}

struct Entry {
    int version = 0;
    bool deleted = false;
};

} // namespace

// The writer is killed at random moments (TALVEX_CRASH_ROUNDS kills, 20 by
// default); after each kill the table is opened as the program opens it and
// checked: every committed change is there (the one in flight may be or not),
// every record's key fields and memo belong together, every tag entry
// matches the records, the header count matches the file, no temporary file
// is left and no memo block is shared.
TEST(CrashSafety, KilledAtRandomMomentsTableAndIndexesAgree)
{
    const int rounds = std::max(1, qEnvironmentVariableIntValue("TALVEX_CRASH_ROUNDS") > 0
                                       ? qEnvironmentVariableIntValue("TALVEX_CRASH_ROUNDS") : 20);
    QTemporaryDir dir;
    const QString path = dir.path() + "/K.DBF";
    const QString nsx = dir.path() + "/K.NSX";
    Table::create(path, { { "CODIGO", 'C', 8, 0 }, { "NOMBRE", 'C', 30, 0 }, { "VERSION", 'N', 6, 0 }, { "NOTAS", 'M', 10, 0 } });
    {
        Table t;
        t.open(path, { true, false, {} });
        NsxIndex idx(t);
        idx.indexTag({}, "COD", "CODIGO", 0, false, {});
        idx.indexTag({}, "NOM", "UPPER(NOMBRE)", 0, false, {});
    }
    std::map<quint32, Entry> model;
    quint32 nextId = 1;
    std::mt19937 rng(20261213);
    std::map<char, int> inFlight;
    int marked = 0, rebuilt = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const int waitFor = 1 + int(rng() % 120);
        // Mostly just after a message, so that short operations are hit too.
        const auto extra = std::chrono::microseconds(rng() % 4 == 0 ? rng() % 4000 : rng() % 150);
        char current = 'o';
        std::map<quint32, Entry> expect = model;
        {
            ChildProcess child([&](const ChildProcess::Channel& ch) { return crashWriter(path, nextId, quint32(round), ch); });
            auto apply = [&](const QByteArray& line) {
                const QList<QByteArray> w = line.split(' ');
                switch (line.isEmpty() ? ' ' : line[0]) {
                case 's': current = w.value(1).isEmpty() ? '?' : w[1][0]; break;
                case 'a': expect[w[1].toUInt()] = Entry {}; current = ' '; break;
                case 'u': expect[w[1].toUInt()].version = w[2].toInt(); current = ' '; break;
                case 'd': expect[w[1].toUInt()].deleted = true; current = ' '; break;
                case 'p':
                    std::erase_if(expect, [](const auto& e) { return e.second.deleted; });
                    current = ' ';
                    break;
                case 'z': expect.clear(); current = ' '; break;
                case 'r':
                case 'o': current = ' '; break;
                default: break;
                }
            };
            for (int m = 0; m < waitFor; ++m) {
                const QByteArray line = readLine(child);
                ASSERT_FALSE(line.isEmpty()) << "the writer stopped";
                apply(line);
            }
            std::this_thread::sleep_for(extra);
            child.kill();
            child.wait();
            for (QByteArray line; !(line = readLine(child)).isEmpty();)
                apply(line);
        }
        ++inFlight[current];
        const QByteArray markBefore = ReadFile(nsx).mid(1020, 3);
        struct stat before {};
        ::stat(QFile::encodeName(nsx).constData(), &before);
        marked += markBefore == "TVX";
        if (qEnvironmentVariableIsSet("TALVEX_CRASH_WHY")) {
            Table peek;
            peek.open(path, { false, true, {} });
            std::printf("round %d in flight %c: %s\n", round, current, qPrintable(indexDisagreement(peek)));
        }

        Table t;
        t.open(path, { false, false, {} });
        NsxIndex idx(t);
        struct stat after {};
        ::stat(QFile::encodeName(nsx).constData(), &after);
        rebuilt += before.st_ino != after.st_ino;
        ASSERT_EQ(indexDisagreement(t), QString()) << "in flight: " << current;
        ASSERT_EQ(t.header().recCount, t.recCount());
        ASSERT_EQ(QDir(dir.path()).entryList({ "TMP_*" }), QStringList());
        ASSERT_EQ(memoOverlap(t, 3), QString());

        std::map<quint32, Entry> found;
        for (quint32 r = 1; r <= t.recCount(); ++r) {
            t.go(r);
            const quint32 id = t.getString("CODIGO").toUInt();
            const int v = int(t.getInteger("VERSION"));
            ASSERT_FALSE(found.count(id)) << "record " << id << " twice";
            ASSERT_EQ(t.getString("NOMBRE").trimmed(), entryName(id, v)) << id;
            ASSERT_EQ(t.getMemo(3), entryMemo(id, v)) << id;
            found[id] = Entry { v, t.deleted() };
        }
        // Only the operation in flight may differ from what was committed
        // (a pack or zap in flight may also drop what was deleted, or all).
        int differences = 0;
        for (const auto& [id, e] : expect) {
            auto it = found.find(id);
            if (it == found.end()) {
                if (!e.deleted && current != 'z')
                    ++differences;
                continue;
            }
            if (it->second.version != e.version || it->second.deleted != e.deleted)
                ++differences;
        }
        for (const auto& f : found)
            if (!expect.count(f.first))
                ++differences;
        ASSERT_LE(differences, current == 'z' ? 0 : 1) << "in flight: " << current;
        model = found;
        for (const auto& f : found)
            nextId = std::max(nextId, f.first + 1);
    }
    std::printf("crash test: %d kills; in flight:", rounds);
    for (const auto& [op, n] : inFlight)
        std::printf(" %c=%d", op == ' ' ? '-' : op, n);
    std::printf("; index marked unclean %d, rebuilt %d\n", marked, rebuilt);
}

namespace {

// Codes that share little, so that leaves hold few and the root splits early.
QString scattered(int i)
{
    return QStringLiteral("%1%2").arg(QChar('A' + (i * 7) % 26)).arg((i * 7919) % 100000, 8, 10, QLatin1Char('0'));
}

// Records the program log's lines while installed.
class LogRecorder : public talvex::LogSink {
public:
    LogRecorder() = default;
    void write(const QString& line) override { lines << line; }
    QStringList lines;
};

// A one-tag table; returns the tag header's page.
quint32 createIndexedTable(const QString& path)
{
    Table::create(path, { { "CODIGO", 'C', 10, 0 } });
    Table t;
    t.open(path, { true, false, {} });
    NsxIndex idx(t);
    idx.indexTag({}, "COD", "CODIGO", 0, false, {});
    t.close();
    return NsxFile::open(NsxIndex::structuralPath(path), true, false)->tagInfo(0).headerPage;
}

// Appends count records of scattered codes, the table opened exclusive.
void appendScattered(const QString& path, int count)
{
    Table t;
    t.open(path, { true, false, {} });
    NsxIndex idx(t);
    for (int i = 0; i < count; ++i) {
        t.append();
        t.setString("CODIGO", scattered(i));
        t.post();
    }
}

// The index file's bytes with the tag header at page header naming a root
// beyond the file: an index every open refuses.
QByteArray withRootBeyondTheFile(QByteArray bytes, quint32 header)
{
    const quint32 beyond = quint32(bytes.size()) + 64 * NsxFile::kPageSize;
    for (int b = 0; b < 4; ++b)
        bytes[qsizetype(header) + 2 + b] = char(beyond >> (8 * b));
    return bytes;
}

} // namespace

// An exclusive appender is killed right after the tag header naming a new
// root reaches the file (the next write of any file never happens).  The
// index must open, and the next open alone set it right.
TEST(CrashSafety, KilledRightAfterARootSplitsTagHeaderLeavesAnIndexThatOpens)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/R.DBF";
    const quint32 header = createIndexedTable(path);
    ChildProcess child([&](const ChildProcess::Channel& ch) {
        bool armed = false;
        setWriteFault([&](const QString& p, qint64 offset, qint64 size) {
            if (armed)
                ::raise(SIGKILL);
            armed = p.endsWith(".NSX") && offset == header && size == NsxFile::kPageSize;
            return 0;
        });
        Table t;
        t.open(path, { true, false, {} });
        NsxIndex idx(t);
        for (int i = 0; i < 400; ++i) {
            t.append();
            t.setString("CODIGO", scattered(i));
            t.post();
            ch.send('a');
        }
        t.close();
        return 0;
    });
    int posted = 0;
    while (child.receive() == 'a')
        ++posted;
    EXPECT_EQ(child.wait(), -SIGKILL);
    ASSERT_GT(posted, 100); // past the first root split
    Table t;
    t.open(path, { false, false, {} });
    ASSERT_NO_THROW({ NsxIndex idx(t); });
    NsxIndex idx(t);
    EXPECT_EQ(indexDisagreement(t), QString());
    EXPECT_GE(t.recCount(), quint32(posted));
}

// An index the open cannot read (a tag header naming a root beyond the file)
// is rebuilt from the records when the file is marked unclean and the table
// is held alone, and the log says so; otherwise the open refuses it.
TEST(CrashSafety, UnreadableIndexOfAnUncleanSessionIsRebuiltWhenHeldAlone)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/U.DBF";
    const QString nsx = dir.path() + "/U.NSX";
    const quint32 header = createIndexedTable(path);
    appendScattered(path, 50);
    QByteArray bytes = withRootBeyondTheFile(ReadFile(nsx), header);
    const QByteArray unmarked = bytes;
    bytes.replace(1020, 4, QByteArray("TVX\x01", 4));
    struct Case {
        const char* name;
        QByteArray file;
        bool alone;
        bool rebuilt;
    };
    const Case cases[] = {
        { "marked, alone", bytes, true, true },
        { "marked, another open", bytes, false, false },
        { "not marked", unmarked, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(nsx, c.file);
        auto log = std::make_shared<LogRecorder>();
        auto previous = talvex::ProgramLog::setSink(log);
        std::unique_ptr<Table> other;
        if (!c.alone) {
            other = std::make_unique<Table>();
            other->open(path, { false, true, {} });
        }
        Table t;
        t.open(path, { false, false, {} });
        if (c.rebuilt) {
            NsxIndex idx(t);
            idx.setIndexName("COD");
            int n = 0;
            for (t.first(); !t.eof(); t.next())
                ++n;
            EXPECT_EQ(n, 50);
            EXPECT_EQ(indexDisagreement(t), QString());
            ASSERT_EQ(log->lines.size(), 1);
            EXPECT_TRUE(log->lines[0].contains("U.NSX") && log->lines[0].contains("regenerado"));
        } else {
            EXPECT_THROW({ NsxIndex idx(t); }, talvex::EMessageAbort);
            EXPECT_EQ(ReadFile(nsx), c.file);
        }
        talvex::ProgramLog::setSink(previous);
    }
}

namespace {

// A shared writer appends and is killed before its keys reach the index
// (the first index page write), leaving its session counted.
void killWriterBeforeItsKeys(const QString& path, const QString& code)
{
    ChildProcess child([&](const ChildProcess::Channel&) {
        Table t;
        t.open(path, { false, false, {} });
        NsxIndex idx(t);
        setWriteFault([](const QString& p, qint64 offset, qint64) {
            if (p.endsWith(".NSX") && offset >= NsxFile::kPageSize)
                ::raise(SIGKILL);
            return 0;
        });
        t.append();
        t.setString("CODIGO", code);
        t.post();
        return 0;
    });
    child.wait();
}

} // namespace

// After a writer was killed, the survivors keep the table open, so the
// repair waits.  Meanwhile a shared or read-only open checks the tags: a
// stale one refuses the open with a message naming the table; once the
// others close, the next open repairs.  A kill that left the tags right
// opens as usual.
TEST(CrashSafety, StaleIndexIsRefusedToSharedAndReadOnlyOpensUntilRepaired)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/S.DBF";
    createIndexedTable(path);
    appendScattered(path, 200);
    ChildProcess survivor([&](const ChildProcess::Channel& ch) {
        Table t;
        t.open(path, { false, false, {} });
        NsxIndex idx(t);
        ch.send('o');
        ch.receive();
        return 0;
    });
    ASSERT_EQ(survivor.receive(), 'o');
    killWriterBeforeItsKeys(path, "PERDIDO");
    for (const bool readOnly : { false, true }) {
        SCOPED_TRACE(readOnly ? "read-only" : "shared");
        Table t;
        t.open(path, { false, readOnly, {} });
        EXPECT_EQ(t.recCount(), 201u);
        try {
            NsxIndex idx(t);
            ADD_FAILURE() << "a stale index was opened";
        } catch (const talvex::EMessageAbort& e) {
            EXPECT_TRUE(e.message().contains("S.DBF")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("demás puestos")) << e.message().toStdString();
        }
    }
    survivor.send('q');
    survivor.wait();
    {
        Table t;
        t.open(path, { false, false, {} });
        NsxIndex idx(t);
        idx.setIndexName("COD");
        EXPECT_TRUE(idx.seek("PERDIDO"));
        EXPECT_EQ(indexDisagreement(t), QString());
    }

    // A writer killed between two changes: the tags agree and shared opens go on.
    ChildProcess again([&](const ChildProcess::Channel& ch) {
        Table t;
        t.open(path, { false, false, {} });
        NsxIndex idx(t);
        t.append();
        t.setString("CODIGO", "ENTERO");
        t.post();
        ch.send('p');
        ch.receive();
        return 0;
    });
    ASSERT_EQ(again.receive(), 'p');
    ChildProcess holder([&](const ChildProcess::Channel& ch) {
        Table t;
        t.open(path, { false, true, {} });
        ch.send('o');
        ch.receive();
        return 0;
    });
    ASSERT_EQ(holder.receive(), 'o');
    again.kill();
    again.wait();
    Table t;
    t.open(path, { false, false, {} });
    NsxIndex idx(t);
    idx.setIndexName("COD");
    EXPECT_TRUE(idx.seek("ENTERO"));
    holder.send('q');
}

// Two workstations open the table at once after a writer died: each holds
// it shared, so neither holds it alone.  The first to take the repair turn
// waits for the other to step back and repairs; the other is told a repair
// is under way and closes, and its next try (as the retry box makes) opens.
// Neither is refused as though others kept the table open.  The same holds
// for an index the dead writer left unreadable.
TEST(CrashSafety, TwoOpensAtOnceAfterADeadWriterOneRepairsTheOtherWaits)
{
    for (const bool unreadable : { false, true }) {
        SCOPED_TRACE(unreadable ? "unreadable index" : "stale index");
        QTemporaryDir dir;
        const QString path = dir.path() + "/D.DBF";
        const quint32 header = createIndexedTable(path);
        appendScattered(path, 200);
        killWriterBeforeItsKeys(path, "PERDIDO");
        ASSERT_GT(NsxFile::uncleanMarkOf(dir.path() + "/D.NSX"), 0);
        if (unreadable)
            writeFile(dir.path() + "/D.NSX", withRootBeyondTheFile(ReadFile(dir.path() + "/D.NSX"), header));
        // Exit code: 0 opened at the first try, 10 + n after n steps back;
        // 6 refused as stale, 5 the lost key missing.
        auto opener = [&](const ChildProcess::Channel& ch) {
            for (int attempt = 0; attempt < 40; ++attempt) {
                try {
                    Table t;
                    t.open(path, { false, false, {} });
                    if (attempt == 0) {
                        ch.send('o');
                        ch.receive(); // both hold the table before either opens its index
                    }
                    NsxIndex idx(t);
                    idx.setIndexName("COD");
                    if (!idx.seek("PERDIDO") || !indexDisagreement(t).isEmpty())
                        return 5;
                    return attempt == 0 ? 0 : 10 + attempt;
                } catch (const StaleIndex&) {
                    return 6;
                } catch (const RepairElsewhere&) {
                } catch (const talvex::EMessageAbort& e) {
                    // Held alone by the repair: "abierta en exclusiva".
                    if (!e.message().contains("exclusiva"))
                        return 7;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            return 8;
        };
        ChildProcess first(opener);
        ChildProcess second(opener);
        ASSERT_EQ(first.receive(), 'o');
        ASSERT_EQ(second.receive(), 'o');
        first.send('g');
        second.send('g');
        const int a = first.wait();
        const int b = second.wait();
        EXPECT_EQ(std::min(a, b), 0) << a << " " << b;
        EXPECT_GE(std::max(a, b), 11) << a << " " << b;
        EXPECT_EQ(NsxFile::uncleanMarkOf(dir.path() + "/D.NSX"), 0);
    }
}

namespace {

int crashRounds(int fallback)
{
    const int n = qEnvironmentVariableIntValue("TALVEX_CRASH_ROUNDS");
    return n > 0 ? n : fallback;
}

// Long keys that do not compress (a page holds four) and a zap every 60
// appends: the index root splits every few appends.  Reports "s a" before each append,
// "a" after it, "s z" and "z" around each zap.
int rootSplitWriter(const QString& path, quint32 seed, const ChildProcess::Channel& ch)
{
    Table t;
    t.open(path, { true, false, {} });
    NsxIndex idx(t);
    std::mt19937 rng(seed);
    say(ch, "o");
    for (int i = 0;; ++i) {
        if (t.recCount() >= 60) {
            say(ch, "s z");
            t.zap();
            say(ch, "z");
        }
        // A key that neither compresses nor shares much with its neighbours.
        QString code = QString::number(i).rightJustified(6, QLatin1Char('0'));
        while (code.size() < 240)
            code += QChar('A' + int(rng() % 26));
        say(ch, "s a");
        t.append();
        t.setString("CODIGO", code);
        t.post();
        say(ch, "a");
    }
}

} // namespace

// Root-split mode (scripts/crash-test.sh ROUNDS root-split): an exclusive
// appender whose index root splits every few appends is killed at random
// moments; every time the table and its index open and agree, with every
// posted record.
TEST(CrashSafety, KilledAppenderWhoseRootSplitsOftenLeavesAnIndexThatOpens)
{
    const int rounds = crashRounds(10);
    QTemporaryDir dir;
    const QString path = dir.path() + "/P.DBF";
    Table::create(path, { { "CODIGO", 'C', 240, 0 } });
    {
        Table t;
        t.open(path, { true, false, {} });
        NsxIndex idx(t);
        idx.indexTag({}, "COD", "CODIGO", 0, false, {});
    }
    std::mt19937 rng(424242);
    quint32 expected = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        char current = 'o';
        {
            ChildProcess child([&](const ChildProcess::Channel& ch) { return rootSplitWriter(path, quint32(round), ch); });
            auto apply = [&](const QByteArray& line) {
                if (line.startsWith("s "))
                    current = line[2];
                else if (line == "a")
                    ++expected, current = ' ';
                else if (line == "z")
                    expected = 0, current = ' ';
                else if (line == "o")
                    current = ' ';
            };
            const int waitFor = 1 + int(rng() % 150);
            for (int m = 0; m < waitFor; ++m) {
                const QByteArray line = readLine(child);
                ASSERT_FALSE(line.isEmpty()) << "the writer stopped";
                apply(line);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 300));
            child.kill();
            child.wait();
            for (QByteArray line; !(line = readLine(child)).isEmpty();)
                apply(line);
        }
        Table t;
        t.open(path, { false, false, {} });
        ASSERT_NO_THROW({ NsxIndex idx(t); }) << "in flight: " << current;
        NsxIndex idx(t);
        ASSERT_EQ(indexDisagreement(t), QString()) << "in flight: " << current;
        if (current == 'z')
            ASSERT_TRUE(t.recCount() == 0 || t.recCount() == expected);
        else
            ASSERT_TRUE(t.recCount() == expected || (current == 'a' && t.recCount() == expected + 1))
                << t.recCount() << " records, " << expected << " posted";
        expected = t.recCount();
    }
}

namespace {

// Appends, key changes and deletes in a shared table until killed.
int sharedWriter(const QString& path, quint32 seed, const ChildProcess::Channel& ch)
{
    Table t;
    t.open(path, { false, false, {} });
    NsxIndex idx(t);
    std::mt19937 rng(seed);
    say(ch, "o");
    for (int i = 0;; ++i) {
        const int k = int(rng() % 10);
        if (k < 5 || t.recCount() < 5) {
            t.append();
            t.setString("CODIGO", QStringLiteral("%1").arg(rng() % 100000000, 8, 10, QLatin1Char('0')));
            t.setString("NOMBRE", entryName(rng() % 1000, i));
            t.post();
        } else {
            t.go(1 + rng() % t.recCount());
            if (k < 8) {
                t.edit();
                t.setString("NOMBRE", entryName(rng() % 1000, i));
                t.post();
            } else if (!t.deleted()) {
                t.deleteRecord();
            }
        }
        say(ch, "w");
    }
}

} // namespace

// Shared-survivor mode (scripts/crash-test.sh ROUNDS shared-survivor): a
// shared writer is killed at random moments while another process keeps the
// table open, so the repair must wait.  Every shared open meanwhile either
// refuses the table (its index is stale) or sees tags that agree with the
// records; when it was stale, and now and then, the survivor closes and the
// next open repairs.
TEST(CrashSafety, SharedOpensAfterAKilledWriterNeverUseAStaleIndex)
{
    const int rounds = crashRounds(12);
    QTemporaryDir dir;
    const QString path = dir.path() + "/V.DBF";
    Table::create(path, { { "CODIGO", 'C', 8, 0 }, { "NOMBRE", 'C', 30, 0 } });
    {
        Table t;
        t.open(path, { true, false, {} });
        NsxIndex idx(t);
        idx.indexTag({}, "COD", "CODIGO", 0, false, {});
        idx.indexTag({}, "NOM", "UPPER(NOMBRE)", 0, false, {});
    }
    auto startSurvivor = [&] {
        auto s = std::make_unique<ChildProcess>([&](const ChildProcess::Channel& ch) {
            Table t;
            t.open(path, { false, true, {} });
            ch.send('o');
            ch.receive();
            return 0;
        });
        EXPECT_EQ(s->receive(), 'o');
        return s;
    };
    std::mt19937 rng(777);
    auto survivor = startSurvivor();
    int refused = 0, agreed = 0, repaired = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        {
            ChildProcess writer([&](const ChildProcess::Channel& ch) { return sharedWriter(path, quint32(round), ch); });
            const int waitFor = 1 + int(rng() % 80);
            for (int m = 0; m < waitFor; ++m)
                ASSERT_FALSE(readLine(writer).isEmpty()) << "the writer stopped";
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 200));
            writer.kill();
            writer.wait();
        }
        bool stale = false;
        {
            Table t;
            t.open(path, { false, false, {} });
            try {
                NsxIndex idx(t);
                ASSERT_EQ(indexDisagreement(t), QString()) << "a stale index was opened";
                ++agreed;
            } catch (const talvex::EMessageAbort& e) {
                ASSERT_TRUE(e.message().contains("demás puestos")) << e.message().toStdString();
                ++refused;
                stale = true;
            }
        }
        // A stale index is refused to every open (the next writer's too)
        // until the survivor closes.
        if (stale || round % 4 == 3) {
            survivor.reset();
            Table t;
            t.open(path, { false, false, {} });
            NsxIndex idx(t);
            ASSERT_EQ(indexDisagreement(t), QString());
            ++repaired;
            t.close();
            survivor = startSurvivor();
        }
    }
    std::printf("shared survivor: %d kills; stale index refused %d, agreed %d; repaired alone %d\n", rounds, refused,
                agreed, repaired);
}
