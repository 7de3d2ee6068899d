#pragma once
// A forked child running a function, with a one-byte message pipe each way.
// The child never returns into the test framework: it ends with _exit.
#include <functional>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xbase_test {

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
                rc = body(Channel { down[0], up[1] });
            } catch (...) {
                rc = 4;
            }
            ::_exit(rc);
        }
        ::close(down[0]);
        ::close(up[1]);
        channel_ = Channel { up[0], down[1] };
    }
    ~ChildProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        ::close(channel_.in);
        ::close(channel_.out);
    }
    void send(char c) const { channel_.send(c); }
    char receive() const { return channel_.receive(); }
    // True when a message arrives within ms milliseconds.
    bool readable(int ms) const
    {
        pollfd p { channel_.in, POLLIN, 0 };
        return ::poll(&p, 1, ms) == 1;
    }
    int wait()
    {
        int status = 0;
        if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        }
        return -100;
    }
    void kill()
    {
        if (pid_ > 0)
            ::kill(pid_, SIGKILL);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    Channel channel_ {};
};

} // namespace xbase_test
