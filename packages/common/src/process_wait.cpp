/*
 * Reads a process id from a command-line switch and waits, up to a timeout, for a process to end.
 */
#include "common/process_wait.h"

#include <cerrno>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>

namespace common {

std::optional<qint64> finishUpdateProcessId(const QList<QByteArray>& arguments) {
    const QByteArray prefix(kFinishUpdateSwitch);
    for (const QByteArray& argument : arguments) {
        if (!argument.startsWith(prefix)) continue;
        bool ok = false;
        const qint64 pid = argument.mid(prefix.size()).toLongLong(&ok, 10);
        // The first argument with the prefix decides: a bad number there gives none, and later
        // arguments are not looked at.
        if (ok && pid > 0) return pid;
        return std::nullopt;
    }
    return std::nullopt;
}

bool waitForProcessEnd(qint64 pid, std::chrono::milliseconds timeout) {
    if (pid <= 0) return true;
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd >= 0) {
        pollfd entry{fd, POLLIN, 0};
        int ready = 0;
        do {
            // The descriptor becomes readable when the process ends, so 0 means that the time ran
            // out.
            ready = ::poll(&entry, 1, int(timeout.count()));
        } while (ready < 0 && errno == EINTR);
        ::close(fd);
        return ready > 0;
    }
    if (errno == ESRCH) return true;
    // Without process descriptors: look at the id every 50 ms.
    QElapsedTimer clock;
    clock.start();
    // Signal 0 only tests for existence; EPERM means the process is there but may not be
    // signalled.
    while (::kill(pid_t(pid), 0) == 0 || errno == EPERM) {
        if (clock.elapsed() >= timeout.count()) return false;
        QThread::msleep(50);
    }
    return true;
}

}  // namespace common
