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
    current() = reporter ? std::move(reporter) : std::make_shared<RecordingReporter>();
    return previous;
}

std::shared_ptr<Reporter> reporter() { return current(); }

void reportCurrentException()
{
    QString text;
    try {
        throw;
    } catch (const Exception& e) {
        if (e.isSilent())
            return;
        text = e.message();
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("Error desconocido");
    }
    report(text);
}

void report(const QString& message)
{
    if (message.isEmpty())
        return;
    ProgramLog::write(QStringLiteral("Error: ") + message);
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
