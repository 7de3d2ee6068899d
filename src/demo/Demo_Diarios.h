#pragma once
// Example journal documents for the demo customers: quotes, orders, delivery
// notes and invoices, written through the document records, with the chain's
// counts and states as passing them on leaves them.  Their structure lines
// carry the demo catalogue's structures at the catalogue's measures and every
// quote, order and delivery note is calculated as "Calcular" leaves it, so
// that calculating one again gives what it shows.  Used by the tests and the
// pictures of the journal forms; not part of the demo folder itself.
#include <QString>

class TData;

namespace talvex {
class TDatos_DiarioLinea;
}

namespace talvex::Demo {

// Numbers of the example documents (quotes P, orders A, delivery notes D,
// invoices F).
inline const QString kPresupuestoServido = QStringLiteral("2026/00001");   // ordered whole (served)
inline const QString kPresupuestoPendiente = QStringLiteral("2026/00002"); // 1 of 3 ordered; version 1 not valid
inline const QString kPresupuestoNoPendiente = QStringLiteral("2026/00003");
inline const QString kPresupuestoSinCalcular = QStringLiteral("2026/00004");
inline const QString kPresupuestoFijado = QStringLiteral("2026/00005");     // another user's, its total fixed
inline const QString kPedidoServido = QStringLiteral("2026/00001");         // from quote 1, delivered whole
inline const QString kPedidoPendiente = QStringLiteral("2026/00002");       // from quote 2
inline const QString kAlbaranFacturado = QStringLiteral("2026/00001");      // from order 1, invoiced
inline const QString kAlbaranPendiente = QStringLiteral("2026/00002");
inline const QString kFacturaPagada = QStringLiteral("2026/00001");         // from delivery note 1, part paid
inline const QString kFacturaSobrepagada = QStringLiteral("2026/00002");    // paid above its total

// The fixed total (VAT included) of quote kPresupuestoFijado.
constexpr double kTotalFijado = 360;

// Writes the documents into the open journal tables of a demo folder and
// calculates them. The catalogue models are loaded for the calculation when
// the program has not loaded them, and freed again.
void LlenaDiarios(TData& data);

// A structure line of the catalogue structure Codigo as the line editor
// loads it: the structure, description, series, measures, glass and hours,
// every finish white. Raises naming the code when it is missing or does not
// read.
void LineaDeCatalogo(TData& data, TDatos_DiarioLinea& Linea, const QString& Codigo);

} // namespace talvex::Demo
