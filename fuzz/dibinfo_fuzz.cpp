// Where a profile's section drawing is placed (blob DIBINFO of PERFILES):
// a placement that reads is written, read back and written again to the same
// bytes; the sizes read are within what the drawing layer takes.
#include "blob_common.h"

#include "store/Global_Carpetas.h"

#include <cstdlib>

namespace {

bool medida(double v) { return v >= 0 && v <= 1000; }

} // namespace

TALVEX_FUZZ_TARGET(dibinfo)
{
    using namespace talvex::Global;
    talvex_fuzz::BlobField campo(QStringLiteral("DIBINFO"));
    campo.Put(talvex_fuzz::bytes(data, size));
    TInfoDibujo leida;
    if (!InfoDibujo_Lee(leida, campo.Table()))
        return 0;
    for (double v : {leida.OriginalExtents.w, leida.OriginalExtents.h, leida.Rotated.w, leida.Rotated.h,
                     leida.VirtualExtents.w, leida.VirtualExtents.h})
        if (!medida(v))
            std::abort();
    const QByteArray escrita = campo.Save([&](db::TField*) { return InfoDibujo_Guarda(leida, campo.Table()); });
    TInfoDibujo otra;
    campo.Put(escrita);
    if (!InfoDibujo_Lee(otra, campo.Table()))
        std::abort();
    if (campo.Save([&](db::TField*) { return InfoDibujo_Guarda(otra, campo.Table()); }) != escrita)
        std::abort();
    return 0;
}
