#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "common/stream.h"
#include "live_kit/room/call_room.h"

namespace live_kit {

// Where a room and its agent come from, each time a session starts.
struct AgentConnectionDetails {
    QString serverUrl;
    QString participantToken;
    QString roomName;
};

// What the session could not do, and what it threw.
struct AgentSessionError {
    enum class Kind { Connection, Sender, Receiver };
    Kind kind = Kind::Connection;
    std::exception_ptr cause;
    // The cause in words (its what()).
    QString causeText;

    // As the LiveKit client words it: "Connection failed: " + cause, ...
    QString message() const;
};

// The agent as the session tracks it: waited for, there and talking, or lost.
struct AgentStatus {
    enum class Lifecycle { Absent, Connecting, Connected, Failed };
    enum class Failure { Timeout, Left };
    Lifecycle lifecycle = Lifecycle::Absent;
    // Its "lk.agent.state" when it is one of idle, initializing, listening,
    // speaking, thinking.
    std::optional<QString> state;
    std::optional<Failure> failure;

    bool isConnected() const { return lifecycle == Lifecycle::Connected; }
    // Connected and listening, thinking or speaking.
    bool isReady() const;
    bool operator==(const AgentStatus&) const = default;
};

// One line of the conversation's transcript.
struct AgentMessage {
    enum class Kind { UserInput, UserTranscript, AgentTranscript };
    QString id;
    Kind kind = Kind::AgentTranscript;
    QString text;
    qint64 timestampMs = 0;

    bool isUser() const { return kind != Kind::AgentTranscript; }
    bool operator==(const AgentMessage&) const = default;
};

// A spoken conversation with one agent of the room: it fetches where to
// connect, joins the room, publishes the microphone, waits for the agent,
// and keeps the transcript ("lk.transcription" streams, one message per
// "lk.segment_id") and what we type ("lk.chat").
//
// It notifies `changes()` on every change of its own and of its room; the
// thrown failures of start and send are kept as its error, not rethrown.
class IAgentSession {
public:
    virtual ~IAgentSession() = default;

    virtual QCoro::Task<> start() = 0;
    virtual QCoro::Task<> end() = 0;
    // Ends the room and lets nothing notify any more.
    virtual QCoro::Task<> dispose() = 0;

    virtual RoomConnectionState connectionState() const = 0;
    virtual const std::optional<AgentSessionError>& error() const = 0;
    virtual void dismissError() = 0;
    virtual AgentStatus agent() const = 0;

    virtual const QList<AgentMessage>& messages() const = 0;
    virtual void replaceMessages(QList<AgentMessage> messages) = 0;
    // Sends `text` on "lk.chat" and adds it to the transcript as our input.
    virtual QCoro::Task<> sendText(QString text) = 0;

    virtual ICallRoom& room() = 0;
    virtual common::Stream<int> changes() = 0;
};

struct AgentSessionOptions {
    using TokenFetch = std::function<QCoro::Task<AgentConnectionDetails>()>;
    TokenFetch fetchToken;
    // How long the agent has, once the room is connected, to be there and
    // listening, thinking or speaking (waited by CallClock).
    std::chrono::milliseconds agentConnectTimeout{20000};
};

// The session on a room of the room layer.
std::unique_ptr<IAgentSession> makeAgentSession(std::unique_ptr<ICallRoom> room, AgentSessionOptions options);

// The agent conventions of LiveKit.
inline constexpr const char* kAgentStateAttribute = "lk.agent.state";
inline constexpr const char* kChatTopic = "lk.chat";
inline constexpr const char* kTranscriptionTopic = "lk.transcription";
inline constexpr const char* kSegmentIdAttribute = "lk.segment_id";

// The first participant of kind agent, or none.
std::optional<RoomParticipant> agentParticipant(const QList<RoomParticipant>& participants);
// The participant's "lk.agent.state" when it is one of the five known ones.
std::optional<QString> agentStateOf(const RoomParticipant& participant);

}  // namespace live_kit
