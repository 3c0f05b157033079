#include "testing/streaming_http_server.h"

namespace testing_support {

namespace {

// A JSON list that never closes: "[0,0,0,...".
constexpr qint64 kFloodBlock = 64 * 1024;
const QByteArray& floodBlock() {
    static const QByteArray block = [] {
        QByteArray b;
        b.reserve(kFloodBlock);
        while (b.size() < kFloodBlock) b += "0,";
        return b;
    }();
    return block;
}

}  // namespace

StreamingHttpServer::StreamingHttpServer(Pace pace, std::chrono::milliseconds interval) : m_pace(pace) {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &StreamingHttpServer::accept);
    m_trickle.setInterval(interval);
    connect(&m_trickle, &QTimer::timeout, this, [this] {
        for (const QPointer<QTcpSocket>& socket : std::as_const(m_answering))
            if (socket) feed(socket);
    });
}

QString StreamingHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
}

void StreamingHttpServer::accept() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        socket->setParent(this);
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
            if (request->endsWith("\r\n\r\n")) {
                socket->readAll();  // a body of the request, or a next request: not read
                return;
            }
            *request += socket->readAll();
            if (request->contains("\r\n\r\n")) {
                request->append("\r\n\r\n");  // marks the request as read
                answer(socket);
            }
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (m_answering.removeAll(socket) > 0) ++m_hangUps;
            socket->deleteLater();
        });
    }
}

void StreamingHttpServer::answer(QTcpSocket* socket) {
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n[");
    m_answering.append(socket);
    if (m_pace == Pace::Flood) {
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { feed(socket); });
        feed(socket);
    } else if (!m_trickle.isActive()) {
        m_trickle.start();
    }
}

void StreamingHttpServer::feed(QTcpSocket* socket) {
    if (socket->state() != QAbstractSocket::ConnectedState) return;
    if (m_pace == Pace::Trickle) {
        socket->write(" ");  // white space: the list stays open and well-formed
        ++m_written;
        return;
    }
    // A few blocks queued at a time: as fast as the client reads, never ahead of it.
    while (socket->bytesToWrite() < 4 * kFloodBlock) {
        socket->write(floodBlock());
        m_written += kFloodBlock;
    }
}

}  // namespace testing_support
