#pragma once
// Reading and writing the profile blobs: the common header and the
// all-or-nothing item loop. Included by the parts' sources only.
#include "catalogue/perfiles/Datos_Perfil_Comun.h"
#include "foundation/formatos/FileBinary.h"

namespace talvex::DatosPerfilComun {

// Signature, Shortint version 1, Longint count.
void EscribeCabecera(TFileBinary& f, const QString& firma, qint32 count);
// False when the signature or the version differ, the count is negative or
// the data ends.
bool LeeCabecera(TFileBinary& f, const QString& firma, qint32& count);

// A code of a profile part (a profile, finish, sub-use or accessory code),
// as the look-ups take it: trimmed of blanks and control characters at both
// ends (Recorta); false when a control character is left inside, which no
// look-up could reach.
inline bool LeeCodigo(TFileBinary& f, QString& code)
{
    if (!f.Read_String(code))
        return false;
    code = Recorta(code);
    for (QChar c : code)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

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
// into the set: false, with the set empty, when the header or any item is
// rejected or the data ends early. Empty bytes read as an empty set (true).
// Nothing is reserved beyond what the bytes can hold (each item takes at
// least minBytes). The bytes read become the set's blob.
template <class Item, class ReadItem>
bool LeeBlob(const QByteArray& bytes, TFileCharFormat format, const QString& firma, int minBytes,
             TConjunto<Item>& set, ReadItem readItem)
{
    std::vector<Item>& items = set.Items;
    items.clear();
    set.Offsets.clear();
    ++set.Cambios;
    if (bytes.isEmpty())
        return true;
    TFileBinary f;
    f.SetCharFormat(format);
    f.LoadFrom_Bytes(bytes, 0);
    qint32 count = 0;
    bool ok = LeeCabecera(f, firma, count);
    const qint64 cabe = qint64(f.Size() - f.Position()) / std::max(1, minBytes);
    ok = ok && count <= cabe; // else the blob cannot hold that many items
    if (ok) {
        items.reserve(size_t(count));
        set.Offsets.reserve(size_t(count));
    }
    for (qint32 i = 0; ok && i < count; ++i) {
        set.Offsets.push_back(f.Position());
        items.emplace_back();
        ok = readItem(f, items.back());
    }
    if (!ok) {
        items.clear();
        set.Offsets.clear();
        return false;
    }
    set.Blob = bytes;
    set.BlobCambios = set.Cambios;
    set.Empalme = {};
    return true;
}

// The set's blob: header and every item through writeItem. An unchanged set
// gives back its blob; after one replaced run only that run is written.
template <class Item, class WriteItem>
QByteArray EscribeBlob(const TConjunto<Item>& set, TFileCharFormat format, const QString& firma, int bytesHint,
                       WriteItem writeItem)
{
    if (set.BlobCambios == set.Cambios)
        return set.Blob;
    const std::vector<Item>& items = set.Items;
    TFileBinary f;
    f.SetCharFormat(format);
    EscribeCabecera(f, firma, qint32(items.size()));
    const qint32 cabecera = f.Size();
    std::vector<qint32> offsets;
    offsets.reserve(items.size());
    const auto& e = set.Empalme;
    if (e.Cambios == set.Cambios && set.BlobCambios != ~std::uint64_t(0)) {
        const auto& viejos = set.Offsets;
        const qint32 viejaCabecera = viejos.empty() ? qint32(set.Blob.size()) : viejos.front();
        auto viejo = [&](int i) { return i < int(viejos.size()) ? viejos[size_t(i)] : qint32(set.Blob.size()); };
        const qint32 desde = viejo(e.Desde), hasta = viejo(e.Hasta);
        QByteArray bloque;
        {
            TFileBinary b;
            b.SetCharFormat(format);
            for (int i = e.Desde; i < e.Desde + e.Nuevos; ++i) {
                offsets.push_back(b.Size()); // relative for now
                writeItem(b, items[size_t(i)]);
            }
            bloque = b.Bytes();
        }
        QByteArray out;
        out.reserve(cabecera + (desde - viejaCabecera) + bloque.size() + (set.Blob.size() - hasta));
        out.append(f.Bytes());
        out.append(set.Blob.constData() + viejaCabecera, desde - viejaCabecera);
        out.append(bloque);
        out.append(set.Blob.constData() + hasta, set.Blob.size() - hasta);
        std::vector<qint32> nuevos;
        nuevos.reserve(items.size());
        const qint32 antes = cabecera - viejaCabecera;
        for (int i = 0; i < e.Desde; ++i)
            nuevos.push_back(viejos[size_t(i)] + antes);
        const qint32 inicioBloque = cabecera + (desde - viejaCabecera);
        for (qint32 r : offsets)
            nuevos.push_back(inicioBloque + r);
        const qint32 despues = inicioBloque + qint32(bloque.size()) - hasta;
        for (size_t i = size_t(e.Hasta); i < viejos.size(); ++i)
            nuevos.push_back(viejos[i] + despues);
        set.Blob = out;
        set.Offsets = std::move(nuevos);
    } else {
        f.SetGrowSize(std::max(1024, int(std::min<qint64>(qint64(items.size()) * bytesHint + 64, 1 << 30))));
        for (const Item& it : items) {
            offsets.push_back(f.Size());
            writeItem(f, it);
        }
        set.Blob = f.Bytes();
        set.Offsets = std::move(offsets);
    }
    set.BlobCambios = set.Cambios;
    set.Empalme = {};
    return set.Blob;
}

} // namespace talvex::DatosPerfilComun
