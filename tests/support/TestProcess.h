#pragma once
// Runs a program built into build/bin as a separate process, as a user would.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace talvex_test {

struct ToolRun {
    int exitCode = -1;     // -1: did not start, crashed or timed out
    QByteArray out, err;   // standard output and error
    QString errText() const { return QString::fromUtf8(err); }
    QString outText() const { return QString::fromUtf8(out); }
};

struct ToolOptions {
    QByteArray input;                                             // standard input, then closed
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString workingDirectory;                                     // empty: the test's own
    int timeoutMs = 120000;
    QStringList prefix;   // a command the program runs under (its arguments follow it), e.g. setpriv
};

// Path of a program of build/bin.
QString ToolPath(const QString& name);

ToolRun RunTool(const QString& name, const QStringList& args, const ToolOptions& options = {});

} // namespace talvex_test
