// Memo files alone: the header and free list, and the values of pointers
// taken from the input itself.
#include "xbase_common.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/SmtMemo.h"

TALVEX_FUZZ_TARGET(memo)
{
    using namespace xbase;
    const QString path = talvex_fuzz::scratchDir() + QStringLiteral("/M.SMT");
    const QByteArray input = talvex_fuzz::bytes(data, size);
    talvex_fuzz::writeBytes(path, input);
    try {
        SmtMemo m;
        m.open(path, false, false);
        for (qsizetype at = 0; at + 10 <= std::min<qsizetype>(input.size(), 600); at += 10) {
            try {
                (void)m.read(SmtPointer::decode(input.constData() + at));
            } catch (const talvex::EMessageAbort&) {
            }
        }
        const SmtPointer p = m.write(QByteArray(100, 'x'));
        m.release(p);
        m.close();
    } catch (const talvex::EMessageAbort&) {
    }
    return 0;
}
