#pragma once
// The cut-list calculation's point lookup on the all-profiles point set: the
// first point, in the set's order, of a profile, use, sub-use and case that
// meets the conditions of the junction being measured.
#include "catalogue/perfiles/Datos_Perfiles_Puntos.h"

#include <cstdint>

namespace talvex::BusquedaPuntos {

struct TCondiciones {
    QString Perfil;
    Datos::TDatosPerfil_Utilizacion Utilizacion = Datos::dpuUnknow;
    QString Subutilizacion;
    Datos::TDatosPerfilPunto_Caso Caso = Datos::dptcUnknow;
    Datos::TDatosPerfilPunto_SiCorte SiCorte = Datos::dptscUnknow;
    // Where the profile stands: bit v set for each TDatosPerfilPunto_SiLado v.
    std::uint32_t SiLados = 0;
    // The other article, for the cases that name one.
    QString OtroPerfil;
    Datos::TDatosPerfil_Utilizacion OtroUtilizacion = Datos::dpuUnknow;
    QString OtroSubutilizacion;
    // The other profile's series (the caller's look-up; empty when the case has no other use).
    QString OtraSerie;
};

inline std::uint32_t Lado(Datos::TDatosPerfilPunto_SiLado SiLado) { return std::uint32_t(1) << SiLado; }

// Does point P meet the conditions (already trimmed)?
bool Coincide(const TDatos_Perfil_Puntos_Item& P, const TCondiciones& C);

// Index of the first matching point, -1 when none. While the set is in key
// order the points of the profile, use, sub-use and case are found by binary
// search and only they are tried; otherwise the walk below runs.
int PrimerPunto(const TDatos_Perfiles_Puntos& Puntos, TCondiciones C);

// The walk from the first point in stored order, stopping without a match at
// the first point of a profile that sorts after the one sought.
int PrimerPuntoRecorrido(const TDatos_Perfiles_Puntos& Puntos, TCondiciones C);

} // namespace talvex::BusquedaPuntos
