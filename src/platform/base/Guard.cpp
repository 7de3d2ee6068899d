/*
 * Turns exceptions into messages and hands them to one shared reporter, after logging them. An
 * exception caught by run passes through reportCurrentException, messageOf and report.
 */
#include "platform/base/Guard.h"

#include "platform/base/Exceptions.h"
#include "platform/base/ProgramLog.h"

#include <QDebug>

namespace talvex::Guard {

namespace {
std::shared_ptr<Reporter>& current()
{
    static std::shared_ptr<Reporter> r = std::make_shared<RecordingReporter>();
    return r;
}
} // namespace

std::shared_ptr<Reporter> setReporter(std::shared_ptr<Reporter> reporter)
{
    auto previous = current();
    // Null installs a fresh recorder, so the shared pointer is not left empty.
    current() = reporter ? std::move(reporter) : std::make_shared<RecordingReporter>();
    return previous;
}

std::shared_ptr<Reporter> reporter() { return current(); }

QString messageOf(std::exception_ptr exception)
{
    // Exception must be caught before its base std::exception, or a silent abort would yield its
    // what() text and be shown.
    try {
        std::rethrow_exception(exception);
    } catch (const Exception& e) {
        return e.isSilent() ? QString() : e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Error desconocido");
    }
}

void reportCurrentException()
{
    report(messageOf(std::current_exception()));
}

void report(const QString& message)
{
    if (message.isEmpty())
        return;
    ProgramLog::write(QStringLiteral("Error: ") + message);
    // This copy keeps the reporter alive even if its report() installs another.
    auto r = current();
    if (r)
        r->report(message);
    else
        qWarning().noquote() << message;
}

bool run(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

} // namespace talvex::Guard
