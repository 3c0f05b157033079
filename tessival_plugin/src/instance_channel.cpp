#include "tessival_plugin/instance_channel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "private_folder.h"

namespace tessival {

namespace {
constexpr int kProbeMs = 500;
constexpr int kClaimLockMs = 5000;

// An exclusive lock on a file beside the socket, held while a start claims
// the name: two starts at the same moment take turns, so that the second
// always finds the first one's server. The kernel drops the lock with the
// process, so a start that died while claiming leaves no lock behind.
class ClaimLock {
public:
    explicit ClaimLock(const QString& path) {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0) return;
        QElapsedTimer timer;
        timer.start();
        // A holder only probes and listens, so the wait is short; a holder
        // that hangs does not hold this start for ever.
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || timer.elapsed() > kClaimLockMs) {
                release();
                return;
            }
            QThread::msleep(5);
        }
    }
    ~ClaimLock() { release(); }
    ClaimLock(const ClaimLock&) = delete;
    ClaimLock& operator=(const ClaimLock&) = delete;

    bool held() const { return m_fd >= 0; }

private:
    // Closing the file gives up the lock.
    void release() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    int m_fd = -1;
};

bool serverAnswers(const QString& path) {
    QLocalSocket probe;
    probe.connectToServer(path);
    if (!probe.waitForConnected(kProbeMs)) return false;
    probe.disconnectFromServer();
    return true;
}
}  // namespace

QString instanceSocketPath(const QString& name) {
    const QString folder = userRuntimeFolder();
    // Without a private folder there is no path: a bare name would put the
    // socket in the shared temporary folder.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

bool peerIsSameUser(const QLocalSocket& socket) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    const int fd = int(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return credentials.uid == getuid();
}

QLocalServer* listenInstanceServer(const QString& name, QObject* parent) {
    const QString path = instanceSocketPath(name);
    if (path.isEmpty()) return nullptr;
    const ClaimLock lock(path + QStringLiteral(".lock"));
    if (!lock.held()) return nullptr;
    // A live server answers: the name is taken.
    if (serverAnswers(path)) return nullptr;
    auto server = std::make_unique<QLocalServer>();
    if (!server->listen(path)) {
        // A socket file without a server is what an ended instance left
        // behind. It is removed only after a second probe finds nobody
        // answering; peers are checked by their credentials.
        if (server->serverError() != QAbstractSocket::AddressInUseError || serverAnswers(path)) return nullptr;
        QLocalServer::removeServer(path);
        if (!server->listen(path)) return nullptr;
    }
    server->setParent(parent);
    return server.release();
}

bool sendInstanceMessage(const QString& name, const QByteArray& line, int timeoutMs, QByteArray* answer) {
    QLocalSocket socket;
    socket.connectToServer(instanceSocketPath(name));
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(line + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    QElapsedTimer timer;
    timer.start();
    QByteArray received;
    while (!received.contains('\n')) {
        const int left = timeoutMs - int(timer.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left)) return false;
        received += socket.readAll();
    }
    if (answer) *answer = received.left(received.indexOf('\n'));
    socket.disconnectFromServer();
    return true;
}

void serveInstanceConnection(QLocalSocket* socket, std::function<QByteArray(const QByteArray&)> handle) {
    if (!socket) return;
    if (!peerIsSameUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto serve = [socket, handle] {
        while (socket->canReadLine()) {
            const QByteArray line = socket->readLine().trimmed();
            socket->write(handle(line) + '\n');
            socket->flush();
        }
        // Lines are short; anything longer is not ours.
        if (socket->bytesAvailable() > 4096) socket->abort();
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, serve);
    // What arrived before the connection was taken.
    QMetaObject::invokeMethod(socket, serve, Qt::QueuedConnection);
}

}  // namespace tessival
