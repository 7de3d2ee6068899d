#include "masters_profiles/MastersProfiles.h"

#include "masters_common/Maestros.h"
#include "masters_profiles/Fichero_Acabados.h"
#include "masters_profiles/Fichero_Cajones.h"

namespace talvex::MastersProfiles {

void Instala()
{
    Maestros::Instala(Maestro_Cajones());
    Maestros::Instala(Maestro_Acabados());
}

} // namespace talvex::MastersProfiles
