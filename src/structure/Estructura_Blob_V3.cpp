// Entry point of the reader of versions 3 and 5, whose model predates the
// module layer. Until the conversions to the current model are in place such
// a blob is refused as too old, so that it is never half converted.
#include "foundation/General_Abort.h"
#include "structure/Estructura.h"
#include "structure/Estructura_Blob.h"

namespace talvex {

void TEstructura::LoadFromFileBinaryV3(TFileBinary& File, bool Loadeds, int Version)
{
    (void)File;
    (void)Loadeds;
    (void)Version;
    General::AbortMsg(EstructuraBlob::MensajeFormatoAntiguo());
}

} // namespace talvex
