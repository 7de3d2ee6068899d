// Leaves packed as the independent engine of the reference tables packs
// them: a leaf's first entry stored against the key before the leaf in the
// tree (a branch key above it), runs of three equal bytes stored as they are.
// The reference files are checked against a packer written apart from the
// engine (nsxtest::referencePacking); our builds must give the reference
// leaves byte for byte, and every change that gives a leaf another key
// before it (a branch key removed, a page emptied, a split) must store the
// leaf's first entry against its new key.
#include "NsxTestSupport.h"
#include "XbaseTestSupport.h"

#include "platform/xbase/KeyExpr.h"
#include "platform/xbase/NsxCursor.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace xbase;

namespace {

struct Reference {
    const char* folder;
    const char* table;
};

// Every reference trio; big_sx and presupue had their tags built after
// their data, the others took their keys one by one.
constexpr Reference kReferences[] = {
    {"clientes", "CLIENTES"},     {"clientes_sx", "CLIENTES"},      {"clientes_memorew", "CLIENTES"},
    {"clientes_enc", "CLIENTES"}, {"presupue", "PRESUPUE"},          {"big_sx", "BIG"},
};

QString referenceFile(const Reference& r, const char* ext)
{
    return nsxtest::oracleDir(QString::fromLatin1(r.folder)) + "/" + r.table + ext;
}

int tagCountOf(const QString& nsx)
{
    return NsxFile::open(nsx, true, false)->tagCount();
}

// The leaves of a tag in the tree's order: their bytes up to the count of
// bytes used (the rest of a page is zero).
std::vector<QByteArray> storedLeaves(const QString& nsx, int tag)
{
    std::vector<QByteArray> out;
    const std::string error = nsxtest::forEachStoredLeaf(nsx, tag, [&](const nsxtest::StoredLeaf& l) {
        const int used = int(uchar(l.page[4])) | int(uchar(l.page[5])) << 8;
        out.push_back(l.page.left(used));
    });
    EXPECT_EQ(error, "");
    return out;
}

// The branch pages of a tag from the root down, each page's place in the
// file and its bytes up to the end of its entries, read from the file's bytes.
std::vector<std::pair<quint32, QByteArray>> storedBranches(const QString& nsx, int tag)
{
    const QByteArray all = talvex_test::ReadFile(nsx);
    auto u16 = [&](qsizetype at) { return int(uchar(all[at])) | int(uchar(all[at + 1])) << 8; };
    auto u32 = [&](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    const quint32 header = u32(14 + 16 * tag + 12);
    const int ks = u16(header + 8);
    std::vector<std::pair<quint32, QByteArray>> out;
    std::vector<quint32> stack{u32(header + 2)};
    while (!stack.empty() && out.size() < 100000) {
        const quint32 page = stack.back();
        stack.pop_back();
        if (qsizetype(page) + 1024 > all.size() || (all[page] != 0 && all[page] != 1))
            continue;
        const int n = u16(page + 2);
        out.emplace_back(page, all.mid(page, 8 + n * (ks + 8)));
        for (int i = n - 1; i >= 0; --i)
            stack.push_back(u32(page + 8 + qsizetype(i) * (ks + 8)));
        stack.push_back(u32(page + 4));
    }
    return out;
}

std::vector<quint32> orderOf(const QString& nsx, int tag)
{
    std::vector<quint32> out;
    for (const NsxEntry& e : NsxFile::open(nsx, true, false)->walk(tag))
        out.push_back(e.recNo);
    return out;
}

// The packer of the checks is the reference engine's: every leaf of every
// reference table is stored as it packs it, leaves whose first entry shares
// bytes with the key before them among them.
TEST(NsxPacking, ReferenceLeavesArePackedAsTheCheckPacks)
{
    int leaves = 0, firstShared = 0, plainRunsOfThree = 0;
    for (const Reference& r : kReferences) {
        SCOPED_TRACE(r.folder);
        const QString nsx = referenceFile(r, ".NSX");
        for (int tag = 0; tag < tagCountOf(nsx); ++tag) {
            int n = 0;
            EXPECT_EQ(nsxtest::leafPackedOtherwise(nsx, tag, &n), "");
            leaves += n;
            nsxtest::forEachStoredLeaf(nsx, tag, [&](const nsxtest::StoredLeaf& l) {
                const int rl = uchar(l.page[1]);
                firstShared += l.before && uchar(l.page[6 + rl]) > rl + 1 && uchar(l.page[6 + rl + 1]) > 0;
                for (const QByteArray& k : l.keys)
                    for (int i = 0; i + 3 < k.size(); ++i)
                        plainRunsOfThree += k[i] == k[i + 1] && k[i] == k[i + 2] && k[i] != k[i + 3]
                                            && (i == 0 || k[i - 1] != k[i]) && k[i] != ' ';
            });
        }
    }
    EXPECT_GT(leaves, 600);
    EXPECT_GT(firstShared, 500);      // first entries stored against the key before the leaf
    EXPECT_GT(plainRunsOfThree, 100); // keys with a run of exactly three (stored as they are)
}

// The tags of the tables whose tags were built after their data, built again
// from their records by a tag build and by a reindex: as many leaves as the
// reference engine's, packed as it packs them, and where the keys are in the
// same order byte for byte its leaves and its branch pages, each in the same
// place of the file (each branch page full, written after its last child)
// (presupue's tags are in the other engine's own Spanish order, which puts
// CLI's codes with ÿ and other letters elsewhere than the program's order
// does).
TEST(NsxPacking, BuildsGiveTheReferenceTrees)
{
    for (const Reference& r : {Reference{"big_sx", "BIG"}, Reference{"presupue", "PRESUPUE"}}) {
        SCOPED_TRACE(r.folder);
        QTemporaryDir dir;
        xbase_test::copyTable(QString::fromLatin1(r.folder), dir.path());
        const QString dbf = dir.filePath(QString::fromLatin1(r.table) + ".DBF");
        const QString nsx = NsxIndex::structuralPath(dbf);
        const QString reference = referenceFile(r, ".NSX");
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
            QFile::setPermissions(dir.filePath(f), QFile::ReadOwner | QFile::WriteOwner);
        std::vector<NsxTagInfo> tags;
        {
            auto ref = NsxFile::open(reference, true, false);
            for (int t = 0; t < ref->tagCount(); ++t)
                tags.push_back(ref->tagInfo(t));
        }
        QFile::remove(nsx);
        Table table;
        table.open(dbf, {true, false, {}});
        for (const bool reindex : {false, true}) {
            SCOPED_TRACE(reindex ? "reindex" : "tag builds");
            {
                NsxIndex idx(table);
                if (reindex)
                    idx.reindex();
                else
                    for (const NsxTagInfo& t : tags)
                        ASSERT_GT(idx.indexTag("", t.name, t.expression, 0, false, t.condition), 0);
            }
            int sameOrder = 0;
            for (int t = 0; t < int(tags.size()); ++t) {
                SCOPED_TRACE(tags[size_t(t)].name.toStdString());
                const std::vector<QByteArray> ours = storedLeaves(nsx, t);
                const std::vector<QByteArray> theirs = storedLeaves(reference, t);
                ASSERT_EQ(ours.size(), theirs.size());
                EXPECT_EQ(nsxtest::leafPackedOtherwise(nsx, t), "");
                if (orderOf(nsx, t) != orderOf(reference, t))
                    continue;
                ++sameOrder;
                for (size_t i = 0; i < ours.size(); ++i)
                    EXPECT_TRUE(ours[i] == theirs[i]) << "leaf " << i << " of " << ours.size();
                const auto ourBranches = storedBranches(nsx, t);
                const auto theirBranches = storedBranches(reference, t);
                ASSERT_EQ(ourBranches.size(), theirBranches.size());
                for (size_t i = 0; i < ourBranches.size(); ++i) {
                    EXPECT_EQ(ourBranches[i].first, theirBranches[i].first) << "branch page " << i;
                    EXPECT_TRUE(ourBranches[i].second == theirBranches[i].second) << "branch page " << i;
                }
            }
            EXPECT_GE(sameOrder, 2);
        }
    }
}

// Builds of every size of incompressible 250-byte keys (four to a leaf,
// three keys to a branch page): where the leaves or branch pages of a level
// end one past a full page, the last page would hold one child and no key;
// it takes the last child and key of the page before it.  Every tree checks
// (no page without a key below the root) and walks back its keys.
TEST(NsxPacking, BuildsOfEverySizeLeaveNoBranchPageWithoutAKey)
{
    QTemporaryDir dir;
    std::mt19937 rng(5);
    NsxTagInfo info;
    info.name = QStringLiteral("W");
    info.expression = QStringLiteral("CODIGO");
    info.keySize = 250;
    info.keyType = 0x0400;
    int oneChildEnds = 0;
    for (int n = 1; n <= 420; n += n % 5 == 4 ? 1 : 4) { // 5m - 1 and 5m keys
        SCOPED_TRACE(n);
        std::vector<NsxEntry> entries;
        for (int i = 0; i < n; ++i) {
            QByteArray k(250, ' ');
            for (char& c : k)
                c = char('A' + rng() % 26);
            entries.push_back({k, quint32(i + 1)});
        }
        NsxFile::sortEntries(entries, info.keyType);
        const QString path = dir.filePath(QStringLiteral("W%1.NSX").arg(n));
        NsxFile::create(path, false)->addTag(info, entries);
        auto file = NsxFile::open(path, true, false);
        file->verify(0);
        const std::vector<NsxEntry> walked = file->walk(0);
        ASSERT_EQ(walked.size(), entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            ASSERT_EQ(walked[i].key, entries[i].key) << i;
        // Leaves of 4 keys, each followed by a key going up: m leaves from
        // 5m - 1 keys; a level of pages of 4 children ends one past full
        // when m is 1 more than a multiple of 4 (of 16 a level up).
        const int m = (n + 1) / 5;
        oneChildEnds += (n + 1) % 5 == 0 && m > 4 && (m % 4 == 1 || m % 16 == 1);
        QFile::remove(path);
    }
    EXPECT_GE(oneChildEnds, 10);
}

// ------------------------------------------------- leaves past 65,535 records

// The leaves the reference engine's build makes of a tag's entries (the
// tree's order), written apart from the engine: each leaf takes entries while
// the next one, stored with record numbers as wide as the table's record
// count needs (2 bytes below 65,536, 3 below 2^24, else 4) and packed as
// referencePacking packs it, fits its 1,024 bytes; the entry that does not
// goes up between the leaf and the next, whose first entry is stored against
// it.  The last entry never stands alone in the rightmost leaf: the leaf
// before gives its own last entry to go up instead.  Each leaf: its entries
// and its bytes after the header at that width.
struct ReferenceLeaf {
    std::vector<NsxEntry> entries;
    QByteArray body;
};

QByteArray referenceEntry(const NsxEntry& e, const QByteArray* before, int rl, unsigned char fill)
{
    QByteArray out;
    for (int b = 0; b < rl; ++b)
        out += char(e.recNo >> (8 * b));
    QByteArray rest;
    const int dup = nsxtest::referencePacking(e.key, before, fill, rest);
    if (dup == e.key.size())
        return out + char(rl + 1);
    out += char((rl + 2 + rest.size()) & 0xFF);
    out += char(dup);
    return out + rest;
}

std::vector<ReferenceLeaf> referenceLeaves(const std::vector<NsxEntry>& entries, quint32 recordCount,
                                           unsigned char fill)
{
    const int rl = recordCount < 0x10000 ? 2 : recordCount < 0x1000000 ? 3 : 4;
    std::vector<ReferenceLeaf> leaves(1);
    const QByteArray* before = nullptr; // the key the next entry is stored against
    QByteArray separator;
    for (size_t i = 0; i < entries.size(); ++i) {
        ReferenceLeaf& leaf = leaves.back();
        const QByteArray bytes = referenceEntry(entries[i], before, rl, fill);
        if (6 + leaf.body.size() + bytes.size() <= 1024) {
            leaf.entries.push_back(entries[i]);
            leaf.body += bytes;
            before = &entries[i].key;
            continue;
        }
        if (i + 1 == entries.size()) {
            // The leaf's last entry goes up; the last entry starts a leaf after it.
            const NsxEntry up = leaf.entries.back();
            leaf.entries.pop_back();
            leaf.body.clear();
            const QByteArray* b = leaves.size() > 1 ? &separator : nullptr;
            for (const NsxEntry& e : leaf.entries) {
                leaf.body += referenceEntry(e, b, rl, fill);
                b = &e.key;
            }
            separator = up.key;
        } else {
            separator = entries[i].key;
        }
        leaves.emplace_back();
        before = &separator;
        if (i + 1 == entries.size()) {
            leaves.back().entries.push_back(entries[i]);
            leaves.back().body = referenceEntry(entries[i], before, rl, fill);
        }
    }
    return leaves;
}

// A table of 100,000 records (record numbers past 65,535), CODIGO C 13 and
// NOMBRE C 40, as the reference tables' generator makes them: random
// 13-digit codes, every thousandth repeating the one a thousand records
// before, and names with many records each: 150 names among the first
// 30,000 records only (their leaves' records all below 65,536), 250 among
// the rest, each name's records on both sides of 65,536.
QString heavyDuplicatesTable(const QString& dir, quint32 n)
{
    const QString path = QDir(dir).filePath("GRANDE.DBF");
    Table::create(path, {{"CODIGO", 'C', 13, 0}, {"NOMBRE", 'C', 40, 0}});
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    const QByteArray head = f.read(12);
    const int headerLen = quint8(head[8]) | quint8(head[9]) << 8;
    f.seek(headerLen);
    std::mt19937_64 rng(128);
    std::vector<QByteArray> codes(n + 1);
    QByteArray block;
    for (quint32 r = 1; r <= n; ++r) {
        char code[16];
        std::snprintf(code, sizeof code, "84%011llu", (unsigned long long)(rng() % 100000000000ull));
        codes[r] = r > 1000 && r % 1000 == 17 ? codes[r - 1000] : QByteArray(code);
        char name[48];
        if (r <= 30000)
            std::snprintf(name, sizeof name, "Ana Mar\xed" "a Garc\xed" "a %03u", r % 150);
        else
            std::snprintf(name, sizeof name, "Luis P\xe9rez Ord\xf3\xf1" "ez %03u", r % 250);
        block += ' ';
        block += codes[r].leftJustified(13, ' ');
        block += QByteArray(name).leftJustified(40, ' ');
        if (block.size() >= (64 << 10) || r == n) {
            f.write(block);
            block.clear();
        }
    }
    f.write("\x1a", 1);
    const char count[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    f.seek(4);
    f.write(count, 4);
    return path;
}

// Past 65,535 records the reference engine stores every leaf's record numbers
// 3 bytes wide and judges each leaf's fill so; a build fills its leaves
// alike (the same entries in each leaf, so the same number of leaves),
// storing them 2 bytes wide where all of a leaf's records allow it (both
// engines read either).  Where the widths agree the leaves are the
// reference's byte for byte.  Tags with many records a key filled their
// leaves short before: their leaves' record numbers widened as they filled,
// and every entry was counted as a whole key from then on.
TEST(NsxPacking, LeavesPastTwoByteRecordNumbersAreFilledAsTheReferenceFillsThem)
{
    QTemporaryDir dir;
    constexpr quint32 kRecords = 100000;
    const QString dbf = heavyDuplicatesTable(dir.path(), kRecords);
    const QString nsx = NsxIndex::structuralPath(dbf);
    Table table;
    table.open(dbf, {true, false, {}});
    for (const bool reindex : {false, true}) {
        SCOPED_TRACE(reindex ? "reindex" : "tag builds");
        {
            NsxIndex idx(table);
            if (reindex) {
                idx.reindex();
            } else {
                ASSERT_EQ(idx.indexTag("", "COD", "CODIGO", 0, false, ""), 1);
                ASSERT_EQ(idx.indexTag("", "NOM", "UPPER(NOMBRE)", 0, false, ""), 2);
            }
        }
        int narrow = 0, sameBytes = 0;
        for (int tag = 0; tag < 2; ++tag) {
            const NsxTagInfo info = NsxFile::open(nsx, true, false)->tagInfo(tag);
            SCOPED_TRACE(info.name.toStdString());
            const std::vector<ReferenceLeaf> want =
                referenceLeaves(nsxtest::entriesFromRecords(table, info), kRecords, ' ');
            std::vector<nsxtest::StoredLeaf> ours;
            ASSERT_EQ(nsxtest::forEachStoredLeaf(nsx, tag, [&](const nsxtest::StoredLeaf& l) { ours.push_back(l); }),
                      "");
            ASSERT_EQ(ours.size(), want.size());
            EXPECT_EQ(nsxtest::leafPackedOtherwise(nsx, tag), "");
            for (size_t i = 0; i < ours.size(); ++i) {
                const nsxtest::StoredLeaf& l = ours[i];
                ASSERT_EQ(l.keys.size(), want[i].entries.size()) << "leaf " << i;
                for (size_t k = 0; k < l.keys.size(); ++k) {
                    ASSERT_EQ(l.keys[k], want[i].entries[k].key) << "leaf " << i << " entry " << k;
                    ASSERT_EQ(l.recs[k], want[i].entries[k].recNo) << "leaf " << i << " entry " << k;
                }
                if (uchar(l.page[1]) == 3) {
                    const int used = int(uchar(l.page[4])) | int(uchar(l.page[5])) << 8;
                    EXPECT_TRUE(l.page.mid(6, used - 6) == want[i].body) << "leaf " << i;
                    ++sameBytes;
                } else {
                    ++narrow;
                }
            }
        }
        EXPECT_GT(narrow, 50);     // leaves of 2-byte record numbers, filled at 3
        EXPECT_GT(sameBytes, 500); // leaves stored as the reference stores them
    }
}

// ---------------------------------------------------------------- updates

// A tag of 20-byte keys "CLIENTE 000nnnnn": neighbours share most of their
// bytes, so a leaf's first entry stored against the key before the leaf
// holds a few bytes only, and one stored against another key reads as
// another key.
constexpr int kKeySize = 20;

QByteArray clientKey(int number)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "CLIENTE %08d", number);
    return QByteArray(buf).leftJustified(kKeySize, ' ');
}

int numberOf(const QByteArray& key)
{
    return key.mid(8, 8).toInt();
}

NsxTagInfo clientTag()
{
    NsxTagInfo t;
    t.name = QStringLiteral("CLI");
    t.expression = QStringLiteral("CODIGO");
    t.keySize = kKeySize;
    t.keyType = 0x0400;
    return t;
}

struct Entry {
    QByteArray key;
    quint32 rec;
    bool operator<(const Entry& o) const
    {
        const int c = NsxFile::compareKeys(reinterpret_cast<const unsigned char*>(key.constData()),
                                           reinterpret_cast<const unsigned char*>(o.key.constData()), kKeySize,
                                           0x0400);
        return c != 0 ? c < 0 : rec < o.rec;
    }
};

// A file at path holding the odd numbers below 2n (record i + 1 for number
// 2i + 1): three levels of pages.
std::set<Entry> oddTree(const QString& path, int n, bool shared, std::unique_ptr<NsxFile>* keep = nullptr)
{
    std::vector<NsxEntry> entries;
    std::set<Entry> model;
    for (int i = 0; i < n; ++i) {
        entries.push_back({clientKey(2 * i + 1), quint32(i + 1)});
        model.insert({entries.back().key, entries.back().recNo});
    }
    auto file = NsxFile::create(path, shared);
    file->addTag(clientTag(), entries);
    if (keep)
        *keep = std::move(file);
    return model;
}

// The leaves of the file's tag as stored: each with the key (and record)
// before it, its place under its parent, its first key.
struct LeafInfo {
    QByteArray before;
    quint32 beforeRec = 0;
    int childIndex = 0;
    std::vector<QByteArray> keys;
    std::vector<quint32> recs;
    int firstShared = 0; // bytes the first entry is stored sharing
};

std::vector<LeafInfo> leavesOf(const QString& path)
{
    std::vector<LeafInfo> out;
    EXPECT_EQ(nsxtest::forEachStoredLeaf(path, 0,
                                         [&](const nsxtest::StoredLeaf& l) {
                                             LeafInfo i;
                                             if (l.before)
                                                 i.before = *l.before;
                                             i.beforeRec = l.beforeRec;
                                             i.childIndex = l.childIndex;
                                             i.keys = l.keys;
                                             i.recs = l.recs;
                                             const int rl = uchar(l.page[1]);
                                             if (!l.keys.empty() && uchar(l.page[6 + rl]) > rl + 1)
                                                 i.firstShared = uchar(l.page[6 + rl + 1]);
                                             else if (!l.keys.empty())
                                                 i.firstShared = kKeySize;
                                             out.push_back(i);
                                         }),
              "");
    return out;
}

// "" when the file at path, opened again, holds the model's entries (in
// order, with their keys), its tree checks and every leaf is packed as the
// reference engine packs it; else what differs.
std::string holds(const QString& path, const std::set<Entry>& model)
{
    auto file = NsxFile::open(path, true, false);
    file->verify(0);
    const std::vector<NsxEntry> walked = file->walk(0);
    if (walked.size() != model.size())
        return std::to_string(walked.size()) + " entries, " + std::to_string(model.size()) + " expected";
    size_t i = 0;
    for (const Entry& e : model) {
        if (walked[i].key != e.key || walked[i].recNo != e.rec)
            return "entry " + std::to_string(i) + ": " + walked[i].key.toStdString() + " record "
                   + std::to_string(walked[i].recNo) + ", expected " + e.key.toStdString() + " record "
                   + std::to_string(e.rec);
        ++i;
    }
    return nsxtest::leafPackedOtherwise(path, 0);
}

struct Way {
    const char* name;
    bool shared;   // each change written at once; else held in memory
    bool raw;      // leaves not decoded take keys in their bytes (used alone)
};

const Way kWays[] = {{"shared", true, false}, {"alone, decoded", false, false}, {"alone, in stored bytes", false, true}};

// A key put before the first entry of a leaf that is not the tree's first
// (a key between the one before the leaf and the leaf's first, or the key
// before the leaf again with a higher record) is stored against the key
// before the leaf, and the entry after it against the new key.
TEST(NsxPacking, KeysPutFirstInALeafAreStoredAgainstTheKeyBeforeIt)
{
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("T.NSX");
        std::unique_ptr<NsxFile> built;
        std::set<Entry> model = oddTree(path, 40000, way.shared, &built);
        const std::vector<LeafInfo> leaves = leavesOf(path);
        ASSERT_GT(leaves.size(), 150u);
        {
            std::unique_ptr<NsxFile> file = way.raw ? std::move(built) : NsxFile::open(path, false, way.shared);
            built.reset();
            file->setRawInserts(way.raw);
            file->setCachePages(4);
            // Room in every leaf (a build fills them): each leaf's last
            // entry goes, and the changed leaves are written.
            for (const LeafInfo& l : leaves) {
                ASSERT_TRUE(file->removeKey(0, l.keys.back(), l.recs.back()));
                model.erase({l.keys.back(), l.recs.back()});
            }
            file->flushPending();
            quint32 rec = 60000; // of the leaves' width
            int i = 0;
            for (const LeafInfo& l : leaves) {
                if (l.before.isEmpty())
                    continue;
                const QByteArray key = ++i % 3 == 0 ? l.before : clientKey(numberOf(l.before) + 1);
                file->insertKey(0, key, rec);
                model.insert({key, rec++});
            }
            if (way.raw) {
                EXPECT_GT(file->rawInsertsMade(), 100u);
            }
        }
        EXPECT_EQ(holds(path, model), "");
        // The new first entries share the key's first bytes with the key
        // before the leaf (or all of it).
        int shared = 0;
        for (const LeafInfo& l : leavesOf(path))
            shared += !l.before.isEmpty() && l.firstShared >= 15;
        EXPECT_GT(shared, 150);
    }
}

// Removing a key a branch page holds puts the last key of the subtree before
// it in its place: the first leaf of the subtree after it, whose first entry
// was stored against the removed key, is stored against the new one.
TEST(NsxPacking, ABranchKeyRemovedHasTheNextLeafStoredAgainstTheKeyInItsPlace)
{
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("T.NSX");
        std::unique_ptr<NsxFile> built;
        std::set<Entry> model = oddTree(path, 40000, way.shared, &built);
        const std::vector<LeafInfo> leaves = leavesOf(path);
        {
            std::unique_ptr<NsxFile> file = way.raw ? std::move(built) : NsxFile::open(path, false, way.shared);
            built.reset();
            file->setRawInserts(way.raw);
            file->setCachePages(4);
            int removed = 0;
            for (size_t i = 0; i < leaves.size(); i += 2) {
                const LeafInfo& l = leaves[i];
                if (l.before.isEmpty())
                    continue;
                ASSERT_TRUE(file->removeKey(0, l.before, l.beforeRec)) << i;
                model.erase({l.before, l.beforeRec});
                ++removed;
            }
            EXPECT_GT(removed, 100);
        }
        EXPECT_EQ(holds(path, model), "");
    }
}

// Emptying a leaf that is the first under its branch page (not the tree's
// first) moves the branch key after it into the next leaf as its first
// entry: that leaf's key before is then the one before the branch page,
// against which the moved entry is stored.
TEST(NsxPacking, AnEmptiedLeafGivesItsBranchKeyToTheNextLeafStoredAgainstTheKeyBeforeThem)
{
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("T.NSX");
        std::unique_ptr<NsxFile> built;
        std::set<Entry> model = oddTree(path, 40000, way.shared, &built);
        const std::vector<LeafInfo> leaves = leavesOf(path);
        {
            std::unique_ptr<NsxFile> file = way.raw ? std::move(built) : NsxFile::open(path, false, way.shared);
            built.reset();
            file->setRawInserts(way.raw);
            file->setCachePages(4);
            int emptied = 0;
            for (const LeafInfo& l : leaves) {
                if (l.before.isEmpty() || l.childIndex != 0)
                    continue;
                for (size_t k = 0; k < l.keys.size(); ++k) {
                    ASSERT_TRUE(file->removeKey(0, l.keys[k], l.recs[k]));
                    model.erase({l.keys[k], l.recs[k]});
                }
                ++emptied;
            }
            EXPECT_GE(emptied, 5);
        }
        EXPECT_EQ(holds(path, model), "");
    }
}

// Random inserts (leaves split: the right half is stored against the key
// that goes up) and removals, held and written, the tree checked after.
TEST(NsxPacking, RandomChangesKeepEveryLeafPackedAsTheReference)
{
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("T.NSX");
        std::unique_ptr<NsxFile> built;
        std::set<Entry> model = oddTree(path, 20000, way.shared, &built);
        std::mt19937 rng(31);
        {
            std::unique_ptr<NsxFile> file = way.raw ? std::move(built) : NsxFile::open(path, false, way.shared);
            built.reset();
            file->setRawInserts(way.raw);
            file->setCachePages(8);
            quint32 rec = 100000;
            for (int op = 0; op < 6000; ++op) {
                if (rng() % 3 != 0) {
                    // Clustered: a few ranges take many keys and split.
                    const int number = int(rng() % 8) * 5000 + int(rng() % 400) * 2;
                    const QByteArray key = clientKey(number);
                    file->insertKey(0, key, rec);
                    model.insert({key, rec++});
                } else {
                    auto it = model.begin();
                    std::advance(it, rng() % model.size());
                    const Entry e = *it;
                    ASSERT_TRUE(file->removeKey(0, e.key, e.rec));
                    model.erase(it);
                }
            }
        }
        EXPECT_EQ(holds(path, model), "");
    }
}

} // namespace
