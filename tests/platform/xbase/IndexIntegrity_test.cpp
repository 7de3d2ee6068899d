// Indexes that stay right: edits of indexes another engine wrote, two
// processes writing at once, failed index writes, tag flags.
#include "ChildProcess.h"
#include "IndexCheck.h"
#include "XbaseTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <csignal>
#include <random>
#include <sys/resource.h>

using namespace xbase;
using namespace xbase_test;

namespace {

QByteArray nsxMark(const QString& nsx)
{
    return ReadFile(nsx).mid(1020, 4);
}

// A text of n characters from a small alphabet, so that keys share prefixes.
QString similarText(std::mt19937& rng, int n)
{
    static const char letters[] = "AAAABBBCCDEF 0123";
    std::uniform_int_distribution<int> pick(0, int(sizeof letters) - 2);
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += letters[pick(rng)];
    return QString::fromLatin1(b);
}

struct PackedCase {
    const char* folder;
    const char* table;
    const char* fields[2];   // character fields of the keys
};

void PrintTo(const PackedCase& c, std::ostream* os)
{
    *os << c.folder;
}

class PackedByAnotherEngine : public ::testing::TestWithParam<PackedCase> {};

} // namespace

// The reference tables' tags were built by another engine (in the key order
// of this engine) after the data:
// full leaves whose first key shares bytes with the key above them.  Our
// edits must split such pages rather than overflow them, and every tag must
// still match the records.
TEST_P(PackedByAnotherEngine, EditsKeepEveryTagRight)
{
    const PackedCase& c = GetParam();
    QTemporaryDir dir;
    copyTable(c.folder, dir.path());
    const QString path = dir.path() + "/" + c.table + ".DBF";
    std::mt19937 rng(23);
    {
        Table t;
        t.open(path, { false, false, {} });
        NsxIndex idx(t);
        ASSERT_GE(idx.tagCount(), 2);
        const quint32 start = t.recCount();
        for (int op = 0; op < 900; ++op) {
            std::uniform_int_distribution<quint32> any(1, t.recCount());
            const int kind = op % 9;
            if (kind == 0) {
                t.append();
                for (const char* f : c.fields)
                    t.setString(f, similarText(rng, t.fieldWidth(t.fieldNum(f) - 1)));
                t.post();
            } else if (kind == 8) {
                t.go(any(rng));
                t.deleted() ? t.recall() : t.deleteRecord();
            } else {
                // A key near existing ones: another record's value, changed a little.
                const char* field = c.fields[kind % 2];
                t.go(any(rng));
                QString v = t.getString(field);
                v[int(rng() % quint32(v.size()))] = similarText(rng, 1)[0];
                t.go(any(rng) % start + 1);
                t.edit();
                t.setString(field, v);
                t.post();
            }
            if (op % 300 == 299) {
                ASSERT_EQ(indexDisagreement(t), QString()) << "after " << op + 1 << " operations";
            }
        }
        ASSERT_EQ(indexDisagreement(t), QString());
    }
    // Every page reads back within its size, and the session ended cleanly.
    auto f = NsxFile::open(dir.path() + "/" + c.table + ".NSX", true, false);
    for (int i = 0; i < f->tagCount(); ++i)
        EXPECT_NO_THROW(f->verify(i));
    EXPECT_EQ(f->uncleanSessions(), 0);
}

INSTANTIATE_TEST_SUITE_P(Reference, PackedByAnotherEngine,
                         ::testing::Values(PackedCase { "clientes_sx", "CLIENTES", { "CODIGO", "NOMBRE" } },
                                           PackedCase { "big_sx", "BIG", { "CODIGO", "NOMBRE" } }),
                         [](const auto& info) { return std::string(info.param.folder); });

TEST(IndexIntegrity, TagsWithAConditionAreWrittenAsPlainTags)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/F.DBF";
    Table::create(path, { { "CODIGO", 'C', 6, 0 }, { "IMPORTE", 'N', 8, 2 } });
    Table t;
    t.open(path, { true, false, {} });
    NsxIndex idx(t);
    ASSERT_EQ(idx.indexTag({}, "CARO", "CODIGO", 0, false, "IMPORTE > 100"), 1);
    idx.reindex();
    t.close();
    auto f = NsxFile::open(dir.path() + "/F.NSX", true, false);
    const NsxTagInfo info = f->tagInfo(0);
    EXPECT_EQ(info.condition, "IMPORTE > 100");
    EXPECT_EQ(int(info.flags), 0);
    EXPECT_EQ(int(ReadFile(dir.path() + "/F.NSX").at(qsizetype(info.headerPage) + 1)), 0);
}

// A key that is not where the record's old value says is a damaged index:
// the post fails and changes nothing (the record keeps its old bytes, the
// edit goes on until cancelled), the mark stays, and the next open rebuilds.
TEST(IndexIntegrity, KeyMissingFromATagFailsThePostAndIsRepairedAtTheNextOpen)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/M.DBF";
    const QString nsx = dir.path() + "/M.NSX";
    Table::create(path, { { "CODIGO", 'C', 6, 0 } });
    {
        Table t;
        t.open(path, { false, false, {} });
        NsxIndex idx(t);
        for (int i = 0; i < 20; ++i) {
            t.append();
            t.setString("CODIGO", QStringLiteral("C%1").arg(i));
            t.post();
        }
        ASSERT_EQ(idx.indexTag({}, "COD", "CODIGO", 0, false, {}), 1);
        {
            auto other = NsxFile::open(nsx, false, true);
            ASSERT_TRUE(other->removeKey(0, QByteArray("C4    "), 5));
            other->endSession();
        }
        t.go(5);
        t.edit();
        t.setString("CODIGO", "X");
        EXPECT_THROW(t.post(), talvex::EMessageAbort);
        EXPECT_EQ(t.state(), Table::State::Edit);
        Table second;
        second.open(path, { false, false, {} });
        second.go(5);
        EXPECT_EQ(second.getString("CODIGO").trimmed(), "C4");
        EXPECT_THROW(second.edit(), talvex::EMessageAbort); // still being edited
        t.cancel();
        EXPECT_EQ(t.getString("CODIGO").trimmed(), "C4");
        // Not locked any more: another table on the file can edit it.
        EXPECT_NO_THROW(second.edit());
        second.cancel();
    }
    EXPECT_EQ(nsxMark(nsx).left(3), "TVX");
    Table t;
    t.open(path, { false, false, {} });
    NsxIndex idx(t);
    EXPECT_EQ(nsxMark(nsx), QByteArray(4, '\0'));
    EXPECT_EQ(indexDisagreement(t), QString());
}

// The index file cannot grow (a full disk): the post that needs a new page
// fails with the write error instead of losing the keys silently.
TEST(IndexIntegrity, FailedIndexWriteFailsThePost)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/W.DBF";
    const QString nsx = dir.path() + "/W.NSX";
    Table::create(path, { { "TEXTO", 'C', 120, 0 } });
    std::mt19937 rng(5);
    {
        Table t;
        t.open(path, { true, false, {} });
        for (int i = 0; i < 40; ++i) {
            t.append();
            t.setString("TEXTO", similarText(rng, 120));
            t.post();
        }
        NsxIndex idx(t);
        idx.indexTag({}, "A", "TEXTO", 0, false, {});
        idx.indexTag({}, "B", "UPPER(TEXTO)", 0, true, {});
        idx.indexTag({}, "C", "TEXTO", 0, true, {});
    }
    const qint64 limit = QFileInfo(nsx).size();
    ASSERT_LT(QFileInfo(path).size(), limit);
    ChildProcess child([&](const ChildProcess::Channel&) {
        std::signal(SIGXFSZ, SIG_IGN);
        Table t;
        t.open(path, { false, false, {} });
        NsxIndex idx(t);
        const rlimit rl { rlim_t(limit), rlim_t(limit) };
        ::setrlimit(RLIMIT_FSIZE, &rl);
        std::mt19937 r(9);
        for (int i = 0; i < 400; ++i) {
            t.go(1 + r() % 40);
            t.edit();
            t.setString("TEXTO", similarText(r, 120));
            try {
                t.post();
            } catch (const talvex::EMessageAbort& e) {
                return e.message().contains("W.NSX") ? 0 : 2;
            }
        }
        return 1;
    });
    ASSERT_EQ(child.wait(), 0);
    EXPECT_EQ(nsxMark(nsx).left(3), "TVX");
    Table t;
    t.open(path, { false, false, {} });
    NsxIndex idx(t);
    EXPECT_EQ(indexDisagreement(t), QString());
}

// Two processes append, change keys and delete in one shared table at once;
// afterwards every tag holds exactly the keys of the records.
TEST(IndexIntegrity, TwoProcessesWritingTogetherLeaveEveryTagRight)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/C.DBF";
    Table::create(path, { { "CODIGO", 'C', 8, 0 }, { "NOMBRE", 'C', 20, 0 }, { "IMPORTE", 'N', 6, 0 } });
    {
        Table t;
        t.open(path, { true, false, {} });
        for (int i = 0; i < 30; ++i) {
            t.append();
            t.setString("CODIGO", QStringLiteral("I%1").arg(i));
            t.setInteger("IMPORTE", i * 7 % 100);
            t.post();
        }
        NsxIndex idx(t);
        idx.indexTag({}, "COD", "CODIGO", 0, false, {});
        idx.indexTag({}, "NOM", "UPPER(NOMBRE)+CODIGO", 0, false, {});
        idx.indexTag({}, "CARO", "STR(IMPORTE,6)", 0, true, "IMPORTE > 50");
    }
    auto writer = [&](int seed) {
        return [&, seed](const ChildProcess::Channel& ch) {
            std::mt19937 rng { quint32(seed) };
            Table t;
            t.open(path, { false, false, {} });
            NsxIndex idx(t);
            ch.receive(); // start together
            for (int op = 0; op < 2000; ++op) {
                const int kind = int(rng() % 10);
                if (kind < 4) {
                    t.append();
                    t.setString("CODIGO", QStringLiteral("%1-%2").arg(seed).arg(op));
                    t.setString("NOMBRE", similarText(rng, 6));
                    t.setInteger("IMPORTE", rng() % 100);
                    t.post();
                    continue;
                }
                t.go(1 + rng() % t.recCount());
                try {
                    if (kind == 9) {
                        t.deleted() ? t.recall() : t.deleteRecord();
                        continue;
                    }
                    t.edit();
                } catch (const talvex::EMessageAbort&) {
                    continue; // held by the other writer
                }
                t.setString("NOMBRE", similarText(rng, 6));
                t.setInteger("IMPORTE", rng() % 100);
                if (kind == 5)
                    t.setString("CODIGO", QStringLiteral("%1+%2").arg(seed).arg(op));
                t.post();
            }
            return 0;
        };
    };
    ChildProcess a(writer(1));
    ChildProcess b(writer(2));
    a.send('g');
    b.send('g');
    EXPECT_EQ(a.wait(), 0);
    EXPECT_EQ(b.wait(), 0);
    Table t;
    t.open(path, { false, true, {} });
    EXPECT_EQ(indexDisagreement(t), QString());
    EXPECT_EQ(nsxMark(dir.path() + "/C.NSX"), QByteArray(4, '\0'));
}
