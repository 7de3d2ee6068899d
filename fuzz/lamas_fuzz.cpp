// The parameters of a slat set (blob PARAMETROS of LAMAS): whatever reads (or
// the cleared set of a refusal) is written, read back and written again to the
// same bytes; the writer refuses only what the reader would.
#include "blob_common.h"

#include "catalogue/parametros/Datos_Lamas.h"

TALVEX_FUZZ_TARGET(lamas)
{
    using talvex::TDatos_Lamas;
    return talvex_fuzz::roundTrip<TDatos_Lamas>(
        data, size, [](TDatos_Lamas& l, db::TField* f) { l.LoadFrom_BlobField(f); },
        [](const TDatos_Lamas& l, db::TField* f) { return l.SaveTo_BlobField(f); });
}
