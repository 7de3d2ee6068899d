/*
 * Delivers each Qt event inside Guard::run, so an exception in a handler ends here, and shows
 * reported messages in a modal box.
 */
#include "controls/Application.h"

#include <QMessageBox>

namespace talvex {

TalvexApplication::TalvexApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TalvexApplication::notify(QObject* receiver, QEvent* event)
{
    // Stays false when the guarded call is cut short, so Qt takes the event as not handled.
    bool result = false;
    Guard::run([&] { result = QApplication::notify(receiver, event); });
    return result;
}

void MessageBoxReporter::report(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message,
                    QMessageBox::Ok, QApplication::activeWindow());
    // Plain text stops Qt from reading characters such as < in a message as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace talvex
