/*
 * Holds the fixed facts of the field types: name, storage class, whether a size applies, and the
 * integer range. The functions below are lookups in one table indexed by the enumeration's value,
 * and the rest of the field code chooses its conversions by the storage class found there. The
 * table is constant, so lookups need no set-up or locking.
 */
#include "platform/db/DbTypes.h"

#include <limits>

namespace db {

namespace {

// Bounds are kept as qint64 so that unsigned 32-bit ranges fit too. Rows of other storage carry 0
// and 0, which is not a range; ConvertValue reads the bounds for integer storage alone.
constexpr qint64 kI64Min = std::numeric_limits<qint64>::min();
constexpr qint64 kI64Max = std::numeric_limits<qint64>::max();
constexpr qint64 kI32Min = std::numeric_limits<qint32>::min();
constexpr qint64 kI32Max = std::numeric_limits<qint32>::max();

using S = TFieldStorage;

// One row per TFieldType, in the enumeration's order.
constexpr TFieldTypeFacts kFacts[] = {
    {ftUnknown, "Unknown", S::None, false, 0, 0},
    {ftString, "String", S::Text, true, 0, 0},
    {ftWideString, "WideString", S::Text, true, 0, 0},
    {ftWord, "Word", S::Integer, false, 0, 65535},
    {ftSmallint, "Smallint", S::Integer, false, -32768, 32767},
    {ftInteger, "Integer", S::Integer, false, kI32Min, kI32Max},
    {ftLargeint, "LargeInt", S::Integer, false, kI64Min, kI64Max},
    {ftFloat, "Float", S::Float, false, 0, 0},
    {ftBoolean, "Boolean", S::Boolean, false, 0, 0},
    {ftDate, "Date", S::Date, false, 0, 0},
    {ftTime, "Time", S::Time, false, 0, 0},
    {ftDateTime, "DateTime", S::DateTime, false, 0, 0},
    {ftBlob, "Blob", S::Blob, false, 0, 0},
    {ftMemo, "Memo", S::Memo, false, 0, 0},
    {ftFixedChar, "FixedChar", S::Text, true, 0, 0},
    {ftFixedWideChar, "FixedWideChar", S::Text, true, 0, 0},
    {ftWideMemo, "WideMemo", S::Memo, false, 0, 0},
    {ftFmtMemo, "FmtMemo", S::Memo, false, 0, 0},
    {ftOraClob, "OraClob", S::Memo, false, 0, 0},
    {ftOraInterval, "OraInterval", S::Text, false, 0, 0},
    {ftShortint, "Shortint", S::Integer, false, -128, 127},
    {ftByte, "Byte", S::Integer, false, 0, 255},
    {ftLongWord, "LongWord", S::Integer, false, 0, 4294967295LL},
    {ftAutoInc, "AutoInc", S::Integer, false, kI32Min, kI32Max},
    {ftCurrency, "Currency", S::Float, false, 0, 0},
    {ftBCD, "BCD", S::Float, false, 0, 0},
    {ftFMTBcd, "FMTBcd", S::Float, false, 0, 0},
    {ftExtended, "Extended", S::Float, false, 0, 0},
    {ftSingle, "Single", S::Float, false, 0, 0},
    {ftBytes, "Bytes", S::Bytes, true, 0, 0},
    {ftVarBytes, "VarBytes", S::Bytes, true, 0, 0},
    {ftGraphic, "Graphic", S::Blob, false, 0, 0},
    {ftParadoxOle, "ParadoxOle", S::Blob, false, 0, 0},
    {ftDBaseOle, "DBaseOle", S::Blob, false, 0, 0},
    {ftTypedBinary, "TypedBinary", S::Blob, false, 0, 0},
    {ftOraBlob, "OraBlob", S::Blob, false, 0, 0},
    {ftVariant, "Variant", S::Variant, false, 0, 0},
    {ftGuid, "Guid", S::Text, true, 0, 0},
    {ftTimeStamp, "TimeStamp", S::DateTime, false, 0, 0},
    {ftOraTimeStamp, "OraTimeStamp", S::DateTime, false, 0, 0},
    {ftTimeStampOffset, "TimeStampOffset", S::DateTime, false, 0, 0},
};

// Catches a missing or extra row. It cannot see two rows swapped, so a new type must go in at its
// enumeration position.
static_assert(sizeof(kFacts) / sizeof(kFacts[0]) == ftTimeStampOffset + 1, "one row per field type");

} // namespace

// Returns a reference into the static table, valid for the whole run. Values outside the
// enumeration get the ftUnknown row, so callers need not check first.
const TFieldTypeFacts& FieldTypeFacts(TFieldType type)
{
    const int i = int(type);
    if (i < 0 || i > int(ftTimeStampOffset))
        return kFacts[0];
    return kFacts[i];
}

const char* FieldTypeName(TFieldType type)
{
    return FieldTypeFacts(type).name;
}

// Memos count as blobs here, so TField's blob methods accept text memos as well as binary columns.
bool IsBlobFieldType(TFieldType type)
{
    const TFieldStorage s = FieldTypeFacts(type).storage;
    return s == TFieldStorage::Blob || s == TFieldStorage::Memo;
}

// Decides whether TField keeps the size it is given; OraInterval is text but has none.
bool IsSizedFieldType(TFieldType type)
{
    return FieldTypeFacts(type).sized;
}

} // namespace db
