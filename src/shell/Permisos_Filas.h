#pragma once
// The rows of the permission editor: 256 rows in a fixed order, each with its
// permission number (-1 for a heading) and its indentation; row r shows text
// 1001 + r of language set 112.
#include <QString>
#include <QVector>

#include <array>

namespace talvex {

struct TPermisoFila {
    int Numero;   // -1: a heading without a number
    int Nivel;    // indentation 0..3
};
constexpr int kFilasPermisos = 256;
const std::array<TPermisoFila, kFilasPermisos>& Permisos_Filas();

// The row's text, indented by its level.
QString Permisos_TextoFila(int Fila);
// The check of each row for a user's PERMISOS text: a row with number N is
// checked when character N + 1 is "S"; row 228 copies 7 when the text has no
// character 229; headings are unchecked.
QVector<bool> Permisos_Marcas(const QString& Permisos);
// The PERMISOS text of the rows' checks: 256 characters, "S" or "N" at
// number + 1 of each numbered row in row order, blank (denied) where no row
// has the number.
QString Permisos_Texto(const QVector<bool>& Marcas);

} // namespace talvex
