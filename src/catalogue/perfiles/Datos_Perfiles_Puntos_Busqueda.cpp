/*
 * Finds the first junction point that fits the junction being measured. PrimerPunto either narrows
 * the set to one run by binary search or hands over to the plain walk of PrimerPuntoRecorrido.
 * Both trim their own copy of the conditions and let Coincide decide, so on a set in key order the
 * two paths give the same index.
 */
#include "catalogue/perfiles/Datos_Perfiles_Puntos_Busqueda.h"

#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_Arrays.h"

namespace talvex::BusquedaPuntos {

using namespace Datos;
using DatosPerfilComun::Compara3;
using DatosPerfilComun::Recorta;

namespace {

void recortaCondiciones(TCondiciones& C)
{
    C.Perfil = Recorta(C.Perfil);
    C.Subutilizacion = Recorta(C.Subutilizacion);
    C.OtroPerfil = Recorta(C.OtroPerfil);
    C.OtroSubutilizacion = Recorta(C.OtroSubutilizacion);
}

} // namespace

bool Coincide(const TDatos_Perfil_Puntos_Item& P, const TCondiciones& C)
{
    if (P.Perfil != C.Perfil || P.Utilizacion != C.Utilizacion || P.Subutilizacion != C.Subutilizacion ||
        P.Caso != C.Caso)
        return false;
    // A point whose cut is unknown or indifferent fits whatever cut is sought; a definite one has
    // to be equal.
    if (P.SiCorte != C.SiCorte && P.SiCorte != dptscUnknow && P.SiCorte != dptscIndiferente)
        return false;
    // SiLados can hold several sides at once: a point side numbered 3 tests mask 8, so conditions
    // with mask 10 (sides 1 and 3) accept it.
    if (P.SiLado != dptslUnknow && P.SiLado != dptslIndiferente && !(C.SiLados & Lado(P.SiLado)))
        return false;
    if (DatosPerfilPunto_Caso_UsaOtroUtilizacion(C.Caso) &&
        (P.OtroUtilizacion != C.OtroUtilizacion ||
         (P.OtroSubutilizacionSi && P.OtroSubutilizacionCual != C.OtroSubutilizacion)))
        return false;
    // One hit is enough, in the codes or in the series; OtrosTodos makes both lists irrelevant.
    if (DatosPerfilPunto_Caso_UsaOtros(C.Caso) && !P.OtrosTodos &&
        !General::StrArray_Contains(P.OtrosCodigos, C.OtroPerfil) &&
        !General::StrArray_Contains(P.OtrosSeries, C.OtraSerie))
        return false;
    return true;
}

int PrimerPuntoRecorrido(const TDatos_Perfiles_Puntos& Puntos, TCondiciones C)
{
    recortaCondiciones(C);
    for (int i = 0; i < Puntos.ItemsCount(); ++i) {
        const auto& p = *Puntos.Items(i);
        if (Compara3(p.Perfil, C.Perfil) > 0)
            return -1;
        if (Coincide(p, C))
            return i;
    }
    return -1;
}

int PrimerPunto(const TDatos_Perfiles_Puntos& Puntos, TCondiciones C)
{
    const auto& conjunto = Puntos.Conjunto();
    if (!conjunto.Ordenado || conjunto.Lineal)
        return PrimerPuntoRecorrido(Puntos, C);
    recortaCondiciones(C);
    // In key order every point the walk could take lies in this run, and the
    // walk meets them in this order.
    auto delCaso = [&C](const TDatos_Perfil_Puntos_Item& p) {
        // These comparisons must follow the leading parts of the set's sort key, in the same
        // order, or the binary search would land on the wrong run.
        if (const int c = Compara3(p.Perfil, C.Perfil))
            return c;
        if (const int c = DatosPerfilComun::ComparaGrupo(p, C))
            return c;
        return Compara3(p.Caso, C.Caso);
    };
    const int desde = conjunto.First(delCaso);
    const int hasta = conjunto.RunEnd(desde, delCaso);
    // A negative desde means there is no run, and the loop ends before a point is read.
    for (int i = desde; i >= 0 && i < hasta; ++i)
        if (Coincide(*Puntos.Items(i), C))
            return i;
    return -1;
}

} // namespace talvex::BusquedaPuntos
