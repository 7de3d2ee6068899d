// NsxFile: what a write level changed, put back when it fails; the end of a write.
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxFileBytes.h"

#include <algorithm>
#include <cstring>

namespace xbase {

using namespace nsxbytes;

void NsxFile::beginUndo()
{
    Undo& u = undo_;
    u.active = true;
    u.flushed = false;
    u.lost = false;
    u.version = version_;
    u.freePage = freePage_;
    u.fileSize = fileSize_;
    u.actualSize = actualSize_;
    u.headerDirty = headerDirty_;
    // Within a level that can be put back only tag roots change.
    u.roots.clear();
    for (const NsxTagInfo& t : tags_)
        u.roots.push_back(t.rootPage);
    u.tagHeaders = tagHeaders_;
    u.pendingFree = pendingFree_;
    u.held = held_.mark();
    u.stored.clear();
}

void NsxFile::endUndo() noexcept
{
    for (auto& e : undo_.pages)
        if (e.second && spare_.size() < kSparePages)
            spare_.push_back(std::move(e.second));
    undo_.pages.clear();
    undo_.stored.clear();
    if (undo_.stored.capacity() > kKeptImages)
        std::vector<Undo::Stored>().swap(undo_.stored);
    if (pending_.capacity() > kKeptImages)
        std::vector<PendingPage>().swap(pending_);
    undo_.active = false;
}

void NsxFile::loseUndo() noexcept
{
    if (!undo_.active)
        return;
    for (auto& e : undo_.pages)
        if (e.second && spare_.size() < kSparePages)
            spare_.push_back(std::move(e.second));
    undo_.pages.clear();
    undo_.stored.clear();
    undo_.lost = true;
}

void NsxFile::touch(const Page& p)
{
    if (!undo_.active || undo_.lost)
        return;
    for (const auto& e : undo_.pages)
        if (e.first == p.offset)
            return;
    std::unique_ptr<Page> copy;
    if (spare_.empty()) {
        copy = std::make_unique<Page>();
    } else {
        copy = std::move(spare_.back());
        spare_.pop_back();
    }
    *copy = p;
    undo_.pages.emplace_back(p.offset, std::move(copy));
}

void NsxFile::created(quint32 offset)
{
    if (!undo_.active || undo_.lost)
        return;
    for (const auto& e : undo_.pages)
        if (e.first == offset)
            return;
    undo_.pages.emplace_back(offset, nullptr);
}

void NsxFile::rollback() noexcept
{
    Undo& u = undo_;
    if (!u.active)
        return;
    // (Tags are added or removed only by levels that cannot be put back.)
    if (u.lost || u.roots.size() != tags_.size()) {
        abandonWrite();
        return;
    }
    std::vector<quint32> restored;
    for (auto& [offset, image] : u.pages) {
        if (image) {
            cache_[offset] = std::move(image);
            restored.push_back(offset);
        } else {
            cache_.erase(offset);
        }
    }
    u.pages.clear();
    // Leaves changed in their bytes: not decoded before the level, so
    // dropped with what was made of them (read again when needed, or, when
    // part of the level reached the file, held as they were to be written
    // again, below).
    pending_.clear();
    for (const Undo::Stored& s : u.stored) {
        cache_.erase(s.offset);
        raw_.erase(s.offset);
        restored.erase(std::remove(restored.begin(), restored.end(), s.offset), restored.end());
    }
    version_ = u.version;
    freePage_ = u.freePage;
    fileSize_ = u.fileSize;
    actualSize_ = u.actualSize;
    headerDirty_ = u.headerDirty;
    for (size_t i = 0; i < tags_.size(); ++i)
        tags_[i].rootPage = u.roots[i];
    tagHeaders_ = u.tagHeaders;
    pendingFree_ = u.pendingFree;
    // Keys the level held back go with it.
    held_.truncate(u.held);
    // The changed pages are those marked so: a page the level changed is
    // back as it was (marked as it was), one it made is gone, and no other
    // was marked by it (markDirty keeps the image first).
    dirty_.clear();
    for (const auto& [offset, page] : cache_)
        if (page->dirty)
            dirty_.push_back(page.get());
    ++generation_;
    if (!u.flushed)
        return;
    // Part of the level may be in the file: the pages it changed go back
    // to what they were, with the headers.
    keepUnclean();
    if (shared_) {
        try {
            for (quint32 offset : restored) {
                const Page& p = *cache_.at(offset);
                const QByteArray bytes = p.encode();
                writeRaw(offset, bytes);
            }
            writeHeader();
            for (const NsxTagInfo& t : tags_)
                writeTagHeader(t);
        } catch (...) {
            // Part of the level stays in the file.
            loseChanges({});
            abandonWrite();
        }
        return;
    }
    for (quint32 offset : restored) {
        Page& p = *cache_.at(offset);
        if (!p.dirty) {
            p.dirty = true;
            dirty_.push_back(&p);
        }
    }
    try {
        // Decoded from the bytes they had, as changed pages.
        for (const Undo::Stored& s : u.stored) {
            PendingPage& back = pending_.emplace_back();
            back.offset = s.offset;
            back.tag = s.tag;
            back.bytes = s.bytes;
            decode(s.tag, s.offset, s.hasBefore ? s.before.data() : nullptr);
        }
    } catch (...) {
        abandonWrite();
        return;
    }
    u.stored.clear();
    headerDirty_ = true;
    for (const NsxTagInfo& t : tags_)
        tagHeaderChanged(t);
}

void NsxFile::tagHeaderChanged(const NsxTagInfo& t)
{
    if (std::find(tagHeaders_.begin(), tagHeaders_.end(), t.headerPage) == tagHeaders_.end())
        tagHeaders_.push_back(t.headerPage);
}

// Written in this order, so that every prefix opens: the pages (new ones
// beyond the file size the header gives), the root header (file size, free
// page, tags), the tag headers naming new roots, then the marks of freed
// pages, which nothing names any more.
void NsxFile::endWrite(bool force)
{
    if (dirty_.empty() && pending_.empty() && !headerDirty_ && tagHeaders_.empty() && pendingFree_.empty())
        return;
    try {
        if (!sessionCounted_) {
            takeSessionSlot();
            const quint8 n = quint8(std::min(255, sessions_ + 1));
            writeMark(n);
            sessions_ = n;
            sessionCounted_ = true;
        }
        // Leaves changed in their bytes go out with the level that changed
        // them (no decoded page stands for them in memory).
        if (!pending_.empty()) {
            if (undo_.active)
                undo_.flushed = true;
            writePending();
        }
        // Alone with the file nobody else reads its pages: changed pages stay
        // in memory (updated in place) until a bound, a sync, a change of the
        // tags or the end of the session.  A kill meanwhile leaves the
        // session counted, and the next open rebuilds.
        if (!force && !shared_ && dirty_.size() < kDeferredPages) {
            ++generation_;
            return;
        }
        if (undo_.active)
            undo_.flushed = true;
        flushDirty();
        const quint16 before = version_;
        version_ = quint16(version_ + 1);
        try {
            writeHeader();
        } catch (...) {
            version_ = before;
            throw;
        }
        for (quint32 page : tagHeaders_)
            for (const NsxTagInfo& t : tags_)
                if (t.headerPage == page)
                    writeTagHeader(t);
        tagHeaders_.clear();
        for (const PendingFree& f : pendingFree_) {
            unsigned char raw[kPageSize] = {};
            raw[0] = 'f';
            put32(raw + 6, f.next);
            writeRaw(f.offset, raw, kPageSize);
        }
        pendingFree_.clear();
    } catch (...) {
        keepUnclean();
        if (!undo_.active && !shared_) {
            // Outside a level (a bound reached): all of it is written again.
            headerDirty_ = true;
            for (const NsxTagInfo& t : tags_)
                tagHeaderChanged(t);
        }
        throw;
    }
    headerDirty_ = false;
    ++generation_;
}

void NsxFile::splitOverflow(Page& over)
{
    // A leaf stored otherwise than we store it (another engine's, or one
    // whose key before it changed: its first entry shares fewer bytes with
    // the new key) can grow past its size when written again.  Such a page
    // is split like one that grew by an insert.
    if (over.count() < 2 || over.tag < 0 || over.tag >= int(tags_.size()))
        damaged(QStringLiteral("página %1 desbordada").arg(over.offset));
    const int tag = over.tag;
    std::vector<PathFrame> path;
    const std::vector<unsigned char> first(over.key(0), over.key(0) + over.keySize);
    if (!findPath(tag, first.data(), over.recNos[0], path, false) || path.back().page != over.offset)
        damaged(QStringLiteral("etiqueta %1: página %2 fuera de su árbol").arg(tags_[size_t(tag)].name).arg(over.offset));
    splitIfNeeded(tag, path);
}

} // namespace xbase
