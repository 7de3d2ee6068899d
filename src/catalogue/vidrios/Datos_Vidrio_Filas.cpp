/*
 * Fills and posts one catalogue row, counting the attempt before touching the table so that a
 * failed write also moves the counter.
 */
#include "catalogue/vidrios/Datos_Vidrio_Filas.h"

#include "foundation/tablas/GeneralTable.h"
#include "platform/db/DataSet.h"

namespace Datos_Vidrio_Filas {

namespace {
int gGeneracionFilasVidrio = 0;
}

int Generacion() { return gGeneracionFilasVidrio; }
void Cambiada() { ++gGeneracionFilasVidrio; }

void GuardaFila(db::TDataSet* Tabla, bool Add, const QString& NombreTabla, const QString& Codigo,
                const std::function<void()>& Rellena)
{
    Cambiada();
    if (Add)
        Tabla->Append();
    else
        GeneralTable::Tabla_EditReintentando(Tabla, NombreTabla, Codigo);
    try {
        Rellena();
        Tabla->Post();
    } catch (...) {
        // A dataset already back in browse state has no pending row to cancel.
        if (Tabla->State() != db::dsBrowse)
            Tabla->Cancel();
        throw;
    }
}

} // namespace Datos_Vidrio_Filas
