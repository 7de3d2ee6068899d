// Keys inserted into leaves that are not decoded, in the bytes the leaves are
// stored as: the file's bytes are those of the decoded path on every kind of
// tag, and a level that fails puts the leaves back (dropped when nothing of
// it reached the file, written again as they were when part of it did).
#include "NsxTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/NsxCursor.h"
#include "platform/xbase/NsxFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <random>
#include <utility>

using namespace xbase;
using nsxtest::walked;
using talvex_test::ReadFile;

namespace {

struct TagKind {
    const char* name;
    int keySize;
    quint16 keyType;
    bool descending;
    bool unique;
};

std::ostream& operator<<(std::ostream& os, const TagKind& k)
{
    return os << k.name;
}

NsxTagInfo tagOf(const TagKind& kind)
{
    NsxTagInfo t;
    t.name = QStringLiteral("T");
    t.expression = QStringLiteral("CODIGO");
    t.keySize = kind.keySize;
    t.keyType = kind.keyType;
    t.descending = kind.descending;
    t.unique = kind.unique;
    return t;
}

// Keys from few bytes: shared prefixes, runs of three and more (RLE), the
// escape byte 0xFF, the fill at the end (trailing fill is not stored) and
// equal keys are all common.
QByteArray keyOf(std::mt19937& rng, const TagKind& kind)
{
    const bool character = kind.keyType == 0x0400;
    const unsigned char bytes[] = {character ? uchar(' ') : uchar(0), 'A', 'B', 0xFF, '7'};
    QByteArray k(kind.keySize, char(character ? ' ' : 0));
    const int used = int(rng() % unsigned(kind.keySize + 1));
    for (int i = 0; i < used; ++i)
        k[i] = char(bytes[rng() % (i < 2 ? 3u : 5u)]);
    if (rng() % 4 == 0 && kind.keySize >= 6) // a run in the middle
        for (int i = 2; i < 6; ++i)
            k[i] = 'B';
    return k;
}

// The file's bytes but the version counter (bumped by each write of the
// header, which the two paths make at other times).
QByteArray bytesOf(const QString& path)
{
    QByteArray all = ReadFile(path);
    if (all.size() >= 6)
        all[4] = all[5] = '\0';
    return all;
}

struct Outcome {
    QByteArray bytes;
    std::vector<std::pair<QByteArray, quint32>> entries;
    quint64 rawInserts = 0;
};

// The same changes with the raw inserts on or off: a tree built whole, then
// lone inserts (some of a (key, record) already there), runs of held keys
// put in by a read (two into one leaf, one that splits it), removals, and
// record numbers past 65,535 (a leaf they reach takes wider numbers).  Few
// decoded pages are kept, so most leaves and some branch pages are not
// decoded when a key comes.
Outcome run(const TagKind& kind, bool raw, const QString& path)
{
    std::mt19937 rng(7);
    std::vector<NsxEntry> initial;
    for (quint32 r = 1; r <= 3000; ++r)
        initial.push_back({keyOf(rng, kind), r});
    NsxFile::sortEntries(initial, kind.keyType);
    if (kind.unique) {
        std::vector<NsxEntry> once;
        for (const NsxEntry& e : initial)
            if (once.empty() || once.back().key != e.key)
                once.push_back(e);
        initial = std::move(once);
    }
    Outcome out;
    {
        auto file = NsxFile::create(path, false);
        file->setRawInserts(raw);
        file->setCachePages(4);
        const int tag = file->addTag(tagOf(kind), initial);
        std::vector<NsxEntry> present = initial;
        quint32 next = 65000;
        for (int op = 0; op < 1200; ++op) {
            const unsigned what = rng() % 10;
            if (what < 6) {
                if (rng() % 8 == 0) {
                    const NsxEntry& e = present[rng() % present.size()];
                    file->insertKey(tag, e.key, e.recNo);
                } else {
                    const NsxEntry e{keyOf(rng, kind), next++};
                    file->insertKey(tag, e.key, e.recNo);
                    present.push_back(e);
                }
            } else if (what < 9) {
                const int n = 1 + int(rng() % 6);
                const QByteArray base = keyOf(rng, kind);
                for (int i = 0; i < n; ++i) {
                    QByteArray k = base;
                    k[kind.keySize - 1] = char('0' + i); // neighbours: one leaf
                    file->appendKey(tag, k, next);
                    present.push_back({k, next++});
                }
                NsxFile::Lock read(*file, false); // puts them in
            } else {
                const size_t at = rng() % present.size();
                file->removeKey(tag, present[at].key, present[at].recNo);
                present.erase(present.begin() + ptrdiff_t(at));
            }
        }
        file->verify(tag);
        out.entries = walked(*file, tag);
        out.rawInserts = file->rawInsertsMade();
    }
    out.bytes = bytesOf(path);
    return out;
}

class NsxRawInsert : public ::testing::TestWithParam<TagKind> {};

} // namespace

TEST_P(NsxRawInsert, GivesTheBytesOfTheDecodedPath)
{
    QTemporaryDir tmp;
    const Outcome plain = run(GetParam(), false, tmp.filePath("PLAIN.NSX"));
    const Outcome raw = run(GetParam(), true, tmp.filePath("RAW.NSX"));
    EXPECT_EQ(plain.rawInserts, 0u);
    EXPECT_GT(raw.rawInserts, 200u); // most lone keys took the raw path
    EXPECT_EQ(raw.entries, plain.entries);
    ASSERT_EQ(raw.bytes.size(), plain.bytes.size());
    EXPECT_TRUE(raw.bytes == plain.bytes);
    auto reopened = NsxFile::open(tmp.filePath("RAW.NSX"), true, false);
    reopened->verify(0);
    EXPECT_EQ(walked(*reopened, 0), raw.entries);
}

INSTANTIATE_TEST_SUITE_P(Tags, NsxRawInsert,
                         ::testing::Values(TagKind{"Char10", 10, 0x0400, false, false},
                                           TagKind{"Char1", 1, 0x0400, false, false},
                                           TagKind{"Char16", 16, 0x0400, false, false},
                                           TagKind{"Char17Descending", 17, 0x0400, true, false},
                                           TagKind{"Char40Unique", 40, 0x0400, false, true},
                                           TagKind{"Numeric8", 8, 0x0008, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key that goes before an entry stored as equal to the entry before it
// (its size byte alone: no bytes of its own), as a record taking a key three
// records share gives: that entry is encoded again after the new one from the
// key, and the leaf's bytes are those of the decoded path.
TEST(NsxRawInsertEqualKeys, AKeyBeforeAnEntryEqualToTheOneBeforeIt)
{
    for (const TagKind& kind : {TagKind{"Char10", 10, 0x0400, false, false}, TagKind{"Numeric8", 8, 0x0008, false, false},
                                TagKind{"Char17Descending", 17, 0x0400, true, false}}) {
        SCOPED_TRACE(kind.name);
        QTemporaryDir tmp;
        const QByteArray shared = kind.keyType == 0x0400 ? QByteArray("SAME").leftJustified(kind.keySize, ' ')
                                                         : QByteArray("\xC0\x45\0\0\0\0\0\0", 8);
        auto outcome = [&](bool raw, const QString& path) {
            std::vector<NsxEntry> entries;
            for (quint32 r = 1; r <= 40; ++r)
                if (r != 5 && r != 35) // the records that take the shared key below
                    entries.push_back({r % 10 == 3 || r % 10 == 7 ? shared : QByteArray::number(r).leftJustified(kind.keySize, ' '), r});
            NsxFile::sortEntries(entries, kind.keyType);
            auto file = NsxFile::create(path, false);
            file->setRawInserts(raw);
            file->addTag(tagOf(kind), entries); // one leaf, known as written and not decoded
            file->insertKey(0, shared, 5);
            file->insertKey(0, shared, 35);
            Outcome out;
            out.rawInserts = file->rawInsertsMade();
            file->verify(0);
            out.entries = walked(*file, 0);
            file.reset();
            out.bytes = bytesOf(path);
            return out;
        };
        const Outcome plain = outcome(false, tmp.filePath("PLAIN.NSX"));
        const Outcome raw = outcome(true, tmp.filePath("RAW.NSX"));
        EXPECT_EQ(raw.rawInserts, 2u);
        EXPECT_EQ(raw.entries, plain.entries);
        std::vector<quint32> same;
        for (const auto& [key, recNo] : raw.entries)
            if (key == shared)
                same.push_back(recNo);
        EXPECT_EQ(same, (std::vector<quint32>{3, 5, 7, 13, 17, 23, 27, 33, 35, 37}));
        EXPECT_EQ(raw.bytes.toHex().toStdString(), plain.bytes.toHex().toStdString());
    }
}

namespace {

// Makes the index's writes of whole pages fail once `skip` more have gone
// through, while armed.
class FailPageWrites {
public:
    FailPageWrites(bool& armed, int& skip)
    {
        old_ = setWriteFault([&armed, &skip](const QString& p, qint64 offset, qint64 size) {
            if (!armed || !p.endsWith(QLatin1String(".NSX")) || offset < NsxFile::kPageSize
                || size != NsxFile::kPageSize)
                return 0;
            return skip-- > 0 ? 0 : ENOSPC;
        });
    }
    ~FailPageWrites() { setWriteFault(old_); }

private:
    WriteFault old_;
};

struct Tree {
    QTemporaryDir tmp;
    std::unique_ptr<NsxFile> file;
    std::vector<std::pair<QByteArray, quint32>> before;
    QString path() const { return tmp.filePath("F.NSX"); }
    Tree()
    {
        file = NsxFile::create(path(), false);
        file->setCachePages(4);
        NsxTagInfo t;
        t.name = QStringLiteral("T");
        t.expression = QStringLiteral("CODIGO");
        t.keySize = 8;
        file->addTag(t, std::vector<NsxEntry>{});
        // Key by key: leaves split as they fill, half full (a built tree's
        // are full, and a key makes them split).
        for (quint32 r = 1; r <= 2000; ++r)
            file->insertKey(0, QByteArray::number(r * 7919 % 100000).rightJustified(8, '0'), r);
        before = walked(*file, 0);
        // A read that leaves the leaves undecoded (the cache trimmed).
        file->flushPending();
        NsxFile::Lock read(*file, false);
    }
};

} // namespace

// A level left without its commit: its leaves changed in their bytes go, as
// does what was decoded from them meanwhile (a seek and a walk in the level
// see the key; a second key then goes into the decoded leaf).  Nothing reached the
// file, and the next key goes in as ever.
TEST(NsxRawInsertUndo, ALevelLeftUncommittedDropsItsChangedLeaves)
{
    Tree tree;
    NsxFile& file = *tree.file;
    const quint64 made = file.rawInsertsMade();
    try {
        NsxFile::Lock level(file, true);
        file.insertKey(0, "00050000", 5001);
        EXPECT_EQ(file.rawInsertsMade(), made + 1);
        // Sought in the leaf's new bytes, then decoded from them.
        NsxCursor cursor(file, 0);
        EXPECT_TRUE(cursor.seek("00050000"));
        EXPECT_EQ(cursor.recNo(), 5001u);
        const auto seen = walked(file, 0);
        EXPECT_EQ(seen.size(), tree.before.size() + 1);
        file.insertKey(0, "00050001", 5002);
        throw talvex::EMessageAbort(QStringLiteral("gone"));
    } catch (const talvex::EMessageAbort&) {
    }
    EXPECT_EQ(walked(file, 0), tree.before);
    file.insertKey(0, "00050002", 5003);
    auto after = tree.before;
    after.insert(std::lower_bound(after.begin(), after.end(), std::pair<QByteArray, quint32>("00050002", 5003)),
                 {"00050002", 5003});
    EXPECT_EQ(walked(file, 0), after);
    tree.file.reset();
    auto reopened = NsxFile::open(tree.path(), true, false);
    reopened->verify(0);
    EXPECT_EQ(walked(*reopened, 0), after);
}

// Two leaves changed in their bytes by one level: the first is written, the
// second's write fails.  The level is undone, and the first leaf, which the
// file now holds with the key, is held as it was and written again: the
// file then opens with the tree as before.
TEST(NsxRawInsertUndo, AFailedWriteOfAChangedLeafWritesTheLevelsLeavesAgainAsTheyWere)
{
    Tree tree;
    NsxFile& file = *tree.file;
    bool armed = false;
    int skip = 1;
    FailPageWrites fail(armed, skip);
    const quint64 made = file.rawInsertsMade();
    armed = true;
    try {
        NsxFile::Lock level(file, true);
        file.insertKey(0, "00000001", 5001); // the first leaf
        file.insertKey(0, "99999999", 5002); // the last
        level.commit();
        ADD_FAILURE() << "the commit did not fail";
    } catch (const talvex::EMessageAbort&) {
    }
    armed = false;
    EXPECT_EQ(skip, -1); // one write went through, one failed
    EXPECT_EQ(file.rawInsertsMade(), made + 2);
    EXPECT_EQ(walked(file, 0), tree.before);
    file.verify(0);
    file.flushPending();
    tree.file.reset();
    auto reopened = NsxFile::open(tree.path(), true, false);
    reopened->verify(0);
    EXPECT_EQ(walked(*reopened, 0), tree.before);
}

// Seeks through a three-level tree of which few pages stay decoded: branch
// pages kept as the file holds them are searched in their bytes.  Each seek
// (a prefix of any length, before or after the entries equal to it) lands
// on the entry the sorted keys give, and the next step on the one after it.
TEST(NsxRawBranch, SeeksThroughBranchPagesSearchedInTheirBytesLandWhereTheKeysSay)
{
    QTemporaryDir tmp;
    std::mt19937 rng(3);
    std::vector<NsxEntry> entries;
    for (quint32 r = 1; r <= 30000; ++r)
        entries.push_back({QByteArray::number(rng() % 1000000).rightJustified(8, '0'), r});
    NsxFile::sortEntries(entries, 0x0400);
    auto file = NsxFile::create(tmp.filePath("S.NSX"), false);
    file->setCachePages(4);
    NsxTagInfo t;
    t.name = QStringLiteral("T");
    t.expression = QStringLiteral("CODIGO");
    t.keySize = 8;
    file->addTag(t, entries);
    ASSERT_EQ(file->depth(0), 3);
    NsxCursor cursor(*file, 0);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray prefix = QByteArray::number(rng() % 1000000).rightJustified(8, '0').left(1 + int(rng() % 8));
        const bool after = rng() % 2 == 0;
        // (Digits order the same by collation and by byte.)
        const auto it = std::partition_point(entries.begin(), entries.end(), [&](const NsxEntry& e) {
            const int c = std::memcmp(e.key.constData(), prefix.constData(), size_t(prefix.size()));
            return after ? c <= 0 : c < 0;
        });
        const bool found = cursor.seek(prefix, after);
        if (it == entries.end()) {
            EXPECT_TRUE(cursor.eof()) << prefix.constData();
            continue;
        }
        ASSERT_TRUE(cursor.valid()) << prefix.constData();
        EXPECT_EQ(found, it->key.startsWith(prefix)) << prefix.constData();
        EXPECT_EQ(cursor.key(), it->key) << prefix.constData();
        EXPECT_EQ(cursor.recNo(), it->recNo) << prefix.constData();
        const auto next = it + 1;
        EXPECT_EQ(cursor.next(), next != entries.end());
        if (next != entries.end()) {
            EXPECT_EQ(cursor.key(), next->key);
            EXPECT_EQ(cursor.recNo(), next->recNo);
        }
    }
}
