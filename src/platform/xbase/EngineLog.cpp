/*
 * Keeps one process-wide log that setEngineLog swaps and logEvent writes to, falling back on
 * qWarning.
 */
#include "platform/xbase/EngineLog.h"

#include <QDebug>
#include <utility>

namespace xbase {

namespace {

std::shared_ptr<EngineLog>& installed()
{
    static std::shared_ptr<EngineLog> log;
    return log;
}

} // namespace

std::shared_ptr<EngineLog> setEngineLog(std::shared_ptr<EngineLog> log)
{
    return std::exchange(installed(), std::move(log));
}

void logEvent(const QString& line)
{
    // The local copy of the pointer keeps the log alive even if write() itself installs another.
    if (const std::shared_ptr<EngineLog> log = installed())
        log->write(line);
    else
        qWarning().noquote() << line;
}

} // namespace xbase
