#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "common/json.h"
#include "standin/voice_rooms.h"
#include "testing/fake_http_server.h"

namespace standin {

// The stand-in's agent service (the paths under "squad/"): the agents of the
// caller's organisation (the list, one agent, the default one: 404 when the
// organisation has none), the model providers and their models, voice
// sessions (a room of the SFU stand-in with the fake agent started in it, or
// without VoiceRooms a made-up address and token; "voice_agent_required" for
// an agent without voice) and the card pause of
// CRM opportunities. StandinServices checks the bearer and the "squad"
// application token before a request gets here.
class AgentService {
public:
    struct Caller {
        qint64 userId = 0;
        qint64 organizationId = 0;
    };
    struct Agent {
        QString id;
        qint64 organizationId = 0;
        QString name;
        QString description;
        QString systemPrompt;
        QString model;
        QString application;
        qint64 skillCount = 0;
        bool voice = false;
        QString kind;
    };
    struct Provider {
        QString key;
        QString label;
        bool requiresKey = false;
        bool isDefault = false;
        QList<QPair<QString, QString>> models;  // id, label
    };
    struct CardPause {
        qint64 opportunityId = 0;
        qint64 organizationId = 0;
        bool hasAgent = false;
        bool paused = false;
        QString source;
        QString pausedBySsoId;
        QString reason;
        QDateTime pausedAt;
    };

    // The first sample agent, the one the sample agent conversation is with;
    // it can be talked to by voice. The second cannot.
    static inline const QString kFirstAgentId = QStringLiteral("agt-aria");
    static inline const QString kSecondAgentId = QStringLiteral("agt-ledger");

    // `voiceBase` starts the made-up LiveKit address of voice sessions.
    explicit AgentService(QString voiceBase);
    // Voice sessions in real rooms: the SFU stand-in's address, a room token
    // for the caller, and the fake agent started in the room.
    void setVoiceRooms(std::unique_ptr<VoiceRooms> rooms) { m_voiceRooms = std::move(rooms); }

    // Two agents of `organizationId` (the first with voice), two providers
    // with their models, and the card pause of two opportunities, one of them
    // paused by `pausedBySsoId`.
    void addSampleData(qint64 organizationId, const QString& pausedBySsoId);
    void addAgent(Agent agent) { m_agents.append(std::move(agent)); }

    // The name of an agent of the organisation; none when it has no such agent.
    std::optional<QString> agentName(const QString& id, qint64 organizationId) const;

    testing_support::FakeReply handle(const QString& path, const testing_support::RecordedRequest& request,
                                      const Caller& caller);

private:
    testing_support::FakeReply voiceSession(const testing_support::RecordedRequest& request, const Caller& caller);
    testing_support::FakeReply cardPause(const testing_support::RecordedRequest& request, const Caller& caller) const;
    const Agent* agent(const QString& id, const Caller& caller) const;
    common::Json agentJson(const Agent& agent) const;

    QString m_voiceBase;
    std::unique_ptr<VoiceRooms> m_voiceRooms;
    QList<Agent> m_agents;
    QList<Provider> m_providers;
    QList<CardPause> m_pauses;
    int m_sessions = 0;
};

}  // namespace standin
