/*
 * Joins the conversation's connection, the microphone and the chat rows into the state the page
 * shows. startListen() is a toggle: it launches recording and connecting as two detached tasks,
 * and their failures, like a lost connection, end in fail(). Starts, stops and failures raise an
 * attempt number, by which a task that resumes late sees that it no longer counts. Transcripts and
 * answers become rows, and an answer's audio is kept under its row id for playMessageAudio().
 */
#include "eleven_agent/controllers/eleven_agent_controller.h"

#include <qcoro/qcorotimer.h>
#include <QDateTime>
#include <QTimer>

#include "common/date_time.h"
#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "eleven_agent/connection/websocket_connect.h"
#include "shared/framework/app_module.h"
#include "shared/framework/app_router.h"
#include "shared/widgets/chat/chat_row_store.h"

namespace eleven_agent {

namespace {

// The wait the service locator's wiring installed; a reset locator has none.
struct InstalledWait {
    ElevenAgentController::Wait wait;
};

ElevenAgentController::Wait& replayWait() { return common::wiringState<InstalledWait>()->wait; }

QCoro::Task<> waitFor(std::chrono::milliseconds duration) {
    // Copied into the coroutine, so that replacing the installed wait does not destroy the one
    // being awaited.
    if (const auto wait = replayWait()) {
        co_await wait(duration);
        co_return;
    }
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

}  // namespace

ElevenAgentController::ElevenAgentController()
    : m_connection(new WebsocketConnect(this)), m_chat(new shared::ChatRowStore(this)) {}

ElevenAgentController::~ElevenAgentController() = default;

void ElevenAgentController::installWait(Wait wait) { replayWait() = std::move(wait); }

QString ElevenAgentController::userAuthorId() {
    // Without a registered provider or a current user, the user's rows carry the author id "0".
    if (!shared::Controllers::isRegistered<shared::ICurrentUserProvider>()) return QStringLiteral("0");
    const auto& user = shared::Controllers::find<shared::ICurrentUserProvider>().coreUserModel().value();
    return user ? QString::number(user->userId) : QStringLiteral("0");
}

void ElevenAgentController::onInit() {
    BaseGetXController::onInit();
    m_connection->onAgentAudioStart = [this] { isAgentSpeaking.set(true); };
    m_connection->onPlaybackDone = [this] { isAgentSpeaking.set(false); };
    m_connection->onAgentResponse = [this](QString text, QList<QByteArray> chunks) {
        // The row's id doubles as the key of its audio; an answer without audio gets no entry, and
        // replaying it does nothing.
        const QString id = insertMessage(text, QString::fromLatin1(kAgentAuthor));
        if (!chunks.isEmpty()) m_messageAudio[id] = chunks;
    };
    m_connection->onUserTranscript = [this](QString text) { insertMessage(text, userAuthorId()); };
    // The attempt is read when the connection is lost, not when this handler is set, so the loss
    // counts against the attempt running then.
    m_connection->onConnectionLost = [this](QString reason) { fail(m_attempt, reason); };
}

void ElevenAgentController::onClose() {
    // Raised before the teardown, so that tasks still waiting find their attempt outdated and a
    // late failure shows no message.
    ++m_attempt;
    if (isListening.value()) {
        isListening.set(false);
        // The connection is passed as a parameter because a coroutine keeps its parameters, while
        // a lambda's captures die with the lambda. The QPointer notices if the connection is
        // deleted during the wait.
        common::detach(
            [](QPointer<WebsocketConnect> connection) -> QCoro::Task<> {
                co_await stopRealtimeRecording();
                if (connection) co_await connection->stop();
            }(m_connection),
            QStringLiteral("Voice agent: end the conversation"));
    } else if (m_connection->isConnected()) {
        common::detach(m_connection->stop(), QStringLiteral("Voice agent: end the conversation"));
    }
    if (m_replayPlayer && m_replayOpen) {
        try {
            m_replayPlayer->close();
        } catch (const std::exception&) {
        }
        m_replayOpen = false;
    }
    BaseGetXController::onClose();
}

QString ElevenAgentController::insertMessage(const QString& text, const QString& authorId) {
    // Microseconds since the epoch, kept rising for messages in the same microsecond.
    qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
    // The clock gives whole milliseconds, so two messages can read the same time. At millisecond 5
    // the first gets 5000 and the second max(5000, 5001), which is 5001; ids stay unique and
    // rising.
    micros = std::max(micros, m_lastId + 1);
    m_lastId = micros;
    const QString id = QString::number(micros);
    m_chat->insertRows({shared::ChatRow::textRow(id, authorId, common::DateTime::now().toUtc(), text)});
    return id;
}

QCoro::Task<> ElevenAgentController::startListen() {
    auto alive = common::guard(this);
    // A call while listening ends the conversation: the attempt is outdated first, then the
    // microphone stops, and the connection last, as it is what the chunks are sent to.
    if (isListening.value()) {
        ++m_attempt;
        isListening.set(false);
        co_await stopRealtimeRecording();
        if (!alive) co_return;
        co_await m_connection->stop();
        co_return;
    }
    const quint64 attempt = ++m_attempt;
    // Set before the recording starts, because recordGuarded() stops the capture again if it finds
    // this flag false afterwards.
    isListening.set(true);
    common::detach(recordGuarded(attempt), QStringLiteral("Voice agent: recording"));
    // The recording may have failed at once (a refused microphone).
    if (!alive || attempt != m_attempt) co_return;
    common::detach(connectGuarded(attempt, std::nullopt), QStringLiteral("Voice agent: connecting"));
}

QCoro::Task<> ElevenAgentController::recordGuarded(quint64 attempt) {
    auto alive = common::guard(this);
    try {
        // The capture can outlast this controller, so its callback checks the connection on each
        // chunk.
        co_await startRealtimeRecording([connection = QPointer(m_connection)](QString chunk) {
            if (connection) connection->sendMessage(chunk);
        });
    } catch (const std::exception& e) {
        if (alive) fail(attempt, QString::fromUtf8(e.what()));
        co_return;
    }
    // A stop that came while the recording started: it must not go on.
    if (!alive || attempt != m_attempt || !isListening.value()) co_await stopRealtimeRecording();
}

// Also serves text-only conversations, which pass their first message and leave isListening as it
// is.
QCoro::Task<> ElevenAgentController::connectGuarded(quint64 attempt, std::optional<QString> initialText) {
    auto alive = common::guard(this);
    try {
        co_await m_connection->connect(initialText);
    } catch (const std::exception& e) {
        if (alive) fail(attempt, QString::fromUtf8(e.what()));
        co_return;
    }
    // Stopped or failed while it opened: it must not go on.
    if (alive && attempt != m_attempt && m_connection->isConnected() && !isListening.value())
        co_await m_connection->stop();
}

void ElevenAgentController::fail(quint64 attempt, const QString& reason) {
    // Recording and connecting can both fail in one attempt. The first failure raises the number,
    // and the second returns here, so the user sees one message.
    if (attempt != m_attempt) return;
    ++m_attempt;
    common::consoleLog(QStringLiteral("Voice agent: conversation failed ") + reason);
    // Read before it is cleared: the teardown stops the microphone only if this attempt was
    // listening.
    const bool wasListening = isListening.value();
    isListening.set(false);
    isAgentSpeaking.set(false);
    auto alive = common::guard(this);
    common::detach(
        [](QPointer<ElevenAgentController> self, bool recording) -> QCoro::Task<> {
            if (recording) co_await stopRealtimeRecording();
            if (self) co_await self->m_connection->stop();
        }(alive, wasListening),
        QStringLiteral("Voice agent: end the failed conversation"));
    shared::AppRouter::showSnackBar(shared::AppRouter::navigator(), QString::fromLatin1(kFailureKey), true);
}

QCoro::Task<> ElevenAgentController::sendTextOnlyMessage(QString text, bool insertMsg) {
    if (insertMsg) insertMessage(text, userAuthorId());
    if (m_connection->isConnected()) {
        m_connection->sendTextMessage(text);
        co_return;
    }
    // With no conversation open, the text goes along with connect(), which sends it once the
    // channel is open. The microphone is not started.
    const quint64 attempt = ++m_attempt;
    co_await connectGuarded(attempt, text);
}

void ElevenAgentController::resendTextOnlyMessage(const QString& text) {
    if (text.isEmpty()) return;
    const QString me = userAuthorId();
    const auto& rows = m_chat->rows();
    // Walks back from the newest row and removes the first one not written by the user: of agent
    // A, user, agent B it removes B. The user's own row stays, which is why the text is sent again
    // without inserting it.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (rows[i].authorId != me) {
            m_chat->removeRow(rows[i]);
            break;
        }
    }
    common::detach(sendTextOnlyMessage(text, false), QStringLiteral("Voice agent: resend"));
}

QCoro::Task<> ElevenAgentController::playMessageAudio(QString messageId) {
    const auto found = m_messageAudio.find(messageId);
    if (found == m_messageAudio.end() || found->second.isEmpty()) co_return;
    auto alive = common::guard(this);
    try {
        // A second call for the message being played stops it. The first call, still in its wait,
        // then finds the id gone and leaves the player alone.
        if (m_playingMessageId == messageId) {
            m_replayPlayer->stop();
            m_playingMessageId.reset();
            co_return;
        }
        if (!m_replayPlayer) m_replayPlayer = PcmAudio::createPlayer();
        // The player is opened once and stays open between replays; onClose() closes it.
        if (!m_replayOpen) {
            m_replayPlayer->open();
            m_replayOpen = true;
        }
        m_playingMessageId = messageId;
        QByteArray joined;
        for (const auto& chunk : found->second) joined += chunk;
        // Starting comes before feeding, since the audio module's player drops what it is fed
        // without a running stream.
        m_replayPlayer->start();
        m_replayPlayer->feed(joined);
        // The end of playback is worked out from the size, as the player does not announce it. At
        // 32 bytes per millisecond, for example, 64000 bytes would mean a wait of 2000 ms.
        const auto duration = std::chrono::milliseconds(qRound64(double(joined.size()) / kBytesPerMillisecond));
        co_await waitFor(duration);
        if (!alive) co_return;
        // During the wait another message may have taken over the player, which this call must
        // then not stop.
        if (m_playingMessageId == messageId) {
            m_replayPlayer->stop();
            m_playingMessageId.reset();
        }
    } catch (const std::exception& e) {
        if (!alive) co_return;
        common::consoleLog(QStringLiteral("Voice agent: replay failed ") + QString::fromUtf8(e.what()));
        // Without this reset, the next call for the message would be taken as a request to stop
        // it.
        m_playingMessageId.reset();
    }
}

}  // namespace eleven_agent
