// Supplier conditions (XML and the old binary lists): round trip.
#include "blob_common.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"

TALVEX_FUZZ_TARGET(condiciones)
{
    using talvex::TDatos_CondicionesProveedores;
    return talvex_fuzz::roundTrip<TDatos_CondicionesProveedores>(
        data, size, [](TDatos_CondicionesProveedores& o, db::TField* f) { o.LoadFrom_BlobField(f); },
        [](const TDatos_CondicionesProveedores& o, db::TField* f) { return o.SaveTo_BlobField(f); });
}
