/*
 * Runs one voice conversation with an agent: it owns the session, fetches the access token and
 * turns session events into observable values for the screens. The session is built on first use;
 * connect() starts it, the session asks for its token through fetchToken(), and
 * handleSessionChange() mirrors its connection state into isConnected. cleanUp() is final: it sets
 * m_cleanedUp, which connect(), disconnect() and the input methods check. The controller can go
 * away while a coroutine waits, so code that touches members after a wait checks a guard first.
 */
#include "live_kit/ai_agent/ai_agent_live_kit_controller.h"

#include <QPlainTextDocumentLayout>
#include <QTextDocument>
#include <QTimeZone>

#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "live_kit/calls/call_support.h"
#include "live_kit/room/call_rooms.h"
#include "shared/framework/main_super_app_controller.h"
#include "squad_domain/usecases/open_voice_session_use_case.h"

namespace live_kit {

namespace {

// What the service locator's wiring installed in place of the room's session
// and the system's time-zone name; a reset locator has neither.
struct InstalledAgentHooks {
    AiAgentLiveKitController::SessionFactory sessionFactory;
    std::function<QString()> timezoneReader;
};

AiAgentLiveKitController::SessionFactory& sessionFactory() {
    return common::wiringState<InstalledAgentHooks>()->sessionFactory;
}

std::function<QString()>& timezoneReader() { return common::wiringState<InstalledAgentHooks>()->timezoneReader; }

// The room of an agent conversation: the client's default audio processing,
// DTX and RED, no encryption.
std::unique_ptr<IAgentSession> defaultSession(AgentSessionOptions options) {
    RoomAudioOptions audio;
    audio.echoCancellation = true;
    audio.noiseSuppression = true;
    audio.autoGainControl = true;
    audio.highPassFilter = false;
    audio.dtx = true;
    audio.red = true;
    return makeAgentSession(CallRooms::create(audio), std::move(options));
}

// Falls back to "en" when the app's main controller is not registered, so a token can still be
// requested without it.
QString interfaceLanguage() {
    if (!shared::Controllers::isRegistered<shared::MainSuperAppController>()) return QStringLiteral("en");
    return shared::Controllers::find<shared::MainSuperAppController>().currentLanguage;
}

}  // namespace

QString toString(AgentScreenState state) {
    return state == AgentScreenState::visualizer ? QStringLiteral("AgentScreenState.visualizer")
                                                 : QStringLiteral("AgentScreenState.transcription");
}

// `code` has to be initialised before m_text, because toString() reads it. Without a code the text
// is "VoiceSessionRefusal(null)".
VoiceSessionRefusal::VoiceSessionRefusal(std::optional<QString> refusalCode)
    : code(std::move(refusalCode)), m_text(toString().toStdString()) {}

QString VoiceSessionRefusal::toString() const {
    return QStringLiteral("VoiceSessionRefusal(") + code.value_or(QStringLiteral("null")) + u')';
}

AiAgentLiveKitController::AiAgentLiveKitController(QString id)
    : agentId(std::move(id)), m_text(new QTextDocument(this)) {
    // QPlainTextEdit accepts only documents with this layout, so it is set before an input field
    // can attach.
    m_text->setDocumentLayout(new QPlainTextDocumentLayout(m_text));
}

AiAgentLiveKitController::~AiAgentLiveKitController() = default;

void AiAgentLiveKitController::installSessionFactory(SessionFactory factory) { sessionFactory() = std::move(factory); }

void AiAgentLiveKitController::installTimezoneReader(std::function<QString()> reader) {
    timezoneReader() = std::move(reader);
}

// Builds the session on first call and returns the same one afterwards. After cleanUp() m_session
// is empty and a call here would build a new one, which is why callers check m_cleanedUp first.
IAgentSession& AiAgentLiveKitController::session() {
    if (!m_session) m_session = createSession();
    return *m_session;
}

std::unique_ptr<IAgentSession> AiAgentLiveKitController::createSession() {
    AgentSessionOptions options;
    options.agentConnectTimeout = std::chrono::seconds(20);
    // The session may ask for a token after the controller is gone, so the callback holds a
    // QPointer instead of a bare `this` and answers with a refusal that has no code.
    options.fetchToken = [guard = QPointer<AiAgentLiveKitController>(this)]() -> QCoro::Task<AgentConnectionDetails> {
        if (!guard) throw VoiceSessionRefusal();
        return guard->fetchToken();
    };
    const auto factory = sessionFactory();
    return factory ? factory(std::move(options)) : defaultSession(std::move(options));
}

void AiAgentLiveKitController::onInit() {
    QObject::connect(m_text, &QTextDocument::contentsChanged, this, [this] { hasText.set(!m_text->isEmpty()); });
    // This call also creates the session, so the listener is in place before connect() starts it.
    m_sessionChanges = session().changes().listen([this](const int&) { handleSessionChange(); }, this);
}

// onClose() cannot wait, so the cleanup runs detached and may finish after the controller is
// destroyed.
void AiAgentLiveKitController::onClose() { common::detach(cleanUp(), QStringLiteral("close the agent room")); }

QCoro::Task<AgentConnectionDetails> AiAgentLiveKitController::fetchToken() {
    const QString language = interfaceLanguage();
    QString timezone;
    try {
        timezone = timezoneReader() ? timezoneReader()() : QString::fromUtf8(QTimeZone::systemTimeZoneId());
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("LiveKit: no timezone ") + QString::fromUtf8(e.what()));
        // A time zone that cannot be read does not stop the call; the request goes out with an
        // empty one.
        timezone.clear();
    }
    auto useCase = common::ServiceLocator::instance().get<squad_domain::OpenVoiceSessionUseCase>();
    const auto result = co_await useCase->call({agentId, language, timezone});
    // The exception leaves through the session's token callback. connect() looks for it again as
    // the cause of the session's error.
    if (result.isLeft()) throw VoiceSessionRefusal(refusalCode(result.left().get()));
    const auto& voice = result.right();
    co_return AgentConnectionDetails{voice.livekitUrl, voice.token, voice.room};
}

// Reads "code" from the server's error body. A string comes back without quotes and other values
// as their JSON text, so {"code": 42} gives "42". A null failure, another kind of failure, a body
// that is not an object, or a missing or null code gives nullopt.
std::optional<QString> AiAgentLiveKitController::refusalCode(const common::Failure* failure) {
    const auto* server = dynamic_cast<const common::ServerFailure*>(failure);
    if (!server || !server->errorObject() || !server->errorObject()->is_object()) return std::nullopt;
    const auto& body = *server->errorObject();
    const auto code = body.find("code");
    if (code == body.end() || code->is_null()) return std::nullopt;
    return QString::fromStdString(code->is_string() ? code->get<std::string>() : code->dump());
}

// Returns true only if the room is connected at the end. False also covers a denied microphone, an
// attempt already starting and a controller that was cleaned up; `refusal` is set only when the
// server turned the call down.
QCoro::Task<bool> AiAgentLiveKitController::connect() {
    if (m_cleanedUp) co_return false;
    if (isStarting.value()) {
        common::consoleLog(QStringLiteral("LiveKit: connection attempt ignored, session already starting"));
        co_return false;
    }
    auto alive = common::guard(this);
    const bool granted = co_await MediaPermissions::current().requestMicrophone();
    if (!alive) co_return false;
    if (!granted) co_return false;
    common::consoleLog(QStringLiteral("LiveKit: starting session connection"));
    isStarting.set(true);
    // Clears the previous attempt's refusal, so a failure of another kind is not reported with an
    // old code.
    refusal.set(std::nullopt);
    try {
        auto& agentSession = session();
        co_await agentSession.start();
        if (!alive) co_return false;
        // cleanUp() may have disposed of the session during the wait, so this check comes before
        // agentSession is used again.
        if (m_cleanedUp) {
            isStarting.set(false);
            co_return false;
        }
        isConnected.set(agentSession.connectionState() == RoomConnectionState::Connected);
        // start() can return normally and leave its failure in error(). Rethrowing the cause is
        // how its type is recovered: a refusal is kept for the page to report and dismissed from
        // the session, while other causes stay there for the banner.
        if (const auto& error = agentSession.error(); error && error->cause) {
            try {
                std::rethrow_exception(error->cause);
            } catch (const VoiceSessionRefusal& refused) {
                refusal.set(refused);
                agentSession.dismissError();
            } catch (...) {
            }
        }
    } catch (const std::exception& e) {
        if (!alive) co_return false;
        common::consoleLog(QStringLiteral("LiveKit: connection error ") + QString::fromUtf8(e.what()));
        isConnected.set(false);
    }
    isStarting.set(false);
    co_return isConnected.value();
}

void AiAgentLiveKitController::handleSessionChange() {
    switch (session().connectionState()) {
        // Reconnecting counts as connected, since RoomPage closes itself when isConnected turns
        // false and a short network drop must not end the call.
        case RoomConnectionState::Reconnecting:
        case RoomConnectionState::Connected: isConnected.set(true); break;
        case RoomConnectionState::Disconnected: isConnected.set(false); break;
        case RoomConnectionState::Connecting: break;
    }
}

QCoro::Task<> AiAgentLiveKitController::disconnect() {
    if (m_cleanedUp) co_return;
    auto alive = common::guard(this);
    co_await session().end();
    // cleanUp() may have run while end() was waiting; session() would then create a new session
    // just to clear its messages.
    if (!alive || m_cleanedUp) co_return;
    session().replaceMessages({});
    isConnected.set(false);
    screenState.set(AgentScreenState::visualizer);
}

void AiAgentLiveKitController::toggleAgentScreenMode() {
    screenState.set(screenState.value() == AgentScreenState::visualizer ? AgentScreenState::transcription
                                                                        : AgentScreenState::visualizer);
}

QCoro::Task<> AiAgentLiveKitController::toggleMicrophone() {
    if (m_cleanedUp) co_return;
    auto& room = session().room();
    const auto participants = room.participants();
    // The microphone is switched only once the local participant is in the room, and it is
    // expected at the head of the list.
    if (participants.isEmpty() || !participants.first().isLocal) co_return;
    const bool wanted = !room.microphoneEnabled();
    try {
        co_await room.setMicrophoneEnabled(wanted);
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("LiveKit: microphone ") +
                           (wanted ? QStringLiteral("on") : QStringLiteral("off")) + QStringLiteral(" failed ") +
                           QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> AiAgentLiveKitController::sendMessage() {
    // The text is taken and the field cleared before the wait, so a second tap finds it empty and
    // does not send the message twice.
    const QString text = m_text->toPlainText();
    m_text->clear();
    if (text.isEmpty() || m_cleanedUp) co_return;
    co_await session().sendText(text);
}

QCoro::Task<> AiAgentLiveKitController::cleanUp() {
    if (m_cleanedUp) co_return;
    // Set before the first wait, so a second call returns at once and no other method starts new
    // work on the session.
    m_cleanedUp = true;
    // Cancelled before m_session is emptied: a late event would reach handleSessionChange(), whose
    // session() call would build a new session.
    m_sessionChanges.cancel();
    auto alive = common::guard(this);
    // The session takes its room with it; the text input goes last.
    std::shared_ptr<IAgentSession> session = std::move(m_session);
    if (session) co_await session->dispose();
    session.reset();
    if (alive) m_text->disconnect(this);
}

}  // namespace live_kit
