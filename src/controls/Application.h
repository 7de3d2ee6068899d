#pragma once
// The application object: no exception crosses Qt's event loop.
#include "platform/base/Guard.h"

#include <QApplication>

namespace talvex {

class TalvexApplication : public QApplication {
public:
    TalvexApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows reported messages in a message box (the program's reporter).
class MessageBoxReporter : public Reporter {
public:
    void report(const QString& message) override;
};

} // namespace talvex
