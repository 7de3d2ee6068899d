/*
 * Runs a built program as a child process, feeds it its input and gathers its output and exit
 * code. The exit code is stored only after a normal end in time, so the default of -1 stands for
 * every other outcome.
 */
#include "TestProcess.h"

#include <QProcess>

namespace talvex_test {

QString ToolPath(const QString& name)
{
    return QStringLiteral(TALVEX_BIN_DIR "/") + name;
}

ToolRun RunTool(const QString& name, const QStringList& args, const ToolOptions& options)
{
    QProcess p;
    p.setProcessEnvironment(options.environment);
    if (!options.workingDirectory.isEmpty())
        p.setWorkingDirectory(options.workingDirectory);
    if (options.prefix.isEmpty())
        p.start(ToolPath(name), args);
    else
        p.start(options.prefix.first(), options.prefix.mid(1) + QStringList{ToolPath(name)} + args);
    ToolRun run;
    if (!p.waitForStarted(options.timeoutMs))
        return run;
    p.write(options.input);
    p.closeWriteChannel();
    const bool finished = p.waitForFinished(options.timeoutMs);
    if (!finished) {
        // The second wait lets the killed process end before its remaining output is read.
        p.kill();
        p.waitForFinished();
    }
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    if (finished && p.exitStatus() == QProcess::NormalExit)
        run.exitCode = p.exitCode();
    return run;
}

} // namespace talvex_test
