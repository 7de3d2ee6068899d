/*
 * A user event made to throw is posted through the running event loop, and the test reads what
 * reaches a recording reporter put in the real one's place. The second test builds Qt dialogs
 * without showing them and reads their texts. Both lean on the application object the test program
 * started with, and the reporter is shared by the whole process, so it is swapped in and put back
 * within the test.
 */
#include "TestPrint.h"
#include "controls/runtime/Application.h"
#include "platform/base/Exceptions.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace talvex;

namespace {
// Throws on a user event in place of handling it; other events keep QObject's handling.
class Thrower : public QObject {
public:
    // 0 throws the silent abort, 1 an abort with a message, and other values a plain standard
    // exception.
    int kind = 0;
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (kind == 0)
            throw EAbort();
        if (kind == 1)
            throw EMessageAbort(QStringLiteral("No se puede guardar"));
        throw std::runtime_error("fallo");
    }
};
} // namespace

// GUI tests run under TalvexApplication: an exception thrown while an event
// is delivered by the loop stops at notify and reaches the reporter; silent
// aborts are dropped, and the loop goes on.
TEST(Application, NotifyReportsExceptionsAndKeepsTheLoopAlive)
{
    // Under a plain QCoreApplication the exceptions would leave processEvents and end the test
    // before the checks.
    ASSERT_NE(dynamic_cast<TalvexApplication*>(QCoreApplication::instance()), nullptr);
    auto sink = std::make_shared<RecordingReporter>();
    auto previous = Guard::setReporter(sink);
    Thrower obj;
    for (int kind : {0, 1, 2}) {
        obj.kind = kind;
        QCoreApplication::postEvent(&obj, new QEvent(QEvent::User));
        // The queue is emptied before the next round changes kind, which is read on delivery and
        // not on posting.
        QCoreApplication::processEvents();
    }
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    QCoreApplication::processEvents();
    // Put back before the ASSERT below, which returns at once when it fails and would leave the
    // recorder installed.
    Guard::setReporter(previous);
    EXPECT_TRUE(timerRan);
    // Three events give two messages: kind 0 leaves no trace, kinds 1 and 2 arrive in the order
    // posted.
    ASSERT_EQ(sink->messages.size(), 2);
    EXPECT_EQ(sink->messages[0], QStringLiteral("No se puede guardar"));
    EXPECT_EQ(sink->messages[1], QStringLiteral("fallo"));
}

// The application object speaks Spanish in Qt's own dialogs too: message-box
// buttons, the file and folder chooser, the colour chooser.
TEST(Application, QtsStandardDialogsSpeakSpanish)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("m"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No | QMessageBox::Save);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
    // Yes and No may carry an ampersand marking the shortcut letter, so it is taken out before
    // comparing.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sí"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("No"));
    EXPECT_EQ(box.button(QMessageBox::Save)->text(), QStringLiteral("Guardar"));

    QFileDialog carpeta;
    // A native chooser has no Qt child widgets, and the label and button box below could not be
    // found.
    carpeta.setOption(QFileDialog::DontUseNativeDialog);
    carpeta.setFileMode(QFileDialog::Directory);
    auto* buscarEn = carpeta.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(buscarEn, nullptr);
    EXPECT_EQ(buscarEn->text(), QStringLiteral("Ver en:"));
    auto* botones = carpeta.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(botones, nullptr);
    EXPECT_EQ(botones->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));

    QColorDialog color;
    color.setOption(QColorDialog::DontUseNativeDialog);
    EXPECT_EQ(color.windowTitle(), QStringLiteral("Selecciona color"));
    auto* botonesColor = color.findChild<QDialogButtonBox*>();
    ASSERT_NE(botonesColor, nullptr);
    EXPECT_EQ(botonesColor->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Aceptar"));

    // Installed once more: the translation is there to load.
    EXPECT_TRUE(InstallQtSpanish(*QCoreApplication::instance()));
}
