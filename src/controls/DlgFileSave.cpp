/*
 * Runs the shared file dialog, DlgFile_Run, with its first argument true for saving.
 */
#include "controls/DlgFileSave.h"

namespace talvex {

bool DlgFileSave_Show(const QString& extensions, QString& folder, QString& fileName, bool canChangeFolder)
{
    return DlgFile_Run(true, extensions, folder, fileName, canChangeFolder);
}

} // namespace talvex
