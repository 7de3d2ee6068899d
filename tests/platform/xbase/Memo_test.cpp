// SMT space management: fresh blocks, best fit, merging, the free list.
#include "XbaseTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace xbase;
using namespace xbase_test;

namespace {

QVector<SmtExtent> sortedByStart(QVector<SmtExtent> v)
{
    std::sort(v.begin(), v.end(), [](const SmtExtent& a, const SmtExtent& b) { return a.start < b.start; });
    return v;
}

} // namespace

TEST(SmtMemo, AllocationFreeListAndTruncation)
{
    QTemporaryDir dir;
    const QString p = dir.path() + "/M.SMT";
    SmtMemo m;
    m.create(p, 32);
    const SmtPointer a = m.write(QByteArray(70, 'a'));   // 3 blocks at 16
    const SmtPointer b = m.write(QByteArray(64, 'b'));   // 2 blocks at 19
    const SmtPointer c = m.write(QByteArray(1, 'c'));    // 1 block at 21
    EXPECT_EQ(a.block, 16u);
    EXPECT_EQ(b.block, 19u);
    EXPECT_EQ(c.block, 21u);
    EXPECT_EQ(m.header().nextFree, 22u);
    EXPECT_EQ(QFileInfo(p).size(), 21 * 32 + 1); // not padded to whole blocks
    EXPECT_EQ(m.read(b), QByteArray(64, 'b'));

    m.release(a);
    EXPECT_EQ(m.header().freeList, (QVector<SmtExtent> { { 3, 16 } }));
    const SmtPointer d = m.write(QByteArray(40, 'd')); // best fit takes the head of the extent
    EXPECT_EQ(d.block, 16u);
    EXPECT_EQ(m.header().freeList, (QVector<SmtExtent> { { 1, 18 } }));
    m.release(b); // merges with the free block before it
    EXPECT_EQ(m.header().freeList, (QVector<SmtExtent> { { 3, 18 } }));
    m.release(c); // the last extent: next free moves down over the merged run
    EXPECT_TRUE(m.header().freeList.isEmpty());
    EXPECT_EQ(m.header().nextFree, 18u);
    EXPECT_EQ(QFileInfo(p).size(), 18 * 32);
    m.release(c); // a second release of the same blocks changes nothing
    EXPECT_EQ(m.header().nextFree, 18u);
    EXPECT_EQ(m.read(d), QByteArray(40, 'd'));

    // The header on disk says the same.
    m.close();
    m.open(p, true, false);
    EXPECT_EQ(m.header().nextFree, 18u);
    EXPECT_TRUE(m.header().freeList.isEmpty());
}

TEST(SmtMemo, FullFreeListKeepsLargestExtents)
{
    QTemporaryDir dir;
    SmtMemo m;
    m.create(dir.path() + "/F.SMT", 32);
    std::vector<SmtPointer> ptrs;
    for (int i = 0; i < 200; ++i)
        ptrs.push_back(m.write(QByteArray(32 * (1 + i % 5), char('a' + i % 26))));
    ptrs.push_back(m.write("end"));
    for (int i = 0; i < 200; i += 2) // every other value: no neighbours to merge
        m.release(ptrs[size_t(i)]);
    const QVector<SmtExtent>& fl = m.header().freeList;
    ASSERT_EQ(fl.size(), SmtHeader::kMaxFree);
    for (int i = 1; i < fl.size(); ++i)
        EXPECT_LE(fl[i - 1].blocks, fl[i].blocks);
    // 100 extents of 1..5 blocks (20 each): the 18 dropped are 1-block ones.
    int sizes[6] = { 0, 0, 0, 0, 0, 0 };
    for (const SmtExtent& e : fl)
        ++sizes[std::min<quint32>(e.blocks, 5)];
    EXPECT_EQ(sizes[1], 2);
    for (int s = 2; s <= 5; ++s)
        EXPECT_EQ(sizes[s], 20);
    for (int i = 1; i < 200; i += 2)
        EXPECT_EQ(m.read(ptrs[size_t(i)]), QByteArray(32 * (1 + i % 5), char('a' + i % 26)));
}

TEST(SmtMemo, RewritesOfTheReferenceTableKeepOtherMemos)
{
    QTemporaryDir dir;
    copyTable("clientes_memorew", dir.path());
    const QJsonArray records = loadJson(oracleDir("clientes_memorew/CLIENTES.json"))["records"].toArray();
    const QVector<SmtExtent> freeBefore = [&] {
        Table t;
        t.open(dir.path() + "/CLIENTES.DBF", { false, true, {} });
        return t.memo()->header().freeList;
    }();
    {
        Table t;
        t.open(dir.path() + "/CLIENTES.DBF", { true, false, {} });
        const int notas = t.fieldIndex("NOTAS");
        // Grow, shrink, empty, clear and set memos on a few records.
        const struct { quint32 rec; int len; } changes[] = { { 2, 3000 }, { 3, 5 }, { 4, 0 }, { 5, -1 }, { 8, 64 }, { 300, 33 } };
        for (const auto& c : changes) {
            t.go(c.rec);
            t.edit();
            if (c.len < 0)
                t.clearField(notas);
            else
                t.setMemo(notas, QString(c.len, QChar(u'ñ')));
            t.post();
        }
        t.append();
        t.setString("CODIGO", "NUEVO");
        t.setMemo(notas, "memo nuevo");
        t.post();
    }
    Table t;
    t.open(dir.path() + "/CLIENTES.DBF", { false, true, {} });
    const int notas = t.fieldIndex("NOTAS");
    for (t.first(); !t.eof(); t.next()) {
        const quint32 r = t.recNo();
        if (r == 2 || r == 3 || r == 8 || r == 300)
            EXPECT_EQ(t.getMemo(notas), QString(r == 2 ? 3000 : r == 3 ? 5 : r == 8 ? 64 : 33, QChar(u'ñ'))) << r;
        else if (r == 4)
            EXPECT_EQ(t.rawField(notas), QByteArray("\x01\0\0\0\0\0\0\0\0\0", 10));
        else if (r == 5)
            EXPECT_TRUE(t.isBlobNull(notas));
        else if (r == 306)
            EXPECT_EQ(t.getMemo(notas), QString("memo nuevo"));
        else
            ASSERT_EQ(t.getMemo(notas), records[int(r) - 1].toObject()["NOTAS"].toObject()["text"].toString()) << r;
    }
    // Freed extents of the old values went back to the list; new values reused space.
    EXPECT_NE(sortedByStart(t.memo()->header().freeList), sortedByStart(freeBefore));
    // No two memos share a block and none overlaps a free extent.
    std::vector<std::pair<quint32, quint32>> used;
    for (t.first(); !t.eof(); t.next()) {
        const SmtPointer p = SmtPointer::decode(t.rawField(notas).constData());
        if (p.state == SmtPointer::State::Value && p.length)
            used.push_back({ p.block, p.block + SmtMemo::blocksFor(p.length, 32) });
    }
    for (const SmtExtent& e : t.memo()->header().freeList)
        used.push_back({ e.start, e.start + e.blocks });
    std::sort(used.begin(), used.end());
    for (size_t i = 1; i < used.size(); ++i)
        ASSERT_LE(used[i - 1].second, used[i].first) << "blocks " << used[i].first;
}

TEST(SmtMemo, CancelAndRepeatedWritesLeakNoBlocks)
{
    QTemporaryDir dir;
    const QString p = dir.path() + "/C.DBF";
    Table::create(p, { { "A", 'C', 2, 0 }, { "M", 'M', 10, 0 } });
    Table t;
    t.open(p, { true, false, {} });
    t.append();
    t.putBlob(1, QByteArray(100, 'x'));
    t.post();
    const quint32 next = t.memo()->header().nextFree;
    t.edit();
    t.putBlob(1, QByteArray(500, 'y'));
    t.putBlob(1, QByteArray(300, 'z'));
    t.cancel();
    EXPECT_EQ(t.getBlob(1), QByteArray(100, 'x'));
    EXPECT_EQ(t.memo()->header().nextFree, next);
    EXPECT_TRUE(t.memo()->header().freeList.isEmpty());
    t.append();
    t.putBlob(1, QByteArray(700, 'w'));
    t.cancel();
    EXPECT_EQ(t.memo()->header().nextFree, next);
}
