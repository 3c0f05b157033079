#include "tessival_plugin/instance_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace tessival {

namespace {
QString runtimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath() + QStringLiteral("/quorvel-runtime-") + QString::number(getuid());
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}
}  // namespace

QString instanceSocketPath(const QString& name) { return QDir(runtimeFolder()).filePath(name); }

bool peerIsSameUser(const QLocalSocket& socket) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    const int fd = int(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return credentials.uid == getuid();
}

QLocalServer* listenInstanceServer(const QString& name, QObject* parent) {
    const QString path = instanceSocketPath(name);
    // A live server answers: the name is taken.
    {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500)) {
            probe.disconnectFromServer();
            return nullptr;
        }
    }
    // The folder is the user's own (0700) and peers are checked by their
    // credentials; a socket file without a server is what an ended instance
    // left behind.
    auto* server = new QLocalServer(parent);
    if (server->listen(path)) return server;
    QLocalServer::removeServer(path);
    if (server->listen(path)) return server;
    delete server;
    return nullptr;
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
