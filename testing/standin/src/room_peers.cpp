/*
 * Puts artificial participants into call rooms by running a Node script as a child process for
 * each of them. Commands go to a peer as JSON lines on its standard input, and its events come
 * back as JSON lines on standard output. Both enter methods refuse an identity that is already in
 * the room, then use start() to launch and record the peer. Leaving closes the input and marks the
 * peer, but its entry stays in m_peers until the process reports that it finished.
 */
#include "standin/room_peers.h"

#include <QProcess>
#include <QTimer>

#include "common/json.h"

namespace standin {

namespace {
constexpr int kBeatMs = 1000;
constexpr int kBeatsPerTone = 3;  // one second of tone in three
// How long a peer may take to end by itself before it is killed, both in stop() and in the
// destructor.
constexpr int kLeaveMs = 5000;
constexpr int kFirstTone = 523;  // Hz
constexpr int kToneStep = 136;
}  // namespace

RoomPeers::RoomPeers(CallService::Rooms rooms, Launch launch, QObject* parent)
    : QObject(parent), m_rooms(std::move(rooms)), m_launch(std::move(launch)) {}

RoomPeers::~RoomPeers() {
    for (auto& peer : m_peers) {
        // Disconnected first, because the finished handler erases from m_peers and would upset
        // these loops. All inputs are closed before any waiting, so the peers wind down side by
        // side.
        peer->process->disconnect(this);
        peer->process->closeWriteChannel();
    }
    for (auto& peer : m_peers)
        if (!peer->process->waitForFinished(kLeaveMs)) peer->process->kill();
    // kill() returns at once; this gives a killed process time to end before its QProcess is
    // destroyed.
    for (auto& peer : m_peers) peer->process->waitForFinished(1000);
}

// Without a script path no peer can be started, and both enter methods return false.
RoomPeers::Launch RoomPeers::launchFromEnvironment() {
    const QString node = qEnvironmentVariable("QUORVEL_STANDIN_NODE");
    return {node.isEmpty() ? QStringLiteral("node") : node, qEnvironmentVariable("QUORVEL_STANDIN_PEER_SCRIPT")};
}

// True means that the launch was begun, not that the peer has reached the room. A peer that is
// already leaving does not block its identity from entering again.
bool RoomPeers::enter(const QString& room, const QString& identity, const QString& name, const QString& e2eeKey) {
    if (m_launch.script.isEmpty()) return false;
    int frequency = kFirstTone;
    for (const auto& peer : m_peers) {
        if (peer->leaving || peer->room != room) continue;
        if (peer->identity == identity) return false;
        // Peers with a beat raise the pitch so that they can be told apart: the first gets 523 Hz,
        // the next 659. The transcriber has no beat and does not count.
        if (peer->beat) frequency += kToneStep;
    }
    Peer* peer = start(room, identity, name, e2eeKey, QStringLiteral("{}"));
    // The peer reads these once it is in the room.
    send(*peer, common::Json{{"cmd", "publish"}, {"frequency", frequency}}.dump().c_str());
    send(*peer, common::Json{{"cmd", "camera"}, {"width", 640}, {"height", 360}}.dump().c_str());
    // The timer is a child of the process and is deleted with it. Its handler may hold the bare
    // peer pointer because the finished handler stops the timer before erasing the peer.
    peer->beat = new QTimer(peer->process);
    peer->beat->setInterval(kBeatMs);
    connect(peer->beat, &QTimer::timeout, this, [this, peer] {
        // Beats 0, 1 and 2 give tone on, tone off and nothing, then it starts over. The first tone
        // comes one interval after entering.
        const int phase = peer->beats++ % kBeatsPerTone;
        if (phase == 0) send(*peer, R"({"cmd":"tone","on":true})");
        if (phase == 1) send(*peer, R"({"cmd":"tone","on":false})");
    });
    peer->beat->start();
    return true;
}

bool RoomPeers::enterTranscriber(const QString& room, const QString& e2eeKey) {
    if (m_launch.script.isEmpty()) return false;
    for (const auto& peer : m_peers)
        if (!peer->leaving && peer->room == room && peer->identity == kTranscriber) return false;
    start(room, kTranscriber, QStringLiteral("Transcriber"), e2eeKey,
          QString::fromStdString(common::Json{{"quorvel.role", "transcriber"}}.dump()));
    return true;
}

RoomPeers::Peer* RoomPeers::start(const QString& room, const QString& identity, const QString& name,
                                  const QString& e2eeKey, const QString& attributes) {
    auto peer = std::make_unique<Peer>();
    peer->room = room;
    peer->identity = identity;
    peer->process = new QProcess(this);
    peer->process->setProgram(m_launch.node);
    peer->process->setArguments({m_launch.script, QStringLiteral("--url"), m_rooms.url, QStringLiteral("--room"), room,
                                 QStringLiteral("--identity"), identity, QStringLiteral("--name"), name,
                                 QStringLiteral("--attributes"), attributes, QStringLiteral("--key"), m_rooms.key,
                                 QStringLiteral("--secret"), m_rooms.secret, QStringLiteral("--e2ee-key"), e2eeKey});
    peer->process->setProcessChannelMode(QProcess::SeparateChannels);
    peer->process->setStandardErrorFile(QProcess::nullDevice());
    // The handlers below capture this pointer, since the local peer is moved into m_peers at the
    // end.
    QProcess* process = peer->process;
    // The peer's own events; only its failures are worth the console.
    connect(process, &QProcess::readyReadStandardOutput, this, [process, identity, room] {
        // One signal may bring several lines or part of one; an unfinished line waits for the next
        // signal.
        while (process->canReadLine()) {
            const QByteArray line = process->readLine().trimmed();
            // Parsing without exceptions turns a line that is not JSON into a discarded value,
            // which the object check then skips.
            const common::Json event = common::Json::parse(line.toStdString(), nullptr, false);
            if (event.is_object() && event.value("event", "") == "error")
                qWarning().noquote() << "standin: the peer" << identity << "in" << room
                                     << "failed:" << QString::fromStdString(event.value("message", ""));
        }
    });
    connect(process, &QProcess::errorOccurred, this, [identity](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            qWarning().noquote() << "standin: the peer" << identity << "did not start";
    });
    connect(process, &QProcess::finished, this, [this, process] {
        for (auto it = m_peers.begin(); it != m_peers.end(); ++it) {
            if ((*it)->process != process) continue;
            if ((*it)->beat) (*it)->beat->stop();
            // Erasing invalidates the iterator, hence the break.
            m_peers.erase(it);
            break;
        }
        // Deferred because the process is the sender of the signal being handled.
        process->deleteLater();
    });
    process->start();
    m_peers.push_back(std::move(peer));
    return m_peers.back().get();
}

// Only a process that is not running is passed over: enter() writes right after start(), and
// QProcess buffers what it gets while starting. The line break ends the command.
void RoomPeers::send(const Peer& peer, const QByteArray& line) {
    if (peer.process->state() == QProcess::NotRunning) return;
    peer.process->write(line + '\n');
}

// An empty identity means everybody in the room, the transcriber included. The entries stay in the
// list here, so the loop can go on after a stop.
void RoomPeers::leave(const QString& room, const QString& identity) {
    for (auto& peer : m_peers)
        if (peer->room == room && (identity.isEmpty() || peer->identity == identity)) stop(*peer);
}

void RoomPeers::stop(Peer& peer) {
    if (peer.leaving) return;
    // Set before anything else, so that a second leave does nothing and both enter methods see the
    // place as free.
    peer.leaving = true;
    if (peer.beat) peer.beat->stop();
    // Closing its input makes the peer leave the room and end.
    peer.process->closeWriteChannel();
    QProcess* process = peer.process;
    // With the process as context, the kill is dropped if the process object is deleted before the
    // time is up.
    QTimer::singleShot(kLeaveMs, process, [process] { process->kill(); });
}

}  // namespace standin
