/*
 * Tests whether a string can name an entry inside a folder, without looking at the disk.
 */
#include "platform/base/FileNames.h"

namespace talvex {

bool isNameInFolder(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Both separators are refused on any platform.
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

} // namespace talvex
