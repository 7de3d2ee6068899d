// Reads marked with a StableReads span: a read-only shared open answers as it
// was at its first read in the span, sees what other opens wrote once the
// span is over or the open refreshed, reads a page it lacks (and the tree
// again) from the file as it is, and reads a record past the block it read
// before from the file.
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/StableReads.h"
#include "platform/xbase/Table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

using namespace xbase;

namespace {

constexpr int kRecords = 2000; // some 30 leaves: two levels

QString code(int i)
{
    return QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0'));
}

struct Bed {
    QTemporaryDir dir;
    QString path = dir.path() + "/S.DBF";
    Bed()
    {
        Table::create(path, {{"CODIGO", 'C', 10, 0}});
        Table t;
        t.open(path, {true, false, {}});
        for (int i = 0; i < kRecords; ++i) {
            t.append();
            t.setString("CODIGO", code(i));
            t.post();
        }
        NsxIndex idx(t);
        idx.indexTag({}, "COD", "CODIGO", 0, false, {});
    }
};

// A shared open that writes, beside the read-only one under test.
struct Writer {
    Table t;
    std::unique_ptr<NsxIndex> idx;
    explicit Writer(const QString& path)
    {
        t.open(path, {false, false, {}});
        idx = std::make_unique<NsxIndex>(t);
    }
    void rename(quint32 recNo, const QString& to)
    {
        t.go(recNo);
        t.edit();
        t.setString("CODIGO", to);
        t.post();
    }
    void add(const QString& c)
    {
        t.append();
        t.setString("CODIGO", c);
        t.post();
    }
};

struct Reader {
    Table t;
    std::unique_ptr<NsxIndex> idx;
    explicit Reader(const QString& path)
    {
        t.open(path, {false, true, {}});
        idx = std::make_unique<NsxIndex>(t);
        idx->setIndexName("COD");
    }
    // The record a seek lands on and the code it holds (0 when not found).
    std::pair<quint32, QString> seek(const QString& c)
    {
        if (!idx->seek(c))
            return {0, {}};
        return {t.recNo(), t.getString("CODIGO").trimmed()};
    }
};

using Landing = std::pair<quint32, QString>;

} // namespace

TEST(StableReads, AReadOnlyOpenAnswersAsAtItsFirstReadUntilTheSpanEnds)
{
    Bed bed;
    Reader r(bed.path);
    Writer w(bed.path);
    {
        StableReads span;
        r.t.setStableSpan(span.id());
        for (int i = 0; i < kRecords; ++i) // every page and block held
            ASSERT_EQ(r.seek(code(i)), Landing(quint32(i + 1), code(i)));

        w.rename(6, QStringLiteral("A0005"));
        w.add(QStringLiteral("K0005B"));
        EXPECT_EQ(r.seek(code(5)), Landing(6, code(5)));
        EXPECT_EQ(r.seek(QStringLiteral("A0005")), Landing(0, {}));
    }
    // The span over: both changes seen.
    EXPECT_EQ(r.seek(QStringLiteral("A0005")), Landing(6, QStringLiteral("A0005")));
    EXPECT_EQ(r.seek(code(5)), Landing(kRecords + 1, QStringLiteral("K0005B")));

    // A new span reads again what the last one held.
    StableReads again;
    r.t.setStableSpan(again.id());
    w.rename(6, code(5));
    EXPECT_EQ(r.seek(code(5)), Landing(6, code(5)));
}

TEST(StableReads, ARefreshReadsTheFileAgainWithinTheSpan)
{
    Bed bed;
    Reader r(bed.path);
    Writer w(bed.path);
    StableReads span;
    r.t.setStableSpan(span.id());
    ASSERT_EQ(r.seek(code(5)), Landing(6, code(5)));
    w.rename(6, QStringLiteral("A0005"));
    ASSERT_EQ(r.seek(code(5)), Landing(6, code(5)));

    r.t.refreshStable();
    r.idx->refreshStable();
    EXPECT_EQ(r.seek(QStringLiteral("A0005")), Landing(6, QStringLiteral("A0005")));
    EXPECT_EQ(r.seek(code(5)).first, 0u);
}

// Only the first leaf and block held: a code on a leaf never read is sought
// in the tree as another open left it, and the record it added past the
// block read is read from the file.
TEST(StableReads, APageNotHeldAndARecordPastTheBlockAreReadAsTheFileIsNow)
{
    Bed bed;
    Reader r(bed.path);
    Writer w(bed.path);
    StableReads span;
    r.t.setStableSpan(span.id());
    ASSERT_EQ(r.seek(code(0)), Landing(1, code(0)));
    ASSERT_EQ(r.seek(code(kRecords - 1)), Landing(kRecords, code(kRecords - 1)));

    w.rename(kRecords - 10, QStringLiteral("K9990"));
    w.add(QStringLiteral("K9999"));
    // The last leaf is held now: the renamed code is found on a fresh read
    // only once the tree is read again, which a page not held brings.
    EXPECT_EQ(r.seek(code(1000)), Landing(1001, code(1000)));
    EXPECT_EQ(r.seek(QStringLiteral("K9999")), Landing(kRecords + 1, QStringLiteral("K9999")));
    EXPECT_EQ(r.seek(QStringLiteral("K9990")), Landing(kRecords - 10, QStringLiteral("K9990")));
}

TEST(StableReads, ASpanOfAnotherThreadOrAWritableOpenReadsAsUsual)
{
    Bed bed;
    Writer w(bed.path);
    std::promise<quint64> made;
    std::promise<void> done;
    std::thread other([&] {
        StableReads span;
        made.set_value(span.id());
        done.get_future().wait();
    });
    const quint64 foreign = made.get_future().get();
    EXPECT_FALSE(StableReads::live(foreign));
    EXPECT_FALSE(StableReads::live(0));

    Reader r(bed.path);
    r.t.setStableSpan(foreign);
    ASSERT_EQ(r.seek(code(5)), Landing(6, code(5)));
    w.rename(6, QStringLiteral("A0005"));
    EXPECT_EQ(r.seek(QStringLiteral("A0005")), Landing(6, QStringLiteral("A0005")));
    done.set_value();
    other.join();

    // A writable open's records are never read by blocks.
    Writer w2(bed.path);
    w2.idx->setIndexName("COD");
    StableReads span;
    w2.t.setStableSpan(span.id());
    ASSERT_TRUE(w2.idx->seek(QStringLiteral("A0005")));
    w.rename(7, QStringLiteral("A0006"));
    w2.t.go(7);
    EXPECT_EQ(w2.t.getString("CODIGO").trimmed(), QStringLiteral("A0006"));
}
