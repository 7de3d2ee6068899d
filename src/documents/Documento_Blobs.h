#pragma once
// Shared steps of the blobs a document line or header owns (hidden concepts,
// extra materials, accessory offers): the dispatcher that picks the XML or
// the old binary reader by the blob's first nine bytes, and the lists kept
// in ascending order of their own line number.
#include <QString>

#include <algorithm>
#include <functional>
#include <vector>

namespace db {
class TField;
}

namespace talvex {

class TFileBinary;
class TFileXml;
class TFileXml_Key;

namespace DocumentoBlobs {

// Loads the blob of Field (8-bit strings, no length cap) and runs LeeXml on
// its parsed document when it starts "<?xml ver", LeeBinario on the record
// when it starts with Firma9 (the reader starts at byte 0). False when Field
// is not a byte blob of an open dataset, the header is neither, or a reader
// fails (throws); the caller then clears its object.  A blob that was not
// empty and is refused is reported (CatalogoBlobs::AvisaIlegible).
bool Lee(db::TField* Field, const char* Firma9, const std::function<void(TFileXml&)>& LeeXml,
         const std::function<void(TFileBinary&)>& LeeBinario);

// The root "Document" of a document named Nombre at version Version; the
// silent abort otherwise.
TFileXml_Key* Raiz(TFileXml& Xml, const QString& Nombre, int Version);
// The count attribute of the "Cabecera" key; the silent abort when missing
// or negative.
int CuentaCabecera(TFileXml& Xml, TFileXml_Key* Raiz, const QString& Atributo, TFileXml_Key** Cabecera);

// A Double that must not be negative (NaN and infinity are refused too).
void AbortSiNegativo(double Valor);

// Lists ordered by ascending Linea (items with a member `Linea`).
template <class Item> int IndiceDeLinea(const std::vector<Item>& Items, int Linea)
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Linea == Linea)
            return int(i);
    return -1;
}

// Where a new item of Linea goes: before the first item with a greater Linea.
template <class Item> int PosicionDeLinea(const std::vector<Item>& Items, int Linea)
{
    const auto it =
        std::find_if(Items.begin(), Items.end(), [Linea](const Item& i) { return i.Linea > Linea; });
    return int(it - Items.begin());
}

// The last item's Linea + 1, or 1 for an empty list.
template <class Item> int UltimaLinea(const std::vector<Item>& Items)
{
    return Items.empty() ? 1 : Items.back().Linea + 1;
}

// How many items that Es accepts name Codigo in their Campo (by default
// their member `Codigo`), both compared without their blanks; 0 for a blank
// code.
template <class Item, class Pred>
int CuentaCodigo(const std::vector<Item>& Items, const QString& Codigo, Pred Es,
                 QString Item::*Campo = &Item::Codigo)
{
    const QString codigo = Codigo.trimmed();
    if (codigo.isEmpty())
        return 0;
    return int(std::count_if(Items.begin(), Items.end(),
                             [&](const Item& i) { return Es(i) && (i.*Campo).trimmed() == codigo; }));
}

} // namespace DocumentoBlobs
} // namespace talvex
