// Descending tags as the independent engine stores them (docs/xbase-index.md,
// "Descending tags"): the tree of the ascending tag of the same key with the
// header's descending word set, walked from its last entry back.  Such a tag
// is read in that order (navigation, seeks, scopes), kept through edits,
// appends and deletions, checked after an unclean session, rebuilt to the
// same bytes and dumped in that order; a tag we build is that tree, byte for
// byte.
#include "IndexCheck.h"
#include "NsxTestSupport.h"
#include "XbaseTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/base/ProgramLog.h"
#include "platform/xbase/KeyExpr.h"
#include "platform/xbase/NsxDump.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/TableDump.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace xbase;

namespace descending_test {

using Recs = std::vector<quint32>;

// The table of docs/xbase-index.md, "Descending tags" (CODIGO C 4):
//   record  1    2    3    4    5    6    7    8
//   CODIGO  B20  A10  C30  B20  A15  C30  B25  A10
// COD (CODIGO, descending): C30 6, C30 3, B25 7, B20 4, B20 1, A15 5, A10 8, A10 2.
// CODU (CODIGO, unique, descending): C30 3, B25 7, B20 1, A15 5, A10 2.
const char* const kCodes[] = {"B20", "A10", "C30", "B20", "A15", "C30", "B25", "A10"};
const Recs kCodOrder = {6, 3, 7, 4, 1, 5, 8, 2};
const Recs kCoduOrder = {3, 7, 1, 5, 2};

QByteArray readAll(const QString& path)
{
    return xbase_test::ReadFile(path);
}

// Header words 12 (descending) of every tag set to 1: the bytes the
// independent engine writes for the descending tag of each.
void markDescending(const QString& nsx)
{
    std::vector<quint32> headers;
    {
        auto f = NsxFile::open(nsx, true, false);
        for (int i = 0; i < f->tagCount(); ++i)
            headers.push_back(f->tagInfo(i).headerPage);
    }
    QByteArray bytes = readAll(nsx);
    for (quint32 h : headers) {
        bytes[qsizetype(h) + 12] = '\x01';
        bytes[qsizetype(h) + 13] = '\0';
    }
    xbase_test::writeFile(nsx, bytes);
}

void createTable(const QString& path)
{
    Table::create(path, {{"CODIGO", 'C', 4, 0}});
    Table t;
    t.open(path, {true, false, {}});
    for (const char* code : kCodes) {
        t.append();
        t.setString("CODIGO", QString::fromLatin1(code));
        t.post();
    }
}

// COD and CODU built as ascending tags.
void buildAscending(const QString& path)
{
    Table t;
    t.open(path, {true, false, {}});
    NsxIndex idx(t);
    ASSERT_EQ(idx.indexTag({}, "COD", "CODIGO", 0, false, {}), 1);
    ASSERT_EQ(idx.indexTag({}, "CODU", "CODIGO", 1, false, {}), 2);
}

Recs walk(Table& t)
{
    Recs out;
    for (t.first(); !t.eof(); t.next())
        out.push_back(t.recNo());
    return out;
}

Recs walkBack(Table& t)
{
    Recs out;
    for (t.last(); !t.bof() && !t.eof(); t.prior())
        out.push_back(t.recNo());
    std::reverse(out.begin(), out.end());
    return out;
}

// What the tree of each tag must hold for the records as they are now: keys
// in ascending collation order, records ascending among equal keys, the
// lowest record of each key when unique; "" when it does, else the first
// difference.
std::string treeDisagreement(Table& t)
{
    auto f = NsxFile::open(NsxIndex::structuralPath(t.path()), true, false);
    for (int i = 0; i < f->tagCount(); ++i) {
        const NsxTagInfo info = f->tagInfo(i);
        const std::vector<NsxEntry> want = nsxtest::entriesFromRecords(t, info);
        f->verify(i);
        const std::vector<NsxEntry> have = f->walk(i);
        if (have.size() != want.size())
            return info.name.toStdString() + ": " + std::to_string(have.size()) + " entries for "
                   + std::to_string(want.size());
        for (size_t k = 0; k < have.size(); ++k)
            if (have[k].key != want[k].key || have[k].recNo != want[k].recNo)
                return info.name.toStdString() + ": entry " + std::to_string(k) + " is record "
                       + std::to_string(have[k].recNo) + ", " + std::to_string(want[k].recNo) + " belongs";
    }
    return {};
}

// Each tag's name, descending word and root page (the tags here are one
// leaf each), as hex.
std::map<QString, std::string> rootPages(const QString& nsx)
{
    const QByteArray bytes = readAll(nsx);
    auto f = NsxFile::open(nsx, true, false);
    std::map<QString, std::string> out;
    for (int i = 0; i < f->tagCount(); ++i) {
        const NsxTagInfo info = f->tagInfo(i);
        out[info.name] = (info.descending ? "descending " : "ascending ")
                         + bytes.mid(qsizetype(info.rootPage), NsxFile::kPageSize).toHex().toStdString();
    }
    return out;
}

class LogLines : public talvex::LogSink {
public:
    void write(const QString& line) override { lines << line; }
    QStringList lines;
};

class DescendingTags : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Environment env;
    QString path() const { return dir.filePath("DESC.DBF"); }
    QString nsx() const { return NsxIndex::structuralPath(path()); }
    // The table with COD and CODU as the independent engine writes them.
    void makeEngineFile()
    {
        createTable(path());
        buildAscending(path());
        markDescending(nsx());
    }
    void open(Table& t, bool exclusive)
    {
        t.setEnvironment(&env);
        t.open(path(), {exclusive, false, {}});
    }
};

} // namespace descending_test

using namespace descending_test;

// Navigation both ways, in the tag's order and within scopes of the tag's
// order (low is the greater key).
TEST_F(DescendingTags, WalkTheEnginesTagsInTheDocumentedOrder)
{
    makeEngineFile();
    Table t;
    open(t, false);
    NsxIndex idx(t);
    idx.setIndexName("COD");
    EXPECT_EQ(walk(t), kCodOrder);
    EXPECT_EQ(walkBack(t), kCodOrder);
    idx.setIndexName("CODU");
    EXPECT_EQ(walk(t), kCoduOrder);
    EXPECT_EQ(walkBack(t), kCoduOrder);

    struct ScopeCase {
        const char* tag;
        const char* low;
        const char* high;
        Recs want;
    };
    const ScopeCase scopes[] = {
        {"COD", "B", "", {7, 4, 1}},
        {"COD", "C", "B", {6, 3, 7, 4, 1}},
        {"COD", "B2", "A1", {7, 4, 1, 5, 8, 2}},
        {"COD", "B20", "", {4, 1}},
        {"COD", "A", "C", {}},
        {"CODU", "B", "", {7, 1}},
        {"CODU", "C", "B", {3, 7, 1}},
        {"CODU", "A1", "", {5, 2}},
    };
    for (const ScopeCase& c : scopes) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.low + ".." + c.high);
        idx.setIndexName(c.tag);
        idx.setScope(QString::fromLatin1(c.low), QString::fromLatin1(c.high));
        EXPECT_EQ(walk(t), c.want);
        EXPECT_EQ(walkBack(t), c.want);
        idx.clearScope();
    }
}

// A seek lands on the first entry in the tag's order whose key, cut to the
// value's length, is not above the value: found when it starts with the
// value; otherwise end of file, or that entry with soft seek on.
TEST_F(DescendingTags, SeeksFindTheFirstEntryInTheTagsOrder)
{
    makeEngineFile();
    Table t;
    open(t, false);
    NsxIndex idx(t);
    struct SeekCase {
        const char* value;
        bool exact;
        bool soft;
        bool found;
        quint32 cod;   // 0: end of file
        quint32 codu;
    };
    const SeekCase cases[] = {
        {"B20", false, false, true, 4, 1},
        {"A10", false, false, true, 8, 2},
        {"C30", false, false, true, 6, 3},
        {"B", false, false, true, 7, 7},
        {"A1", false, false, true, 5, 5},
        {"B22", false, false, false, 0, 0},
        {"B22", false, true, false, 4, 1},
        {"D", false, false, false, 0, 0},
        {"D", false, true, false, 6, 3},
        {"0", false, true, false, 0, 0},
        {"B2", true, false, false, 0, 0},    // "B2  ": below every B
        {"B2", true, true, false, 5, 5},
        {"B20", true, false, true, 4, 1},
    };
    for (const SeekCase& c : cases) {
        for (const char* tag : {"COD", "CODU"}) {
            SCOPED_TRACE(std::string(tag) + " \"" + c.value + "\"" + (c.exact ? " exact" : "") + (c.soft ? " soft" : ""));
            idx.setIndexName(tag);
            env.exact = c.exact;
            env.softSeek = c.soft;
            EXPECT_EQ(idx.seek(QString::fromLatin1(c.value)), c.found);
            const quint32 want = std::string(tag) == "COD" ? c.cod : c.codu;
            if (want == 0) {
                EXPECT_TRUE(t.eof());
            } else {
                ASSERT_FALSE(t.eof());
                EXPECT_EQ(t.recNo(), want);
            }
        }
    }
    env.exact = false;
    env.softSeek = false;
    // Records navigation hides are skipped in the tag's order.
    t.go(4);
    t.deleteRecord();
    env.deleted = true;
    idx.setIndexName("COD");
    EXPECT_TRUE(idx.seek("B20"));
    EXPECT_EQ(t.recNo(), 1u);
    t.next();
    EXPECT_EQ(t.recNo(), 5u);
    // A seek outside the scope fails.
    idx.setScope("C", "");
    EXPECT_FALSE(idx.seek("B20"));
    EXPECT_TRUE(idx.seek("C30"));
    EXPECT_EQ(t.recNo(), 6u);
}

// Edits, appends and deletions on the engine's tags, in a table shared and
// used alone: no "dañado", the trees stay those of the ascending tags of the
// records, navigation walks them backwards, and a reindex gives the same
// trees.
TEST_F(DescendingTags, ChangesKeepTheEnginesTagsAsItKeepsThem)
{
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "alone" : "shared");
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        makeEngineFile();
        {
            Table t;
            open(t, alone);
            NsxIndex idx(t);
            idx.setIndexName("COD");
            auto change = [&](quint32 rec, const char* code) {
                if (rec == 0)
                    t.append();
                else {
                    t.go(rec);
                    t.edit();
                }
                t.setString("CODIGO", QString::fromLatin1(code));
                t.post();
            };
            ASSERT_NO_THROW(change(5, "B22"));   // A15 -> B22
            ASSERT_NO_THROW(change(0, "B20"));   // 9
            ASSERT_NO_THROW(change(1, "A05"));   // B20 -> A05: CODU's B20 goes to 4
            ASSERT_NO_THROW({
                t.go(3);
                t.deleteRecord();
            });
            ASSERT_NO_THROW(change(0, "A10"));   // 10
            // Records 1 A05, 2 A10, 3 C30 (deleted), 4 B20, 5 B22, 6 C30,
            // 7 B25, 8 A10, 9 B20, 10 A10.
            EXPECT_EQ(walk(t), (Recs{6, 3, 7, 5, 9, 4, 10, 8, 2, 1}));
            EXPECT_EQ(walkBack(t), (Recs{6, 3, 7, 5, 9, 4, 10, 8, 2, 1}));
            idx.setIndexName("CODU");
            EXPECT_EQ(walk(t), (Recs{3, 7, 5, 4, 2, 1}));
            EXPECT_TRUE(idx.seek("B20"));
            EXPECT_EQ(t.recNo(), 4u);
        }
        Table t;
        open(t, true);
        EXPECT_EQ(treeDisagreement(t), "");
        const auto kept = rootPages(nsx());
        {
            NsxIndex idx(t);
            idx.reindex();
        }
        // One leaf a tag: the maintained leaves are the built ones.
        EXPECT_EQ(rootPages(nsx()), kept);
    }
}

// A reindex of the engine's file gives its bytes: our descending tags are
// the engine's.
TEST_F(DescendingTags, ReindexGivesTheEnginesBytes)
{
    makeEngineFile();
    const QByteArray engine = readAll(nsx());
    Table t;
    open(t, true);
    {
        NsxIndex idx(t);
        idx.reindex();
    }
    EXPECT_EQ(readAll(nsx()).toHex().toStdString(), engine.toHex().toStdString());
}

// After an unclean session the check of the engine's tags against the
// records agrees: the index is kept as it is, not rebuilt.
TEST_F(DescendingTags, TheCheckAfterAnUncleanSessionAgreesWithTheEnginesTags)
{
    makeEngineFile();
    QByteArray bytes = readAll(nsx());
    bytes.replace(1020, 4, QByteArray("TVX\x01", 4));
    xbase_test::writeFile(nsx(), bytes);
    auto log = std::make_shared<LogLines>();
    auto previous = talvex::ProgramLog::setSink(log);
    {
        Table t;
        open(t, false);
        NsxIndex idx(t);
        idx.setIndexName("COD");
        EXPECT_EQ(walk(t), kCodOrder);
    }
    talvex::ProgramLog::setSink(previous);
    EXPECT_TRUE(log->lines.isEmpty()) << log->lines.join('\n').toStdString();
    EXPECT_EQ(NsxFile::uncleanMarkOf(nsx()), 0);
    EXPECT_EQ(readAll(nsx()).mid(NsxFile::kPageSize), bytes.mid(NsxFile::kPageSize));
}

// A descending tag we build is its ascending twin's tree with the word set:
// two files built alike but for the direction differ in those words alone.
TEST_F(DescendingTags, BuiltTagsAreTheAscendingTwinsTrees)
{
    createTable(path());
    auto build = [&](bool descending) {
        QFile::remove(nsx());
        Table t;
        t.open(path(), {true, false, {}});
        NsxIndex idx(t);
        EXPECT_EQ(idx.indexTag({}, "COD", "CODIGO", 0, descending, {}), 1);
        EXPECT_EQ(idx.indexTag({}, "CODU", "CODIGO", 1, descending, {}), 2);
        idx.close();
        return readAll(nsx());
    };
    const QByteArray desc = build(true);
    const QByteArray asc = build(false);
    ASSERT_EQ(desc.size(), asc.size());
    auto f = NsxFile::open(nsx(), true, false);
    std::vector<qsizetype> words;
    for (int i = 0; i < f->tagCount(); ++i)
        words.push_back(qsizetype(f->tagInfo(i).headerPage) + 12);
    for (qsizetype w : words) {
        EXPECT_EQ(desc.mid(w, 2), QByteArray("\x01\x00", 2));
        EXPECT_EQ(asc.mid(w, 2), QByteArray("\x00\x00", 2));
    }
    QByteArray patched = asc;
    for (qsizetype w : words)
        patched[w] = '\x01';
    EXPECT_EQ(desc.toHex().toStdString(), patched.toHex().toStdString());
}

namespace descending_test {

// The reference table's tags (an engine's leaves sharing bytes with the
// key before them), each marked descending.
class ReferenceTagsMarkedDescending : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Environment env;
    QJsonObject dump;
    QString path;
    void SetUp() override
    {
        xbase_test::copyTable(QStringLiteral("clientes_sx"), dir.path());
        path = dir.filePath("CLIENTES.DBF");
        const QString nsx = NsxIndex::structuralPath(path);
        QFile::setPermissions(nsx, QFile::ReadOwner | QFile::WriteOwner);
        markDescending(nsx);
        dump = nsxtest::loadDump(nsxtest::oracleDir(QStringLiteral("clientes_sx")) + "/CLIENTES.json");
    }
    // The dumped (ascending) order and keys of a tag.
    std::pair<Recs, std::vector<QByteArray>> dumped(const QString& tag) const
    {
        Recs order;
        std::vector<QByteArray> keys;
        for (const QJsonValue& jt : dump["tags"].toArray()) {
            if (jt.toObject()["name"].toString() != tag)
                continue;
            for (const QJsonValue& v : jt.toObject()["order"].toArray())
                order.push_back(quint32(v.toInt()));
            for (const QJsonValue& v : jt.toObject()["keys"].toArray())
                keys.push_back(talvex::Cp1252::encode(v.toString()));
        }
        return {order, keys};
    }
};

} // namespace descending_test

TEST_F(ReferenceTagsMarkedDescending, AreWalkedBackwardsSoughtAndKept)
{
    Table t;
    t.setEnvironment(&env);
    t.open(path, {false, false, {}});
    NsxIndex idx(t);
    for (const char* name : {"COD", "NOM", "CIF"}) {
        SCOPED_TRACE(name);
        const auto [order, keys] = dumped(QString::fromLatin1(name));
        ASSERT_EQ(order.size(), 300u);
        idx.setIndexName(name);
        const Recs back(order.rbegin(), order.rend());
        EXPECT_EQ(walk(t), back);
        EXPECT_EQ(walkBack(t), back);
        // The first entry walking back from the end whose key starts with
        // the value: whole keys and prefixes.
        for (size_t i = 0; i < keys.size(); i += 13) {
            for (const int len : {int(keys[i].size()), 3}) {
                const QByteArray value = keys[i].left(len);
                size_t at = keys.size();
                while (at > 0 && !keys[at - 1].startsWith(value))
                    --at;
                ASSERT_GT(at, 0u);
                EXPECT_TRUE(idx.seekBytes(value)) << value.constData();
                EXPECT_EQ(t.recNo(), order[at - 1]) << value.constData();
            }
        }
    }
    // Edits of every tag's key, appends and a deletion.
    for (quint32 rec : {1u, 37u, 150u, 299u}) {
        t.go(rec);
        t.edit();
        t.setString("CODIGO", QStringLiteral("X%1").arg(rec));
        t.setString("NOMBRE", QStringLiteral("nombre %1").arg(rec));
        t.setString("CIFNIF", QString());
        ASSERT_NO_THROW(t.post()) << rec;
    }
    for (int i = 0; i < 3; ++i) {
        t.append();
        t.setString("CODIGO", QStringLiteral("C00010"));
        t.setString("NOMBRE", QStringLiteral("ángel"));
        ASSERT_NO_THROW(t.post());
    }
    t.go(12);
    ASSERT_NO_THROW(t.deleteRecord());
    idx.setIndexName("COD");
    EXPECT_TRUE(idx.seek("C00010"));
    EXPECT_EQ(t.recNo(), 303u);
    EXPECT_TRUE(idx.seek("X37"));
    EXPECT_EQ(t.recNo(), 37u);
    idx.close();
    t.close();
    Table check;
    check.open(path, {true, false, {}});
    EXPECT_EQ(xbase_test::indexDisagreement(check), QString());
}

// The dump lists a descending tag's records and keys in the tag's order.
TEST_F(ReferenceTagsMarkedDescending, DumpInTheTagsOrder)
{
    DumpOptions options;
    addNsxDumpSections(options);
    const QJsonObject ours = QJsonDocument::fromJson(dumpTable(path, options)).object();
    const QJsonArray tags = ours["tags"].toArray();
    ASSERT_EQ(tags.size(), 3);
    for (const QJsonValue& jt : tags) {
        const QJsonObject tag = jt.toObject();
        SCOPED_TRACE(tag["name"].toString().toStdString());
        const auto [order, keys] = dumped(tag["name"].toString());
        Recs got;
        for (const QJsonValue& v : tag["order"].toArray())
            got.push_back(quint32(v.toInt()));
        EXPECT_EQ(got, Recs(order.rbegin(), order.rend()));
        const QJsonArray gotKeys = tag["keys"].toArray();
        ASSERT_EQ(size_t(gotKeys.size()), keys.size());
        EXPECT_EQ(talvex::Cp1252::encode(gotKeys.first().toString()), keys.back());
        EXPECT_EQ(talvex::Cp1252::encode(gotKeys.last().toString()), keys.front());
    }
    for (const QJsonValue& jt : ours["nsx"].toObject()["tags"].toArray())
        EXPECT_EQ(jt.toObject()["descend"].toInt(), 1);
}
