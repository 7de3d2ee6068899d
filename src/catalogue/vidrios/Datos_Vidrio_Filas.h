#pragma once
// Writing the rows of VIDRIOS and VIDRIOSFAM: one routine that fills and posts
// a row and cancels it on any failure, shared by the glass and the family.
#include <QString>

#include <functional>

namespace db {
class TDataSet;
}

namespace Datos_Vidrio_Filas {

// Appends a row (Add) or puts the current one in edit (waiting on a locked
// record through the retry box), runs Rellena and posts.  Any failure cancels
// the row and goes on to the caller.
void GuardaFila(db::TDataSet* Tabla, bool Add, const QString& NombreTabla, const QString& Codigo,
                const std::function<void()>& Rellena);

// Counts the rows written (or attempted) since start-up; what keeps parsed
// glass records checks it to drop them after any change. Whatever else
// changes or deletes a row of VIDRIOS calls Cambiada.
int Generacion();
void Cambiada();

} // namespace Datos_Vidrio_Filas
