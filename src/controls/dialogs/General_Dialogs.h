#pragma once
// The routines through which the program talks to the user with its
// standard dialogs.
#include <QString>
#include <QStringList>
#include <QVector>

namespace General {

bool Msg_Confirm(const QString& message);
void Msg_Info(const QString& message);
void Msg_Error(const QString& message);
void Msg_WarningList(const QString& caption, const QStringList& lines);
void Msg_WarningList2(const QString& caption, const QStringList& lines);
// Shows the parameter-error text instead of raising it.
void Msg_ParamError(const QString& routineName, const QString& parameters);
bool Dialog_FileOpen(const QString& extensions, QString& folder, QString& fileName, bool canChangeFolder);
bool Dialog_FileSave(const QString& extensions, QString& folder, QString& fileName, bool canChangeFolder);
void Dialog_Retry(const QString& caption, const QString& message, int secondsToAutoRetry);
bool Dialog_RetryCancel(const QString& caption, const QString& message, int secondsToAutoRetry);
bool Dialog_SelectOption(const QString& title, const QStringList& options, int& index);
bool Dialog_SelectOptions(const QString& title, const QStringList& options, QVector<bool>& optionsSelected);

// Installs the retry boxes and the progress window as the implementations
// the table layer calls (start-up).
void Dialogs_InstallUiHooks();

} // namespace General
