#include "catalogue/Inicio_Catalogo.h"

#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "foundation/tablas/GeneralApollo.h"

namespace talvex::Global {

bool CargarModelosCatalogo()
{
    // Unreadable profile parts are reported by the model itself and kept as stored.
    if (!Datos_Perfil::Inicia())
        return false;
    const QStringList ilegibles = DatosTablasJunquillos->Load();
    if (!ilegibles.isEmpty())
        GeneralApollo::MostrarError(QStringLiteral("No se han podido leer las tablas de junquillos: ") +
                                    ilegibles.join(QStringLiteral(", ")) +
                                    QStringLiteral(".\r\nSe usarán vacías."));
    return true;
}

void CargarDistanciasConfiguracion(db::TField* Campo)
{
    // An empty table is a new folder's normal state: the calculation warns of
    // it where it matters. A damaged one is told at once.
    const QString aviso = DatosDistanciasVidrios_Lee(Campo);
    if (DatosDistanciasVidrios->Lectura() == ddvlIlegible)
        GeneralApollo::MostrarError(aviso);
}

void DescargarModelosCatalogo()
{
    Datos_Perfil::Termina();
}

} // namespace talvex::Global
