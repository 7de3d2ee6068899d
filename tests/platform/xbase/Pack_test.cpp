// Pack: deleted records removed through a temporary file and a rename.
#include "ChildProcess.h"
#include "XbaseTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace xbase;
using namespace xbase_test;

namespace {

// Packs copies of two reference tables and compares what remains with their JSON dumps, then
// checks that a shared open may not pack. The dump's undeleted records, in dump order, are the
// expected content. One exclusive Table does the pack with an observer and a progress callback
// attached, and must still hold the file when a child process tries to open it. Only after that
// Table goes out of scope is the file reopened read-only and read record by record.
struct PackCounter : TableObserver {
    int packs = 0;
    void afterPack(Table&) override { ++packs; }
};

// Live records of a reference dump, as field -> text of the first C field and memo.
std::vector<QJsonObject> liveRecords(const QString& json)
{
    std::vector<QJsonObject> out;
    for (const QJsonValue& v : loadJson(json)["records"].toArray()) {
        if (!v.toObject()["deleted"].toBool())
            out.push_back(v.toObject());
    }
    return out;
}

QString rtrim(QString s)
{
    // Only trailing blanks go, so a padded "AB  " becomes "AB" and an all-blank field becomes
    // empty, which ends the loop.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace

TEST(Pack, ReferenceTableKeepsLiveRecordsAndFreesMemos)
{
    for (const char* sub : { "clientes_memorew", "clientes_enc" }) {
        QTemporaryDir dir;
        copyTable(sub, dir.path());
        const QString p = dir.path() + "/CLIENTES.DBF";
        const std::vector<QJsonObject> live = liveRecords(oracleDir(QString(sub) + "/CLIENTES.json"));
        PackCounter counter;
        std::vector<int> percents;
        {
            Table t;
            t.open(p, { true, false, "pintuver" });
            t.addObserver(&counter);
            // A table without a memo file gives 0 here, and the later comparison is skipped for
            // it.
            const quint32 nextBefore = t.memo() ? t.memo()->header().nextFree : 0;
            t.pack([&](int pc) { percents.push_back(pc); });
            EXPECT_EQ(counter.packs, 1);
            EXPECT_EQ(t.recCount(), quint32(live.size())) << sub;
            EXPECT_EQ(t.recNo(), 1u);
            if (t.memo()) { // deleted records' memos went back to the free list
                // Equality is allowed, because freed blocks need not lie at the end of the memo
                // file.
                EXPECT_LE(t.memo()->header().nextFree, nextBefore);
            }
            // Still exclusive after the swap.
            ChildProcess other([&](const ChildProcess::Channel& ch) {
                Table o;
                try {
                    o.open(p, { false, true, {} });
                    ch.send('s');
                } catch (const talvex::EMessageAbort&) {
                    ch.send('f');
                }
                return 0;
            });
            EXPECT_EQ(other.receive(), 'f') << sub;
            other.wait();
        }
        EXPECT_FALSE(QFile::exists(dir.path() + "/TMP_CLIENTES.DBF"));
        // This must stop the test, since back() on an empty vector is undefined.
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(percents.back(), 100);
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));

        Table t;
        t.open(p, { false, true, "pintuver" });
        size_t i = 0;
        for (t.first(); !t.eof(); t.next(), ++i) {
            // Stops the test before live[i] is read past its end; the count check after the loop
            // catches the opposite case, too few records.
            ASSERT_LT(i, live.size());
            EXPECT_FALSE(t.deleted());
            EXPECT_EQ(rtrim(t.getString("CODIGO")), live[i]["CODIGO"].toString());
            EXPECT_EQ(rtrim(t.getString("NOMBRE")), live[i]["NOMBRE"].toString());
            const int notas = t.fieldIndex("NOTAS");
            if (notas >= 0) {
                ASSERT_EQ(t.getMemo(notas), live[i]["NOTAS"].toObject()["text"].toString()) << sub << " " << i;
            }
        }
        EXPECT_EQ(i, live.size());
        // The exact size shows no deleted record's bytes remain: a 100-byte header and 3 live
        // records of 10 bytes would give 100 + 30 + 1 closing byte = 131.
        EXPECT_EQ(ReadFile(p).size(), t.header().headerLength + qint64(live.size()) * t.header().recordLength + 1);
    }
}

TEST(Pack, NeedsExclusiveUse)
{
    QTemporaryDir dir;
    copyTable("clientes", dir.path());
    Table t;
    // Writable but shared, so the missing exclusive use is what the pack refuses.
    t.open(dir.path() + "/CLIENTES.DBF", { false, false, {} });
    EXPECT_THROW(t.pack(), talvex::EMessageAbort);
    EXPECT_EQ(t.recCount(), 300u);
}
