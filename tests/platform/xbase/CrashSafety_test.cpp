// A process killed in the middle of appends and memo rewrites leaves a table
// that opens, keeps every posted record and whose memos all read.
#include "ChildProcess.h"
#include "XbaseTestSupport.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <gtest/gtest.h>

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
