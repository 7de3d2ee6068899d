// The glazing-bead table (blob DATOS of TABJUNQU): whatever reads (or the
// empty table of a refusal) is written, read back and written again to the
// same bytes; the writer refuses only what the reader would.  A table read
// keeps within what can be stored when its rows are worked out again from its
// parameters.
#include "blob_common.h"

#include "catalogue/junquillos/Datos_TablasJunquillos.h"

#include <cstdlib>

TALVEX_FUZZ_TARGET(junquillos)
{
    using talvex::TDatos_TablaJunquillos;
    talvex_fuzz::roundTrip<TDatos_TablaJunquillos>(
        data, size, [](TDatos_TablaJunquillos& t, db::TField* f) { t.LoadFrom_BlobField(f); },
        [](const TDatos_TablaJunquillos& t, db::TField* f) { return t.SaveTo_BlobField(f); });
    talvex_fuzz::BlobField campo;
    TDatos_TablaJunquillos tabla;
    if (!tabla.LoadFrom_BlobField(campo.Put(talvex_fuzz::bytes(data, size))))
        return 0;
    tabla.Items_Calc();
    if (!tabla.PuedeGuardarse().isEmpty())
        std::abort();
    return 0;
}
