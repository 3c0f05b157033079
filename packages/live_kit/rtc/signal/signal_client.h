#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QTimer>

#include "livekit_signal.pb.h"

class QWebSocket;

namespace live_kit::rtc {

// The signal connection of one room: LiveKit's "/rtc" websocket with
// protobuf frames. The token travels in the Authorization header, never in
// the address. After the join it pings the server at the interval the join
// response names and reports the connection lost when no pong comes within
// the server's time-out.
class SignalClient : public QObject {
    Q_OBJECT
public:
    struct Join {
        // The room's address as the service gave it ("wss://host[/path]").
        QString url;
        QString token;
        bool autoSubscribe = true;
        // A resume of the session of `participantSid` after a drop.
        bool reconnect = false;
        QString participantSid;
        // The client sends the sizes its views paint remote video at.
        bool adaptiveStream = false;
    };

    struct Events {
        // Every frame the server sends, the join response included.
        std::function<void(const livekit::SignalResponse&)> received;
        // The websocket could not be opened: the server's HTTP status (0 when
        // there was none) and a message.
        std::function<void(int httpStatus, const QString& message)> refused;
        // The open connection went (closed, failed or silent past the ping
        // time-out); no frame comes after it.
        std::function<void(const QString& why)> lost;
    };

    explicit SignalClient(Events events, QObject* parent = nullptr);
    ~SignalClient() override;

    // Opens the connection; frames come through `received`.
    void open(const Join& join);
    // Closes the connection without a `lost` event.
    void close();
    bool isOpen() const;

    void send(const livekit::SignalRequest& request);

    // The address of the "/rtc" websocket with its query, never the token.
    static QUrl signalUrl(const Join& join);

private:
    void onBinary(const QByteArray& frame);
    void startPinging(int intervalSeconds, int timeoutSeconds);
    void sendPing();
    void fail(const QString& why);

    Events m_events;
    std::unique_ptr<QWebSocket> m_socket;
    bool m_opened = false;
    QTimer m_pingTimer;
    QTimer m_pongDeadline;
    qint64 m_lastRttMs = 0;
};

}  // namespace live_kit::rtc
