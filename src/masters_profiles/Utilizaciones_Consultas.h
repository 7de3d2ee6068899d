#pragma once
// The rows of the two profile use queries and their look, read from the
// profile model without widgets: the uses of one profile
// (Fichero_PerfilYSusUtilizaciones) and the profiles of one use
// (Fichero_PerfilesDeUtilizacion).
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"

#include <QString>
#include <vector>

namespace talvex {

// A row of the uses of a profile.
struct TFichero_PerfilYSusUtilizaciones_Dato {
    Datos::TDatosPerfil_Utilizacion Utilizacion = Datos::dpuUnknow;
    QString Subutilizacion;
    QString UtilizacionStr;       // the use's text
    QString SubutilizacionStr;    // the sub-use's name
    Datos::TDatosArticulo_Estado Estado = Datos::daeUnknow;   // the profile's
};

// A row of the profiles of a use.
struct TFichero_PerfilesDeUtilizacion_Dato {
    QString Perfil;
    QString Subutilizacion;
    QString PerfilStr;            // the profile's name
    QString SubutilizacionStr;
    Datos::TDatosArticulo_Estado Estado = Datos::daeUnknow;
    bool MismaSerie = false;      // the profile belongs to the series asked for
};

namespace ConsultasUtilizaciones {

// A use passes the openings and sides asked for when it allows any
// ("Indiferente"), when none is asked for, or when its own is asked for.
bool PasaFiltro(Datos::TDatosPerfil_Utilizacion_SiApertura SiApertura, Datos::TDatosPerfil_Utilizacion_SiLado SiLado,
                const Datos::TDatosPerfil_Utilizacion_SiAperturas& SoloSiAperturas,
                const Datos::TDatosPerfil_Utilizacion_SiLados& SoloSiLados);

// The uses of Perfil in their order: only those of SoloUtilizacion
// (dpuUnknow: any) that pass the filter.  A profile open in the profile form
// is read from its view, any other from the all-profiles set.
std::vector<TFichero_PerfilYSusUtilizaciones_Dato>
UtilizacionesDePerfil(const QString& Perfil, Datos::TDatosPerfil_Utilizacion SoloUtilizacion,
                      const Datos::TDatosPerfil_Utilizacion_SiAperturas& SoloSiAperturas,
                      const Datos::TDatosPerfil_Utilizacion_SiLados& SoloSiLados);

// Whether a profile may be offered for a use: in state "Sin stock" or "Ok",
// with its OK flag set.
bool Disponible(Datos::TDatosArticulo_Estado Estado, bool Ok);

// The available profiles having the use (in the all-profiles set's order),
// passing the filter; with Filtrado and a series given, only that series'.
// PrimeraMismaSerie: the first row of the series, -1 when none.
std::vector<TFichero_PerfilesDeUtilizacion_Dato>
PerfilesDeUtilizacion(Datos::TDatosPerfil_Utilizacion SoloUtilizacion,
                      const Datos::TDatosPerfil_Utilizacion_SiAperturas& SoloSiAperturas,
                      const Datos::TDatosPerfil_Utilizacion_SiLados& SoloSiLados, const QString& SoloSerie,
                      bool Filtrado, int* PrimeraMismaSerie = nullptr);

QString CaptionUtilizacionesDePerfil(const QString& Perfil, Datos::TDatosPerfil_Utilizacion SoloUtilizacion);
QString CaptionPerfilesDeUtilizacion(Datos::TDatosPerfil_Utilizacion SoloUtilizacion, const QString& SoloSerie,
                                     bool Filtrado);

// How a row is drawn: the font colour of its state (-1: the grid's own),
// bold on pale green (green when selected) for the series asked for, struck
// out for a profile that is gone.  Colours are Windows colours ($00BBGGRR).
struct TAspecto {
    qint32 Fuente = -1;
    qint32 Fondo = -1;
    bool Negrita = false;
    bool Tachado = false;
    bool operator==(const TAspecto&) const = default;
};
constexpr qint32 kFondoMismaSerie = 0x00EBFFEA;
constexpr qint32 kFondoMismaSerieSeleccionada = 0x00068000;
TAspecto Aspecto(Datos::TDatosArticulo_Estado Estado, bool MismaSerie, bool Seleccionado);

} // namespace ConsultasUtilizaciones

} // namespace talvex
