#pragma once
// What the six parts of the profile model share: code trimming and ordinal
// comparison, the blob header, the item checks every part applies to its
// strings, and the sorted array that every all-profiles set keeps.
//
// A set holds the items of every profile sorted by key, so the items of one
// profile are contiguous. Lookups use a binary search while the array is in
// key order; an array read from a blob that is not in key order (the readers
// keep the stored order) is searched linearly, so both give the first match in
// array order.
#include "foundation/formatos/FileBinary_Formats.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <vector>

namespace db {
class TField;
}

namespace talvex::DatosPerfilComun {

// Codes and every other string key: characters at or below the blank are
// trimmed at both ends; nothing is allocated when there is nothing to trim.
QString Recorta(const QString& text);
inline bool EnBlanco(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

// Three-way comparisons of key parts: strings by UTF-16 code unit, the rest
// numerically.
inline int Compara3(const QString& a, const QString& b) { return a.compare(b, Qt::CaseSensitive); }
inline int Compara3(int a, int b) { return (a > b) - (a < b); }
inline int Compara3(double a, double b) { return (a > b) - (a < b); }
inline int Compara3(bool a, bool b) { return int(a) - int(b); }
// The group of two items: use, then sub-use.
template <class A, class B> int ComparaGrupo(const A& a, const B& b)
{
    if (const int c = Compara3(a.Utilizacion, b.Utilizacion))
        return c;
    return Compara3(a.Subutilizacion, b.Subutilizacion);
}

// A rule's refusal: its reason into Motivo (when asked for), and false.
inline bool Rechaza(QString* Motivo, const char* Texto)
{
    if (Motivo)
        *Motivo = QString::fromUtf8(Texto);
    return false;
}

// The longest string the record stream stores whole.
constexpr int kMaxLenString = 32767;
// The bytes of a blob field (empty for a null or missing field), and a
// blob written into one: an error while building or storing it is reported
// and leaves the field as it was.
QByteArray BytesDeCampo(db::TField* Field);
void GuardaEnCampo(db::TField* Field, const std::function<QByteArray()>& bytes);

// Strings of an item that go to a blob must survive it: at most kMaxLenString
// characters and, in the 8-bit format, no character above U+00FF (it would
// come back as another character). Returns the offending text's description.
bool TextoGuardable(const QString& text, TFileCharFormat format);

// ---------------------------------------------------------------- the sorted set

// A part's array of items with the search helpers. Cmp3 is a function
// object returning the three-way comparison of an item with a key prefix.
template <class Item> class TConjunto {
public:
    std::vector<Item> Items;
    // True while Items is in key order (after a load, checked once).
    bool Ordenado = true;
    // Tests force the linear walk to compare it with the search.
    bool Lineal = false;
    // Counts every change, so that the model knows whether the set still
    // equals the bytes it was read from or written to.
    std::uint64_t Cambios = 0;

    // The blob the set was last read from or written to, with each item's
    // offset in it; it stands for the set while BlobCambios == Cambios. A
    // replaced run (a profile saved from its view) is noted so that the next
    // blob is the old one with only that run written again.
    mutable QByteArray Blob;
    mutable std::vector<qint32> Offsets;
    mutable std::uint64_t BlobCambios = ~std::uint64_t(0);
    struct TEmpalme {
        int Desde = 0, Hasta = 0, Nuevos = 0;
        std::uint64_t Cambios = ~std::uint64_t(0);
    };
    mutable TEmpalme Empalme;

    int Count() const { return int(Items.size()); }
    const Item* Get(int i) const { return i >= 0 && i < Count() ? &Items[size_t(i)] : nullptr; }
    void Clear()
    {
        Items.clear();
        Ordenado = true;
        ++Cambios;
    }

    // First item whose prefix compares equal; -1 when none.
    template <class F> int First(F cmp3) const
    {
        if (Ordenado && !Lineal) {
            auto it = std::lower_bound(Items.begin(), Items.end(), 0,
                                       [&](const Item& it2, int) { return cmp3(it2) < 0; });
            return it != Items.end() && cmp3(*it) == 0 ? int(it - Items.begin()) : -1;
        }
        for (size_t i = 0; i < Items.size(); ++i)
            if (cmp3(Items[i]) == 0)
                return int(i);
        return -1;
    }
    // End of the contiguous run of matching items that starts at first.
    template <class F> int RunEnd(int first, F cmp3) const
    {
        if (first < 0)
            return first;
        int i = first;
        while (i < Count() && cmp3(Items[size_t(i)]) == 0)
            ++i;
        return i;
    }
    // The run of one profile's items: its first item (-1 when none), its
    // length, and its removal (false when it has none).
    int PrimeroDe(const QString& perfil) const
    {
        return First([&](const Item& it) { return Compara3(it.Perfil, perfil); });
    }
    int CuentaDe(const QString& perfil) const
    {
        const int first = PrimeroDe(perfil);
        return first < 0 ? 0 : RunEnd(first, [&](const Item& it) { return Compara3(it.Perfil, perfil); }) - first;
    }
    bool BorraPerfil(const QString& perfil)
    {
        const int first = PrimeroDe(perfil);
        if (first < 0)
            return false;
        Erase(first, RunEnd(first, [&](const Item& it) { return Compara3(it.Perfil, perfil); }));
        return true;
    }
    // Where a new item goes: before the first item greater than it.
    template <class F> int InsertPos(F cmp3) const
    {
        if (Ordenado && !Lineal) {
            auto it = std::upper_bound(Items.begin(), Items.end(), 0,
                                       [&](int, const Item& it2) { return cmp3(it2) > 0; });
            return int(it - Items.begin());
        }
        for (size_t i = 0; i < Items.size(); ++i)
            if (cmp3(Items[i]) > 0)
                return int(i);
        return Count();
    }
    int Insert(int pos, Item item)
    {
        Items.insert(Items.begin() + pos, std::move(item));
        ++Cambios;
        return pos;
    }
    void Erase(int from, int to)
    {
        if (from < 0 || to <= from)
            return;
        Items.erase(Items.begin() + from, Items.begin() + to);
        ++Cambios;
    }
    // Replaces items [from, to) by the block (from == to inserts it).
    void Replace(int from, int to, std::vector<Item>&& bloque)
    {
        const bool blobAlDia = BlobCambios == Cambios;
        const int nuevos = int(bloque.size());
        const int comunes = std::min(to - from, int(bloque.size()));
        for (int i = 0; i < comunes; ++i)
            Items[size_t(from + i)] = std::move(bloque[size_t(i)]);
        if (comunes < to - from)
            Items.erase(Items.begin() + from + comunes, Items.begin() + to);
        else
            Items.insert(Items.begin() + from + comunes, std::make_move_iterator(bloque.begin() + comunes),
                         std::make_move_iterator(bloque.end()));
        ++Cambios;
        if (blobAlDia)
            Empalme = {from, to, nuevos, Cambios};
    }
    Item* Edit(int i)
    {
        if (i < 0 || i >= Count())
            return nullptr;
        ++Cambios;
        return &Items[size_t(i)];
    }
    // After a load: is the stored order the key order? (Equal keys allowed.)
    template <class F> void CheckOrder(F cmpItems)
    {
        Ordenado = std::is_sorted(Items.begin(), Items.end(),
                                  [&](const Item& a, const Item& b) { return cmpItems(a, b) < 0; });
    }
};

// ---------------------------------------------------------------- the view

template <class Item, class CmpItems, class Prepara, class Anade>
void GuardaBloque(TConjunto<Item>& set, const QString& perfil, const std::vector<Item>& vista, CmpItems cmpItems,
                  Prepara prepara, Anade anade);

// The items of the profile being edited, in the part's order.
template <class Item> class TVista {
public:
    const QString& Perfil() const { return FPerfil; }
    // Stores the trimmed code and writes it into every item held.
    void SetPerfil(const QString& Value)
    {
        FPerfil = Recorta(Value);
        for (Item& it : FItems)
            it.Perfil = FPerfil;
    }
    int ItemsCount() const { return int(FItems.size()); }
    const Item* Items(int I) const { return I >= 0 && I < ItemsCount() ? &FItems[size_t(I)] : nullptr; }
    const Item* GetItem(int I) const { return Items(I); }
    // In-place change of fields outside the key (the tree's edits); nil out of range.
    Item* ItemParaEditar(int I) { return I >= 0 && I < ItemsCount() ? &FItems[size_t(I)] : nullptr; }

protected:
    // The set's items of the view's profile, each through add (the view's
    // own add operation); false when the profile has none.
    template <class Add> bool CargaDe(const TConjunto<Item>& set, Add add)
    {
        const int first = set.PrimeroDe(FPerfil);
        if (first < 0)
            return false;
        const int end = first + set.CuentaDe(FPerfil);
        for (int i = first; i < end; ++i)
            add(set.Items[size_t(i)]);
        return true;
    }
    // The first item the set's rule refuses, with the reason; empty when none.
    template <class Valido, class Describe> QString RechazoCon(Valido valido, Describe describe) const
    {
        for (const Item& it : FItems) {
            Item v = it;
            v.Perfil = FPerfil;
            QString motivo;
            if (!valido(v, &motivo))
                return describe(v) + QStringLiteral(": ") + motivo;
        }
        return {};
    }
    // The view's items into the set, all or none (rechazo: the view's
    // Rechazo(), which stops it with the reason in Error).
    template <class CmpItems, class Prepara, class Anade>
    bool GuardaEn(TConjunto<Item>& set, const QString& rechazo, QString* Error, CmpItems cmpItems, Prepara prepara,
                  Anade anade) const
    {
        if (!rechazo.isEmpty()) {
            if (Error)
                *Error = rechazo;
            return false;
        }
        GuardaBloque(set, FPerfil, FItems, cmpItems, prepara, anade);
        return true;
    }
    // First item, and removal, of one use and (trimmed) sub-use.
    int PrimeroDeUso(int Utilizacion, const QString& Subutilizacion) const
    {
        const QString s = Recorta(Subutilizacion);
        for (size_t i = 0; i < FItems.size(); ++i)
            if (int(FItems[i].Utilizacion) == Utilizacion && FItems[i].Subutilizacion == s)
                return int(i);
        return -1;
    }
    // Removes the item at I (an index found by the view's key); false when none.
    bool BorraEn(int I)
    {
        if (I < 0 || I >= ItemsCount())
            return false;
        FItems.erase(FItems.begin() + I);
        return true;
    }
    bool BorraUso(int Utilizacion, const QString& Subutilizacion)
    {
        const QString s = Recorta(Subutilizacion);
        const auto antes = FItems.size();
        std::erase_if(FItems,
                      [&](const Item& it) { return int(it.Utilizacion) == Utilizacion && it.Subutilizacion == s; });
        return FItems.size() != antes;
    }

    QString FPerfil;
    std::vector<Item> FItems;
};
// A view that a tree model shows: Clear and every load rebuild the bound
// model's nodes through the hook it installs.
template <class Item> class TVistaConArbol : public TVista<Item> {
public:
    virtual ~TVistaConArbol() = default;
    virtual void Clear()
    {
        this->FItems.clear();
        UpdateChildsAndTree();
    }
    // Installed by the tree model bound to the view: rebuilds its nodes.
    std::function<void()> AlActualizarArbol;

protected:
    // LoadFromFullset: clears, takes the set's items of the profile through
    // add (the view's own add; none from a missing set), rebuilds the tree.
    template <class Set, class Add> bool CargaDeConjunto(const Set* Fullset, Add add)
    {
        Clear();
        const bool hay = Fullset && this->CargaDe(Fullset->Conjunto(), add);
        UpdateChildsAndTree();
        return hay;
    }
    // Rebuilds the bound tree's nodes (after LoadFromFullset and Clear).
    void UpdateChildsAndTree()
    {
        if (AlActualizarArbol)
            AlActualizarArbol();
    }
};

// A view's items replace the items of its profile in the set: the result
// of deleting the profile's run and adding each item through the set's add
// operation. The items, given the set's code and prepared as that operation
// would (prepara), are in key order with distinct keys, so they all land, in
// their order, where the profile's run goes: the run is replaced in one move.
// A set that is not in key order takes them one by one (anade).
template <class Item, class CmpItems, class Prepara, class Anade>
void GuardaBloque(TConjunto<Item>& set, const QString& perfil, const std::vector<Item>& vista, CmpItems cmpItems,
                  Prepara prepara, Anade anade)
{
    std::vector<Item> bloque;
    bloque.reserve(vista.size());
    for (const Item& it : vista) {
        bloque.push_back(it);
        bloque.back().Perfil = perfil;
        prepara(bloque.back());
    }
    bool enOrden = set.Ordenado && !set.Lineal;
    for (size_t i = 1; enOrden && i < bloque.size(); ++i)
        enOrden = cmpItems(bloque[i - 1], bloque[i]) < 0;
    auto delPerfil = [&](const Item& it) { return Compara3(it.Perfil, perfil); };
    int first = set.First(delPerfil);
    int end = set.RunEnd(first, delPerfil);
    if (enOrden) {
        if (first < 0)
            first = end = set.InsertPos(delPerfil);
        set.Replace(first, end, std::move(bloque));
        return;
    }
    set.Erase(first, end);
    for (Item& it : bloque)
        anade(std::move(it));
}

// Rename or copy of all items of one profile inside one set, through a
// temporary view of the part: the new code's items are replaced by the
// source's. A code renamed or copied onto itself changes nothing (false).
template <class View, class Set, class Has, class Delete>
bool RenombraOCopia(Set& set, const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew, bool Rename,
                    Has has, Delete del)
{
    const QString p = Recorta(Perfil), pn = Recorta(PerfilNuevo);
    if (p.isEmpty() || pn.isEmpty() || p == pn)
        return false;
    if (has(pn)) {
        if (ErrorIfFoundNew)
            return false;
        del(pn);
    }
    if (!has(p))
        return true;
    View vista;
    vista.SetPerfil(p);
    vista.LoadFromFullset(&set);
    if (Rename)
        del(p);
    vista.SetPerfil(pn);
    return vista.SaveToFullset(&set);
}

// The same through the set's own profile runs.
template <class View, class Set>
bool RenombraOCopia(Set& set, const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew, bool Rename)
{
    auto& c = set.Conjunto();
    return RenombraOCopia<View>(
        set, Perfil, PerfilNuevo, ErrorIfFoundNew, Rename, [&](const QString& p) { return c.PrimeroDe(p) >= 0; },
        [&](const QString& p) { c.BorraPerfil(p); });
}

} // namespace talvex::DatosPerfilComun
