#pragma once

#include <chrono>

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace testing_support {

// An HTTP server on 127.0.0.1 whose answers never end: after a 200 with a
// JSON content type and no length, the body goes on until the client hangs
// up. It floods (writes as fast as the connection takes it) or trickles (one
// byte per interval, so that the connection is never silent for long). What
// it wrote and whether the client hung up tell the tests what the client did.
class StreamingHttpServer : public QObject {
public:
    enum class Pace { Flood, Trickle };

    explicit StreamingHttpServer(Pace pace, std::chrono::milliseconds interval = std::chrono::milliseconds(20));

    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;
    // The body bytes written so far, over every connection.
    qint64 bodyBytesWritten() const { return m_written; }
    int connections() const { return m_connections; }
    // How many clients hung up while their body was still being written.
    int hangUps() const { return m_hangUps; }

private:
    void accept();
    void answer(QTcpSocket* socket);
    void feed(QTcpSocket* socket);

    Pace m_pace;
    QTcpServer m_server;
    QTimer m_trickle;
    QList<QPointer<QTcpSocket>> m_answering;
    qint64 m_written = 0;
    int m_connections = 0;
    int m_hangUps = 0;
};

}  // namespace testing_support
