/*
 * Stores variable-length memo values in blocks of one file and hands out 10-byte pointers that
 * records keep. The header holds the first block never used and a list of free extents; it is
 * parsed into header_, changed there by allocate() and freeExtent(), and put back by
 * writeHeader(). In a shared file other processes change that header too, so write() and release()
 * lock its first byte and read it again before they touch the free space. Values are never
 * rewritten in place: write() takes new blocks, and the old ones come back only through release().
 */
#include "platform/xbase/SmtMemo.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/ByteOrder.h"

#include <algorithm>

namespace xbase {

namespace {

[[noreturn]] void damaged(const QString& fileName, const QString& what)
{
    throw talvex::EMessageAbort(QStringLiteral("%1: fichero de memos dañado: %2").arg(fileName, what));
}

constexpr qint64 kLockByte = 0;
constexpr quint32 kMaxBlockSize = 0x10000;
constexpr quint32 kMaxExtentBlocks = 0xFFFF;
const QByteArray kSignature("SIxMemo\0\0\0", 10);

} // namespace

// --- pointer --------------------------------------------------------------

SmtPointer SmtPointer::decode(const char* p)
{
    SmtPointer ptr;
    const quint16 type = le16(p);
    // Two spaces where the type should be mean a blank field, the form encode() writes for
    // NeverSet. The pointer then goes back as constructed, without its length and block being
    // read.
    if (type == 0x2020)
        return ptr;
    ptr.state = State::Value;
    ptr.type = type;
    ptr.length = le32(p + 2);
    ptr.block = le32(p + 6);
    return ptr;
}

void SmtPointer::encode(char* p) const
{
    if (state == State::NeverSet) {
        std::fill(p, p + 10, ' ');
        return;
    }
    put16(p, type);
    put32(p + 2, length);
    put32(p + 6, block);
}

SmtPointer SmtPointer::text(quint32 length, quint32 block)
{
    SmtPointer ptr;
    ptr.state = State::Value;
    ptr.type = 1;
    ptr.length = length;
    // An empty value owns no blocks, so its block is 0; read() and release() both return early on
    // length 0.
    ptr.block = length ? block : 0;
    return ptr;
}

// --- header ---------------------------------------------------------------

SmtHeader SmtHeader::fresh(quint32 blockSize)
{
    SmtHeader h;
    h.blockSize = blockSize;
    h.nextFree = h.firstDataBlock();
    h.signature = kSignature;
    return h;
}

// Checks everything the allocator later relies on, and throws instead of repairing. Every free
// extent must have at least one block, start at or after the first data block and end by nextFree.
// checkEnd is off for read-only opens, which thus accept a file shorter than its header says;
// read() still checks each value against the real size.
SmtHeader SmtHeader::parse(const QByteArray& b, qint64 fileSize, const QString& fileName, bool checkEnd)
{
    if (b.size() < kSize || fileSize < kSize)
        damaged(fileName, QStringLiteral("cabecera truncada (%1 bytes)").arg(fileSize));
    const char* p = b.constData();
    SmtHeader h;
    h.nextFree = le32(p);
    h.blockSize = le32(p + 4);
    h.signature = QByteArray(p + 8, 10);
    if (h.blockSize < 1 || h.blockSize > kMaxBlockSize)
        damaged(fileName, QStringLiteral("tamaño de bloque imposible (%1)").arg(h.blockSize));
    const quint32 first = h.firstDataBlock();
    if (h.nextFree < first)
        damaged(fileName, QStringLiteral("primer bloque libre imposible (%1)").arg(h.nextFree));
    // The file is not padded: it may end up to one block short of nextFree.
    const qint64 end = qint64(h.nextFree) * h.blockSize;
    // With 32-byte blocks and nextFree 100 the end is 3200, so a file of 3168 bytes passes and one
    // of 3167 is refused.
    if (checkEnd && end > fileSize + h.blockSize)
        damaged(fileName, QStringLiteral("el fichero (%1 bytes) es menor de lo que indica la cabecera (%2 bytes)")
                              .arg(fileSize)
                              .arg(end));
    const int count = le16(p + 18);
    if (count > kMaxFree)
        damaged(fileName, QStringLiteral("lista de bloques libres imposible (%1 entradas)").arg(count));
    for (int i = 0; i < count; ++i) {
        const char* e = p + 20 + 6 * i;
        SmtExtent x { le16(e), le32(e + 2) };
        if (x.blocks == 0 || x.start < first || qint64(x.start) + x.blocks > h.nextFree)
            damaged(fileName, QStringLiteral("entrada %1 de la lista de bloques libres fuera del fichero").arg(i + 1));
        h.freeList.push_back(x);
    }
    // Overlapping free extents would hand out one block twice.
    QVector<SmtExtent> byStart = h.freeList;
    // Sorted by start in a copy, so that comparing each extent with the one before it is enough to
    // find an overlap.
    std::sort(byStart.begin(), byStart.end(), [](const SmtExtent& a, const SmtExtent& b) { return a.start < b.start; });
    for (int i = 1; i < byStart.size(); ++i) {
        if (qint64(byStart[i - 1].start) + byStart[i - 1].blocks > byStart[i].start)
            damaged(fileName, QStringLiteral("bloques libres solapados"));
    }
    // allocate() takes the first extent that is large enough, which is the best fit only while the
    // list is in ascending size.
    std::stable_sort(h.freeList.begin(), h.freeList.end(),
                     [](const SmtExtent& a, const SmtExtent& b) { return a.blocks < b.blocks; });
    return h;
}

QByteArray SmtHeader::build() const
{
    QByteArray b(kSize, '\0');
    char* p = b.data();
    put32(p, nextFree);
    put32(p + 4, blockSize);
    const QByteArray sig = signature.size() == 10 ? signature : kSignature;
    std::copy(sig.begin(), sig.end(), p + 8);
    put16(p + 18, quint16(freeList.size()));
    for (int i = 0; i < freeList.size() && i < kMaxFree; ++i) {
        put16(p + 20 + 6 * i, quint16(freeList[i].blocks));
        put32(p + 22 + 6 * i, freeList[i].start);
    }
    return b;
}

// --- file -----------------------------------------------------------------

void SmtMemo::open(const QString& path, bool readOnly, bool shared)
{
    file_.open(path, readOnly ? FileHandle::Mode::ReadOnly : FileHandle::Mode::ReadWrite);
    readOnly_ = readOnly;
    shared_ = shared;
    // A refused lock or a damaged header must not leave the file open, so any failure closes it
    // before the exception goes on.
    try {
        // Other xBase programs lock the whole file (flock) for their opens.
        if (!file_.tryWholeFileLock(shared ? FileHandle::LockKind::Read : FileHandle::LockKind::Write))
            throw talvex::EMessageAbort(
                shared ? QStringLiteral("%1: el fichero de memos está abierto en exclusiva por otro programa").arg(path)
                       : QStringLiteral("%1: no se puede abrir en exclusiva: el fichero de memos está abierto por "
                                        "otro programa").arg(path));
        refreshHeader();
    } catch (...) {
        file_.close();
        throw;
    }
}

void SmtMemo::create(const QString& path, quint32 blockSize)
{
    if (blockSize < 1 || blockSize > kMaxBlockSize)
        throw talvex::EParamError(QStringLiteral("SmtMemo::create"), QStringLiteral("blockSize=%1").arg(blockSize));
    file_.open(path, FileHandle::Mode::CreateNew);
    readOnly_ = false;
    shared_ = false;
    header_ = SmtHeader::fresh(blockSize);
    writeHeader();
}

void SmtMemo::close()
{
    file_.close();
}

// The caller holds the lock on the header byte, or has the file to itself. A short read is cut to
// the bytes received, so that parse() reports a truncated header instead of taking the zero
// filling for data.
void SmtMemo::readHeaderLocked()
{
    QByteArray b(SmtHeader::kSize, '\0');
    const qint64 size = file_.size();
    const qint64 n = file_.readAt(0, b.data(), b.size());
    b.truncate(int(n));
    header_ = SmtHeader::parse(b, size, file_.path(), !readOnly_);
}

void SmtMemo::refreshHeader()
{
    RangeLock lock(file_, kLockByte, 1, FileHandle::LockKind::Read, shared_);
    readHeaderLocked();
}

void SmtMemo::writeHeader()
{
    file_.writeAt(0, header_.build().constData(), SmtHeader::kSize);
}

QByteArray SmtMemo::read(const SmtPointer& ptr) const
{
    if (ptr.state == SmtPointer::State::NeverSet || ptr.length == 0)
        return {};
    if (ptr.type > 6)
        throw talvex::EMessageAbort(QStringLiteral("%1: puntero de memo con tipo desconocido (%2)")
                                        .arg(file_.path())
                                        .arg(ptr.type));
    // Computed in 64 bits, since block times block size can pass 4 GiB.
    const qint64 offset = qint64(ptr.block) * header_.blockSize;
    // The size is asked again only when a value seems to lie beyond it (the
    // file grows under other processes); a short read still fails below.
    if (offset + qint64(ptr.length) > knownSize_)
        knownSize_ = file_.size();
    const qint64 size = knownSize_;
    if (ptr.block < header_.firstDataBlock() || offset + qint64(ptr.length) > size || ptr.length > 0x7FFF0000u) {
        throw talvex::EMessageAbort(QStringLiteral("%1: puntero de memo fuera del fichero (bloque %2, %3 bytes; el fichero tiene %4 bytes)")
                                        .arg(file_.path())
                                        .arg(ptr.block)
                                        .arg(ptr.length)
                                        .arg(size));
    }
    QByteArray data(qsizetype(ptr.length), Qt::Uninitialized);
    file_.readExact(offset, data.data(), data.size(), "memo");
    // Values of a type other than 1 repeat the type in their first byte: a type 3 pointer must
    // lead to data starting with byte 3. This catches a pointer whose blocks now hold something
    // else.
    if (ptr.type != 1 && (data.isEmpty() || quint8(data[0]) != ptr.type)) {
        throw talvex::EMessageAbort(QStringLiteral("%1: el valor del memo en el bloque %2 no es del tipo de su puntero")
                                        .arg(file_.path())
                                        .arg(ptr.block));
    }
    return data;
}

// Calls current() with the lock already taken. write() and release() need the same byte for
// writing, so the blocks cannot be freed and reused between fetching the pointer and reading its
// value.
QByteArray SmtMemo::readCurrent(const std::function<SmtPointer()>& current)
{
    RangeLock lock(file_, kLockByte, 1, FileHandle::LockKind::Read, shared_);
    return read(current());
}

// Changes header_ in memory only; the caller must hold the write lock and call writeHeader()
// afterwards. A request above 65535 blocks finds no free extent, as no entry is that long, and
// goes to the end of the file.
quint32 SmtMemo::allocate(quint32 blocks)
{
    // Best fit: the list is sorted by size, so the first large enough.
    for (int i = 0; i < header_.freeList.size(); ++i) {
        SmtExtent& e = header_.freeList[i];
        if (e.blocks >= blocks) {
            const quint32 start = e.start;
            if (e.blocks == blocks) {
                header_.freeList.removeAt(i);
            } else {
                // Built before removeAt(), because e refers into the list. Taking 5 blocks from an
                // extent of 8 at 40 returns 40 and frees 3 at 45.
                SmtExtent rest { e.blocks - blocks, e.start + blocks };
                header_.freeList.removeAt(i);
                freeExtent(rest);
            }
            return start;
        }
    }
    const quint32 start = header_.nextFree;
    if (quint64(start) + blocks > 0xFFFFFFF0u)
        throw talvex::EMessageAbort(QStringLiteral("%1: el fichero de memos está lleno").arg(file_.path()));
    header_.nextFree = start + blocks;
    return start;
}

void SmtMemo::freeExtent(SmtExtent e)
{
    if (e.blocks == 0)
        return;
    // Merge with free neighbours (within the 16-bit length of an entry).
    bool merged = true;
    // Each merge can make the extent touch another one, so the search starts over. With 4 blocks
    // free at 10 and 2 at 20, freeing 6 at 14 gives 10 at 10, then 12 at 10.
    while (merged) {
        merged = false;
        for (int i = 0; i < header_.freeList.size(); ++i) {
            const SmtExtent& f = header_.freeList[i];
            if (quint64(f.blocks) + e.blocks > kMaxExtentBlocks)
                continue;
            if (f.start + f.blocks == e.start) {
                e = { f.blocks + e.blocks, f.start };
            } else if (e.start + e.blocks == f.start) {
                e = { f.blocks + e.blocks, e.start };
            } else {
                continue;
            }
            header_.freeList.removeAt(i);
            merged = true;
            break;
        }
    }
    // An extent that reaches the end of the used space is not listed: nextFree moves back over it,
    // which is what lets release() shorten the file.
    if (e.start + e.blocks == header_.nextFree) {
        header_.nextFree = e.start;
        return;
    }
    // For example, 70000 blocks at 100 become 65535 at 4565.
    if (e.blocks > kMaxExtentBlocks) {
        // Too long for one entry: keep the tail (the head stays lost until a pack).
        e = { kMaxExtentBlocks, e.start + e.blocks - kMaxExtentBlocks };
    }
    // Inserting after entries of equal size keeps the ascending order allocate() needs, and leaves
    // the smallest at the front for the trimming below.
    auto pos = std::upper_bound(header_.freeList.begin(), header_.freeList.end(), e,
                                [](const SmtExtent& a, const SmtExtent& b) { return a.blocks < b.blocks; });
    header_.freeList.insert(pos, e);
    // A full list keeps its largest entries.
    while (header_.freeList.size() > SmtHeader::kMaxFree)
        header_.freeList.removeFirst();
}

SmtPointer SmtMemo::write(const QByteArray& data)
{
    if (readOnly_)
        throw talvex::EMessageAbort(QStringLiteral("%1: fichero de memos abierto sólo para lectura").arg(file_.path()));
    if (data.isEmpty())
        return SmtPointer::text(0, 0);
    if (quint64(data.size()) > 0x7FFF0000u)
        throw talvex::EMessageAbort(QStringLiteral("%1: memo demasiado grande").arg(file_.path()));
    RangeLock lock(file_, kLockByte, 1, FileHandle::LockKind::Write, shared_);
    // Another process may have taken or freed blocks since the last read; allocating from the old
    // list could hand out blocks already in use. An exclusive open has the only current copy in
    // memory.
    if (shared_)
        readHeaderLocked();
    const quint32 blocks = blocksFor(quint32(data.size()), header_.blockSize);
    const quint32 start = allocate(blocks);
    // Data first: until the header is written the blocks still count as
    // free (or beyond the end), and no record points to them yet.
    file_.writeAt(qint64(start) * header_.blockSize, data.constData(), data.size());
    writeHeader();
    return SmtPointer::text(quint32(data.size()), start);
}

void SmtMemo::release(const SmtPointer& ptr)
{
    if (readOnly_ || ptr.state == SmtPointer::State::NeverSet || ptr.length == 0 || ptr.block == 0)
        return;
    RangeLock lock(file_, kLockByte, 1, FileHandle::LockKind::Write, shared_);
    if (shared_)
        readHeaderLocked();
    const quint32 blocks = blocksFor(ptr.length, header_.blockSize);
    if (ptr.block < header_.firstDataBlock() || quint64(ptr.block) + blocks > header_.nextFree)
        return; // not ours to free: leave a damaged pointer's blocks alone
    // Half-open ranges: a free extent of 4 blocks at 10 covers 10 to 13, so a value at 13 overlaps
    // it and one at 14 does not.
    for (const SmtExtent& f : header_.freeList) {
        if (ptr.block < f.start + f.blocks && f.start < ptr.block + blocks)
            return; // already free: never hand a block out twice
    }
    const quint32 oldNext = header_.nextFree;
    freeExtent({ blocks, ptr.block });
    // Written before the file is cut. A process stopped in between leaves only spare bytes at the
    // end, whereas the other order could leave a header pointing past the end, which parse()
    // refuses for writable opens.
    writeHeader();
    // Another open may still read the freed value through a pointer it
    // read before (a record it has not read again): the file stays whole.
    if (header_.nextFree < oldNext && (!shared_ || (mayCut_ && mayCut_()))) {
        // The last value is not padded to a whole block, so the file may already end before this
        // point; truncating then would lengthen it.
        const qint64 end = qint64(header_.nextFree) * header_.blockSize;
        if (end < file_.size())
            file_.truncate(std::max<qint64>(end, SmtHeader::kSize));
    }
}

// Empties the file but keeps its block size. Pointers given out earlier are void afterwards, so
// the records holding them must be cleared or rewritten too.
void SmtMemo::reset()
{
    header_ = SmtHeader::fresh(header_.blockSize);
    writeHeader();
    file_.truncate(SmtHeader::kSize);
}

} // namespace xbase
