#include "masters_business/MastersBusiness.h"

#include "masters_business/Fichero_Paises.h"
#include "masters_common/Maestros.h"

namespace talvex::MastersBusiness {

void Instala()
{
    Maestros::Instala(Maestro_Paises());
    Maestros::Instala(Maestro_Reagrupamientos());
}

} // namespace talvex::MastersBusiness
