#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

class QObject;

// The messages of the realtime protocol as the client reads and writes them:
// only the fields it uses. The realtime module turns them into the protocol's
// protobuf encoding and back.
namespace websocket::frames {

struct Error {
    quint32 code = 0;
    std::string message;
    bool temporary = false;
};

struct Publication {
    // The payload's bytes as they came from the wire.
    std::string data;
    quint64 offset = 0;
};

struct SubscribeResult {
    bool recoverable = false;
    std::string epoch;
    quint64 offset = 0;
    bool wasRecovering = false;
    bool recovered = false;
    std::vector<Publication> publications;
};

struct ConnectResult {
    std::string client;
    // The channels the server subscribed the connection to.
    std::vector<std::string> subs;
    quint32 ping = 0;
    bool pong = false;
    bool expires = false;
    quint32 ttl = 0;
};

struct RefreshResult {
    bool expires = false;
    quint32 ttl = 0;
};

// What the server pushes on a channel. A push carrying several kinds counts
// as the first of them in the order of `Kind`.
struct Push {
    enum class Kind { Other, Publication, Join, Leave, Unsubscribe, Subscribe, Disconnect };
    Kind kind = Kind::Other;
    std::string channel;
    Publication publication;
    // Join and Leave: whose connection.
    std::string user;
    std::string client;
    // Unsubscribe and Disconnect.
    quint32 code = 0;
    std::string reason;
    // Disconnect.
    bool reconnect = false;
};

// The answer to the command with `id`; with id 0 a push, or the server's ping
// when it has no push either. Results the reply does not carry stay empty.
struct Reply {
    quint32 id = 0;
    std::optional<Error> error;
    std::optional<Push> push;
    ConnectResult connect;
    SubscribeResult subscribe;
    RefreshResult refresh;
};

struct Command {
    enum class Kind { Connect, Subscribe, Unsubscribe, Refresh };
    Kind kind = Kind::Connect;
    quint32 id = 0;
    // Connect and Refresh.
    std::string token;
    // Connect.
    std::string name;
    std::string version;
    std::vector<std::pair<std::string, std::string>> headers;
    // Subscribe and Unsubscribe.
    std::string channel;
    // Subscribe: where to recover from.
    bool recover = false;
    std::string epoch;
    quint64 offset = 0;
};

}  // namespace websocket::frames

namespace websocket {

// One websocket of the realtime connection with the protocol's encoding, from
// the realtime module (data/modules/realtime.so, on Qt WebSockets and
// protobuf), opened the first time a client connects. Its events come on the
// thread that opened it; none comes after it is destroyed, which may happen
// inside one of them.
class RealtimeTransport {
public:
    struct Events {
        // The handshake succeeded.
        std::function<void()> opened;
        // The replies of one frame in order; false when the frame is malformed
        // (the replies before the fault are there).
        std::function<void(std::vector<frames::Reply>& replies, bool wellFormed)> received;
        // The socket closed with the peer's code and reason (empty when none).
        std::function<void(int code, const QString& reason)> closed;
        // The socket failed; `unconnected` when it is not (or no longer) open.
        std::function<void(const QString& message, bool unconnected)> failed;
    };

    virtual ~RealtimeTransport() = default;
    virtual void open(const QString& url, Events events) = 0;
    virtual void send(const frames::Command& command) = 0;
    // The client's pong: an empty command.
    virtual void sendPong() = 0;
    virtual void close(int code, const QString& reason) = 0;
};

// The entry of the realtime module: a new transport, owned by the caller; its
// socket is a child of `owner`, so it goes with the owner at the latest.
using CreateRealtimeTransportEntry = RealtimeTransport*(QObject* owner);

}  // namespace websocket
