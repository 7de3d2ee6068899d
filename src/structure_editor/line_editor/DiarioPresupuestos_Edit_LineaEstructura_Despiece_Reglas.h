#pragma once
// The cut-list item views' arithmetic and formula texts as pure functions:
// the three joins, the discount tail, the unit costs of profile, accessory,
// box and panel lines and the glass costing with its glazing bar.
#include <QString>
#include <QStringList>

namespace talvex {

struct TEstructuraDesPerfil;
struct TEstructuraDesAccesorio;
struct TEstructuraDesCajon;
struct TEstructuraDesPanel;

namespace DiarioPresupuestos_Edit_LineaEstructura_Despiece {

// Each part trimmed, the empty ones dropped, the rest joined with " + ".
QString UnePlano(const QStringList& Partes);
// As UnePlano; two or more parts left: the whole between "( " and " )".
QString UneGrupo(const QStringList& Partes);
// Two or more parts left: each between "( " and " )", joined with " + ".
QString UneTerminos(const QStringList& Partes);

// Amounts and measures in formula texts (3 decimals, whole values bare).
QString Cifra(double Valor);
// Percentages in formula texts (2 decimals, whole values bare).
QString Porcentaje(double Valor);
// " - 10 %dto. - 5 %dto.": each discount that is not zero, in order.
QString ColaDescuentos(double Dto1, double Dto2);

// The cost sections are shown only for a costed structure to a user who may
// see costs.
bool MuestraCostes(bool CalcPresupOk, bool VerCostes);

// A profile, accessory, box or panel line's costing.
struct TCosteLinea {
    double Bruto = 0;       // gross unit cost
    QString FormulaBruto;   // empty when the price or the measure is zero
    double Neto = 0;        // after both discounts
    QString FormulaNeto;    // empty when both discounts are zero
    double Unidades = 0;
    double Total = 0;
};
TCosteLinea CostePerfil(const TEstructuraDesPerfil& L);
TCosteLinea CosteAccesorio(const TEstructuraDesAccesorio& L);
TCosteLinea CosteCajon(const TEstructuraDesCajon& L);
TCosteLinea CostePanel(const TEstructuraDesPanel& L);

// The glass line's costing (every figure zero when not costed).
struct TCosteVidrio {
    double Perimetro = 0;   // P = 2 MH + 2 MV
    double Base = 0;        // B = RE × KG + PM2
    double CosteM2 = 0;     // CM2
    double CosteMl = 0;     // CML
    double CosteVid = 0;    // UV
    double CosteBar = 0;    // UB
    double Neto = 0;
    double Total = 0;
    QString TextoCosteM2, TextoCosteMl, TextoCosteUd, TextoBarro, TextoFinal;
};
TCosteVidrio CosteVidrio(const TEstructuraDesPanel& L, bool CalcPresupOk);

} // namespace DiarioPresupuestos_Edit_LineaEstructura_Despiece

} // namespace talvex
