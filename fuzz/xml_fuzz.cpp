// The XML reader, and the writer on what it read: a document read back from
// its own output has the same keys.
#include "FuzzTarget.h"

#include "foundation/formatos/FileXml.h"

#include <cstdlib>

TALVEX_FUZZ_TARGET(xml)
{
    using namespace talvex;
    TFileXml x;
    x.LoadFrom_Bytes(talvex_fuzz::bytes(data, size));
    QByteArray once;
    x.SaveTo_Bytes(once);
    TFileXml y;
    y.SetTextFormat(x.TextFormat());
    y.LoadFrom_Bytes(once);
    QByteArray twice;
    y.SaveTo_Bytes(twice);
    if (y.KeysCount() != x.KeysCount() || twice != once)
        std::abort(); // what was written does not read back
    return 0;
}
