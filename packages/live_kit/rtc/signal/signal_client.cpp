/*
 * Runs one websocket at a time and turns its events into three callbacks: a parsed frame, a
 * refused handshake or a lost connection. open() replaces the current socket, and the first two
 * callbacks of the socket's life decide whether a later disconnect counts as refused or lost. A
 * join response starts a repeating ping timer, and each ping arms a one-shot deadline that a pong
 * stops. Both kinds of failure go through close() before their callback, so a handler finds the
 * client idle and can call open() again.
 */
#include "signal/signal_client.h"

#include <QDateTime>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QWebSocket>

namespace live_kit::rtc {

namespace {
// The client protocol version we speak: the two-connection mode with
// subscriber offers from the server.
constexpr int kProtocolVersion = 15;

// Qt 6.4 gives a refused handshake's status only in its error text
// ("... Unhandled http status code: 401 (Unauthorized).").
int httpStatusOf(const QString& error) {
    // Three digits after "status code: " are the result, so the text above gives 401. An error
    // without them, such as a host that cannot be reached, gives 0.
    static const QRegularExpression pattern(QStringLiteral("status code: (\\d{3})"));
    const auto match = pattern.match(error);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}
}  // namespace

SignalClient::SignalClient(Events events, QObject* parent) : QObject(parent), m_events(std::move(events)) {
    m_pingTimer.setSingleShot(false);
    m_pongDeadline.setSingleShot(true);
    QObject::connect(&m_pingTimer, &QTimer::timeout, this, &SignalClient::sendPing);
    QObject::connect(&m_pongDeadline, &QTimer::timeout, this,
                     [this] { fail(QStringLiteral("no pong from the server in time")); });
}

SignalClient::~SignalClient() { close(); }

QUrl SignalClient::signalUrl(const Join& join) {
    QUrl url(join.url);
    if (url.scheme() == QLatin1String("https")) url.setScheme(QStringLiteral("wss"));
    if (url.scheme() == QLatin1String("http")) url.setScheme(QStringLiteral("ws"));
    QString path = url.path();
    if (path.endsWith(QLatin1Char('/'))) path.chop(1);
    url.setPath(path + QStringLiteral("/rtc"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("auto_subscribe"),
                       join.autoSubscribe ? QStringLiteral("1") : QStringLiteral("0"));
    query.addQueryItem(QStringLiteral("sdk"), QStringLiteral("cpp"));
    query.addQueryItem(QStringLiteral("version"), QStringLiteral("1.0.0"));
    query.addQueryItem(QStringLiteral("protocol"), QString::number(kProtocolVersion));
    query.addQueryItem(QStringLiteral("adaptive_stream"),
                       join.adaptiveStream ? QStringLiteral("1") : QStringLiteral("0"));
    if (join.reconnect) {
        query.addQueryItem(QStringLiteral("reconnect"), QStringLiteral("1"));
        query.addQueryItem(QStringLiteral("sid"), join.participantSid);
    }
    url.setQuery(query);
    return url;
}

void SignalClient::open(const Join& join) {
    close();
    m_socket = std::make_unique<QWebSocket>();
    auto* socket = m_socket.get();
    QObject::connect(socket, &QWebSocket::connected, this, [this, socket] {
        if (m_socket.get() != socket) return;  // an older socket's event
        // Set only once the handshake is done; the disconnected handler relies on it to tell a
        // lost connection from a refused one.
        m_opened = true;
    });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray& frame) {
        if (m_socket.get() != socket) return;
        onBinary(frame);
    });
    QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        if (m_socket.get() != socket) return;
        if (m_opened) {
            fail(QStringLiteral("the signal connection closed (%1)").arg(socket->closeCode()));
        } else {
            // The handshake failed: an HTTP status when the server answered.
            const QString message = socket->errorString();
            const int status = httpStatusOf(message);
            // Copied before close() because the handler may destroy this client, which would take
            // the running function with it.
            auto events = m_events;
            close();
            if (events.refused) events.refused(status, message);
        }
    });
    QNetworkRequest request(signalUrl(join));
    request.setRawHeader("Authorization", "Bearer " + join.token.toUtf8());
    socket->open(request);
}

void SignalClient::close() {
    m_pingTimer.stop();
    m_pongDeadline.stop();
    m_opened = false;
    // Emptying m_socket first makes isOpen() false and makes the handlers in open() ignore this
    // socket.
    if (auto socket = std::move(m_socket)) {
        socket->disconnect(this);
        // An open socket sends what is queued (a leave) before its close frame.
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->close();
        else
            socket->abort();
        // It finishes closing as a child of this client, which it outlives at most until then.
        auto* closing = socket.release();
        // Deletion is deferred because close() can run inside one of this socket's own signals.
        // The timer covers a socket that never reports disconnected.
        closing->setParent(this);
        QObject::connect(closing, &QWebSocket::disconnected, closing, &QObject::deleteLater);
        QTimer::singleShot(2000, closing, &QObject::deleteLater);
    }
}

bool SignalClient::isOpen() const { return m_socket && m_opened; }

// A request made while the connection is not open is dropped, not queued for the next one.
void SignalClient::send(const livekit::SignalRequest& request) {
    if (!isOpen()) return;
    const std::string bytes = request.SerializeAsString();
    m_socket->sendBinaryMessage(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

void SignalClient::onBinary(const QByteArray& frame) {
    livekit::SignalResponse response;
    if (!response.ParseFromArray(frame.constData(), int(frame.size()))) return;  // not ours to read
    // Runs before the handler below, so a handler that closes the connection also stops these
    // timers.
    if (response.has_join()) startPinging(response.join().ping_interval(), response.join().ping_timeout());
    if (response.has_pong_resp()) {
        // The pong echoes our own ping's timestamp, so the server's clock does not matter: sent at
        // 1000 and answered at 1040 gives 40 ms, which the next ping reports.
        m_lastRttMs = QDateTime::currentMSecsSinceEpoch() - response.pong_resp().last_ping_timestamp();
        m_pongDeadline.stop();
    }
    if (response.has_pong()) m_pongDeadline.stop();
    auto received = m_events.received;
    if (received) received(response);
}

void SignalClient::startPinging(int intervalSeconds, int timeoutSeconds) {
    m_pingTimer.stop();
    m_pongDeadline.stop();
    // Without a positive interval and time-out, pinging stays off and silence is never reported as
    // a loss.
    if (intervalSeconds <= 0 || timeoutSeconds <= 0) return;
    m_pingTimer.setInterval(std::chrono::seconds(intervalSeconds));
    m_pongDeadline.setInterval(std::chrono::seconds(timeoutSeconds));
    m_pingTimer.start();
}

void SignalClient::sendPing() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    livekit::SignalRequest request;
    auto* ping = request.mutable_ping_req();
    ping->set_timestamp(now);
    ping->set_rtt(m_lastRttMs);
    send(request);
    // A running deadline is not restarted, or frequent pings would postpone it forever. With an
    // interval of 5 s and a time-out of 15 s, a silent server is given up 20 s after the join.
    if (!m_pongDeadline.isActive()) m_pongDeadline.start();
}

void SignalClient::fail(const QString& why) {
    auto events = m_events;
    close();
    if (events.lost) events.lost(why);
}

}  // namespace live_kit::rtc
