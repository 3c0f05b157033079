#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>

#include "common/failure.h"
#include "common/stream.h"
#include "live_kit/ai_agent/agent_session.h"
#include "shared/framework/controller.h"
#include "shared/framework/rx.h"

class QTextDocument;

namespace live_kit {

// The room page's two views.
enum class AgentScreenState { visualizer, transcription };
QString toString(AgentScreenState state);

// The agent service refused to open a voice session; `code` is its "code".
class VoiceSessionRefusal : public std::exception {
public:
    explicit VoiceSessionRefusal(std::optional<QString> code = std::nullopt);
    std::optional<QString> code;
    QString toString() const;
    const char* what() const noexcept override { return m_text.c_str(); }
    bool operator==(const VoiceSessionRefusal& other) const { return code == other.code; }

private:
    std::string m_text;
};

// One spoken conversation with an AI agent of the agent service, in a room
// of the room layer: it asks the service for a voice session, lets the agent
// session connect with it, and gives the room page what it shows and does.
// One per open room page, registered under the page's tag.
class AiAgentLiveKitController : public shared::Controller {
    Q_OBJECT
public:
    explicit AiAgentLiveKitController(QString agentId);
    ~AiAgentLiveKitController() override;

    const QString agentId;
    shared::Rx<std::optional<VoiceSessionRefusal>> refusal;
    shared::Rx<AgentScreenState> screenState{AgentScreenState::visualizer};
    shared::Rx<bool> hasText{false};
    shared::Rx<bool> isStarting{false};
    shared::Rx<bool> isConnected{false};
    // The transcript's text input (a plain-text document the page's editor shows).
    QTextDocument* textController() const { return m_text; }
    IAgentSession& session();
    bool isCleanedUp() const { return m_cleanedUp; }

    void onInit() override;
    void onClose() override;

    QCoro::Task<bool> connect();
    QCoro::Task<> disconnect();
    void toggleAgentScreenMode();
    QCoro::Task<> toggleMicrophone();
    QCoro::Task<> sendMessage();
    QCoro::Task<> cleanUp();

    // The agent session over a new room; tests install their own into the
    // service locator's wiring.
    using SessionFactory = std::function<std::unique_ptr<IAgentSession>(AgentSessionOptions)>;
    static void installSessionFactory(SessionFactory factory);
    // The operating system's time-zone name; tests install one that throws
    // (into the service locator's wiring).
    static void installTimezoneReader(std::function<QString()> reader);

    // The refusal code of a failure: a ServerFailure's decoded map's "code".
    static std::optional<QString> refusalCode(const common::Failure* failure);

private:
    std::unique_ptr<IAgentSession> createSession();
    QCoro::Task<AgentConnectionDetails> fetchToken();
    void handleSessionChange();

    QTextDocument* m_text = nullptr;
    std::unique_ptr<IAgentSession> m_session;
    common::Subscription m_sessionChanges;
    bool m_cleanedUp = false;
};

}  // namespace live_kit
