// INI files in text and binary form.
#include "FuzzTarget.h"

#include "foundation/formatos/FileIni.h"

TALVEX_FUZZ_TARGET(ini)
{
    using namespace talvex;
    const QByteArray input = talvex_fuzz::bytes(data, size);
    TFileIni text;
    text.LoadFrom_Bytes(input, false);
    // A separate object, so nothing from the text reading carries over.
    TFileIni binary;
    binary.LoadFrom_Bytes(input, true);
    QByteArray out;
    // Writes whatever the binary reading left; the bytes are not compared.
    binary.SaveTo_Bytes(out, true);
    return 0;
}
