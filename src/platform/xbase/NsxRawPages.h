#pragma once
// Pages of an index file kept as the file holds them: each page's bytes up
// to its last non-zero one, in slots of one page in blocks taken from the
// system as pages come (kBlockPages slots each) and given back when the
// store is cleared.  A slot a page frees takes the next one: a store that
// turns over neither grows nor spreads the heap.
#include <QtGlobal>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace xbase {

class NsxRawPages {
public:
    static constexpr size_t kPageSize = 1024;
    static constexpr size_t kBlockPages = 64;

    NsxRawPages() = default;
    ~NsxRawPages();
    NsxRawPages(const NsxRawPages&) = delete;
    NsxRawPages& operator=(const NsxRawPages&) = delete;

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool contains(quint32 offset) const { return find(offset) != kNotFound; }
    // The page at offset (kPageSize bytes, zeros past what was kept) into
    // buf; false when not held.
    bool copyTo(quint32 offset, unsigned char* buf) const;
    // The kept bytes of the page at offset (up to its last non-zero one,
    // `used` of them), valid until the store next changes; nullptr when not
    // held.
    const unsigned char* bytesOf(quint32 offset, int& used) const
    {
        const size_t at = find(offset);
        if (at == kNotFound)
            return nullptr;
        used = table_[at].used;
        return slotData(table_[at].index);
    }
    // Keeps the page (kPageSize bytes) at offset, replacing what was held.
    void put(quint32 offset, const unsigned char* page);
    // The slot of the page at offset (the one held, or a new one) for the
    // caller to write the page's kPageSize bytes into, then settle() it (or
    // erase() it when the bytes could not be had).
    unsigned char* slotFor(quint32 offset) { return slotData(table_[acquire(offset)].index); }
    // The page just written into its slot is kept; gives the bytes kept.
    int settle(quint32 offset);
    void erase(quint32 offset);
    // Drops n pages, in hash order from where the last call stopped (as good
    // as any for random access, and every part of the table in turn);
    // leavesFirst: pages whose first byte is above 1 (no branch page of the
    // index) before the others, and of those the ones keep (when given)
    // names last with the branch pages.
    void eraseSome(size_t n, bool leavesFirst = false, const std::function<bool(quint32)>& keep = {});
    // Drops the pages of the last block taken and gives it back (room for
    // something else); false when no block is held.
    bool releaseBlock();
    // Drops every page and gives the blocks back.
    void clear() noexcept;
    // Slots taken from the system (held pages and free slots).
    size_t slotCount() const { return blocks_.size() * kBlockPages; }
    // The longest run of entries of the table with no free one between
    // them: a look-up of a page not held walks up to that many.
    size_t longestRun() const;

private:
    // The pages held, by offset: open addressing with linear probing, at
    // most half full, no page in an empty entry (kFree).
    struct Entry {
        quint32 offset; // kFree: empty
        quint32 index;  // slot number
        quint16 used;   // bytes up to the last non-zero one
    };
    static constexpr size_t kNotFound = ~size_t(0);
    size_t home(quint32 offset) const { return size_t(quint32(quint32(offset / kPageSize) * 0x9E3779B1u) >> shift_); }
    size_t find(quint32 offset) const
    {
        if (table_.empty())
            return kNotFound;
        const size_t mask = table_.size() - 1;
        for (size_t at = home(offset);; at = (at + 1) & mask) {
            if (table_[at].offset == offset)
                return at;
            if (table_[at].offset == kFree)
                return kNotFound;
        }
    }
    // Takes the entry at `at` out, moving the entries after it that belong
    // before it back.
    void eraseAt(size_t at);
    // The entry of the page at offset, made (with a free slot) when not held.
    size_t acquire(quint32 offset);
    void grow();
    struct Unmap {
        void operator()(unsigned char* p) const noexcept;
    };
    unsigned char* slotData(quint32 index) const
    {
        return blocks_[index / kBlockPages].get() + size_t(index % kBlockPages) * kPageSize;
    }
    std::vector<Entry> table_;
    size_t count_ = 0;
    size_t sweep_ = 0; // where eraseSome goes on
    int shift_ = 32; // 32 - log2(table size)
    std::vector<quint32> free_;
    std::vector<quint32> owner_; // each slot's page offset (kFree: none)
    static constexpr quint32 kFree = 0xFFFFFFFF;
    std::vector<std::unique_ptr<unsigned char, Unmap>> blocks_;
};

} // namespace xbase
