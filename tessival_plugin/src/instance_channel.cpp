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
    auto* server = new QLocalServer(parent);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (server->listen(path)) return server;
    // A socket file without a live server behind it is what an ended instance
    // left behind.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500)) {
        probe.disconnectFromServer();
        delete server;
        return nullptr;
    }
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
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, handle] {
        while (socket->canReadLine()) {
            const QByteArray line = socket->readLine().trimmed();
            socket->write(handle(line) + '\n');
            socket->flush();
        }
        // Lines are short; anything longer is not ours.
        if (socket->bytesAvailable() > 4096) socket->abort();
    });
}

}  // namespace tessival
