// The RTF reader, and the writer on what it read: the document read back from
// its own output writes the same bytes again.
#include "gui_common.h"

#include "graphics/RtfText.h"

#include <QTextDocument>
#include <cstdlib>

TALVEX_FUZZ_TARGET(rtf)
{
    using namespace talvex;
    talvex_fuzz::ensureGuiApp();
    const QByteArray input = talvex_fuzz::bytes(data, size);
    (void)Rtf::IsRtf(input);
    (void)Rtf::PlainText(input);
    QTextDocument first;
    Rtf::Read(input, first);
    const QByteArray once = Rtf::Write(first);
    QTextDocument second;
    Rtf::Read(once, second);
    const QByteArray twice = Rtf::Write(second);
    if (second.toPlainText() != first.toPlainText() || twice != once)
        std::abort(); // what was written does not read back
    return 0;
}
