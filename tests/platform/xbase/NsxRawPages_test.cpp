// Pages kept as the file holds them: each comes back whole (zeros past its
// last non-zero byte), slots freed take the next pages, a block given back
// takes exactly its pages with it, and a store cleared holds nothing and
// grows again from nothing.
#include "platform/xbase/NsxRawPages.h"

#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include <map>

using namespace xbase;

namespace {

using PageBytes = std::array<unsigned char, NsxRawPages::kPageSize>;

// A page whose bytes tell its offset and how many of them are not zero.
PageBytes pageOf(quint32 offset, size_t used)
{
    PageBytes p{};
    for (size_t i = 0; i < used; ++i)
        p[i] = static_cast<unsigned char>((offset / NsxRawPages::kPageSize + i) % 251 + 1);
    return p;
}

bool holds(const NsxRawPages& raw, quint32 offset, const PageBytes& expected)
{
    PageBytes got;
    got.fill(0xEE); // what is not written must come back zero
    return raw.copyTo(offset, got.data()) && got == expected;
}

} // namespace

TEST(NsxRawPages, PagesComeBackWholeWhateverTheirLastNonZeroByte)
{
    struct Case {
        const char* what;
        PageBytes page;
    };
    PageBytes middleZero = pageOf(7 * 1024, 1024);
    middleZero[500] = 0;
    PageBytes lastOnly{};
    lastOnly[1023] = 9;
    const Case cases[] = {
        {"all zero", PageBytes{}},
        {"first byte only", pageOf(1024, 1)},
        {"half", pageOf(2048, 512)},
        {"full", pageOf(3072, 1024)},
        {"a zero inside", middleZero},
        {"last byte only", lastOnly},
    };
    NsxRawPages raw;
    quint32 offset = 1024;
    for (const Case& c : cases) {
        raw.put(offset, c.page.data());
        EXPECT_TRUE(holds(raw, offset, c.page)) << c.what;
        offset += 1024;
    }
    // Replaced by a shorter page: the bytes past it are zero again.
    raw.put(1024 * 4, pageOf(1024 * 4, 10).data());
    EXPECT_TRUE(holds(raw, 1024 * 4, pageOf(1024 * 4, 10)));
    EXPECT_EQ(raw.size(), 6u);
    PageBytes none;
    EXPECT_FALSE(raw.copyTo(1024 * 100, none.data()));
}

TEST(NsxRawPages, ABufferReleasedAndRegrownHoldsThePagesPutSince)
{
    constexpr size_t block = NsxRawPages::kBlockPages;
    NsxRawPages raw;
    std::map<quint32, PageBytes> model;
    auto put = [&](quint32 page, size_t used) {
        const quint32 offset = page * 1024;
        model[offset] = pageOf(offset, used);
        raw.put(offset, model[offset].data());
    };
    auto agrees = [&] {
        size_t held = 0;
        for (const auto& [offset, bytes] : model) {
            PageBytes got;
            if (raw.copyTo(offset, got.data())) {
                ++held;
                if (got != bytes)
                    return false;
            }
        }
        return held == raw.size();
    };
    // Grown by blocks as pages come.
    EXPECT_EQ(raw.slotCount(), 0u);
    for (quint32 p = 1; p <= block * 2 + 5; ++p)
        put(p, 100 + p % 900);
    EXPECT_EQ(raw.slotCount(), block * 3);
    EXPECT_TRUE(agrees());

    // Freed slots take the next pages: no block more.
    raw.eraseSome(block);
    EXPECT_EQ(raw.size(), block + 5);
    for (quint32 p = 1000; p < 1000 + block; ++p)
        put(p, 1024);
    EXPECT_EQ(raw.slotCount(), block * 3);
    EXPECT_EQ(raw.size(), block * 2 + 5);
    EXPECT_TRUE(agrees());

    // A block given back takes its pages only; the others stay right.
    ASSERT_TRUE(raw.releaseBlock());
    EXPECT_EQ(raw.slotCount(), block * 2);
    EXPECT_LE(raw.size(), block * 2);
    EXPECT_GE(raw.size(), block * 2 + 5 - block);
    EXPECT_TRUE(agrees());
    for (quint32 p = 2000; p < 2000 + block; ++p)
        put(p, 300);
    EXPECT_TRUE(agrees());

    // Cleared: nothing held, nothing taken; then grown again from nothing.
    raw.clear();
    EXPECT_EQ(raw.size(), 0u);
    EXPECT_EQ(raw.slotCount(), 0u);
    EXPECT_FALSE(raw.releaseBlock());
    EXPECT_TRUE(agrees());
    model.clear();
    for (quint32 p = 1; p <= 3; ++p)
        put(p, 1024 - p);
    EXPECT_EQ(raw.slotCount(), block);
    EXPECT_TRUE(agrees());
    EXPECT_EQ(raw.size(), 3u);
}

// Leaves first: branch pages (first byte 0 or 1) go only once no leaf is left.
TEST(NsxRawPages, LeavesGoBeforeBranchPages)
{
    NsxRawPages raw;
    const unsigned char kinds[] = {0, 1, 2, 3, 2, 1, 3, 2}; // node type of each page
    for (quint32 i = 0; i < 8; ++i) {
        PageBytes p = pageOf((i + 1) * 1024, 40);
        p[0] = kinds[i];
        raw.put((i + 1) * 1024, p.data());
    }
    auto branchesHeld = [&] {
        int n = 0;
        for (quint32 i = 0; i < 8; ++i)
            n += (kinds[i] <= 1 && raw.contains((i + 1) * 1024)) ? 1 : 0;
        return n;
    };
    raw.eraseSome(4, true);
    EXPECT_EQ(raw.size(), 4u);
    EXPECT_EQ(branchesHeld(), 3);
    raw.eraseSome(2, true); // the last leaf, then one branch page
    EXPECT_EQ(raw.size(), 2u);
    EXPECT_EQ(branchesHeld(), 2);
    raw.eraseSome(5);
    EXPECT_TRUE(raw.empty());
}

// Leaves the caller keeps go with the branch pages, after the other leaves.
TEST(NsxRawPages, KeptLeavesGoWithTheBranchPages)
{
    NsxRawPages raw;
    const unsigned char kinds[] = {2, 0, 2, 3, 2, 1, 2}; // node type of each page
    const bool kept[] = {true, false, false, true, false, false, true};
    for (quint32 i = 0; i < 7; ++i) {
        PageBytes p = pageOf((i + 1) * 1024, 40);
        p[0] = kinds[i];
        raw.put((i + 1) * 1024, p.data());
    }
    auto keep = [&](quint32 offset) { return kept[offset / 1024 - 1]; };
    auto held = [&](bool keptLeaves) {
        int n = 0;
        for (quint32 i = 0; i < 7; ++i)
            n += (kinds[i] > 1 && kept[i] == keptLeaves && raw.contains((i + 1) * 1024)) ? 1 : 0;
        return n;
    };
    raw.eraseSome(2, true, keep);
    EXPECT_EQ(raw.size(), 5u);
    EXPECT_EQ(held(false), 0); // the two leaves not kept went first
    EXPECT_EQ(held(true), 3);
    raw.eraseSome(2, true, keep); // then kept leaves and branch pages alike
    EXPECT_EQ(raw.size(), 3u);
    raw.eraseSome(3, true, keep);
    EXPECT_TRUE(raw.empty());
    // Without leaves first, nothing is kept.
    for (quint32 i = 0; i < 7; ++i) {
        PageBytes p = pageOf((i + 1) * 1024, 40);
        p[0] = kinds[i];
        raw.put((i + 1) * 1024, p.data());
    }
    raw.eraseSome(4, false, keep);
    EXPECT_EQ(raw.size(), 3u);
}

namespace {

// A store turned over by random pages of a tree far larger than it (the
// leaves a run of seeks reads, a quarter dropped whenever it is full) keeps
// its table's entries spread: a page not held is found missing after a few
// entries.  Dropping from the table's start every time left the pages of its
// end there for good, that part filled up, and a look-up there walked
// hundreds of entries.
TEST(NsxRawPages, TurningOverKeepsLookUpsShort)
{
    NsxRawPages raw;
    constexpr size_t kHeld = 1536;
    quint32 state = 12345;
    size_t longest = 0;
    for (int i = 0; i < 120000; ++i) {
        state = state * 1664525u + 1013904223u;
        const quint32 offset = (1 + (state >> 8) % 11000) * quint32(NsxRawPages::kPageSize);
        if (raw.contains(offset))
            continue;
        if (raw.size() >= kHeld)
            raw.eraseSome(kHeld / 4, true);
        const PageBytes page = pageOf(offset, 900);
        std::memcpy(raw.slotFor(offset), page.data(), page.size());
        raw.settle(offset);
        if (i % 1000 == 999)
            longest = std::max(longest, raw.longestRun());
    }
    EXPECT_LE(raw.size(), kHeld);
    EXPECT_LT(longest, 64u);
}

} // namespace
