/*
 * Answers read-only queries on a profile code from four global pointers: a view and a full set for
 * the basic data, and the same pair for the uses. The basic getters pass through basicoDePerfil
 * with a lambda that picks one field; the use getters pass through usoDePerfil and read one member
 * of the item found. The yes/no queries search the view and the set themselves. Each pointer is
 * tested before use, so a query made while the model is not there gives the unknown answer.
 */
#include "catalogue/perfiles/Global_Perfiles.h"

#include "catalogue/perfiles/Datos_Perfil.h"

namespace talvex::Global {

using namespace Datos_Perfil;
using DatosPerfilComun::Recorta;
using DatosPerfilComun::EnBlanco;

namespace {

// The basic data of a code: the open profile's view, else the set's item.
// False when the code is blank or unknown.
template <class F> auto basicoDePerfil(const QString& Perfil, F campo) -> decltype(campo(TDatos_Perfil_Basicos_Item{}))
{
    using R = decltype(campo(TDatos_Perfil_Basicos_Item{}));
    // R is the type the picker returns, so R{} is an empty string, 0, false or the enum's zero
    // value, depending on the field asked for.
    if (EnBlanco(Perfil))
        return R{};
    const QString p = Recorta(Perfil);
    // The view must be tried first: the set may hold an older copy of the same profile, and a
    // profile just being created may not be in it yet.
    if (DatosPerfilBasicos && p == DatosPerfilBasicos->Perfil())
        return campo(DatosPerfilBasicos->Valores());
    // The index is not tested here; a code that is not in the set is caught by the null test on
    // the item.
    if (DatosPerfilesBasicos)
        if (const TDatos_Perfil_Basicos_Item* it = DatosPerfilesBasicos->Items(DatosPerfilesBasicos->IndexOfItem(p)))
            return campo(*it);
    return R{};
}

// The use item of a code: only the open profile's view for that profile,
// else the set's.
const TDatos_Perfil_Utilizaciones_Item* usoDePerfil(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                                            const QString& Subutilizacion)
{
    if (EnBlanco(Perfil))
        return nullptr;
    const QString p = Recorta(Perfil);
    // For the open profile this answer is final. A use missing from the view gives null here even
    // when the set still holds it.
    if (DatosPerfilUtilizaciones && p == DatosPerfilUtilizaciones->Perfil())
        return DatosPerfilUtilizaciones->Items(DatosPerfilUtilizaciones->ItemIndex(Utilizacion, Subutilizacion));
    if (DatosPerfilesUtilizaciones)
        return DatosPerfilesUtilizaciones->Items(DatosPerfilesUtilizaciones->ItemIndex(p, Utilizacion, Subutilizacion));
    return nullptr;
}

} // namespace

bool Perfil_Existe(const QString& Perfil)
{
    // The length is taken before trimming, so 13 characters pass, while 13 characters and a
    // trailing blank count as 14 and are refused.
    if (EnBlanco(Perfil) || Perfil.size() >= 14)
        return false;
    const QString p = Recorta(Perfil);
    // Matching the open view is enough, so a profile not yet in the set already exists for
    // callers.
    if (DatosPerfilBasicos && p == DatosPerfilBasicos->Perfil())
        return true;
    return DatosPerfilesBasicos && DatosPerfilesBasicos->IndexOfItem(p) >= 0;
}

// The lambda returns by value, so the caller gets its own string and not a reference into the view
// or the set.
QString Perfil_Nombre(const QString& P) { return basicoDePerfil(P, [](const auto& i) { return i.Nombre; }); }
QString Perfil_Serie(const QString& P) { return basicoDePerfil(P, [](const auto& i) { return i.Serie; }); }
Datos::TDatosArticulo_Estado Perfil_Estado(const QString& P)
{
    return basicoDePerfil(P, [](const auto& i) { return i.Estado; });
}
bool Perfil_Ok(const QString& P) { return basicoDePerfil(P, [](const auto& i) { return i.Ok; }); }
double Perfil_DibAlto(const QString& P) { return basicoDePerfil(P, [](const auto& i) { return i.DibAlto; }); }
double Perfil_DibAncho(const QString& P) { return basicoDePerfil(P, [](const auto& i) { return i.DibAncho; }); }
QString Perfil_TablaJunquillos(const QString& P)
{
    return basicoDePerfil(P, [](const auto& i) { return i.TablaJunquillos; });
}

bool Perfil_TieneUtilizacion(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                             const QString& Subutilizacion)
{
    // A sub-use may have at most 4 characters. An empty one is let through and looked up as a key
    // of its own.
    if (EnBlanco(Perfil) || Utilizacion == Datos::dpuUnknow || Perfil.size() >= 14 || Subutilizacion.size() >= 5)
        return false;
    const QString p = Recorta(Perfil);
    // Unlike usoDePerfil, only a hit in the view ends the search; a miss goes on to the set.
    if (DatosPerfilUtilizaciones && p == DatosPerfilUtilizaciones->Perfil() &&
        DatosPerfilUtilizaciones->ItemIndex(Utilizacion, Subutilizacion) >= 0)
        return true;
    return DatosPerfilesUtilizaciones && DatosPerfilesUtilizaciones->ItemIndex(p, Utilizacion, Subutilizacion) >= 0;
}

bool Perfil_TieneUtilizacionAlguna(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion)
{
    if (EnBlanco(Perfil) || Utilizacion == Datos::dpuUnknow || Perfil.size() >= 14)
        return false;
    const QString p = Recorta(Perfil);
    // ItemIndexFirst looks by use alone, so one row with that use is enough, whatever its sub-use.
    if (DatosPerfilUtilizaciones && p == DatosPerfilUtilizaciones->Perfil() &&
        DatosPerfilUtilizaciones->ItemIndexFirst(Utilizacion) >= 0)
        return true;
    return DatosPerfilesUtilizaciones && DatosPerfilesUtilizaciones->ItemIndexFirst(p, Utilizacion) >= 0;
}

Datos::TDatosPerfil_Giro Perfil_UtilizacionGiro(const QString& P, Datos::TDatosPerfil_Utilizacion U, const QString& S)
{
    // The item belongs to the view or the set, so the member is read at once and the pointer is
    // not kept.
    const auto* it = usoDePerfil(P, U, S);
    return it ? it->Giro : Datos::dpgUnknow;
}

Datos::TDatosPerfil_TipoAcabado Perfil_UtilizacionTipoAcabado(const QString& P, Datos::TDatosPerfil_Utilizacion U,
                                                              const QString& S)
{
    const auto* it = usoDePerfil(P, U, S);
    return it ? it->TipoAcabado : Datos::dptaUnknow;
}

Datos::TDatosPerfil_Utilizacion_SiApertura Perfil_UtilizacionSiApertura(const QString& P,
                                                                        Datos::TDatosPerfil_Utilizacion U,
                                                                        const QString& S)
{
    const auto* it = usoDePerfil(P, U, S);
    return it ? it->SiApertura : Datos::dpusaUnknow;
}

Datos::TDatosPerfil_Utilizacion_SiLado Perfil_UtilizacionSiLado(const QString& P, Datos::TDatosPerfil_Utilizacion U,
                                                                const QString& S)
{
    const auto* it = usoDePerfil(P, U, S);
    return it ? it->SiLado : Datos::dpuslUnknow;
}

Datos::TDatosPerfil_Utilizacion_Cortes Perfil_UtilizacionCortes(const QString& P, Datos::TDatosPerfil_Utilizacion U,
                                                                const QString& S)
{
    const auto* it = usoDePerfil(P, U, S);
    return it ? it->Cortes : Datos::dpuc_Unknow;
}

} // namespace talvex::Global
