#pragma once
// Price steps of glass: the step record, the step table with its seven
// operations, and what the glass, the glass family and both bulk-change
// requests share: the five step tables and the lists of values a family can
// fix for its glasses.
#include <QString>

#include <array>
#include <vector>

namespace talvex {
class TFileBinary;
}

// One price step: from the threshold Desde (m² for the area table, metres
// for the others) the surcharge Valor applies, a percentage of the cost it
// surcharges when EsPorcentaje, else an amount.
struct TDatos_Vidrio_CosteTramo_Eto {
    double Desde = 0;
    double Valor = 0;
    bool EsPorcentaje = false;

    bool operator==(const TDatos_Vidrio_CosteTramo_Eto&) const = default;
};
using PDatos_Vidrio_CosteTramo_Eto = TDatos_Vidrio_CosteTramo_Eto*;
// Kept in ascending order of Desde by Add (equal thresholds in order of insertion).
using TDatos_Vidrio_CosteTramo_Etos = std::vector<TDatos_Vidrio_CosteTramo_Eto>;

namespace Datos_Vidrio_Tramos {

// nullptr when E is out of range.
PDatos_Vidrio_CosteTramo_Eto Get(TDatos_Vidrio_CosteTramo_Etos& tabla, int E);
// Inserted before the first step whose Desde is greater; its index.
int Add(TDatos_Vidrio_CosteTramo_Etos& tabla, double Desde, double Valor, bool EsPorcentaje);
// Valor and EsPorcentaje of a step (its threshold stays); False out of range.
bool Edit(TDatos_Vidrio_CosteTramo_Etos& tabla, int Item, double Valor, bool EsPorcentaje);
bool Delete(TDatos_Vidrio_CosteTramo_Etos& tabla, int Item);
// The first step whose Desde equals the argument exactly, or -1.
int Index(const TDatos_Vidrio_CosteTramo_Etos& tabla, double Desde);

// The step that applies to a measure: of the steps with Desde > 0, Valor > 0
// and Desde <= Medida (both as decimals to 6 places), the last in table order;
// nullptr when none applies.
const TDatos_Vidrio_CosteTramo_Eto* Aplicable(const TDatos_Vidrio_CosteTramo_Etos& tabla, double Medida);

// A step of the second stored form (threshold, percentage, amount): the
// percentage when it is not 0, else the amount.
TDatos_Vidrio_CosteTramo_Eto DeAntiguo(double Umbral, double Porcentaje, double Importe);
// A step of the first stored form (threshold, percentage); false for an
// all-zero pair, which holds no step.
bool DePar(double Umbral, double Porcentaje, TDatos_Vidrio_CosteTramo_Eto& tramo);

// The stored table: a Word count, then per step Desde, Valor (Doubles) and
// EsPorcentaje (Boolean).  The reader appends in stored order and raises the
// silent abort when the record ends early.
void Escribe(talvex::TFileBinary& f, const TDatos_Vidrio_CosteTramo_Etos& tabla);
void Lee(talvex::TFileBinary& f, TDatos_Vidrio_CosteTramo_Etos& tabla);
// The second stored form: a Word count, then (threshold, percentage, amount).
void LeeAntigua(talvex::TFileBinary& f, TDatos_Vidrio_CosteTramo_Etos& tabla);
// The first stored form: a Word count that must be 5, then five pairs
// (threshold, percentage); with Guarda the pairs that hold a step are
// appended, otherwise they are read and dropped.
void LeePares(talvex::TFileBinary& f, TDatos_Vidrio_CosteTramo_Etos& tabla, bool Guarda);

// The bulk-change modes of the five costs: 0 set v, 1 add v, 2 add v percent
// of the current value; any other mode gives 0.
double CambiaValor(double Actual, double Valor, int Como);
// What the glass and family forms take of each of those costs: 0 to 999,999
// with three decimals.
inline constexpr double kCosteMaximo = 999.999;
inline constexpr int kCosteDecimales = 3;
// CambiaValor rounded as the forms keep a cost (halves to even); False when
// the result lies outside what the forms take.
bool CambiaCoste(double Actual, double Valor, int Como, double& Nuevo);

// Whether a record can be stored as it is: counts and texts within what the
// stored form holds (and the reader accepts).
bool TextoCabe(const QString& texto, int maxLen);
bool TablaCabe(const TDatos_Vidrio_CosteTramo_Etos& tabla);
// Thicknesses are stored as Words, spacer counts as Smallints.
bool CabeEnWord(int v);
bool CabeEnSmallint(int v);

} // namespace Datos_Vidrio_Tramos

// The five step tables in their stored order.
enum TDatos_Vidrio_Tramo {
    vtr_M2_M2,          // on the base cost, by area
    vtr_M2_M,           // on the base cost, by the horizontal and vertical sides
    vtr_M_Pulido,       // on the polished-edge cost, by perimeter
    vtr_M_Biselado,     // on the bevelled-edge cost, by perimeter
    vtr_M_Intercalario, // on the spacer cost, by perimeter
};
constexpr int kVidrioTramos = 5;

#define TALVEX_VIDRIO_TRAMOS(X)                                                                         \
    X(Coste_Tramos_M2_M2, vtr_M2_M2) X(Coste_Tramos_M2_M, vtr_M2_M) X(Coste_Tramos_M_Pulido, vtr_M_Pulido) \
    X(Coste_Tramos_M_Biselado, vtr_M_Biselado) X(Coste_Tramos_M_Intercalario, vtr_M_Intercalario)

// The values a family can fix for its glasses, other than the five costs
// that bulk changes can raise by an amount or a percentage: X(type, name).
#define TALVEX_VIDRIO_VALORES_SIMPLES(X)                                                                \
    X(QString, Proveedor) X(QString, Reagrupamiento) X(int, EspesorTotal) X(int, EspesorVidrio)          \
    X(double, Peso) X(double, Transmitancia) X(double, Coste_M2_Minimo) X(double, Coste_M2_MultiplosHor) \
    X(double, Coste_M2_MultiplosVer) X(int, Coste_M_IntercalarioUds)
// The five costs with a bulk-change mode: X(name), all Doubles.
#define TALVEX_VIDRIO_COSTES(X)                                                                         \
    X(Coste_M2) X(Coste_RecargoEnergetico) X(Coste_M_Pulido) X(Coste_M_Biselado) X(Coste_M_Intercalario)

// A read-write property over the field F<Name>.
#define TALVEX_VIDRIO_PROPIEDAD(Tipo, Nombre)                                                           \
    const Tipo& Nombre() const { return F##Nombre; }                                                    \
    void Set##Nombre(const Tipo& v) { F##Nombre = v; }

// The five step tables and their seven operations each, shared by the glass,
// the family and both bulk-change requests.
class TDatos_Vidrio_TablasTramos {
public:
    TDatos_Vidrio_CosteTramo_Etos& Tramos(TDatos_Vidrio_Tramo t) { return FTramos[size_t(t)]; }
    const TDatos_Vidrio_CosteTramo_Etos& Tramos(TDatos_Vidrio_Tramo t) const { return FTramos[size_t(t)]; }

#define TALVEX_VIDRIO_TRAMO_OPERACIONES(Nombre, T)                                                      \
    int Nombre##_Count() const { return int(FTramos[T].size()); }                                       \
    void Nombre##_Clear() { FTramos[T].clear(); }                                                       \
    PDatos_Vidrio_CosteTramo_Eto Nombre##_Get(int E) { return Datos_Vidrio_Tramos::Get(FTramos[T], E); } \
    PDatos_Vidrio_CosteTramo_Eto Nombre(int E) { return Nombre##_Get(E); }                              \
    int Nombre##_Add(double Desde, double Valor, bool EsPorcentaje)                                     \
    {                                                                                                   \
        return Datos_Vidrio_Tramos::Add(FTramos[T], Desde, Valor, EsPorcentaje);                        \
    }                                                                                                   \
    bool Nombre##_Edit(int Item, double Valor, bool EsPorcentaje)                                       \
    {                                                                                                   \
        return Datos_Vidrio_Tramos::Edit(FTramos[T], Item, Valor, EsPorcentaje);                        \
    }                                                                                                   \
    bool Nombre##_Delete(int Item) { return Datos_Vidrio_Tramos::Delete(FTramos[T], Item); }            \
    int Nombre##_Index(double Desde) const { return Datos_Vidrio_Tramos::Index(FTramos[T], Desde); }
    TALVEX_VIDRIO_TRAMOS(TALVEX_VIDRIO_TRAMO_OPERACIONES)
#undef TALVEX_VIDRIO_TRAMO_OPERACIONES

protected:
    void ClearTramos();
    bool TramosCaben() const;

    std::array<TDatos_Vidrio_CosteTramo_Etos, kVidrioTramos> FTramos;
};
