#pragma once
// The demo catalogue: a small but complete workshop's data, written into a
// new data folder through the program's own model writers, so that a fresh
// installation has something to design, calculate and price with.
//
// Everything is deterministic: two folders written from scratch hold equal
// tables (no clock, no random numbers, no machine-dependent text).
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

class TData;

namespace GeneralApollo {
class TApolloTable2;
}

namespace talvex::Demo {

// The suppliers every part refers to, numbered as the supplier master numbers
// them (nine digits).  "000000001" marks the catalogue delivered with the
// program, whose accessories cannot be changed: the demo's own start at 2.
inline const QString kProveedorPerfiles = QStringLiteral("000000002");   // aluminium profiles, accessories
inline const QString kProveedorVidrios = QStringLiteral("000000003");    // glass
inline const QString kProveedorHerrajes = QStringLiteral("000000004");   // hardware, boxes, panels
// The VAT type and payment term the masters and the configuration start with.
inline const QString kIvaGeneral = QStringLiteral("G21");
inline const QString kFormaPagoContado = QStringLiteral("CON");

// Fills a data folder whose tables were just created (PrimerInicio) with the
// demo data; Data must be this folder's data module.  The tables are opened
// and closed again.  Raises on any failure (the folder is then incomplete).
void Llena(TData& data);

// The parts, in the order Llena runs them (each needs the tables open).
void LlenaMaestros(TData& data);     // VAT, payment terms, suppliers, customers, operators, concepts
void LlenaCatalogo(TData& data);     // series, finishes, profiles, glass, panels, boxes, slats, accessories
void LlenaEstructuras(TData& data);  // the catalogue structures, calculated and costed

// Appends one row with the given fields and refreshes the read-only twin so
// that lookups see the row.
using TCampos = std::initializer_list<std::pair<const char*, QVariant>>;
void Alta(GeneralApollo::TApolloTable2& tabla, TCampos campos);

} // namespace talvex::Demo
