#pragma once
// What the engine did on its own that someone should know of afterwards (an
// index rebuilt after a crash, a close whose writes failed): one line each.
// The program installs its log at start-up; without one the lines go to
// qWarning.
#include <QString>
#include <memory>

namespace xbase {

class EngineLog {
public:
    virtual ~EngineLog() = default;
    virtual void write(const QString& line) = 0;
};

// Installs the log (nullptr uninstalls); returns the one it replaces.
std::shared_ptr<EngineLog> setEngineLog(std::shared_ptr<EngineLog> log);
void logEvent(const QString& line);

} // namespace xbase
