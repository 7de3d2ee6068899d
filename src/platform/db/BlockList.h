#pragma once
// A sequence with positional access, insertion and removal in logarithmic
// time, laid out as a counted B+-tree: the items live in leaves of at most
// LeafCap items (about 1 KiB), chained both ways; each inner node keeps, for
// each child, its number of items and its last item.  A position is found by
// the counts, a search (partitionPoint) by binary search over the last items
// of each level, so every step reads one small contiguous array.  An
// insertion moves at most one leaf's items; a full node splits in two and
// adds one entry to its parent, so nothing else moves and no index over all
// the blocks is rebuilt: O(log n) per insertion or removal, splits included.
// A node left empty by removals goes away; nodes are not merged otherwise.
// Reading neighbouring positions (a cursor walking the sequence) follows the
// leaf chain from the previous read in O(1).  The in-memory dataset keeps its
// ordered view in one, so that appending to an ordered dataset costs
// O(log n) per record.
#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

namespace db {

template <class T, int LeafCap = std::clamp<int>(int(1024 / sizeof(T)), 16, 128), int Fan = 32>
class BlockList {
    // An inner node that splits leaves at least two children on each side.
    static_assert(LeafCap >= 2 && Fan >= 3, "nodes too small to split");

public:
    BlockList() = default;
    BlockList(const BlockList&) = delete;
    BlockList& operator=(const BlockList&) = delete;
    ~BlockList() { clear(); }

    int size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    // Inner levels above the leaves (for tests).
    int height() const { return FHeight; }

    T operator[](int pos) const
    {
        assert(pos >= 0 && pos < FSize);
        const Leaf* leaf = leafOf(pos);
        return leaf->items[pos - FCacheStart];
    }

    void clear()
    {
        FLeaves.reset();
        FInners.reset();
        FRoot = nullptr;
        FHeight = 0;
        FSize = 0;
        FCacheLeaf = nullptr;
    }

    // Replaces the contents with items, in their order (leaves filled).
    void assign(const std::vector<T>& items)
    {
        clear();
        if (items.empty())
            return;
        std::vector<Node*> level;
        Leaf* prev = nullptr;
        for (size_t i = 0; i < items.size(); i += LeafCap) {
            Leaf* leaf = FLeaves.get();
            leaf->count = int(std::min(items.size() - i, size_t(LeafCap)));
            std::copy(items.begin() + std::ptrdiff_t(i), items.begin() + std::ptrdiff_t(i) + leaf->count,
                      leaf->items);
            leaf->prev = prev;
            if (prev)
                prev->next = leaf;
            prev = leaf;
            level.push_back(leaf);
        }
        int height = 0;
        while (level.size() > 1) {
            std::vector<Node*> up;
            for (size_t i = 0; i < level.size(); i += Fan) {
                Inner* in = FInners.get();
                in->count = int(std::min(level.size() - i, size_t(Fan)));
                for (int k = 0; k < in->count; ++k)
                    setEntry(in, k, level[i + size_t(k)], height);
                up.push_back(in);
            }
            level.swap(up);
            ++height;
        }
        FRoot = level.front();
        FHeight = height;
        FSize = int(items.size());
    }

    void push_back(T item) { insert(FSize, item); }

    // Inserts item before position pos (pos == size(): at the end).
    void insert(int pos, T item)
    {
        assert(pos >= 0 && pos <= FSize);
        Path path;
        int start = 0;
        Leaf* leaf = pos == FSize ? descendLast(path, start) : descendTo(pos, path, start);
        insertAt(path, leaf, start, pos - start, item);
    }

    // Inserts item at partitionPoint(before) and returns that position; one
    // descent finds both the position and the leaf.
    template <class Pred>
    int insertAtPartitionPoint(Pred before, T item)
    {
        Path path;
        int start = 0;
        Leaf* leaf = nullptr;
        int offset = 0;
        if (!FRoot || before(lastItem())) {
            leaf = descendLast(path, start);
            offset = leaf ? leaf->count : 0;
        } else {
            leaf = descendSearch(before, path, start);
            offset = int(std::partition_point(leaf->items, leaf->items + leaf->count, before) - leaf->items);
        }
        insertAt(path, leaf, start, offset, item);
        return start + offset;
    }

    void erase(int pos)
    {
        assert(pos >= 0 && pos < FSize);
        Path path;
        int start = 0;
        Leaf* leaf = descendTo(pos, path, start);
        const int offset = pos - start;
        std::copy(leaf->items + offset + 1, leaf->items + leaf->count, leaf->items + offset);
        --leaf->count;
        --FSize;
        FCacheLeaf = nullptr;
        // Upwards: counts and last items; a node left empty leaves its parent.
        Node* child = leaf;
        bool gone = leaf->count == 0;
        if (gone)
            unlinkLeaf(leaf);
        for (int d = path.depth - 1; d >= 0; --d) {
            Inner* in = path.step[d].node;
            const int i = path.step[d].index;
            if (gone) {
                release(child, FHeight - 1 - d);
                removeEntry(in, i);
                gone = in->count == 0;
            } else {
                --in->sizes[i];
                in->lasts[i] = lastOf(child, FHeight - 1 - d);
            }
            child = in;
        }
        if (gone) {
            clear();
            return;
        }
        // A root with one child hands over to it.
        while (FHeight > 0 && static_cast<Inner*>(FRoot)->count == 1) {
            Inner* old = static_cast<Inner*>(FRoot);
            FRoot = old->child[0];
            old->count = 0;
            release(old, FHeight);
            --FHeight;
        }
    }

    // First position whose item does not satisfy before (items satisfying it
    // come first, as in std::partition_point); size() when all do.
    template <class Pred>
    int partitionPoint(Pred before) const
    {
        if (!FRoot || before(lastItem()))
            return FSize;
        Path path;
        int start = 0;
        const Leaf* leaf = descendSearch(before, path, start);
        return start + int(std::partition_point(leaf->items, leaf->items + leaf->count, before) - leaf->items);
    }

    // Linear search from the start; size() when no item matches.
    template <class Pred>
    int find(Pred match) const
    {
        int start = 0;
        for (const Leaf* leaf = firstLeaf(); leaf; leaf = leaf->next) {
            for (int i = 0; i < leaf->count; ++i)
                if (match(leaf->items[i]))
                    return start + i;
            start += leaf->count;
        }
        return FSize;
    }

private:
    struct Node {
        int count = 0;   // items of a leaf, children of an inner node
    };
    struct Leaf : Node {
        Leaf* prev = nullptr;
        Leaf* next = nullptr;
        T items[LeafCap + 1];   // one spare: a full leaf takes the item, then splits
    };
    struct Inner : Node {
        int sizes[Fan + 1];   // items under each child
        Node* child[Fan + 1];
        T lasts[Fan + 1];     // last item under each child
    };
    // Nodes come from chunks of growing size, so that the nodes of a list
    // lie close together in memory rather than spread among other
    // allocations (fewer cache and TLB misses on a descent); removed nodes
    // are reused.
    template <class N>
    struct Pool {
        std::vector<std::unique_ptr<N[]>> chunks;
        std::vector<N*> spare;
        int used = 0, chunkSize = 0;
        N* get()
        {
            if (!spare.empty()) {
                N* n = spare.back();
                spare.pop_back();
                *n = N();
                return n;
            }
            if (chunks.empty() || used == chunkSize) {
                chunkSize = chunks.empty() ? 4 : std::min(2 * chunkSize, 256);
                chunks.push_back(std::make_unique<N[]>(size_t(chunkSize)));
                used = 0;
            }
            return &chunks.back()[size_t(used++)];
        }
        void put(N* n) { spare.push_back(n); }
        void reset()
        {
            chunks.clear();
            spare.clear();
            used = chunkSize = 0;
        }
    };

    // The inner nodes from the root down to a leaf, with the child taken.
    static constexpr int MaxDepth = 40;
    struct Path {
        struct Step {
            Inner* node;
            int index;
        } step[MaxDepth];
        int depth = 0;
        void push(Inner* node, int index)
        {
            assert(depth < MaxDepth);
            step[depth++] = {node, index};
        }
    };

    // Gives back an empty node (height 0: a leaf).
    void release(Node* n, int height)
    {
        assert(n->count == 0);
        if (height == 0)
            FLeaves.put(static_cast<Leaf*>(n));
        else
            FInners.put(static_cast<Inner*>(n));
    }

    static T lastOf(const Node* n, int height)
    {
        return height == 0 ? static_cast<const Leaf*>(n)->items[n->count - 1]
                           : static_cast<const Inner*>(n)->lasts[n->count - 1];
    }

    static int sizeOf(const Node* n, int height)
    {
        if (height == 0)
            return n->count;
        const Inner* in = static_cast<const Inner*>(n);
        int sum = 0;
        for (int i = 0; i < in->count; ++i)
            sum += in->sizes[i];
        return sum;
    }

    // Entry k of in describes child c (of the given height).
    static void setEntry(Inner* in, int k, Node* c, int height)
    {
        in->child[k] = c;
        in->sizes[k] = sizeOf(c, height);
        in->lasts[k] = lastOf(c, height);
    }

    static void removeEntry(Inner* in, int i)
    {
        std::copy(in->sizes + i + 1, in->sizes + in->count, in->sizes + i);
        std::copy(in->child + i + 1, in->child + in->count, in->child + i);
        std::copy(in->lasts + i + 1, in->lasts + in->count, in->lasts + i);
        --in->count;
    }

    T lastItem() const { return lastOf(FRoot, FHeight); }

    const Leaf* firstLeaf() const
    {
        const Node* n = FRoot;
        for (int h = FHeight; n && h > 0; --h)
            n = static_cast<const Inner*>(n)->child[0];
        return static_cast<const Leaf*>(n);
    }

    // The leaf holding pos; start receives the position of its first item.
    Leaf* descendTo(int pos, Path& path, int& start) const
    {
        Node* n = FRoot;
        start = 0;
        for (int h = FHeight; h > 0; --h) {
            Inner* in = static_cast<Inner*>(n);
            int i = 0;
            while (i + 1 < in->count && pos - start >= in->sizes[i])
                start += in->sizes[i++];
            path.push(in, i);
            n = in->child[i];
        }
        return static_cast<Leaf*>(n);
    }

    // The last leaf (nullptr when empty).
    Leaf* descendLast(Path& path, int& start) const
    {
        Node* n = FRoot;
        start = 0;
        for (int h = FHeight; h > 0; --h) {
            Inner* in = static_cast<Inner*>(n);
            const int i = in->count - 1;
            for (int k = 0; k < i; ++k)
                start += in->sizes[k];
            path.push(in, i);
            n = in->child[i];
        }
        Leaf* leaf = static_cast<Leaf*>(n);
        if (leaf)
            start = FSize - leaf->count;
        return leaf;
    }

    // The leaf of the first item not satisfying before; the last item must
    // not satisfy it.  The last items of each level are exact, so the child
    // found holds such an item.
    template <class Pred>
    Leaf* descendSearch(Pred before, Path& path, int& start) const
    {
        Node* n = FRoot;
        start = 0;
        for (int h = FHeight; h > 0; --h) {
            Inner* in = static_cast<Inner*>(n);
            int i = int(std::partition_point(in->lasts, in->lasts + in->count, before) - in->lasts);
            i = std::min(i, in->count - 1);
            for (int k = 0; k < i; ++k)
                start += in->sizes[k];
            path.push(in, i);
            n = in->child[i];
        }
        return static_cast<Leaf*>(n);
    }

    // Inserts item at offset of leaf (nullptr: the list is empty), whose
    // first item is at start; splits what overflows, from the leaf up.
    void insertAt(Path& path, Leaf* leaf, int start, int offset, const T& item)
    {
        if (!leaf) {
            leaf = FLeaves.get();
            leaf->items[0] = item;
            leaf->count = 1;
            FRoot = leaf;
            FHeight = 0;
            FSize = 1;
            FCacheLeaf = leaf;
            FCacheStart = 0;
            return;
        }
        std::copy_backward(leaf->items + offset, leaf->items + leaf->count, leaf->items + leaf->count + 1);
        leaf->items[offset] = item;
        ++leaf->count;
        ++FSize;
        // The new item is usually read next: its leaf becomes the cached one.
        FCacheLeaf = leaf;
        FCacheStart = start;
        Node* split = nullptr;   // new right sibling of the node below
        if (leaf->count > LeafCap) {
            Leaf* right = FLeaves.get();
            const int keep = leaf->count / 2;
            right->count = leaf->count - keep;
            std::copy(leaf->items + keep, leaf->items + leaf->count, right->items);
            leaf->count = keep;
            right->prev = leaf;
            right->next = leaf->next;
            if (leaf->next)
                leaf->next->prev = right;
            leaf->next = right;
            if (offset >= keep) {
                FCacheLeaf = right;
                FCacheStart = start + keep;
            }
            split = right;
        }
        Node* child = leaf;
        for (int d = path.depth - 1; d >= 0; --d) {
            Inner* in = path.step[d].node;
            const int i = path.step[d].index;
            const int height = FHeight - 1 - d;
            if (!split) {
                ++in->sizes[i];
                in->lasts[i] = lastOf(child, height);
                child = in;
                continue;
            }
            // Room for the new sibling after entry i, then split this node
            // when it overflows.
            std::copy_backward(in->sizes + i + 1, in->sizes + in->count, in->sizes + in->count + 1);
            std::copy_backward(in->child + i + 1, in->child + in->count, in->child + in->count + 1);
            std::copy_backward(in->lasts + i + 1, in->lasts + in->count, in->lasts + in->count + 1);
            ++in->count;
            setEntry(in, i, child, height);
            setEntry(in, i + 1, split, height);
            split = nullptr;
            if (in->count > Fan) {
                Inner* right = FInners.get();
                const int keep = in->count / 2;
                right->count = in->count - keep;
                std::copy(in->sizes + keep, in->sizes + in->count, right->sizes);
                std::copy(in->child + keep, in->child + in->count, right->child);
                std::copy(in->lasts + keep, in->lasts + in->count, right->lasts);
                in->count = keep;
                split = right;
            }
            child = in;
        }
        if (split) {   // the root split: one level more
            Inner* root = FInners.get();
            root->count = 2;
            setEntry(root, 0, FRoot, FHeight);
            setEntry(root, 1, split, FHeight);
            FRoot = root;
            ++FHeight;
            // Nodes emptied by removals are not merged, so churn could grow
            // the tree taller than its items need: then it is rebuilt.
            if (FHeight > 4 && (size_t(1) << std::min(FHeight - 4, 40)) > size_t(FSize))
                rebuild();
        }
    }

    void rebuild()
    {
        std::vector<T> items;
        items.reserve(size_t(FSize));
        for (const Leaf* leaf = firstLeaf(); leaf; leaf = leaf->next)
            items.insert(items.end(), leaf->items, leaf->items + leaf->count);
        assign(items);
    }

    void unlinkLeaf(Leaf* leaf)
    {
        if (leaf->prev)
            leaf->prev->next = leaf->next;
        if (leaf->next)
            leaf->next->prev = leaf->prev;
    }

    // Leaf holding pos; leaves its first position in FCacheStart.
    const Leaf* leafOf(int pos) const
    {
        if (const Leaf* leaf = FCacheLeaf) {
            if (pos >= FCacheStart && pos < FCacheStart + leaf->count)
                return leaf;
            if (pos >= FCacheStart + leaf->count && leaf->next
                && pos < FCacheStart + leaf->count + leaf->next->count) {
                FCacheStart += leaf->count;
                return FCacheLeaf = leaf->next;
            }
            if (pos < FCacheStart && leaf->prev && pos >= FCacheStart - leaf->prev->count) {
                FCacheStart -= leaf->prev->count;
                return FCacheLeaf = leaf->prev;
            }
        }
        Path path;
        int start = 0;
        const Leaf* leaf = descendTo(pos, path, start);
        FCacheLeaf = leaf;
        FCacheStart = start;
        return leaf;
    }

    Pool<Leaf> FLeaves;
    Pool<Inner> FInners;
    Node* FRoot = nullptr;
    int FHeight = 0;   // inner levels above the leaves
    int FSize = 0;
    mutable const Leaf* FCacheLeaf = nullptr;   // leaf of the last positional read
    mutable int FCacheStart = 0;
};

} // namespace db
