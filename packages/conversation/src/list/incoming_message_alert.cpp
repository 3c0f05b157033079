/*
 * Turns incoming chat messages into either a toast or a short sound. A subscription to the
 * realtime events passes each payload through a parser, and what it recognises as a message goes
 * to `_onIncoming`, which drops repeats and then chooses: a toast while the app is in the
 * background, a sound while it is in front. The sound is held back for the open thread, during a
 * call, for a muted conversation and when another one played too recently. The checks run in
 * coroutines that may overlap, so state shared between messages is updated before a wait or
 * checked and set without one.
 */
#include "conversation/list/incoming_message_alert.h"

#include <memory>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "common/service_locator.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/display/message_display.h"
#include "conversation/list/chat_toasts.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/services/app_foreground.h"
#include "conversation/services/registered.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "conversation_domain/usecases/parse_realtime_event_use_cases.h"
#include "shared/framework/controller.h"
#include "shared/framework/desktop_notifications.h"
#include "shared/sound/sound_player.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace conversation {

using conversation_domain::ConversationKind;

// Takes the first match among the platform's shared data directories. `locate` answers a missing
// file with an empty string, which becomes nullopt here, so `play` has one case to test.
std::optional<QString> DesktopMessageSound::file() {
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                QStringLiteral("sounds/freedesktop/stereo/message-new-instant.oga"));
    if (path.isEmpty()) return std::nullopt;
    return path;
}

// Returns before anything is heard: the work is queued to the sound thread. A missing file is the
// exception, as its failure is reported at once, on the caller's thread, while errors of the
// player arrive later through the event loop.
void DesktopMessageSound::play(std::function<void(const QString&)> onFailure) {
    const std::optional<QString> path = file();
    if (!path) {
        if (onFailure) onFailure(QStringLiteral("the desktop's message sound is not installed"));
        return;
    }
    // The player lives on a thread of its own, made on the first sound and
    // kept for the whole run like the module: opening the module loads Qt
    // Multimedia and making the player starts its media backend, and the
    // messages and lists of the UI thread never wait for either.
    // process-wide: the one thread of the message sound, shared by every alert.
    static QThread* thread = nullptr;
    // The initialiser runs once and sets `thread` before `sounds` has a value. `sounds` is a plain
    // object whose only job is to belong to that thread, so that calls invoked on it run there.
    static QObject* sounds = [] {
        thread = new QThread;
        thread->setObjectName(QStringLiteral("message sound"));
        thread->start(QThread::LowPriority);
        auto* context = new QObject;
        context->moveToThread(thread);
        // The thread ends with the application object: still running while
        // the program's statics (the module among them) go, it crashed the exit.
        qAddPostRoutine([] {
            // `quit` only asks the event loop to end; `wait` blocks until the thread has really
            // finished.
            thread->quit();
            thread->wait();
        });
        return context;
    }();
    // Failures are told on the UI thread.
    auto told = [onFailure = std::move(onFailure)](const QString& error) {
        if (!onFailure) return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [onFailure, error] { onFailure(error); });
    };
    // The path is copied into the call because the local optional is gone by the time the sound
    // thread runs it.
    QMetaObject::invokeMethod(sounds, [path = *path, told = std::move(told)] {
        // process-wide: the one player of that thread; it keeps no state of an alert.
        static auto* player = new shared::SoundPlayer;
        player->setOnFailure(told);
        player->play(path);
    });
}

IncomingMessageAlert::IncomingMessageAlert(Timings timings, QObject* parent) : QObject(parent), m_timings(timings) {}

// Can be called again: the earlier subscription is cancelled first, so one message is not handled
// twice. If the event stream or the parser is not registered, no subscription is left at all.
void IncomingMessageAlert::start() {
    common::detach(shared::DesktopNotifications::initialize(), QStringLiteral("starting the toasts"));
    m_subscription.cancel();
    auto events = registered<websocket::StreamRealtimeEventsUseCase>();
    auto parser = registered<conversation_domain::ParseIncomingMessageUseCase>();
    if (!events || !parser) return;
    m_subscription = events->call().listen(
        [this, parser](const websocket::RealtimeEvent& event) {
            const auto incoming = parser->call(event.payload);
            if (!incoming) return;
            common::consoleLog(QStringLiteral("StreamRealtimeEventsUseCase (") + incoming->conversationId +
                               QStringLiteral(", ") + QString::number(incoming->messageSeq) + QStringLiteral(")"));
            // The listener cannot wait for a coroutine, so each alert runs detached and several
            // may be in progress together.
            common::detach(_onIncoming(incoming->conversationId, incoming->messageSeq),
                           QStringLiteral("alerting a message"));
        },
        this);
}

// Forgetting the sequence numbers makes the next start compare with 0 again, so a message seen
// before the stop can alert once more. Alerts already running are not cancelled here.
void IncomingMessageAlert::stop() {
    m_subscription.cancel();
    m_lastSeqs.clear();
}

QCoro::Task<> IncomingMessageAlert::_onIncoming(QString conversationId, qint64 seq) {
    // Sequence numbers must rise within a conversation. With 41 stored, 42 passes, and then a
    // repeated 42 or a late 40 is dropped. An unknown conversation counts as 0.
    if (seq <= m_lastSeqs.value(conversationId, 0)) co_return;
    // Stored before the first wait, so a duplicate that arrives while this one is suspended is
    // already refused. It is also stored for messages that end up making no alert.
    m_lastSeqs.insert(conversationId, seq);
    if (!AppForeground::isForeground()) {
        co_await _showToast(conversationId);
        co_return;
    }
    if (OpenThread::of().conversationId == conversationId) co_return;
    if (callInProgress && callInProgress()) co_return;
    // Taken before the wait: the alert may be destroyed during the lookup, and its members are
    // touched below only if it is still alive.
    auto alive = common::guard(this);
    const bool muted = co_await _isMuted(conversationId);
    if (!alive || muted) co_return;
    const common::DateTime now = common::DateTime::now();
    if (m_lastSoundAt &&
        now.microsecondsSinceEpoch() - m_lastSoundAt->microsecondsSinceEpoch() < m_timings.soundSpacing.count())
        co_return;
    // There is no wait between the spacing check and this line. When two messages finish their
    // mute lookups one after the other, the second sees the time set by the first and stays silent
    // if it is within the spacing.
    m_lastSoundAt = now;
    if (playSound)
        playSound([](const QString& error) { common::consoleLog(QStringLiteral("message alert failed ") + error); });
}

// Asks the live list first and turns to the cached conversations when the list has no answer. A
// conversation found in neither counts as not muted, so its sound plays.
QCoro::Task<bool> IncomingMessageAlert::_isMuted(QString conversationId) {
    if (shared::Controllers::isRegistered<ConversationsController>(ConversationsController::kTag))
        if (const auto muted = shared::Controllers::find<ConversationsController>(ConversationsController::kTag)
                                   .isMutedConversation(conversationId))
            co_return *muted;
    auto cached = registered<conversation_domain::GetCachedConversationsUseCase>();
    if (!cached) co_return false;
    const auto rows = co_await cached->call({std::nullopt});
    for (const auto& row : rows)
        if (row.id == conversationId) co_return row.isMuted;
    co_return false;
}

// Fetches the conversation for its title, last message and mute flag, so `_isMuted` is not needed
// on this path. The text comes from the last message at the time of the fetch, which may be newer
// than the one that caused the alert. A failed fetch shows nothing.
QCoro::Task<> IncomingMessageAlert::_showToast(QString conversationId) {
    auto fetch = registered<conversation_domain::GetConversationUseCase>();
    if (!fetch) co_return;
    auto alive = common::guard(this);
    const auto result = co_await fetch->call({conversationId});
    if (!alive || result.isLeft()) co_return;
    const auto& conversation = result.right();
    if (!conversation.lastMessage || conversation.isMuted) co_return;
    const QString preview = previewText(*conversation.lastMessage);
    const QString sender = previewSender(*conversation.lastMessage, currentSsoId()).value_or(QString());
    const QString title = ConversationViewItem::fromEntity(conversation).title;
    // Outside a direct chat the sender goes in front, as in "Ann: hello"; in a direct chat, or
    // with no sender name, the body is just "hello".
    const QString body = conversation.kind != ConversationKind::dm && !sender.isEmpty()
                             ? sender + QStringLiteral(": ") + preview
                             : preview;
    co_await DesktopMessageNotifications::show(body, conversationId, title);
}

}  // namespace conversation
