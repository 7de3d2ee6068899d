// A line's hidden concepts (XML and the old binary records): round trip.
#include "blob_common.h"

#include "documents/Documento_Conceptos.h"

TALVEX_FUZZ_TARGET(conceptos)
{
    using talvex::TDatos_Conceptos;
    return talvex_fuzz::roundTrip<TDatos_Conceptos>(
        data, size, [](TDatos_Conceptos& o, db::TField* f) { o.LoadFrom_BlobField(f); },
        [](const TDatos_Conceptos& o, db::TField* f) { return o.SaveTo_BlobField(f); });
}
