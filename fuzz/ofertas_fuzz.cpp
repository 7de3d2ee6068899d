// A document's accessory offers (XML and the old binary record): round trip.
#include "blob_common.h"

#include "documents/Documento_Ofertas.h"

TALVEX_FUZZ_TARGET(ofertas)
{
    using talvex::TDatos_Ofertas;
    return talvex_fuzz::roundTrip<TDatos_Ofertas>(
        data, size, [](TDatos_Ofertas& o, db::TField* f) { o.LoadFrom_BlobField(f); },
        [](const TDatos_Ofertas& o, db::TField* f) { return o.SaveTo_BlobField(f); });
}
