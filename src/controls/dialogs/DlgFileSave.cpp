#include "controls/dialogs/DlgFileSave.h"

#include "foundation/general/General_Paths.h"

namespace talvex {

bool DlgFileSave_Show(const QString& extensions, QString& folder, QString& fileName, bool canChangeFolder)
{
    return Dlg_Run([&] {
        // Nothing is shown for a missing folder that may not be changed.
        if (!canChangeFolder && !General::Folder_Exists(folder.trimmed()))
            return false;
        auto form = Form_Create<TDlgFileSave_Form>(Dlg_Owner());
        return DlgFile_RunForm(*form, extensions, folder, fileName, canChangeFolder);
    });
}

} // namespace talvex
