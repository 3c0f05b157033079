// The realtime module (data/modules/realtime.so): the realtime connection's
// websocket (Qt WebSockets) and the protocol's protobuf encoding, which load
// with this module the first time a client connects.
#include <QNetworkRequest>
#include <QPointer>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>

#include "frame_codec.h"
#include "realtime_transport.h"

namespace {

using namespace websocket;

// Offered in the handshake to ask for protobuf frames; accordingly open() connects a handler for
// binary messages and none for text.
const QString kSubprotocol = QStringLiteral("centrifuge-protobuf");

// Fills exactly one request, chosen by the kind. Calling a mutable_ accessor is what marks that
// request as present, so it is sent even when all its fields hold defaults.
void write(const frames::Command& in, protocol::Command& out) {
    out.set_id(in.id);
    switch (in.kind) {
        case frames::Command::Kind::Connect: {
            auto* request = out.mutable_connect();
            request->set_token(in.token);
            request->set_name(in.name);
            request->set_version(in.version);
            // Assigns by key, so a header name that occurs twice keeps its later value.
            for (const auto& [name, value] : in.headers) (*request->mutable_headers())[name] = value;
            break;
        }
        case frames::Command::Kind::Subscribe: {
            auto* request = out.mutable_subscribe();
            request->set_channel(in.channel);
            // Position fields go out only when recovery is wanted; otherwise the request holds
            // just the channel, and a leftover epoch or offset has no effect.
            if (in.recover) {
                request->set_recover(true);
                request->set_epoch(in.epoch);
                request->set_offset(in.offset);
            }
            break;
        }
        case frames::Command::Kind::Unsubscribe: out.mutable_unsubscribe()->set_channel(in.channel); break;
        case frames::Command::Kind::Refresh: out.mutable_refresh()->set_token(in.token); break;
    }
}

// Moves the payload out of the message instead of copying it.
frames::Publication read(protocol::Publication& in) { return {std::move(*in.mutable_data()), in.offset()}; }

// The first part found decides the kind. A push with none of the known parts keeps the default
// kind of frames::Push, with only its channel filled in.
frames::Push read(protocol::Push& in) {
    using Kind = frames::Push::Kind;
    frames::Push out;
    out.channel = in.channel();
    if (in.has_pub()) {
        out.kind = Kind::Publication;
        out.publication = read(*in.mutable_pub());
    } else if (in.has_join() || in.has_leave()) {
        out.kind = in.has_join() ? Kind::Join : Kind::Leave;
        const auto& info = in.has_join() ? in.join().info() : in.leave().info();
        out.user = info.user();
        out.client = info.client();
    } else if (in.has_unsubscribe()) {
        out.kind = Kind::Unsubscribe;
        out.code = in.unsubscribe().code();
        out.reason = in.unsubscribe().reason();
    } else if (in.has_subscribe()) {
        out.kind = Kind::Subscribe;
    } else if (in.has_disconnect()) {
        out.kind = Kind::Disconnect;
        out.code = in.disconnect().code();
        out.reason = in.disconnect().reason();
        out.reconnect = in.disconnect().reconnect();
    }
    return out;
}

// Parts are tested independently and absent ones keep their defaults, so the receiver has to look
// at the id and error before relying on a result. An entirely empty message gives id 0 and no
// parts.
frames::Reply read(protocol::Reply& in) {
    frames::Reply out;
    out.id = in.id();
    if (in.has_error()) out.error = frames::Error{in.error().code(), in.error().message(), in.error().temporary()};
    if (in.has_push()) out.push = read(*in.mutable_push());
    if (in.has_connect()) {
        const auto& result = in.connect();
        out.connect.client = result.client();
        // Only the channel names are kept from the map, and a protobuf map promises no order for
        // them.
        for (const auto& [channel, subscribed] : result.subs()) out.connect.subs.push_back(channel);
        out.connect.ping = result.ping();
        out.connect.pong = result.pong();
        out.connect.expires = result.expires();
        out.connect.ttl = result.ttl();
    }
    if (in.has_subscribe()) {
        // Needs mutable access because read() moves each payload out; afterwards the message's
        // publications no longer hold their data.
        auto& result = *in.mutable_subscribe();
        out.subscribe.recoverable = result.recoverable();
        out.subscribe.epoch = result.epoch();
        out.subscribe.offset = result.offset();
        out.subscribe.wasRecovering = result.was_recovering();
        out.subscribe.recovered = result.recovered();
        for (auto& publication : *result.mutable_publications())
            out.subscribe.publications.push_back(read(publication));
    }
    if (in.has_refresh()) {
        out.refresh.expires = in.refresh().expires();
        out.refresh.ttl = in.refresh().ttl();
    }
    return out;
}

// Carries frames over one QWebSocket whose Qt parent is the owner, not this object. Either may
// therefore go first: the QPointer turns null if the owner deletes the socket, and the destructor
// cuts the signal connections if the transport ends earlier.
class WebSocketTransport : public RealtimeTransport {
public:
    explicit WebSocketTransport(QObject* owner) : m_owner(owner) {}

    ~WebSocketTransport() override {
        if (!m_socket) return;
        // Has to come before abort(), which can emit `disconnected` and would then report a close
        // to a client that is already dropping this transport.
        for (const QMetaObject::Connection& connection : m_connections) QObject::disconnect(connection);
        // A socket already in its closing handshake, for instance after close(), is not aborted.
        if (m_socket->state() != QAbstractSocket::UnconnectedState &&
            m_socket->state() != QAbstractSocket::ClosingState)
            m_socket->abort();
        // The socket may be the one delivering the event that got us here.
        m_socket->deleteLater();
    }

    // Meant for one call per transport, since m_socket tracks a single socket. The handlers are
    // connected before the socket opens so that no early signal is lost.
    void open(const QString& url, Events events) override {
        m_events = std::move(events);
        m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, m_owner);
        // The handlers capture this plain pointer instead of `this`, so they stay usable after the
        // transport is gone. The socket is also their context object, so they end with it.
        QWebSocket* socket = m_socket;
        // Each handler calls out last, with copies: the callee may destroy this transport.
        m_connections << QObject::connect(socket, &QWebSocket::connected, socket,
                                          [opened = m_events.opened] { opened(); });
        // One frame may hold several replies: three of them give one `received` call with a vector
        // of three. The call is made for a malformed frame too, with wellFormed false and whatever
        // was decoded.
        m_connections << QObject::connect(socket, &QWebSocket::binaryMessageReceived, socket,
                                          [received = m_events.received](const QByteArray& frame) {
                                              std::vector<frames::Reply> replies;
                                              protocol::Reply reply;
                                              const bool wellFormed = protocol::readEach<protocol::Reply>(
                                                  frame, reply,
                                                  [&](protocol::Reply& message) { replies.push_back(read(message)); });
                                              received(replies, wellFormed);
                                          });
        m_connections << QObject::connect(
            socket, &QWebSocket::disconnected, socket,
            [socket, closed = m_events.closed] { closed(int(socket->closeCode()), socket->closeReason()); });
        // The flag is true when the socket is already unconnected as the error arrives, which lets
        // the callee tell an ended connection from an error on a socket still in use. qOverload is
        // needed because error() is also the name of a getter.
        m_connections << QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket,
                                          [socket, failed = m_events.failed](QAbstractSocket::SocketError) {
                                              failed(socket->errorString(),
                                                     socket->state() == QAbstractSocket::UnconnectedState);
                                          });
        QWebSocketHandshakeOptions handshake;
        handshake.setSubprotocols({kSubprotocol});
        socket->open(QNetworkRequest(QUrl(url)), handshake);
    }

    // Puts one command in one binary frame. Without a socket the command is dropped silently, so
    // the caller notices only through the reply that never comes.
    void send(const frames::Command& command) override {
        if (!m_socket) return;
        protocol::Command message;
        write(command, message);
        QByteArray frame;
        // Writes the length in front of the body: a command of 5 bytes goes out as 6, the first
        // being the value 5.
        protocol::appendDelimited(frame, message);
        m_socket->sendBinaryMessage(frame);
    }

    void sendPong() override {
        // An empty command: its length prefix alone.
        if (m_socket) m_socket->sendBinaryMessage(QByteArray(1, '\0'));
    }

    // Starts the closing handshake and leaves the handlers connected, so `closed` is still
    // reported later; destroying the transport instead reports nothing.
    void close(int code, const QString& reason) override {
        if (m_socket) m_socket->close(QWebSocketProtocol::CloseCode(code), reason);
    }

private:
    // Turns null if the owner dies before open(), in which case the socket is created without a
    // parent.
    QPointer<QObject> m_owner;
    Events m_events;
    QPointer<QWebSocket> m_socket;
    QList<QMetaObject::Connection> m_connections;
};

}  // namespace

// C linkage keeps the symbol name unmangled, so it can be looked up by name once the module is
// loaded. The caller owns the returned transport and must delete it; `owner` becomes the parent of
// the socket only.
extern "C" Q_DECL_EXPORT websocket::RealtimeTransport* quorvel_create_realtime_transport(QObject* owner) {
    return new WebSocketTransport(owner);
}
