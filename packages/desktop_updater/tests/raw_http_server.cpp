#include "raw_http_server.h"

namespace update_test {

namespace {
// An endless body stops here in any case, so that a broken client cannot fill the disk.
constexpr qint64 kEndlessCap = 256LL * 1024 * 1024;
}  // namespace

RawHttpServer::RawHttpServer(Script script) : m_script(std::move(script)) {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_clientLeft = true;
                socket->deleteLater();
            });
            // The request's head ends with an empty line; its content does not matter.
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                if (socket->property("answered").toBool() || !socket->peek(64 * 1024).contains("\r\n\r\n")) return;
                socket->setProperty("answered", true);
                answer(socket);
            });
        }
    });
}

QString RawHttpServer::url() const {
    return QStringLiteral("http://127.0.0.1:%1/package.zip").arg(m_server.serverPort());
}

void RawHttpServer::answer(QTcpSocket* socket) {
    const qint64 length = m_script.contentLength >= 0 ? m_script.contentLength : m_script.body.size();
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: " + QByteArray::number(length) +
                  "\r\n\r\n");
    socket->write(m_script.body);
    m_sent += m_script.body.size();
    switch (m_script.after) {
        case After::close: socket->disconnectFromHost(); break;
        case After::stall: break;
        case After::endless: sendMore(socket); break;
    }
}

void RawHttpServer::sendMore(QPointer<QTcpSocket> socket) {
    if (!socket || socket->state() != QAbstractSocket::ConnectedState || m_sent >= kEndlessCap) return;
    // Keeps a little in flight and tops it up as it drains.
    if (socket->bytesToWrite() < 256 * 1024) {
        const QByteArray block(64 * 1024, 'z');
        socket->write(block);
        m_sent += block.size();
    }
    QTimer::singleShot(1, this, [this, socket] { sendMore(socket); });
}

}  // namespace update_test
