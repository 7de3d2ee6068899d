// Writes that fail (a full disk, an I/O error) in the middle of a session:
// a failed index write drops nothing else, a post is all or nothing, and a
// failure at close reaches the caller with the file left for repair.
#include "ChildProcess.h"
#include "IndexCheck.h"
#include "TestPrint.h"
#include "XbaseTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <functional>
#include <random>

using namespace xbase;
using namespace xbase_test;

namespace {

// Makes the engine's writes fail while alive: those `when` picks, with ENOSPC.
class FailWrites {
public:
    using When = std::function<bool(const QString& path, qint64 offset, qint64 size)>;
    explicit FailWrites(When when)
    {
        old_ = setWriteFault([when](const QString& p, qint64 o, qint64 s) { return when(p, o, s) ? ENOSPC : 0; });
    }
    ~FailWrites() { setWriteFault(old_); }

private:
    WriteFault old_;
};

bool isIndex(const QString& path)
{
    return path.endsWith(QLatin1String(".NSX"));
}

// Codes that share little, so that a leaf holds few of them and the root
// splits early.
QString spreadCode(int i)
{
    return QStringLiteral("%1%2").arg(QChar('A' + (i * 7) % 26)).arg((qint64(i) * 7919) % 100000, 8, 10, QLatin1Char('0'));
}

QByteArray nsxMark(const QString& nsx)
{
    return ReadFile(nsx).mid(1020, 4);
}

// Records visible through the selected tag.
int countInOrder(Table& t)
{
    int n = 0;
    for (t.first(); !t.eof(); t.next())
        ++n;
    return n;
}

class WriteFailureTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/W.DBF"; }
    QString nsx() const { return dir.path() + "/W.NSX"; }
    void SetUp() override
    {
        Table::create(path(), { { "CODIGO", 'C', 10, 0 }, { "NOTAS", 'M', 10, 0 } });
        Table t;
        t.open(path(), { true, false, {} });
        NsxIndex idx(t);
        ASSERT_EQ(idx.indexTag({}, "COD", "CODIGO", 0, false, {}), 1);
    }
    void append(Table& t, int i)
    {
        t.append();
        t.setString("CODIGO", spreadCode(i));
        t.post();
    }
};

} // namespace

// An exclusive session holds its index pages in memory; after a root split a
// write fails (here when a new tag's build first writes what is held).  The
// changes held before stay, the session goes on, and the close writes them.
TEST_F(WriteFailureTest, FailedWriteAfterARootSplitKeepsEveryEarlierChange)
{
    {
        Table t;
        t.open(path(), { true, false, {} });
        NsxIndex idx(t);
        idx.setIndexName("COD");
        for (int i = 0; i < 300; ++i)
            append(t, i);
        {
            FailWrites fail([](const QString& p, qint64, qint64) { return isIndex(p); });
            EXPECT_THROW(idx.indexTag({}, "NOM", "UPPER(CODIGO)", 0, false, {}), talvex::EMessageAbort);
        }
        EXPECT_EQ(countInOrder(t), 300);
        for (int i = 300; i < 320; ++i)
            append(t, i);
        EXPECT_EQ(countInOrder(t), 320);
    }
    Table t;
    t.open(path(), { false, false, {} });
    NsxIndex idx(t);
    EXPECT_EQ(indexDisagreement(t), QString());
    idx.setIndexName("COD");
    EXPECT_EQ(countInOrder(t), 320);
}

// A shared post whose index write fails: the record keeps its old bytes and
// the index its old keys (what reached the file is written back); the edit
// goes on, and posted again once the disk takes writes it lands whole.  The
// record's code (in the last leaves) moves to a leaf far from its own, whose
// page write reached the file before the other failed, or to the leaf beside
// its own, both pages written with one call, which fails.
TEST_F(WriteFailureTest, FailedIndexWriteOfAnEditChangesNothing)
{
    {
        Table t;
        t.open(path(), { true, false, {} });
        NsxIndex idx(t);
        for (int i = 0; i < 300; ++i)
            append(t, i);
    }
    struct Case {
        const char* code;
        int pageWritesBefore; // page writes of the post that reach the file
    };
    for (const Case& c : { Case { "AAA", 1 }, Case { "ZZZ", 0 } }) {
        SCOPED_TRACE(c.code);
        Table t;
        t.open(path(), { false, false, {} });
        NsxIndex idx(t);
        t.go(7);
        const QString before = t.getString("CODIGO");
        const QString notes = t.getMemo(1);
        t.edit();
        t.setString("CODIGO", c.code);
        t.setMemo(1, QStringLiteral("nota nueva"));
        {
            int pageWrites = 0;
            bool failed = false;
            FailWrites fail([&](const QString& p, qint64 offset, qint64) {
                if (!isIndex(p) || offset < NsxFile::kPageSize || failed || pageWrites++ != c.pageWritesBefore)
                    return false;
                return failed = true;
            });
            EXPECT_THROW(t.post(), talvex::EMessageAbort);
            EXPECT_TRUE(failed);
        }
        EXPECT_EQ(t.state(), Table::State::Edit);
        {
            Table other;
            other.open(path(), { false, true, {} });
            other.go(7);
            EXPECT_EQ(other.getString("CODIGO"), before);
            EXPECT_EQ(other.getMemo(1), notes);
            EXPECT_EQ(indexDisagreement(other), QString());
        }
        t.post();
        idx.setIndexName("COD");
        EXPECT_TRUE(idx.seek(c.code));
        EXPECT_EQ(t.recNo(), 7u);
        EXPECT_EQ(t.getMemo(1), QStringLiteral("nota nueva"));
        EXPECT_EQ(indexDisagreement(t), QString());
    }
}

// Keys of appends held back by a session used alone go in at its close; when
// they cannot be written the close says so, the index stays marked, and the
// next open puts it right with every record.
TEST_F(WriteFailureTest, HeldKeysThatCannotBeWrittenAtCloseLeaveTheIndexForRepair)
{
    {
        Table t;
        t.open(path(), { true, false, {} });
        NsxIndex idx(t);
        for (int i = 0; i < 300; ++i)
            append(t, i);
        FailWrites fail([](const QString& p, qint64 offset, qint64) { return isIndex(p) && offset >= NsxFile::kPageSize; });
        EXPECT_THROW(t.close(), talvex::EMessageAbort);
    }
    EXPECT_EQ(nsxMark(nsx()).left(3), "TVX");
    Table t;
    t.open(path(), { false, false, {} });
    NsxIndex idx(t);
    EXPECT_EQ(nsxMark(nsx()), QByteArray(4, '\0'));
    EXPECT_EQ(indexDisagreement(t), QString());
    idx.setIndexName("COD");
    EXPECT_EQ(countInOrder(t), 300);
}

// An append whose keys cannot be written is withdrawn: no record is left
// without its keys, and its memo blocks go back at cancel.
TEST_F(WriteFailureTest, FailedIndexWriteOfAnAppendLeavesNoRecord)
{
    Table t;
    t.open(path(), { false, false, {} });
    NsxIndex idx(t);
    append(t, 1);
    const quint32 memoEnd = t.memo()->header().nextFree;
    t.append();
    t.setString("CODIGO", "NUEVO");
    t.setMemo(1, QStringLiteral("texto largo ").repeated(20));
    {
        FailWrites fail([](const QString& p, qint64 offset, qint64) { return isIndex(p) && offset >= NsxFile::kPageSize; });
        EXPECT_THROW(t.post(), talvex::EMessageAbort);
    }
    EXPECT_EQ(t.state(), Table::State::Insert);
    t.cancel();
    EXPECT_EQ(t.recCount(), 1u);
    EXPECT_EQ(t.memo()->header().nextFree, memoEnd); // the value's blocks are free again
    Table other;
    other.open(path(), { false, true, {} });
    EXPECT_EQ(other.recCount(), 1u);
    EXPECT_EQ(indexDisagreement(other), QString());
}

// A post frees the old value's memo blocks once the record and its keys are
// written.  When that write fails the post has happened all the same: it
// succeeds and the blocks stay unused.  Before, the post failed, the program
// cancelled, and the cancel freed the new value's blocks, which the record
// pointed to: the next value written took them.
TEST_F(WriteFailureTest, OldMemoBlocksThatCannotBeFreedLeaveThePostDone)
{
    const QString second = QStringLiteral("segunda nota ").repeated(20);
    Table t;
    t.open(path(), { false, false, {} });
    NsxIndex idx(t);
    append(t, 1);
    t.edit();
    t.setMemo(1, QStringLiteral("primera nota ").repeated(20));
    t.post();
    t.edit();
    t.setMemo(1, second);
    {
        bool recordWritten = false;
        FailWrites fail([&](const QString& p, qint64, qint64) {
            recordWritten = recordWritten || p == path();
            return recordWritten && p.endsWith(QLatin1String(".SMT"));
        });
        EXPECT_NO_THROW(t.post());
    }
    if (t.state() != Table::State::Browse)
        t.cancel(); // as the program does after a failed post
    t.append();
    t.setString("CODIGO", "OTRO");
    t.setMemo(1, QStringLiteral("tercera nota ").repeated(20));
    t.post();
    t.go(1);
    EXPECT_EQ(t.getMemo(1), second);
}

// Where the write fails in an exclusive session: the pages held until close,
// the end-of-session mark itself, or the flush of a full page cache during a
// post.  The failure reaches the caller (close or post), the file stays
// marked unclean, and the next open repairs the index.
TEST_F(WriteFailureTest, FailuresAtCloseAreToldAndTheNextOpenRepairs)
{
    enum class Where { HeldPagesAtClose, MarkAtClose, FullCacheMidSession };
    struct Case {
        const char* name;
        Where where;
    };
    const Case cases[] = {
        { "pages held until close", Where::HeldPagesAtClose },
        { "end-of-session mark", Where::MarkAtClose },
        { "full page cache during a post", Where::FullCacheMidSession },
    };
    {
        // Enough keys that edits spread over more leaves than are held.
        Table t;
        t.open(path(), { true, false, {} });
        for (int i = 0; i < 30000; ++i) {
            t.append();
            t.setString("CODIGO", spreadCode(i));
        }
        t.post();
        NsxIndex idx(t);
        idx.reindex();
    }
    const QByteArray clean = ReadFile(nsx());
    const QByteArray data = ReadFile(path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(nsx(), clean);
        writeFile(path(), data);
        std::mt19937 rng(3);
        int posted = 0;
        bool failedPost = false;
        {
            Table t;
            t.open(path(), { true, false, {} });
            NsxIndex idx(t);
            auto edit = [&] {
                t.go(1 + rng() % t.recCount());
                t.edit();
                t.setString("CODIGO", spreadCode(int(rng() % 1000000)));
                t.post();
                ++posted;
            };
            if (c.where == Where::FullCacheMidSession) {
                FailWrites fail([](const QString& p, qint64 offset, qint64) {
                    return isIndex(p) && offset >= NsxFile::kPageSize;
                });
                try {
                    for (int i = 0; i < 2000; ++i)
                        edit();
                } catch (const talvex::EMessageAbort& e) {
                    failedPost = true;
                    EXPECT_TRUE(e.message().contains("W.NSX")) << e.message().toStdString();
                    t.cancel();
                }
                EXPECT_TRUE(failedPost);
                EXPECT_THROW(t.close(), talvex::EMessageAbort);
            } else {
                for (int i = 0; i < 40; ++i)
                    edit();
                const bool mark = c.where == Where::MarkAtClose;
                FailWrites fail([mark](const QString& p, qint64 offset, qint64) {
                    return isIndex(p) && (mark ? offset == 1020 : offset >= NsxFile::kPageSize);
                });
                try {
                    t.close();
                    ADD_FAILURE() << "the close succeeded";
                } catch (const talvex::EMessageAbort& e) {
                    EXPECT_TRUE(e.message().contains("W.NSX")) << e.message().toStdString();
                }
                EXPECT_FALSE(t.isOpen());
            }
        }
        EXPECT_EQ(nsxMark(nsx()).left(3), "TVX");
        Table t;
        t.open(path(), { false, false, {} });
        NsxIndex idx(t);
        EXPECT_EQ(nsxMark(nsx()), QByteArray(4, '\0'));
        EXPECT_EQ(indexDisagreement(t), QString());
        EXPECT_GT(posted, 0);
    }
}

namespace {

// Counts the engine's writes from its construction and fails (ENOSPC) write
// number failAt, and every one after it when the disk stays full.
class FailFrom {
public:
    FailFrom(int failAt, bool diskStaysFull)
    {
        old_ = setWriteFault([this, failAt, diskStaysFull](const QString&, qint64, qint64) {
            ++writes_;
            const bool fail = writes_ == failAt || (diskStaysFull && writes_ > failAt);
            fired_ = fired_ || fail;
            return fail ? ENOSPC : 0;
        });
    }
    ~FailFrom() { setWriteFault(old_); }
    bool fired() const { return fired_; }

private:
    WriteFault old_;
    int writes_ = 0;
    bool fired_ = false;
};

// A key of width characters that shares little with the others and does
// not compress: a leaf holds a few, so that the keys of a run of appends
// change more pages than a table used alone holds back.
QString wideKey(int i, int salt, int width)
{
    QString key = QStringLiteral("%1").arg((i * 7919 + salt * 104729) % 1000000, 6, 10, QLatin1Char('0'));
    quint32 x = quint32(i) * 2654435761u + quint32(salt) * 40503u + 1u;
    while (key.size() < width) {
        x = x * 1103515245u + 12345u;
        key += QChar('A' + int((x >> 16) % 26));
    }
    return key;
}

} // namespace

// An append run (a seek now and then, which puts the keys a table used
// alone holds back into the index) with the n-th write of the engine
// failing, for every n, once or with the disk full from then on.  After the
// failure the open table may have fewer records than asked, but every
// record in it is found by a seek of each tag, or the seek is refused with
// the reason (the index no longer follows the records); never does a seek
// miss a record in silence.  After a reindex every seek finds its record.
// (One write failing in a shared table changes nothing: the post is all or
// nothing.  With the disk full, the append whose keys failed cannot be
// withdrawn either, and its keys are missing.)
// A table used alone holds its changed pages until 256 of them: its run is
// long enough, on keys long enough, that they are written in the middle of
// putting the held keys in.
TEST(WriteFailureSeeks, EverySeekAfterAFailedWriteOfAnAppendRunFindsItsRecordOrIsRefused)
{
    struct Mode {
        const char* name;
        bool exclusive;
        bool diskStaysFull;
        int keyWidth;
        int records;   // before the run
        int appends;
        int seekEvery;
    };
    const Mode modes[] = {
        { "exclusive, one write fails", true, false, 240, 300, 100, 100 },
        { "exclusive, the disk stays full", true, true, 240, 300, 100, 100 },
        { "shared, one write fails", false, false, 20, 30, 30, 8 },
        { "shared, the disk stays full", false, true, 20, 30, 30, 8 },
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        QTemporaryDir dir;
        const QString path = dir.path() + "/S.DBF";
        const QString nsx = dir.path() + "/S.NSX";
        const QString smt = dir.path() + "/S.SMT";
        Table::create(path, { { "CODIGO", 'C', m.keyWidth, 0 }, { "NOMBRE", 'C', m.keyWidth, 0 }, { "NOTAS", 'M', 10, 0 } });
        {
            Table t;
            t.open(path, { true, false, {} });
            for (int i = 0; i < m.records; ++i) {
                t.append();
                t.setString("CODIGO", wideKey(i, 1, m.keyWidth));
                t.setString("NOMBRE", wideKey(i, 2, m.keyWidth));
                t.post();
            }
            NsxIndex idx(t);
            idx.indexTag({}, "COD", "CODIGO", 0, false, {});
            idx.indexTag({}, "NOM", "UPPER(NOMBRE)", 0, false, {});
        }
        const QByteArray dbfBytes = ReadFile(path), nsxBytes = ReadFile(nsx), smtBytes = ReadFile(smt);
        int refusedRuns = 0;
        int n = 1;
        for (;; ++n) {
            SCOPED_TRACE(n);
            writeFile(path, dbfBytes);
            writeFile(nsx, nsxBytes);
            writeFile(smt, smtBytes);
            Table t;
            t.open(path, { m.exclusive, false, {} });
            NsxIndex idx(t);
            idx.setIndexName("COD");
            bool fired;
            {
                FailFrom fail(n, m.diskStaysFull);
                for (int i = m.records; i < m.records + m.appends; ++i) {
                    try {
                        t.append();
                        t.setString("CODIGO", wideKey(i, 1, m.keyWidth));
                        t.setString("NOMBRE", wideKey(i, 2, m.keyWidth));
                        if (!m.exclusive) // the memo's writes once, where the run is short
                            t.setMemo(2, QStringLiteral("nota %1 ").arg(i).repeated(i % 3));
                        t.post();
                    } catch (const talvex::EMessageAbort&) {
                        t.cancel();
                    }
                    if ((i - m.records) % m.seekEvery == m.seekEvery - 1 || i + 1 == m.records + m.appends) {
                        try {
                            idx.seek(wideKey(i - 3, 1, m.keyWidth));
                        } catch (const talvex::EMessageAbort&) {
                        }
                    }
                }
                fired = fail.fired();
            }
            if (!fired)
                break;
            // Every live record in the file, sought by each tag.
            std::vector<std::pair<QString, QString>> keys;
            for (quint32 r = 1; r <= t.recCount(); ++r) {
                t.go(r);
                if (!t.deleted())
                    keys.push_back({ t.getString("CODIGO"), t.getString("NOMBRE") });
            }
            bool refused = false;
            auto seekAll = [&](bool mayRefuse) {
                for (const auto& [code, name] : keys) {
                    for (const bool byCode : { true, false }) {
                        idx.setIndexName(byCode ? "COD" : "NOM");
                        const QString key = byCode ? code : name.toUpper();
                        try {
                            ASSERT_TRUE(idx.seek(key)) << (byCode ? "COD" : "NOM") << " missed " << key.left(12).toStdString();
                            ASSERT_EQ(t.getString("CODIGO"), code);
                        } catch (const talvex::EMessageAbort& e) {
                            ASSERT_TRUE(mayRefuse) << e.message().toStdString();
                            ASSERT_TRUE(e.message().contains("Hay que regenerar los índices")) << e.message().toStdString();
                            refused = true;
                        }
                    }
                }
            };
            seekAll(true);
            if (::testing::Test::HasFatalFailure())
                return;
            refusedRuns += refused;
            if (!refused)
                continue;
            idx.reindex();
            seekAll(false);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        // The run's writes, each failed in turn: every append's record, and
        // in a shared table its header count.
        EXPECT_GT(n, m.appends * (m.exclusive ? 1 : 2));
        if (m.exclusive || m.diskStaysFull) {
            EXPECT_GT(refusedRuns, 0) << "no failure left the index behind: the run misses what it is for";
        }
        std::printf("%s: %d writes, seeks refused after %d of the failures\n", m.name, n - 1, refusedRuns);
    }
}

namespace {

// The record count stated in a table file's header, as another engine reads it.
quint32 headerCount(const QString& path)
{
    const QByteArray head = ReadFile(path).left(8);
    return quint32(quint8(head[4])) | quint32(quint8(head[5])) << 8 | quint32(quint8(head[6])) << 16 |
           quint32(quint8(head[7])) << 24;
}

} // namespace

// A table held exclusive writes each appended record once (a shared one also
// its header count, which the others read).  Its count reaches the header at
// the close; a writer killed before it leaves the records in the file, which
// every open counts and the next writable one states in the header.
TEST(ExclusiveAppends, EachRecordIsWrittenOnceAndItsCountReachesTheHeaderAtCloseOrAfterAKill)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/A.DBF";
    Table::create(path, { { "CODIGO", 'C', 10, 0 } });
    auto appendRun = [&](bool exclusive, int from, int count) {
        Table t;
        t.open(path, { exclusive, false, {} });
        int writes = 0;
        const WriteFault old = setWriteFault([&](const QString&, qint64, qint64) {
            ++writes;
            return 0;
        });
        for (int i = from; i < from + count; ++i) {
            t.append();
            t.setString("CODIGO", QStringLiteral("C%1").arg(i));
            t.post();
        }
        setWriteFault(old);
        EXPECT_EQ(t.recCount(), quint32(from + count));
        return writes;
    };
    EXPECT_EQ(appendRun(true, 0, 40), 40);
    EXPECT_EQ(headerCount(path), 40u);
    EXPECT_EQ(appendRun(false, 40, 10), 20);
    EXPECT_EQ(headerCount(path), 50u);

    // Killed while holding the table: nothing closed it.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int rc = 0;
        try {
            auto* c = new Table; // never closed
            c->open(path, { true, false, {} });
            for (int i = 50; i < 75; ++i) {
                c->append();
                c->setString("CODIGO", QStringLiteral("C%1").arg(i));
                c->post();
            }
        } catch (...) {
            rc = 1;
        }
        ::_exit(rc);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_LT(headerCount(path), 75u);
    {
        Table r;
        r.open(path, { false, true, {} });
        EXPECT_EQ(r.recCount(), 75u);
        r.go(75);
        EXPECT_EQ(r.getString("CODIGO").trimmed(), QStringLiteral("C74"));
    }
    {
        Table w;
        w.open(path, { false, false, {} });
        EXPECT_EQ(w.recCount(), 75u);
        EXPECT_EQ(headerCount(path), 75u);
    }
}
