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
#include <unordered_map>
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

    size_t size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }
    bool contains(quint32 offset) const { return map_.count(offset) != 0; }
    // The page at offset (kPageSize bytes, zeros past what was kept) into
    // buf; false when not held.
    bool copyTo(quint32 offset, unsigned char* buf) const;
    // The kept bytes of the page at offset (up to its last non-zero one,
    // `used` of them), valid until the store next changes; nullptr when not
    // held.
    const unsigned char* bytesOf(quint32 offset, int& used) const
    {
        const auto it = map_.find(offset);
        if (it == map_.end())
            return nullptr;
        used = it->second.used;
        return slotData(it->second.index);
    }
    // Keeps the page (kPageSize bytes) at offset, replacing what was held.
    void put(quint32 offset, const unsigned char* page);
    void erase(quint32 offset);
    // Drops n pages, in hash order (as good as any for random access);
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

private:
    struct Slot {
        quint32 index; // slot number
        quint16 used;  // bytes up to the last non-zero one
    };
    struct Unmap {
        void operator()(unsigned char* p) const noexcept;
    };
    unsigned char* slotData(quint32 index) const
    {
        return blocks_[index / kBlockPages].get() + size_t(index % kBlockPages) * kPageSize;
    }
    std::unordered_map<quint32, Slot> map_;
    std::vector<quint32> free_;
    std::vector<quint32> owner_; // each slot's page offset (kFree: none)
    static constexpr quint32 kFree = 0xFFFFFFFF;
    std::vector<std::unique_ptr<unsigned char, Unmap>> blocks_;
};

} // namespace xbase
