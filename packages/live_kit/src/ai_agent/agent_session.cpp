/*
 * Runs a conversation with an agent in a call room and keeps its state for a listener to read.
 * start() fetches a token, connects the room and turns on the microphone, while a timer limits the
 * wait for a ready agent. From then on room events drive the agent's status and the message list.
 * Changes are announced as a rising number, after which the listener reads the accessors. Because
 * the session can be destroyed while a coroutine is suspended, start() and sendText() check a
 * shared flag before they touch members again.
 */
#include "live_kit/ai_agent/agent_session.h"

#include <QDateTime>
#include <QSet>

#include "common/logger.h"
#include "live_kit/ai_agent/pre_connect_audio.h"
#include "live_kit/calls/call_support.h"

namespace live_kit {

namespace {

// A state outside this set is treated by agentStateOf as no state at all.
const QSet<QString>& knownAgentStates() {
    static const QSet<QString> states{QStringLiteral("idle"), QStringLiteral("initializing"),
                                      QStringLiteral("listening"), QStringLiteral("speaking"),
                                      QStringLiteral("thinking")};
    return states;
}

// Rethrowing is the way to look inside an exception_ptr. The pointer must not be null; fail() gets
// it from std::current_exception() in a handler.
QString describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

class RoomAgentSession : public IAgentSession {
public:
    RoomAgentSession(std::unique_ptr<ICallRoom> room, AgentSessionOptions options)
        : m_room(std::move(room)), m_options(std::move(options)), m_preConnect(*m_room) {
        m_roomEvents = m_room->events().listen([this](const RoomEvent& event) { onRoomEvent(event); });
    }
    // Coroutines hold the flag weakly, so they find it either false or gone.
    ~RoomAgentSession() override { *m_alive = false; }

    QCoro::Task<> start() override {
        std::weak_ptr<bool> alive = m_alive;
        m_error.reset();
        m_agent = {};
        m_agentWait.reset();
        m_lastAgentSid.reset();
        // Covers the time before the room itself begins to connect: while the token is fetched the
        // room is still Disconnected, and connectionState() reports Connecting instead.
        m_connecting = true;
        // What we say while the room connects is kept for the agent.
        m_preConnect.start();
        notify();
        AgentConnectionDetails details;
        try {
            details = co_await m_options.fetchToken();
        } catch (...) {
            if (!isAlive(alive)) co_return;
            fail(AgentSessionError::Kind::Connection, std::current_exception());
            co_return;
        }
        if (!isAlive(alive)) co_return;
        std::exception_ptr failure;
        try {
            RoomConnectOptions connectOptions;
            co_await m_room->connect(details.serverUrl, details.participantToken, connectOptions);
            if (!isAlive(alive)) co_return;
            m_connecting = false;
            // This must come before trackAgent(), which ignores agents while the lifecycle is
            // Absent. The direct call then finds an agent that was in the room before us and whose
            // join event was passed over.
            m_agent.lifecycle = AgentStatus::Lifecycle::Connecting;
            waitForAgent();
            trackAgent();
            co_await m_room->setMicrophoneEnabled(true);
            if (!isAlive(alive)) co_return;
            // Tried here and again in trackAgent(), because the microphone and the agent can
            // become ready in either order.
            m_preConnect.sendIfReady();
        } catch (...) {
            // C++ allows no co_await inside a handler, so the exception is kept and the room is
            // disconnected further down.
            failure = std::current_exception();
        }
        if (!isAlive(alive)) co_return;
        if (failure) {
            fail(AgentSessionError::Kind::Connection, failure);
            if (m_room->state() != RoomConnectionState::Disconnected) co_await m_room->disconnect();
            co_return;
        }
        notify();
    }

    QCoro::Task<> end() override {
        m_agentWait.reset();
        m_preConnect.drop();
        m_connecting = false;
        co_await m_room->disconnect();
    }

    QCoro::Task<> dispose() override {
        // Set first, so that nothing below notifies a listener any more. The room's events are
        // cancelled before the disconnect for the same reason.
        m_disposed = true;
        m_agentWait.reset();
        m_preConnect.drop();
        m_roomEvents.cancel();
        if (m_room->state() != RoomConnectionState::Disconnected) co_await m_room->disconnect();
    }

    RoomConnectionState connectionState() const override {
        const auto state = m_room->state();
        if (m_connecting && state == RoomConnectionState::Disconnected) return RoomConnectionState::Connecting;
        return state;
    }
    const std::optional<AgentSessionError>& error() const override { return m_error; }
    void dismissError() override {
        if (!m_error) return;
        m_error.reset();
        notify();
    }
    AgentStatus agent() const override { return m_agent; }
    const QList<AgentMessage>& messages() const override { return m_messages; }
    void replaceMessages(QList<AgentMessage> messages) override {
        m_messages = std::move(messages);
        notify();
    }

    // The text is taken by value, since the caller's string may be gone when the coroutine
    // resumes. The message joins the list after the room has sent it, so a failed send leaves an
    // error and no message.
    QCoro::Task<> sendText(QString text) override {
        std::weak_ptr<bool> alive = m_alive;
        try {
            co_await m_room->sendText(text, QString::fromLatin1(kChatTopic));
        } catch (...) {
            if (isAlive(alive)) fail(AgentSessionError::Kind::Sender, std::current_exception());
            co_return;
        }
        if (!isAlive(alive)) co_return;
        m_messages.append({QStringLiteral("input-%1").arg(++m_inputs), AgentMessage::Kind::UserInput, text,
                           QDateTime::currentMSecsSinceEpoch()});
        notify();
    }

    ICallRoom& room() override { return *m_room; }
    common::Stream<int> changes() override { return m_changes.stream(); }

private:
    static bool isAlive(const std::weak_ptr<bool>& alive) {
        const auto locked = alive.lock();
        return locked && *locked;
    }

    void notify() {
        if (!m_disposed) m_changes.add(++m_revision);
    }

    void fail(AgentSessionError::Kind kind, std::exception_ptr cause) {
        m_connecting = false;
        // A message that could not be sent leaves the recorded audio alone, as the agent may still
        // receive it.
        if (kind == AgentSessionError::Kind::Connection) m_preConnect.drop();
        m_error = AgentSessionError{kind, cause, describe(cause)};
        notify();
    }

    // The timer lives as long as its handle, so resetting m_agentWait ends the wait. Being
    // connected is not enough: an agent still "initializing" when the time is up counts as failed
    // with Timeout.
    void waitForAgent() {
        m_agentWait = CallClock::current().after(m_options.agentConnectTimeout, [this] {
            m_agentWait.reset();
            if (m_agent.isReady()) return;
            m_preConnect.drop();
            m_agent.lifecycle = AgentStatus::Lifecycle::Failed;
            m_agent.failure = AgentStatus::Failure::Timeout;
            notify();
        });
    }

    // Follows the first agent of the room: its state, and whether it left.
    void trackAgent() {
        // A failure is final until start() runs again, so an agent that turns up after the timeout
        // does not revive the session.
        if (m_agent.lifecycle == AgentStatus::Lifecycle::Absent || m_agent.lifecycle == AgentStatus::Lifecycle::Failed)
            return;
        const auto participant = agentParticipant(m_room->participants());
        if (!participant) {
            // A missing agent is a failure once one was connected. Before that the lifecycle is
            // still Connecting, and the timer decides.
            if (m_lastAgentSid && m_agent.lifecycle == AgentStatus::Lifecycle::Connected) {
                m_agent.lifecycle = AgentStatus::Lifecycle::Failed;
                m_agent.failure = AgentStatus::Failure::Left;
                m_agent.state.reset();
                m_preConnect.drop();
            }
            return;
        }
        m_lastAgentSid = participant->sid;
        m_agent.state = agentStateOf(*participant);
        m_agent.lifecycle = AgentStatus::Lifecycle::Connected;
        // An agent that has joined but is not ready keeps the timer running.
        if (m_agent.isReady()) m_agentWait.reset();
        m_preConnect.sendIfReady();
    }

    void onRoomEvent(const RoomEvent& event) {
        switch (event.kind) {
            case RoomEvent::Kind::ParticipantJoined:
            case RoomEvent::Kind::ParticipantLeft:
            case RoomEvent::Kind::ParticipantChanged: trackAgent(); break;
            case RoomEvent::Kind::TextReceived:
                if (event.text) receive(*event.text);
                break;
            case RoomEvent::Kind::Disconnected:
                m_agentWait.reset();
                m_preConnect.drop();
                // A failed status outlives the disconnect, so the listener can still read why the
                // agent failed.
                if (m_agent.lifecycle != AgentStatus::Lifecycle::Failed) m_agent = {};
                break;
            default: break;
        }
        notify();
    }

    // A transcript: ours when it transcribes us, else the agent's; a later
    // text of the same segment replaces the earlier one.
    void receive(const RoomText& text) {
        if (text.topic != QLatin1String(kTranscriptionTopic)) return;
        const auto local = m_room->participants();
        // We are expected at the head of the participants. With an empty list, or another
        // participant first, the text counts as the agent's.
        const bool mine = !local.isEmpty() && local.first().isLocal && local.first().identity == text.senderIdentity;
        const auto segment = text.attributes.find(QString::fromLatin1(kSegmentIdAttribute));
        // Without a segment id the text gets a fresh one, such as "stream-1", and becomes a
        // message of its own.
        const QString id = segment != text.attributes.end() && !segment->second.isEmpty()
                               ? segment->second
                               : QStringLiteral("stream-%1").arg(++m_streams);
        // If segment "a" brings "Hel" and then "Hello", one message remains with the text "Hello",
        // at its old place and with its first timestamp.
        for (auto& message : m_messages) {
            if (message.id == id) {
                message.text = text.text;
                return;
            }
        }
        m_messages.append({id, mine ? AgentMessage::Kind::UserTranscript : AgentMessage::Kind::AgentTranscript,
                           text.text, QDateTime::currentMSecsSinceEpoch()});
    }

    std::unique_ptr<ICallRoom> m_room;
    AgentSessionOptions m_options;
    common::Subscription m_roomEvents;
    common::StreamController<int> m_changes{common::StreamDelivery::Sync};
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::optional<AgentSessionError> m_error;
    AgentStatus m_agent;
    std::optional<QString> m_lastAgentSid;
    std::shared_ptr<void> m_agentWait;
    // Holds a reference to the room, so it is declared after m_room: it is built later and
    // destroyed earlier.
    PreConnectAudio m_preConnect;
    QList<AgentMessage> m_messages;
    bool m_connecting = false;
    bool m_disposed = false;
    int m_revision = 0;
    int m_inputs = 0;
    int m_streams = 0;
};

}  // namespace

QString AgentSessionError::message() const {
    switch (kind) {
        case Kind::Connection: return QStringLiteral("Connection failed: ") + causeText;
        case Kind::Sender: return QStringLiteral("Message sender failed: ") + causeText;
        case Kind::Receiver: return QStringLiteral("Message receiver failed: ") + causeText;
    }
    return causeText;
}

// Ready means able to take part in the talk: "listening" counts, while "idle", "initializing" or a
// missing state does not, even when connected.
bool AgentStatus::isReady() const {
    return lifecycle == Lifecycle::Connected && state &&
           (*state == QLatin1String("listening") || *state == QLatin1String("thinking") ||
            *state == QLatin1String("speaking"));
}

// With several agents in the room the first in the list's order is taken.
std::optional<RoomParticipant> agentParticipant(const QList<RoomParticipant>& participants) {
    for (const auto& participant : participants) {
        if (participant.kind == ParticipantKind::Agent) return participant;
    }
    return std::nullopt;
}

// A missing attribute and an unknown value give the same empty result, so an agent with an
// unfamiliar state is connected but not ready.
std::optional<QString> agentStateOf(const RoomParticipant& participant) {
    const auto it = participant.attributes.find(QString::fromLatin1(kAgentStateAttribute));
    if (it == participant.attributes.end() || !knownAgentStates().contains(it->second)) return std::nullopt;
    return it->second;
}

// The session takes over the room and listens to it at once; connecting waits for start().
std::unique_ptr<IAgentSession> makeAgentSession(std::unique_ptr<ICallRoom> room, AgentSessionOptions options) {
    return std::make_unique<RoomAgentSession>(std::move(room), std::move(options));
}

}  // namespace live_kit
