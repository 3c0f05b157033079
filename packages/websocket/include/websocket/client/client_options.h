#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPair>
#include <QString>

namespace websocket {

using std::chrono::milliseconds;

// Thrown by a token callback to make the client stop for good: it goes to the
// disconnected state and stays there until connect() is called again.
class UnauthorizedError : public std::runtime_error {
public:
    explicit UnauthorizedError(const std::string& message = "unauthorized") : std::runtime_error(message) {}
};

// Gives a connection token. Throwing UnauthorizedError stops the client; any
// other exception counts as a token error and the client retries after its
// reconnect delay.
using TokenCallback = std::function<QCoro::Task<QString>()>;

struct ClientOptions {
    // Asked when the client has no token or the server demands a fresh one.
    TokenCallback getToken;
    // The initial token; empty makes the client ask getToken first.
    QString token;
    // Extra headers of the connect request (none by default).
    QList<QPair<QString, QString>> headers;
    // How long a command waits for its reply, and the connection for its handshake.
    milliseconds timeout{10'000};
    // Reconnect delays double from the minimum up to the maximum.
    milliseconds minReconnectDelay{500};
    milliseconds maxReconnectDelay{20'000};
    // How much later than the announced interval a server ping may come.
    milliseconds maxServerPingDelay{10'000};
    QString name = QStringLiteral("quorvel");
    QString version;
};

// The delay before reconnect attempt `attempt` (0 for the first).
milliseconds reconnectDelay(int attempt, milliseconds minDelay, milliseconds maxDelay);

}  // namespace websocket
