// A line's extra materials (XML and the old binary records): round trip.
#include "blob_common.h"

#include "documents/Documento_Materiales.h"

TALVEX_FUZZ_TARGET(materiales)
{
    using talvex::TDatos_MaterialesExtra;
    return talvex_fuzz::roundTrip<TDatos_MaterialesExtra>(
        data, size,
        [](TDatos_MaterialesExtra& o, db::TField* f) {
            o.SetLoadDescripciones(false); // no master tables here
            o.LoadFrom_BlobField(f);
        },
        [](const TDatos_MaterialesExtra& o, db::TField* f) { return o.SaveTo_BlobField(f); });
}
