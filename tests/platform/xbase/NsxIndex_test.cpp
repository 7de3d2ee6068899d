// The index attached to tables: reference orders through navigation, seeks,
// scopes, maintenance on every change, IndexTag, reindex, two processes.
#include "NsxTestSupport.h"
#include "XbaseTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/Collation.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/KeyExpr.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace xbase;

namespace {

class NsxIndexTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Environment env;
    QJsonObject dump;

    QString folder_;
    QString copyReference(const char* folder, const char* table)
    {
        folder_ = dir.filePath(QString::fromLatin1(folder));
        QDir().mkpath(folder_);
        xbase_test::copyTable(QString::fromLatin1(folder), folder_);
        dump = nsxtest::loadDump(nsxtest::oracleDir(QString::fromLatin1(folder)) + "/" + table + ".json");
        return folder_ + "/" + table + ".DBF";
    }
    void open(Table& t, const QString& path, bool exclusive = true, const QByteArray& password = {})
    {
        t.setEnvironment(&env);
        t.open(path, {exclusive, false, password});
    }
    std::vector<quint32> dumpOrder(const QString& tag, bool skipDeleted = false)
    {
        std::vector<bool> deleted(1);
        for (const QJsonValue& r : dump["records"].toArray())
            deleted.push_back(r.toObject()["deleted"].toBool());
        std::vector<quint32> out;
        for (const QJsonValue& jt : dump["tags"].toArray())
            if (jt.toObject()["name"].toString() == tag)
                for (const QJsonValue& v : jt.toObject()["order"].toArray())
                    if (!skipDeleted || !deleted[size_t(v.toInt())])
                        out.push_back(quint32(v.toInt()));
        return out;
    }
    std::vector<QByteArray> dumpKeys(const QString& tag)
    {
        std::vector<QByteArray> out;
        for (const QJsonValue& jt : dump["tags"].toArray())
            if (jt.toObject()["name"].toString() == tag)
                for (const QJsonValue& v : jt.toObject()["keys"].toArray())
                    out.push_back(talvex::Cp1252::encode(v.toString()));
        return out;
    }
    static std::vector<quint32> walk(Table& t)
    {
        std::vector<quint32> out;
        for (t.first(); !t.eof(); t.next())
            out.push_back(t.recNo());
        return out;
    }
    static std::vector<quint32> walkBack(Table& t)
    {
        std::vector<quint32> out;
        for (t.last(); !t.eof() && !t.bof(); t.prior())
            out.push_back(t.recNo());
        std::reverse(out.begin(), out.end());
        return out;
    }
    // The order every tag must have: keys of the records as they are now.
    static std::vector<quint32> expectedOrder(Table& t, NsxIndex& idx, int order)
    {
        NsxIndex::TagDef def = idx.indexDefs()[order - 1];
        std::vector<NsxEntry> entries;
        KeyExpr expr(def.expression, t);
        for (quint32 r = 1; r <= t.recCount(); ++r) {
            const RecordBuffer rb(t.fields(), t.recordBytes(r), r);
            entries.push_back({expr.key(rb), r});
        }
        NsxFile::sortEntries(entries, quint16(expr.keyType()));
        std::vector<quint32> out;
        for (const NsxEntry& e : entries)
            out.push_back(e.recNo);
        return out;
    }
};

TEST_F(NsxIndexTest, NavigatesReferenceTablesInDumpedOrder)
{
    for (const auto& [folder, table] : {std::pair{"clientes", "CLIENTES"}, std::pair{"clientes_sx", "CLIENTES"},
                                       std::pair{"presupue", "PRESUPUE"}, std::pair{"clientes_enc", "CLIENTES"}}) {
        SCOPED_TRACE(folder);
        const QString path = copyReference(folder, table);
        Table t;
        // The reference table's password, as the tests of the table use it.
        open(t, path, false, std::string(folder) == "clientes_enc" ? QByteArray("pintuver") : QByteArray());
        NsxIndex idx(t);
        ASSERT_TRUE(idx.isOpen());
        const QJsonArray tags = dump["tags"].toArray();
        ASSERT_EQ(idx.tagCount(), tags.size());
        for (int i = 0; i < tags.size(); ++i) {
            const QString name = tags[i].toObject()["name"].toString();
            EXPECT_EQ(idx.indexDefs()[i].name, name);
            EXPECT_EQ(idx.indexDefs()[i].expression, tags[i].toObject()["expr"].toString());
            idx.setIndexName(name);
            EXPECT_EQ(idx.indexOrd(), i + 1);
            EXPECT_EQ(idx.indexKey(), tags[i].toObject()["expr"].toString());
            env.deleted = false;
            EXPECT_EQ(walk(t), dumpOrder(name));
            EXPECT_EQ(walkBack(t), dumpOrder(name));
            env.deleted = true;
            EXPECT_EQ(walk(t), dumpOrder(name, true));
            // KeyData of the current record is the dumped key.
            env.deleted = false;
            t.first();
            t.next();
            EXPECT_EQ(idx.keyBytes(), dumpKeys(name)[1]);
        }
        idx.setIndexName("");
        EXPECT_EQ(idx.indexOrd(), 0);
        t.first();
        EXPECT_EQ(t.recNo(), 1u);
        if (std::string(folder) == "clientes_enc") {
            // Rebuilt from deciphered records, in our own key order.
            idx.reindex();
            for (int o = 1; o <= idx.tagCount(); ++o) {
                idx.setOrder(o);
                EXPECT_EQ(walk(t), expectedOrder(t, idx, o));
            }
        }
    }
}

TEST_F(NsxIndexTest, SeeksWithSoftSeekAndExactSettings)
{
    const QString path = copyReference("clientes_sx", "CLIENTES");
    Table t;
    open(t, path);
    NsxIndex idx(t);
    idx.setIndexName("COD");
    const std::vector<quint32> order = dumpOrder("COD");
    const std::vector<QByteArray> keys = dumpKeys("COD");
    auto firstWithPrefix = [&](const QByteArray& p) -> qint64 {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i].startsWith(p))
                return qint64(order[i]);
        return -1;
    };
    for (size_t i = 0; i < keys.size(); i += 7) {
        const QByteArray k = keys[i];
        ASSERT_TRUE(idx.seekBytes(k)) << k.constData();
        EXPECT_EQ(qint64(t.recNo()), firstWithPrefix(k));
        ASSERT_TRUE(idx.seekBytes(k.left(3)));
        EXPECT_EQ(qint64(t.recNo()), firstWithPrefix(k.left(3)));
    }
    // Not found: end of file, or the next greater key with soft seek.
    const QByteArray missing = "C00080A";
    EXPECT_FALSE(idx.seekBytes(missing));
    EXPECT_TRUE(t.eof());
    env.softSeek = true;
    EXPECT_FALSE(idx.seekBytes(missing));
    ASSERT_FALSE(t.eof());
    const auto after = std::find_if(keys.begin(), keys.end(), [&](const QByteArray& k) {
        return Collation::compare(k.left(missing.size()), missing) > 0;
    });
    EXPECT_EQ(t.recNo(), order[size_t(after - keys.begin())]);
    env.softSeek = false;
    // Exact: a prefix no longer matches, the whole padded key does.
    env.exact = true;
    EXPECT_FALSE(idx.seek("C0008"));
    EXPECT_TRUE(idx.seek("C00080"));
    EXPECT_EQ(qint64(t.recNo()), firstWithPrefix("C00080   "));
    env.exact = false;
}

TEST_F(NsxIndexTest, ScopesLimitNavigationByKeyPrefix)
{
    const QString path = copyReference("presupue", "PRESUPUE");
    Table t;
    open(t, path);
    NsxIndex idx(t);
    idx.setIndexName("NUM");
    const std::vector<quint32> order = dumpOrder("NUM");
    const std::vector<QByteArray> keys = dumpKeys("NUM");
    struct Case {
        QByteArray low, high;
    };
    const QByteArray some = keys[700].left(10);
    const Case cases[] = {
        {some, {}},
        {keys[100].left(4), keys[900].left(6)},
        {keys[0], keys[0]},
        {"zzzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low.constData());
        idx.setScope(QString::fromLatin1(c.low), QString::fromLatin1(c.high));
        EXPECT_EQ(idx.getScope(0), QString::fromLatin1(c.low));
        const QByteArray high = c.high.isEmpty() ? c.low : c.high;
        std::vector<quint32> want;
        for (size_t i = 0; i < keys.size(); ++i)
            if (Collation::compare(keys[i].left(c.low.size()), c.low) >= 0
                && Collation::compare(keys[i].left(high.size()), high) <= 0)
                want.push_back(order[i]);
        EXPECT_EQ(walk(t), want);
        EXPECT_EQ(walkBack(t), want);
    }
    idx.clearScope();
    EXPECT_EQ(walk(t).size(), order.size());
}

TEST_F(NsxIndexTest, EveryChangeKeepsEveryTagInOrder)
{
    const QString path = copyReference("clientes_sx", "CLIENTES");
    Table t;
    open(t, path);
    NsxIndex idx(t);
    env.deleted = false;
    // Append, edit keys, delete, recall.
    for (int i = 0; i < 40; ++i) {
        t.append();
        t.setString("CODIGO", QStringLiteral("N%1").arg(i * 37 % 40));
        t.setString("NOMBRE", QStringLiteral("nombre ñ %1").arg(i));
        t.setString("CIFNIF", QStringLiteral("X%1").arg(i % 3));
        t.post();
    }
    for (quint32 r = 5; r <= 300; r += 11) {
        t.go(r);
        t.edit();
        t.setString("NOMBRE", QStringLiteral("Álvaro %1").arg(r));
        t.setString("CODIGO", QStringLiteral("a%1").arg(r % 13));
        t.post();
    }
    for (quint32 r = 3; r <= 300; r += 17) {
        t.go(r);
        t.deleteRecord();
    }
    t.go(3);
    t.recall();
    for (int o = 1; o <= idx.tagCount(); ++o) {
        SCOPED_TRACE(o);
        idx.setOrder(o);
        EXPECT_EQ(walk(t), expectedOrder(t, idx, o));
    }
    // Seen the same after closing and opening again.
    t.close();
    Table again;
    open(again, path, false);
    NsxIndex idx2(again);
    for (int o = 1; o <= idx2.tagCount(); ++o) {
        idx2.setOrder(o);
        EXPECT_EQ(walk(again), expectedOrder(again, idx2, o));
    }
}

// A seek that lands on the current record of a table open alone takes its
// bytes from memory: they are the record as it was last appended, edited,
// deleted or recalled, whatever the seek does next (a deleted record skipped,
// a filter applied).
TEST_F(NsxIndexTest, SeekOntoTheCurrentRecordSeesItsLastChange)
{
    const QString path = copyReference("clientes_sx", "CLIENTES");
    Table t;
    open(t, path);
    NsxIndex idx(t);
    idx.setIndexName("COD");
    env.deleted = true;
    t.append();
    t.setString("CODIGO", "QQ1");
    t.setString("NOMBRE", "primero");
    t.post();
    const quint32 first = t.recNo();
    ASSERT_TRUE(idx.seek("QQ1"));
    EXPECT_EQ(t.recNo(), first);
    EXPECT_EQ(t.getString("NOMBRE").trimmed(), "primero");
    t.edit();
    t.setString("NOMBRE", "cambiado");
    t.post();
    ASSERT_TRUE(idx.seek("QQ1"));
    EXPECT_EQ(t.getString("NOMBRE").trimmed(), "cambiado");
    t.append();
    t.setString("CODIGO", "QQ1");
    t.setString("NOMBRE", "segundo");
    t.post();
    const quint32 second = t.recNo();
    t.go(first);
    t.deleteRecord(); // moves on (to the next record in key order: the second)
    t.go(first);
    ASSERT_TRUE(idx.seek("QQ1")); // the first is deleted: the second is found
    EXPECT_EQ(t.recNo(), second);
    EXPECT_EQ(t.getString("NOMBRE").trimmed(), "segundo");
    t.go(first);
    t.recall();
    ASSERT_TRUE(idx.seek("QQ1"));
    EXPECT_EQ(t.recNo(), first);
    idx.setQuery("NOMBRE = 'segundo'");
    t.go(first);
    ASSERT_TRUE(idx.seek("QQ1"));
    EXPECT_EQ(t.recNo(), second);
    idx.setQuery("");
    env.deleted = false;
}

// After its key changed, Next and Prior go on from the record's new place.
TEST_F(NsxIndexTest, NavigationGoesOnFromTheEditedKey)
{
    const QString path = copyReference("clientes_sx", "CLIENTES");
    Table t;
    open(t, path);
    NsxIndex idx(t);
    idx.setIndexName("COD");
    t.first();
    t.next();
    const quint32 moved = t.recNo();
    t.edit();
    t.setString("CODIGO", "ZZZZZZZZZ");
    t.post();
    const std::vector<quint32> order = expectedOrder(t, idx, 1);
    const auto at = std::find(order.begin(), order.end(), moved);
    ASSERT_NE(at, order.end());
    t.next();
    if (at + 1 == order.end())
        EXPECT_TRUE(t.eof());
    else
        EXPECT_EQ(t.recNo(), *(at + 1));
    t.go(moved);
    t.prior();
    EXPECT_EQ(t.recNo(), *(at - 1));
}

TEST_F(NsxIndexTest, IndexTagBuildsTagsWithConditionsAndReportsProgress)
{
    const QString path = dir.filePath("T.DBF");
    Table::create(path, {{"CODIGO", 'C', 13, 0}, {"NOMBRE", 'C', 40, 0}, {"VERSION", 'N', 2, 0}, {"FECHA", 'D', 8, 0}});
    Table t;
    open(t, path);
    for (int i = 0; i < 500; ++i) {
        t.append();
        t.setString("CODIGO", QStringLiteral("P%1").arg((i * 7919) % 500, 5, 10, QLatin1Char('0')));
        t.setString("NOMBRE", QStringLiteral("perfil %1").arg(i % 50));
        t.setNumber("VERSION", i % 4);
        if (i % 5)
            t.setDate("FECHA", QDate(2024, 1, 1).addDays(i));
        t.post();
    }
    NsxIndex idx(t);
    EXPECT_FALSE(idx.isOpen());
    std::vector<int> progress;
    EXPECT_EQ(idx.indexTag("", "COD", "CODIGO", 0, false, "", [&](int p) { progress.push_back(p); }), 1);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(t.headerFlags() & 1);
    EXPECT_EQ(idx.indexTag("", "NOM", "UPPER(NOMBRE)+STR(VERSION,2)", 0, false, ""), 2);
    EXPECT_EQ(idx.indexTag("", "FEC", "DTOS(FECHA)+CODIGO", 0, false, "!EMPTY(FECHA) .AND. VERSION>=2"), 3);
    // Refused definitions: result 0 and the reason.
    EXPECT_EQ(idx.indexTag("", "BAD", "UPPER(NOMBRX)", 0, false, ""), 0);
    EXPECT_TRUE(idx.lastError().contains("NOMBRX"));
    EXPECT_EQ(idx.indexTag("", "BAD", "CODIGO", 0, false, "VERSION >"), 0);
    EXPECT_EQ(idx.tagCount(), 3);

    const QVector<NsxIndex::TagDef> defs = idx.indexDefs();
    EXPECT_EQ(defs[2].condition, "!EMPTY(FECHA) .AND. VERSION>=2");
    idx.setIndexName("FEC");
    const std::vector<quint32> fec = walk(t);
    EXPECT_EQ(fec.size(), size_t(std::count_if(fec.begin(), fec.end(), [](quint32) { return true; })));
    for (quint32 r : fec) {
        t.go(r);
        EXPECT_FALSE(t.isBlank(3));
        EXPECT_GE(t.getNumber("VERSION"), 2);
    }
    EXPECT_EQ(fec.size(), 200u); // versions 2 and 3 with a date: 250 - 50
    // A change that moves a record out of the condition takes its key out.
    t.go(fec.front());
    t.edit();
    t.setNumber("VERSION", 0);
    t.post();
    EXPECT_EQ(walk(t).size(), 199u);

    // A unique tag keeps the first record of each key.
    EXPECT_EQ(idx.indexTag("", "UNI", "STR(VERSION,1)", 1, false, ""), 4);
    idx.setIndexName("UNI");
    std::map<int, quint32> firstOfVersion;
    for (quint32 r = t.recCount(); r >= 1; --r) {
        t.go(r);
        firstOfVersion[int(t.getNumber("VERSION"))] = r;
    }
    std::vector<quint32> want;
    for (const auto& [v, r] : firstOfVersion)
        want.push_back(r);
    EXPECT_EQ(walk(t), want);

    idx.setIndexName("COD");
    EXPECT_EQ(walk(t), expectedOrder(t, idx, 1));
    // Reindex swaps in a new file and keeps the selected tag; each tag is a
    // step of the progress ending with 100.
    progress.clear();
    idx.reindex([&](int p) { progress.push_back(p); });
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 100), 4);
    EXPECT_EQ(idx.indexName(), "COD");
    EXPECT_EQ(walk(t), expectedOrder(t, idx, 1));
    EXPECT_EQ(QDir(dir.path()).entryList({"TMP_*"}).size(), 0);
}

TEST_F(NsxIndexTest, RefusesIndexNamingMissingFieldOrDamaged)
{
    const QString path = copyReference("clientes_sx", "CLIENTES");
    QByteArray nsx = xbase_test::ReadFile((folder_ + "/CLIENTES.NSX"));
    const QByteArray good = nsx;
    nsx.replace(1024 + 14, 6, "CODIGX");
    xbase_test::writeFile((folder_ + "/CLIENTES.NSX"), nsx);
    Table t;
    open(t, path);
    try {
        NsxIndex idx(t);
        FAIL() << "opened";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_TRUE(e.message().contains("CODIGX"));
        EXPECT_TRUE(e.message().contains("regenerar"));
    }
    // A damaged root page.
    nsx = good;
    nsx[16384] = char(9);
    xbase_test::writeFile((folder_ + "/CLIENTES.NSX"), nsx);
    NsxIndex idx(t);
    idx.setIndexName("COD");
    try {
        t.first();
        FAIL() << "walked a damaged page";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_TRUE(e.message().contains("regenerar"));
    }
    // Reindexing rebuilds from the records.
    idx.reindex();
    EXPECT_EQ(walk(t), dumpOrder("COD"));
}

TEST_F(NsxIndexTest, PackAndZapRebuildTheIndexThroughNewFiles)
{
    const QString path = copyReference("clientes_sx", "CLIENTES");
    Table t;
    open(t, path);
    NsxIndex idx(t);
    idx.setIndexName("NOM");
    quint32 live = 0;
    for (quint32 r = 1; r <= t.recCount(); ++r)
        live += t.recordBytes(r)[0] != '*';
    t.pack();
    EXPECT_EQ(t.recCount(), live);
    EXPECT_EQ(idx.indexName(), "NOM");
    EXPECT_EQ(walk(t), expectedOrder(t, idx, 2));
    idx.setIndexName("CIF");
    EXPECT_EQ(walk(t), expectedOrder(t, idx, 3));
    EXPECT_EQ(QDir(folder_).entryList({"TMP_*"}).size(), 0);
    t.zap();
    EXPECT_EQ(idx.tagCount(), 3);
    EXPECT_TRUE(walk(t).empty());
    t.append();
    t.setString("CODIGO", "X");
    t.post();
    idx.setIndexName("COD");
    EXPECT_TRUE(idx.seek("X"));
    EXPECT_EQ(t.recNo(), 1u);
}

// Another process appends and changes keys; this one sees it at its next
// navigation through the index header's change counter.
// A pack counts the index's session before the records move, and the new
// index takes the old one's name before that session ends: a kill at any
// moment leaves under the index's name either the old file marked unclean
// (rebuilt by the next opener) or the complete new one. Ending the old
// session first left, for a moment, a stale index with no mark.
TEST_F(NsxIndexTest, PackEndsTheOldIndexSessionOnlyOnceTheNewIndexHasItsName)
{
    const QString path = copyReference("clientes_sx", "CLIENTES");
    const QString nsx = QDir(folder_).filePath("CLIENTES.NSX");
    Table t;
    open(t, path);
    NsxIndex idx(t);
    idx.setIndexName("NOM");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(nsx).constData(), &st), 0);
    const ino_t oldFile = st.st_ino;
    // Each write to the index's name: the mark's place, and whether the name
    // still held the old file then.
    struct Write {
        bool mark;
        bool oldFileNamed;
    };
    std::vector<Write> writes;
    int tmpWrites = 0;
    const WriteFault previous = setWriteFault([&](const QString& p, qint64 offset, qint64) {
        if (p.contains(QLatin1String("TMP_"))) {
            ++tmpWrites;
        } else if (p == nsx) {
            struct stat now {};
            ::stat(QFile::encodeName(nsx).constData(), &now);
            writes.push_back({offset == 1020, now.st_ino == oldFile});
        }
        return 0;
    });
    t.pack();
    setWriteFault(previous);
    ASSERT_GT(tmpWrites, 0);
    ASSERT_FALSE(writes.empty());
    EXPECT_TRUE(writes.front().mark && writes.front().oldFileNamed) << "the session is counted before the records move";
    for (size_t i = 1; i < writes.size(); ++i)
        EXPECT_FALSE(writes[i].mark && writes[i].oldFileNamed) << "write " << i << " ends the old session under its name";
    ASSERT_EQ(::stat(QFile::encodeName(nsx).constData(), &st), 0);
    EXPECT_NE(st.st_ino, oldFile);
    EXPECT_EQ(walk(t), expectedOrder(t, idx, 2));
    EXPECT_EQ(xbase_test::ReadFile(nsx).mid(1020, 4), QByteArray(4, 0));
}

TEST_F(NsxIndexTest, SecondProcessChangesAreSeenAtNextNavigation)
{
    const QString path = copyReference("clientes_sx", "CLIENTES");
    Table t;
    open(t, path, false);
    NsxIndex idx(t);
    idx.setIndexName("COD");
    EXPECT_FALSE(idx.seek("ZZ0"));
    const size_t before = walk(t).size();
    const quint16 version = NsxFile::open((folder_ + "/CLIENTES.NSX"), true, false)->version();

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int rc = 0;
        try {
            Environment e;
            Table c;
            c.setEnvironment(&e);
            c.open(path, {false, false, {}});
            NsxIndex ci(c);
            for (int i = 0; i < 25; ++i) {
                c.append();
                c.setString("CODIGO", QStringLiteral("ZZ%1").arg(i, 3, 10, QLatin1Char('0')));
                c.post();
            }
            c.go(1);
            c.edit();
            c.setString("CODIGO", QStringLiteral("ZZA"));
            c.post();
            c.close();
        } catch (...) {
            rc = 1;
        }
        ::_exit(rc);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    EXPECT_NE(NsxFile::open((folder_ + "/CLIENTES.NSX"), true, false)->version(), version);
    EXPECT_TRUE(idx.seek("ZZ0"));
    EXPECT_EQ(t.recNo(), 301u);
    EXPECT_TRUE(idx.seek("ZZA"));
    EXPECT_EQ(t.recNo(), 1u);
    EXPECT_EQ(walk(t).size(), before + 25);
    EXPECT_EQ(walk(t), expectedOrder(t, idx, 1));
}

// Keys compare at their first differing byte, by its rank, wherever it lies
// (the bytes are looked at several at a time): a later difference of the
// other sign, and the bytes' own order where it is not the ranks', never
// decide.
TEST(Collation, ComparesAtTheFirstDifferingByteWherever)
{
    const unsigned char* w = Collation::weights();
    // Two bytes whose ranks are in the other order than their values.
    unsigned char lo = 0, hi = 0;
    for (int a = 1; a < 256 && !lo; ++a)
        for (int b = a + 1; b < 256; ++b)
            if (w[a] > w[b]) {
                lo = static_cast<unsigned char>(a);
                hi = static_cast<unsigned char>(b);
                break;
            }
    ASSERT_NE(lo, 0) << "every rank follows the byte's value";
    for (size_t n = 1; n <= 24; ++n) {
        for (size_t at = 0; at < n; ++at) {
            std::vector<unsigned char> a(n, 'M'), b(n, 'M');
            a[at] = lo; // above b by rank, below it by value
            b[at] = hi;
            if (at + 1 < n) {
                a[n - 1] = 'A'; // a later difference the other way
                b[n - 1] = 'Z';
            }
            SCOPED_TRACE(testing::Message() << "length " << n << ", first difference at " << at);
            EXPECT_GT(Collation::compare(a.data(), b.data(), n), 0);
            EXPECT_LT(Collation::compare(b.data(), a.data(), n), 0);
            EXPECT_EQ(Collation::compare(a.data(), a.data(), n), 0);
            // Within the first at bytes they are equal.
            EXPECT_EQ(Collation::compare(a.data(), b.data(), at), 0);
        }
    }
}

} // namespace
