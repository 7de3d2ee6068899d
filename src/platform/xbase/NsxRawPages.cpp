#include "platform/xbase/NsxRawPages.h"

#include <sys/mman.h>
#include <algorithm>
#include <cstring>
#include <new>

namespace xbase {

namespace {

constexpr size_t kBlockBytes = NsxRawPages::kBlockPages * NsxRawPages::kPageSize;

} // namespace

void NsxRawPages::Unmap::operator()(unsigned char* p) const noexcept
{
    ::munmap(p, kBlockBytes);
}

NsxRawPages::~NsxRawPages() = default;

bool NsxRawPages::copyTo(quint32 offset, unsigned char* buf) const
{
    const auto it = map_.find(offset);
    if (it == map_.end())
        return false;
    const size_t used = it->second.used;
    std::memcpy(buf, slotData(it->second.index), used);
    std::memset(buf + used, 0, kPageSize - used);
    return true;
}

void NsxRawPages::put(quint32 offset, const unsigned char* page)
{
    // Trailing zeros eight bytes at a time, then the last word's bytes.
    size_t used = kPageSize;
    while (used >= 8) {
        quint64 w;
        std::memcpy(&w, page + used - 8, 8);
        if (w != 0)
            break;
        used -= 8;
    }
    while (used > 0 && page[used - 1] == 0)
        --used;
    auto it = map_.find(offset);
    if (it == map_.end()) {
        if (free_.empty()) {
            // Blocks straight from the system: given back whole by clear().
            void* block = ::mmap(nullptr, kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block == MAP_FAILED)
                throw std::bad_alloc();
            blocks_.emplace_back(static_cast<unsigned char*>(block));
            owner_.resize(blocks_.size() * kBlockPages, kFree);
            const quint32 first = quint32((blocks_.size() - 1) * kBlockPages);
            for (quint32 i = quint32(kBlockPages); i-- > 0;)
                free_.push_back(first + i);
        }
        const quint32 index = free_.back();
        it = map_.emplace(offset, Slot{index, 0}).first;
        free_.pop_back();
        owner_[index] = offset;
    }
    it->second.used = quint16(used);
    std::memcpy(slotData(it->second.index), page, used);
}

void NsxRawPages::erase(quint32 offset)
{
    const auto it = map_.find(offset);
    if (it == map_.end())
        return;
    free_.push_back(it->second.index);
    owner_[it->second.index] = kFree;
    map_.erase(it);
}

void NsxRawPages::eraseSome(size_t n, bool leavesFirst, const std::function<bool(quint32)>& keep)
{
    for (int pass = leavesFirst ? 0 : 1; pass < 2 && n > 0; ++pass)
        for (auto it = map_.begin(); it != map_.end() && n > 0;) {
            if (pass == 0
                && ((it->second.used > 0 && slotData(it->second.index)[0] <= 1) || (keep && keep(it->first)))) {
                ++it;
                continue;
            }
            free_.push_back(it->second.index);
            owner_[it->second.index] = kFree;
            it = map_.erase(it);
            --n;
        }
}

bool NsxRawPages::releaseBlock()
{
    if (blocks_.empty())
        return false;
    const quint32 first = quint32((blocks_.size() - 1) * kBlockPages);
    for (quint32 i = first; i < owner_.size(); ++i)
        if (owner_[i] != kFree)
            map_.erase(owner_[i]);
    free_.erase(std::remove_if(free_.begin(), free_.end(), [first](quint32 i) { return i >= first; }), free_.end());
    owner_.resize(first);
    blocks_.pop_back();
    return true;
}

void NsxRawPages::clear() noexcept
{
    map_.clear();
    // The map's buckets and the free list go too: a cleared store holds nothing.
    std::unordered_map<quint32, Slot>().swap(map_);
    std::vector<quint32>().swap(free_);
    std::vector<quint32>().swap(owner_);
    blocks_.clear();
}

} // namespace xbase
