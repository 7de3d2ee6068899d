/*
 * Declares the cut-list lines and the lists that hold them. A line joins the fields that identify
 * a piece, its quantity, and costing figures that may still be empty. The list template supplies
 * storage, checked access and the costed flag, and each derived class adds the Add and search
 * methods for its own identity. Lines live by value in a vector, so adding or removing one can
 * invalidate pointers obtained from Items.
 */
#pragma once
// The four cut lists a calculation produces: profiles, accessories, glass
// and panels, boxes. Lines with the same identity merge into one line whose
// quantity grows; the lists keep their sort order (strings by character code).
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/enums/Enums_Structure.h"

#include <QString>

#include <vector>

namespace talvex {

struct TEstructuraDesPerfil {
    QString Codigo;
    Datos::TDatosPerfil_Corte CorteI = Datos::dpcUnknow; // straight cuts folded to dpc0
    Datos::TDatosPerfil_Corte CorteD = Datos::dpcUnknow;
    Datos::TDatosPerfil_TipoAcabado TipoAcabado = Datos::dptaUnknow;
    // Length in millimetres; costing divides it by 1000 to charge by the metre.
    int Medida = 0;
    bool EsPrecerco = false;
    int Cantidad = 0;
    QString Presup_Acabado, Presup_Subacabado, Presup_Reagrupa, Presup_Proveedor;
    // The cost is per metre and before the two discounts, which are kept apart and applied when
    // totals are summed.
    double Presup_ProvCoste = 0, Presup_ProvDto1 = 0, Presup_ProvDto2 = 0;
    // Filled by Add when the line is inserted, replacing whatever the caller had put there; it is
    // not part of the identity.
    QString LoadedDescripcion;

    void ClearPresup();
};

struct TEstructuraDesAccesorio {
    QString Codigo;
    bool EsPrecerco = false;
    bool EsMicroventilacion = false;
    // A double, unlike the Cantidad of the other lines, and multiplied directly by the net cost.
    double Unidades = 0;
    QString Presup_Acabado, Presup_Subacabado, Presup_Reagrupa, Presup_Proveedor;
    double Presup_ProvCoste = 0, Presup_ProvDto1 = 0, Presup_ProvDto2 = 0;
    QString LoadedDescripcion;

    void ClearPresup();
};

struct TEstructuraDesPanel {
    Datos::TDatosEstructura_DesPanelTipo DesPanelTipo = Datos::dedp_Unknow;
    QString PanelCodigo;
    int PanelAncho = 0, PanelAlto = 0;
    QString BarroCodigo;
    // BarroMilim is in millimetres. BarroCruces is both part of the identity and the factor for
    // Presup_Barro_ProvCoste_C in the cost of a piece.
    int BarroHor = 0, BarroVer = 0, BarroMilim = 0, BarroCruces = 0;
    int Cantidad = 0;
    QString Presup_Panel_Acabado, Presup_Panel_Subacabado;
    // MH and MV stand for one side each: costing doubles both, so 1.2 and 0.8 give 4 metres of
    // edge.
    double Presup_Panel_M2 = 0, Presup_Panel_MH = 0, Presup_Panel_MV = 0, Presup_Panel_Kg = 0;
    double Presup_Panel_ProvCoste_RE = 0, Presup_Panel_ProvCoste_M2 = 0;
    // The P figures are percentages of the base cost per square metre, and the V figures are
    // amounts added to it.
    double Presup_Panel_ProvCoste_M2_R1P = 0, Presup_Panel_ProvCoste_M2_R1V = 0;
    double Presup_Panel_ProvCoste_M2_R2P = 0, Presup_Panel_ProvCoste_M2_R2V = 0;
    // Charged per metre of edge: RP is a percentage of MC and RV an amount added to it. The MI
    // figures work the same way, on MI.
    double Presup_Panel_ProvCoste_MC = 0, Presup_Panel_ProvCoste_MC_RP = 0, Presup_Panel_ProvCoste_MC_RV = 0;
    double Presup_Panel_ProvCoste_MI = 0, Presup_Panel_ProvCoste_MI_RP = 0, Presup_Panel_ProvCoste_MI_RV = 0;
    QString Presup_Barro_Acabado, Presup_Barro_Subacabado;
    double Presup_Barro_Metros = 0, Presup_Barro_ProvCoste_M = 0, Presup_Barro_ProvCoste_C = 0;
    QString Presup_Reagrupa, Presup_Proveedor;
    // The cost of one whole piece, bars included, before discounts; the total needs only Cantidad
    // as a factor.
    double Presup_ProvCoste = 0, Presup_ProvDto1 = 0, Presup_ProvDto2 = 0;
    QString LoadedDescripcion;

    void ClearPresup();
};

struct TEstructuraDesCajon {
    QString Codigo;
    int Ancho = 0, Alto = 0, HueAncho = 0, HueAlto = 0;
    int Cantidad = 0;
    double Presup_M2 = 0;
    QString Presup_Reagrupa, Presup_Proveedor;
    // The cost is per square metre, not per box, so a total also needs Presup_M2.
    double Presup_ProvCoste = 0, Presup_ProvDto1 = 0, Presup_ProvDto2 = 0;
    QString LoadedDescripcion;

    void ClearPresup();
};

// Count, Items (nullptr out of range), Suprime, Clear and PresupOk.
template <class Linea>
class TEstructuraDesLista {
public:
    int Count() const { return int(FItems.size()); }
    // The line may be changed in place, but altering a key field would break the order that Add
    // relies on.
    Linea* Items(int Ind) { return Ind >= 0 && Ind < Count() ? &FItems[size_t(Ind)] : nullptr; }
    const Linea* Items(int Ind) const { return Ind >= 0 && Ind < Count() ? &FItems[size_t(Ind)] : nullptr; }
    Linea* operator[](int Ind) { return Items(Ind); }
    const Linea* operator[](int Ind) const { return Items(Ind); }
    const std::vector<Linea>& Lista() const { return FItems; }
    bool PresupOk() const { return FPresupOk; }
    // Costing sets the flag once all lines have their figures. Within these classes only this
    // method and Clear change it, not Add or Suprime.
    void SetPresupOk(bool Valor) { FPresupOk = Valor; }
    void Clear()
    {
        FItems.clear();
        FPresupOk = false;
    }
    void Suprime(int Ind)
    {
        // An index out of range is ignored.
        if (Items(Ind))
            FItems.erase(FItems.begin() + Ind);
    }
    // Empties the costing figures of every line.
    void ClearPresup()
    {
        // Identity, quantity and description stay, so the order of the lines does not change.
        for (Linea& l : FItems)
            l.ClearPresup();
    }

protected:
    std::vector<Linea> FItems;
    bool FPresupOk = false;
};

class TEstructuraDesPerfiles : public TEstructuraDesLista<TEstructuraDesPerfil> {
public:
    // Merges into the line of the same identity (its Cantidad grows, the rest
    // stays) or inserts a new line at its sorted place. Returns its index.
    int Add(const QString& Codigo, Datos::TDatosPerfil_Corte CorteI, Datos::TDatosPerfil_Corte CorteD,
            Datos::TDatosPerfil_TipoAcabado TipoAcabado, int Medida, bool EsPrecerco, int Cantidad,
            const QString& Presup_Acabado, const QString& Presup_Subacabado, const QString& Presup_Reagrupa,
            const QString& Presup_Proveedor, double Presup_ProvCoste, double Presup_ProvDto1,
            double Presup_ProvDto2, bool Loadeds);
    // Folds the cuts of Linea itself, so the caller need not do so.
    int Add(TEstructuraDesPerfil Linea, bool Loadeds);
    int IndexOf(const QString& Codigo, Datos::TDatosPerfil_Corte CorteI, Datos::TDatosPerfil_Corte CorteD,
                Datos::TDatosPerfil_TipoAcabado TipoAcabado, int Medida, bool EsPrecerco) const;
    // A line with another quantity is still returned if none has the one asked for, so a caller
    // that needs an exact quantity must check Cantidad. The result is -1 only when no line matches
    // the other fields.
    int IndexOfOldPresup1(const QString& Codigo, Datos::TDatosPerfil_Corte CorteI, Datos::TDatosPerfil_Corte CorteD,
                          int Medida, bool EsPrecerco, int Cantidad) const;
    int IndexOfOldPresup2(const QString& Codigo, Datos::TDatosPerfil_Corte CorteI, Datos::TDatosPerfil_Corte CorteD,
                          int Medida, int Cantidad) const;
};

class TEstructuraDesAccesorios : public TEstructuraDesLista<TEstructuraDesAccesorio> {
public:
    // Sorted by Codigo only: a new line goes after the lines of its code.
    int Add(const QString& Codigo, bool EsPrecerco, bool EsMicroventilacion, double Unidades,
            const QString& Presup_Acabado, const QString& Presup_Subacabado, const QString& Presup_Reagrupa,
            const QString& Presup_Proveedor, double Presup_ProvCoste, double Presup_ProvDto1,
            double Presup_ProvDto2, bool Loadeds);
    int Add(TEstructuraDesAccesorio Linea, bool Loadeds);
    // Needs both flags to match as well as the code, so one code can have up to four lines.
    int IndexOf(const QString& Codigo, bool EsPrecerco, bool EsMicroventilacion) const;
    int IndexOfOldPresup(const QString& Codigo, double Unidades) const;
};

class TEstructuraDesPaneles : public TEstructuraDesLista<TEstructuraDesPanel> {
public:
    // Every field of the line is taken from Linea.
    int Add(TEstructuraDesPanel Linea, bool Loadeds);
    // Costing figures empty or 0.
    int Add(Datos::TDatosEstructura_DesPanelTipo DesPanelTipo, const QString& PanelCodigo, int PanelAncho,
            int PanelAlto, const QString& BarroCodigo, int BarroHor, int BarroVer, int BarroMilim, int BarroCruces,
            int Cantidad, bool Loadeds);
    int IndexOf(Datos::TDatosEstructura_DesPanelTipo DesPanelTipo, const QString& PanelCodigo, int PanelAncho,
                int PanelAlto, const QString& BarroCodigo, int BarroHor, int BarroVer, int BarroMilim,
                int BarroCruces) const;
    // The type and the bar fields other than BarroMilim must agree here, while IndexOfOldPresup2
    // asks only for code and size.
    int IndexOfOldPresup1(Datos::TDatosEstructura_DesPanelTipo DesPanelTipo, const QString& PanelCodigo,
                          int PanelAncho, int PanelAlto, const QString& BarroCodigo, int BarroHor, int BarroVer,
                          int BarroCruces, int Cantidad) const;
    int IndexOfOldPresup2(const QString& PanelCodigo, int PanelAncho, int PanelAlto, int Cantidad) const;
};

class TEstructuraDesCajones : public TEstructuraDesLista<TEstructuraDesCajon> {
public:
    int Add(const QString& Codigo, int Ancho, int Alto, int HueAncho, int HueAlto, int Cantidad, double Presup_M2,
            const QString& Presup_Reagrupa, const QString& Presup_Proveedor, double Presup_ProvCoste,
            double Presup_ProvDto1, double Presup_ProvDto2, bool Loadeds);
    // On a merge only the Cantidad of Linea is used.
    int Add(TEstructuraDesCajon Linea, bool Loadeds);
    int IndexOf(const QString& Codigo, int Ancho, int Alto, int HueAncho, int HueAlto) const;
};

} // namespace talvex
