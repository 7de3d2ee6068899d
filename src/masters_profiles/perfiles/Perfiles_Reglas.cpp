#include "masters_profiles/perfiles/Perfiles_Reglas.h"

#include "catalogue/Datos_Perfiles_Acabados.h"
#include "catalogue/Datos_Perfiles_Utilizaciones.h"
#include "foundation/General_NumberText.h"

namespace talvex::Perfiles {

using namespace Datos;

QStringList ColumnasAcabados(bool Costes)
{
    return {QStringLiteral("Acab ;  4; Left  ; ; True; True "),
            Costes ? QStringLiteral("Coste;  7; Left  ; ; True; False") : QStringLiteral("Coste;  7; Left  ; ; False; False")};
}

QStringList ColumnasUtilizaciones()
{
    return {QStringLiteral("Utilizacion; 16; Left  ; ; True; True "), QStringLiteral("Subu       ;  4; Left  ; ; True; False")};
}

QString CeldaAcabado(const TDatos_Perfil_Acabados_Item& a, int Columna)
{
    switch (Columna) {
    case 0: return a.Acabado;
    case 1: return General::Float_ToStrShort(0, 3, a.Coste);
    default: return {};
    }
}

QString CeldaUtilizacion(const TDatos_Perfil_Utilizaciones_Item& u, int Columna)
{
    switch (Columna) {
    case 0: return DatosPerfil_Utilizacion_Texto(u.Utilizacion, 0);
    case 1: return u.Subutilizacion;
    default: return {};
    }
}

TVisiblesAccesorio VisiblesAccesorio(TDatosPerfilAccesorio_TipoMaestro m)
{
    switch (m) {
    case dpatmUnion:
    case dpatmJunta:
    case dpatmTapa:
    case dpatmBisagra:
    case dpatmCierre:
    case dpatmTransmision:
    case dpatmKit: return {true, false};
    case dpatmTipoExtendido: return {false, true};
    default: return {};
    }
}

} // namespace talvex::Perfiles
