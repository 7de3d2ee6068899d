#include "platform/db/BlockList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using db::BlockList;

namespace {

template <class List>
void expectSame(const List& list, const std::vector<int>& model)
{
    ASSERT_EQ(list.size(), int(model.size()));
    // Forwards, backwards and by jumps: the cached block must follow each way.
    for (int i = 0; i < list.size(); ++i)
        ASSERT_EQ(list[i], model[size_t(i)]) << "at " << i;
    for (int i = list.size() - 1; i >= 0; --i)
        ASSERT_EQ(list[i], model[size_t(i)]) << "at " << i;
    for (int i = 0; i < list.size(); i += 997)
        ASSERT_EQ(list[list.size() - 1 - i], model[model.size() - 1 - size_t(i)]);
}

} // namespace

TEST(BlockList, FollowsAVectorThroughInsertsErasesAndSplits)
{
    BlockList<int> list;
    std::vector<int> model;
    std::mt19937 rng(7);
    // Enough items for many blocks; erases empty some blocks entirely.
    for (int step = 0; step < 20000; ++step) {
        const bool erase = !model.empty() && rng() % 4 == 0;
        const int pos = int(rng() % quint32(model.size() + (erase ? 0 : 1)));
        if (erase) {
            list.erase(pos);
            model.erase(model.begin() + pos);
        } else {
            list.insert(pos, step);
            model.insert(model.begin() + pos, step);
            ASSERT_EQ(list[pos], step);
            if (pos > 0) {
                ASSERT_EQ(list[pos - 1], model[size_t(pos) - 1]);
            }
        }
    }
    expectSame(list, model);
    while (model.size() > 10) {   // from the front: whole blocks go
        list.erase(0);
        model.erase(model.begin());
    }
    expectSame(list, model);
    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(5);
    EXPECT_EQ(list[0], 5);
}

TEST(BlockList, SearchesAcrossBlocks)
{
    std::vector<int> sorted;
    for (int i = 0; i < 5000; ++i)
        sorted.push_back(i / 3);   // runs of equal values, some across block ends
    BlockList<int> list;
    list.assign(sorted);
    expectSame(list, sorted);
    for (int key : {-1, 0, 1, 511, 512, 1000, 1666, 1667}) {
        const int lower = list.partitionPoint([key](int v) { return v < key; });
        const int upper = list.partitionPoint([key](int v) { return v <= key; });
        EXPECT_EQ(lower, int(std::lower_bound(sorted.begin(), sorted.end(), key) - sorted.begin())) << key;
        EXPECT_EQ(upper, int(std::upper_bound(sorted.begin(), sorted.end(), key) - sorted.begin())) << key;
    }
    EXPECT_EQ(list.find([](int v) { return v == 1234; }), 1234 * 3);
    EXPECT_EQ(list.find([](int v) { return v < 0; }), list.size());
    BlockList<int> none;
    EXPECT_EQ(none.partitionPoint([](int) { return true; }), 0);
}

TEST(BlockList, InsertingAtThePartitionPointKeepsASortedSequence)
{
    // Keys from a small range, so runs of equals span block ends and splits;
    // each item goes after its equals, as std::upper_bound places it.
    // Erases in between move block ends too.
    BlockList<int> list;
    std::vector<int> model;
    std::mt19937 rng(11);
    for (int step = 0; step < 12000; ++step) {
        if (!model.empty() && rng() % 5 == 0) {
            const int pos = int(rng() % quint32(model.size()));
            list.erase(pos);
            model.erase(model.begin() + pos);
            continue;
        }
        const int key = int(rng() % 300) * 100000 + step;   // step breaks nothing: compared by key / 100000
        const int pos = list.insertAtPartitionPoint([key](int v) { return v / 100000 <= key / 100000; }, key);
        const auto it = std::upper_bound(model.begin(), model.end(), key,
                                         [](int k, int v) { return k / 100000 < v / 100000; });
        ASSERT_EQ(pos, int(it - model.begin())) << "step " << step;
        model.insert(it, key);
        ASSERT_EQ(list[pos], key);   // read back through the cached block
        if (pos + 1 < list.size()) {
            ASSERT_EQ(list[pos + 1], model[size_t(pos) + 1]);
        }
    }
    expectSame(list, model);
    for (int key : {-1, 0, 150, 299, 300}) {
        const int lower = list.partitionPoint([key](int v) { return v / 100000 < key; });
        EXPECT_EQ(lower, int(std::lower_bound(model.begin(), model.end(), key * 100000) - model.begin())) << key;
    }
    BlockList<int> fresh;
    EXPECT_EQ(fresh.insertAtPartitionPoint([](int) { return true; }, 4), 0);
    EXPECT_EQ(fresh.insertAtPartitionPoint([](int v) { return v < 4; }, 3), 0);
    EXPECT_EQ(fresh.insertAtPartitionPoint([](int v) { return v < 5; }, 5), 2);
    expectSame(fresh, {3, 4, 5});
}

// The same operations on tiny nodes: many levels, splits and emptied nodes at
// every level, the root splitting and handing over to its only child.
template <class List>
class BlockListShapes : public ::testing::Test {};
using BlockListShapeTypes = ::testing::Types<BlockList<int>, BlockList<int, 2, 3>, BlockList<int, 4, 3>, BlockList<int, 5, 4>>;
TYPED_TEST_SUITE(BlockListShapes, BlockListShapeTypes);

TYPED_TEST(BlockListShapes, FollowsAVectorAtNodeBoundaries)
{
    TypeParam list;
    std::vector<int> model;
    std::mt19937 rng(3);
    int next = 0;
    // Phases: grow at the end, at the front and at random places (splits of
    // the last, first and inner nodes), then shrink from the back, the
    // middle and the front until empty, then grow again.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 600; ++i) {
            const int pos = i % 3 == 0 ? int(model.size()) : i % 3 == 1 ? 0 : int(rng() % quint32(model.size() + 1));
            list.insert(pos, next);
            model.insert(model.begin() + pos, next++);
            ASSERT_EQ(list[pos], model[size_t(pos)]) << "insert at " << pos;
        }
        expectSame(list, model);
        while (!model.empty()) {
            const size_t n = model.size();
            const int pos = n % 3 == 0 ? int(n - 1) : n % 3 == 1 ? int(n / 2) : 0;
            list.erase(pos);
            model.erase(model.begin() + pos);
            if (n % 50 == 0) {
                expectSame(list, model);
            }
        }
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.partitionPoint([](int) { return true; }), 0);
        EXPECT_EQ(list.find([](int) { return true; }), 0);
    }
    std::vector<int> sorted(1000);
    for (int i = 0; i < 1000; ++i)
        sorted[size_t(i)] = i;
    list.assign(sorted);
    expectSame(list, sorted);
    list.insert(500, -1);   // into a full node after assign
    sorted.insert(sorted.begin() + 500, -1);
    expectSame(list, sorted);
}

TYPED_TEST(BlockListShapes, EqualKeysKeepTheirArrivalOrder)
{
    // Every key equal, then a few keys mixed in: each item goes after its
    // equals, wherever the node ends fall; erasing the last item of a node
    // must leave its parent's last item right for later searches.
    TypeParam list;
    std::vector<int> model;
    auto keyOf = [](int v) { return v / 100000; };
    std::mt19937 rng(5);
    for (int step = 0; step < 3000; ++step) {
        const int key = step < 1000 ? 7 : int(rng() % 3) * 7;
        const int item = key * 100000 + step;
        if (step > 1000 && step % 4 == 0 && !model.empty()) {
            const int pos = int(rng() % quint32(model.size()));
            list.erase(pos);
            model.erase(model.begin() + pos);
        }
        const int pos = list.insertAtPartitionPoint([&](int v) { return keyOf(v) <= key; }, item);
        const auto it = std::upper_bound(model.begin(), model.end(), item,
                                         [&](int a, int b) { return keyOf(a) < keyOf(b); });
        ASSERT_EQ(pos, int(it - model.begin())) << "step " << step;
        model.insert(it, item);
    }
    expectSame(list, model);
    ASSERT_TRUE(std::is_sorted(model.begin(), model.end()));   // arrival order within each key
    for (int key : {-1, 0, 7, 14, 15})
        EXPECT_EQ(list.partitionPoint([&](int v) { return keyOf(v) < key; }),
                  int(std::lower_bound(model.begin(), model.end(), key * 100000) - model.begin()))
            << key;
}

TYPED_TEST(BlockListShapes, ChurnDoesNotGrowTheTreeBeyondItsItems)
{
    // Bursts of inserts then erases at random places leave thin nodes
    // behind; the height must stay within what the item count needs.
    TypeParam list;
    std::vector<int> model;
    std::mt19937 rng(9);
    int next = 0;
    for (int round = 0; round < 1500; ++round) {
        for (int i = 0; i < 40; ++i) {
            const int pos = int(rng() % quint32(model.size() + 1));
            list.insert(pos, next);
            model.insert(model.begin() + pos, next++);
        }
        for (int i = 0; i < 39; ++i) {
            const int pos = int(rng() % quint32(model.size()));
            list.erase(pos);
            model.erase(model.begin() + pos);
        }
        ASSERT_LE(list.height(), 5 + int(std::log2(double(model.size()) + 1))) << "round " << round;
    }
    expectSame(list, model);
    // Bursts at the end, all but their last item erased: the right edge
    // keeps splitting while the nodes it leaves hold next to nothing.
    list.clear();
    model.clear();
    for (int round = 0; round < 400; ++round) {
        for (int i = 0; i < 64; ++i) {
            list.push_back(next);
            model.push_back(next++);
        }
        const int burst = int(model.size()) - 64;
        for (int i = 0; i < 63; ++i) {
            list.erase(burst);
            model.erase(model.begin() + burst);
        }
        ASSERT_LE(list.height(), 5 + int(std::log2(double(model.size()) + 1))) << "round " << round;
    }
    expectSame(list, model);
}
