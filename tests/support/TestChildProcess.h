#pragma once
// A forked child running a function, with a one-byte message pipe each way.
// The child never returns into the test framework: it ends with _exit.
// Killing it reaps it: once kill() returns the child is gone, with every
// lock and file it held released, so a test looks at what it left only
// after it has died.
#include <cerrno>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/resource.h>

#include <QByteArray>

namespace talvex_test {

class ChildProcess {
public:
    struct Channel {
        int in;
        int out;
        void send(char c) const { (void)!::write(out, &c, 1); }
        char receive() const
        {
            char c = 0;
            return ::read(in, &c, 1) == 1 ? c : '\0';
        }
    };

    explicit ChildProcess(const std::function<int(const Channel&)>& body)
    {
        int down[2], up[2];
        (void)!::pipe(down);
        (void)!::pipe(up);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(down[1]);
            ::close(up[0]);
            int rc = 3;
            try {
                rc = body(Channel{down[0], up[1]});
            } catch (...) {
                rc = 4;
            }
            ::_exit(rc);
        }
        ::close(down[0]);
        ::close(up[1]);
        channel_ = Channel{up[0], down[1]};
    }
    ~ChildProcess()
    {
        kill();
        ::close(channel_.in);
        ::close(channel_.out);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void send(char c) const { channel_.send(c); }
    char receive() const { return channel_.receive(); }
    // True when a message arrives within ms milliseconds.
    bool readable(int ms) const
    {
        pollfd p{channel_.in, POLLIN, 0};
        return ::poll(&p, 1, ms) == 1;
    }
    // Waits for the child's end: its exit code, or minus the signal that
    // ended it; a child already reaped gives what it ended with.
    int wait()
    {
        if (pid_ > 0) {
            int status = 0;
            pid_t r;
            do
                r = ::waitpid(pid_, &status, 0);
            while (r < 0 && errno == EINTR);
            if (r == pid_)
                end_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            pid_ = -1;
        }
        return end_;
    }
    // SIGKILL, then the child reaped.
    void kill()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int end_ = -100;
    Channel channel_{};
};

// What Body returns, run in a forked child whose files may not grow beyond
// Limit bytes: the system refuses the rest ("Fichero demasiado grande"), as a
// full disk refuses it, for that child alone.
inline QByteArray RunWithFileSizeLimit(qint64 Limit, const std::function<QByteArray()>& Body)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return QByteArrayLiteral("<pipe>");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(Limit), rlim_t(Limit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        QByteArray out;
        try {
            out = Body();
        } catch (...) {
            out = "<exception>";
        }
        (void)!::write(pipe[1], out.constData(), size_t(out.size()));
        ::_exit(0);
    }
    ::close(pipe[1]);
    QByteArray got;
    char buf[512];
    for (ssize_t n; (n = ::read(pipe[0], buf, sizeof buf)) > 0;)
        got.append(buf, n);
    ::close(pipe[0]);
    ::waitpid(pid, nullptr, 0);
    return got;
}

} // namespace talvex_test
