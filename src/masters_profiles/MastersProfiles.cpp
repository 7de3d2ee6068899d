/*
 * Connects the profile masters and the two use queries to the rest of the program at start-up.
 * Instala registers each master's description with Maestros and hands the store two functions,
 * through which it can open the query forms.
 */
#include "masters_profiles/MastersProfiles.h"

#include "masters_common/Maestros.h"
#include "masters_profiles/Fichero_Acabados.h"
#include "masters_profiles/Fichero_Barrotillos.h"
#include "masters_profiles/Fichero_Cajones.h"
#include "masters_profiles/Fichero_Paneles.h"
#include "masters_profiles/Fichero_PerfilYSusUtilizaciones.h"
#include "masters_profiles/Fichero_PerfilesDeUtilizacion.h"
#include "masters_profiles/Fichero_Series.h"
#include "masters_profiles/Fichero_Subutilizaciones.h"
#include "masters_profiles/junquillos/Fichero_TablasJunquillos.h"
#include "masters_profiles/parametros/Fichero_Fraileros.h"
#include "masters_profiles/parametros/Fichero_Lamas.h"
#include "masters_profiles/perfiles/Fichero_Perfiles.h"
#include "store/Global_Lookups.h"

namespace talvex::MastersProfiles {

void Instala()
{
    Maestros::Instala(Maestro_Cajones());
    Maestros::Instala(Maestro_Acabados());
    Maestros::Instala(Maestro_Paneles());
    Maestros::Instala(Maestro_Barrotillos());
    Maestros::Instala(Maestro_Series());
    Maestros::Instala(Maestro_Subutilizaciones());
    Maestros::Instala(Maestro_Lamas());
    Maestros::Instala(Maestro_Fraileros());
    Maestros::Instala(Maestro_TablasJunquillos());
    Maestros::Instala(Maestro_Perfiles());
    // The store receives the plain addresses of the two Abrir functions, so their parameter lists
    // must stay equal to the ones its setters declare; a parameter added in a form has to be added
    // there too.
    Global::SetAbrirPerfilYSusUtilizaciones(&Fichero_PerfilYSusUtilizaciones::Abrir);
    Global::SetAbrirPerfilesDeUtilizacion(&Fichero_PerfilesDeUtilizacion::Abrir);
}

} // namespace talvex::MastersProfiles
