#include "platform/xbase/NsxCursor.h"

#include "platform/xbase/NsxFile.h"

#include <QString>
#include <algorithm>
#include <cstring>

namespace xbase {

NsxCursor::NsxCursor(NsxFile& file, int tag, Order order) : file_(file), tag_(tag), order_(order) {}

bool NsxCursor::backwards()
{
    back_ = order_ == Order::Tag && file_.tagRef(tag_).descending;
    return back_;
}

// Runs op under an optimistic read level when the file allows one (see
// NsxFile::Lock), else (or when the file changed meanwhile) under the read
// lock.  When the level throws Changed the cursor goes back to the entry it
// was on; the lost generation makes the next step find it again by key.
template <class Op>
bool NsxCursor::reading(Op op)
{
    if (file_.optimisticReady()) {
        const State state = state_;
        const QByteArray key = key_;
        const quint32 recNo = recNo_;
        const quint64 steps = steps_;
        const bool forward = forward_;
        const bool newWalk = newWalk_;
        try {
            NsxFile::Lock lock(file_, NsxFile::Lock::Optimistic{});
            return op();
        } catch (const NsxFile::Changed&) {
            state_ = state;
            key_ = key;
            recNo_ = recNo;
            steps_ = steps;
            forward_ = forward;
            generation_ = 0;
            treeAt_ = ~quint64(0);
            // Another process changed the tree: the walk starts again.
            forgetWalk();
            newWalk_ = newWalk;
        }
    }
    NsxFile::Lock lock(file_, false);
    return op();
}

bool NsxCursor::fresh() const
{
    return generation_ == file_.generation() || (state_ == State::On && treeAt_ == file_.treeChanges());
}

const unsigned char* NsxCursor::contextOf(size_t level)
{
    const unsigned char* ctx = nullptr;
    for (size_t l = 0; l < level && l < stack_.size(); ++l) {
        if (stack_[l].index > 0) {
            const NsxFile::Page& p = file_.page(tag_, stack_[l].page, nullptr);
            ctx = p.key(stack_[l].index - 1);
        }
    }
    return ctx;
}

void NsxCursor::setKey(const unsigned char* key, int size)
{
    // Into the buffer held (data() detaches it from any copy).
    key_.resize(size);
    std::memcpy(key_.data(), key, size_t(size));
}

struct NsxCursor::Stepping {
    NsxCursor& c;
    Stepping(NsxCursor& cursor, bool forward) : c(cursor) { c.stepping_ = forward ? 1 : -1; }
    ~Stepping() { c.stepping_ = 0; }
};

void NsxCursor::enter(quint32 offset)
{
    for (const Frame& f : stack_)
        if (f.page == offset)
            file_.repeatedPage(tag_, offset);
}

void NsxCursor::forgetWalk()
{
    for (const quint32 offset : walked_) {
        const size_t slot = offset / NsxFile::kPageSize;
        walkedBits_[slot / 64] &= ~(quint64(1) << (slot % 64));
    }
    walked_.clear();
    leafLevel_ = 0;
    if (collation_)
        collation_->clear();
    records_.clear();
}

void NsxCursor::beginStep(bool forward)
{
    const quint64 tree = file_.treeChanges();
    if (!newWalk_ && forward == walkedForward_ && tree == walkedTree_)
        return;
    // Pages are entered again only by a walk that turns; a change of the
    // tree may move entries to pages the walk entered.
    forgetWalk();
    newWalk_ = false;
    walkedForward_ = forward;
    walkedTree_ = tree;
    for (const Frame& f : stack_) {
        const size_t slot = f.page / NsxFile::kPageSize;
        if (slot / 64 >= walkedBits_.size())
            walkedBits_.resize(slot / 64 + 1);
        walkedBits_[slot / 64] |= quint64(1) << (slot % 64);
        walked_.push_back(f.page);
    }
    if (state_ == State::On)
        records_.meet(recNo_);
}

void NsxCursor::walked(quint32 offset, bool leaf)
{
    // A leaf at another depth than the first and the last leaf's (a leaf
    // copied over a branch page, a branch page over a leaf), also on the
    // way to an end or from a seek to the entry before: the subtree it
    // stands for is missing.
    if (leaf && stack_.size() != size_t(file_.leafDepth(tag_)))
        file_.damaged(QStringLiteral("etiqueta %1: hojas a distinta profundidad (página %2)")
                          .arg(file_.tagRef(tag_).name)
                          .arg(offset));
    if (stepping_ == 0)
        return;
    const size_t slot = offset / NsxFile::kPageSize;
    if (slot / 64 >= walkedBits_.size())
        walkedBits_.resize(slot / 64 + 1);
    quint64& word = walkedBits_[slot / 64];
    const quint64 bit = quint64(1) << (slot % 64);
    // A page the walk comes to again (a page copied over a branch page, a
    // pointer moved or doubled): entries would come twice and others never.
    if (word & bit)
        file_.repeatedPage(tag_, offset);
    word |= bit;
    walked_.push_back(offset);
    if (leaf) {
        // A leaf above or below the others (a leaf copied over a branch
        // page): the subtree it stands for is missing.
        const int level = int(stack_.size());
        if (leafLevel_ != 0 && level != leafLevel_)
            file_.damaged(QStringLiteral("etiqueta %1: hojas a distinta profundidad (página %2)")
                              .arg(file_.tagRef(tag_).name)
                              .arg(offset));
        leafLevel_ = level;
    }
}

bool NsxCursor::load()
{
    const Frame& f = stack_.back();
    const NsxFile::Page& p = file_.page(tag_, f.page, nullptr);
    const unsigned char* k = p.key(f.index);
    const quint32 r = p.recNos[size_t(f.index)];
    // A step comes to the entry after (before) the one it leaves: keys
    // ordered by their bytes by those bytes, character keys in some one
    // collation with the steps of the walk before (another engine's may
    // differ from this one's).
    if (stepping_ != 0 && state_ == State::On && key_.size() == p.keySize) {
        const auto* old = reinterpret_cast<const unsigned char*>(key_.constData());
        const unsigned char* a = stepping_ > 0 ? old : k;
        const unsigned char* b = stepping_ > 0 ? k : old;
        const quint32 ra = stepping_ > 0 ? recNo_ : r;
        const quint32 rb = stepping_ > 0 ? r : recNo_;
        bool inOrder;
        if (NsxFile::orderedByBytes(p.keyType)) {
            inOrder = NsxFile::followsByBytes(a, ra, b, rb, p.keySize);
        } else {
            if (!collation_)
                collation_ = std::make_unique<OneCollation>();
            inOrder = collation_->follows(a, ra, b, rb, p.keySize);
        }
        if (!inOrder)
            file_.damaged(QStringLiteral("etiqueta %1: claves desordenadas (página %2)")
                              .arg(file_.tagRef(tag_).name)
                              .arg(f.page));
        // A record met again (a leaf copied over another whose entries come
        // in order, taking their leading bytes from the key before their new
        // place), except in a tag of several keys a record.
        if (!(file_.tagRef(tag_).flags & NsxFile::kMultiKeyFlag) && !records_.meet(r))
            file_.damaged(QStringLiteral("etiqueta %1: el registro %2 tiene dos entradas (página %3)")
                              .arg(file_.tagRef(tag_).name)
                              .arg(r)
                              .arg(f.page));
    }
    setKey(k, p.keySize);
    recNo_ = r;
    state_ = State::On;
    generation_ = file_.generation();
    treeAt_ = file_.treeChanges();
    return true;
}

bool NsxCursor::descendLeft(quint32 offset, const unsigned char* ctx)
{
    for (int level = 0;; ++level) {
        if (stack_.size() > size_t(NsxFile::kMaxDepth))
            file_.page(tag_, 0, nullptr); // reports the damage
        enter(offset);
        const NsxFile::Page& p = file_.page(tag_, offset, ctx);
        stack_.push_back({offset, 0});
        walked(offset, p.leaf);
        if (p.leaf)
            return p.count() > 0;
        offset = p.children[0];
    }
}

bool NsxCursor::descendRight(quint32 offset, const unsigned char* ctx)
{
    for (;;) {
        if (stack_.size() > size_t(NsxFile::kMaxDepth))
            file_.page(tag_, 0, nullptr);
        enter(offset);
        const NsxFile::Page& p = file_.page(tag_, offset, ctx);
        stack_.push_back({offset, p.leaf ? p.count() - 1 : p.count()});
        walked(offset, p.leaf);
        if (p.leaf)
            return p.count() > 0;
        if (p.count() > 0)
            ctx = p.key(p.count() - 1);
        offset = p.children[size_t(p.count())];
    }
}

bool NsxCursor::popForward()
{
    stack_.pop_back();
    while (!stack_.empty()) {
        Frame& f = stack_.back();
        const NsxFile::Page& p = file_.page(tag_, f.page, nullptr);
        if (f.index < p.count())
            return load();
        stack_.pop_back();
    }
    state_ = State::Eof;
    generation_ = file_.generation();
    return false;
}

bool NsxCursor::popBackward()
{
    stack_.pop_back();
    while (!stack_.empty()) {
        Frame& f = stack_.back();
        if (f.index > 0) {
            --f.index;
            return load();
        }
        stack_.pop_back();
    }
    state_ = State::Bof;
    generation_ = file_.generation();
    return false;
}

bool NsxCursor::first()
{
    newWalk_ = true;
    return reading([&] { return toEnd(!backwards()); });
}

bool NsxCursor::last()
{
    newWalk_ = true;
    return reading([&] { return toEnd(backwards()); });
}

bool NsxCursor::toEnd(bool toFirst)
{
    stack_.clear();
    steps_ = 0;
    const quint32 root = file_.rootPage(tag_);
    if (toFirst ? descendLeft(root, nullptr) : descendRight(root, nullptr))
        return load();
    if (stack_.size() == 1) { // empty tree: past the end in the walk's direction
        stack_.clear();
        state_ = toFirst || !back_ ? State::Eof : State::Bof;
        return false;
    }
    return toFirst ? popForward() : popBackward();
}

bool NsxCursor::resync()
{
    // Called under the lock: true when the cursor still stands on its entry.
    if (generation_ == file_.generation() && !stack_.empty())
        return true;
    // Only the cache was trimmed: the walk goes on from the page it is on
    // (found again by its key, a walk of a tree whose pages repeat could
    // jump to an earlier copy of the entry and leave out what lies between).
    if (state_ == State::On && treeAt_ == file_.treeChanges() && followPath())
        return true;
    const QByteArray key = key_;
    const quint32 rec = recNo_;
    // The walk goes on: its steps still count (in a tree whose pages repeat
    // the entry found again may be an earlier copy of it).
    const quint64 steps = steps_;
    const bool exact = seekImpl(reinterpret_cast<const unsigned char*>(key.constData()),
                                int(key.size()), rec, false)
                       && recNo_ == rec && key_ == key;
    steps_ = steps;
    return exact;
}

bool NsxCursor::followPath()
{
    if (stack_.empty() || stack_.front().page != file_.rootPage(tag_))
        return false;
    const unsigned char* ctx = nullptr;
    for (size_t l = 0; l < stack_.size(); ++l) {
        const Frame& f = stack_[l];
        const NsxFile::Page& p = file_.page(tag_, f.page, ctx);
        if (l + 1 < stack_.size()) {
            if (p.leaf || f.index < 0 || f.index > p.count() || p.children[size_t(f.index)] != stack_[l + 1].page)
                return false;
            if (f.index > 0)
                ctx = p.key(f.index - 1);
            continue;
        }
        if (f.index < 0 || f.index >= p.count() || p.recNos[size_t(f.index)] != recNo_ || key_.size() != p.keySize
            || std::memcmp(p.key(f.index), key_.constData(), size_t(p.keySize)) != 0)
            return false;
    }
    generation_ = file_.generation();
    return true;
}

void NsxCursor::countStep(bool forward)
{
    // A file holds at most this many entries (by its real size).  Branch
    // pages that lead into one subtree again (no cycle, so within the depth
    // limit) would otherwise make navigation visit the same keys practically
    // without end.  Steps count in one direction: a turn starts again.
    if (forward != forward_) {
        forward_ = forward;
        steps_ = 0;
    }
    if (++steps_ > file_.entryBound())
        file_.damaged(QStringLiteral("etiqueta %1: páginas repetidas en el árbol").arg(file_.tagRef(tag_).name));
}

bool NsxCursor::next()
{
    return reading([&] { return backwards() ? priorImpl() : nextImpl(); });
}

bool NsxCursor::nextImpl()
{
    if (state_ != State::On)
        return false;
    if (!resync()) {
        // The entry went away: already on the next one.
        if (state_ != State::On)
            return false;
        countStep(true);
        return true;
    }
    beginStep(true);
    const Stepping stepping(*this, true);
    const bool on = stepForward();
    if (on)
        countStep(true);
    return on;
}

bool NsxCursor::stepForward()
{
    Frame& top = stack_.back();
    const NsxFile::Page& p = file_.page(tag_, top.page, nullptr);
    if (p.leaf) {
        if (top.index + 1 < p.count()) {
            ++top.index;
            return load();
        }
        return popForward();
    }
    const int j = top.index;
    top.index = j + 1;
    const unsigned char* ctx = p.key(j);
    if (!descendLeft(p.children[size_t(j) + 1], ctx))
        return popForward();
    return load();
}

bool NsxCursor::prior()
{
    return reading([&] { return backwards() ? nextImpl() : priorImpl(); });
}

bool NsxCursor::priorImpl()
{
    if (state_ != State::On)
        return false;
    if (!resync()) {
        if (state_ == State::On)
            return priorImpl();
        // Past the last entry: from there, as the same walk.
        const quint64 steps = steps_;
        const bool on = toEnd(false);
        steps_ = steps;
        if (on)
            countStep(false);
        return on;
    }
    beginStep(false);
    const Stepping stepping(*this, false);
    const bool on = stepBackward();
    if (on)
        countStep(false);
    return on;
}

bool NsxCursor::stepBackward()
{
    Frame& top = stack_.back();
    const NsxFile::Page& p = file_.page(tag_, top.page, nullptr);
    if (p.leaf) {
        if (top.index > 0) {
            --top.index;
            return load();
        }
        return popBackward();
    }
    const int j = top.index;
    const unsigned char* ctx = j > 0 ? p.key(j - 1) : contextOf(stack_.size() - 1);
    if (!descendRight(p.children[size_t(j)], ctx))
        return popBackward();
    return load();
}

bool NsxCursor::seekImpl(const unsigned char* key, int len, quint32 recNo, bool after, bool scan)
{
    const NsxTagInfo& t = file_.tagRef(tag_);
    if (len > t.keySize)
        len = t.keySize;
    const int ks = t.keySize;
    stack_.clear();
    steps_ = 0;
    quint32 offset = file_.rootPage(tag_);
    const unsigned char* ctx = nullptr;
    unsigned char pred[256]; // the key before the subtree, from a branch page searched in its bytes
    // The entries around the subtree on the way down: the entries of each
    // page met lie between them, until a walk of a character tag found its
    // entries in the order of a collation other than this engine's.
    NsxFile::Bounds bounds;
    bool judge = true;
    auto cmp = [&](const NsxFile::Page& p, int i) {
        const int c = NsxFile::compareKeys(p.key(i), key, len, t.keyType);
        if (c != 0)
            return c;
        if (after)
            return -1;
        return p.recNos[size_t(i)] < recNo ? -1 : (p.recNos[size_t(i)] > recNo ? 1 : 0);
    };
    for (;;) {
        if (stack_.size() > size_t(NsxFile::kMaxDepth))
            file_.page(tag_, 0, nullptr);
        enter(offset);
        const NsxFile::Page* cached = file_.cachedPage(tag_, offset);
        if (scan && !cached) {
            int at = 0;
            quint32 child = 0;
            bool hasPred = false;
            if (file_.scanBranch(tag_, offset, key, len, recNo, after, at, child, pred, hasPred, nullptr,
                                 judge ? &bounds : nullptr)) {
                stack_.push_back({offset, at});
                if (hasPred)
                    ctx = pred;
                offset = child;
                continue;
            }
            unsigned char found[256];
            int index = 0;
            quint32 rec = 0;
            // (A leaf at another depth than the first leaf's is judged below.)
            if (stack_.size() + 1 == size_t(file_.leafDepth(tag_))
                && file_.scanLeaf(tag_, offset, ctx, key, len, recNo, after, found, index, rec,
                                  judge ? &bounds : nullptr)) {
                stack_.push_back({offset, index});
                setKey(found, ks);
                recNo_ = rec;
                state_ = State::On;
                generation_ = 0; // the leaf is not decoded: the next move finds it on the path
                treeAt_ = file_.treeChanges();
                break;
            }
        }
        const NsxFile::Page& p = cached ? *cached : file_.page(tag_, offset, ctx);
        const int n = p.count();
        // A leaf above or below the first leaf's level (a leaf copied over a
        // branch page, or a branch page over a leaf): the entries of the
        // subtree it stands for are missing.
        if (p.leaf && stack_.size() + 1 != size_t(file_.leafDepth(tag_)))
            file_.damaged(QStringLiteral("etiqueta %1: hojas a distinta profundidad (página %2)").arg(t.name).arg(offset));
        // The page's entries are in order, and the first and the last lie
        // between the keys around it on the path; a page copied over another,
        // or a pointer moved, brings entries out of that place.  Keys ordered
        // by their bytes are so in every engine's tree; character keys are
        // judged in the tree's own collation, by a walk of the tag (which
        // also meets each record once): refused, or the tree is another
        // collation's and is searched as it is.
        if (judge
            && (!p.ordered
                || (n > 0 && bounds.low
                    && !NsxFile::entryBefore(bounds.low, bounds.lowRec, p.key(0), p.recNos[0], ks, t.keyType))
                || (n > 0 && bounds.high
                    && !NsxFile::entryBefore(p.key(n - 1), p.recNos[size_t(n - 1)], bounds.high, bounds.highRec, ks,
                                             t.keyType)))) {
            if (NsxFile::orderedByBytes(p.keyType))
                file_.damaged(QStringLiteral("etiqueta %1: claves desordenadas (página %2)").arg(t.name).arg(offset));
            if (file_.judgeOrder(tag_))
                return seekImpl(key, len, recNo, after, scan); // the walk may have dropped the path's pages
            judge = false;
        }
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (cmp(p, mid) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        stack_.push_back({offset, lo});
        if (p.leaf) {
            if (lo < n)
                load();
            else
                popForward();
            break;
        }
        // The child's bounds: the keys on either side of it, else the path's
        // (keys of a decoded page, which stays while the level lasts).
        if (lo > 0) {
            ctx = p.key(lo - 1);
            bounds.low = ctx;
            bounds.lowRec = p.recNos[size_t(lo - 1)];
        }
        if (lo < n) {
            bounds.high = p.key(lo);
            bounds.highRec = p.recNos[size_t(lo)];
        }
        offset = p.children[size_t(lo)];
    }
    if (state_ != State::On)
        return false;
    int c = NsxFile::compareKeys(reinterpret_cast<const unsigned char*>(key_.constData()), key, len,
                                 t.keyType);
    return c == 0;
}

bool NsxCursor::treeBefore()
{
    if (state_ == State::On)
        return stepBackward();
    return toEnd(false);
}

bool NsxCursor::startsWith(const QByteArray& prefix)
{
    if (state_ != State::On)
        return false;
    const int len = std::min(int(prefix.size()), file_.tagRef(tag_).keySize);
    return NsxFile::compareKeys(reinterpret_cast<const unsigned char*>(key_.constData()),
                                reinterpret_cast<const unsigned char*>(prefix.constData()), len,
                                file_.tagRef(tag_).keyType)
           == 0;
}

// Walking backwards, the first entry not before the value in that order is
// the tree's last one not above it: the entry before the first one above it
// (after: before the first one not below it).
bool NsxCursor::seek(const QByteArray& prefix, bool after)
{
    const auto* p = reinterpret_cast<const unsigned char*>(prefix.constData());
    newWalk_ = true;
    return reading([&] {
        if (!backwards())
            return seekImpl(p, int(prefix.size()), 0, after, true);
        seekImpl(p, int(prefix.size()), 0, !after);
        treeBefore();
        return startsWith(prefix);
    });
}

bool NsxCursor::seekLastNotAbove(const QByteArray& prefix)
{
    const auto* p = reinterpret_cast<const unsigned char*>(prefix.constData());
    newWalk_ = true;
    return reading([&] {
        if (backwards()) {
            seekImpl(p, int(prefix.size()), 0, false);
            return state_ == State::On;
        }
        seekImpl(p, int(prefix.size()), 0, true);
        return treeBefore();
    });
}

bool NsxCursor::seekEntry(const QByteArray& key, quint32 recNo)
{
    newWalk_ = true;
    return reading([&] {
        const bool found = seekImpl(reinterpret_cast<const unsigned char*>(key.constData()), int(key.size()), recNo,
                                    false);
        if (found && recNo_ == recNo)
            return true;
        if (backwards())
            treeBefore();
        return false;
    });
}

} // namespace xbase
