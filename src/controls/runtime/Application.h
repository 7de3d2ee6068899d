#pragma once
// The application object: no exception crosses Qt's event loop, and Qt's own
// texts (standard dialogs, message-box buttons) are in Spanish.
#include "platform/base/Guard.h"

#include <QApplication>

namespace talvex {

class TalvexApplication : public QApplication {
public:
    TalvexApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Installs Qt's Spanish translation (qtbase_es, from Debian's
// qt6-translations-l10n); False when it is not installed.  The application
// object calls it.
bool InstallQtSpanish(QCoreApplication& app);

// Shows reported messages in a message box (the program's reporter).  With
// no screen to show it on (the offscreen or minimal platform) nobody could
// answer the box: the message goes to standard error, after the program's name.
class MessageBoxReporter : public Reporter {
public:
    void report(const QString& message) override;
};

} // namespace talvex
