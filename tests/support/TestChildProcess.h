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

} // namespace talvex_test
