#pragma once
// The two layouts of the supplier order on TmpCabeceras_FR and TmpLineas_FR:
// A4 portrait; the page header (company, the supplier's window, title, page,
// the box of order number, date, remarks and document number); per class a
// heading (once) and its column titles (on every page it continues on);
// the rows with the text under them; and at the foot of the last page the
// amounts (valued layout) and the journal's message.  The valued layout
// shows costs, discounts and amounts; the plain one quantities and metres.
// Captions are texts of set 26; colours the report's variables.
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Pagina.h"

#include <span>

namespace db {
class TDataSet;
}
namespace report {
class TReport;
}

namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor {

// The columns of class Tipo ("1" .. "6") in a layout, left to right; empty
// for another class.
std::span<const DiarioPresupuestos_Impreso_Interno_Pagina::TColumna> Columnas(const QString& Tipo, bool Valorado);

// The height of the company's logo beside its name and address: 60 with the
// name, 84 with the address alone, else 180.
double AltoLogotipo(bool Nombre, bool Direccion);

// The layout into Report (empty), valued or plain.  It reads the variables
// TamanyoLogotipo and the colours, and the function TextoGrupoDe.
void Disenya(report::TReport& Report, db::TDataSet& Cabeceras, db::TDataSet& Lineas, bool Valorado);

} // namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor
