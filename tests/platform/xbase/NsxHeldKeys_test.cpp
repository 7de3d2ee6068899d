// Keys of appended records held back by an index used alone: the trees they
// go into match a model whatever reads, removes or changes tags next, with
// the bound, read-ahead and runs of writes of a long merge, and a level that
// fails takes its held keys with it.
#include "NsxTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/base/Memory.h"
#include "platform/xbase/NsxCursor.h"
#include "platform/xbase/NsxFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <utility>

using namespace xbase;
using nsxtest::walked;

namespace {

NsxTagInfo tagOf(const char* name, int keySize, bool descending = false)
{
    NsxTagInfo t;
    t.name = QString::fromLatin1(name);
    t.expression = QStringLiteral("CODIGO");
    t.keySize = keySize;
    t.keyType = 0x0400;
    t.descending = descending;
    return t;
}

QByteArray keyOf(std::mt19937& rng, int size)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray k(size, ' ');
    // Few distinct leading bytes: equal keys and shared prefixes are common.
    for (int i = 0; i < size; ++i)
        k[i] = digits[rng() % (i < 2 ? 4 : 16)];
    return k;
}

// The entries as a tag's tree holds them (a descending tag's too), each
// (key, record) once.
std::vector<std::pair<QByteArray, quint32>> ordered(std::vector<NsxEntry> entries)
{
    NsxFile::sortEntries(entries, 0x0400);
    std::vector<std::pair<QByteArray, quint32>> out;
    for (const NsxEntry& e : entries)
        if (out.empty() || out.back().first != e.key || out.back().second != e.recNo)
            out.emplace_back(e.key, e.recNo);
    return out;
}

} // namespace

// Ascending and descending tags of short and long keys: keys appended to a
// file used alone are held (equal keys, a (key, record) already there, keys
// below and above every other), and the tree read next holds each once in
// the tree's order (the same for both), on disk too.
TEST(NsxHeldKeys, AppendedKeysMatchTheModelOnEveryKindOfTag)
{
    QTemporaryDir tmp;
    for (const int keySize : { 1, 10, 40, 250 }) {
        for (const bool descending : { false, true }) {
            SCOPED_TRACE(testing::Message() << keySize << (descending ? " descending" : " ascending"));
            std::mt19937 rng(77 + keySize);
            const QString path = tmp.filePath(QStringLiteral("H%1%2.NSX").arg(keySize).arg(descending));
            std::vector<NsxEntry> model;
            for (quint32 r = 1; r <= 400; ++r)
                model.push_back({ keyOf(rng, keySize), r });
            std::vector<NsxEntry> sorted = model;
            NsxFile::sortEntries(sorted, 0x0400);
            {
                auto file = NsxFile::create(path, false);
                const int tag = file->addTag(tagOf("T", keySize, descending), sorted);
                std::vector<NsxEntry> added;
                for (quint32 r = 401; r <= 1200; ++r)
                    added.push_back({ keyOf(rng, keySize), r });
                added.push_back(model[17]);                                   // there already
                added.push_back({ QByteArray(keySize, '\0'), 2000 });          // below all
                added.push_back({ QByteArray(keySize, char(0xFF)), 2001 });    // above all
                added.push_back({ model[3].key, 2002 });                       // an equal key
                for (const NsxEntry& e : added) {
                    file->appendKey(tag, e.key, e.recNo);
                    model.push_back(e);
                }
                EXPECT_EQ(file->keysHeld(), added.size());
                EXPECT_EQ(walked(*file, tag), ordered(model));
                EXPECT_EQ(file->keysHeld(), 0u);
                file->verify(tag);
                // Held again, and written by the close.
                for (quint32 r = 3000; r < 3100; ++r) {
                    const NsxEntry e { keyOf(rng, keySize), r };
                    file->appendKey(tag, e.key, e.recNo);
                    model.push_back(e);
                }
                EXPECT_EQ(file->keysHeld(), 100u);
            }
            auto file = NsxFile::open(path, true, false);
            EXPECT_EQ(walked(*file, 0), ordered(model));
            file->verify(0);
        }
    }
}

// Past the bound the next append puts the held keys in; shared, a key goes
// in at once and another opener reads it.
TEST(NsxHeldKeys, BoundAndSharedUse)
{
    QTemporaryDir tmp;
    std::mt19937 rng(5);
    {
        auto file = NsxFile::create(tmp.filePath("B.NSX"), false);
        const int tag = file->addTag(tagOf("T", 10), std::vector<NsxEntry> {});
        file->setHeldBytes(150); // ten keys of 10 bytes (15 each)
        std::vector<NsxEntry> model;
        size_t most = 0;
        for (quint32 r = 1; r <= 95; ++r) {
            const NsxEntry e { keyOf(rng, 10), r };
            file->appendKey(tag, e.key, e.recNo);
            model.push_back(e);
            most = std::max(most, file->keysHeld());
        }
        EXPECT_EQ(most, 10u);
        EXPECT_EQ(file->keysHeld(), 5u); // put in by the 11th, 21st, … 91st appends
        EXPECT_EQ(walked(*file, tag), ordered(model));
    }
    const QString shared = tmp.filePath("S.NSX");
    auto writer = NsxFile::create(shared, true);
    writer->addTag(tagOf("T", 10), std::vector<NsxEntry> {});
    writer->appendKey(0, QByteArray("ABCDEFGHIJ"), 7);
    EXPECT_EQ(writer->keysHeld(), 0u);
    auto reader = NsxFile::open(shared, true, true);
    EXPECT_EQ(walked(*reader, 0), (std::vector<std::pair<QByteArray, quint32>> { { "ABCDEFGHIJ", 7 } }));
}

// A removal, a new tag and a tag removed go after the held keys, which name
// their tag by number.
TEST(NsxHeldKeys, RemovalsAndTagChangesComeAfterTheHeldKeys)
{
    QTemporaryDir tmp;
    auto file = NsxFile::create(tmp.filePath("R.NSX"), false);
    file->addTag(tagOf("A", 4), std::vector<NsxEntry> { { "aaaa", 1 } });
    const int b = file->addTag(tagOf("B", 6), std::vector<NsxEntry> { { "bbbbbb", 1 } });
    file->appendKey(b, "cccccc", 2);
    file->appendKey(b, "dddddd", 3);
    EXPECT_TRUE(file->removeKey(b, "cccccc", 2));
    EXPECT_EQ(file->keysHeld(), 0u);
    file->appendKey(b, "eeeeee", 4);
    const int c = file->addTag(tagOf("C", 2), std::vector<NsxEntry> { { "zz", 9 } });
    EXPECT_EQ(walked(*file, c), (std::vector<std::pair<QByteArray, quint32>> { { "zz", 9 } }));
    file->appendKey(b, "ffffff", 5);
    file->removeTag("A"); // B becomes tag 0
    ASSERT_EQ(file->tagInfo(0).name, "B");
    EXPECT_EQ(walked(*file, 0),
              (std::vector<std::pair<QByteArray, quint32>> { { "bbbbbb", 1 }, { "dddddd", 3 }, { "eeeeee", 4 }, { "ffffff", 5 } }));
}

// An append level that fails after holding a key of one tag (here the key
// of the next tag has the wrong size) leaves no key of it held.
TEST(NsxHeldKeys, FailedAppendLevelTakesItsHeldKeysWithIt)
{
    QTemporaryDir tmp;
    auto file = NsxFile::create(tmp.filePath("F.NSX"), false);
    file->addTag(tagOf("A", 4), std::vector<NsxEntry> {});
    file->addTag(tagOf("B", 6), std::vector<NsxEntry> {});
    file->appendKey(0, "kept", 1);
    file->appendKey(1, "kept..", 1);
    try {
        NsxFile::Lock level(*file, NsxFile::Lock::Appending {});
        file->appendKey(0, "gone", 2);
        EXPECT_EQ(file->keysHeld(), 3u);
        file->appendKey(1, "bad", 2);
        level.commit();
        FAIL() << "a key of the wrong size was taken";
    } catch (const talvex::EParamError&) {
    }
    EXPECT_EQ(file->keysHeld(), 2u);
    EXPECT_EQ(walked(*file, 0), (std::vector<std::pair<QByteArray, quint32>> { { "kept", 1 } }));
    EXPECT_EQ(walked(*file, 1), (std::vector<std::pair<QByteArray, quint32>> { { "kept..", 1 } }));
}

// Long runs over a tree far larger than the page caches: the leaves are read
// ahead in runs, from the first build and from the pages split off by the
// run before (at the file's end), and written in runs; the tree is right in
// memory and on disk.
TEST(NsxHeldKeys, LongRunsOverALargeTreeReadAheadAndWriteRight)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("L.NSX");
    std::mt19937 rng(99);
    std::vector<NsxEntry> model;
    for (quint32 r = 1; r <= 40000; ++r)
        model.push_back({ keyOf(rng, 12), r });
    std::vector<NsxEntry> sorted = model;
    NsxFile::sortEntries(sorted, 0x0400);
    {
        auto file = NsxFile::create(path, false);
        file->setCachePages(16);
        file->setRawPages(64);
        const int tag = file->addTag(tagOf("T", 12), sorted);
        quint32 r = 40001;
        for (int run = 0; run < 3; ++run) {
            for (int i = 0; i < 6000; ++i, ++r) {
                const NsxEntry e { keyOf(rng, 12), r };
                file->appendKey(tag, e.key, e.recNo);
                model.push_back(e);
            }
            file->flushPending();
            EXPECT_EQ(file->keysHeld(), 0u);
        }
        file->verify(tag);
        EXPECT_EQ(walked(*file, tag), ordered(model));
    }
    auto file = NsxFile::open(path, true, false);
    file->verify(0);
    EXPECT_EQ(walked(*file, 0), ordered(model));
}

// One key appended and sought at a time, as a user adds a record and finds
// it, on a copy of the other engine's three-level index: each seek puts its
// lone key in and finds it; record numbers past 65,535 widen the leaves they
// reach; the tree is right in memory and after the close.
TEST(NsxHeldKeys, LoneKeysMergedBySeeksOnAnotherEnginesIndex)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("BIG.NSX");
    ASSERT_TRUE(QFile::copy(nsxtest::oracleDir("big_sx") + "/BIG.NSX", path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    std::vector<std::vector<std::pair<QByteArray, quint32>>> model;
    std::mt19937 rng(21);
    {
        auto file = NsxFile::open(path, false, false);
        for (int tag = 0; tag < file->tagCount(); ++tag)
            model.push_back(walked(*file, tag));
        for (int i = 0; i < 60; ++i) {
            const int tag = i % file->tagCount();
            const int ks = file->tagInfo(tag).keySize;
            // Keys of the tree's own and new ones; record numbers of 2, then 3 bytes.
            const auto& entries = model[size_t(tag)];
            QByteArray key = i % 2 ? entries[rng() % entries.size()].first : keyOf(rng, ks);
            const quint32 rec = i < 30 ? 30000 + quint32(i) : 70000 + quint32(i);
            file->appendKey(tag, key, rec);
            model[size_t(tag)].emplace_back(key, rec);
            ASSERT_EQ(file->keysHeld(), 1u);
            NsxCursor cursor(*file, tag);
            ASSERT_TRUE(cursor.seekEntry(key, rec)) << i;
            EXPECT_EQ(file->keysHeld(), 0u);
            EXPECT_EQ(cursor.key(), key);
            EXPECT_TRUE(cursor.seek(key));
        }
        for (int tag = 0; tag < file->tagCount(); ++tag) {
            std::vector<NsxEntry> entries;
            for (const auto& [k, r] : model[size_t(tag)])
                entries.push_back({k, r});
            model[size_t(tag)] = ordered(entries);
            EXPECT_EQ(walked(*file, tag), model[size_t(tag)]);
            file->verify(tag);
        }
    }
    auto file = NsxFile::open(path, true, false);
    for (int tag = 0; tag < file->tagCount(); ++tag) {
        file->verify(tag);
        EXPECT_EQ(walked(*file, tag), model[size_t(tag)]);
    }
}

// Held keys take the room of raw pages: the raw pages give their slots back
// to the system as key blocks come, and grow again from the reads after the
// keys went in; the tree is right throughout.
TEST(NsxHeldKeys, HeldKeysTakeTheRawPagesRoomWhichGrowsAgainAfterThem)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("R.NSX");
    std::mt19937 rng(7);
    std::vector<NsxEntry> model;
    for (quint32 r = 1; r <= 20000; ++r)
        model.push_back({ keyOf(rng, 12), r });
    std::vector<NsxEntry> sorted = model;
    NsxFile::sortEntries(sorted, 0x0400);
    constexpr size_t bound = 128;
    auto file = NsxFile::create(path, false);
    file->setRawPages(bound);
    const int tag = file->addTag(tagOf("T", 12), sorted);
    // A walk reads every page: the raw pages fill up to their bound.
    EXPECT_EQ(walked(*file, tag), ordered(model));
    EXPECT_GT(file->rawPagesHeld(), bound / 2);
    EXPECT_LE(file->rawSlotsTaken(), bound);

    // 17 bytes a key, 59 a block: more blocks than the bound.
    quint32 r = 20001;
    for (size_t i = 0; i < 59 * (bound + 4); ++i, ++r) {
        const NsxEntry e { keyOf(rng, 12), r };
        file->appendKey(tag, e.key, e.recNo);
        model.push_back(e);
    }
    EXPECT_EQ(file->keysHeld(), 59 * (bound + 4));
    EXPECT_EQ(file->rawSlotsTaken(), 0u);
    EXPECT_EQ(file->rawPagesHeld(), 0u);

    file->flushPending();
    EXPECT_EQ(file->keysHeld(), 0u);
    file->verify(tag);
    EXPECT_EQ(walked(*file, tag), ordered(model));
    EXPECT_GT(file->rawPagesHeld(), bound / 2);
    EXPECT_LE(file->rawSlotsTaken(), bound);
    file.reset();
    auto reopened = NsxFile::open(path, true, false);
    EXPECT_EQ(walked(*reopened, 0), ordered(model));
}

// While the held keys go in, their blocks keep the room they took among the
// raw pages: the branch pages the merge reads (none kept before it) take no
// slots beyond what the keys left (before, they took the whole bound again
// while the keys were still held, and the process held both).
TEST(NsxHeldKeys, KeysGoingInKeepTheirRoomAmongTheRawPages)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("M.NSX");
    std::mt19937 rng(11);
    std::vector<NsxEntry> model;
    for (quint32 r = 1; r <= 60000; ++r)
        model.push_back({keyOf(rng, 40), r});
    std::vector<NsxEntry> sorted = model;
    NsxFile::sortEntries(sorted, 0x0400);
    constexpr size_t bound = 2 * NsxRawPages::kBlockPages;
    auto file = NsxFile::create(path, false);
    file->setRawPages(bound);
    const int tag = file->addTag(tagOf("T", 40), sorted);
    EXPECT_EQ(file->rawSlotsTaken(), 0u); // the build keeps none

    // 45 bytes a key, 22 a block: 96 blocks held, three quarters of the bound.
    quint32 r = 60001;
    for (size_t i = 0; i < 22 * 96; ++i, ++r) {
        const NsxEntry e{keyOf(rng, 40), r};
        file->appendKey(tag, e.key, e.recNo);
        model.push_back(e);
    }
    // The merge reads some 120 branch pages (keys of 40 bytes, 21 a page):
    // they turn over in what the keys left, one block of slots.
    file->flushPending();
    EXPECT_EQ(file->keysHeld(), 0u);
    EXPECT_EQ(file->rawSlotsTaken(), NsxRawPages::kBlockPages);
    file->verify(tag);
    EXPECT_EQ(walked(*file, tag), ordered(model));
}

namespace {

// The process's resident memory now and at its peak since resetPeak(), in KiB.
struct Resident {
    long now = 0;
    long peak = 0;
};

Resident resident()
{
    Resident r;
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                r.now = line.mid(6).trimmed().split(' ').value(0).toLong();
            else if (line.startsWith("VmHWM:"))
                r.peak = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    return r;
}

// The peak starts again from the memory resident now; false where the
// system cannot.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

} // namespace

// A run of keys going in holds their blocks and order and the leaves it
// changes, decoded: while it goes in, half as many decoded pages are kept as
// at other times, a leaf that takes keys takes room for a few more (not for
// as many again), and the heap the run used is given back when it ends.
// Before, the leaves such a run decoded, with 40-byte keys that share most
// of their bytes (a page of some 150 entries decoded into 6 KiB), took twice
// their keys' room as soon as they took a second key, and what the run freed
// stayed resident after it.
TEST(NsxHeldKeys, ARunOfKeysGoingInGivesBackTheMemoryItTook)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the allocator here keeps what is freed its own way";
#endif
    if (!resetPeak())
        GTEST_SKIP() << "the peak resident memory cannot be reset here";
    QTemporaryDir tmp;
    const QString path = tmp.filePath("P.NSX");
    constexpr int kKeySize = 40;
    auto clientKey = [](quint32 n) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "CLIENTE %08u", n);
        return QByteArray(buf).leftJustified(kKeySize, ' ');
    };
    constexpr quint32 kBuilt = 200000;
    auto file = NsxFile::create(path, false);
    file->setRawPages(0); // what the raw pages take has its own bound
    int tag = 0;
    {
        std::vector<NsxEntry> sorted;
        for (quint32 r = 1; r <= kBuilt; ++r)
            sorted.push_back({clientKey(r * 2), r});
        tag = file->addTag(tagOf("T", kKeySize), sorted);
    }
    int leaves = 0;
    ASSERT_EQ(nsxtest::leafPackedOtherwise(path, tag, &leaves), "");
    // A decoded leaf: its keys and record numbers.
    const long leafKiB = long(kBuilt / quint32(leaves) * (kKeySize + 4) / 1024 + 1);
    ASSERT_GE(leafKiB, 5);
    talvex::returnFreeMemory();
    ASSERT_TRUE(resetPeak());
    const Resident before = resident();
    std::mt19937 rng(128);
    constexpr int kRun = 3000;
    for (int i = 0; i < kRun; ++i)
        file->appendKey(tag, clientKey(rng() % (2 * kBuilt)), kBuilt + 1 + quint32(i));
    file->flushPending();
    EXPECT_EQ(file->keysHeld(), 0u);
    const Resident after = resident();
    // The run's keys (5 bytes each beside the key, and their order), the
    // 128 leaves decoded at once with room for an eighth more, and some
    // slack for the heap's own; after it, what stays decoded.
    const long keysKiB = kRun * (kKeySize + 5 + 4) / 1024;
    const long decodedKiB = 128 * leafKiB * 9 / 8;
    EXPECT_LE(after.peak - before.now, keysKiB + decodedKiB + 512);
    EXPECT_LE(after.now - before.now, decodedKiB + 512);
    file->verify(tag);
    EXPECT_EQ(file->walk(tag).size(), size_t(kBuilt + kRun));
}
