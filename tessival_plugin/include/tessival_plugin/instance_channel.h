#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QObject;

namespace tessival {

// Messages between instances of the program run over per-user local sockets:
// the socket lives in the user's runtime folder (mode 0700) and the server
// answers only peers of the same user.

// The socket path of a named per-user server.
QString instanceSocketPath(const QString& name);
// True when the connected peer runs as the current user.
bool peerIsSameUser(const QLocalSocket& socket);
// Starts a per-user server; a stale socket left by an ended instance is
// removed first. Returns nullptr when the name is held by a live server.
QLocalServer* listenInstanceServer(const QString& name, QObject* parent);
// Sends one line to a running server and waits for its one-line answer.
// Returns false when no server answers within `timeoutMs`.
bool sendInstanceMessage(const QString& name, const QByteArray& line, int timeoutMs = 3000,
                         QByteArray* answer = nullptr);
// Reads the server side of one connection: calls `handle` with each line and
// writes its answer. Peers of other users are dropped.
void serveInstanceConnection(QLocalSocket* socket, std::function<QByteArray(const QByteArray&)> handle);

}  // namespace tessival
