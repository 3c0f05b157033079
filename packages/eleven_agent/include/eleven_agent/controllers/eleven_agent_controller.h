#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>
#include <QString>

#include "eleven_agent/connection/pcm_audio.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace shared {
class ChatRowStore;
}

namespace eleven_agent {

class WebsocketConnect;

// The voice-agent page's controller: one conversation client for its life,
// the conversation's messages (the agent's answers, the user's speech and
// texts), the answers' audio for replay, and whether the microphone streams
// and the agent speaks. A conversation that fails (the websocket does not
// open or is lost, the microphone is refused) ends recording and
// conversation and says so in an error snack bar.
class ElevenAgentController : public shared::BaseGetXController {
    Q_OBJECT
public:
    ElevenAgentController();
    ~ElevenAgentController() override;

    WebsocketConnect& connection() const { return *m_connection; }
    shared::ChatRowStore& chatController() const { return *m_chat; }
    shared::Rx<bool> isListening{false};
    shared::Rx<bool> isAgentSpeaking{false};
    const std::map<QString, QList<QByteArray>>& messageAudio() const { return m_messageAudio; }
    const std::optional<QString>& playingMessageId() const { return m_playingMessageId; }

    void onInit() override;
    void onClose() override;

    // The orb's tap: starts or stops streaming the microphone.
    QCoro::Task<> startListen();
    QCoro::Task<> sendTextOnlyMessage(QString text, bool insertMsg = true);
    void resendTextOnlyMessage(const QString& text);
    QCoro::Task<> playMessageAudio(QString messageId);

    // The author id of the user's messages: the signed-in user's numeric id, "0" without one.
    static QString userAuthorId();
    static constexpr const char* kAgentAuthor = "agent";
    static constexpr const char* kFailureKey = "eleven_agent_failed";

    // How a replay waits for its audio to end; tests install one that records
    // (into the service locator's wiring).
    using Wait = std::function<QCoro::Task<>(std::chrono::milliseconds)>;
    static void installWait(Wait wait);

private:
    QString insertMessage(const QString& text, const QString& authorId);
    QCoro::Task<> recordGuarded(quint64 attempt);
    QCoro::Task<> connectGuarded(quint64 attempt, std::optional<QString> initialText);
    void fail(quint64 attempt, const QString& reason);

    WebsocketConnect* m_connection = nullptr;
    shared::ChatRowStore* m_chat = nullptr;
    std::map<QString, QList<QByteArray>> m_messageAudio;
    std::unique_ptr<IPcmPlayer> m_replayPlayer;
    bool m_replayOpen = false;
    std::optional<QString> m_playingMessageId;
    // Each start of a conversation; a failure of an older one is old news.
    quint64 m_attempt = 0;
    qint64 m_lastId = 0;
};

}  // namespace eleven_agent
