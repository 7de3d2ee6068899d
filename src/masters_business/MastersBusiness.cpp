#include "masters_business/MastersBusiness.h"

#include "masters_business/Fichero_Clientes.h"
#include "masters_business/Fichero_FormasPago.h"
#include "masters_business/Fichero_Paises.h"
#include "masters_business/Fichero_Proveedores.h"
#include "masters_business/vidrios/Fichero_Vidrios.h"
#include "masters_business/vidrios/Fichero_VidriosFam.h"
#include "masters_common/Maestros.h"

namespace talvex::MastersBusiness {

void Instala()
{
    Maestros::Instala(Maestro_Paises());
    Maestros::Instala(Maestro_Reagrupamientos());
    Maestros::Instala(Maestro_FormasPago());
    Maestros::Instala(Maestro_TiposIva());
    Maestros::Instala(Maestro_Proveedores());
    Maestros::Instala(Maestro_Clientes());
    Maestros::Instala(Maestro_Vidrios());
    Maestros::Instala(Maestro_VidriosFam());
}

} // namespace talvex::MastersBusiness
