#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "standin/call_service.h"

class QProcess;

namespace standin {

// Where voice sessions talk to the AI agent: a room of the SFU stand-in, with
// the fake agent (testing/livekit/agent.mjs on Node) started in it for each
// session. The agents started end with this object, or by themselves when
// their user has left.
class VoiceRooms {
public:
    struct Settings {
        CallService::Rooms rooms;
        // The agent's command (the program, then its arguments before the
        // room's); empty: no agent is started.
        QStringList agentCommand;
        // The SFU stand-in's rooms (as calls use them) and `node agent.mjs`
        // from testing/livekit; QUORVEL_STANDIN_VOICE_AGENT=off starts no agent.
        static Settings fromEnvironment();
    };

    explicit VoiceRooms(Settings settings);
    ~VoiceRooms();
    VoiceRooms(const VoiceRooms&) = delete;
    VoiceRooms& operator=(const VoiceRooms&) = delete;

    const QString& url() const { return m_settings.rooms.url; }
    QString tokenFor(const QString& identity, const QString& name, const QString& room) const;
    // Starts the fake agent in `room` (nothing without an agent command).
    void startAgent(const QString& room);
    int agentsStarted() const { return int(m_agents.size()); }

private:
    Settings m_settings;
    std::vector<std::unique_ptr<QProcess>> m_agents;
};

}  // namespace standin
