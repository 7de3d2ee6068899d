/*
 * Runs the two queries between profiles and uses, and decides the captions and cell look of the
 * forms that show them. Both queries walk the loaded use items in order, drop those that fail the
 * use, opening or side filter, and add display names and the profile's state to the rest. The
 * query by use also drops unavailable profiles and marks those of the series asked for. Aspecto
 * later turns that state and mark into colours and font style.
 */
#include "masters_profiles/Utilizaciones_Consultas.h"

#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "store/Global_Direcciones.h"
#include "store/Global_Lookups.h"

#include <QHash>

namespace talvex::ConsultasUtilizaciones {

using namespace Datos;
namespace DP = Datos_Perfil;
using DatosPerfilComun::Recorta;

namespace {

// Sub-use names read once per list: a few sub-uses serve many rows.
class TNombresSubutilizacion {
public:
    // Looks the name up on the first request for a code and answers from the hash afterwards; an
    // empty name is kept too, so it is not looked up again. The reference may stop being valid at
    // the next insertion, so callers copy it at once, as the push_back calls below do.
    const QString& Nombre(const QString& Codigo)
    {
        auto it = FNombres.constFind(Codigo);
        if (it == FNombres.constEnd()) {
            QString nombre;
            Global::Subutili_Nombre(Codigo, nombre);
            it = FNombres.insert(Codigo, nombre);
        }
        return it.value();
    }

private:
    QHash<QString, QString> FNombres;
};

} // namespace

// An item passes when both its opening and its side do. Each of them passes if the item is
// indifferent to it, if the set asked for is empty, or if the set contains the item's value. An
// item tied to one opening thus fails against a set holding only another, even when its side
// matches.
bool PasaFiltro(TDatosPerfil_Utilizacion_SiApertura SiApertura, TDatosPerfil_Utilizacion_SiLado SiLado,
                const TDatosPerfil_Utilizacion_SiAperturas& SoloSiAperturas,
                const TDatosPerfil_Utilizacion_SiLados& SoloSiLados)
{
    const bool apertura = SiApertura == dpusaIndiferente || SoloSiAperturas.Empty() || SoloSiAperturas.Contains(SiApertura);
    const bool lado = SiLado == dpuslIndiferente || SoloSiLados.Empty() || SoloSiLados.Contains(SiLado);
    return apertura && lado;
}

std::vector<TFichero_PerfilYSusUtilizaciones_Dato>
UtilizacionesDePerfil(const QString& Perfil, TDatosPerfil_Utilizacion SoloUtilizacion,
                      const TDatosPerfil_Utilizacion_SiAperturas& SoloSiAperturas,
                      const TDatosPerfil_Utilizacion_SiLados& SoloSiLados)
{
    std::vector<TFichero_PerfilYSusUtilizaciones_Dato> r;
    const QString perfil = Recorta(Perfil);
    // The profile open in the profile form is read from the form's view.
    TDatos_Perfil_Utilizaciones propia;
    const TDatos_Perfil_Utilizaciones* vista = DP::DatosPerfilUtilizaciones;
    if (!vista || vista->Perfil() != perfil) {
        // The profile is set before loading, so that propia takes its items out of the full set.
        // It is declared outside the block because vista points to it through the loop.
        propia.SetPerfil(perfil);
        propia.LoadFromFullset(DP::DatosPerfilesUtilizaciones);
        vista = &propia;
    }
    // All rows share the profile's state, so it is read once. It does not filter: the uses of an
    // unavailable profile are listed too.
    const TDatosArticulo_Estado estado = Global::Perfil_Estado(perfil);
    TNombresSubutilizacion nombres;
    for (int i = 0; i < vista->ItemsCount(); ++i) {
        const TDatos_Perfil_Utilizaciones_Item& it = *vista->Items(i);
        if (SoloUtilizacion != dpuUnknow && it.Utilizacion != SoloUtilizacion)
            continue;
        if (!PasaFiltro(it.SiApertura, it.SiLado, SoloSiAperturas, SoloSiLados))
            continue;
        r.push_back({it.Utilizacion, it.Subutilizacion, DatosPerfil_Utilizacion_Texto(it.Utilizacion, 0),
                     nombres.Nombre(it.Subutilizacion), estado});
    }
    return r;
}

// Being out of stock still counts as available. Any other state than these two fails even with Ok
// true, and Ok false rules out both.
bool Disponible(TDatosArticulo_Estado Estado, bool Ok)
{
    return (Estado == daeSinStock || Estado == daeOk) && Ok;
}

std::vector<TFichero_PerfilesDeUtilizacion_Dato>
PerfilesDeUtilizacion(TDatosPerfil_Utilizacion SoloUtilizacion, const TDatosPerfil_Utilizacion_SiAperturas& SoloSiAperturas,
                      const TDatosPerfil_Utilizacion_SiLados& SoloSiLados, const QString& SoloSerie, bool Filtrado,
                      int* PrimeraMismaSerie)
{
    std::vector<TFichero_PerfilesDeUtilizacion_Dato> r;
    int primera = -1;
    const QString serie = Recorta(SoloSerie);
    const bool conSerie = !serie.isEmpty();
    TNombresSubutilizacion nombres;
    const TDatos_Perfiles_Utilizaciones* set = DP::DatosPerfilesUtilizaciones;
    // A null set gives an empty list, with -1 as the first row of the series.
    for (int i = 0; set && i < set->ItemsCount(); ++i) {
        const TDatos_Perfil_Utilizaciones_Item& it = *set->Items(i);
        if (SoloUtilizacion != dpuUnknow && it.Utilizacion != SoloUtilizacion)
            continue;
        if (!PasaFiltro(it.SiApertura, it.SiLado, SoloSiAperturas, SoloSiLados))
            continue;
        // False for all rows when no series is asked for, which also leaves Filtrado without
        // effect.
        const bool misma = conSerie && Recorta(Global::Perfil_Serie(it.Perfil)) == serie;
        if (Filtrado && conSerie && !misma)
            continue;
        const TDatosArticulo_Estado estado = Global::Perfil_Estado(it.Perfil);
        if (!Disponible(estado, Global::Perfil_Ok(it.Perfil)))
            continue;
        // Taken before the push_back, so the size is the index this row will get: after two kept
        // rows of other series it is 2. It comes after every filter, so dropped rows do not count.
        if (misma && primera < 0)
            primera = int(r.size());
        r.push_back({it.Perfil, it.Subutilizacion, Global::Perfil_Nombre(it.Perfil), nombres.Nombre(it.Subutilizacion),
                     estado, misma});
    }
    // The caller may pass null when it has no need of the position.
    if (PrimeraMismaSerie)
        *PrimeraMismaSerie = primera;
    return r;
}

QString CaptionUtilizacionesDePerfil(const QString& Perfil, TDatosPerfil_Utilizacion SoloUtilizacion)
{
    QString c = QStringLiteral("Consulta de utilizaciones del perfil ") + Perfil;
    if (SoloUtilizacion != dpuUnknow)
        c += QStringLiteral(" con utilizacion ") + DatosPerfil_Utilizacion_Texto(SoloUtilizacion, 0);
    return c;
}

QString CaptionPerfilesDeUtilizacion(TDatosPerfil_Utilizacion SoloUtilizacion, const QString& SoloSerie, bool Filtrado)
{
    QString c = QStringLiteral("Consulta de perfiles con utilización ") + DatosPerfil_Utilizacion_Texto(SoloUtilizacion, 0);
    // The series is named only while it really limits the list, the same condition that the query
    // applies.
    if (Filtrado && !Recorta(SoloSerie).isEmpty())
        c += QStringLiteral(" de la serie ") + Recorta(SoloSerie);
    return c;
}

TAspecto Aspecto(TDatosArticulo_Estado Estado, bool MismaSerie, bool Seleccionado)
{
    TAspecto a;
    Global::TFontStyles estilo = 0;
    // The state gives the font colour and a set of style bits, of which only strike-out is used
    // here; bold comes from the series mark alone.
    Global::Articulo_ColorEstadoFijo(Estado, Seleccionado, a.Fuente, estilo);
    a.Tachado = estilo & Global::fsStrikeOut;
    if (MismaSerie) {
        a.Negrita = true;
        a.Fondo = Seleccionado ? kFondoMismaSerieSeleccionada : kFondoMismaSerie;
    }
    return a;
}

} // namespace talvex::ConsultasUtilizaciones
