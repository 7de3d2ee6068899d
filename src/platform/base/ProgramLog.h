#pragma once
// The program's log of incidents: the errors shown to the user, failed
// log-ins, the repairs the table engine makes as it opens a table.  Any
// library writes a line; the program installs the sink that keeps the lines
// (with date and time, in the data folder's "Logs") at start-up.  Without a
// sink, lines are dropped.  Never write a password or other secret here.
#include <QString>
#include <memory>

namespace talvex {

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const QString& line) = 0;
};

namespace ProgramLog {
// Replaces the sink; returns the previous one.  nullptr drops lines again.
std::shared_ptr<LogSink> setSink(std::shared_ptr<LogSink> sink);
// One line; line breaks inside it become " / ".  Thread-safe.
void write(const QString& line);
} // namespace ProgramLog

} // namespace talvex
