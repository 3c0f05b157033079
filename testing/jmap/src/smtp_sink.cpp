/*
 * Takes mail over SMTP on a free loopback port and keeps it in memory. Every connection gets a
 * session of its own, which the readyRead handler moves on line by line, switching between
 * commands and message text. It all runs on the event loop of the sink's thread, so nothing is
 * taken while that thread blocks.
 */
#include "jmap/smtp_sink.h"

#include <memory>

#include <QTcpSocket>

namespace jmap_peer {

namespace {
QString addressOf(const QByteArray& line) {
    const qsizetype open = line.indexOf('<');
    const qsizetype close = line.indexOf('>', open + 1);
    if (open < 0 || close < 0) return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    return QString::fromUtf8(line.mid(open + 1, close - open - 1));
}
}  // namespace

SmtpSink::SmtpSink() {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) serve(socket);
    });
}

void SmtpSink::serve(QTcpSocket* socket) {
    struct Session {
        QByteArray buffer;
        SmtpDelivery current;
        bool inData = false;
    };
    // The handler's copy of the pointer keeps the session alive for as long as the socket is
    // connected to it.
    auto session = std::make_shared<Session>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->write("220 quorvel-sink ESMTP\r\n");
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, session] {
        session->buffer += socket->readAll();
        qsizetype end;
        // A read may end in the middle of a line; the rest stays in the buffer until its line end
        // arrives.
        while ((end = session->buffer.indexOf("\r\n")) >= 0) {
            QByteArray line = session->buffer.left(end);
            session->buffer.remove(0, end + 2);
            if (session->inData) {
                if (line == ".") {
                    session->inData = false;
                    m_deliveries.append(session->current);
                    session->current = {};
                    socket->write("250 2.0.0 kept\r\n");
                } else {
                    // The sender doubles a dot at the start of a line, so one comes off: "..x" is
                    // kept as ".x".
                    if (line.startsWith('.')) line.remove(0, 1);
                    session->current.text += line + "\r\n";
                }
                continue;
            }
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "EHLO") {
                socket->write("250-quorvel-sink\r\n250-8BITMIME\r\n250 SIZE 104857600\r\n");
            } else if (verb == "MAIL") {
                session->current = {addressOf(line), {}, {}};
                socket->write("250 2.1.0 ok\r\n");
            } else if (verb == "RCPT") {
                session->current.rcptTo.append(addressOf(line));
                socket->write("250 2.1.5 ok\r\n");
            } else if (verb == "DATA") {
                session->inData = true;
                socket->write("354 go on\r\n");
            } else if (verb == "RSET") {
                session->current = {};
                socket->write("250 2.0.0 ok\r\n");
            } else if (verb == "QUIT") {
                socket->write("221 2.0.0 bye\r\n");
                socket->disconnectFromHost();
                return;
            } else {
                socket->write("250 ok\r\n");
            }
        }
    });
}

}  // namespace jmap_peer
