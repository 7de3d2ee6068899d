// The structure blob reader: every input ends in a structure or a refusal,
// and a structure read is stored and read back to the same bytes.
#include "FuzzTarget.h"

#include "structure/Estructura.h"

#include <cstdlib>

TALVEX_FUZZ_TARGET(structure)
{
    using namespace talvex;
    TEstructura leida;
    if (!leida.LoadFromBytes(talvex_fuzz::bytes(data, size), false, false))
        return 0;
    const QByteArray escrita = leida.SaveToBytes();
    TEstructura otra;
    if (!otra.LoadFromBytes(escrita, false, false) || otra.SaveToBytes() != escrita)
        std::abort();
    return 0;
}
