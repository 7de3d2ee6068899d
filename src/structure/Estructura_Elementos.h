#pragma once
// The element tree of a structure: the module record, element and piece
// records, and the slot collection TEstructuraElementos indexed by E. Every
// record is a plain value, so copying a structure copies its tree.
#include "foundation/enums/Enums_Structure.h"

#include <QString>

#include <vector>

namespace talvex {

// A rectangle of drawing or real coordinates: (x1, y1) lower left, (x2, y2) upper right.
struct TEstructuraRect {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TEstructuraModulo {
    double Ancho = 0;
    double Alto = 0;
    double Suelo = 0; // height of the module's bottom above the floor line
    QString Serie;
    double DibX1 = 0, DibY1 = 0, DibX2 = 0, DibY2 = 0;
};

// How a sash opens; only the field of the element's own kind means anything.
struct TEstructuraElementoInfo {
    Datos::TDatosEstructura_HojaCorredera HojaCor_Apertura = Datos::dehcUnknow;
    Datos::TDatosEstructura_HojaAbisagrada HojaAbi_Apertura = Datos::dehaUnknow;
    Datos::TDatosEstructura_HojaOscilo HojaOsc_Apertura = Datos::dehoUnknow;
    Datos::TDatosEstructura_HojaPivotante HojaPiv_Apertura = Datos::dehpUnknow;
    Datos::TDatosEstructura_HojaVaiven HojaVai_Apertura = Datos::dehvUnknow;
    bool HojaPle_Interno = false;
    int HojaPle_ManHoja = 0;
    bool HojaPle_ManIzq = false;

    friend bool operator==(const TEstructuraElementoInfo&, const TEstructuraElementoInfo&) = default;
};

// One piece of an irregular element. Joints CI (start) and CD (end), taken
// clockwise round the outline: 0 outer corner with the next piece, 1 free
// end, 2 inner corner.
struct TEstructuraElementoTrozo {
    int Z = 0;
    int S = 0;
    int ZF = 0;
    int CI = 0;
    int CD = 0;
    double DibX1 = 0, DibY1 = 0, DibX2 = 0, DibY2 = 0, DibT = 0;
};

struct TEstructuraElemento {
    int E = -1; // -1: a free slot
    Datos::TDatosEstructura_ElementoForma Forma = Datos::deef_Hueco;
    Datos::TDatosEstructura_ElementoTipo Tipo = Datos::deetHueco;
    TEstructuraElementoInfo Info;
    int ZonasCount = 0;
    bool ZonasHor = false; // zones side by side (numbered left to right), else stacked (bottom up)
    int ParentE = -1;
    int ParentZ = -1;
    std::vector<int> Childs; // the element in each zone, -1 while none
    std::vector<TEstructuraElementoTrozo> Trozos;
    double DibX1 = 0, DibY1 = 0, DibX2 = 0, DibY2 = 0, DibT = 0;
    std::vector<double> DibSeps; // ZonasCount - 1 separator positions (x side by side, else y)

    int TrozosCount() const { return int(Trozos.size()); }
    bool EnUso() const { return E >= 0; }
    TEstructuraRect DibRect() const { return {DibX1, DibY1, DibX2, DibY2}; }
};

// Slots indexed by E. A freed slot keeps its place (E -1) and is reused by
// the next element added without an explicit index; slots are never
// renumbered while the structure lives.
class TEstructuraElementos {
public:
    static constexpr int kMaxElemento = 32767;
    int Count() const { return int(FItems.size()); }
    // nullptr outside 0..Count - 1; a free slot is returned (its E is -1).
    TEstructuraElemento* Items(int E);
    const TEstructuraElemento* Items(int E) const;
    TEstructuraElemento* operator[](int E) { return Items(E); }
    const TEstructuraElemento* operator[](int E) const { return Items(E); }
    // The slot E when it is in use, else nullptr.
    TEstructuraElemento* EnUso(int E);
    const TEstructuraElemento* EnUso(int E) const;

    void Clear();
    // E < 0: the first free slot, else a new one at the end; E >= Count grows
    // the array with free slots. Returns E, or -1 when the slot is in use or E
    // is above kMaxElemento. The
    // parent's Childs are left to the caller.
    int Add(int E, Datos::TDatosEstructura_ElementoForma Forma, Datos::TDatosEstructura_ElementoTipo Tipo,
            const TEstructuraElementoInfo& Info, int ParentE, int ParentZ, int ZonasCount, bool ZonasHor);
    // Resets an element in use and links it into its parent's zone.
    void Modifica(int E, Datos::TDatosEstructura_ElementoForma Forma, Datos::TDatosEstructura_ElementoTipo Tipo,
                  const TEstructuraElementoInfo& Info, int ParentE, int ParentZ, int ZonasCount, bool ZonasHor);
    // Childs: ZonasCount entries of -1; DibSeps: ZonasCount - 1 zeros.
    void SetZonasCount(int E, int ZonasCount);
    void Suprime(int E) { LiberaItem(E); }
    // Removes the slot, the later ones moving down (only for clearing).
    void Elimina(int E);
    // The last piece of an irregular element with Z <= Z <= ZF and side S; -1 when none.
    int TrozosIndexOf(int E, int Z, int S) const;
    TEstructuraElementoTrozo* Trozos(int E, int Z, int S);
    void LiberaItem(int E);
    int PrimerLibre() const;

private:
    std::vector<TEstructuraElemento> FItems;
};

} // namespace talvex
