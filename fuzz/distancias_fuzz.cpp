// The table of glass and panel distances (document in the blob DISTVIDPAN of
// CONFIGUR): whatever reads (or the empty table of a refusal) is written, read
// back and written again to the same bytes.  Each row's profile filter, text
// from the blob, is applied to a few codes: the distance found is a row's or
// none.
#include "blob_common.h"

#include "catalogue/vidrios/Datos_DistanciasVidrios.h"

#include <cstdlib>

TALVEX_FUZZ_TARGET(distancias)
{
    using talvex::TDatos_DistanciasVidrios;
    talvex_fuzz::roundTrip<TDatos_DistanciasVidrios>(
        data, size, [](TDatos_DistanciasVidrios& d, db::TField* f) { d.LoadFrom_BlobField(f); },
        [](const TDatos_DistanciasVidrios& d, db::TField* f) { return d.SaveTo_BlobField(f); });
    talvex_fuzz::BlobField campo;
    TDatos_DistanciasVidrios tabla;
    tabla.LoadFrom_BlobField(campo.Put(talvex_fuzz::bytes(data, size)));
    QStringList codigos{QString(), QStringLiteral("A"), QStringLiteral("PERFIL-60"), QStringLiteral("ZZZZZZZZZZZZZ")};
    for (int i = 0; i < tabla.Items_Count() && i < 4; ++i)
        codigos << tabla.Items_Get(i)->Perfiles.left(13);
    for (const QString& codigo : codigos)
        for (bool vidrio : {true, false}) {
            const int d = tabla.GetDistancia(codigo, vidrio, 0);
            bool deUnaFila = d == 0;
            for (int i = 0; i < tabla.Items_Count() && !deUnaFila; ++i)
                deUnaFila = d == (vidrio ? tabla.Items_Get(i)->VidrioInc : tabla.Items_Get(i)->PanelInc);
            if (!deUnaFila)
                std::abort();
        }
    return 0;
}
