// The case-group operations of the point view.
#include "catalogue/perfiles/Datos_Perfiles_Puntos.h"

namespace talvex {

using namespace Datos;

namespace {

// The end of the case group's run that starts at Desde (or Desde when it is none).
template <class Items>
int finGrupoDeCaso(const Items& items, int desde, TDatosPerfil_Utilizacion uso, const QString& sub,
                   TDatosPerfilPunto_Caso caso, TDatosPerfil_Utilizacion otroUso, bool otroSi,
                   const QString& otroCual)
{
    // Perfil is not compared, because the view holds a single profile. The result is one past the
    // last matching point: a group at 4, 5 and 6 searched from 4 gives 7, while a first point of
    // another group gives back desde itself.
    int i = desde;
    while (i < int(items.size())) {
        const auto& p = items[size_t(i)];
        if (p.Utilizacion != uso || p.Subutilizacion != sub || p.Caso != caso || p.OtroUtilizacion != otroUso ||
            p.OtroSubutilizacionSi != otroSi || p.OtroSubutilizacionCual != otroCual)
            break;
        ++i;
    }
    return i;
}

} // namespace

int TDatos_Perfil_Puntos::IndexOfFirstItem(TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                                           TDatosPerfilPunto_Caso Caso, TDatosPerfil_Utilizacion OtroUtilizacion,
                                           bool OtroSubutilizacionSi, const QString& OtroSubutilizacionCual) const
{
    // The points of a use and sub-use are contiguous and sorted by case group.
    const int desde = IndexOfFirstItem(Utilizacion, Subutilizacion);
    if (desde < 0)
        return -1;
    // The stored texts are compared exactly, so the arguments are trimmed once before the loop.
    const QString sub = DatosPerfilComun::Recorta(Subutilizacion);
    const QString cual = DatosPerfilComun::Recorta(OtroSubutilizacionCual);
    for (int i = desde; i < ItemsCount(); ++i) {
        const Item& p = FItems[size_t(i)];
        // Given the contiguous order, no point after this one can belong to the use and sub-use.
        if (p.Utilizacion != Utilizacion || p.Subutilizacion != sub)
            break;
        // A result above i means the point at i belongs to the group. As i climbs from the start
        // of the use and sub-use, the first such i is also where the group's run starts.
        if (finGrupoDeCaso(FItems, i, Utilizacion, sub, Caso, OtroUtilizacion, OtroSubutilizacionSi, cual) > i)
            return i;
    }
    return -1;
}

bool TDatos_Perfil_Puntos::DeleteItems(TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                                       TDatosPerfilPunto_Caso Caso, TDatosPerfil_Utilizacion OtroUtilizacion,
                                       bool OtroSubutilizacionSi, const QString& OtroSubutilizacionCual)
{
    const int desde = IndexOfFirstItem(Utilizacion, Subutilizacion, Caso, OtroUtilizacion, OtroSubutilizacionSi,
                                       OtroSubutilizacionCual);
    if (desde < 0)
        return false;
    // The search above trimmed only its own copies, so the texts are trimmed again for the exact
    // comparison.
    const int hasta = finGrupoDeCaso(FItems, desde, Utilizacion, DatosPerfilComun::Recorta(Subutilizacion), Caso,
                                     OtroUtilizacion, OtroSubutilizacionSi,
                                     DatosPerfilComun::Recorta(OtroSubutilizacionCual));
    // The range is half open and holds at least the point found: desde 4 and hasta 7 remove three
    // points. Indices from desde on that a caller still holds no longer fit.
    FItems.erase(FItems.begin() + desde, FItems.begin() + hasta);
    return true;
}

} // namespace talvex
