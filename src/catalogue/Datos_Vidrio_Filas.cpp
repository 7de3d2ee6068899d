/*
 * Writes one table row: opens it for append or edit, lets a callback fill it, then posts it.
 */
#include "catalogue/Datos_Vidrio_Filas.h"

#include "foundation/GeneralTable.h"
#include "platform/db/DataSet.h"

namespace Datos_Vidrio_Filas {

void GuardaFila(db::TDataSet* Tabla, bool Add, const QString& NombreTabla, const QString& Codigo,
                const std::function<void()>& Rellena)
{
    if (Add)
        Tabla->Append();
    else
        GeneralTable::Tabla_EditReintentando(Tabla, NombreTabla, Codigo);
    try {
        Rellena();
        Tabla->Post();
    } catch (...) {
        // A row still open is cancelled before the error goes on to the caller.
        if (Tabla->State() != db::dsBrowse)
            Tabla->Cancel();
        throw;
    }
}

} // namespace Datos_Vidrio_Filas
