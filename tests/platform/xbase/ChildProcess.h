#pragma once
// The forked child of the engine's tests: the shared helper, lines between a
// child and the test, and a child that holds a lock and stops.
#include "TestChildProcess.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace xbase_test {
using talvex_test::ChildProcess;

// A line from a child to the test.
inline void tell(const ChildProcess::Channel& ch, const QByteArray& line)
{
    const QByteArray b = line + '\n';
    (void)!::write(ch.out, b.constData(), size_t(b.size()));
}

// A line the child sent (empty once it has ended).
inline QByteArray lineFrom(const ChildProcess& child)
{
    QByteArray line;
    for (char c; (c = child.receive()) != '\0' && c != '\n';)
        line += c;
    return line;
}

// In a child: takes a write lock on byte offset of file (an open file
// description lock, as the engine's), says 'l' and stops (SIGSTOP): a frozen
// workstation that keeps its lock until it is killed.
inline int holdLockStopped(const QString& file, qint64 offset, const ChildProcess::Channel& ch)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0)
        return 1;
    ch.send('l');
    ::raise(SIGSTOP);
    return 0;
}

} // namespace xbase_test
