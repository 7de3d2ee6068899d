#pragma once
// Line amounts, manual amounts, discounts and document totals: the pricing
// steps of the recalculation around and after the trim and offers. Order:
//   per line, after its profit: ImporteLinea, then SumaLineaEnCabecera;
//   after ProrrateaDespunteYOfertas (Documento_DespunteOfertas.h):
//     ReajustaFijadasSinDtoOculto, CalculaDescuentos,
//     ReajustaFijadasConDtoOculto, CalculaTotales
//   (CalculaImportesYTotales runs these four in order).
//
// A fixed line (FFijado) keeps an amount typed by hand: the amount before
// discount (FTotImp) when its discount is visible or absent, the amount after
// discount (FTotImpCDto) when it is hidden; its category amounts are rescaled
// to add up to it. A not-calculated line (FNoCalcular) carries its kept
// amount in NoC. Every line ends with FTotImp - FTotDto = FTotImpCDto and the
// header's FTotImp holds every line's amount. Nothing is rounded until the
// last step, CalculaTotales, which keeps every amount and discount as the
// tables keep them and forms the header's from its lines' as stored.
#include <span>

namespace talvex {

class TDatos_DiarioCabecera;
class TDatos_DiarioLinea;

} // namespace talvex

namespace talvex::DiarioPresupuestos_Edit_Calcular {

// The line's FTotImp and FTotImpCDto from its 17 category amounts (PrP ..
// CoV) or its kept amount. A not-calculated line under a hidden discount
// kept only its amount after discount: its NoC amount becomes the amount
// before that discount, so the discount step brings it back to the kept
// amount and the line and header totals include it.
void ImporteLinea(const TDatos_DiarioCabecera& Cab, TDatos_DiarioLinea& Lin);
// Adds the line's 17 costs and amounts, its cost, NoC amount and amount into
// the header.
void SumaLineaEnCabecera(TDatos_DiarioCabecera& Cab, const TDatos_DiarioLinea& Lin);

// Fixed lines without a hidden discount: their category amounts rescaled to
// their fixed FTotImp, the header's categories following.
void ReajustaFijadasSinDtoOculto(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas);
// The discounts of the header's visible trim and offers and of every line,
// gathered into the header's hidden (FTotDtoO..) or visible (FTotDtoV..)
// families. Percentages outside 0..100 count as their nearest bound.
void CalculaDescuentos(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas);
// Fixed lines under a hidden discount: amounts and discounts rescaled so that
// their difference is the fixed amount after discount.
void ReajustaFijadasConDtoOculto(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas);
// The header's amount after discount and total with taxes. With a fixed
// document total (header FFijado, FTotImpCIva holding it) every amount and
// discount of the header and the lines is scaled to reach it. Then every
// amount and discount of the lines and the header is kept as the tables keep
// it (3 decimals), each line's amount less its discount its amount after
// discount, and the header's categories and totals are its lines' as stored
// plus its own share (the trim and offers no line took): the lines' stored
// amounts add up to the header's. Without a fixed total each line is rounded
// on its own; with one, each family is apportioned in thousandths among the
// lines so as to make up the base. A fixed or
// not-calculated line raises EMessageAbort "No puede poner un importe fijo
// para todo el presupuesto y al mismo tiempo un importe fijo a una linea"
// (the header and the lines before it already scaled).
void CalculaTotales(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas);

void CalculaImportesYTotales(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas);

// Every line's and the header's category amounts and discounts kept as the
// tables keep them (3 decimals), apportioned in thousandths so that each
// family adds up to its total as stored (GuardadasQueSuman); the totals stay
// as they are. A family that cannot make up its total stays as it is. Run
// last, before the document is stored.
void CategoriasComoSeGuardan(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas);

} // namespace talvex::DiarioPresupuestos_Edit_Calcular
