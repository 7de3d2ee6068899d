#include "controls/Application.h"
#include "platform/base/Exceptions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace talvex;

namespace {
class Thrower : public QObject {
public:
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
    ASSERT_NE(dynamic_cast<TalvexApplication*>(QCoreApplication::instance()), nullptr);
    auto sink = std::make_shared<RecordingReporter>();
    auto previous = Guard::setReporter(sink);
    Thrower obj;
    for (int kind : {0, 1, 2}) {
        obj.kind = kind;
        QCoreApplication::postEvent(&obj, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
    }
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    QCoreApplication::processEvents();
    Guard::setReporter(previous);
    EXPECT_TRUE(timerRan);
    ASSERT_EQ(sink->messages.size(), 2);
    EXPECT_EQ(sink->messages[0], QStringLiteral("No se puede guardar"));
    EXPECT_EQ(sink->messages[1], QStringLiteral("fallo"));
}
