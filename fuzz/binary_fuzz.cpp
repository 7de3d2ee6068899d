// The binary stream's typed readers, in an order the input chooses.
#include "FuzzTarget.h"

#include "foundation/formatos/FileBinary.h"
#include "platform/base/Exceptions.h"

TALVEX_FUZZ_TARGET(binary)
{
    using namespace talvex;
    // Byte 0 steers the run and is not part of the stream, so it must exist.
    if (size < 1)
        return 0;
    TFileBinary f;
    f.LoadFrom_Bytes(talvex_fuzz::bytes(data + 1, size - 1), 0);
    f.SetMaxLenStr(data[0] & 1 ? 16 : 0);
    try {
        QString s;
        QByteArray block;
        bool ok = false;
        // The cap of 200 ends the loop even when a reader consumes nothing.
        for (int step = 0; step < 200 && !f.ReadedAll(); ++step) {
            // Byte 0 picks the first reader and the rest follow in rotation: 4 gives cases 4, 5,
            // 0, 1.
            switch ((data[0] + step) % 6) {
            case 0: f.Read_String(s); break;
            case 1: f.Read_Memory(block, ok); break;
            case 2: f.Read_CharsLine(s); break;
            case 3: f.Read_Chars(s, step); break;
            case 4: { long double e; f.Read_Extended(e); break; }
            case 5: { qint32 v; f.Read_Longint(v); break; }
            }
        }
    } catch (const EAbort&) {
    }
    return 0;
}
