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
    const size_t at = find(offset);
    if (at == kNotFound)
        return false;
    const size_t used = table_[at].used;
    std::memcpy(buf, slotData(table_[at].index), used);
    std::memset(buf + used, 0, kPageSize - used);
    return true;
}

void NsxRawPages::grow()
{
    std::vector<Entry> old;
    old.swap(table_);
    const size_t size = std::max<size_t>(old.size() * 2, 64);
    table_.assign(size, Entry{kFree, 0, 0});
    shift_ = 32;
    for (size_t n = size; n > 1; n /= 2)
        --shift_;
    const size_t mask = size - 1;
    for (const Entry& e : old) {
        if (e.offset == kFree)
            continue;
        size_t at = home(e.offset);
        while (table_[at].offset != kFree)
            at = (at + 1) & mask;
        table_[at] = e;
    }
}

void NsxRawPages::eraseAt(size_t at)
{
    const size_t mask = table_.size() - 1;
    free_.push_back(table_[at].index);
    owner_[table_[at].index] = kFree;
    size_t hole = at;
    for (size_t j = (at + 1) & mask; table_[j].offset != kFree; j = (j + 1) & mask) {
        // The entry at j stays when its home lies after the hole, up to j.
        const size_t h = home(table_[j].offset);
        const bool stays = hole <= j ? (h > hole && h <= j) : (h > hole || h <= j);
        if (!stays) {
            table_[hole] = table_[j];
            hole = j;
        }
    }
    table_[hole].offset = kFree;
    --count_;
}

namespace {

// The bytes of a page up to its last non-zero one.
size_t usedBytes(const unsigned char* page)
{
    // Trailing zeros 32 bytes at a time, then eight, then the last word's bytes.
    size_t used = NsxRawPages::kPageSize;
    while (used >= 32) {
        quint64 w[4];
        std::memcpy(w, page + used - 32, 32);
        if ((w[0] | w[1] | w[2] | w[3]) != 0)
            break;
        used -= 32;
    }
    while (used >= 8) {
        quint64 w;
        std::memcpy(&w, page + used - 8, 8);
        if (w != 0)
            break;
        used -= 8;
    }
    while (used > 0 && page[used - 1] == 0)
        --used;
    return used;
}

} // namespace

void NsxRawPages::put(quint32 offset, const unsigned char* page)
{
    const size_t used = usedBytes(page);
    const size_t at = acquire(offset);
    table_[at].used = quint16(used);
    std::memcpy(slotData(table_[at].index), page, used);
}

int NsxRawPages::settle(quint32 offset)
{
    const size_t at = find(offset);
    if (at == kNotFound)
        return 0;
    const size_t used = usedBytes(slotData(table_[at].index));
    table_[at].used = quint16(used);
    return int(used);
}

size_t NsxRawPages::acquire(quint32 offset)
{
    size_t at = find(offset);
    if (at == kNotFound) {
        if ((count_ + 1) * 2 > table_.size())
            grow();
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
        const size_t mask = table_.size() - 1;
        for (at = home(offset); table_[at].offset != kFree; at = (at + 1) & mask) {
        }
        table_[at] = Entry{offset, index, 0};
        ++count_;
        free_.pop_back();
        owner_[index] = offset;
    }
    return at;
}

void NsxRawPages::erase(quint32 offset)
{
    const size_t at = find(offset);
    if (at != kNotFound)
        eraseAt(at);
}

void NsxRawPages::eraseSome(size_t n, bool leavesFirst, const std::function<bool(quint32)>& keep)
{
    // The table is swept from where the last sweep stopped, round and round:
    // every part of it loses pages in turn.  (Sweeping from its start every
    // time left the pages of its end there for good: that part filled up,
    // and a page looked for there walked long runs of entries.)  An entry
    // erased takes the next one into its place, which is looked at in turn
    // (one moved there from the table's start may be looked at twice: no
    // harm).
    const size_t size = table_.size();
    if (size == 0)
        return;
    const size_t mask = size - 1;
    for (int pass = leavesFirst ? 0 : 1; pass < 2 && n > 0; ++pass) {
        size_t at = sweep_ & mask;
        for (size_t seen = 0; seen < size && n > 0;) {
            const Entry& e = table_[at];
            if (e.offset == kFree
                || (pass == 0 && ((e.used > 0 && slotData(e.index)[0] <= 1) || (keep && keep(e.offset))))) {
                at = (at + 1) & mask;
                ++seen;
                continue;
            }
            eraseAt(at);
            --n;
        }
        sweep_ = at;
    }
}

size_t NsxRawPages::longestRun() const
{
    // Runs are counted round the end of the table (the probes wrap).
    size_t longest = 0, run = 0;
    for (size_t i = 0; i < 2 * table_.size(); ++i) {
        run = table_[i % table_.size()].offset == kFree ? 0 : run + 1;
        longest = std::max(longest, std::min(run, table_.size()));
    }
    return longest;
}

bool NsxRawPages::releaseBlock()
{
    if (blocks_.empty())
        return false;
    const quint32 first = quint32((blocks_.size() - 1) * kBlockPages);
    for (quint32 i = first; i < owner_.size(); ++i)
        if (owner_[i] != kFree)
            erase(owner_[i]);
    free_.erase(std::remove_if(free_.begin(), free_.end(), [first](quint32 i) { return i >= first; }), free_.end());
    owner_.resize(first);
    blocks_.pop_back();
    return true;
}

void NsxRawPages::clear() noexcept
{
    // The table and the free list go too: a cleared store holds nothing.
    std::vector<Entry>().swap(table_);
    count_ = 0;
    shift_ = 32;
    std::vector<quint32>().swap(free_);
    std::vector<quint32>().swap(owner_);
    blocks_.clear();
}

} // namespace xbase
