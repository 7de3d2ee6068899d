#pragma once
// Trim and accessory offers of a document: the two costs that belong to no
// single line. The recalculation charges them on the header as four
// categories (hidden and visible trim DpO/DpV, hidden and visible offers
// OfO/OfV) and spreads the hidden ones over the lines in proportion to their
// costs; the visible ones stay on the header. Called right after the line
// costing, in this order:
//   1. DespunteExcesivo (after TDatos_Optimizacion::Calc, on its Barras()):
//      the warning list;
//   2. CargaDespunteYOfertas: the four categories on the header;
//   3. ProrrateaDespunteYOfertas: the hidden shares into the lines.
#include <QStringList>

#include <span>

namespace talvex {

class TDatos_DiarioCabecera;
class TDatos_DiarioLinea;
class TDatos_Ofertas;
class TDatos_Optimizacion;
struct TDatos_Optimizacion_Barra;

} // namespace talvex

namespace talvex::DiarioPresupuestos_Edit_Calcular {

// While the trim is charged as a fixed percentage: the bars whose real trim
// exceeds both that percentage and PtjBarraExcesiva (DPTOPTEXC), as texts
// "Perfil Acabado, N barras con W%", without repeats. Empty when the share
// of such bars is not above PtjAviso (DPTOPTEXTO) percent of all the bars,
// or when the trim is charged any other way.
// Barras: the optimisation's bars after its Calc.
QStringList DespunteExcesivo(const TDatos_DiarioCabecera& Cab, std::span<const TDatos_Optimizacion_Barra> Barras,
                             double PtjBarraExcesiva, double PtjAviso);

// The trim and offer costs and amounts of the header (its four categories)
// added to its totals. CosteDptOptimizacion is the optimisation's trim cost
// (used when the trim is charged by optimisation), CosteAhorroOfertas the
// offers' cost difference (used when offers are calculated). The header's
// FTotCosPrP and FTotCosPer must already hold the lines' costs.
void CargaDespunteYOfertas(TDatos_DiarioCabecera& Cab, double CosteDptOptimizacion, double CosteAhorroOfertas);
void CargaDespunteYOfertas(TDatos_DiarioCabecera& Cab, const TDatos_Optimizacion& Optimizacion,
                           const TDatos_Ofertas& Ofertas);

// Spreads the header's hidden trim and hidden offers over the structure and
// materials lines that are calculated, in proportion to their costs. The
// header keeps the whole values in its categories; a fixed line's share does
// not change what the customer pays.
void ProrrateaDespunteYOfertas(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas);

} // namespace talvex::DiarioPresupuestos_Edit_Calcular
