#pragma once

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace update_test {

// A download server on 127.0.0.1 that misbehaves on purpose, below what an
// ordinary HTTP server allows: it answers every request with 200, the given
// Content-Length and body, and then closes, keeps the connection open without
// sending more, or keeps sending without end.
class RawHttpServer : public QObject {
    Q_OBJECT
public:
    enum class After { close, stall, endless };

    struct Script {
        QByteArray body;
        qint64 contentLength = -1;  // -1: the body's own length
        After after = After::close;
    };

    explicit RawHttpServer(Script script);

    // "http://127.0.0.1:<port>/package.zip"
    QString url() const;
    // Bytes of body written so far, on every connection.
    qint64 bodyBytesSent() const { return m_sent; }
    // Whether the client closed its end of a connection.
    bool clientLeft() const { return m_clientLeft; }

private:
    void answer(QTcpSocket* socket);
    void sendMore(QPointer<QTcpSocket> socket);

    QTcpServer m_server;
    Script m_script;
    qint64 m_sent = 0;
    bool m_clientLeft = false;
};

}  // namespace update_test
