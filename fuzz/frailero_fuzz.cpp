// The parameters of an inner-shutter set (blob PARAMETROS of FRAILERO):
// whatever reads (or the cleared set of a refusal) is written, read back and
// written again to the same bytes; the writer refuses only what the reader
// would.
#include "blob_common.h"

#include "catalogue/parametros/Datos_Frailero.h"

TALVEX_FUZZ_TARGET(frailero)
{
    using talvex::TDatos_Frailero;
    return talvex_fuzz::roundTrip<TDatos_Frailero>(
        data, size, [](TDatos_Frailero& l, db::TField* f) { l.LoadFrom_BlobField(f); },
        [](const TDatos_Frailero& l, db::TField* f) { return l.SaveTo_BlobField(f); });
}
