/*
 * Forwards the program's standard questions, messages and file choices to the dialog functions,
 * and plugs the same dialogs into the UI hooks. Code that reports progress or asks for a retry
 * sees just the interfaces in UiHooks. Once Dialogs_InstallUiHooks has run, a request for progress
 * reaches the factory, which returns an object owning a working window, and retry requests end in
 * the same retry boxes that direct callers get.
 */
#include "controls/dialogs/General_Dialogs.h"

#include "controls/dialogs/DlgConfirmation.h"
#include "controls/dialogs/DlgFileOpen.h"
#include "controls/dialogs/DlgFileSave.h"
#include "controls/dialogs/DlgMessage.h"
#include "controls/dialogs/DlgMessageList.h"
#include "controls/dialogs/DlgRetry.h"
#include "controls/dialogs/DlgRetryCancel.h"
#include "controls/dialogs/DlgSelectOptionList.h"
#include "controls/dialogs/DlgSelectOptionsList.h"
#include "controls/dialogs/DlgWorking.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Exceptions.h"

namespace General {

bool Msg_Confirm(const QString& message) { return talvex::DlgConfirmation_Show(message); }
// The last argument of DlgMessage_Show and DlgMessageList_Show selects the kind of message: 0 for
// information, 1 for a warning, 2 for an error.
void Msg_Info(const QString& message) { talvex::DlgMessage_Show(message, 0); }
void Msg_Error(const QString& message) { talvex::DlgMessage_Show(message, 2); }
void Msg_WarningList(const QString& caption, const QStringList& lines)
{
    talvex::DlgMessageList_Show(caption, lines, 1);
}
void Msg_WarningList2(const QString& caption, const QStringList& lines) { Msg_WarningList(caption, lines); }

void Msg_ParamError(const QString& routineName, const QString& parameters)
{
    // The exception is built just for its text and never thrown, so the user reads the same
    // wording a raised EParamError would carry.
    talvex::DlgMessage_Show(talvex::EParamError(routineName, parameters).message(), 2);
}

bool Dialog_FileOpen(const QString& extensions, QString& folder, QString& fileName, bool canChangeFolder)
{
    return talvex::DlgFileOpen_Show(extensions, folder, fileName, canChangeFolder);
}

bool Dialog_FileSave(const QString& extensions, QString& folder, QString& fileName, bool canChangeFolder)
{
    return talvex::DlgFileSave_Show(extensions, folder, fileName, canChangeFolder);
}

void Dialog_Retry(const QString& caption, const QString& message, int secondsToAutoRetry)
{
    talvex::DlgRetry_Show(caption, message, secondsToAutoRetry);
}

bool Dialog_RetryCancel(const QString& caption, const QString& message, int secondsToAutoRetry)
{
    return talvex::DlgRetryCancel_Show(caption, message, secondsToAutoRetry);
}

bool Dialog_SelectOption(const QString& title, const QStringList& options, int& index)
{
    return talvex::DlgSelectOptionList_Show(title, options, index);
}

bool Dialog_SelectOptions(const QString& title, const QStringList& options, QVector<bool>& optionsSelected)
{
    return talvex::DlgSelectOptionsList_Show(title, options, optionsSelected);
}

namespace {

// The window is a member, so it opens with this object and keeps blocking input to the other
// windows for as long as the object lives.
class WorkingProgress : public talvex::Progress {
public:
    WorkingProgress(const QString& title, bool usePosition) : FWorking(title, usePosition) {}
    void SetPosition(int percent) override { FWorking.SetPosition(percent); }
    void SetText(const QString& text) override
    {
        // The base class gets the text too, not just the window; the text goes to the subtitle, so
        // the title given at opening stays.
        Progress::SetText(text);
        FWorking.SetSubTitle(text);
    }
    // Pending events run inside this call, so timers and repaints can execute in the middle of the
    // caller's operation.
    void KeepAlive() override { FWorking.ProcessEvents(); }

private:
    talvex::TDlgWorking FWorking;
};

class WorkingFactory : public talvex::UiHooks::ProgressFactory {
public:
    std::unique_ptr<talvex::Progress> Open(const QString& title, bool usePosition) override
    {
        // The caller owns the result and must release it when the operation ends.
        return std::make_unique<WorkingProgress>(title, usePosition);
    }
};

class DialogRetryAsker : public talvex::UiHooks::RetryAsker {
public:
    void Retry(const QString& caption, const QString& message, int seconds) override
    {
        Dialog_Retry(caption, message, seconds);
    }
    bool RetryCancel(const QString& caption, const QString& message, int seconds) override
    {
        return Dialog_RetryCancel(caption, message, seconds);
    }
};

} // namespace

void Dialogs_InstallUiHooks()
{
    // The hooks share ownership of these objects, so nothing here has to keep them alive.
    talvex::UiHooks::SetProgressFactory(std::make_shared<WorkingFactory>());
    talvex::UiHooks::SetRetryAsker(std::make_shared<DialogRetryAsker>());
}

} // namespace General
