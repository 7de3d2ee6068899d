// The NSX reader and writer against the reference tables, B-tree maintenance
// against an in-memory model, damaged input.
#include "NsxTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/KeyExpr.h"
#include "platform/xbase/NsxCursor.h"
#include "platform/xbase/NsxFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <random>
#include <set>

using namespace xbase;
using nsxtest::oracleDir;

namespace {

struct OracleTable {
    const char* folder;
    const char* table;
};

constexpr OracleTable kOracles[] = {
    {"clientes", "CLIENTES"},         {"clientes_sx", "CLIENTES"},
    {"presupue", "PRESUPUE"},         {"big_sx", "BIG"},
    {"clientes_enc", "CLIENTES"},     {"clientes_memorew", "CLIENTES"},
};

QString dumpPath(const OracleTable& o)
{
    return oracleDir(QString::fromLatin1(o.folder)) + "/" + QString::fromLatin1(o.table) + ".json";
}

QString nsxPath(const OracleTable& o)
{
    return oracleDir(QString::fromLatin1(o.folder)) + "/" + QString::fromLatin1(o.table) + ".NSX";
}

std::vector<quint32> orderOf(const std::vector<NsxEntry>& entries)
{
    std::vector<quint32> out;
    for (const NsxEntry& e : entries)
        out.push_back(e.recNo);
    return out;
}

std::vector<quint32> jsonOrder(const QJsonObject& tag)
{
    std::vector<quint32> out;
    for (const QJsonValue& v : tag["order"].toArray())
        out.push_back(quint32(v.toInt()));
    return out;
}

// Every tag of every reference table walks to the dumped order and keys.
TEST(NsxFile, ReadsEveryReferenceTagInDumpedOrder)
{
    for (const OracleTable& o : kOracles) {
        SCOPED_TRACE(o.folder);
        const QJsonObject dump = nsxtest::loadDump(dumpPath(o));
        ASSERT_FALSE(dump.isEmpty());
        auto file = NsxFile::open(nsxPath(o), true, false);
        const QJsonArray tags = dump["tags"].toArray();
        ASSERT_EQ(file->tagCount(), tags.size());
        EXPECT_EQ(file->version(), dump["nsx"].toObject()["version"].toInt());
        for (int t = 0; t < tags.size(); ++t) {
            const QJsonObject jt = tags[t].toObject();
            SCOPED_TRACE(jt["name"].toString().toStdString());
            const NsxTagInfo info = file->tagInfo(t);
            EXPECT_EQ(info.name, jt["name"].toString());
            EXPECT_EQ(info.expression, jt["expr"].toString());
            EXPECT_EQ(info.keySize, jt["key_size"].toInt());
            const auto entries = file->walk(t);
            EXPECT_EQ(orderOf(entries), jsonOrder(jt));
            const QJsonObject jn = dump["nsx"].toObject()["tags"].toArray()[t].toObject();
            EXPECT_EQ(file->depth(t), jn["depth"].toInt());
            if (jt.contains("keys")) {
                const QJsonArray keys = jt["keys"].toArray();
                ASSERT_EQ(qsizetype(entries.size()), keys.size());
                for (size_t i = 0; i < entries.size(); ++i)
                    ASSERT_EQ(entries[i].key, talvex::Cp1252::encode(keys[qsizetype(i)].toString()))
                        << "position " << i;
            }
        }
    }
}

// Rebuilding the tags of the *_sx tables with our expressions and collation
// gives the orders the reference engine wrote; the file we write reads back
// with the same orders after reopening.
TEST(NsxFile, RebuildsReferenceOrdersWithOwnKeysAndCollation)
{
    QTemporaryDir tmp;
    for (const OracleTable o : {OracleTable{"clientes_sx", "CLIENTES"}, OracleTable{"big_sx", "BIG"}}) {
        SCOPED_TRACE(o.folder);
        nsxtest::Dbf dbf(oracleDir(QString::fromLatin1(o.folder)) + "/" + o.table + ".DBF");
        ASSERT_GT(dbf.count(), 0u);
        const QJsonObject dump = nsxtest::loadDump(dumpPath(o));
        const QString out = tmp.filePath(QString::fromLatin1(o.folder) + ".NSX");
        {
            auto file = NsxFile::create(out, false);
            for (const QJsonValue& jv : dump["tags"].toArray()) {
                const QJsonObject jt = jv.toObject();
                KeyExpr expr(jt["expr"].toString(), dbf);
                EXPECT_EQ(expr.keySize(), jt["key_size"].toInt());
                std::vector<NsxEntry> entries;
                for (quint32 r = 1; r <= dbf.count(); ++r)
                    entries.push_back({expr.key(dbf.go(r)), r});
                NsxFile::sortEntries(entries, quint16(expr.keyType()));
                NsxTagInfo info;
                info.name = jt["name"].toString();
                info.expression = expr.text();
                info.keySize = expr.keySize();
                info.keyType = quint16(expr.keyType());
                file->addTag(info, entries);
            }
        }
        auto file = NsxFile::open(out, true, false);
        const QJsonArray tags = dump["tags"].toArray();
        ASSERT_EQ(file->tagCount(), tags.size());
        for (int t = 0; t < tags.size(); ++t) {
            SCOPED_TRACE(tags[t].toObject()["name"].toString().toStdString());
            EXPECT_EQ(orderOf(file->walk(t)), jsonOrder(tags[t].toObject()));
            file->verify(t);
        }
    }
}

// Key expressions give exactly the dumped keys (UPPER, STR, DTOS, +).
TEST(KeyExpr, MatchesDumpedKeysOfReferenceTables)
{
    for (const OracleTable o : {OracleTable{"clientes_sx", "CLIENTES"}, OracleTable{"presupue", "PRESUPUE"}}) {
        SCOPED_TRACE(o.folder);
        nsxtest::Dbf dbf(oracleDir(QString::fromLatin1(o.folder)) + "/" + o.table + ".DBF");
        const QJsonObject dump = nsxtest::loadDump(dumpPath(o));
        for (const QJsonValue& jv : dump["tags"].toArray()) {
            const QJsonObject jt = jv.toObject();
            KeyExpr expr(jt["expr"].toString(), dbf);
            const QJsonArray order = jt["order"].toArray();
            const QJsonArray keys = jt["keys"].toArray();
            for (qsizetype i = 0; i < order.size(); ++i)
                ASSERT_EQ(expr.key(dbf.go(quint32(order[i].toInt()))),
                          talvex::Cp1252::encode(keys[i].toString()))
                    << jt["expr"].toString().toStdString() << " record " << order[i].toInt();
        }
    }
}

// ---------------------------------------------------------------- maintenance

struct ModelEntry {
    QByteArray key;
    quint32 rec;
    bool operator<(const ModelEntry& o) const
    {
        const int c = NsxFile::compareKeys(reinterpret_cast<const unsigned char*>(key.constData()),
                                           reinterpret_cast<const unsigned char*>(o.key.constData()),
                                           int(key.size()), 0x0400);
        return c != 0 ? c < 0 : rec < o.rec;
    }
};

std::vector<quint32> modelOrder(const std::set<ModelEntry>& m)
{
    std::vector<quint32> out;
    for (const ModelEntry& e : m)
        out.push_back(e.rec);
    return out;
}

QByteArray randomKey(std::mt19937& rng, int size)
{
    static const char alphabet[] = "aAáÁbB -'0129ñÑzZ\xff";
    const QByteArray a = talvex::Cp1252::encode(QString::fromUtf8(alphabet).left(15)) + QByteArray("\xff\x80", 2);
    QByteArray k(size, ' ');
    const int len = int(rng() % (size + 1));
    for (int i = 0; i < len; ++i)
        k[i] = a[int(rng() % a.size())];
    if (rng() % 4 == 0) {
        const char c = a[int(rng() % a.size())];
        for (int i = 0; i < len; ++i)
            k[i] = c; // long runs exercise the RLE form
    }
    return k;
}

NsxTagInfo charTag(const char* name, int keySize)
{
    NsxTagInfo t;
    t.name = QString::fromLatin1(name);
    t.expression = QStringLiteral("CODIGO");
    t.keySize = keySize;
    t.keyType = 0x0400;
    return t;
}

// A file at path with one tag (info) of the keys makeKey() gives for records
// 1 to n, bulk-loaded; returns those entries in record order.
template <class MakeKey>
std::vector<NsxEntry> fileOfOneTag(const QString& path, const NsxTagInfo& info, quint32 n, MakeKey makeKey, bool shared)
{
    std::vector<NsxEntry> entries;
    for (quint32 r = 1; r <= n; ++r)
        entries.push_back({makeKey(), r});
    std::vector<NsxEntry> sorted = entries;
    NsxFile::sortEntries(sorted, info.keyType);
    NsxFile::create(path, shared)->addTag(info, sorted);
    return entries;
}

// Calls leaf(page, offset) for every leaf of a tag, each decoded with the
// key before its subtree.
template <class Leaf>
void forEachLeaf(NsxFile& file, int tag, Leaf leaf)
{
    std::vector<std::pair<quint32, std::vector<unsigned char>>> stack{{file.rootPage(tag), {}}};
    while (!stack.empty()) {
        auto [offset, before] = stack.back();
        stack.pop_back();
        const NsxFile::Page& p = file.page(tag, offset, before.empty() ? nullptr : before.data());
        if (!p.leaf) {
            for (int i = 0; i <= p.count(); ++i) {
                std::vector<unsigned char> prev = before;
                if (i > 0)
                    prev.assign(p.key(i - 1), p.key(i - 1) + p.keySize);
                stack.push_back({p.children[size_t(i)], prev});
            }
            continue;
        }
        leaf(p, offset);
    }
}

// Expects every leaf of tag 0 to be stored in the file at path as its whole
// encoding; returns the number of leaves.
int leavesAsWholeEncodings(NsxFile& file, const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    int leaves = 0;
    forEachLeaf(file, 0, [&](const NsxFile::Page& p, quint32 offset) {
        EXPECT_EQ(bytes.mid(qsizetype(offset), NsxFile::kPageSize), p.encode()) << "page " << offset;
        ++leaves;
    });
    return leaves;
}

// Random inserts and removals (splits, merges, keys taken from branch pages)
// keep the tree equal to an ordered model, also after reopening.
TEST(NsxFile, InsertAndRemoveKeepTheModelOrder)
{
    QTemporaryDir tmp;
    for (const int keySize : {1, 9, 40, 250}) {
        SCOPED_TRACE(keySize);
        std::mt19937 rng(1234 + keySize);
        const QString path = tmp.filePath(QStringLiteral("m%1.NSX").arg(keySize));
        std::set<ModelEntry> model;
        {
            auto file = NsxFile::create(path, false);
            const int tag = file->addTag(charTag("T", keySize), {});
            const int n = keySize == 250 ? 600 : 3000;
            std::set<quint32> recs; // a tag holds a record once
            for (int i = 0; i < n; ++i) {
                const QByteArray k = randomKey(rng, keySize);
                quint32 rec = 0;
                do
                    rec = quint32(rng() % 100000 + 1);
                while (!recs.insert(rec).second);
                file->insertKey(tag, k, rec);
                model.insert({k, rec});
            }
            ASSERT_EQ(orderOf(file->walk(tag)), modelOrder(model));
            // Remove about two thirds, in random order.
            std::vector<ModelEntry> all(model.begin(), model.end());
            std::shuffle(all.begin(), all.end(), rng);
            for (size_t i = 0; i < all.size() * 2 / 3; ++i) {
                ASSERT_TRUE(file->removeKey(tag, all[i].key, all[i].rec));
                model.erase(all[i]);
            }
            EXPECT_FALSE(file->removeKey(tag, QByteArray(keySize, 'q'), 99999999));
            file->verify(tag);
            ASSERT_EQ(orderOf(file->walk(tag)), modelOrder(model));
        }
        auto file = NsxFile::open(path, true, false);
        EXPECT_EQ(orderOf(file->walk(0)), modelOrder(model));
        file->verify(0);
    }
}

// Single inserts into a shared file, each written at once (a leaf read from
// bytes the encoder gives back is written as those bytes with the changed
// entries encoded again), leave every leaf as encoding its keys whole gives
// it, with the model's keys: character keys with trailing blanks, RLE runs
// and 0xFF now and then, short keys repeated whole, numeric keys with
// trailing zeros; record numbers that outgrow two bytes; another opener's
// inserts in between, which drop what the first holds.
TEST(NsxFile, SingleSharedInsertsLeaveEveryLeafAsItsWholeEncoding)
{
    QTemporaryDir tmp;
    struct Case {
        int keySize;
        quint16 keyType;
        quint32 codes; // distinct plain codes (character keys)
    };
    for (const Case c : {Case{12, 0x0400, 100000000}, Case{3, 0x0400, 40}, Case{8, 0x0008, 0}}) {
        SCOPED_TRACE(c.keySize);
        std::mt19937 rng(99 + c.keySize);
        auto makeKey = [&] {
            if (c.keyType == 0x0008) {
                QByteArray k(8, '\0');
                k[0] = char(0xC0 + rng() % 4);
                k[1] = char(rng() % 256);
                k[2] = char(rng() % 3 == 0 ? 0 : rng() % 256);
                return k;
            }
            if (rng() % 10 == 0)
                return randomKey(rng, c.keySize); // RLE forms and 0xFF bytes
            return QByteArray::number(rng() % c.codes).leftJustified(c.keySize, ' ', true);
        };
        NsxTagInfo info = charTag("T", c.keySize);
        info.keyType = c.keyType;
        const QString path = tmp.filePath(QStringLiteral("S%1.NSX").arg(c.keySize));
        std::vector<NsxEntry> model = fileOfOneTag(path, info, 3000, makeKey, true);
        {
            auto file = NsxFile::open(path, false, true);
            auto other = NsxFile::open(path, false, true);
            quint32 rec = 3001;
            for (int i = 0; i < 1500; ++i, rec += 50) { // past 65,535 from the 1,251st
                const QByteArray k = makeKey();
                file->insertKey(0, k, rec);
                model.push_back({k, rec});
                if (i % 100 == 50) {
                    const QByteArray o = makeKey();
                    other->insertKey(0, o, rec + 1);
                    model.push_back({o, rec + 1});
                }
            }
        }
        auto file = NsxFile::open(path, true, false);
        file->verify(0);
        NsxFile::sortEntries(model, c.keyType);
        const std::vector<NsxEntry> walked = file->walk(0);
        ASSERT_EQ(orderOf(walked), orderOf(model));
        for (size_t i = 0; i < model.size(); ++i)
            ASSERT_EQ(walked[i].key, model[i].key) << i;
        EXPECT_GT(leavesAsWholeEncodings(*file, path), 15);
    }
}

// A leaf whose entries are RLE packed exactly as the encoder packs them is
// written after an insert from its stored bytes; one packed otherwise (a run
// of three or two packed, a run split in two, fewer bytes shared than could
// be, the trailing fill kept) is encoded whole.  Either way the file holds
// the page's whole encoding.
TEST(NsxFile, PackedEntriesStoredOtherwiseAreEncodedWhole)
{
    // The root leaf's entries: record number, bytes shared with the entry
    // before, the stored rest.  The encoder stores "AAAB" as it is (a run of
    // three is not packed), "AAAC" after it as 'C', "AAACDDDDE" as
    // FF 04 'D' 'E' after 4 shared and "AAXXZ" as "XXZ" after 2.
    struct Entry {
        quint16 recNo;
        int dup;
        QByteArray rest;
    };
    const QByteArray ff("\xff", 1);
    const std::vector<Entry> canonical{{1, 0, "AAAB"}, {2, 3, "C"}, {3, 4, ff + "\x04" "DE"}, {4, 2, "XXZ"}};
    struct Case {
        const char* what;
        size_t entry;
        Entry stored;
    };
    const Case cases[] = {
        {"as the encoder stores it", 0, canonical[0]},
        {"a run of three packed", 0, {1, 0, ff + "\x03" "AB"}},
        {"a run of two packed", 3, {4, 2, ff + "\x02" "XZ"}},
        {"a run split in two", 0, {1, 0, ff + "\x02" "AAB"}},
        {"fewer bytes shared", 2, {3, 3, "C" + ff + "\x04" "DE"}},
        {"trailing fill kept", 2, {3, 4, ff + "\x04" "DE "}},
    };
    QTemporaryDir tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = tmp.filePath(QStringLiteral("P%1.NSX").arg(&c - cases));
        std::vector<NsxEntry> entries{{"AAAB      ", 1}, {"AAAC      ", 2}, {"AAACDDDDE ", 3}, {"AAXXZ     ", 4}};
        NsxFile::create(path, true)->addTag(charTag("T", 10), entries);
        quint32 root = 0;
        {
            auto file = NsxFile::open(path, true, true);
            root = file->rootPage(0);
        }
        // The root leaf written again with the case's entry.
        std::vector<Entry> stored = canonical;
        stored[c.entry] = c.stored;
        QByteArray page(NsxFile::kPageSize, '\0');
        page[0] = 3; // root leaf
        page[1] = 2; // record numbers of 2 bytes
        page[2] = char(stored.size());
        int pos = 6;
        for (const Entry& e : stored) {
            page[pos] = char(e.recNo & 0xFF);
            page[pos + 1] = char(e.recNo >> 8);
            page[pos + 2] = char(4 + e.rest.size());
            page[pos + 3] = char(e.dup);
            page.replace(pos + 4, e.rest.size(), e.rest);
            pos += 4 + int(e.rest.size());
        }
        page[4] = char(pos & 0xFF);
        page[5] = char(pos >> 8);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek(root));
            ASSERT_EQ(f.write(page), page.size());
        }
        {
            auto file = NsxFile::open(path, false, true);
            ASSERT_EQ(file->walk(0).size(), 4u);
            for (size_t i = 0; i < entries.size(); ++i)
                EXPECT_EQ(file->walk(0)[i].key, entries[i].key) << i;
            file->insertKey(0, "AAXY      ", 5); // last: the others stay as stored
        }
        auto file = NsxFile::open(path, true, false);
        const std::vector<NsxEntry> walked = file->walk(0);
        EXPECT_EQ(orderOf(walked), (std::vector<quint32>{1, 2, 3, 4, 5}));
        EXPECT_EQ(leavesAsWholeEncodings(*file, path), 1);
    }
}

// Bulk loads of every size give full trees without empty pages.
TEST(NsxFile, BulkLoadsOfEverySizeReadBack)
{
    QTemporaryDir tmp;
    auto file = NsxFile::create(tmp.filePath("B.NSX"), false);
    for (const int keySize : {13, 120, 250}) {
        for (int n = 0; n < 2600; n += (keySize == 13 ? 97 : 31)) {
            std::vector<NsxEntry> entries;
            for (int i = 0; i < n; ++i)
                entries.push_back({QByteArray::number(i * 7919 % 100003).rightJustified(keySize, 'x'), quint32(i + 1)});
            NsxFile::sortEntries(entries, 0x0400);
            const int tag = file->addTag(charTag("T", keySize), entries);
            SCOPED_TRACE(n);
            ASSERT_EQ(orderOf(file->walk(tag)), orderOf(entries));
            file->verify(tag);
        }
    }
}

// Keys of up to 16 bytes are expanded otherwise than longer ones: around
// that size (and at one byte), keys with runs, 0xFF bytes, trailing fill and
// every number of bytes shared read back as the model holds them, from a
// bulk load and after inserts written from the stored bytes, with the leaf
// sizes counted while decoding equal to the measured ones.
TEST(NsxFile, KeysAroundTheWideSizeReadBackByteForByte)
{
    QTemporaryDir tmp;
    struct Case {
        int keySize;
        quint16 keyType;
    };
    for (const Case c : {Case{1, 0x0400}, Case{2, 0x0400}, Case{15, 0x0400}, Case{16, 0x0400}, Case{17, 0x0400},
                         Case{8, 0x0008}, Case{16, 0x0008}}) {
        SCOPED_TRACE(testing::Message() << "key size " << c.keySize << " type " << c.keyType);
        std::mt19937 rng(7 + c.keySize * 3 + c.keyType);
        auto makeKey = [&] {
            if (c.keyType == 0x0008) {
                // Numeric keys: leading bytes shared often, trailing zeros (the fill).
                QByteArray k(c.keySize, '\0');
                k[0] = char(0xC0 + rng() % 2);
                for (int i = 1; i < c.keySize && rng() % 3 != 0; ++i)
                    k[i] = char(rng() % 4 == 0 ? 0xFF : rng() % 256);
                return k;
            }
            return randomKey(rng, c.keySize);
        };
        NsxTagInfo info = charTag("W", c.keySize);
        info.keyType = c.keyType;
        const QString path = tmp.filePath(QStringLiteral("W%1_%2.NSX").arg(c.keySize).arg(c.keyType));
        std::vector<NsxEntry> model = fileOfOneTag(path, info, 2500, makeKey, false);
        {
            auto file = NsxFile::open(path, false, false);
            for (quint32 r = 2501; r <= 2800; ++r) {
                const QByteArray k = makeKey();
                file->insertKey(0, k, r);
                model.push_back({k, r});
            }
        }
        NsxFile::sortEntries(model, c.keyType);
        auto file = NsxFile::open(path, true, false);
        file->verify(0);
        const std::vector<NsxEntry> walked = file->walk(0);
        ASSERT_EQ(walked.size(), model.size());
        for (size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(walked[i].key, model[i].key) << i;
            ASSERT_EQ(walked[i].recNo, model[i].recNo) << i;
        }
        int leaves = 0;
        forEachLeaf(*file, 0, [&](const NsxFile::Page& p, quint32 offset) {
            int measured = 0;
            for (int i = 0; i < p.count(); ++i)
                measured += p.entryBody(i, p.keyBefore(i));
            EXPECT_EQ(p.body, measured) << "page " << offset;
            ++leaves;
        });
        EXPECT_GT(leaves, 1);
        EXPECT_EQ(leavesAsWholeEncodings(*file, path), leaves);
    }
}

// Removing every key leaves an empty, usable tag.
TEST(NsxFile, RemovingEverythingThenInsertingAgain)
{
    QTemporaryDir tmp;
    auto file = NsxFile::create(tmp.filePath("E.NSX"), false);
    const int tag = file->addTag(charTag("T", 20), {});
    std::set<ModelEntry> model;
    for (quint32 r = 1; r <= 2000; ++r) {
        const QByteArray k = QByteArray::number(r * 7919 % 2000).leftJustified(20, ' ');
        file->insertKey(tag, k, r);
        model.insert({k, r});
    }
    for (const ModelEntry& e : model)
        ASSERT_TRUE(file->removeKey(tag, e.key, e.rec));
    EXPECT_TRUE(file->walk(tag).empty());
    NsxCursor c(*file, tag);
    EXPECT_FALSE(c.first());
    EXPECT_TRUE(c.eof());
    file->insertKey(tag, QByteArray(20, 'x'), 5);
    EXPECT_EQ(orderOf(file->walk(tag)), std::vector<quint32>{5});
}

// Updating a file the reference engine wrote (leaf keys sharing bytes with
// branch keys) keeps every other key intact.
TEST(NsxFile, UpdatesReferenceFilesInPlace)
{
    QTemporaryDir tmp;
    const OracleTable o{"clientes_sx", "CLIENTES"};
    const QString path = tmp.filePath("CLIENTES.NSX");
    ASSERT_TRUE(QFile::copy(nsxPath(o), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    auto file = NsxFile::open(path, false, false);
    for (int tag = 0; tag < file->tagCount(); ++tag) {
        std::set<ModelEntry> model;
        for (const NsxEntry& e : file->walk(tag))
            model.insert({e.key, e.recNo});
        const int ks = file->tagInfo(tag).keySize;
        std::mt19937 rng(77 + tag);
        std::vector<ModelEntry> all(model.begin(), model.end());
        std::shuffle(all.begin(), all.end(), rng);
        for (size_t i = 0; i < 150; ++i) {
            ASSERT_TRUE(file->removeKey(tag, all[i].key, all[i].rec));
            model.erase(all[i]);
            const QByteArray k = randomKey(rng, ks);
            file->insertKey(tag, k, quint32(1000 + i));
            model.insert({k, quint32(1000 + i)});
        }
        file->verify(tag);
        std::vector<NsxEntry> walked = file->walk(tag);
        ASSERT_EQ(orderOf(walked), modelOrder(model));
        size_t i = 0;
        for (const ModelEntry& m : model)
            ASSERT_EQ(walked[i++].key, m.key);
    }
    file.reset();
    auto again = NsxFile::open(path, true, false);
    for (int tag = 0; tag < again->tagCount(); ++tag)
        again->verify(tag);
}

// ---------------------------------------------------------------- cursor

TEST(NsxCursor, WalksBothWaysAndSeeksLikeTheModel)
{
    const OracleTable o{"big_sx", "BIG"};
    auto file = NsxFile::open(nsxPath(o), true, false);
    const std::vector<NsxEntry> all = file->walk(0);
    NsxCursor c(*file, 0);
    std::vector<quint32> forward;
    for (bool ok = c.first(); ok; ok = c.next())
        forward.push_back(c.recNo());
    EXPECT_EQ(forward, orderOf(all));
    EXPECT_TRUE(c.eof());
    std::vector<quint32> backward;
    for (bool ok = c.last(); ok; ok = c.prior())
        backward.push_back(c.recNo());
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, orderOf(all));
    EXPECT_TRUE(c.bof());

    // Seeks: every 97th key, whole and as a prefix, and keys just past one.
    for (size_t i = 0; i < all.size(); i += 97) {
        const QByteArray& k = all[i].key;
        const auto first = std::find_if(all.begin(), all.end(), [&](const NsxEntry& e) { return e.key == k; });
        ASSERT_TRUE(c.seek(k));
        EXPECT_EQ(c.recNo(), first->recNo);
        ASSERT_TRUE(c.seek(k.left(5)));
        const auto pfx = std::find_if(all.begin(), all.end(), [&](const NsxEntry& e) { return e.key.startsWith(k.left(5)); });
        EXPECT_EQ(c.recNo(), pfx->recNo);
        ASSERT_TRUE(c.seekLastNotAbove(k));
        const auto lastEq = std::find_if(all.rbegin(), all.rend(), [&](const NsxEntry& e) { return e.key == k; });
        EXPECT_EQ(c.recNo(), lastEq->recNo);
        ASSERT_TRUE(c.seekEntry(k, all[i].recNo));
        EXPECT_EQ(c.recNo(), all[i].recNo);
    }
    // Past the last key: end of file.
    EXPECT_FALSE(c.seek(QByteArray(13, '\x8e')));
    EXPECT_TRUE(c.eof());
}

// The cursor writes each key it moves to into the buffer it holds when no
// copy shares it: a key taken before a move keeps its bytes, by every move
// (leaves searched from their bytes or decoded).
TEST(NsxCursor, AKeyTakenBeforeAMoveKeepsItsBytes)
{
    const OracleTable o{"big_sx", "BIG"};
    auto file = NsxFile::open(nsxPath(o), true, false);
    const std::vector<NsxEntry> all = file->walk(0);
    ASSERT_GT(all.size(), size_t(200));
    file->setCachePages(4);
    NsxCursor c(*file, 0);
    struct Move {
        const char* name;
        std::function<bool()> run;
        size_t lands; // index in all
    };
    const size_t mid = all.size() / 2;
    const auto firstOf = [&](size_t i) {
        return size_t(std::find_if(all.begin(), all.end(), [&](const NsxEntry& e) { return e.key == all[i].key; })
                      - all.begin());
    };
    const std::vector<Move> moves = {
        {"first", [&] { return c.first(); }, 0},
        {"next", [&] { return c.next(); }, 1},
        {"seek", [&] { return c.seek(all[mid].key); }, firstOf(mid)},
        {"seek again", [&] { return c.seek(all[100].key); }, firstOf(100)},
        {"seekEntry", [&] { return c.seekEntry(all[mid].key, all[mid].recNo); }, mid},
        {"prior", [&] { return c.prior(); }, mid - 1},
        {"last", [&] { return c.last(); }, all.size() - 1},
    };
    for (const bool keep : {true, false}) {
        for (const Move& m : moves) {
            SCOPED_TRACE(std::string(m.name) + (keep ? " keeping the key" : ""));
            const QByteArray kept = keep ? c.key() : QByteArray();
            const QByteArray copy(kept.constData(), kept.size()); // its own bytes
            ASSERT_TRUE(m.run());
            EXPECT_EQ(kept, copy);
            EXPECT_EQ(c.key(), all[m.lands].key);
            EXPECT_EQ(c.recNo(), all[m.lands].recNo);
        }
    }
}

// A small page cache, trimmed between accesses, gives the same walks and
// updates (leaves of the reference file decoded again with their context).
TEST(NsxCursor, SmallCacheGivesTheSameResults)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("BIG.NSX");
    ASSERT_TRUE(QFile::copy(nsxPath({"big_sx", "BIG"}), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    auto file = NsxFile::open(path, false, false);
    const std::vector<NsxEntry> all = file->walk(1);
    file->setCachePages(8);
    NsxCursor c(*file, 1);
    std::vector<NsxEntry> forward;
    for (bool ok = c.first(); ok; ok = c.next())
        forward.push_back({c.key(), c.recNo()});
    ASSERT_EQ(forward.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i)
        ASSERT_TRUE(forward[i].key == all[i].key && forward[i].recNo == all[i].recNo) << i;
    std::vector<quint32> backward;
    for (bool ok = c.last(); ok; ok = c.prior())
        backward.push_back(c.recNo());
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, orderOf(all));
    std::set<ModelEntry> model;
    for (const NsxEntry& e : all)
        model.insert({e.key, e.recNo});
    for (size_t i = 0; i < all.size(); i += 13) {
        ASSERT_TRUE(file->removeKey(1, all[i].key, all[i].recNo));
        model.erase({all[i].key, all[i].recNo});
    }
    file->verify(1);
    EXPECT_EQ(orderOf(file->walk(1)), modelOrder(model));
}

// Seeks into leaves that are not decoded search the page's bytes: the same
// entry as the model (whole keys, prefixes, "after", values between keys),
// and the next entry after it, on a file of another engine (leaves sharing
// bytes with the key before them), an ascending tag with repeated keys and
// runs of equal bytes, and a descending one (the same tree, sought in the
// other order); with raw pages kept and not.
TEST(NsxCursor, SeeksIntoLeavesNotDecodedFindTheModelsEntry)
{
    QTemporaryDir tmp;
    const QString big = tmp.filePath("BIG.NSX");
    ASSERT_TRUE(QFile::copy(nsxPath({"big_sx", "BIG"}), big));
    QFile::setPermissions(big, QFile::ReadOwner | QFile::WriteOwner);
    // Our own files: an ascending and a descending tag of 3000 keys that
    // tail(i) ends.
    auto build = [&](const QString& path, const std::function<QByteArray(int)>& tail) {
        auto file = NsxFile::create(path, false);
        std::vector<NsxEntry> entries;
        for (int i = 0; i < 3000; ++i) {
            QByteArray k = QByteArray::number(i % 700 * 37 % 1000).rightJustified(4, '0');
            k += tail(i);
            entries.push_back({k.leftJustified(14, ' '), quint32(i + 1)});
        }
        NsxTagInfo asc = charTag("ASC", 14);
        std::vector<NsxEntry> sorted = entries;
        NsxFile::sortEntries(sorted, asc.keyType);
        file->addTag(asc, sorted);
        NsxTagInfo desc = charTag("DESC", 14);
        desc.descending = true;
        file->addTag(desc, sorted);
    };
    // Repeated keys and runs of one byte (compressed in the leaves).
    const QString own = tmp.filePath("OWN.NSX");
    build(own, [](int i) { return QByteArray(i % 5, char('a' + i % 3)); });
    // The RLE escape byte at every place of the stored bytes, alone (FF 01)
    // and in runs, stored bytes of more than 8, and entries ending in a run
    // of zero bytes (a kept page ends before its last entry does).
    const QString escaped = tmp.filePath("ESC.NSX");
    build(escaped, [](int i) {
        switch (i % 7) {
        case 0: return QByteArray();
        case 1: return QByteArray("\xff");
        case 2: return QByteArray(3, '\xff');
        case 3: return QByteArray("a\xff") + QByteArray(i % 4, 'b');
        case 4: return QByteArray(3, '\0');
        case 5: return QByteArray("\xff") + QByteArray(9 - i % 3, char('k' + i % 5));
        default: return QByteArray("xyz\xff\xff") + QByteArray(i % 3, '\0');
        }
    });
    for (const QString& path : {big, own, escaped}) {
        for (const size_t rawPages : {size_t(0), size_t(4096)}) {
            auto file = NsxFile::open(path, true, false);
            for (int tag = 0; tag < file->tagCount(); ++tag) {
                SCOPED_TRACE(QStringLiteral("%1 tag %2 raw %3").arg(path).arg(tag).arg(rawPages).toStdString());
                const NsxTagInfo info = file->tagInfo(tag);
                std::vector<NsxEntry> all = file->walk(tag);
                if (info.descending) // the tag's order
                    std::reverse(all.begin(), all.end());
                ASSERT_FALSE(all.empty());
                file->setCachePages(4);
                file->setRawPages(rawPages);
                NsxCursor c(*file, tag);
                auto order = [&](const QByteArray& key, const QByteArray& value) {
                    const int n = int(value.size());
                    int r = NsxFile::compareKeys(reinterpret_cast<const unsigned char*>(key.constData()),
                                                 reinterpret_cast<const unsigned char*>(value.constData()), n,
                                                 info.keyType);
                    return info.descending ? -r : r;
                };
                auto check = [&](const QByteArray& value, bool after) {
                    const auto it = std::find_if(all.begin(), all.end(), [&](const NsxEntry& e) {
                        const int r = order(e.key, value);
                        return after ? r > 0 : r >= 0;
                    });
                    const bool found = c.seek(value, after);
                    if (it == all.end()) {
                        EXPECT_TRUE(c.eof()) << value.toStdString();
                        return;
                    }
                    ASSERT_TRUE(c.valid()) << value.toStdString();
                    EXPECT_EQ(c.recNo(), it->recNo) << value.toStdString();
                    EXPECT_EQ(c.key(), it->key);
                    EXPECT_EQ(found, order(it->key, value) == 0);
                    const auto next = it + 1;
                    EXPECT_EQ(c.next(), next != all.end());
                    if (next != all.end()) {
                        EXPECT_EQ(c.recNo(), next->recNo) << value.toStdString();
                    }
                };
                for (size_t i = 0; i < all.size(); i += 11) {
                    const QByteArray& k = all[i].key;
                    check(k, false);
                    check(k, true);
                    for (const int len : {1, 3, int(k.size()) - 1}) {
                        check(k.left(len), false);
                        check(k.left(len), true);
                    }
                    QByteArray between = k;
                    between[between.size() - 1] = char(quint8(between.back()) + 1);
                    check(between, false);
                }
                check(QByteArray(1, '\0'), false);
                check(QByteArray(1, '\xff'), false);

                // Seeks alone decode no leaf (ascending tags): each is
                // searched from the leaf's bytes, read in place from the kept
                // page after the first time.  Every key of our files (their leaves end in every
                // kind of entry).
                auto alone = NsxFile::open(path, true, false);
                alone->setRawPages(rawPages);
                NsxCursor s(*alone, tag);
                for (size_t i = 0; i < all.size(); i += path == big ? 11 : 1) {
                    size_t first = i;
                    while (first > 0 && all[first - 1].key == all[i].key)
                        --first;
                    ASSERT_TRUE(s.seek(all[i].key)) << i;
                    EXPECT_EQ(s.key(), all[first].key) << i;
                    EXPECT_EQ(s.recNo(), all[first].recNo) << i;
                }
            }
        }
    }
}

// The size a leaf's entries take as this engine writes them is counted while
// the leaf is decoded: it must be the size measured entry by entry, for the
// leaves other engines wrote (shared bytes not always the most, RLE used
// otherwise, a first key sharing bytes with the key before the leaf) and for
// our own, with runs and 0xFF bytes in the keys.
TEST(NsxFile, LeafSizeCountedWhileDecodingIsTheMeasuredOne)
{
    QTemporaryDir tmp;
    const QString own = tmp.filePath("OWN.NSX");
    {
        auto file = NsxFile::create(own, false);
        std::mt19937 rng(3);
        std::vector<NsxEntry> entries;
        for (int i = 0; i < 4000; ++i)
            entries.push_back({randomKey(rng, 12), quint32(i * 23 + 1)});
        NsxTagInfo tag = charTag("RND", 12);
        NsxFile::sortEntries(entries, tag.keyType);
        file->addTag(tag, entries);
    }
    std::vector<QString> paths{own};
    for (const OracleTable& o : kOracles)
        paths.push_back(nsxPath(o));
    int leaves = 0;
    for (const QString& path : paths) {
        auto file = NsxFile::open(path, true, false);
        for (int tag = 0; tag < file->tagCount(); ++tag) {
            forEachLeaf(*file, tag, [&](const NsxFile::Page& p, quint32 offset) {
                int measured = 0;
                for (int i = 0; i < p.count(); ++i)
                    measured += p.entryBody(i, p.keyBefore(i));
                EXPECT_EQ(p.body, measured) << path.toStdString() << " tag " << tag << " page " << offset;
                ++leaves;
            });
        }
    }
    EXPECT_GT(leaves, 100);
}

// Raw pages kept by one opener of a shared file are dropped when another
// opener changes the file: the next seek finds the key it put in.
TEST(NsxCursor, RawPagesFollowAnotherOpenersChange)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("S.NSX");
    {
        auto file = NsxFile::create(path, true);
        std::vector<NsxEntry> entries;
        for (int i = 0; i < 2000; ++i)
            entries.push_back({QByteArray::number(i * 2).rightJustified(8, '0'), quint32(i + 1)});
        file->addTag(charTag("T", 8), entries);
    }
    auto reader = NsxFile::open(path, false, true);
    auto writer = NsxFile::open(path, false, true);
    reader->setCachePages(4);
    NsxCursor c(*reader, 0);
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(c.seek("00001000"));
        EXPECT_GT(reader->rawPagesHeld(), 0u);
        const QByteArray added = QByteArray::number(1001 + 2 * round).rightJustified(8, '0');
        EXPECT_FALSE(c.seek(added));
        writer->insertKey(0, added, quint32(5000 + round));
        ASSERT_TRUE(c.seek(added));
        EXPECT_EQ(c.recNo(), quint32(5000 + round));
        ASSERT_TRUE(c.next());
        EXPECT_EQ(c.key(), QByteArray::number(1002 + 2 * round).rightJustified(8, '0'));
    }
}

// ---------------------------------------------------------------- bad input

TEST(NsxFile, RefusesOtherFormatsClearly)
{
    QTemporaryDir tmp;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray dbf;
    {
        QFile f(oracleDir("clientes") + "/CLIENTES.DBF");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        dbf = f.readAll();
    }
    QByteArray bigI(2048, '\0');
    bigI[0] = 'I';
    const Case cases[] = {
        {"empty", QByteArray()},
        {"short", QByteArray("i\0\0", 3)},
        {"dbf", dbf},
        {"harbour-I", bigI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = tmp.filePath(QString::fromLatin1(c.name) + ".NSX");
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        try {
            NsxFile::open(p, true, false);
            FAIL() << "opened";
        } catch (const talvex::EMessageAbort& e) {
            EXPECT_TRUE(e.message().contains(p));
            EXPECT_TRUE(e.message().contains(QStringLiteral("regenerar")));
        }
    }
    EXPECT_THROW(NsxFile::open(tmp.filePath("missing.NSX"), true, false), talvex::EMessageAbort);
}

// Random damage to pages: every open and walk ends with the message or
// with some order, never a crash or an endless loop.
TEST(NsxFile, FuzzedPagesNeverCrashOrLoop)
{
    QFile f(nsxPath({"presupue", "PRESUPUE"}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    QTemporaryDir tmp;
    const QString p = tmp.filePath("F.NSX");
    std::mt19937 rng(42);
    int refused = 0;
    for (int round = 0; round < 250; ++round) {
        QByteArray bytes = original;
        const int hits = 1 + int(rng() % 8);
        for (int h = 0; h < hits; ++h) {
            // Aim at headers and key areas of pages most of the time.
            const qsizetype page = qsizetype(rng() % (bytes.size() / 1024));
            const qsizetype off = page * 1024 + qsizetype(rng() % (rng() % 2 ? 16 : 1024));
            bytes[off] = char(rng() % 256);
        }
        QFile w(p);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(bytes);
        w.close();
        try {
            auto file = NsxFile::open(p, true, false);
            for (int t = 0; t < file->tagCount(); ++t) {
                file->walk(t);
                NsxCursor c(*file, t);
                int steps = 0;
                for (bool ok = c.last(); ok && steps < 5000; ok = c.prior())
                    ++steps;
                c.seek(QByteArray("2024"));
            }
        } catch (const talvex::EMessageAbort&) {
            ++refused;
        }
        // Updates on a damaged file end with the message too.
        if (round % 4 == 0) {
            try {
                auto file = NsxFile::open(p, false, false);
                for (int t = 0; t < file->tagCount(); ++t) {
                    const int ks = file->tagInfo(t).keySize;
                    for (int k = 0; k < 30; ++k) {
                        file->insertKey(t, QByteArray(ks, char('0' + k % 10)), quint32(3000 + k));
                        file->removeKey(t, QByteArray(ks, char('0' + k % 7)), quint32(3000 + k));
                    }
                }
            } catch (const talvex::EMessageAbort&) {
            }
        }
    }
    EXPECT_GT(refused, 0);
}

} // namespace
