/*
 * Runs the shared file dialog, DlgFile_Run, with its first argument false for opening.
 */
#include "controls/DlgFileOpen.h"

namespace talvex {

bool DlgFileOpen_Show(const QString& extensions, QString& folder, QString& fileName, bool canChangeFolder)
{
    return DlgFile_Run(false, extensions, folder, fileName, canChangeFolder);
}

} // namespace talvex
