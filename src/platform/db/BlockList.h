#pragma once
// A sequence with positional access, insertion and removal in logarithmic
// time: the items live in blocks of bounded size, and a Fenwick tree over the
// block sizes maps a position to its block.  An insertion or removal moves at
// most one block's items and updates the tree in O(log n); a block that
// fills up is split and the tree rebuilt (O(n / block size), once every few
// hundred insertions).  Reading neighbouring positions (a cursor walking the
// sequence) finds the block from the previous read.  The last item of every
// block is also kept in one array, so that a search over the blocks reads
// contiguous memory instead of one block per step.  The in-memory dataset
// keeps its ordered view in one, so that appending to an ordered dataset
// costs O(log n) per record rather than O(n).
#include <algorithm>
#include <cassert>
#include <vector>

namespace db {

template <class T>
class BlockList {
public:
    int size() const { return FSize; }
    bool empty() const { return FSize == 0; }

    T operator[](int pos) const
    {
        assert(pos >= 0 && pos < FSize);
        const int b = blockOf(pos);
        return FBlocks[size_t(b)][size_t(pos - FCacheStart)];
    }

    void clear()
    {
        FBlocks.clear();
        FLasts.clear();
        FTree.clear();
        FSize = 0;
        FCacheBlock = -1;
    }

    // Replaces the contents with items, in their order.
    void assign(const std::vector<T>& items)
    {
        clear();
        for (size_t i = 0; i < items.size(); i += BlockSize)
            FBlocks.emplace_back(items.begin() + std::ptrdiff_t(i),
                                 items.begin() + std::ptrdiff_t(std::min(items.size(), i + BlockSize)));
        FSize = int(items.size());
        FLasts.clear();
        for (const std::vector<T>& blk : FBlocks)
            FLasts.push_back(blk.back());
        rebuildTree();
    }

    void push_back(T item) { insert(FSize, item); }

    // Inserts item before position pos (pos == size(): at the end).
    void insert(int pos, T item)
    {
        assert(pos >= 0 && pos <= FSize);
        if (FBlocks.empty() || pos == FSize) {
            const int last = FBlocks.empty() ? 0 : int(FBlocks.back().size());
            insertInBlock(int(FBlocks.size()) - 1, FSize - last, last, item);
            return;
        }
        const int b = blockOf(pos);
        insertInBlock(b, FCacheStart, pos - FCacheStart, item);
    }

    // Inserts item at partitionPoint(before) and returns that position; one
    // search finds both the position and the block.
    template <class Pred>
    int insertAtPartitionPoint(Pred before, T item)
    {
        if (FBlocks.empty() || before(FLasts.back())) {
            const int pos = FSize;
            insert(pos, item);
            return pos;
        }
        const int b = int(std::partition_point(FLasts.begin(), FLasts.end(), before) - FLasts.begin());
        const std::vector<T>& block = FBlocks[size_t(b)];
        const int offset = int(std::partition_point(block.begin(), block.end(), before) - block.begin());
        const int start = prefix(b);
        insertInBlock(b, start, offset, item);
        return start + offset;
    }

    void erase(int pos)
    {
        assert(pos >= 0 && pos < FSize);
        const int b = blockOf(pos);
        std::vector<T>& block = FBlocks[size_t(b)];
        block.erase(block.begin() + (pos - FCacheStart));
        --FSize;
        if (block.empty()) {
            FBlocks.erase(FBlocks.begin() + b);
            FLasts.erase(FLasts.begin() + b);
            rebuildTree();
        } else {
            FLasts[size_t(b)] = block.back();
            add(b, -1);
        }
        FCacheBlock = -1;
    }

    // First position whose item does not satisfy before (items satisfying it
    // come first, as in std::partition_point); size() when all do.
    template <class Pred>
    int partitionPoint(Pred before) const
    {
        const auto lastIt = std::partition_point(FLasts.begin(), FLasts.end(), before);
        if (lastIt == FLasts.end())
            return FSize;
        const int b = int(lastIt - FLasts.begin());
        const std::vector<T>& block = FBlocks[size_t(b)];
        const auto it = std::partition_point(block.begin(), block.end(), before);
        return prefix(b) + int(it - block.begin());
    }

    // Linear search from the start; size() when no item matches.
    template <class Pred>
    int find(Pred match) const
    {
        int start = 0;
        for (const std::vector<T>& blk : FBlocks) {
            for (size_t i = 0; i < blk.size(); ++i)
                if (match(blk[i]))
                    return start + int(i);
            start += int(blk.size());
        }
        return FSize;
    }

private:
    // Large enough that a walk rarely changes block, small enough that an
    // insertion moves little: about 4 KiB of items.
    static constexpr size_t BlockSize = std::clamp<size_t>(4096 / sizeof(T), 64, 512);

    // Inserts item at offset of block b, which starts at position start
    // (b == -1: the first block, created), splitting a block that has grown
    // to twice the size.  The block stays the cached one: the new item is
    // usually read next.
    void insertInBlock(int b, int start, int offset, T item)
    {
        if (b < 0) {
            FBlocks.emplace_back(1, item);
            FLasts.assign(1, item);
            FSize = 1;
            rebuildTree();
            return;
        }
        std::vector<T>& block = FBlocks[size_t(b)];
        block.insert(block.begin() + offset, item);
        ++FSize;
        if (block.size() >= 2 * BlockSize) {
            std::vector<T> upper(block.begin() + std::ptrdiff_t(BlockSize), block.end());
            block.resize(BlockSize);
            FBlocks.insert(FBlocks.begin() + b + 1, std::move(upper));
            FLasts.insert(FLasts.begin() + b + 1, FBlocks[size_t(b) + 1].back());
            FLasts[size_t(b)] = FBlocks[size_t(b)].back();
            rebuildTree();
        } else {
            FLasts[size_t(b)] = block.back();
            add(b, 1);
            FCacheBlock = b;
            FCacheStart = start;
        }
    }

    // Block holding pos; leaves its first position in FCacheStart.
    int blockOf(int pos) const
    {
        if (FCacheBlock >= 0) {
            const int end = FCacheStart + int(FBlocks[size_t(FCacheBlock)].size());
            if (pos >= FCacheStart && pos < end)
                return FCacheBlock;
            if (pos >= end && FCacheBlock + 1 < int(FBlocks.size())
                && pos < end + int(FBlocks[size_t(FCacheBlock) + 1].size())) {
                FCacheStart = end;
                return ++FCacheBlock;
            }
            if (pos < FCacheStart && FCacheBlock > 0
                && pos >= FCacheStart - int(FBlocks[size_t(FCacheBlock) - 1].size())) {
                FCacheStart -= int(FBlocks[size_t(FCacheBlock) - 1].size());
                return --FCacheBlock;
            }
        }
        // Fenwick descent: the last block whose prefix is at most pos.
        int b = 0, start = 0;
        const int n = int(FTree.size());
        int step = 1;
        while (step * 2 <= n)
            step *= 2;
        for (; step > 0; step /= 2) {
            if (b + step <= n && start + FTree[size_t(b + step - 1)] <= pos) {
                b += step;
                start += FTree[size_t(b - 1)];
            }
        }
        FCacheBlock = b;
        FCacheStart = start;
        return b;
    }

    // Number of items in the blocks before block b.
    int prefix(int b) const
    {
        int sum = 0;
        for (; b > 0; b &= b - 1)
            sum += FTree[size_t(b - 1)];
        return sum;
    }

    void add(int b, int delta)
    {
        for (int i = b + 1; i <= int(FTree.size()); i += i & -i)
            FTree[size_t(i - 1)] += delta;
    }

    void rebuildTree()
    {
        const int n = int(FBlocks.size());
        FTree.assign(size_t(n), 0);
        for (int i = 1; i <= n; ++i) {
            FTree[size_t(i - 1)] += int(FBlocks[size_t(i - 1)].size());
            const int parent = i + (i & -i);
            if (parent <= n)
                FTree[size_t(parent - 1)] += FTree[size_t(i - 1)];
        }
        FCacheBlock = -1;
    }

    std::vector<std::vector<T>> FBlocks;
    std::vector<T> FLasts;   // the last item of each block
    std::vector<int> FTree;   // Fenwick tree of the block sizes
    int FSize = 0;
    mutable int FCacheBlock = -1;   // block of the last positional read
    mutable int FCacheStart = 0;
};

} // namespace db
