// Several processes on one table: open modes, record, append and memo locks.
#include "ChildProcess.h"
#include "XbaseTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <signal.h>
#include <sys/file.h>
#include <gtest/gtest.h>

using namespace xbase;
using namespace xbase_test;

namespace {

class LockTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/L.DBF"; }
    void SetUp() override
    {
        Table::create(path(), { { "CODIGO", 'C', 10, 0 }, { "NOTAS", 'M', 10, 0 } });
        Table t;
        t.open(path(), { true, false, {} });
        for (int i = 1; i <= 3; ++i) {
            t.append();
            t.setString("CODIGO", QString("R%1").arg(i));
            t.post();
        }
    }
    // Outcome of opening in a fresh process: 's' opened, 'f' refused.
    char openInChild(bool exclusive)
    {
        ChildProcess c([&](const ChildProcess::Channel& ch) {
            Table t;
            try {
                t.open(path(), { exclusive, false, {} });
                ch.send('s');
            } catch (const talvex::EMessageAbort&) {
                ch.send('f');
            }
            return 0;
        });
        const char r = c.receive();
        c.wait();
        return r;
    }
};

// Whether someone holds a lock on the byte (probe from another open file).
bool byteLocked(const QString& file, qint64 offset)
{
    const int fd = ::open(file.toLocal8Bit().constData(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    ::fcntl(fd, F_OFD_GETLK, &fl);
    ::close(fd);
    return fl.l_type != F_UNLCK;
}

} // namespace

TEST_F(LockTest, ExclusiveAndSharedOpensExcludeEachOther)
{
    ChildProcess holder([&](const ChildProcess::Channel& ch) {
        Table t;
        t.open(path(), { false, false, {} });
        ch.send('o');
        ch.receive();
        return 0;
    });
    ASSERT_EQ(holder.receive(), 'o');
    Table t;
    EXPECT_THROW(t.open(path(), { true, false, {} }), talvex::EMessageAbort);
    EXPECT_EQ(openInChild(false), 's'); // shared beside shared
    holder.send('q');
    EXPECT_EQ(holder.wait(), 0);

    t.open(path(), { true, false, {} });
    EXPECT_EQ(openInChild(false), 'f');
    EXPECT_EQ(openInChild(true), 'f');
    t.close();
    EXPECT_EQ(openInChild(true), 's');
}

TEST_F(LockTest, EditOfRecordEditedElsewhereFailsUntilPostOrCancel)
{
    ChildProcess other([&](const ChildProcess::Channel& ch) {
        Table t;
        t.open(path(), { false, false, {} });
        t.go(1);
        t.edit();
        t.setString("CODIGO", "HIJO");
        ch.send('e');
        ch.receive();
        t.post();
        ch.send('p');
        ch.receive();
        t.go(2);
        t.edit();
        t.setString("CODIGO", "NO");
        ch.send('e');
        ch.receive();
        t.cancel();
        t.append();
        t.setString("CODIGO", "R4");
        t.setMemo(1, "nota del hijo");
        t.post();
        ch.send('c');
        ch.receive();
        return 0;
    });
    Table t;
    t.open(path(), { false, false, {} });
    ASSERT_EQ(other.receive(), 'e');
    t.go(1);
    EXPECT_TRUE(byteLocked(path(), LockOffsets::record(1)));
    EXPECT_THROW(t.edit(), talvex::EMessageAbort);
    EXPECT_EQ(t.state(), Table::State::Browse);
    t.go(2);
    t.edit(); // another record is free
    t.cancel();
    other.send('1');
    ASSERT_EQ(other.receive(), 'p');
    t.go(1); // the next navigation shows the posted change
    EXPECT_EQ(t.getString("CODIGO").trimmed(), QString("HIJO"));
    t.edit();
    t.cancel();
    other.send('2');
    ASSERT_EQ(other.receive(), 'e');
    t.go(2);
    EXPECT_THROW(t.edit(), talvex::EMessageAbort);
    other.send('3');
    ASSERT_EQ(other.receive(), 'c');
    t.edit();
    EXPECT_EQ(t.getString("CODIGO").trimmed(), QString("R2"));
    t.setString("CODIGO", "PADRE");
    t.post();
    EXPECT_EQ(t.recCount(), 4u);
    t.last();
    EXPECT_EQ(t.getMemo(1), QString("nota del hijo"));
    other.send('4');
    EXPECT_EQ(other.wait(), 0);
}

TEST_F(LockTest, ClassicPosixRecordLockOfAnotherProgramIsHonoured)
{
    // Engines of the family lock with process-owned fcntl locks.
    ChildProcess other([&](const ChildProcess::Channel& ch) {
        const int fd = ::open(path().toLocal8Bit().constData(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = LockOffsets::record(3);
        fl.l_len = 1;
        ch.send(::fcntl(fd, F_SETLK, &fl) == 0 ? 'l' : 'x');
        ch.receive();
        return 0;
    });
    ASSERT_EQ(other.receive(), 'l');
    Table t;
    t.open(path(), { false, false, {} });
    t.go(3);
    EXPECT_THROW(t.edit(), talvex::EMessageAbort);
    EXPECT_THROW(t.deleteRecord(), talvex::EMessageAbort);
    other.send('q');
    other.wait();
    t.edit();
    t.cancel();
}

TEST_F(LockTest, AppendWaitsForTheHeaderLockAndMemoWritesForTheMemoLock)
{
    struct Probe {
        const char* file;
        qint64 offset;
        bool memo;
    };
    for (const Probe& probe : { Probe { "L.DBF", LockOffsets::kHeader, false }, Probe { "L.SMT", 0, true } }) {
        const QString f = dir.path() + "/" + probe.file;
        const int fd = ::open(f.toLocal8Bit().constData(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = probe.offset;
        fl.l_len = 1;
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
        ChildProcess writer([&](const ChildProcess::Channel& ch) {
            Table t;
            t.open(path(), { false, false, {} });
            t.append();
            t.setString("CODIGO", "ESPERA");
            if (probe.memo)
                t.setMemo(1, "memo");
            t.post();
            ch.send('a');
            return 0;
        });
        EXPECT_FALSE(writer.readable(300)) << probe.file << ": the write did not wait for the lock";
        fl.l_type = F_UNLCK;
        ::fcntl(fd, F_OFD_SETLK, &fl);
        ::close(fd);
        EXPECT_EQ(writer.receive(), 'a') << probe.file;
        EXPECT_EQ(writer.wait(), 0);
    }
    Table t;
    t.open(path(), { false, true, {} });
    EXPECT_EQ(t.recCount(), 5u);
}

TEST_F(LockTest, ConcurrentAppendsLoseNoRecord)
{
    constexpr int kEach = 150;
    auto appender = [&](char tag) {
        return [&, tag](const ChildProcess::Channel& ch) {
            Table t;
            t.open(path(), { false, false, {} });
            ch.send('r');
            ch.receive();
            for (int i = 0; i < kEach; ++i) {
                t.append();
                const QString code = QString("%1%2").arg(tag).arg(i);
                t.setString("CODIGO", code);
                t.setMemo(1, code.repeated(1 + i % 9));
                t.post();
            }
            return 0;
        };
    };
    ChildProcess a(appender('A')), b(appender('B'));
    ASSERT_EQ(a.receive(), 'r');
    ASSERT_EQ(b.receive(), 'r');
    a.send('g');
    b.send('g');
    EXPECT_EQ(a.wait(), 0);
    EXPECT_EQ(b.wait(), 0);
    Table t;
    t.open(path(), { false, true, {} });
    EXPECT_EQ(t.recCount(), quint32(3 + 2 * kEach));
    EXPECT_EQ(t.header().recCount, quint32(3 + 2 * kEach));
    QSet<QString> codes;
    for (t.go(4); !t.eof(); t.next()) {
        const QString code = t.getString("CODIGO").trimmed();
        codes.insert(code);
        const int i = code.mid(1).toInt();
        ASSERT_EQ(t.getMemo(1), code.repeated(1 + i % 9)) << t.recNo();
    }
    EXPECT_EQ(codes.size(), 2 * kEach);
}

// An append begun (its number provisional) before another process appends
// hundreds of records, splitting leaves into pages past the end this one
// knew: the post takes the number after theirs under the header lock, and
// its keys and the pages its own splits add go beside theirs, none lost.
TEST_F(LockTest, SharedAppendBegunBeforeAnotherProcessAppendsTakesTheNextNumberAndKeepsItsPages)
{
    {
        Table t;
        t.open(path(), { true, false, {} });
        NsxIndex idx(t);
        idx.indexTag({}, "COD", "CODIGO", 0, false, {});
        idx.indexTag({}, "DESC", "CODIGO", 0, true, {});
    }
    constexpr int kOther = 400, kMore = 200;
    Table a;
    a.open(path(), { false, false, {} });
    NsxIndex ia(a);
    auto post = [&](const QString& code) {
        a.setString("CODIGO", code);
        a.post();
    };
    a.append();
    post("A0"); // record 4: the index pages of this open are read and held
    const qint64 nsxBefore = QFileInfo(NsxIndex::structuralPath(path())).size();
    a.append();
    ChildProcess other([&](const ChildProcess::Channel&) {
        Table t;
        t.open(path(), { false, false, {} });
        NsxIndex idx(t);
        for (int i = 0; i < kOther; ++i) {
            t.append();
            t.setString("CODIGO", QString("B%1").arg(i * 7919 % 1000, 3, 10, QLatin1Char('0')));
            t.post();
        }
        return 0;
    });
    ASSERT_EQ(other.wait(), 0);
    ASSERT_GT(QFileInfo(NsxIndex::structuralPath(path())).size(), nsxBefore); // its splits added pages
    post("A1");
    EXPECT_EQ(a.recNo(), quint32(4 + kOther + 1));
    for (int i = 2; i < 2 + kMore; ++i) {
        a.append();
        post(QString("A%1").arg(i * 31 % 997));
    }
    const quint32 total = 4 + kOther + 1 + kMore;
    EXPECT_EQ(a.recCount(), total);
    EXPECT_EQ(a.header().recCount, total);
    ia.setIndexName("COD");
    ASSERT_TRUE(ia.seek("A1"));
    EXPECT_EQ(a.recNo(), quint32(4 + kOther + 1));
    a.close();

    auto f = NsxFile::open(NsxIndex::structuralPath(path()), true, true);
    ASSERT_EQ(f->tagCount(), 2);
    for (int tag = 0; tag < 2; ++tag) {
        EXPECT_NO_THROW(f->verify(tag)) << tag;
        QSet<quint32> recNos;
        for (const NsxEntry& e : f->walk(tag))
            recNos.insert(e.recNo);
        EXPECT_EQ(recNos.size(), int(total)) << tag;
        EXPECT_TRUE(recNos.contains(1) && recNos.contains(total)) << tag;
    }
}

namespace {

// Another xBase program's open as it is seen from outside: flock on one file
// of the trio and nothing else.  'o' once taken, 'f' when refused.
ChildProcess flockHolder(const QString& file, int operation)
{
    return ChildProcess([file, operation](const ChildProcess::Channel& ch) {
        const int fd = ::open(file.toLocal8Bit().constData(), O_RDONLY);
        ch.send(fd >= 0 && ::flock(fd, operation | LOCK_NB) == 0 ? 'o' : 'f');
        ch.receive();
        return 0;
    });
}

} // namespace

// Another program that marks its opens only with flock (exclusive or shared
// on the table, memo or index file) and this engine keep each other out: an
// exclusive open of either refuses the other's opens, shared beside shared
// works.  Two copies of this program share the table as before.
TEST_F(LockTest, WholeFileLocksOfAnotherProgramAndOursExcludeEachOther)
{
    {
        Table t;
        t.open(path(), { true, false, {} });
        NsxIndex idx(t);
        idx.indexTag({}, "COD", "CODIGO", 0, false, {});
    }
    const QString files[] = { path(), dir.path() + "/L.SMT", dir.path() + "/L.NSX" };
    auto ourOpen = [&](bool exclusive) {
        Table t;
        try {
            t.open(path(), { exclusive, false, {} });
            NsxIndex idx(t);
            return 's';
        } catch (const talvex::EMessageAbort&) {
            return 'f';
        }
    };
    struct Theirs {
        int operation;
        char ourShared;
        char ourExclusive;
    };
    const Theirs theirs[] = { { LOCK_EX, 'f', 'f' }, { LOCK_SH, 's', 'f' } };
    for (const QString& file : files) {
        for (const Theirs& c : theirs) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(file, c.operation == LOCK_EX ? "LOCK_EX" : "LOCK_SH").toStdString());
            ChildProcess other = flockHolder(file, c.operation);
            ASSERT_EQ(other.receive(), 'o');
            EXPECT_EQ(ourOpen(false), c.ourShared);
            EXPECT_EQ(ourOpen(true), c.ourExclusive);
            other.send('q');
            other.wait();
        }
    }
    for (const bool exclusive : { true, false }) {
        Table t;
        t.open(path(), { exclusive, false, {} });
        NsxIndex idx(t);
        for (const QString& file : files) {
            SCOPED_TRACE(QStringLiteral("%1 open %2").arg(exclusive ? "exclusive" : "shared", file).toStdString());
            ChildProcess ex = flockHolder(file, LOCK_EX);
            EXPECT_EQ(ex.receive(), 'f');
            ex.send('q');
            ChildProcess sh = flockHolder(file, LOCK_SH);
            EXPECT_EQ(sh.receive(), exclusive ? 'f' : 'o');
            sh.send('q');
        }
        if (!exclusive) {
            // Another copy of this program shares the table, index included.
            ChildProcess copy([&](const ChildProcess::Channel& ch) {
                Table c;
                c.open(path(), { false, false, {} });
                NsxIndex ci(c);
                c.go(1);
                c.edit();
                c.setString("CODIGO", "COPIA");
                c.post();
                ch.send('s');
                return 0;
            });
            EXPECT_EQ(copy.receive(), 's');
            EXPECT_EQ(copy.wait(), 0);
            idx.setIndexName("COD");
            EXPECT_TRUE(idx.seek("COPIA"));
        }
    }
}

// A workstation stopped (not killed) while it holds one of the locks every
// other one waits for: the waits end in the lock-wait question, naming the
// file, within the patience, not never; given up, they fail with a message
// naming it, and the table is left as it was.  A program that shows no
// question (a tool, xbase-dump) waits up to its limit and then fails the
// same way; before, it waited for ever.
TEST_F(LockTest, LocksHeldByAStoppedProcessAreAskedAboutNotWaitedForEver)
{
    struct Case {
        const char* name;
        QString file;
        qint64 offset;
        std::function<void(Table&)> action; // on the table open shared (nullptr: the open itself)
        std::function<void(Table&)> prepare = nullptr; // before the lock is taken
    };
    const QString smt = dir.path() + "/L.SMT";
    const std::vector<Case> cases = {
        {"the memo header lock at the open", smt, 0, nullptr},
        {"the record count lock at an append", path(), LockOffsets::kHeader,
         [](Table& t) {
             t.append();
             t.setString("CODIGO", "NUEVO");
             t.post();
         }},
        {"the memo header lock at a memo write", smt, 0,
         [](Table& t) {
             t.go(1);
             t.edit();
             t.setString("NOTAS", QString(100, 'n'));
             t.post();
         }},
        {"the memo lock at a memo read", smt, 0, [](Table& t) { t.getString("NOTAS"); },
         [](Table& t) {
             t.go(2);
             t.edit();
             t.setString("NOTAS", QString(100, 'l'));
             t.post();
         }},
    };
    setLockPatience(200);
    setLockLimit(300);
    for (const bool box : { true, false }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (box ? ", the question asked" : ", no question"));
            Table t;
            if (c.action)
                t.open(path(), { false, false, {} });
            if (c.prepare)
                c.prepare(t);
            ChildProcess holder([&](const ChildProcess::Channel& ch) { return holdLockStopped(c.file, c.offset, ch); });
            ASSERT_EQ(holder.receive(), 'l');
            QStringList asked;
            const LockWait before = setLockWait(box ? LockWait([&](const QString& file) {
                asked << file;
                return asked.size() < 2; // waits once more, then gives up
            })
                                                    : LockWait());
            auto attempt = std::async(std::launch::async, [&]() -> QString {
                try {
                    if (c.action)
                        c.action(t);
                    else
                        t.open(path(), { false, false, {} });
                    return QStringLiteral("done");
                } catch (const talvex::EMessageAbort& e) {
                    return e.message();
                }
            });
            const bool ended = attempt.wait_for(std::chrono::seconds(15)) == std::future_status::ready;
            holder.kill(); // lets a wait that never ended go on
            const QString outcome = attempt.get();
            setLockWait(before);
            EXPECT_TRUE(ended) << "still waiting after 15 s";
            EXPECT_EQ(asked, box ? QStringList({c.file, c.file}) : QStringList());
            EXPECT_TRUE(outcome.contains(QFileInfo(c.file).fileName()) && outcome.contains("bloqueado por otro puesto"))
                << outcome.toStdString();
            if (t.isOpen())
                t.close();
        }
    }
    setLockLimit(30000);
    setLockPatience(3000);
    Table t;
    t.open(path(), { true, false, {} });
    EXPECT_EQ(t.recCount(), 3u);
}
