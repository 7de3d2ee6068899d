#pragma once
// The design contents of a structure: dimensions of the separators, primary
// and secondary profiles and accessories of each side, the fill of each
// opening and the box of each box element. Each collection is a plain sorted
// array of value records (ascending by its key, integers compared as
// numbers); a pointer into one is valid until the next add or removal.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/enums/Enums_Structure.h"

#include <QString>

#include <vector>

namespace talvex {

// The separator between zone Z and Z + 1 of element E.
struct TEstructuraCota {
    int E = 0;
    int Z = 0;
    bool EsRelativa = false;
    double ValorAbs = 0;  // x from the modules' left edge, or y from the floor line
    int ValorRel1 = 0;    // fraction ValorRel1 / ValorRel2 of the element's span from zone 0
    int ValorRel2 = 0;
    int CalcMedValorIni = -1;
    int CalcMedValorAbs = -1;
    QString Descripcion;

    // A relative dimension needs 0 < ValorRel2 <= 127 (one stored byte) and
    // 0 <= ValorRel1 <= ValorRel2; an absolute one a finite coordinate.
    static bool ValoresValidos(bool EsRelativa, double ValorAbs, int ValorRel1, int ValorRel2);
    bool Valida() const { return ValoresValidos(EsRelativa, ValorAbs, ValorRel1, ValorRel2); }
    // a + (b - a) * ValorRel1 / ValorRel2 for a relative one, else ValorAbs;
    // -1 for a dimension that is not valid.
    double Posicion(double a, double b) const;
};

struct TEstructuraPerfil1 {
    int E = 0, Z = 0, S = 0;
    QString Codigo;
    Datos::TDatosPerfil_Utilizacion Utilizacion = Datos::dpuUnknow;
    QString Subutilizacion;
    Datos::TDatosPerfil_Corte CorteI = Datos::dpcUnknow;
    Datos::TDatosPerfil_Corte CorteD = Datos::dpcUnknow;
    bool InversoI = false;
    bool InversoD = false;
    Datos::TDatosPerfil_TipoAcabado TipoAcabado = Datos::dptaUnknow;
    bool Manual = false;
    double CalcInfI = 0, CalcInfC = 0, CalcInfD = 0;
    std::vector<double> CalcInfSeps;
    int CalcMedMedida = 0;
    QString LoadedDescripcion;
};

struct TEstructuraPerfil2 {
    int E = 0, Z = 0, S = 0, N = 0;
    int Sep = 0;
    QString Codigo;
    Datos::TDatosPerfil_Utilizacion Utilizacion = Datos::dpuUnknow;
    QString Subutilizacion;
    Datos::TDatosPerfil_Corte CorteI = Datos::dpcUnknow; // straight cuts folded to dpc0
    Datos::TDatosPerfil_Corte CorteD = Datos::dpcUnknow;
    Datos::TDatosPerfil_TipoAcabado TipoAcabado = Datos::dptaUnknow;
    bool Manual = false;
    double CalcInfC = 0;
    int CalcMedMedida = 0;
    QString LoadedDescripcion;
};

struct TEstructuraAccesorio {
    int E = 0, Z = 0, S = 0, N = 0;
    QString Codigo;
    int Unidades = 0;
    double Factor = 0;        // units per metre of its profile
    int UnidadesMinimas = 0;
    int MedidaDe = 0;         // 0 and 0: any measure
    int MedidaA = 0;
    int AsociadoAPerfil = -1; // -1: the side's primary profile, else the N of a secondary one
    bool Manual = false;
    bool Microventilacion = false;
    double CalcMedUnidades = 0;
    QString LoadedDescripcion;
};

struct TEstructuraPanel {
    int E = 0;
    Datos::TDatosEstructura_PanelTipo PanelTipo = Datos::deptUnknow;
    QString Codigo;
    QString CodigoBarrotillo;
    QString CodigoFrailero;
    bool Manual = false;
    bool Horizontal = false;
    int BarrotillosHor = 0;
    int BarrotillosVer = 0;
    double CalcInfL = 0, CalcInfT = 0, CalcInfR = 0, CalcInfB = 0;
    int CalcMedAncho = 0, CalcMedAlto = 0;
    double CalcInfL2 = 0, CalcInfT2 = 0, CalcInfR2 = 0, CalcInfB2 = 0;
    int CalcMedAncho2 = 0, CalcMedAlto2 = 0;
    double CalcInfL3 = 0, CalcInfT3 = 0, CalcInfR3 = 0, CalcInfB3 = 0;
    int CalcMedAncho3 = 0, CalcMedAlto3 = 0;
    QString LoadedDescripcion;

    void ClearCalcs();
};

struct TEstructuraCajon {
    int E = 0;
    QString Codigo;
    double CalcInfL = 0, CalcInfT = 0, CalcInfR = 0, CalcInfB = 0, CalcInfA = 0, CalcInfD = 0;
    double CalcMedHueAncho = 0, CalcMedHueAlto = 0;
    int CalcMedAncho = 0, CalcMedAlto = 0;
    QString LoadedDescripcion;

    void ClearCalcs();
};

// Count, Items (nullptr out of range), Clear, Suprime and SuprimeVarios,
// shared by the six collections.
template <class Item>
class TEstructuraColeccion {
public:
    int Count() const { return int(FItems.size()); }
    Item* Items(int Ind) { return Ind >= 0 && Ind < Count() ? &FItems[size_t(Ind)] : nullptr; }
    const Item* Items(int Ind) const { return Ind >= 0 && Ind < Count() ? &FItems[size_t(Ind)] : nullptr; }
    Item* operator[](int Ind) { return Items(Ind); }
    const Item* operator[](int Ind) const { return Items(Ind); }
    const std::vector<Item>& Lista() const { return FItems; }
    std::vector<Item>& Lista() { return FItems; }
    void Clear() { FItems.clear(); }
    void Suprime(int Ind)
    {
        if (Items(Ind))
            FItems.erase(FItems.begin() + Ind);
    }

protected:
    // Removes every item of element E through the collection's own Suprime.
    template <class Self> static void suprimeVarios(Self& self, int E)
    {
        for (int i = 0; i < self.Count();) {
            if (self.FItems[size_t(i)].E == E)
                self.Suprime(i);
            else
                ++i;
        }
    }
    std::vector<Item> FItems;
};

class TEstructuraCotas : public TEstructuraColeccion<TEstructuraCota> {
public:
    // Modifies the dimension of (E, Z) when there is one, else inserts it at
    // its key place; -1 (nothing stored) when the values are not valid.
    int Add(int E, int Z, bool EsRelativa, double ValorAbs, int ValorRel1, int ValorRel2,
            const QString& Descripcion);
    // False (nothing changed) for a bad Ind or values that are not valid.
    bool Modifica(int Ind, bool EsRelativa, double ValorAbs, int ValorRel1, int ValorRel2,
                  const QString& Descripcion);
    // Z = -1: the first dimension of E.
    int IndexOf(int E, int Z) const;
    void SuprimeVarios(int E) { suprimeVarios(*this, E); }
};

class TEstructuraPerfiles1 : public TEstructuraColeccion<TEstructuraPerfil1> {
public:
    int Add(int E, int Z, int S, const QString& Codigo, Datos::TDatosPerfil_Utilizacion Utilizacion,
            const QString& Subutilizacion, Datos::TDatosPerfil_Corte CorteI, Datos::TDatosPerfil_Corte CorteD,
            bool InversoI, bool InversoD, Datos::TDatosPerfil_TipoAcabado TipoAcabado, bool Manual, bool Loadeds);
    void Modifica(int Ind, const QString& Codigo, Datos::TDatosPerfil_Utilizacion Utilizacion,
                  const QString& Subutilizacion, Datos::TDatosPerfil_Corte CorteI, Datos::TDatosPerfil_Corte CorteD,
                  bool InversoI, bool InversoD, Datos::TDatosPerfil_TipoAcabado TipoAcabado, bool Manual,
                  bool Loadeds);
    int IndexOf(int E, int Z, int S) const;
    bool HayAlgo(int E, int Z, int S) const;
    // An automatic glazing bead: a code, use dpuPriJunquillo, not set by hand.
    bool EsJunquilloCalculado(int E, int Z, int S) const;
    void SuprimeVarios(int E) { suprimeVarios(*this, E); }

    // Field access on the primary profile of a side: a side without one
    // reads as empty, 0, False or value 0, and ignores writes.
#define TALVEX_PERFIL1_ETO(Tipo, Campo)                                                                           \
    Tipo GetEto##Campo(int E, int Z, int S) const                                                                 \
    {                                                                                                             \
        const TEstructuraPerfil1* p = Items(IndexOf(E, Z, S));                                                    \
        return p ? p->Campo : Tipo{};                                                                             \
    }                                                                                                             \
    void SetEto##Campo(int E, int Z, int S, const Tipo& Valor)                                                    \
    {                                                                                                             \
        if (TEstructuraPerfil1* p = Items(IndexOf(E, Z, S)))                                                      \
            p->Campo = Valor;                                                                                     \
    }
    TALVEX_PERFIL1_ETO(QString, Codigo)
    TALVEX_PERFIL1_ETO(Datos::TDatosPerfil_Utilizacion, Utilizacion)
    TALVEX_PERFIL1_ETO(QString, Subutilizacion)
    TALVEX_PERFIL1_ETO(Datos::TDatosPerfil_Corte, CorteI)
    TALVEX_PERFIL1_ETO(Datos::TDatosPerfil_Corte, CorteD)
    TALVEX_PERFIL1_ETO(bool, InversoI)
    TALVEX_PERFIL1_ETO(bool, InversoD)
    TALVEX_PERFIL1_ETO(Datos::TDatosPerfil_TipoAcabado, TipoAcabado)
    TALVEX_PERFIL1_ETO(bool, Manual)
    TALVEX_PERFIL1_ETO(double, CalcInfI)
    TALVEX_PERFIL1_ETO(double, CalcInfC)
    TALVEX_PERFIL1_ETO(double, CalcInfD)
    TALVEX_PERFIL1_ETO(int, CalcMedMedida)
#undef TALVEX_PERFIL1_ETO
};

class TEstructuraPerfiles2 : public TEstructuraColeccion<TEstructuraPerfil2> {
public:
    // Always appends after the side's last item, numbered on from it.
    int Add(int E, int Z, int S, const QString& Codigo, Datos::TDatosPerfil_Utilizacion Utilizacion,
            const QString& SubUtilizacion, Datos::TDatosPerfil_Corte CorteI, Datos::TDatosPerfil_Corte CorteD,
            Datos::TDatosPerfil_TipoAcabado TipoAcabado, bool Manual, bool Loadeds);
    void Modifica(int Ind, const QString& Codigo, Datos::TDatosPerfil_Utilizacion Utilizacion,
                  const QString& SubUtilizacion, Datos::TDatosPerfil_Corte CorteI, Datos::TDatosPerfil_Corte CorteD,
                  Datos::TDatosPerfil_TipoAcabado TipoAcabado, bool Manual, bool Loadeds);
    int IndexOf(int E, int Z, int S, int N) const;
    bool HayAlgo(int E, int Z, int S) const;
    // Consecutive items of the side from N 0; 0 without an N 0.
    int CuantosHay(int E, int Z, int S) const;
    // Later items of the same side move down one number.
    void Suprime(int Ind);
    void SuprimeVarios(int E) { suprimeVarios(*this, E); }
};

class TEstructuraAccesorios : public TEstructuraColeccion<TEstructuraAccesorio> {
public:
    int Add(int E, int Z, int S, const QString& Codigo, int Unidades, double Factor, int UnidadesMinimas,
            int MedidaDe, int MedidaA, int AsociadoAPerfil, bool Manual, bool Microventilacion, bool Loadeds);
    void Modifica(int Ind, const QString& Codigo, int Unidades, double Factor, int UnidadesMinimas, int MedidaDe,
                  int MedidaA, int AsociadoAPerfil, bool Manual, bool Microventilacion, bool Loadeds);
    int IndexOf(int E, int Z, int S, int N) const;
    bool HayAlgo(int E, int Z, int S) const;
    int CuantosHay(int E, int Z, int S) const;
    void Suprime(int Ind);
    void SuprimeVarios(int E) { suprimeVarios(*this, E); }
};

class TEstructuraPaneles : public TEstructuraColeccion<TEstructuraPanel> {
public:
    int Add(int E, Datos::TDatosEstructura_PanelTipo PanelTipo, const QString& Codigo,
            const QString& CodigoBarrotillo, const QString& CodigoFrailero, bool Manual, bool Horizontal,
            int BarrotillosHor, int BarrotillosVer, bool Loadeds);
    void Modifica(int Ind, Datos::TDatosEstructura_PanelTipo PanelTipo, const QString& Codigo,
                  const QString& CodigoBarrotillo, const QString& CodigoFrailero, bool Manual, bool Horizontal,
                  int BarrotillosHor, int BarrotillosVer, bool Loadeds);
    int IndexOf(int E) const;
    bool HayAlgo(int E) const;
    void SuprimeVarios(int E) { suprimeVarios(*this, E); }
};

class TEstructuraCajones : public TEstructuraColeccion<TEstructuraCajon> {
public:
    int Add(int E, const QString& Codigo, bool Loadeds);
    void Modifica(int Ind, const QString& Codigo, bool Loadeds);
    int IndexOf(int E) const;
    bool HayAlgo(int E) const;
    void SuprimeVarios(int E) { suprimeVarios(*this, E); }
};

namespace Estructura {
// dpc90 and dpc9090 become dpc0; other cuts stay.
Datos::TDatosPerfil_Corte CorteRectoA0(Datos::TDatosPerfil_Corte Corte);
// The article kind whose name a fill shows.
Datos::TDatosArticulo_TipoExtendido PanelTipo_ATipoExtendido(Datos::TDatosEstructura_PanelTipo Tipo);
Datos::TDatosArticulo_TipoExtendido DesPanelTipo_ATipoExtendido(Datos::TDatosEstructura_DesPanelTipo Tipo);
// The article's name, or empty when not Loadeds.
QString Descripcion(Datos::TDatosArticulo_TipoExtendido Tipo, const QString& Codigo, bool Loadeds);
} // namespace Estructura

} // namespace talvex
