/*
 * Plays the server side of a realtime connection over a local websocket and records what clients
 * send. A new socket gets an entry in m_connections; its frames go to onFrame, which answers the
 * commands in them, and its disconnected signal removes the entry. A client must send an accepted
 * connect before other commands work, and from then on its entry holds the channels that publish,
 * sendJoin and sendLeave deliver to. With recovery switched on, publish also stores data in a
 * history that a later subscribe can replay. Settings such as the ping interval and the time to
 * live are read when a connect is answered, so set them beforehand.
 */
#include "testing/fake_realtime_server.h"

#include <QHostAddress>
#include <QWebSocket>
#include <QWebSocketServer>

#include "frame_codec.h"

namespace testing_support {

namespace proto = websocket::protocol;

namespace {

// Wraps one reply as a length-delimited message, the form in which a frame can carry several.
QByteArray frameOf(const proto::Reply& reply) {
    QByteArray frame;
    proto::appendDelimited(frame, reply);
    return frame;
}

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

FakeRealtimeServer::FakeRealtimeServer()
    : m_server(new QWebSocketServer(QStringLiteral("fake-realtime"), QWebSocketServer::NonSecureMode, this)) {
    m_clock.start();
    m_server->setSupportedSubprotocols({QStringLiteral("centrifuge-protobuf")});
    // Port 0 lets the system pick a free port, which url() reads back. Without a listener no test
    // could go on, so failure ends the program.
    if (!m_server->listen(QHostAddress::LocalHost, 0)) qFatal("the fake realtime server cannot listen");
    QObject::connect(m_server, &QWebSocketServer::newConnection, this, [this] { onNewConnection(); });
    QObject::connect(&m_pingTimer, &QTimer::timeout, this, [this] {
        // The timer keeps running with sendPings off, so a client can be promised pings that do
        // not come: setPing(1, false) announces one second and stays silent.
        if (!m_sendPings) return;
        // A ping is an empty reply with neither id nor content.
        const QByteArray ping = frameOf(proto::Reply());
        for (auto& [socket, connection] : m_connections) {
            if (connection.connected) socket->sendBinaryMessage(ping);
        }
    });
}

// The handlers are disconnected before abort(), because the disconnected handler would erase
// entries from the map during this loop. The sockets are children of this object and are deleted
// with it.
FakeRealtimeServer::~FakeRealtimeServer() {
    for (auto& [socket, connection] : m_connections) {
        socket->disconnect(this);
        socket->abort();
    }
}

QString FakeRealtimeServer::url() const {
    return QStringLiteral("ws://127.0.0.1:%1/connection/websocket").arg(m_server->serverPort());
}

// Restarts the timer at once, but connections already made keep the interval announced in their
// connect reply.
void FakeRealtimeServer::setPing(quint32 seconds, bool sendPings, bool wantPong) {
    m_pingSeconds = seconds;
    m_sendPings = sendPings;
    m_wantPong = wantPong;
    if (seconds > 0)
        m_pingTimer.start(std::chrono::seconds(seconds));
    else
        m_pingTimer.stop();
}

// Only the epoch and the stored publications change; the offset runs on. After three publications
// and a reset, the next one has offset 4 in the new epoch.
void FakeRealtimeServer::resetHistory(const QString& channel) {
    History& h = history(channel);
    h.epoch = QStringLiteral("epoch-%1").arg(m_nextEpoch++);
    h.publications.clear();
}

// Finds a channel's history or creates it with a fresh epoch. The epoch counter is shared by the
// channels, so two of them do not get the same name.
FakeRealtimeServer::History& FakeRealtimeServer::history(const QString& channel) {
    auto it = m_history.find(channel);
    if (it == m_history.end()) {
        it = m_history.emplace(channel, History{}).first;
        it->second.epoch = QStringLiteral("epoch-%1").arg(m_nextEpoch++);
    }
    return it->second;
}

void FakeRealtimeServer::onNewConnection() {
    while (QWebSocket* socket = m_server->nextPendingConnection()) {
        // The socket would otherwise remain a child of the websocket server.
        socket->setParent(this);
        // Noted before the refusal below, so refused attempts count as handshakes too.
        m_handshakeTimesMs.append(m_clock.elapsed());
        // Qt also completes the handshake when no subprotocol matches, so the choice is checked
        // here.
        if (m_refusing || socket->subprotocol() != QStringLiteral("centrifuge-protobuf")) {
            socket->close(QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("refused"));
            // A refused socket gets no disconnected handler, so its deletion is arranged here.
            socket->deleteLater();
            continue;
        }
        Connection connection;
        connection.socket = socket;
        m_connections.emplace(socket, std::move(connection));
        QObject::connect(socket, &QWebSocket::binaryMessageReceived, this,
                         [this, socket](const QByteArray& frame) { onFrame(socket, frame); });
        QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_connections.erase(socket);
            socket->deleteLater();
        });
    }
}

// Handles the commands of a frame in order and gathers the replies in one frame. After a token
// that is not accepted, the rest of the frame is skipped, the replies gathered so far are sent,
// and then the socket is closed.
void FakeRealtimeServer::onFrame(QWebSocket* socket, const QByteArray& frame) {
    QByteArray out;
    bool closeAfter = false;
    proto::Command command;
    proto::readEach<proto::Command>(frame, command, [&](proto::Command& c) {
        // Looked up for each command, since the guard called below is outside code and the entry
        // may be gone by the next one.
        const auto it = m_connections.find(socket);
        if (it == m_connections.end() || closeAfter) return;
        Connection& connection = it->second;
        proto::Reply reply;
        reply.set_id(c.id());
        // Requests carry an id above 0; a command without one is the client's pong and gets no
        // reply.
        if (c.id() == 0) {
            ++m_pongs;
            return;
        }
        if (c.has_connect()) {
            const QString token = text(c.connect().token());
            m_connects.append({token, text(c.connect().name()), text(c.connect().version()), m_clock.elapsed()});
            // Checked before the accepted tokens, so a token in both sets counts as expired here.
            // The socket stays open but not connected.
            if (m_expiredTokens.contains(token)) {
                reply.mutable_error()->set_code(109);
                reply.mutable_error()->set_message("token expired");
            } else if (!m_acceptedTokens.contains(token)) {
                closeAfter = true;
                return;
            } else {
                connection.connected = true;
                // Kept for the channel guard, which is asked with the token of the connect.
                connection.token = token;
                connection.clientId = QStringLiteral("client-%1").arg(m_nextClient++);
                auto* result = reply.mutable_connect();
                result->set_client(connection.clientId.toStdString());
                result->set_version("fake");
                result->set_ping(m_pingSeconds);
                // Pongs are requested only when pings are announced.
                result->set_pong(m_pingSeconds > 0 && m_wantPong);
                if (m_ttl > 0) {
                    result->set_expires(true);
                    result->set_ttl(m_ttl);
                }
                // These channels count as subscribed from the start, so a later subscribe to one
                // of them gets error 105.
                for (const QString& channel : m_serverChannels) {
                    connection.channels.insert(channel);
                    (*result->mutable_subs())[channel.toStdString()] = proto::SubscribeResult();
                }
            }
        } else if (!connection.connected) {
            reply.mutable_error()->set_code(101);
            reply.mutable_error()->set_message("unauthorized");
        } else if (c.has_subscribe()) {
            const auto& request = c.subscribe();
            const QString channel = text(request.channel());
            // Recorded before the checks, so refused and repeated attempts show up as well.
            m_subscribes.append({channel, request.recover(), text(request.epoch()), request.offset()});
            if (connection.channels.contains(channel)) {
                reply.mutable_error()->set_code(105);
                reply.mutable_error()->set_message("already subscribed");
            } else if (m_channelGuard && !m_channelGuard(connection.token, channel)) {
                reply.mutable_error()->set_code(103);
                reply.mutable_error()->set_message("permission denied");
            } else {
                connection.channels.insert(channel);
                auto* result = reply.mutable_subscribe();
                if (m_recoverable) {
                    // The first subscribe creates the history if nothing was published yet, so the
                    // client has an epoch and offset 0 to come back with.
                    History& h = history(channel);
                    result->set_recoverable(true);
                    result->set_epoch(h.epoch.toStdString());
                    result->set_offset(h.offset);
                    if (request.recover()) {
                        result->set_was_recovering(true);
                        // Recovery needs the same epoch and a position not beyond the channel's
                        // own. With the channel at offset 3, a client returning with 1 gets
                        // publications 2 and 3; after resetHistory its old epoch no longer matches
                        // and it gets none.
                        const bool recovered = text(request.epoch()) == h.epoch && request.offset() <= h.offset;
                        result->set_recovered(recovered);
                        if (recovered) {
                            for (const auto& [offset, data] : h.publications) {
                                if (offset <= request.offset()) continue;
                                auto* publication = result->add_publications();
                                publication->set_data(data.constData(), size_t(data.size()));
                                publication->set_offset(offset);
                            }
                        }
                    }
                }
            }
        } else if (c.has_unsubscribe()) {
            const QString channel = text(c.unsubscribe().channel());
            m_unsubscribes.append(channel);
            connection.channels.remove(channel);
            // The call itself marks the empty result as present; without it the reply would carry
            // only the id.
            reply.mutable_unsubscribe();
        } else if (c.has_refresh()) {
            const QString token = text(c.refresh().token());
            m_refreshTokens.append(token);
            if (m_acceptedTokens.contains(token)) {
                auto* result = reply.mutable_refresh();
                result->set_client(connection.clientId.toStdString());
                result->set_version("fake");
                // The time to live is only announced; no timer here ends a connection when it runs
                // out.
                if (m_ttl > 0) {
                    result->set_expires(true);
                    result->set_ttl(m_ttl);
                }
            } else {
                reply.mutable_error()->set_code(109);
                reply.mutable_error()->set_message("token expired");
            }
        } else if (c.has_ping()) {
            reply.mutable_ping();
        } else {
            reply.mutable_error()->set_code(104);
            reply.mutable_error()->set_message("method not found");
        }
        proto::appendDelimited(out, reply);
    });
    // Sent before the close, so that answers to earlier commands of the frame still go out.
    if (!out.isEmpty()) socket->sendBinaryMessage(out);
    if (closeAfter) socket->close(QWebSocketProtocol::CloseCode(3500), QStringLiteral("invalid token"));
}

// Leaves out the server's own channels, so the list shows what clients asked for. The set merges a
// channel held by several connections, and sorting makes the result comparable.
QStringList FakeRealtimeServer::subscribedChannels() const {
    QSet<QString> channels;
    for (const auto& [socket, connection] : m_connections) {
        for (const QString& channel : connection.channels) {
            if (!m_serverChannels.contains(channel)) channels.insert(channel);
        }
    }
    QStringList list(channels.begin(), channels.end());
    list.sort();
    return list;
}

void FakeRealtimeServer::sendToSubscribers(const QString& channel, const QByteArray& frame) {
    for (auto& [socket, connection] : m_connections) {
        if (connection.connected && connection.channels.contains(channel)) socket->sendBinaryMessage(frame);
    }
}

// With recovery on, the publication gets the next offset and is stored even if nobody is
// subscribed, which is how a client can miss it and fetch it later. Otherwise it has no offset and
// is not kept.
void FakeRealtimeServer::publish(const QString& channel, const QByteArray& data) {
    proto::Reply reply;
    auto* push = reply.mutable_push();
    push->set_channel(channel.toStdString());
    auto* publication = push->mutable_pub();
    publication->set_data(data.constData(), size_t(data.size()));
    if (m_recoverable) {
        History& h = history(channel);
        ++h.offset;
        h.publications.append({h.offset, data});
        publication->set_offset(h.offset);
    }
    sendToSubscribers(channel, frameOf(reply));
}

void FakeRealtimeServer::sendPresence(const QString& channel, const QString& user, const QString& client, bool join) {
    proto::Reply reply;
    auto* push = reply.mutable_push();
    push->set_channel(channel.toStdString());
    // Touching only one of the two fields decides whether the push is a join or a leave. Neither
    // is stored in the history.
    auto* info = join ? push->mutable_join()->mutable_info() : push->mutable_leave()->mutable_info();
    info->set_user(user.toStdString());
    info->set_client(client.toStdString());
    sendToSubscribers(channel, frameOf(reply));
}

void FakeRealtimeServer::sendJoin(const QString& channel, const QString& user, const QString& client) {
    sendPresence(channel, user, client, true);
}

void FakeRealtimeServer::sendLeave(const QString& channel, const QString& user, const QString& client) {
    sendPresence(channel, user, client, false);
}

void FakeRealtimeServer::dropConnections() {
    // The map is emptied first, so connectionCount() is 0 at once and the loop runs over a local
    // copy.
    auto connections = std::exchange(m_connections, {});
    for (auto& [socket, connection] : connections) {
        // This also removes the handler that would delete the socket, hence the deleteLater below.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void FakeRealtimeServer::closeConnections(int code, const QString& reason) {
    // Begins a regular close; an entry leaves the map when its disconnected handler runs.
    for (auto& [socket, connection] : m_connections) socket->close(QWebSocketProtocol::CloseCode(code), reason);
}

}  // namespace testing_support
