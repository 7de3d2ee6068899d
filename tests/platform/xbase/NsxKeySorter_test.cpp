// The key sort of tag builds: a memory budget too small for the keys makes
// it merge runs from a temporary file, with the same order and the same index
// bytes as a sort held in memory.
#include "platform/xbase/Collation.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/NsxKeySorter.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace xbase;

namespace {

struct SortCase {
    const char* name;
    quint16 keyType;
    bool unique;
    int keySize; // up to 8, up to 16 and longer keys are held differently
};

std::vector<std::pair<std::string, quint32>> drain(NsxKeySorter& s)
{
    std::vector<std::pair<std::string, quint32>> out;
    const unsigned char* k = nullptr;
    quint32 r = 0;
    while (s.next(k, r))
        out.emplace_back(std::string(reinterpret_cast<const char*>(k), size_t(s.keySize())), r);
    return out;
}

class SorterCases : public ::testing::TestWithParam<SortCase> {};

TEST_P(SorterCases, RunsMergeToTheOrderOfTheSortInMemory)
{
    const SortCase c = GetParam();
    QTemporaryDir dir;
    const int ks = c.keySize;
    NsxKeySorter small(ks, c.keyType, c.unique, 40 * NsxKeySorter::bytesPerKey(ks), dir.path());
    NsxKeySorter large(ks, c.keyType, c.unique, size_t(64) << 20, dir.path());
    // Few distinct keys (duplicates across runs) with accented and mixed-case
    // letters, whose collation order is not the byte order.
    static const char alphabet[] = "aAbB\xe1\xc1\xf1\xd1zZ 09";
    std::mt19937 rng(7);
    std::vector<NsxEntry> given;
    for (quint32 rec = 1; rec <= 1000; ++rec) {
        std::string key(size_t(ks), ' ');
        for (char& ch : key)
            ch = alphabet[rng() % 4 == 0 ? rng() % (sizeof alphabet - 1) : rng() % 3];
        small.add(key.data(), rec);
        large.add(key.data(), rec);
        given.push_back({QByteArray(key.data(), ks), rec});
    }
    small.finish();
    large.finish();
    EXPECT_GT(small.runs(), 10);
    EXPECT_EQ(large.runs(), 0);
    const auto a = drain(small), b = drain(large);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a, b);
    // The in-memory order itself is the tree's: key order by the file's
    // comparison, record numbers ascending within a key.
    for (size_t i = 1; i < b.size(); ++i) {
        const int cmp = NsxFile::compareKeys(reinterpret_cast<const unsigned char*>(b[i - 1].first.data()),
                                             reinterpret_cast<const unsigned char*>(b[i].first.data()), ks, c.keyType);
        ASSERT_TRUE(cmp < 0 || (cmp == 0 && !c.unique && b[i - 1].second < b[i].second)) << i;
    }
    // Exactly the keys given (the first record of each key when unique), in
    // the order the file's own sort gives them.
    NsxFile::sortEntries(given, c.keyType);
    std::vector<std::pair<std::string, quint32>> expected;
    for (const NsxEntry& e : given)
        if (!c.unique || expected.empty() || expected.back().first != e.key.toStdString())
            expected.emplace_back(e.key.toStdString(), e.recNo);
    EXPECT_EQ(b, expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0) << "temporary runs left behind";
}

INSTANTIATE_TEST_SUITE_P(Orders, SorterCases,
                         ::testing::Values(SortCase{"Character", 0x0400, false, 6},
                                           SortCase{"CharacterUnique", 0x0400, true, 6},
                                           SortCase{"BytesUnique", 0x0008, true, 8},
                                           SortCase{"CharacterTwelve", 0x0400, false, 12},
                                           SortCase{"CharacterTwelveUnique", 0x0400, true, 12},
                                           SortCase{"CharacterSixteen", 0x0400, true, 16},
                                           SortCase{"CharacterLong", 0x0400, false, 20},
                                           SortCase{"CharacterLongUnique", 0x0400, true, 20},
                                           SortCase{"CharacterSeventeen", 0x0400, false, 17},
                                           SortCase{"CharacterSeventeenUnique", 0x0400, true, 17},
                                           SortCase{"BytesSeventeen", 0x0008, false, 17},
                                           SortCase{"Character240", 0x0400, false, 240},
                                           SortCase{"Character240Unique", 0x0400, true, 240}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the tag holds for the keys given: the file's own sort, the first
// record of each key when unique.
std::vector<std::pair<std::string, quint32>> expectedOrder(std::vector<NsxEntry> given, quint16 keyType,
                                                           bool unique)
{
    NsxFile::sortEntries(given, keyType);
    std::vector<std::pair<std::string, quint32>> out;
    for (const NsxEntry& e : given)
        if (!unique || out.empty() || out.back().first != e.key.toStdString())
            out.emplace_back(e.key.toStdString(), e.recNo);
    return out;
}

// More keys than the radix sort moves at once (split by their leading bytes
// first), given in no record order, with long runs of one key and keys that
// share every leading byte; in memory, in a few runs and in many.
TEST_P(SorterCases, LargeInputsInAnyRecordOrderSortAsTheFileSorts)
{
    const SortCase c = GetParam();
    QTemporaryDir dir;
    const int ks = c.keySize;
    const quint32 n = 3 * NsxKeySorter::kRadixScratch + 123;
    std::vector<quint32> recs(n);
    for (quint32 i = 0; i < n; ++i)
        recs[i] = i + 1;
    std::mt19937 rng(5);
    std::shuffle(recs.begin(), recs.end(), rng);
    std::vector<NsxEntry> given;
    given.reserve(n);
    for (quint32 rec : recs) {
        std::string key(size_t(ks), 'a');
        const quint32 kind = rng() % 10;
        if (kind < 3) {
            key.assign(size_t(ks), '\xf1'); // one key, many records
        } else {
            for (int b = 0; b < ks; ++b)
                key[size_t(b)] = b < ks - 2 && kind < 6 ? 'Q' : char("aAbB\xe1\xc1zZ 09\xff\x01"[rng() % 14]);
        }
        given.push_back({QByteArray(key.data(), ks), rec});
    }
    const auto expected = expectedOrder(given, c.keyType, c.unique);
    for (int runs : {0, 3, 30}) { // about that many
        SCOPED_TRACE(runs);
        const size_t per = NsxKeySorter::bytesPerKey(ks);
        const size_t budget = runs == 0 ? size_t(64) << 20 : size_t(n / quint32(runs) + 1) * per * 9 / 8;
        NsxKeySorter s(ks, c.keyType, c.unique, budget, dir.path());
        for (const NsxEntry& e : given)
            s.add(e.key.constData(), e.recNo);
        s.finish();
        if (runs == 0) {
            EXPECT_EQ(s.runs(), 0);
        } else if (runs == 3) { // merged by looking at each run
            EXPECT_GE(s.runs(), 2);
            EXPECT_LE(s.runs(), 8);
        } else { // merged through a heap
            EXPECT_GT(s.runs(), 8);
        }
        EXPECT_EQ(drain(s), expected);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0) << "temporary runs left behind";
}

// Exactly as many keys as the budget holds stay in memory; one more writes
// one run, merged with the keys still held.
TEST(NsxKeySorter, OneKeyPastTheBudgetWritesOneRun)
{
    QTemporaryDir dir;
    for (int ks : {8, 10}) {
        const size_t budget = 3000 * NsxKeySorter::bytesPerKey(ks);
        const size_t cap = NsxKeySorter(ks, 0x0400, false, budget, dir.path()).capacity();
        ASSERT_GT(cap, 2000u);
        for (size_t extra : {0, 1}) {
            NsxKeySorter s(ks, 0x0400, false, budget, dir.path());
            std::vector<NsxEntry> given;
            for (quint32 rec = 1; rec <= cap + extra; ++rec) {
                const std::string key = QByteArray::number(quint32(rec * 7919u % 1000u)).rightJustified(ks, ' ').toStdString();
                s.add(key.data(), rec);
                given.push_back({QByteArray::fromStdString(key), rec});
            }
            s.finish();
            EXPECT_EQ(s.runs(), int(extra)) << ks;
            EXPECT_EQ(drain(s), expectedOrder(given, 0x0400, false)) << ks;
        }
    }
}

// One key whose records fall on both sides of a run's end, the later run
// holding the lower record numbers: its records come out ascending, and a
// unique tag keeps the lowest one.
TEST(NsxKeySorter, EqualKeysAcrossARunBoundaryKeepRecordOrder)
{
    QTemporaryDir dir;
    for (int ks : {8, 16, 17, 240}) {
        for (bool unique : {false, true}) {
            SCOPED_TRACE(testing::Message() << ks << (unique ? " unique" : ""));
            const size_t budget = 200 * NsxKeySorter::bytesPerKey(ks);
            NsxKeySorter s(ks, 0x0400, unique, budget, dir.path());
            const size_t cap = s.capacity();
            ASSERT_GT(cap, 10u);
            const std::string same(size_t(ks), 'M');
            std::vector<NsxEntry> given;
            auto add = [&](const std::string& key, quint32 rec) {
                s.add(key.data(), rec);
                given.push_back({QByteArray::fromStdString(key), rec});
            };
            quint32 low = 1, high = 100000;
            // The first run ends with the shared key at high record numbers ...
            for (size_t i = 0; i + 3 < cap; ++i)
                add(QByteArray::number(quint32(i * 37 % 97)).leftJustified(ks, 'a').toStdString(), high++);
            for (int i = 0; i < 6; ++i)
                add(same, high++);
            // ... and the next ones hold it at lower ones.
            for (int i = 0; i < 6; ++i)
                add(same, low++);
            for (size_t i = 0; i < cap; ++i)
                add(QByteArray::number(quint32(i * 53 % 89)).rightJustified(ks, 'z').toStdString(), low++);
            add(same, low++);
            s.finish();
            EXPECT_GE(s.runs(), 2);
            const auto out = drain(s);
            EXPECT_EQ(out, expectedOrder(given, 0x0400, unique));
            std::vector<quint32> sameRecs;
            for (const auto& [key, rec] : out)
                if (key == same)
                    sameRecs.push_back(rec);
            if (unique)
                EXPECT_EQ(sameRecs, std::vector<quint32>{1});
            else
                EXPECT_EQ(sameRecs.size(), 13u);
            EXPECT_TRUE(std::is_sorted(sameRecs.begin(), sameRecs.end()));
        }
    }
}

TEST(NsxKeySorter, EmptyInputGivesNothing)
{
    NsxKeySorter s(4, 0x0400, false, 1);
    s.finish();
    const unsigned char* k = nullptr;
    quint32 r = 0;
    EXPECT_FALSE(s.next(k, r));
}

// Restores the build budget when a test ends.
struct BudgetGuard {
    size_t saved = NsxIndex::buildMemory();
    ~BudgetGuard() { NsxIndex::setBuildMemory(saved); }
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(NsxKeySorter, TinyBudgetBuildsTheSameIndexBytes)
{
    BudgetGuard guard;
    QTemporaryDir dir;
    const QString path = dir.filePath("ARTIC.DBF");
    Table::create(path, {{"CODIGO", 'C', 10, 0}, {"NOMBRE", 'C', 30, 0}, {"IMPORTE", 'N', 10, 2}});
    Table t;
    t.open(path, {true, false, {}});
    std::mt19937 rng(3);
    for (int i = 0; i < 5000; ++i) {
        t.append();
        t.setString(0, QStringLiteral("C%1").arg(rng() % 3000, 6, 10, QLatin1Char('0')));
        t.setString(1, QStringLiteral("Nombre %1 \u00f1").arg(rng() % 500));
        t.setNumber(2, double(int(rng() % 200000) - 100000) / 100.0);
        t.post();
    }
    const QString nsx = NsxIndex::structuralPath(path);
    auto build = [&] {
        QFile::remove(nsx);
        NsxIndex idx(t);
        EXPECT_EQ(idx.indexTag("", "COD", "CODIGO", 0, false, ""), 1);
        EXPECT_EQ(idx.indexTag("", "NOM", "UPPER(NOMBRE)", 1, false, ""), 2);
        EXPECT_EQ(idx.indexTag("", "IMP", "IMPORTE", 0, true, "IMPORTE > 0"), 3);
        idx.close();
        const QByteArray tagBuilds = fileBytes(nsx);
        NsxIndex again(t);
        again.reindex();
        again.close();
        return std::make_pair(tagBuilds, fileBytes(nsx));
    };
    NsxIndex::setBuildMemory(size_t(64) << 20);
    const auto inMemory = build();
    NsxIndex::setBuildMemory(2048); // a few dozen keys per run
    const auto merged = build();
    ASSERT_GT(inMemory.first.size(), 20 * NsxFile::kPageSize);
    EXPECT_EQ(merged.first, inMemory.first);
    EXPECT_EQ(merged.second, inMemory.second);

    auto file = NsxFile::open(nsx, true, false);
    for (int tag = 0; tag < file->tagCount(); ++tag)
        file->verify(tag);
    EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}).size(), 0);
}

} // namespace
