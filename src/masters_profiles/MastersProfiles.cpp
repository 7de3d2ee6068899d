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
    Global::SetAbrirPerfilYSusUtilizaciones(&Fichero_PerfilYSusUtilizaciones::Abrir);
    Global::SetAbrirPerfilesDeUtilizacion(&Fichero_PerfilesDeUtilizacion::Abrir);
}

} // namespace talvex::MastersProfiles
