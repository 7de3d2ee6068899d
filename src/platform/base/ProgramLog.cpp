/*
 * Flattens a message to one line and hands it to the installed sink, under one lock shared with
 * sink replacement.
 */
#include "platform/base/ProgramLog.h"

#include <QStringList>

#include <mutex>

namespace talvex::ProgramLog {

namespace {
// Held while the sink writes: lines from several threads never mix.
std::recursive_mutex& mutex()
{
    // Recursive, so a sink that itself calls write or setSink does not block on its own thread.
    static std::recursive_mutex m;
    return m;
}

std::shared_ptr<LogSink>& current()
{
    static std::shared_ptr<LogSink> sink;
    return sink;
}
} // namespace

std::shared_ptr<LogSink> setSink(std::shared_ptr<LogSink> sink)
{
    std::lock_guard lock(mutex());
    auto previous = current();
    current() = std::move(sink);
    return previous;
}

void write(const QString& line)
{
    std::lock_guard lock(mutex());
    if (!current())
        return;
    QString text = line;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList parts = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList kept;
    // Blank pieces vanish: "a\r\n\r\n b" is written as "a / b".
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    current()->write(kept.join(QLatin1String(" / ")));
}

} // namespace talvex::ProgramLog
