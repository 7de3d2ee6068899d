#pragma once
// What the slat-set and inner-shutter forms show, as pure functions: the
// values of a set by their number, the cells of the accessory grids, the
// profile rows that show only with a code.  The counts and lines come from
// the set read, never from a count stored in the blob.
#include "foundation/general/General_Types.h"

#include <QString>
#include <QStringList>

#include <array>

namespace talvex {

class TDatos_Lamas;
struct TDatos_Lamas_Accesorio;
struct TDatos_Frailero_Accesorio;

namespace Parametros {

// The item of a combo filled with the values from 1 for a stored value:
// value − 1; none (−1) for 0 or less.
int ItemDeValor(int Valor);
// A profile row shows its name, finish, cuts and sizes only with a code.
bool FilaVisible(const QString& Codigo);
// Whether an accessory's row form opens: the sets are shown, never written,
// so only to show an accessory the set has (an edit or add, whose values
// would go nowhere, is refused before anything shows).
bool AccesorioAbre(General::TRecordEditMode Modo, bool HayAccesorio);

// ---- Slat sets ----

enum TLamas_Tipo { lvt_Entero, lvt_Codigo, lvt_Acabado, lvt_Corte };
// One of the 26 values of a set: its number, its control and what it holds.
struct TLamas_Valor {
    int Numero;
    const char* Control;
    TLamas_Tipo Tipo;
};
extern const std::array<TLamas_Valor, 26> kLamas_Valores;

// What the control of value Numero (1 to 26) shows: a whole number grouped
// and empty for 0, or a code, as Texto; a finish or a cut as the combo's
// Item.  Nothing for another number.
struct TLamas_Muestra {
    QString Texto;
    int Item = -1;
    bool operator==(const TLamas_Muestra&) const = default;
};
TLamas_Muestra Lamas_Valor(const TDatos_Lamas& Datos, int Numero);

// The accessory grid: its columns (caption; width; alignment; font;
// visible; read-only) and its cells.
const QStringList& Lamas_Columnas();
QString Lamas_Celda(const TDatos_Lamas_Accesorio& Accesorio, int Columna);
// The position's item of the row form's combo ("Lama", "Horizontal",
// "Vertical"), −1 for another value.
int Lamas_ItemPosicion(int Posicion);

// ---- Inner shutters ----

const QStringList& Fraileros_Columnas();
QString Fraileros_Celda(const TDatos_Frailero_Accesorio& Accesorio, int Columna);

} // namespace Parametros
} // namespace talvex
