// A document's bar optimisation (XML and the old binary records): round trip.
#include "blob_common.h"

#include "documents/Datos_Optimizacion.h"

TALVEX_FUZZ_TARGET(optimizacion)
{
    using talvex::TDatos_Optimizacion;
    return talvex_fuzz::roundTrip<TDatos_Optimizacion>(
        data, size, [](TDatos_Optimizacion& o, db::TField* f) { o.LoadFrom_BlobField(f); },
        [](const TDatos_Optimizacion& o, db::TField* f) { return o.SaveTo_BlobField(f); });
}
