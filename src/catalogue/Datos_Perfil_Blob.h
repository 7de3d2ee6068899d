#pragma once
// Reading and writing the profile blobs: the common header and the
// all-or-nothing item loop. Included by the parts' sources only.
#include "catalogue/Datos_Perfil_Comun.h"
#include "foundation/FileBinary.h"

namespace talvex::DatosPerfilComun {

// Signature, Shortint version 1, Longint count.
void EscribeCabecera(TFileBinary& f, const QString& firma, qint32 count);
// False when the signature or the version differ, the count is negative or
// the data ends.
bool LeeCabecera(TFileBinary& f, const QString& firma, qint32& count);

// An enumeration byte (Shortint).
inline bool LeeEnum(TFileBinary& f, int& value)
{
    qint8 v = 0;
    const bool ok = f.Read_Shortint(v);
    value = v;
    return ok;
}
inline bool LeeSmallint(TFileBinary& f, int& value)
{
    qint16 v = 0;
    const bool ok = f.Read_Smallint(v);
    value = v;
    return ok;
}

// The bytes of one blob read through readItem (bool(TFileBinary&, Item&))
// into items: false, with items empty, when the header or any item is
// rejected or the data ends early. Empty bytes read as an empty set (true).
// Nothing is reserved beyond what the bytes can hold (each item takes at
// least minBytes).
template <class Item, class ReadItem>
bool LeeBlob(const QByteArray& bytes, TFileCharFormat format, const QString& firma, int minBytes,
             std::vector<Item>& items, ReadItem readItem)
{
    items.clear();
    if (bytes.isEmpty())
        return true;
    TFileBinary f;
    f.SetCharFormat(format);
    f.LoadFrom_Bytes(bytes, 0);
    qint32 count = 0;
    if (!LeeCabecera(f, firma, count))
        return false;
    const qint64 cabe = qint64(f.Size() - f.Position()) / std::max(1, minBytes);
    if (count > cabe)
        return false; // the blob cannot hold that many items
    items.reserve(size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        items.emplace_back();
        if (!readItem(f, items.back())) {
            items.clear();
            return false;
        }
    }
    return true;
}

// The bytes of a whole set: header and every item through writeItem.
template <class Item, class WriteItem>
QByteArray EscribeBlob(const std::vector<Item>& items, TFileCharFormat format, const QString& firma,
                       int bytesHint, WriteItem writeItem)
{
    TFileBinary f;
    f.SetCharFormat(format);
    f.SetGrowSize(std::max(1024, int(std::min<qint64>(qint64(items.size()) * bytesHint + 64, 1 << 30))));
    EscribeCabecera(f, firma, qint32(items.size()));
    for (const Item& it : items)
        writeItem(f, it);
    QByteArray out;
    f.SaveTo_Bytes(out);
    return out;
}

} // namespace talvex::DatosPerfilComun
