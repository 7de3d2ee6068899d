#pragma once
// The .NSX compound index file: a root header with up to 50 tags, one tag
// header page and one B-tree per tag, 1024-byte pages, keys in branch and
// leaf pages, compressed leaf keys.
//
// Pages are decoded once into a page cache.  In shared use every access runs
// under the index lock (a read or write lock on byte 0x7FFFFFFE of the file);
// on taking it the root header is read again and a changed version counter,
// free-page pointer or file size drops the cache.  Every update rewrites the
// root header with the version counter bumped.
//
// Failures (unreadable file, another format, damaged page) throw
// talvex::EMessageAbort naming the file; a file that is there but is no
// index or a broken one throws EIndexDamaged, one of those.
//
// Unclean sessions: the last four bytes of the root header (unused by the
// other engines of the family) hold "TVX" and the number of sessions that
// wrote to the file and have not ended cleanly.  A session is counted before
// its first change reaches the file and uncounted by endSession(); a count
// left by a killed process tells the next sole opener to check every tag.
// The four bytes before them hold 'T', 'R' and the version counter of the
// root header written with them once a writer lost changes of the table
// (the rebuild mark: every open then refuses seeks until a reindex).
// Another engine keeps these bytes when it writes the file (its rebuild
// too) but changes the counter, and writes the tag headers anew when it
// rebuilds: a rebuild mark stamped with another version, or whose first tag
// header lacks the mark written with it, only makes the tags be checked, as
// an unclean session does.
#include "platform/base/Exceptions.h"
#include "platform/xbase/Collation.h"
#include "platform/xbase/NsxRawPages.h"
#include "platform/xbase/OneCollation.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <sys/types.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace xbase {

// The index file read is not an index or is broken: only building it again
// from the table's records helps.
class EIndexDamaged : public talvex::EMessageAbort {
public:
    using EMessageAbort::EMessageAbort;
};

struct NsxTagInfo {
    QString name;          // upper case, at most 11 characters
    QString expression;
    QString condition;     // FOR expression, empty when none
    quint16 keyType = 0x0400;
    int keySize = 0;
    bool unique = false;
    // Header word 12: the tag's order is its tree walked from the last entry
    // back (the tree itself is that of the ascending tag of the same key).
    bool descending = false;
    quint8 flags = 0;
    quint32 headerPage = 0;
    quint32 rootPage = 0;
};

// One key of a tag: the key bytes (key size) and the record number.
struct NsxEntry {
    QByteArray key;
    quint32 recNo = 0;
};

// Record numbers met by a walk of a tag (which holds a record once), a bit
// each in blocks of 2^16 records (a damaged entry may name any).
class NsxRecordSet {
public:
    // False when r was met before.
    bool meet(quint32 r)
    {
        const size_t b = r >> 16;
        if (b >= blocks_.size())
            blocks_.resize(b + 1);
        if (!blocks_[b])
            blocks_[b] = std::make_unique<quint64[]>(1024);
        quint64& word = blocks_[b][(r & 0xFFFF) >> 6];
        const quint64 bit = quint64(1) << (r & 63);
        if (word & bit)
            return false;
        word |= bit;
        if (met_.size() < kListed)
            met_.push_back(r);
        else
            many_ = true;
        return true;
    }
    // Forgets them: by the records met while they are few, else by blocks.
    void clear()
    {
        if (many_) {
            for (auto& block : blocks_)
                if (block)
                    std::memset(block.get(), 0, 1024 * sizeof(quint64));
        } else {
            for (const quint32 r : met_)
                blocks_[r >> 16][(r & 0xFFFF) >> 6] &= ~(quint64(1) << (r & 63));
        }
        met_.clear();
        many_ = false;
    }

private:
    static constexpr size_t kListed = 4096;
    std::vector<std::unique_ptr<quint64[]>> blocks_;
    std::vector<quint32> met_;
    bool many_ = false;
};

// The keys of a tag being built: flat storage, sorted in place in the tree's
// order (collation for character keys, then record number; descending tags
// alike).
class NsxKeyList {
public:
    explicit NsxKeyList(int keySize) : keySize_(keySize) {}
    void reserve(size_t n);
    // key: keySize() bytes.
    void add(const char* key, quint32 recNo);
    size_t size() const { return recNos_.size(); }
    int keySize() const { return keySize_; }
    // The i-th key and record number in order (insertion order until sort()).
    const unsigned char* key(size_t i) const { return keys_.data() + size_t(at(i)) * keySize_; }
    quint32 recNo(size_t i) const { return recNos_[at(i)]; }
    void sort(quint16 keyType);
    // Unique tags: keeps the first record of each key.
    void dropDuplicateKeys();

private:
    quint32 at(size_t i) const { return order_.empty() ? quint32(i) : order_[i]; }
    int keySize_;
    std::vector<unsigned char> keys_;
    std::vector<quint32> recNos_;
    std::vector<quint32> order_;
};

// Keys of a tag in the tree's order, one at a time; key stays valid until
// the next call.
class NsxKeyStream {
public:
    virtual ~NsxKeyStream() = default;
    virtual bool next(const unsigned char*& key, quint32& recNo) = 0;
    // The records the keys were taken from (a table's count; at least the
    // highest record number given): the record-number width the fill of
    // every leaf is judged by.
    virtual quint32 recordCount() const = 0;
};

class NsxFile {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxTags = 50;
    static constexpr int kMaxDepth = 32;
    // Tag flag: a record may have several keys in the tag.
    static constexpr quint8 kMultiKeyFlag = 0x20;

    // Opens an existing index file.  shared: take the index lock around every
    // access (other processes may change the file).
    static std::unique_ptr<NsxFile> open(const QString& path, bool readOnly, bool shared);
    // Creates an empty index file (no tags), replacing any file of that name.
    static std::unique_ptr<NsxFile> create(const QString& path, bool shared);
    // The definitions of the tags (name, expression, condition, key, unique,
    // descending) of a file whose trees may be unusable, read from the root
    // and tag headers with only the checks those need.  Throws when they
    // cannot be read.
    static std::vector<NsxTagInfo> readDefinitions(const QString& path);
    // The unclean-session count of a file as its root header holds it (0 when
    // unmarked or unreadable), without opening it as an index.
    static int uncleanMarkOf(const QString& path);
    ~NsxFile();

    const QString& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    // The whole-file lock other xBase programs meet (flock: exclusive for a
    // file used alone, else shared); throws when another program holds a
    // conflicting one.
    void lockWholeFile();
    int tagCount();
    NsxTagInfo tagInfo(int tag);
    int findTag(const QString& name);   // -1 when absent
    quint16 version();
    // Sessions that wrote and did not end cleanly (this one included).
    int uncleanSessions();
    // Of those, the ones whose process still has the file open (each counted
    // session holds a lock of its own, which dies with its process); fewer
    // than uncleanSessions() means a writer was killed or failed.
    int liveSessions();
    // Counts this session in the header now (before a change of the table
    // that the index must follow reaches the disk).  Once per session.
    void beginSession();
    // Writes what is held in memory and uncounts this session.  Throws when
    // that cannot be written (the mark stays, and the next sole opener
    // checks the tags); false when the mark stays on purpose (a change could
    // not be followed, or an earlier write failed).
    bool endSession();
    // The index was checked against its table: no unclean session is left.
    void clearUncleanSessions();
    // A change of the table could not be followed: the mark stays, and this
    // session no longer counts as alive (other openers check the tags).
    void keepUnclean() noexcept;
    // Changes of the table that this file no longer follows (keys lost to a
    // failed write, or part of a write that could not be put back): the
    // trees miss records or name others until the index is rebuilt.  reason:
    // the failure's message (empty: the exception being handled tells it).
    // The mark stays as for keepUnclean().  Every other open of the file
    // learns it: those of this process at once, those of other processes
    // through the root header's rebuild mark, which this file writes as soon
    // as it can (with the version counter increased, so that their next
    // access reads the header again) and which only a new file (a reindex)
    // ends.
    void loseChanges(const QString& reason) noexcept;
    // This open, another open of the same file in this process, or the
    // file's rebuild mark says the trees no longer follow the table.
    bool changesLost() const { return lost_ || (peers_ && peers_->lost.load(std::memory_order_acquire)); }
    // The failure that lost them ("" when it was met elsewhere).
    QString lostReason() const;
    // The rebuild mark of a file as its root header holds it, without
    // opening it as an index (false when unmarked or unreadable).
    static bool lostMarkOf(const QString& path);
    struct HeaderFields {
        quint16 version = 0;
        quint32 freePage = 0;
        quint32 fileSizeField = 0;
        quint64 fileSize = 0;
    };
    HeaderFields headerFields();
    // A check under the index lock found every tag agreeing with the
    // table's records while the root header held seen: the sessions of
    // writers that are gone (and a rebuild mark another engine's write left
    // stale) are taken off the mark, the live ones stay, so that the next
    // open need not check again.  Under the index write lock, and only when
    // the header is still seen; a read-only open writes through a
    // descriptor of its own when the file can be written.  False when
    // nothing was written.
    bool settleChecked(const HeaderFields& seen);
    // Node id (0 branch, 1 root branch, 2 leaf, 3 root leaf) and key count of
    // a tag's root page.
    std::pair<int, int> rootNode(int tag);
    // Increases whenever this process drops or changes its view of the tree:
    // cursors re-seek their position when it moved.
    quint64 generation() const { return generation_; }
    // Increases whenever the trees may have changed (this process's changes,
    // another's seen in the header); a cache trimmed leaves it.
    quint64 treeChanges() const { return generation_ - trims_; }

    // Adds (or replaces) a tag, bulk-loading its B-tree from keys already
    // sorted in the tree's order (sortEntries).  Returns the tag's number.
    int addTag(const NsxTagInfo& info, const NsxKeyList& sorted);
    int addTag(const NsxTagInfo& info, NsxKeyStream& sorted);
    int addTag(const NsxTagInfo& info, const std::vector<NsxEntry>& sorted);
    void removeTag(const QString& name);

    // Orders a key list as a tag's tree holds them (collation, then record
    // number), descending tags alike.
    static void sortEntries(std::vector<NsxEntry>& entries, quint16 keyType);
    // <0, 0, >0 for two keys of a tag of this type (record number not included).
    static int compareKeys(const unsigned char* a, const unsigned char* b, int n, quint16 keyType)
    {
        return keyType == 0x0400 ? Collation::compare(a, b, size_t(n)) : std::memcmp(a, b, size_t(n));
    }
    // Keys of this type are ordered by their bytes in every engine's files
    // (character keys by a collation, which another engine's may differ from).
    static bool orderedByBytes(quint16 keyType) { return keyType != 0x0400; }
    // (key, recNo) comes after (before, beforeRec) in such a tag's tree.
    static bool followsByBytes(const unsigned char* before, quint32 beforeRec, const unsigned char* key,
                               quint32 recNo, int n)
    {
        const int c = std::memcmp(before, key, size_t(n));
        return c < 0 || (c == 0 && beforeRec < recNo);
    }

    void insertKey(int tag, const QByteArray& key, quint32 recNo);
    bool removeKey(int tag, const QByteArray& key, quint32 recNo);
    // The key of an appended record.  A file used alone holds such keys back
    // and puts them in, in the tree's order, before the next access of the
    // index that is no append (a read, a removal, a flush, the end of the
    // session) or when they reach a bound: a run of appends then changes,
    // reads and writes each leaf it reaches once.  Shared, the key goes in
    // at once (insertKey).
    void appendKey(int tag, const QByteArray& key, quint32 recNo);
    // Appended keys held back, not yet in the trees.
    size_t keysHeld() const { return held_.count(); }
    // Bytes of held keys at which the next append puts them in (1 MiB unless
    // set; each key takes 5 bytes more than its size).
    void setHeldBytes(size_t bytes) { heldBound_ = bytes; }

    // Decoded pages kept between accesses (leaves are dropped first).
    void setCachePages(size_t pages) { cachePages_ = std::max<size_t>(pages, 4); }
    // Pages kept as the file holds them, beyond the decoded ones: a page
    // decoded again is not read again.
    void setRawPages(size_t pages) { rawPages_ = pages; }
    size_t rawPagesHeld() const { return raw_.size(); }
    // A file used alone inserts a key into a leaf that is not decoded in the
    // bytes the leaf is stored as, when they are known to be this engine's
    // (on unless set: tests compare the two ways), giving the bytes the
    // decoded leaf would be written as.
    void setRawInserts(bool on) { rawInserts_ = on; }
    quint64 rawInsertsMade() const { return rawInsertsMade_; }
    // Drops the raw pages and keeps none from now on: a file about to be
    // closed gives their blocks back before its session ends, not between
    // that and what follows it.
    void releaseRawPages() noexcept
    {
        rawPages_ = 0;
        raw_.clear();
    }
    // Slots the raw pages have taken from the system (held or free).
    size_t rawSlotsTaken() const { return raw_.slotCount(); }

    // Writes the file's data through to the disk; throws when it cannot.
    void sync();
    // Writes the pages and header still held in memory (a file used alone
    // keeps its changes until the session ends or this is called).
    void flushPending();

    // Every entry of a tag in stored order (tests, tools, checks): the tree's,
    // which a descending tag's order walks backwards.  A record met twice is
    // damage, unless recordsOnce is off (a repair that takes a record's
    // entries out wherever they are).
    std::vector<NsxEntry> walk(int tag, bool recordsOnce = true);
    int depth(int tag);
    // The pages on the path from the root to the tag's first leaf, which
    // every leaf of a sound tree is as deep as (kept while the root is the
    // same page); damage when the path to the last leaf is not as long.
    int leafDepth(int tag);
    // The pages on the path from the root to the tag's last leaf.
    int lastLeafDepth(int tag);

    // Checks the whole tree of a tag: page bounds, key order, depth.  Throws
    // on damage.
    void verify(int tag);

    // Thrown inside an optimistic read level that had to read a page and
    // found the file changed since the level began: the caller undoes what
    // it did and runs again under a plain read lock.
    struct Changed {};

    // RAII index lock; nests.  Writers take the write lock, cursors the read
    // lock.  Taking the first level re-reads the root header.  A writer ends
    // with commit(), which writes the changed pages and the header (and
    // throws when that fails).  The level that takes the write lock keeps the
    // state of every page, tag root and header field before it changes them;
    // left without commit() (an exception, a failed write) it puts them back,
    // so the index is as before that level and changes of earlier levels
    // still held in memory stay.  What a failed write may have put in the
    // file is written back (shared) or written again later (used alone), and
    // the file stays marked unclean.
    //
    // Optimistic: a read level of a shared file that takes no lock while the
    // root header (read without the lock) shows the version, free page and
    // size this process holds pages of: a reader that is served from the
    // page cache sees the tree as it was before any writer that holds the
    // lock now.  The first page it must read from the file takes the read
    // lock and checks the header again; when it changed, the level throws
    // Changed (only at the outermost level; see optimisticReady()).
    class Lock {
    public:
        struct Optimistic {};
        // A write level for appendKey: keys held back stay so (up to their
        // bound), where any other first level puts them in first.
        struct Appending {};
        Lock(NsxFile& file, bool write);
        Lock(NsxFile& file, Optimistic);
        Lock(NsxFile& file, Appending);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        void commit();

    private:
        void acquire(bool write, bool appending = false);
        bool flushLevel() const;
        NsxFile& file_;
        bool write_;
        bool committed_ = false;
        bool ownsUndo_ = false;    // the level that took the write lock
    };

    [[noreturn]] void damaged(const QString& detail) const;
    // A tag's tree reaches the page at offset a second time.
    [[noreturn]] void repeatedPage(int tag, quint32 offset) const;

    // Reads marked with a live StableReads span check the header once in
    // the span while the tree is held (see StableReads).
    void setStableSpan(quint64 id)
    {
        if (id != stableSpan_)
            stableChecked_ = 0;
        stableSpan_ = id;
    }

    // An optimistic read level can start here: a shared file outside any
    // lock, its header already read, nothing held in memory.
    bool optimisticReady() const
    {
        return shared_ && lockDepth_ == 0 && headerLoaded_ && !stale_ && dirty_.empty() && !headerDirty_
               && held_.count() == 0;
    }

    struct Page;
    // Cursor access (NsxCursor).
    // The page at offset, decoded for tag; prevKey is the key before the
    // page's subtree in the tree (leaf keys may share its leading bytes).
    Page& page(int tag, quint32 offset, const unsigned char* prevKey);
    quint32 rootPage(int tag);
    // The page at offset when it is in the decoded cache as a page of tag,
    // else nullptr.
    Page* cachedPage(int tag, quint32 offset);
    // A seek's look into a page not in the decoded cache (cachedPage() gave
    // nullptr; a decoded page may hold changes its bytes do not): when it is
    // a leaf with an entry not below (key's first len bytes, then recNo;
    // after: above every entry equal in those bytes), that entry's index, key
    // (keyOut, key size bytes) and record number, found from the page's bytes
    // (read in place when kept as a raw page) without decoding it into the
    // cache.  False when the page is no leaf, has no such entry or looks
    // damaged (the caller then takes the page through page(), which reports
    // any damage).
    //
    // The keys around a subtree on a seek's path, each with its record
    // number (has: known): every entry of a sound subtree lies strictly
    // between them.
    struct Bounds {
        // nullptr: none.  Keys of decoded pages (which stay in the cache
        // while a lock level lasts), or copies of those of pages kept raw.
        const unsigned char* low = nullptr;
        const unsigned char* high = nullptr;
        quint32 lowRec = 0;
        quint32 highRec = 0;
        unsigned char lowCopy[256];
        unsigned char highCopy[256];
    };
    // bounds (when given): the entries the scan compares follow each other,
    // the first the key before the leaf, and the entry found lies below the
    // high key, and so, when it is not the value (a miss), does every entry
    // after it; else false (the caller decodes the page and judges it).
    bool scanLeaf(int tag, quint32 offset, const unsigned char* prevKey, const unsigned char* key, int len,
                  quint32 recNo, bool after, unsigned char* keyOut, int& index, quint32& foundRecNo,
                  const Bounds* bounds = nullptr);
    // The same into a branch page that is not decoded but kept as the file
    // holds it and known to be one of tag's: the index of the first entry
    // not below the value, the child page there and, when that index is
    // not 0, the key before it (predOut, key size bytes; hasPred set),
    // searched in the page's bytes in place; equal (when given): an entry
    // is the value (key and record number).  False otherwise: the caller
    // decodes the page.  bounds (when given): the page's entries must lie
    // between them (else false, and the caller decodes the page and judges
    // it; a page known to be the tag's is in order); they become the
    // child's.
    bool scanBranch(int tag, quint32 offset, const unsigned char* key, int len, quint32 recNo, bool after, int& index,
                    quint32& child, unsigned char* predOut, bool& hasPred, bool* equal = nullptr,
                    Bounds* bounds = nullptr);
    // (a, ar) comes before (b, br) in a tag's tree of keys of this type.
    static bool entryBefore(const unsigned char* a, quint32 ar, const unsigned char* b, quint32 br, int n,
                            quint16 keyType)
    {
        const int c = compareKeys(a, b, n, keyType);
        return c < 0 || (c == 0 && ar < br);
    }
    // More entries than a tree of this file can hold (every page a leaf of
    // one-byte entries), by the pages the file really has: a header may
    // claim far more than the file holds.
    quint64 entryBound() const { return pageBound() * (kPageSize / 2); }
    // A seek found a leaf of a character tag out of place in this engine's
    // collation, which may not be the tree's: walks the tag whole (once in
    // each state of the trees) and throws when its entries are in the order
    // of no collation (see OneCollation).  False when it was walked whole
    // in this state already (nothing walked now).
    bool judgeOrder(int tag);
    // The pages the file holds (within the size its header gives).
    quint64 pageBound() const { return std::min<quint64>(actualSize_, fileSize_) / kPageSize; }
    const NsxTagInfo& tagRef(int tag);

private:
    NsxFile() = default;
    void readHeader(bool initial);
    void writeHeader();
    void refreshIfChanged();
    void dropCache();
    void trimCache();
    size_t cachePages_ = 256;
    // Decoded pages kept between accesses: half as many while a run of held
    // keys goes in, whose blocks are held meanwhile (its leaves are met in
    // order, each once).
    size_t cacheBound() const { return merging_ && readAhead_ ? std::max<size_t>(cachePages_ / 2, 4) : cachePages_; }
    // Raw pages: the bytes up to the last non-zero one (the rest of the
    // page is zero).  Filled by reads, kept current by our writes, dropped
    // with the decoded cache when another process changed the file.
    size_t rawPages_ = 1536;
    NsxRawPages raw_;
    void keepRaw(quint32 offset, const unsigned char* page);
    // The raw page slot for the page at offset, room made as keepRaw makes
    // it, to be settled or erased; nullptr when no raw pages are kept.
    unsigned char* rawSlot(quint32 offset);
    bool rawInto(quint32 offset, unsigned char* buf) const;
    QByteArray readRaw(quint32 offset) const;
    void readRawInto(quint32 offset, unsigned char* buf) const;
    ssize_t readAt(quint64 offset, unsigned char* buf, ssize_t size) const;
    // The page at offset into buf, from the pages read ahead, else read with
    // the pages after it (up to kReadAhead, within the file), which replace them.
    void readAheadInto(quint32 offset, unsigned char* buf);
    // Drops what was read ahead of the bytes [offset, offset + size).
    void dropReadAhead(quint32 offset, qint64 size) noexcept;
    void freeReadAhead() noexcept;
    static constexpr int kReadAhead = 32;
    // Two runs read ahead, the one used least recently replaced: a sweep in
    // key order goes between the leaves of the first build and those split
    // off since, at the file's end.
    struct Ahead {
        quint32 start = 0;
        quint64 used = 0;
        std::vector<unsigned char> bytes;
    };
    Ahead ahead_[2];
    quint64 aheadClock_ = 0;
    // Changed pages one write carries at most (flushDirty).
    static constexpr int kWriteRun = 64;
    void writeRaw(quint32 offset, const QByteArray& bytes);
    // keep: the whole pages written are kept as raw pages (else those held
    // are kept current).
    void writeRaw(quint32 offset, const unsigned char* bytes, qsizetype size, bool keep = false);
    quint32 allocPage();
    void freePage(quint32 offset);
    void freeTreeOf(int tag);
    void flushDirty();
    void writeTagHeader(const NsxTagInfo& info);
    void lockFile(bool write);
    void unlockFile();
    // The version, free page and size of the root header are those held.
    bool headerUnchanged() const;
    // Leaves an optimistic level for a locked one (throws Changed).
    void confirmRead();
    void endWrite(bool force = false);
    // Changed pages a file used alone may hold before they are written.
    static constexpr size_t kDeferredPages = 256;
    void abandonWrite() noexcept;
    void splitOverflow(Page& page);
    void writeMark(quint8 sessions);
    void takeSessionSlot();
    void releaseSessionSlot() noexcept;
    // Tag headers are written after the pages and the root header they
    // depend on (see endWrite).
    void tagHeaderChanged(const NsxTagInfo& t);

    // Keys of appended records held back by a file used alone, in the order
    // of appending: each the tag (1 byte), the record number (4) and the key,
    // in blocks of about a page, which take the room of raw pages (see
    // appendKey).
    class HeldKeys {
    public:
        static constexpr size_t kBlock = 1008;
        struct Mark {
            size_t blocks = 0;
            size_t used = 0;   // of the last block
            size_t bytes = 0;
            size_t count = 0;
        };
        void add(quint8 tag, quint32 recNo, const unsigned char* key, int keySize);
        size_t bytes() const { return bytes_; }
        size_t count() const { return count_; }
        size_t blocks() const { return blocks_.size(); }
        // Whether an entry of keySize bytes takes a new block.
        bool full(int keySize) const { return blocks_.empty() || used_ + 5 + size_t(keySize) > kBlock; }
        Mark mark() const { return {blocks_.size(), used_, bytes_, count_}; }
        void truncate(const Mark& m);
        // An entry by its reference (block and place, as refs gives it).
        const unsigned char* at(quint32 ref) const { return blocks_[ref >> 10].get() + (ref & 0x3FF); }
        // The references of the entries in order; keySize(tag) gives each
        // entry's length.
        template <class KeySize>
        void refs(std::vector<quint32>& out, KeySize keySize) const
        {
            for (size_t b = 0; b < blocks_.size(); ++b) {
                const size_t end = b + 1 == blocks_.size() ? used_ : ends_[b];
                for (size_t at = 0; at < end; at += 5 + size_t(keySize(blocks_[b][at])))
                    out.push_back(quint32(b << 10 | at));
            }
        }

    private:
        std::vector<std::unique_ptr<unsigned char[]>> blocks_;
        std::vector<quint16> ends_;  // bytes used of each full block
        size_t used_ = 0;
        size_t bytes_ = 0;
        size_t count_ = 0;
    };
    // A freed page: its mark ('f' and the next free page) is written after
    // the headers that stop naming it.
    struct PendingFree {
        quint32 offset;
        quint32 next;
    };
    // What a write level changed, to put back when it fails.
    struct Undo {
        bool active = false;
        bool flushed = false;   // a write of the level reached the file (maybe in part)
        bool lost = false;      // a whole tree was written or freed: cannot be put back
        quint16 version = 0;
        quint32 freePage = 0;
        quint32 fileSize = 0;
        quint64 actualSize = 0;
        bool headerDirty = false;
        std::vector<quint32> roots;    // each tag's root page
        std::vector<quint32> tagHeaders;
        std::vector<PendingFree> pendingFree;
        HeldKeys::Mark held;       // the keys held back when the level began
        // Each page the level changed, as it was (nullptr: created by it).
        std::vector<std::pair<quint32, std::unique_ptr<Page>>> pages;
        // Each leaf the level changed in its stored bytes (insertRaw), those
        // bytes as they were.
        struct Stored {
            quint32 offset;
            int tag;
            std::array<unsigned char, kPageSize> bytes;
            // The key before the leaf (its first entry is stored against it).
            bool hasBefore;
            std::array<unsigned char, 256> before;
        };
        std::vector<Stored> stored;
    };
    void beginUndo();
    void endUndo() noexcept;
    void loseUndo() noexcept;
    void rollback() noexcept;
    void touch(const Page& p);
    void created(quint32 offset);
    void writeBack();

    // B-tree maintenance helpers
    struct PathFrame {
        quint32 page;
        int index;
    };
    bool findPath(int tag, const unsigned char* key, quint32 recNo, std::vector<PathFrame>& path,
                  bool forInsert);
    void splitIfNeeded(int tag, std::vector<PathFrame>& path);
    // An insert into a leaf that is not decoded, made in the bytes it is
    // stored as (the leaf's new bytes are those the decoded leaf would be
    // written as): for a file used alone, a leaf whose stored bytes are as
    // this engine encodes them (known_) and that keeps the key without a
    // split.  No: nothing done (the plain path then decodes the pages);
    // Present: the entry is in the tree.
    enum class RawInsert { No, Done, Present };
    RawInsert insertRaw(int tag, const unsigned char* key, quint32 recNo);
    // Leaves changed by insertRaw in the current write level, written when
    // it commits (or decoded, and then changed pages like any other, when
    // something of the level needs them decoded).
    struct PendingPage {
        quint32 offset;
        int tag;
        std::array<unsigned char, kPageSize> bytes;
    };
    std::vector<PendingPage> pending_;
    bool rawInserts_ = true;
    quint64 rawInsertsMade_ = 0;
    PendingPage* pendingOf(quint32 offset)
    {
        for (PendingPage& p : pending_)
            if (p.offset == offset)
                return &p;
        return nullptr;
    }
    void writePending();
    // What the bytes of a page in the file are known to be, a byte a page:
    // a leaf of a tag as this engine encodes it (each entry as
    // Page::encodeInto stores it; leafOf), a branch page of a tag (branchOf),
    // else 0 (not known).  Learnt when a page is decoded or written, dropped
    // when it is freed or taken, and with what memory holds of the file.
    std::vector<quint8> known_;
    static quint8 leafOf(int tag) { return quint8(tag + 1); }
    static quint8 branchOf(int tag) { return quint8(0x80 | (tag + 1)); }
    quint8 knownAs(quint32 offset) const
    {
        const size_t page = offset / kPageSize;
        return page < known_.size() ? known_[page] : 0;
    }
    void setKnown(quint32 offset, quint8 what);
    void fixEmpty(int tag, std::vector<PathFrame>& path);
    void markDirty(Page& p);
    Page& decode(int tag, quint32 offset, const unsigned char* prevKey);
    // What a full walk met so far: a tree enters each page once (seen, a
    // bit a page), has every leaf at one level (leafLevel, -1 before the
    // first) and each entry after the one before (last, lastRec; character
    // keys in one collation).  The entries go to out when given.
    struct WalkState {
        quint64 visits = 0;
        int leafLevel = -1;
        std::vector<bool> seen;
        quint64 entries = 0;
        std::vector<unsigned char> last;
        quint32 lastRec = 0;
        OneCollation collation;
        std::vector<NsxEntry>* out = nullptr;
        // The record numbers met: a tag holds a record once.
        bool recordsOnce = true;
        NsxRecordSet records;
    };
    void walkInto(int tag, quint32 offset, const unsigned char* prev, int level, WalkState& state);
    // judgeOrder(): the trees' state (treeChanges() + 1) each tag, by its
    // header page, was last walked whole in.
    std::map<quint32, quint64> judgedAt_;
    // leafDepth(): each tag's root page and the depth found under it.
    std::vector<std::pair<quint32, int>> leafDepths_;

    QString path_;
    int fd_ = -1;
    bool readOnly_ = false;
    bool shared_ = false;
    int lockDepth_ = 0;
    bool writeLocked_ = false;
    bool fileLocked_ = false;      // the fcntl lock is held
    bool optimistic_ = false;      // a level without the lock is open
    bool writing_ = false;
    bool headerDirty_ = false;
    bool headerLoaded_ = false;
    quint64 actualSize_ = 0;

    quint16 version_ = 0;
    quint32 freePage_ = 0xFFFFFFFF;
    quint32 fileSize_ = 0;
    std::vector<NsxTagInfo> tags_;
    std::unordered_map<quint32, std::unique_ptr<Page>> cache_;
    std::vector<Page*> dirty_;
    // Leaves dropped by trimCache, reused by decode (their vectors keep room).
    static constexpr size_t kSparePages = 64;
    // Leaves a level changes in their bytes at most (each held twice, in
    // pending_ and Undo::stored, whose room is kept between levels).
    static constexpr size_t kKeptImages = 16;
    std::vector<std::unique_ptr<Page>> spare_;
    std::vector<unsigned char> encoded_; // flushDirty's pages, encoded
    quint64 generation_ = 1;
    quint64 trims_ = 0;         // of the generations, those of a trimmed cache
    quint64 stableSpan_ = 0;    // the span reads are marked with (0: none)
    quint64 stableChecked_ = 0; // the span whose header check still holds
    quint8 sessions_ = 0;          // unclean sessions in the header
    bool sessionCounted_ = false;  // this session is among them
    int sessionSlot_ = -1;         // the lock showing this session alive
    bool failed_ = false;          // a change was lost: never uncount
    bool lost_ = false;            // the trees no longer follow the table
    bool lostInFile_ = false;      // the root header holds the rebuild mark
    bool staleLost_ = false;       // and one stamped with another version
    bool tagMarked_ = false;       // the first tag's header holds the mark a stamp stands on
    QString lostReason_;
    // What the opens of one file in this process share (by device and
    // inode): changes one of them lost.
    struct Peers {
        std::atomic<bool> lost{false};
        std::mutex mutex;
        QString reason;
    };
    std::shared_ptr<Peers> peers_;
    void joinPeers();
    void markLost(const QString& reason) noexcept;
    // Writes the rebuild mark into the root header (under the index write
    // lock, the version counter increased) when this open lost changes and
    // the file does not hold it yet; a failure is tried again at the next
    // access.
    void publishLost() noexcept;
    bool stale_ = false;           // memory dropped after a failed write
    HeldKeys held_;
    bool merging_ = false;         // the held keys are going in
    size_t mergingBlocks_ = 0;     // and the blocks they take meanwhile
    bool readAhead_ = false;       // decode reads the pages after a page too
    static constexpr size_t kReadAheadKeys = 256;
    // Bytes of held keys that make the next append put them in.
    static constexpr size_t kHeldBytes = size_t(1) << 20;
    size_t heldBound_ = kHeldBytes;
    void insertHeld();
    void insertKeyBytes(int tag, const unsigned char* key, quint32 recNo);
    std::vector<quint32> tagHeaders_;     // header pages of tags to write
    std::vector<PendingFree> pendingFree_;
    Undo undo_;
};

struct NsxFile::Page {
    quint32 offset = 0;
    int tag = -1;
    bool leaf = true;
    bool root = false;
    bool dirty = false;
    int keySize = 0;
    quint16 keyType = 0x0400;
    std::vector<unsigned char> keys;  // count * keySize
    std::vector<quint32> recNos;
    std::vector<quint32> children;    // branch: count + 1, children[0] the lower page
    // Leaf: the bytes of the entries without their record numbers, kept up to
    // date by insertAt and eraseAt once known (-1: not known; whatever
    // changes keys or recNos otherwise sets it to -1).
    mutable int body = -1;
    // Leaf: every entry is stored as the encoder stores it (with the
    // record-number width it gives) in the bytes the page was read from or
    // last written as, the page holds those entries or the first of them
    // (a split since keeps the left half), and at most one entry was
    // inserted since (its index in inserted, else -1); whatever else changes
    // the keys clears it.  Such a page is written as those bytes with the
    // new entry and the one after it encoded (spliceInto), the bytes
    // encodeInto gives.
    bool asStored = false;
    int inserted = -1;
    // Decoded from the file with its entries in order (this engine's
    // collation for character keys; a leaf's first after the key before
    // it); false for a page copied from elsewhere, or a character tree of
    // another collation.  Pages made in memory are in order.
    bool ordered = true;
    // Leaf: the key before the leaf in the tree's order (the separator of a
    // branch page above it), whose leading bytes its first entry is stored
    // sharing; empty for the tree's first leaf.  Whatever changes that key
    // sets it (setBefore), and the leaf is written again.
    std::vector<unsigned char> before;

    int count() const { return int(recNos.size()); }
    const unsigned char* prevKey() const { return before.empty() ? nullptr : before.data(); }
    // A new key before the leaf (nullptr: none): its first entry is stored
    // against it from now on.
    void setBefore(const unsigned char* k);
    const unsigned char* key(int i) const { return keys.data() + size_t(i) * keySize; }
    void insertAt(int i, const unsigned char* k, quint32 recNo);
    void eraseAt(int i);
    // Bytes the page needs when written (leaves: from body and the record
    // number length, without encoding).
    int encodedSize() const;
    QByteArray encode() const;
    // Writes the page at p (zeroed, room for encodedSize() bytes); returns
    // the bytes used.
    int encodeInto(unsigned char* p) const;
    // The encoding of a leaf marked asStored, made from stored (the bytes
    // it was read from or last written as) at p (zeroed); -1 (p then to be
    // zeroed again) when it cannot be made so.
    int spliceInto(unsigned char* p, const unsigned char* stored, int storedLen) const;
    // Leaf: the bytes entry i takes without its record number, after prev
    // (nullptr: sharing nothing).
    int entryBody(int i, const unsigned char* prev) const;
    // The key entry i is stored after: the entry before, or the key before
    // the leaf.
    const unsigned char* keyBefore(int i) const { return i > 0 ? key(i - 1) : prevKey(); }
};

} // namespace xbase
