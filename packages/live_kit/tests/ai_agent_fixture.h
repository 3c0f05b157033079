/*
 * Puts fakes in place of what the AI agent controller reaches outside itself: session service,
 * room, clock, permissions and time zone. They are installed in process-wide hooks and in the
 * service locator, so the fixture's destructor has to take them back before the next test. The
 * fakes stay shared with the test, which can change an answer before connecting and read the
 * recorded requests afterwards.
 */
#pragma once

#include <memory>

#include "call_controller_fixture.h"
#include "common/service_locator.h"
#include "live_kit/ai_agent/ai_agent_live_kit_controller.h"
#include "live_kit/fakes/fake_call_clock.h"
#include "live_kit/fakes/fake_call_room.h"
#include "live_kit/room/call_rooms.h"
#include "squad_domain/usecases/open_voice_session_use_case.h"

namespace live_kit::testing {

// Tests compare it with the token the room receives and search the log for it, so it must stay
// unlike any text the controller logs.
inline const char* kAgentToken = "agent-secret-token";

// The agent service's voice sessions, as the test answers them.
class FakeVoiceSessions : public squad_domain::ChatRepository {
public:
    QCoro::Task<common::Result<squad_domain::AgentRunEntity>> startRun(squad_domain::StartAgentRunParams) override {
        // Agent runs are outside the voice path; a failure is returned, so a call that strays here
        // gets no run.
        co_return common::Left<common::FailurePtr>{std::make_shared<common::OtherFailure>(std::nullopt)};
    }
    QCoro::Task<common::Result<squad_domain::AgentRunEntity>> resumeRun(squad_domain::ResumeAgentRunParams) override {
        co_return common::Left<common::FailurePtr>{std::make_shared<common::OtherFailure>(std::nullopt)};
    }
    QCoro::Task<common::Result<bool>> cancelRun(QString) override { co_return false; }
    std::optional<squad_domain::ApprovalsEntity> parseApproval(const common::Json&) override { return std::nullopt; }
    QCoro::Task<common::Result<squad_domain::VoiceSessionEntity>> openVoiceSession(
        squad_domain::OpenVoiceSessionParams params) override {
        // Recorded before answering, so refused requests count as well.
        asked.append(params);
        // The member keeps its value, so later requests get the same answer until the test sets
        // another.
        co_return answer;
    }
    common::Stream<common::Result<squad_domain::ChatResponseEntity>> resumeChat(
        squad_domain::ResumeChatParams) override {
        return {};
    }

    QList<squad_domain::OpenVoiceSessionParams> asked;
    common::Result<squad_domain::VoiceSessionEntity> answer =
        squad_domain::VoiceSessionEntity{"wss://agents.test/rtc", kAgentToken, "room-1", "run-1"};
};

// The agent room's world: the voice sessions, one fake room (kept by the
// test while the controller's session owns its stand-in), the clock, the
// microphone's permission and the time zone.
struct AgentRoomFixture {
    AgentRoomFixture() {
        // The members below are initialized before this body runs, so the shared fakes already
        // exist here.
        common::ServiceLocator::instance().registerSingleton<squad_domain::OpenVoiceSessionUseCase>(
            std::make_shared<squad_domain::OpenVoiceSessionUseCase>(sessions));
        CallRooms::install(
            [this](const RoomAudioOptions& audio) -> std::unique_ptr<ICallRoom> {
                // Runs whenever a room is made. It captures the fixture, which is why the
                // destructor uninstalls it.
                audioOptions = audio;
                ++roomsMade;
                return std::make_unique<SharedRoom>(room);
            },
            nullptr);
        CallClock::install(clock);
        MediaPermissions::install(permissions);
        AiAgentLiveKitController::installTimezoneReader([] { return QStringLiteral("Europe/Bucharest"); });
    }
    ~AgentRoomFixture() {
        AiAgentLiveKitController::installTimezoneReader(nullptr);
        // The constructor installs no session factory; clearing it here covers a test that does.
        AiAgentLiveKitController::installSessionFactory(nullptr);
        CallRooms::install(nullptr, nullptr);
        CallClock::install(nullptr);
        MediaPermissions::install(nullptr);
        common::ServiceLocator::instance().unregister<squad_domain::OpenVoiceSessionUseCase>();
    }

    static RoomParticipant agent(const QString& state, const QString& sid = QStringLiteral("PA_agent")) {
        RoomParticipant p;
        p.sid = sid;
        // The default sid "PA_agent" gives the identity "agent-PA_agent", the sender that agent
        // transcripts must carry.
        p.identity = QStringLiteral("agent-") + sid;
        p.kind = ParticipantKind::Agent;
        // An empty state leaves the attribute out altogether, which stands for an agent that has
        // not told its state.
        if (!state.isEmpty()) p.attributes[QStringLiteral("lk.agent.state")] = state;
        return p;
    }
    // Texts with the same segment id are versions of one message, so a test repeats the id to
    // revise a text.
    static RoomText transcript(const QString& text, const QString& sender, const QString& segment) {
        return RoomText{QStringLiteral("lk.transcription"), text, sender, {{QStringLiteral("lk.segment_id"), segment}}};
    }

    std::shared_ptr<FakeVoiceSessions> sessions = std::make_shared<FakeVoiceSessions>();
    std::shared_ptr<fakes::FakeCallRoom> room = std::make_shared<fakes::FakeCallRoom>(QStringLiteral("me"));
    std::shared_ptr<fakes::FakeCallClock> clock = std::make_shared<fakes::FakeCallClock>();
    std::shared_ptr<FakePermissions> permissions = std::make_shared<FakePermissions>();
    std::optional<RoomAudioOptions> audioOptions;
    int roomsMade = 0;
};

}  // namespace live_kit::testing
