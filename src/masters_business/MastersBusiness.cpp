/*
 * Registers twelve masters with Maestros::Instala, one call each, and gives Global the dialog it
 * uses to let the user pick from a list of options.
 */
#include "masters_business/MastersBusiness.h"

#include "controls/dialogs/General_Dialogs.h"
#include "masters_business/Fichero_Clientes.h"
#include "masters_business/Fichero_Conceptos.h"
#include "masters_business/Fichero_FormasPago.h"
#include "masters_business/Fichero_Paises.h"
#include "masters_business/Fichero_Proveedores.h"
#include "masters_business/articulos/Fichero_Accesorios.h"
#include "masters_business/articulos/Fichero_MaterialesLibres.h"
#include "masters_business/vidrios/Fichero_Vidrios.h"
#include "masters_business/vidrios/Fichero_VidriosFam.h"
#include "masters_common/Maestros.h"
#include "store/Global_Lookups.h"

namespace talvex::MastersBusiness {

// Has to run before a chooser looks for one of these masters. A new master needs its own call
// here.
void Instala()
{
    // Articles, concepts and operators, and the list of finishes proposed to
    // a new article.
    Maestros::Instala(Maestro_Accesorios());
    Maestros::Instala(Maestro_MaterialesLibres());
    Maestros::Instala(Maestro_Conceptos());
    Maestros::Instala(Maestro_Operarios());
    // Global receives the dialog as a function, so it can open it without depending on the
    // controls. The lambda captures nothing and can outlive this call; the picks come back through
    // Seleccion, and the dialog's result is passed on unchanged.
    Global::SetSeleccionaOpciones([](const QString& Titulo, const QStringList& Opciones, QList<bool>& Seleccion) {
        return General::Dialog_SelectOptions(Titulo, Opciones, Seleccion);
    });

    Maestros::Instala(Maestro_Paises());
    Maestros::Instala(Maestro_Reagrupamientos());
    Maestros::Instala(Maestro_FormasPago());
    Maestros::Instala(Maestro_TiposIva());
    Maestros::Instala(Maestro_Proveedores());
    Maestros::Instala(Maestro_Clientes());
    Maestros::Instala(Maestro_Vidrios());
    Maestros::Instala(Maestro_VidriosFam());
}

} // namespace talvex::MastersBusiness
