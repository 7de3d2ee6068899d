/*
 * Packs the values of a record into one allocated block and reads, compares and frees them there.
 * Set derives the slot kinds and offsets from the field definitions and must run first; a block is
 * meaningful only with the layout that made it. Pack plans the slots, allocates once and then
 * fills; Value, Compare and PrefixWord work on the block's bytes, building a QVariant where there
 * is no direct path. Values that do not fit their slot kind, and very long ones, live in separate
 * QVariant boxes owned by the block, which is why it must be released through Free.
 */
#include "platform/db/PackedRow.h"

#include "platform/base/TextCollation.h"

#include <QDateTime>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace db {

namespace {

// Dates and times are constructed directly in the 8-byte slots. Having no destructor, QDate and
// QTime can be dropped with the memory; QDateTime is not asserted so, and Set and Free treat it
// apart.
static_assert(sizeof(QDate) <= 8 && alignof(QDate) <= 8 && std::is_trivially_destructible_v<QDate>);
static_assert(sizeof(QTime) <= 8 && alignof(QTime) <= 8 && std::is_trivially_destructible_v<QTime>);
static_assert(sizeof(QDateTime) <= 8 && alignof(QDateTime) <= 8);
static_assert(sizeof(QVariant*) <= 8);

// Bytes (blobs, memos) up to this size are kept in the row; longer ones
// boxed, shared with what reads them rather than copied at every read.
constexpr qsizetype kInlineBytes = 4096;
// Texts up to this many units are kept in the row.
constexpr qsizetype kInlineUnits = qsizetype(1) << 24;
// Marks a UTF-16 text in the length word. In-place texts hold at most 2^24 units, so bit 31 is
// free for it.
constexpr quint32 kWide = 0x80000000u;

// Both variants must hold exactly a T: the stored bytes are read through a cast, without
// conversion.
template <class T>
int compareStored(const QVariant& a, const QVariant& b)
{
    const T& x = *static_cast<const T*>(a.constData());
    const T& y = *static_cast<const T*>(b.constData());
    return x < y ? -1 : (y < x ? 1 : 0);
}

template <class T>
int compareOrdered(const T& x, const T& y)
{
    return x < y ? -1 : (y < x ? 1 : 0);
}

// A text of a block as a string: UTF-16 units seen where they are, Latin-1
// bytes widened.
QString textOf(const char* units, qsizetype n, bool wide)
{
    // The UTF-16 form borrows the block's memory, so the string must not outlive the block. The
    // Latin-1 form is a copy.
    return wide ? QString::fromRawData(reinterpret_cast<const QChar*>(units), n) : QString::fromLatin1(units, n);
}

// Orders by unsigned byte value, then by length, so "ab" comes before "abc". The result is reduced
// to -1, 0 or 1 because memcmp promises no more than the sign.
int compareBytes(const char* a, qsizetype na, const char* b, qsizetype nb)
{
    const qsizetype n = std::min(na, nb);
    if (n > 0)
        if (const int c = std::memcmp(a, b, size_t(n)))
            return c < 0 ? -1 : 1;
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

bool allLatin1(const char16_t* s, qsizetype n)
{
    char16_t any = 0;
    // Gathers the bits of the whole text, so one test at the end is enough: 0x0041 | 0x20AC is
    // 0x20ED, above 255. An empty text counts as Latin-1.
    for (qsizetype i = 0; i < n; ++i)
        any |= s[i];
    return any < 256;
}

quint32 load32(const char* at)
{
    quint32 v;
    // Copying the bytes avoids reading a char buffer through a pointer to another type.
    std::memcpy(&v, at, sizeof v);
    return v;
}

void store32(char* at, quint32 v)
{
    std::memcpy(at, &v, sizeof v);
}

template <class T>
const T& objectAt(const char* slot)
{
    // A live T must already stand in the slot; launder is needed because it was constructed in raw
    // memory.
    return *std::launder(reinterpret_cast<const T*>(slot));
}

QVariant* boxAt(const char* slot)
{
    QVariant* box;
    std::memcpy(&box, slot, sizeof box);
    return box;
}

} // namespace

// Nulls sort before values and equal each other. With differing types the type of a decides and b
// is converted to it, so the stored value should come first and the key second.
int compareFieldValues(const QVariant& a, const QVariant& b)
{
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an && bn ? 0 : (an ? -1 : 1);
    const int type = a.metaType().id();
    // Values of one type (a field's, or a key converted to it) are compared
    // where they are stored: no copies, no reference counts touched.
    if (type == b.metaType().id()) {
        switch (type) {
        case QMetaType::QString:
            return talvex::CompareCollated(*static_cast<const QString*>(a.constData()),
                                           *static_cast<const QString*>(b.constData()));
        case QMetaType::LongLong:
            return compareStored<qint64>(a, b);
        case QMetaType::Double:
            return compareStored<double>(a, b);
        default:
            break;
        }
    }
    switch (type) {
    case QMetaType::QString:
        return talvex::CompareCollated(a.toString(), b.toString());
    case QMetaType::LongLong: {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::Bool:
        return int(a.toBool()) - int(b.toBool());
    case QMetaType::QDate:
        return compareOrdered(a.toDate(), b.toDate());
    case QMetaType::QTime:
        return compareOrdered(a.toTime(), b.toTime());
    case QMetaType::QDateTime:
        return compareOrdered(a.toDateTime(), b.toDateTime());
    case QMetaType::QByteArray:
        return compareOrdered(a.toByteArray(), b.toByteArray());
    // Remaining types, plain int among them, are compared as doubles.
    default: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
}

// --- Layout --------------------------------------------------------------------------

// A block: its size (4 bytes), two bits of state a slot, 8 bytes a slot from
// FSlots on (8-aligned), then the texts and bytes: the UTF-16 texts first
// (2-aligned), then the Latin-1 texts and the bytes.  A text or bytes slot
// holds their offset in the block and their length (units; bit 31: UTF-16).

void PackedRowLayout::Set(const std::vector<TFieldDef>& defs)
{
    FKinds.clear();
    FDestroy = false;
    for (const TFieldDef& d : defs) {
        Kind k = kBoxed;
        switch (FieldTypeFacts(d.DataType).storage) {
        case TFieldStorage::Integer: k = kInteger; break;
        case TFieldStorage::Float: k = kFloat; break;
        case TFieldStorage::Boolean: k = kBoolean; break;
        case TFieldStorage::Date: k = kDate; break;
        case TFieldStorage::Time: k = kTime; break;
        case TFieldStorage::DateTime: k = kDateTime; break;
        case TFieldStorage::Text: k = kText; break;
        case TFieldStorage::Bytes:
        case TFieldStorage::Blob:
        case TFieldStorage::Memo: k = kBytes; break;
        case TFieldStorage::Variant:
        case TFieldStorage::None: k = kBoxed; break;
        }
        // Remembers whether blocks may hold a QDateTime, so that Free can skip the per-slot work
        // for rows without one.
        FDestroy = FDestroy || k == kDateTime;
        FKinds.push_back(k);
    }
    const int n = int(FKinds.size());
    // The header is 4 bytes of size plus 2 bits a slot, rounded up to a multiple of 8. Ten columns
    // need 4 + 3 = 7 bytes, so the slots start at 8 and end at 88; twenty need 4 + 5 = 9, so they
    // start at 16 and end at 176.
    FSlots = (4 + (2 * n + 7) / 8 + 7) / 8 * 8;
    FFixed = FSlots + 8 * n;
}

// The type of the values kept in place for a kind.
int PackedRowLayout::typeOf(Kind kind)
{
    switch (kind) {
    case kInteger: return QMetaType::LongLong;
    case kFloat: return QMetaType::Double;
    case kBoolean: return QMetaType::Bool;
    case kDate: return QMetaType::QDate;
    case kTime: return QMetaType::QTime;
    case kDateTime: return QMetaType::QDateTime;
    case kText: return QMetaType::QString;
    case kBytes: return QMetaType::QByteArray;
    case kBoxed: break;
    }
    // No valid variant has this type, so Compare with a value sends boxed columns to the general
    // comparison.
    return QMetaType::UnknownType;
}

PackedRowLayout::State PackedRowLayout::stateOf(const char* block, int slot)
{
    // Four slots share a byte, the lowest bits first: slot 5 is in byte 4 + 1, shifted by 2.
    return State((quint8(block[4 + slot / 4]) >> (2 * (slot % 4))) & 3);
}

// Chooses how a value will be kept and how many bytes it needs behind the slots, without writing
// anything. "año" needs 3 bytes as Latin-1; "10 €" has a unit above 255 and needs 8 as UTF-16.
PackedRowLayout::State PackedRowLayout::plan(int slot, const QVariant& v, qsizetype& extra, bool& wide) const
{
    extra = 0;
    wide = false;
    if (!v.isValid())
        return sNull;
    const Kind k = FKinds[std::size_t(slot)];
    // A typed null or a value of another type is boxed as it stands, so that Value returns the
    // very same variant.
    if (v.isNull() || k == kBoxed || v.metaType().id() != typeOf(k))
        return sBoxed;
    if (k == kText) {
        const QString& s = *static_cast<const QString*>(v.constData());
        // A null string is kept apart from an empty one, so reading it back gives a null string
        // again.
        if (s.isNull())
            return sNullInline;
        if (s.size() > kInlineUnits)
            return sBoxed;
        wide = !allLatin1(reinterpret_cast<const char16_t*>(s.constData()), s.size());
        extra = wide ? 2 * s.size() : s.size();
    } else if (k == kBytes) {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        if (b.isNull())
            return sNullInline;
        if (b.size() > kInlineBytes)
            return sBoxed;
        extra = b.size();
    }
    return sInline;
}

// Builds a new block that the caller owns and must pass to Free; old is only read and stays valid.
// With both old and modified given, slots not flagged as modified come from old and their entries
// in values are ignored. Otherwise the row comes from values. Raises bad_alloc when memory runs
// out or the block would be too large.
char* PackedRowLayout::Pack(const QVector<QVariant>& values, const char* old, const QVector<bool>* modified) const
{
    const int n = Count();
    static const QVariant none;
    // A list shorter than the layout is allowed: the slots beyond its end become null.
    const auto valueAt = [&](int i) -> const QVariant& { return i < values.size() ? values.at(i) : none; };
    // Where each slot's value comes from: a value, or the old block's slot.
    const auto fromOld = [&](int i) { return old && modified && !modified->value(i); };
    struct Plan {
        State state;
        qsizetype extra;
        bool wide;
    };
    QVarLengthArray<Plan, 64> plans(n);
    qsizetype wideBytes = 0, narrowBytes = 0;
    // First pass: settle each slot's state and add up the space, so that the block can be
    // allocated once at its final size.
    for (int i = 0; i < n; ++i) {
        Plan& p = plans[i];
        if (fromOld(i)) {
            p.state = stateOf(old, i);
            p.extra = 0;
            p.wide = false;
            if (p.state == sInline && (FKinds[std::size_t(i)] == kText || FKinds[std::size_t(i)] == kBytes)) {
                // The old slot already records length and width, so the text need not be scanned
                // again. Bit 31 has a meaning for texts alone.
                const quint32 length = load32(slotOf(old, i) + 4);
                p.wide = FKinds[std::size_t(i)] == kText && (length & kWide);
                p.extra = qsizetype(length & ~kWide) * (p.wide ? 2 : 1);
            }
        } else {
            p.state = plan(i, valueAt(i), p.extra, p.wide);
        }
        (p.wide ? wideBytes : narrowBytes) += p.extra;
    }
    const qsizetype total = FFixed + wideBytes + narrowBytes;
    // Offsets and the block size are stored in 32 bits; a larger row could not be addressed.
    if (total > qsizetype(std::numeric_limits<qint32>::max()))
        throw std::bad_alloc();
    char* block = static_cast<char*>(std::malloc(size_t(total)));
    if (!block)
        throw std::bad_alloc();
    // The states must start at zero because they are ORed in below. The text area is not cleared,
    // since the copies fill it.
    std::memset(block, 0, size_t(FFixed));
    store32(block, quint32(total));
    // UTF-16 texts start at FFixed, a multiple of 8, and have even byte lengths, so each stays
    // 2-aligned without padding. With FFixed 88 and 8 wide bytes, the narrow data starts at 96.
    qsizetype wideAt = FFixed, narrowAt = FFixed + wideBytes;
    try {
        for (int i = 0; i < n; ++i) {
            const Plan& p = plans[i];
            char* slot = slotOf(block, i);
            const Kind k = FKinds[std::size_t(i)];
            if (p.state == sBoxed) {
                // The new block gets a box of its own even when the value comes from old; sharing
                // the pointer would make Free delete it twice.
                const QVariant* box = new QVariant(fromOld(i) ? *boxAt(slotOf(old, i)) : valueAt(i));
                std::memcpy(slot, &box, sizeof box);
            } else if (p.state == sInline) {
                if (k == kText || k == kBytes) {
                    const qsizetype at = p.wide ? wideAt : narrowAt;
                    (p.wide ? wideAt : narrowAt) += p.extra;
                    quint32 length = 0;
                    if (fromOld(i)) {
                        // The length word is kept with its UTF-16 bit, but the offset is written
                        // anew below, because the text usually lands elsewhere in this block.
                        length = load32(slotOf(old, i) + 4);
                        std::memcpy(block + at, old + load32(slotOf(old, i)), size_t(p.extra));
                    } else if (k == kText) {
                        const QString& s = *static_cast<const QString*>(valueAt(i).constData());
                        const char16_t* units = reinterpret_cast<const char16_t*>(s.constData());
                        length = quint32(s.size()) | (p.wide ? kWide : 0);
                        if (p.wide) {
                            std::memcpy(block + at, units, size_t(p.extra));
                        } else {
                            char* out = block + at;
                            // The plan found the units below 256, so the low byte is the Latin-1
                            // code and nothing is lost.
                            for (qsizetype u = 0; u < s.size(); ++u)
                                out[u] = char(units[u]);
                        }
                    } else {
                        const QByteArray& b = *static_cast<const QByteArray*>(valueAt(i).constData());
                        length = quint32(b.size());
                        if (!b.isEmpty())
                            std::memcpy(block + at, b.constData(), size_t(b.size()));
                    }
                    store32(slot, quint32(at));
                    store32(slot + 4, length);
                } else if (fromOld(i)) {
                    // QDateTime may refer to shared data and must be copied by its constructor; a
                    // byte copy would have two blocks releasing the same data. The other in-place
                    // kinds are plain bytes.
                    if (k == kDateTime)
                        new (slot) QDateTime(objectAt<QDateTime>(slotOf(old, i)));
                    else
                        std::memcpy(slot, slotOf(old, i), 8);
                } else {
                    const QVariant& v = valueAt(i);
                    switch (k) {
                    case kInteger: std::memcpy(slot, v.constData(), sizeof(qint64)); break;
                    case kFloat: std::memcpy(slot, v.constData(), sizeof(double)); break;
                    case kBoolean: *slot = *static_cast<const bool*>(v.constData()) ? 1 : 0; break;
                    case kDate: new (slot) QDate(*static_cast<const QDate*>(v.constData())); break;
                    case kTime: new (slot) QTime(*static_cast<const QTime*>(v.constData())); break;
                    case kDateTime: new (slot) QDateTime(*static_cast<const QDateTime*>(v.constData())); break;
                    default: break;
                    }
                }
            }
            // Written after the slot is filled. If making a box throws, its bits are still 00, so
            // Free does not take the unfinished slot for a box.
            block[4 + i / 4] = char(quint8(block[4 + i / 4]) | (quint8(p.state) << (2 * (i % 4))));
        }
    } catch (...) {
        // Releases the boxes and dates made so far together with the block.
        Free(block);
        throw;
    }
    return block;
}

// Destroys what the block owns before releasing its memory; null is accepted. It needs the layout
// used for packing, as the kinds tell which in-place slots hold a QDateTime.
void PackedRowLayout::Free(char* block) const
{
    if (!block)
        return;
    const int n = Count();
    const int stateBytes = (2 * n + 7) / 8;
    for (int b = 0; b < stateBytes; ++b) {
        // One byte is tested for four slots at once. For 0x39 the pairs are 01, 10, 11, 00 from
        // the lowest: 0x28 & ~0x22 leaves 0x08, the boxed slot 1. The pair 11 is masked out.
        const quint8 s = quint8(block[4 + b]);
        // A pair 10 (boxed), or any in-place value that has a destructor.
        const bool boxed = (s & 0xAA & ~((s & 0x55) << 1)) != 0;
        if (!boxed && !FDestroy)
            continue;
        // The last byte may describe fewer than four slots, hence the test against n.
        for (int i = 4 * b; i < n && i < 4 * b + 4; ++i) {
            const State st = stateOf(block, i);
            char* slot = slotOf(block, i);
            if (st == sBoxed)
                delete boxAt(slot);
            else if (st == sInline && FKinds[std::size_t(i)] == kDateTime)
                std::launder(reinterpret_cast<QDateTime*>(slot))->~QDateTime();
        }
    }
    std::free(block);
}

quint32 PackedRowLayout::BlockSize(const char* block)
{
    // Counts the block alone; the memory of boxed values is not included.
    return load32(block);
}

// Returns a value independent of the block: in-place texts and bytes are copied, so the result may
// outlive Free. A boxed value comes back as a copy of its variant.
QVariant PackedRowLayout::Value(const char* block, int slot) const
{
    const State st = stateOf(block, slot);
    const char* at = slotOf(block, slot);
    const Kind k = FKinds[std::size_t(slot)];
    switch (st) {
    case sNull:
        return {};
    case sBoxed:
        return *boxAt(at);
    case sNullInline:
        // The plan gives this state to texts and bytes alone, so a column that is not text must be
        // bytes.
        return k == kText ? QVariant(QString()) : QVariant(QByteArray());
    case sInline:
        break;
    }
    switch (k) {
    case kInteger: {
        qint64 v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    case kFloat: {
        double v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    case kBoolean:
        return *at != 0;
    case kDate:
        return objectAt<QDate>(at);
    case kTime:
        return objectAt<QTime>(at);
    case kDateTime:
        return objectAt<QDateTime>(at);
    case kText: {
        const char* units = block + load32(at);
        const quint32 length = load32(at + 4);
        if (length & kWide)
            return QString(reinterpret_cast<const QChar*>(units), qsizetype(length & ~kWide));
        return QString::fromLatin1(units, qsizetype(length));
    }
    case kBytes:
        return QByteArray(block + load32(at), qsizetype(load32(at + 4)));
    case kBoxed:
        break;
    }
    return {};
}

// Gives the length without building the bytes. False means the size is not known from the slot,
// either because the column is not bytes or because the value is boxed, as blobs over 4096 bytes
// are; the caller must then get it another way.
bool PackedRowLayout::BytesSize(const char* block, int slot, qint64& size) const
{
    if (FKinds[std::size_t(slot)] != kBytes)
        return false;
    switch (stateOf(block, slot)) {
    case sNull:
    case sNullInline:
        size = 0;
        return true;
    case sInline:
        size = load32(slotOf(block, slot) + 4);
        return true;
    case sBoxed:
        break;
    }
    return false;
}

// Orders two rows by one column, nulls first, as compareFieldValues does. The direct paths and the
// boxed path must agree, since a column can mix in-place and boxed values and a sort needs one
// consistent order.
int PackedRowLayout::Compare(const char* a, const char* b, int slot) const
{
    const State sa = stateOf(a, slot), sb = stateOf(b, slot);
    // Either side boxed is enough: the other is unpacked too, and both go through the general
    // comparison.
    if (sa == sBoxed || sb == sBoxed)
        return compareFieldValues(Value(a, slot), Value(b, slot));
    if (sa == sNull || sb == sNull)
        return sa == sb ? 0 : (sa == sNull ? -1 : 1);
    const char* x = slotOf(a, slot);
    const char* y = slotOf(b, slot);
    switch (FKinds[std::size_t(slot)]) {
    case kInteger: {
        qint64 i, j;
        std::memcpy(&i, x, sizeof i);
        std::memcpy(&j, y, sizeof j);
        return compareOrdered(i, j);
    }
    case kFloat: {
        double i, j;
        std::memcpy(&i, x, sizeof i);
        std::memcpy(&j, y, sizeof j);
        return compareOrdered(i, j);
    }
    case kBoolean:
        return int(*x != 0) - int(*y != 0);
    case kDate:
        return compareOrdered(objectAt<QDate>(x), objectAt<QDate>(y));
    case kTime:
        return compareOrdered(objectAt<QTime>(x), objectAt<QTime>(y));
    case kDateTime:
        return compareOrdered(objectAt<QDateTime>(x), objectAt<QDateTime>(y));
    case kText: {
        // A null text compares as an empty one.
        const quint32 la = sa == sInline ? load32(x + 4) : 0, lb = sb == sInline ? load32(y + 4) : 0;
        const char* ua = a + (sa == sInline ? load32(x) : 0);
        const char* ub = b + (sb == sInline ? load32(y) : 0);
        const qsizetype na = la & ~kWide, nb = lb & ~kWide;
        const bool wa = la & kWide, wb = lb & kWide;
        // Two Latin-1 texts are compared where they lie. If one is UTF-16, textOf brings both to
        // strings first.
        if (!wa && !wb)
            return talvex::CompareCollatedLatin1(ua, na, ub, nb);
        return talvex::CompareCollated(textOf(ua, na, wa), textOf(ub, nb, wb));
    }
    case kBytes: {
        // Null bytes have no offset in their slot, so they are taken as length 0 and no byte is
        // read.
        const qsizetype na = sa == sInline ? load32(x + 4) : 0, nb = sb == sInline ? load32(y + 4) : 0;
        return compareBytes(a + (sa == sInline ? load32(x) : 0), na, b + (sb == sInline ? load32(y) : 0), nb);
    }
    case kBoxed:
        break;
    }
    return compareFieldValues(Value(a, slot), Value(b, slot));
}

// Compares a row's column with a search key. Keys of the column's own type take the direct paths
// and build no variant for the row; an int key on an integer column is still accepted, through the
// general comparison, where the stored value's type decides.
int PackedRowLayout::Compare(const char* block, int slot, const QVariant& value) const
{
    const State st = stateOf(block, slot);
    const Kind k = FKinds[std::size_t(slot)];
    if (st == sBoxed || (value.isValid() && (value.isNull() || value.metaType().id() != typeOf(k))))
        return compareFieldValues(Value(block, slot), value);
    // An invalid key stands for null: it equals a null slot and sorts before the rest.
    if (st == sNull || !value.isValid())
        return (st == sNull) == !value.isValid() ? 0 : (st == sNull ? -1 : 1);
    const char* x = slotOf(block, slot);
    const void* y = value.constData();
    switch (k) {
    case kInteger: {
        qint64 i;
        std::memcpy(&i, x, sizeof i);
        return compareOrdered(i, *static_cast<const qint64*>(y));
    }
    case kFloat: {
        double i;
        std::memcpy(&i, x, sizeof i);
        return compareOrdered(i, *static_cast<const double*>(y));
    }
    case kBoolean:
        return int(*x != 0) - int(*static_cast<const bool*>(y));
    case kDate:
        return compareOrdered(objectAt<QDate>(x), *static_cast<const QDate*>(y));
    case kTime:
        return compareOrdered(objectAt<QTime>(x), *static_cast<const QTime*>(y));
    case kDateTime:
        return compareOrdered(objectAt<QDateTime>(x), *static_cast<const QDateTime*>(y));
    case kText: {
        const QString& s = *static_cast<const QString*>(y);
        const quint32 la = st == sInline ? load32(x + 4) : 0;
        const char* ua = block + (st == sInline ? load32(x) : 0);
        const qsizetype na = la & ~kWide;
        // The key is UTF-16, so a Latin-1 column text is widened to a temporary string for the
        // call.
        return talvex::CompareCollated(textOf(ua, na, la & kWide), s);
    }
    case kBytes: {
        const QByteArray& b = *static_cast<const QByteArray*>(y);
        const qsizetype na = st == sInline ? load32(x + 4) : 0;
        return compareBytes(block + (st == sInline ? load32(x) : 0), na, b.constData(), b.size());
    }
    case kBoxed:
        break;
    }
    return compareFieldValues(Value(block, slot), value);
}

// Produces the sort prefix of one column, reading in-place integers, floats and texts without a
// QVariant. Nulls, boxed values and the other kinds go through Value. Both routes must give
// matching words for equal values, since a text over 2^24 units is boxed while its neighbours are
// not.
void PackedRowLayout::PrefixWord(const char* block, int slot, quint64& word, quint8& info) const
{
    const State st = stateOf(block, slot);
    const char* x = slotOf(block, slot);
    if (st == sInline) {
        switch (FKinds[std::size_t(slot)]) {
        case kInteger: {
            qint64 i;
            std::memcpy(&i, x, sizeof i);
            sortPrefixWordOfInteger(i, word, info);
            return;
        }
        case kFloat: {
            double d;
            std::memcpy(&d, x, sizeof d);
            sortPrefixWordOfFloat(d, word, info);
            return;
        }
        case kText: {
            const quint32 length = load32(x + 4);
            const char* units = block + load32(x);
            if (length & kWide)
                sortPrefixWordOfText(QStringView(reinterpret_cast<const char16_t*>(units), qsizetype(length & ~kWide)),
                                     word, info);
            else
                sortPrefixWordOfLatin1(units, qsizetype(length), word, info);
            return;
        }
        default:
            break;
        }
    }
    sortPrefixWord(Value(block, slot), word, info);
}

} // namespace db
