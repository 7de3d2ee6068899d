// The old quote blob (DATOSPRESU of the oldest journal lines, read by the
// data upgrade) with the structure it costs.  Input: the structure blob, then
// the quote blob after "\0PRE\0".  A structure read with its costing is stored
// and read back to the same bytes, as the upgrade stores it; a costing read
// only in part is never valid.
#include "FuzzTarget.h"

#include "structure/Estructura.h"

#include <cstdlib>

TALVEX_FUZZ_TARGET(presupuesto)
{
    using namespace talvex;
    const QByteArray input = talvex_fuzz::bytes(data, size);
    const qsizetype corte = input.indexOf(QByteArray("\0PRE\0", 5));
    const QByteArray estructura = corte < 0 ? input : input.left(corte);
    const QByteArray presup = corte < 0 ? QByteArray() : input.mid(corte + 5);
    TEstructura leida;
    if (!leida.LoadFromBytesOld(estructura, presup, false, false))
        return 0;
    if (!leida.CalcPresupOk() && leida.DesPerfiles().PresupOk())
        std::abort();
    const QByteArray escrita = leida.SaveToBytes();
    TEstructura otra;
    if (!otra.LoadFromBytes(escrita, false, false) || otra.SaveToBytes() != escrita)
        std::abort();
    return 0;
}
