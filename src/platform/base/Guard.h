#pragma once
// The one place where exceptions stop: every slot, timer callback, modal
// runner and event override runs its body through Guard::run, which hands any
// exception to the installed reporter.  Silent aborts are dropped there.
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

namespace talvex {

class Reporter {
public:
    virtual ~Reporter() = default;
    virtual void report(const QString& message) = 0;
};

// Records every reported message; the default sink until the program installs
// its message box, and the sink tests inspect.
class RecordingReporter : public Reporter {
public:
    void report(const QString& message) override { messages.append(message); }
    QStringList messages;
};

namespace Guard {
// Replaces the reporter; returns the previous one (for tests to restore).
std::shared_ptr<Reporter> setReporter(std::shared_ptr<Reporter> reporter);
std::shared_ptr<Reporter> reporter();

// Runs body; any exception is reported (silent aborts dropped).
// Returns true when body ran to its end.
bool run(const std::function<void()>& body);

// Reports the exception currently being handled (call inside a catch block).
void reportCurrentException();
// The text the guard shows for an exception; empty for a silent abort.
QString messageOf(std::exception_ptr exception);

// Shows an error message through the reporter; like every error the guard
// shows, it is written to the program's log.
void report(const QString& message);
} // namespace Guard

} // namespace talvex
