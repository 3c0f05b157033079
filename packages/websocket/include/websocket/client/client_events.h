#pragma once

#include <string>

#include <QString>

namespace websocket {

enum class ClientState { Disconnected, Connecting, Connected };
enum class SubscriptionState { Unsubscribed, Subscribing, Subscribed };

// Codes of the client's own notifications (the server's codes are 100 and up
// for errors and 3000 and up for disconnects).
namespace codes {
inline constexpr int kDisconnectCalled = 0;
inline constexpr int kUnauthorized = 1;
inline constexpr int kBadProtocol = 2;
inline constexpr int kTransportClosed = 1;  // of a connecting notification
inline constexpr int kNoPing = 2;           // of a connecting notification
inline constexpr int kUnsubscribeCalled = 0;
inline constexpr int kTokenExpired = 109;
}  // namespace codes

struct ConnectedContext {
    QString client;
};

// The client gave up the connection: disconnect() was called, the token
// callback refused, or the server closed the connection for good.
struct DisconnectedContext {
    int code = 0;
    QString reason;
};

// The client lost the connection and will try again after its delay.
struct ConnectingContext {
    int code = 0;
    QString reason;
};

struct ErrorContext {
    // "transport", "connect", "token", "refresh", "timeout", "subscribe" or "protocol"
    QString type;
    int code = 0;
    QString message;

    QString toString() const;
};

// A join or leave on a channel that the server subscribed the connection to.
struct ServerPresenceContext {
    QString channel;
    QString user;
    QString client;
};

struct SubscribedContext {
    QString channel;
    bool wasRecovering = false;
    bool recovered = false;
    bool recoverable = false;
};

struct UnsubscribedContext {
    QString channel;
    int code = 0;
    QString reason;
};

// One publication. `data` holds the payload's bytes as they came from the
// wire; it is moved through, never copied by the client.
struct PublicationContext {
    QString channel;
    std::string data;
    quint64 offset = 0;
};

}  // namespace websocket
