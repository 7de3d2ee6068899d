#pragma once
// How the in-memory dataset keeps a row: its values in one block laid out by
// the field definitions.  Numbers, Booleans, dates and times take 8 bytes in
// place; a text its units after the fixed part, a byte each when every unit
// is below 256 (most texts: the tables are Windows-1252), else two; bytes
// (blobs, memos) as they are; a null is two bits.  A value of any other
// kind than its field's (or a null of a type, or very long bytes) is kept
// boxed, as the QVariant it was.  Values read give back the very QVariant
// posted: the same type, null or not, an empty text told apart from a null
// one.
#include "platform/db/DataSet.h"
#include "platform/db/SortPrefix.h"

#include <QVariant>
#include <QVector>

#include <vector>

namespace db {

// The dataset's comparison of two values: nulls first, texts by code unit,
// numbers, dates and bytes by their order.
int compareFieldValues(const QVariant& a, const QVariant& b);

class PackedRowLayout {
public:
    // The layout of rows of these fields (their storage types).
    void Set(const std::vector<TFieldDef>& defs);
    int Count() const { return int(FKinds.size()); }

    // A new block with the values; given old and modified, the slots not
    // modified keep old's values.
    char* Pack(const QVector<QVariant>& values, const char* old = nullptr,
               const QVector<bool>* modified = nullptr) const;
    // Frees a block of this layout (null: nothing).
    void Free(char* block) const;

    QVariant Value(const char* block, int slot) const;
    // The size of a blob slot's bytes without reading them; false when the
    // slot is not held as bytes here.
    bool BytesSize(const char* block, int slot, qint64& size) const;
    // compareFieldValues of a slot of two blocks, and of a slot and a value.
    int Compare(const char* a, const char* b, int slot) const;
    int Compare(const char* block, int slot, const QVariant& value) const;
    // The sort prefix word of a slot (as makeSortPrefix of its value).
    void PrefixWord(const char* block, int slot, quint64& word, quint8& info) const;
    // The bytes of a block, for a walk to ask memory for.
    static quint32 BlockSize(const char* block);

private:
    enum Kind : quint8 { kInteger, kFloat, kBoolean, kDate, kTime, kDateTime, kText, kBytes, kBoxed };
    // Two bits a slot.
    enum State : quint8 { sNull, sInline, sBoxed, sNullInline };

    static int typeOf(Kind kind);
    static State stateOf(const char* block, int slot);
    const char* slotOf(const char* block, int slot) const { return block + FSlots + 8 * slot; }
    char* slotOf(char* block, int slot) const { return block + FSlots + 8 * slot; }
    // How the value would be kept, and the bytes it needs after the fixed part.
    State plan(int slot, const QVariant& v, qsizetype& extra, bool& wide) const;

    std::vector<Kind> FKinds;
    int FSlots = 8;   // offset of the first slot
    int FFixed = 8;   // offset of the texts
    bool FDestroy = false;   // some kind in place needs its destructor run
};

} // namespace db
