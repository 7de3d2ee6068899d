// Index files alone: root and tag headers, every page through the full
// walk, the check, and navigation both ways.
#include "xbase_common.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/NsxCursor.h"
#include "platform/xbase/NsxFile.h"

TALVEX_FUZZ_TARGET(index)
{
    using namespace xbase;
    const QString path = talvex_fuzz::scratchDir() + QStringLiteral("/I.NSX");
    talvex_fuzz::writeBytes(path, talvex_fuzz::bytes(data, size));
    try {
        auto f = NsxFile::open(path, true, false);
        for (int tag = 0; tag < f->tagCount(); ++tag) {
            try {
                (void)f->tagInfo(tag);
                (void)f->walk(tag);
                f->verify(tag);
            } catch (const talvex::EMessageAbort&) {
            }
            try {
                NsxCursor c(*f, tag);
                for (bool on = c.first(); on; on = c.next()) {
                }
                for (bool on = c.last(); on; on = c.prior()) {
                }
                c.seek(QByteArray("A"));
            } catch (const talvex::EMessageAbort&) {
            }
        }
    } catch (const talvex::EMessageAbort&) {
    }
    return 0;
}
