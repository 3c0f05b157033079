#pragma once

#include <memory>
#include <vector>

#include <QObject>
#include <QString>

#include "standin/call_service.h"

class QProcess;
class QTimer;

namespace standin {

// Colleagues in calls' rooms: each one a LiveKit peer process (the calls
// tests' peer script run by node) that joins a room on the SFU stand-in with
// the call's key, publishes a tone that beeps one second in three and a
// camera of a moving pattern, and leaves when asked. Without a peer script
// (QUORVEL_STANDIN_PEER_SCRIPT) nobody enters and `enter` says so.
class RoomPeers : public QObject {
    Q_OBJECT
public:
    struct Launch {
        QString node;    // the node program
        QString script;  // the peer script; empty: no peers
    };
    RoomPeers(CallService::Rooms rooms, Launch launch, QObject* parent = nullptr);
    ~RoomPeers() override;

    // QUORVEL_STANDIN_PEER_SCRIPT and QUORVEL_STANDIN_NODE (default "node").
    static Launch launchFromEnvironment();

    // `identity` (shown as `name`) enters `room`; false when no peer can be
    // started, or one of `identity` is there already. Each peer of a room
    // beeps at its own pitch.
    bool enter(const QString& room, const QString& identity, const QString& name, const QString& e2eeKey);
    // A transcriber joins `room`: a peer with "quorvel.role" "transcriber"
    // that publishes nothing. False as for `enter`.
    bool enterTranscriber(const QString& room, const QString& e2eeKey);
    // Every peer in `room` leaves it; or only the one of `identity`.
    void leave(const QString& room, const QString& identity = {});
    static inline const QString kTranscriber = QStringLiteral("transcriber");
    // Whether peers can be started at all.
    bool canEnter() const { return !m_launch.script.isEmpty(); }

private:
    struct Peer {
        QString room;
        QString identity;
        QProcess* process = nullptr;
        QTimer* beat = nullptr;
        int beats = 0;
        bool leaving = false;
    };
    Peer* start(const QString& room, const QString& identity, const QString& name, const QString& e2eeKey,
                const QString& attributes);
    void send(const Peer& peer, const QByteArray& line);
    void stop(Peer& peer);

    CallService::Rooms m_rooms;
    Launch m_launch;
    std::vector<std::unique_ptr<Peer>> m_peers;
};

}  // namespace standin
