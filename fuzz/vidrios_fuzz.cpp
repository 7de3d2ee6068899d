// The records of a glass and of a glass family (blob DATOS of VIDRIOS and
// VIDRIOSFAM; versions 1 to 3), each input read as both: whatever reads (or
// the cleared record of a refusal) is written, read back and written again to
// the same bytes.  A record that reads can always be written: the writer
// refuses only what the reader would.
#include "blob_common.h"

#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"

namespace {

template <class Registro> void comprueba(const uint8_t* data, size_t size)
{
    talvex_fuzz::roundTrip<Registro>(
        data, size, [](Registro& r, db::TField* f) { r.LoadFrom_BlobField(f); },
        [](Registro& r, db::TField* f) { return r.SaveTo_BlobField(f); });
}

} // namespace

TALVEX_FUZZ_TARGET(vidrios)
{
    comprueba<TDatos_VidrioVid>(data, size);
    comprueba<TDatos_VidrioFam>(data, size);
    return 0;
}
