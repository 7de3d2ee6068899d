#pragma once
// The application object: no exception crosses Qt's event loop, and Qt's own
// texts (standard dialogs, message-box buttons) are in Spanish.
#include "platform/base/Guard.h"

#include <QApplication>
#include <QStringList>

class QTranslator;

namespace talvex {

class TalvexApplication : public QApplication {
public:
    TalvexApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Installs Qt's Spanish translation (qtbase_es), from the first of
// QtSpanishFolders that holds it; False when none does.  The application
// object calls it.
bool InstallQtSpanish(QCoreApplication& app);
// Where qtbase_es is looked for: Qt's own translations folder (Debian's
// qt6-translations-l10n, made for the Qt library that runs), then the copy
// an install puts beside the program (ProgramFolder/../share/talvex/translations).
QStringList QtSpanishFolders(const QString& ProgramFolder);
// Loads qtbase_es from the first of Folders that holds it into Translator;
// the folder used, empty when none.
QString LoadQtSpanish(QTranslator& Translator, const QStringList& Folders);

// Shows reported messages in a message box (the program's reporter).  With
// no screen to show it on (the offscreen or minimal platform) nobody could
// answer the box: the message goes to standard error, after the program's name.
class MessageBoxReporter : public Reporter {
public:
    void report(const QString& message) override;
};

} // namespace talvex
