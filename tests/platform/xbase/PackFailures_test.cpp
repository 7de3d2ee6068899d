// A pack or a zap that fails on a full disk or an I/O error leaves the table
// and its index agreeing: the old table with its old index, or the new table
// with a new index; an index that could not follow is never used for a seek
// and the next open puts it right.
#include "IndexCheck.h"
#include "XbaseTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdio>

using namespace xbase;
using namespace xbase_test;

namespace {

// The n-th write, sync or rename of the engine fails (a rename or sync only
// where one error is made once): once with err, or with the disk full from
// then on (writes take what fits).  Counts them while alive.
class FailAt {
public:
    FailAt(int n, int err, bool diskStaysFull) : n_(n), err_(err), full_(diskStaysFull)
    {
        oldWrite_ = setWriteFault([this](const QString&, qint64, qint64) {
            ++count_;
            if (count_ == n_ && !full_) {
                fired_ = true;
                return err_;
            }
            return 0;
        });
        oldRoom_ = setWriteRoom([this](const QString& p, qint64 o, qint64 s, qint64 size) {
            if (!full_ || count_ < n_)
                return s;
            const qint64 room = fullDiskRoom(p, o, s, size);
            fired_ = fired_ || room < s;
            return room;
        });
        oldStep_ = setStepFault([this](FileStep step, const QString&) {
            if (full_)
                return 0;
            if (++count_ != n_)
                return 0;
            fired_ = true;
            firedOnSync_ = step == FileStep::Sync;
            return err_;
        });
    }
    ~FailAt()
    {
        setWriteFault(oldWrite_);
        setWriteRoom(oldRoom_);
        setStepFault(oldStep_);
    }
    bool fired() const { return fired_; }
    bool firedOnSync() const { return firedOnSync_; }
    int count() const { return count_; }

private:
    int n_, err_;
    bool full_;
    int count_ = 0;
    bool fired_ = false;
    bool firedOnSync_ = false;
    WriteFault oldWrite_;
    WriteRoom oldRoom_;
    StepFault oldStep_;
};

QString code(int i)
{
    return QStringLiteral("K%1").arg(i, 7, 10, QLatin1Char('0'));
}

QString name(int i)
{
    return QStringLiteral("Cliente %1 de la lista").arg((i * 7919) % 1000, 3, 10, QLatin1Char('0'))
        + QString::number(i);
}

constexpr int kRecords = 3000;

bool removed(int i)
{
    return i % 150 == 7;
}

// Every record the table holds, sought by each tag: found, or the seek
// refused (the index no longer follows the table); never another record.
// Returns the seeks refused.
int seekEveryRecord(Table& t, NsxIndex& idx, bool mayRefuse)
{
    std::vector<std::pair<QString, QString>> keys;
    for (quint32 r = 1; r <= t.recCount(); ++r) {
        t.go(r);
        if (!t.deleted())
            keys.push_back({ t.getString("CODIGO"), t.getString("NOMBRE") });
    }
    int refused = 0;
    for (const bool byCode : { true, false }) {
        idx.setIndexName(byCode ? "COD" : "NOM");
        for (const auto& [c, n] : keys) {
            try {
                const QString key = byCode ? c : n.toUpper();
                EXPECT_TRUE(idx.seek(key)) << (byCode ? "COD" : "NOM") << " missed " << qPrintable(key);
                EXPECT_EQ(t.getString("CODIGO"), c) << (byCode ? "COD" : "NOM") << " sought " << qPrintable(key);
                if (::testing::Test::HasFailure())
                    return refused;
            } catch (const talvex::EMessageAbort& e) {
                EXPECT_TRUE(mayRefuse) << qPrintable(e.message());
                ++refused;
            }
        }
    }
    return refused;
}

} // namespace

// A pack (records deleted, memos to free, two tags) and a zap, with the n-th
// write, sync or rename they make failing, for every n: once with ENOSPC or
// EIO, or with the disk full from then on.  In the same session every record
// is found by each tag or the seek is refused; a failed sync fails the pack;
// after the close the next open finds the index agreeing with the records
// and every seek finds its record, with no temporary file left.  The engine
// before put the packed table in place, met the failure while rebuilding the
// index, and closed the old index as clean: K0000001 found the record
// holding K0000002, in the session and after any later open.
TEST(PackFailures, EveryWriteOfAPackOrZapThatFailsLeavesTableAndIndexAgreeing)
{
    struct Mode {
        const char* name;
        bool zap;
        int err;
        bool diskStaysFull;
        QByteArray password;
    };
    const Mode modes[] = {
        { "pack, one write fails (ENOSPC)", false, ENOSPC, false, {} },
        { "pack, one write fails (EIO)", false, EIO, false, {} },
        { "pack, the disk stays full", false, ENOSPC, true, {} },
        { "pack of an encrypted table, one write fails (EIO)", false, EIO, false, "pintuver" },
        { "zap, one write fails (EIO)", true, EIO, false, {} },
        { "zap, the disk stays full", true, ENOSPC, true, {} },
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        QTemporaryDir dir;
        const QString path = dir.path() + "/P.DBF";
        const QString nsx = dir.path() + "/P.NSX";
        const QString smt = dir.path() + "/P.SMT";
        Table::create(path, { { "CODIGO", 'C', 10, 0 }, { "NOMBRE", 'C', 30, 0 }, { "NOTAS", 'M', 10, 0 } },
                      { m.password, 32 });
        {
            Table t;
            t.open(path, { true, false, m.password });
            NsxIndex idx(t);
            idx.indexTag({}, "COD", "CODIGO", 0, false, {});
            idx.indexTag({}, "NOM", "UPPER(NOMBRE)", 0, false, {});
            for (int i = 1; i <= kRecords; ++i) {
                t.append();
                t.setString("CODIGO", code(i));
                t.setString("NOMBRE", name(i));
                if (i % 4 == 0)
                    t.setMemo(2, QStringLiteral("nota del registro %1; ").arg(i).repeated(1 + i % 5));
                t.post();
                if (removed(i))
                    t.deleteRecord();
            }
        }
        const QByteArray dbfBytes = ReadFile(path), nsxBytes = ReadFile(nsx), smtBytes = ReadFile(smt);
        int positions;
        {
            Table t;
            t.open(path, { true, false, m.password });
            NsxIndex idx(t);
            FailAt count(0, 0, false);
            if (m.zap)
                t.zap();
            else
                t.pack();
            positions = count.count();
        }
        int failedOps = 0, refusedRuns = 0, packedRuns = 0, fullRuns = 0;
        for (int n = 1; n <= positions; ++n) {
            SCOPED_TRACE(n);
            writeFile(path, dbfBytes);
            writeFile(nsx, nsxBytes);
            writeFile(smt, smtBytes);
            bool fired, threw = false;
            {
                Table t;
                t.open(path, { true, false, m.password });
                NsxIndex idx(t);
                idx.setIndexName("COD");
                {
                    FailAt fail(n, m.err, m.diskStaysFull);
                    try {
                        if (m.zap)
                            t.zap();
                        else
                            t.pack();
                    } catch (const talvex::EMessageAbort&) {
                        threw = true;
                    }
                    fired = fail.fired();
                    if (fail.firedOnSync()) {
                        EXPECT_TRUE(threw) << "a sync failed and the pack said nothing";
                    }
                }
                if (!fired)
                    continue; // the disk full from here on: every write fits
                ++fullRuns;
                failedOps += threw;
                const quint32 count = t.recCount();
                const quint32 expected = m.zap ? 0 : quint32(kRecords - kRecords / 150);
                ASSERT_TRUE(count == kRecords || count == expected) << count;
                packedRuns += count != kRecords;
                refusedRuns += seekEveryRecord(t, idx, true) > 0;
                if (::testing::Test::HasFailure())
                    return;
                try {
                    t.close();
                } catch (const talvex::EMessageAbort&) {
                }
            }
            Table t;
            t.open(path, { true, false, m.password });
            NsxIndex idx(t);
            ASSERT_EQ(indexDisagreement(t), QString());
            seekEveryRecord(t, idx, false);
            if (::testing::Test::HasFailure())
                return;
            ASSERT_EQ(QDir(dir.path()).entryList({ "TMP_*" }), QStringList());
        }
        EXPECT_GT(failedOps, 0);
        std::printf("%s: %d writes, syncs and renames, %d failing; failed %d, table %s after %d, seeks refused "
                    "after %d\n",
                    m.name, positions, fullRuns, failedOps, m.zap ? "emptied" : "packed", packedRuns, refusedRuns);
    }
}

// The packed table is in place and the new index cannot take the old one's
// name: the session builds the index again from the packed records at once,
// so every seek and the key order go on finding the right records; when
// that fails too, every seek and every move in key order is refused with a
// message that asks for the rebuild (the old index names the records of
// before the pack), and the next open rebuilds it.  Before, the session kept
// the old, marked index: every seek was refused until the table was closed,
// and a move in key order landed on the old record numbers.
TEST(PackFailures, AnIndexThatCannotTakeItsPlaceAfterThePackIsBuiltAgainOrRefused)
{
    struct Case {
        const char* name;
        int renamesFailing; // of the index, from the pack's on
        bool zap;
    } cases[] = {
        { "pack, the index's rename fails once", 1, false },
        { "pack, every rename of the index fails", 1000, false },
        { "zap, every rename of the index fails", 1000, true },
    };
    constexpr int kFew = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.path() + "/P.DBF";
        Table::create(path, { { "CODIGO", 'C', 10, 0 }, { "NOMBRE", 'C', 30, 0 }, { "NOTAS", 'M', 10, 0 } }, {});
        {
            Table t;
            t.open(path, { true, false, {} });
            NsxIndex idx(t);
            idx.indexTag({}, "COD", "CODIGO", 0, false, {});
            idx.indexTag({}, "NOM", "UPPER(NOMBRE)", 0, false, {});
            for (int i = 1; i <= kFew; ++i) {
                t.append();
                t.setString("CODIGO", code(i));
                t.setString("NOMBRE", name(i));
                t.post();
                if (i % 3 == 1)
                    t.deleteRecord();
            }
        }
        Table t;
        t.open(path, { true, false, {} });
        NsxIndex idx(t);
        idx.setIndexName("COD");
        QString packMessage;
        {
            int left = c.renamesFailing;
            const StepFault old = setStepFault([&left](FileStep step, const QString& to) {
                if (step != FileStep::Rename || !to.endsWith(".NSX", Qt::CaseInsensitive) || left == 0)
                    return 0;
                --left;
                return EIO;
            });
            try {
                if (c.zap)
                    t.zap();
                else
                    t.pack();
            } catch (const talvex::EMessageAbort& e) {
                packMessage = e.message();
            }
            setStepFault(old);
        }
        ASSERT_EQ(t.recCount(), c.zap ? 0u : quint32(kFew - (kFew + 2) / 3));
        const bool rebuilt = c.renamesFailing == 1;
        if (rebuilt) {
            EXPECT_EQ(packMessage, QString());
            EXPECT_EQ(seekEveryRecord(t, idx, false), 0);
            // The key order is the packed records'.
            idx.setIndexName("COD");
            QStringList codes;
            for (t.first(); !t.eof(); t.next())
                codes << t.getString("CODIGO");
            QStringList sorted = codes;
            sorted.sort();
            EXPECT_EQ(codes.size(), int(t.recCount()));
            EXPECT_EQ(codes, sorted);
        } else {
            EXPECT_TRUE(packMessage.contains("regenerar")) << qPrintable(packMessage);
            for (const char* tag : { "COD", "NOM" }) {
                idx.setIndexName(tag);
                QString refusal;
                try {
                    idx.seek(c.zap ? code(2) : code(3));
                } catch (const talvex::EMessageAbort& e) {
                    refusal = e.message();
                }
                EXPECT_TRUE(refusal.contains("Hay que regenerar los índices")) << tag << ": " << qPrintable(refusal);
                // A move in key order lands on no record the old index names.
                refusal.clear();
                quint32 landed = 0;
                try {
                    t.first();
                    landed = t.eof() ? 0 : t.recNo();
                } catch (const talvex::EMessageAbort& e) {
                    refusal = e.message();
                }
                EXPECT_TRUE(refusal.contains("Hay que regenerar los índices"))
                    << tag << ": landed on " << landed << " " << qPrintable(refusal);
            }
        }
        try {
            t.close();
        } catch (const talvex::EMessageAbort&) {
        }
        Table again;
        again.open(path, { true, false, {} });
        NsxIndex reopened(again);
        EXPECT_EQ(indexDisagreement(again), QString());
        EXPECT_EQ(seekEveryRecord(again, reopened, false), 0);
    }
}
