/*
 * Gives callers one shared temporary folder, removed at normal process exit.
 */
#include "FuzzTarget.h"

#include <QTemporaryDir>

namespace talvex_fuzz {

QString scratchDir()
{
    static QTemporaryDir dir;
    return dir.path();
}

} // namespace talvex_fuzz
