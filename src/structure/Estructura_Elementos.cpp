/*
 * Keeps the slots of the element tree in one vector where an element's index is also its identity,
 * so parents, zones and pieces refer to each other by number and not by pointer. Lookups go
 * through Items, which checks the range, and EnUso, which also rejects free slots. Adding takes a
 * free slot or grows the vector, while freeing a slot only resets its record, so the other indexes
 * stay valid. Growing or erasing can move the records, so pointers from the lookups must not be
 * held across those calls.
 */
#include "structure/Estructura_Elementos.h"

#include <algorithm>

namespace talvex {

using namespace Datos;

TEstructuraElemento* TEstructuraElementos::Items(int E)
{
    return E >= 0 && E < Count() ? &FItems[size_t(E)] : nullptr;
}

const TEstructuraElemento* TEstructuraElementos::Items(int E) const
{
    return E >= 0 && E < Count() ? &FItems[size_t(E)] : nullptr;
}

TEstructuraElemento* TEstructuraElementos::EnUso(int E)
{
    TEstructuraElemento* el = Items(E);
    return el && el->E >= 0 ? el : nullptr;
}

const TEstructuraElemento* TEstructuraElementos::EnUso(int E) const
{
    const TEstructuraElemento* el = Items(E);
    return el && el->E >= 0 ? el : nullptr;
}

void TEstructuraElementos::Clear()
{
    // Going from the last slot down means each erase has nothing behind it to move.
    for (int e = Count() - 1; e >= 0; --e)
        Elimina(e);
    FItems.clear();
}

int TEstructuraElementos::Add(int E, TDatosEstructura_ElementoForma Forma, TDatosEstructura_ElementoTipo Tipo,
                              const TEstructuraElementoInfo& Info, int ParentE, int ParentZ, int ZonasCount,
                              bool ZonasHor)
{
    if (E < 0)
        E = PrimerLibre();
    // E must fit the packed zone-side code; a larger index is never allocated.
    if (E > kMaxElemento)
        return -1;
    // On an empty collection, E = 5 creates slots 0 to 5; slots 0 to 4 stay free, since a new
    // record starts with E = -1.
    if (E >= Count())
        FItems.resize(size_t(E) + 1);
    TEstructuraElemento& el = FItems[size_t(E)];
    if (el.E >= 0)
        return -1;
    // Starting from a fresh record drops pieces and drawing coordinates a former user of the slot
    // may have left.
    el = TEstructuraElemento();
    el.E = E;
    el.Forma = Forma;
    el.Tipo = Tipo;
    el.Info = Info;
    el.ParentE = ParentE;
    el.ParentZ = ParentZ;
    el.ZonasCount = ZonasCount;
    el.ZonasHor = ZonasHor;
    // Also replaces a negative ZonasCount, copied just above, with 0.
    SetZonasCount(E, ZonasCount);
    return E;
}

void TEstructuraElementos::Modifica(int E, TDatosEstructura_ElementoForma Forma, TDatosEstructura_ElementoTipo Tipo,
                                    const TEstructuraElementoInfo& Info, int ParentE, int ParentZ, int ZonasCount,
                                    bool ZonasHor)
{
    TEstructuraElemento* el = EnUso(E);
    if (!el)
        return;
    el->Forma = Forma;
    el->Tipo = Tipo;
    el->Info = Info;
    el->ParentE = ParentE;
    el->ParentZ = ParentZ;
    el->ZonasHor = ZonasHor;
    el->DibX1 = el->DibY1 = el->DibX2 = el->DibY2 = el->DibT = 0;
    // Every zone becomes empty again, so the children have to be linked anew afterwards; el stays
    // valid because FItems itself is not resized.
    SetZonasCount(E, ZonasCount);
    // The parent must already have its zones: with no zone ParentZ there, the link is skipped
    // silently.
    if (TEstructuraElemento* padre = EnUso(ParentE); padre && ParentZ >= 0 && ParentZ < int(padre->Childs.size()))
        padre->Childs[size_t(ParentZ)] = E;
}

void TEstructuraElementos::SetZonasCount(int E, int ZonasCount)
{
    // Items and not EnUso, so a free slot can be sized too.
    TEstructuraElemento* el = Items(E);
    if (!el)
        return;
    ZonasCount = std::max(ZonasCount, 0);
    el->ZonasCount = ZonasCount;
    el->Childs.assign(size_t(ZonasCount), -1);
    el->DibSeps.assign(size_t(std::max(ZonasCount - 1, 0)), 0.0);
}

void TEstructuraElementos::Elimina(int E)
{
    // After this the later records sit one place below their own E, so index and identity no
    // longer agree.
    if (E >= 0 && E < Count())
        FItems.erase(FItems.begin() + E);
}

int TEstructuraElementos::TrozosIndexOf(int E, int Z, int S) const
{
    const TEstructuraElemento* el = EnUso(E);
    if (!el || el->Forma != deef_Irregular)
        return -1;
    for (int i = el->TrozosCount() - 1; i >= 0; --i) {
        const TEstructuraElementoTrozo& t = el->Trozos[size_t(i)];
        if (t.Z <= Z && Z <= t.ZF && t.S == S)
            return i;
    }
    return -1;
}

TEstructuraElementoTrozo* TEstructuraElementos::Trozos(int E, int Z, int S)
{
    const int i = TrozosIndexOf(E, Z, S);
    // TrozosIndexOf has already checked E, so the slot is indexed directly.
    return i >= 0 ? &FItems[size_t(E)].Trozos[size_t(i)] : nullptr;
}

void TEstructuraElementos::LiberaItem(int E)
{
    if (TEstructuraElemento* el = Items(E))
        *el = TEstructuraElemento();
}

int TEstructuraElementos::PrimerLibre() const
{
    // The lowest free index wins; a full collection yields Count(), which makes Add grow by one
    // slot.
    for (int e = 0; e < Count(); ++e)
        if (FItems[size_t(e)].E < 0)
            return e;
    return Count();
}

} // namespace talvex
