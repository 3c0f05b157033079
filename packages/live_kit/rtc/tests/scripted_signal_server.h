/*
 * Two local servers let a test play the far end of a signal connection: one accepts websockets and
 * speaks protobuf frames, the other turns the handshake down with an HTTP status. Both take a free
 * port from the system and give it out through their url. They work through Qt signals, so the
 * test has to run the event loop before a connection or request shows up. Sending and dropping act
 * on the newest connection, which must exist by then.
 */
#pragma once

#include <memory>

#include <QList>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include "livekit_signal.pb.h"

namespace live_kit::rtc::testing {

// A LiveKit signal endpoint on 127.0.0.1 that the test scripts frame by
// frame: it records every connection's handshake and the requests it got.
class ScriptedSignalServer : public QObject {
public:
    struct Connection {
        QUrl url;
        QByteArray authorization;
        std::unique_ptr<QWebSocket> socket;
        QList<livekit::SignalRequest> requests;
    };

    ScriptedSignalServer() : m_server(QStringLiteral("scripted"), QWebSocketServer::NonSecureMode) {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            // One signal may stand for several waiting sockets, so the queue is emptied each time.
            while (auto* socket = m_server.nextPendingConnection()) {
                auto connection = std::make_shared<Connection>();
                connection->url = socket->requestUrl();
                connection->authorization = socket->request().rawHeader("Authorization");
                connection->socket.reset(socket);
                // The handler holds a plain pointer because the connection owns the socket. A
                // shared pointer in the handler would keep both alive in a circle.
                Connection* raw = connection.get();
                QObject::connect(socket, &QWebSocket::binaryMessageReceived, this, [raw](const QByteArray& frame) {
                    livekit::SignalRequest request;
                    // Frames that do not parse as a SignalRequest are left out of the record.
                    if (request.ParseFromArray(frame.constData(), int(frame.size()))) raw->requests.append(request);
                });
                connections.append(connection);
            }
        });
    }

    QString url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(m_server.serverPort()); }

    // Calling this with no connection is invalid, as last() on an empty list is undefined. Only
    // requests() checks for that.
    Connection& last() { return *connections.last(); }

    void send(const livekit::SignalResponse& response) {
        const std::string bytes = response.SerializeAsString();
        last().socket->sendBinaryMessage(QByteArray(bytes.data(), qsizetype(bytes.size())));
    }

    // The requests of the last connection of one kind, in order.
    QList<livekit::SignalRequest> requests(livekit::SignalRequest::MessageCase kind) {
        QList<livekit::SignalRequest> found;
        if (connections.isEmpty()) return found;
        for (const auto& request : last().requests)
            if (request.message_case() == kind) found.append(request);
        return found;
    }

    // Drops the last connection without a close frame, as a lost network does.
    void drop() { last().socket->abort(); }

    QList<std::shared_ptr<Connection>> connections;

private:
    QWebSocketServer m_server;
};

// An HTTP endpoint that refuses every websocket handshake with `status`.
class RefusingServer : public QObject {
public:
    explicit RefusingServer(int status) {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this, status] {
            while (auto* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, status] {
                    socket->readAll();
                    socket->write(
                        QStringLiteral("HTTP/1.1 %1 Refused\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
                            .arg(status)
                            .toLatin1());
                    // Closes after the pending answer has been written, so the client still
                    // receives the status line, such as "HTTP/1.1 401 Refused" for 401.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

}  // namespace live_kit::rtc::testing
