/*
 * Creates the retry form in its variant with a cancel button and leaves the running to the shared
 * DlgRetry_RunForm.
 */
#include "controls/dialogs/DlgRetryCancel.h"

namespace talvex {

bool DlgRetryCancel_Show(const QString& caption, const QString& message, int secondsToAutoRetry)
{
    return Dlg_Run([&] {
        auto form = Form_Create<TDlgRetryCancel_Form>(Dlg_Owner());
        return DlgRetry_RunForm(*form, caption, message, secondsToAutoRetry);
    });
}

} // namespace talvex
