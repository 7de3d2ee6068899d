#pragma once
// TDatos_BlobBytes: a sub-object of a journal record kept as the bytes of
// its blob column. The record loads and saves it like its other owned
// objects (Clear, ClearCalcs, LoadFrom_BlobField, SaveTo_BlobField), so the
// bytes round trip untouched until the object's own reader takes its place.
#include <QByteArray>

namespace db {
class TField;
}

namespace talvex {

class TDatos_BlobBytes {
public:
    void Clear() { FBytes.clear(); }
    // Nothing is calculated from raw bytes.
    void ClearCalcs() {}

    // Clears, then takes the bytes of a byte blob; False (empty) for a null
    // or empty blob and for a field that is not a byte blob.
    bool LoadFrom_BlobField(db::TField* Field);
    // Writes the bytes (null when empty). False when the field is not a byte
    // blob of an open dataset.
    bool SaveTo_BlobField(db::TField* Field) const;

    const QByteArray& Bytes() const { return FBytes; }
    void SetBytes(const QByteArray& Bytes) { FBytes = Bytes; }
    bool IsEmpty() const { return FBytes.isEmpty(); }

private:
    QByteArray FBytes;
};

} // namespace talvex
