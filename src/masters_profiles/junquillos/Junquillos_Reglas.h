#pragma once
// What the glazing-bead table's record form and its row dialogs show, as
// pure functions: the six lists in the order of their grids, their columns
// and cells, two codes joined, and the lines a row dialog accepts.  Counts
// and lines come from the table read, never from a count in its blob.
#include "foundation/enums/Enums_Structure.h"
#include "foundation/general/General_Types.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace talvex {

class TDatos_TablaJunquillos;

namespace Junquillos {

// The lists of a table, numbered as their grids (1 to 6) and row dialogs.
enum TLista {
    tjl_JuntasInternas = 1,
    tjl_RectosDeClipar,
    tjl_CurvosDeClipar,
    tjl_CurvosDeGrapa,
    tjl_Reductores,
    tjl_Elementos,
};
constexpr int kListas = 6;

int Cuantas(const TDatos_TablaJunquillos& Tabla, TLista Lista);

// A grid's columns as the draw grid reads them (caption; width; alignment;
// font; visible; read-only).
const QStringList& Columnas(TLista Lista);

// The name of a profile or of an accessory by its code (empty when unknown).
using TNombre = std::function<QString(const QString& Codigo)>;
// The text of a cell; empty for a line outside the list or another column.
QString Celda(const TDatos_TablaJunquillos& Tabla, TLista Lista, int Linea, int Columna, const TNombre& NombrePerfil,
              const TNombre& NombreAccesorio);

// Whether a row dialog opens: a table, a line of its list for Show and
// Edit, and only Show for the elements (computed, never typed).
bool EntradaValida(TLista Lista, General::TRecordEditMode Modo, const TDatos_TablaJunquillos* Tabla, int Linea);

} // namespace Junquillos
} // namespace talvex
