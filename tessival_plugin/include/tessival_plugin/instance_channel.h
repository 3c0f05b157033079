#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QObject;

namespace tessival {

// Messages between instances of the program run over per-user local sockets:
// the socket lives in the user's runtime folder (XDG_RUNTIME_DIR, or a private
// folder of the user's own in the temporary folder; mode 0700 and owner
// checked) and the server answers only peers of the same user.

// The socket path of a named per-user server; empty when the user has no
// private runtime folder.
QString instanceSocketPath(const QString& name);
// True when the connected peer runs as the current user.
bool peerIsSameUser(const QLocalSocket& socket);
// Starts a per-user server. Starts claim a name one at a time (a lock file
// beside the socket), so of several starts at once exactly one listens; a
// stale socket left by an ended instance is removed once a second probe finds
// no server behind it. Returns nullptr when the name is held by a live server
// or the user has no private runtime folder.
QLocalServer* listenInstanceServer(const QString& name, QObject* parent);
// Sends one line to a running server and waits for its one-line answer.
// Returns false when no server answers within `timeoutMs`.
bool sendInstanceMessage(const QString& name, const QByteArray& line, int timeoutMs = 3000,
                         QByteArray* answer = nullptr);
// Reads the server side of one connection: calls `handle` with each line and
// writes its answer. Peers of other users are dropped.
void serveInstanceConnection(QLocalSocket* socket, std::function<QByteArray(const QByteArray&)> handle);

}  // namespace tessival
