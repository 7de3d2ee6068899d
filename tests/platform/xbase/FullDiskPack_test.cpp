// The full-disk campaign of scripts/crash-test.sh (mode full-disk-pack): packs,
// zaps and reindexes of random tables whose disk runs out, or which meet one
// I/O error, at a random write; every seek is counted, in the same session
// and after the next open.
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
#include <map>
#include <random>

using namespace xbase;
using namespace xbase_test;

namespace {

// Counts the engine's writes while alive; from the n-th on (n > 0) one fails
// with err, or every one takes what fits on a full disk.
class DiskRunsOut {
public:
    // Both hooks capture this and stay installed until the destructor runs, so the object must
    // remain where it was built. With n = 0 nothing fails and the object only counts.
    DiskRunsOut(int n, int err, bool full) : n_(n), err_(err), full_(full)
    {
        // Returning 0 lets the write go ahead; any other value is the error it fails with. The
        // test for equality with n_ makes exactly one write fail, and later ones succeed again.
        oldWrite_ = setWriteFault([this](const QString&, qint64, qint64) {
            ++count_;
            if (n_ > 0 && count_ == n_ && !full_) {
                fired_ = true;
                return err_;
            }
            return 0;
        });
        // This hook answers how many of the s bytes may be written. It relies on count_, which
        // only the fault hook advances. Unlike the single error, the limit holds for every write
        // from the n-th on.
        oldRoom_ = setWriteRoom([this](const QString& p, qint64 o, qint64 s, qint64 size) {
            if (n_ <= 0 || !full_ || count_ < n_)
                return s;
            const qint64 room = fullDiskRoom(p, o, s, size);
            // A write that still fits on the full disk does not count as a fault.
            fired_ = fired_ || room < s;
            return room;
        });
    }
    // Putting the former hooks back lets whatever follows the scope write normally.
    ~DiskRunsOut()
    {
        setWriteFault(oldWrite_);
        setWriteRoom(oldRoom_);
    }
    int count() const { return count_; }
    bool fired() const { return fired_; }

private:
    int n_, err_;
    bool full_;
    int count_ = 0;
    bool fired_ = false;
    WriteFault oldWrite_;
    WriteRoom oldRoom_;
};

// Outcome of each seek: the right record, an exception, a different record, or nothing found.
// unreadable counts records that could not be read from the table in the first place.
struct Seeks {
    int found = 0, refused = 0, other = 0, missed = 0, unreadable = 0;
};

// Every live record sought by each tag of the index.
Seeks seekAll(Table& t, NsxIndex& idx, const QStringList& tags, const QStringList& exprs)
{
    struct Rec {
        QString code;
        QString name;
    };
    std::vector<Rec> recs;
    Seeks s;
    // The records are collected before the first seek, because seeking moves the table's current
    // record. Record numbers start at 1.
    for (quint32 r = 1; r <= t.recCount(); ++r) {
        try {
            t.go(r);
            if (!t.deleted())
                recs.push_back({ t.getString("CODIGO"), t.getString("NOMBRE") });
        } catch (const talvex::EMessageAbort&) {
            ++s.unreadable;
        }
    }
    for (int k = 0; k < tags.size(); ++k) {
        try {
            idx.setIndexName(tags[k]);
        } catch (const talvex::EMessageAbort&) {
            // A tag that cannot even be selected counts as a refusal for every record that would
            // have been sought by it.
            s.refused += int(recs.size());
            continue;
        }
        for (const Rec& r : recs) {
            // The key has to be built as the tag's expression builds it, so names are put in upper
            // case for UPPER(NOMBRE).
            const QString key = exprs[k] == "CODIGO" ? r.code : r.name.toUpper();
            try {
                if (!idx.seek(key))
                    ++s.missed;
                else if (t.getString("CODIGO") != r.code)
                    ++s.other;
                else
                    ++s.found;
            } catch (const talvex::EMessageAbort&) {
                ++s.refused;
            }
        }
    }
    return s;
}

} // namespace

// Each round builds a table, saves its files, and runs the operation once undisturbed to count its
// writes. It then restores the files and runs the operation again with a fault at one of those
// writes. Seeks are tallied in that session and once more after reopening, and only the totals are
// judged at the end.
TEST(FullDiskPack, OperationsOnADiskThatRunsOutAtRandomLeaveTableAndIndexAgreeing)
{
    // An unset, zero or negative variable gives 12 rounds.
    const int rounds = std::max(1, qEnvironmentVariableIntValue("TALVEX_CRASH_ROUNDS") > 0
                                       ? qEnvironmentVariableIntValue("TALVEX_CRASH_ROUNDS") : 12);
    // The default seed is fixed, so runs repeat; setting the variable tries other tables and
    // faults.
    std::mt19937 rng(qEnvironmentVariableIsSet("TALVEX_CRASH_SEED") ? quint32(qEnvironmentVariableIntValue("TALVEX_CRASH_SEED"))
                                                                   : 20261216u);
    const QStringList allTags = { "COD", "NOM" };
    const QStringList allExprs = { "CODIGO", "UPPER(NOMBRE)" };
    std::map<QString, int> ops, failed, packed;
    Seeks inSession, afterOpen;
    int disagreeing = 0, leftovers = 0, runs = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        const QString path = dir.path() + "/F.DBF";
        const QString nsx = dir.path() + "/F.NSX";
        const QString smt = dir.path() + "/F.SMT";
        // This gives 50 to 1549 records, with every 2nd to every 21st deleted, so a pack always
        // has something to remove.
        const int records = 50 + int(rng() % 1500);
        const int deleteEvery = 2 + int(rng() % 20);
        const int tagCount = 1 + int(rng() % 2);
        Table::create(path, { { "CODIGO", 'C', 10, 0 }, { "NOMBRE", 'C', 40, 0 }, { "NOTAS", 'M', 10, 0 } });
        {
            Table t;
            t.open(path, { true, false, {} });
            NsxIndex idx(t);
            for (int k = 0; k < tagCount; ++k)
                idx.indexTag({}, allTags[k], allExprs[k], 0, false, {});
            for (int i = 1; i <= records; ++i) {
                t.append();
                // Padding to seven digits turns 12 into K0000012, which fits the 10 characters and
                // is unique in the table.
                t.setString("CODIGO", QStringLiteral("K%1").arg(i, 7, 10, QLatin1Char('0')));
                t.setString("NOMBRE", QStringLiteral("Nombre %1 %2").arg(int(rng() % 100000)).arg(i));
                if (rng() % 3 == 0)
                    t.setMemo(2, QStringLiteral("nota %1 ").arg(i).repeated(1 + int(rng() % 40)));
                t.post();
                if (i % deleteEvery == 0)
                    t.deleteRecord();
            }
        }
        const QStringList tags = allTags.mid(0, tagCount), exprs = allExprs.mid(0, tagCount);
        // The files are saved after the block above has let go of the table, so that both runs
        // start from the same state.
        const QByteArray dbfBytes = ReadFile(path), nsxBytes = ReadFile(nsx), smtBytes = ReadFile(smt);
        // Of the ten values, 0 to 6 choose pack, 7 zap, and 8 and 9 reindex.
        const int pick = int(rng() % 10);
        const QString op = pick < 7 ? "pack" : pick < 8 ? "zap" : "reindex";
        auto run = [&](Table& t, NsxIndex& idx) {
            if (op == "pack")
                t.pack();
            else if (op == "zap")
                t.zap();
            else
                idx.reindex();
        };
        int writes;
        {
            Table t;
            t.open(path, { true, false, {} });
            NsxIndex idx(t);
            // This run never fails; its count of writes sets the range from which the fault is
            // drawn.
            DiskRunsOut count(0, 0, false);
            run(t, idx);
            writes = count.count();
        }
        // The counting run has already changed the files, so they are put back before the run with
        // the fault.
        writeFile(path, dbfBytes);
        writeFile(nsx, nsxBytes);
        writeFile(smt, smtBytes);
        // 0 is a single write failing for lack of space, 1 a single I/O error, and 2 a disk that
        // stays full.
        const int how = int(rng() % 3);
        // With 40 writes, n lies between 1 and 40. The max keeps the modulo from dividing by zero
        // if the operation wrote nothing.
        const int n = 1 + int(rng() % std::max(1, writes));
        ++ops[op];
        {
            Table t;
            t.open(path, { true, false, {} });
            NsxIndex idx(t);
            bool threw = false;
            {
                // The fault ends with this inner scope, so the seeks and the close that follow
                // meet a working disk.
                DiskRunsOut fail(n, how == 1 ? EIO : ENOSPC, how == 2);
                try {
                    run(t, idx);
                } catch (const talvex::EMessageAbort&) {
                    threw = true;
                }
            }
            failed[op] += threw;
            // A changed record count shows that a pack or zap took effect, even if it also threw.
            packed[op] += t.recCount() != quint32(records);
            const Seeks s = seekAll(t, idx, tags, exprs);
            inSession.found += s.found;
            inSession.refused += s.refused;
            inSession.other += s.other;
            inSession.missed += s.missed;
            inSession.unreadable += s.unreadable;
            // Closing may still throw after a failed operation. That is tolerated here, since the
            // reopening below judges what is on disk.
            try {
                t.close();
            } catch (const talvex::EMessageAbort&) {
            }
        }
        ++runs;
        Table t;
        try {
            t.open(path, { true, false, {} });
            NsxIndex idx(t);
            disagreeing += !indexDisagreement(t).isEmpty();
            const Seeks s = seekAll(t, idx, tags, exprs);
            afterOpen.found += s.found;
            afterOpen.refused += s.refused;
            afterOpen.other += s.other;
            afterOpen.missed += s.missed;
            afterOpen.unreadable += s.unreadable;
        } catch (const talvex::EMessageAbort& e) {
            ADD_FAILURE() << "the next open failed: " << qPrintable(e.message());
        }
        // This counts rounds that left temporary files, not the files themselves.
        leftovers += !QDir(dir.path()).entryList({ "TMP_*" }).isEmpty();
    }
    std::printf("full-disk campaign: %d rounds;", runs);
    for (const auto& [op, k] : ops)
        std::printf(" %s %d (failed %d, table changed %d)", qPrintable(op), k, failed[op], packed[op]);
    std::printf("\n  seeks in the session: %d found, %d refused, %d another record, %d missed; %d records "
                "unreadable\n",
                inSession.found, inSession.refused, inSession.other, inSession.missed, inSession.unreadable);
    std::printf("  seeks after the next open: %d found, %d refused, %d another record, %d missed; index disagreeing "
                "after %d, temporary files left after %d\n",
                afterOpen.found, afterOpen.refused, afterOpen.other, afterOpen.missed, disagreeing, leftovers);
    // Refused seeks are left out of this sum: after a failure the index may decline to answer in
    // the same session, but it may not give a wrong answer or miss a record.
    EXPECT_EQ(inSession.other + inSession.missed + inSession.unreadable, 0);
    // After the next open a refusal counts as a failure too, since by then the index must be fully
    // usable again.
    EXPECT_EQ(afterOpen.other + afterOpen.missed + afterOpen.refused + afterOpen.unreadable, 0);
    EXPECT_EQ(disagreeing, 0);
    EXPECT_EQ(leftovers, 0);
}
