#include "platform/db/BlockList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using db::BlockList;

namespace {

void expectSame(const BlockList<int>& list, const std::vector<int>& model)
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
