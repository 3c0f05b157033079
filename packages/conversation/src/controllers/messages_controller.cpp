/*
 * Drives one open chat, or one thread of it, from opening to closing. initMessages resets state
 * when the chat changes, then starts the cache read, the first page, the conversation record and
 * its pins as detached coroutines, which may finish in any order. The loaded messages and the rows
 * drawn from them are two parallel stores, so paging changes both and then marks the id index
 * stale or shifts it. After a wait, a coroutine checks its guard and isClosed, and often the
 * conversation id too, before it touches state. onClose ends the subscriptions, timers and
 * watchers that onInit and opening set up.
 */
#include "conversation/controllers/messages_controller.h"
#include "controllers/thread_names.h"

#include <algorithm>

#include <qcoro/qcorotimer.h>
#include <QFileInfo>
#include <QUrl>

#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "conversation/display/message_display.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "shared/framework/url_launcher.h"

namespace conversation {

using common::Result;
using conversation_domain::ConversationEntity;
using conversation_domain::ConversationKind;
using conversation_domain::ConversationMemberEntity;
using conversation_domain::MessageEntity;
using conversation_domain::MessagesPageEntity;
using conversation_domain::ThreadPageEntity;
using shared::ChatRow;

namespace {

// A message without a seq counts as 0, so it can't raise the highest seq that _initThread marks as
// read.
qint64 seqOrZero(const MessageEntity& message) { return message.seq.value_or(0); }

}  // namespace

MessagesController::MessagesController(Timings timings, QObject* parent)
    : shared::BaseGetXController(parent),
      sending(_sendingHost(), rowStore),
      typing(timings.typingShownFor, timings.typingSignalEvery),
      m_timings(timings) {
    m_queries = common::ServiceLocator::instance().get<ThreadQueries>();
    m_agentHooks = ConversationAgentHooks::of();
    // The timer is a QObject child of the controller, which therefore deletes it. Single shot
    // means that one start clears the highlight once.
    highlightTimer = new QTimer(this);
    highlightTimer->setSingleShot(true);
    connect(highlightTimer, &QTimer::timeout, this, [this] { highlightedId.set(std::nullopt); });
}

MessagesController::~MessagesController() = default;

// ---- lifecycle

void MessagesController::onInit() {
    shared::BaseGetXController::onInit();
    m_composerSubscription = composerText.listen([this](const shared::ComposerValue&) { _onTextChanged(); }, this);
    // The agent's id may become known only when the conversation record arrives, so each change
    // tries again. _loadAgent returns at once for an id it has already requested, which keeps
    // repeated changes cheap.
    _agentWorker = shared::ever<std::optional<ConversationEntity>>(
        conversation,
        [this](const std::optional<ConversationEntity>&) {
            common::detach(_loadAgent(), QStringLiteral("agent load"));
        },
        this);
    _resync = std::make_unique<RealtimeResync>([this] { _onResync(); }, m_timings.resync);
    // A read position that was held back is taken up here and passed to _markRead, along with
    // clearing the chat's notifications.
    _lifecycle = std::make_unique<AppForeground>([this] {
        common::detach(ChatNotifications::clear(conversationId), QStringLiteral("clearing chat toasts"));
        if (const std::optional<qint64> deferred = reads.takeDeferred()) _markRead(deferred);
    });
}

void MessagesController::onClose() {
    OpenThread& opened = OpenThread::of();
    // The shared record may already point to another controller, so it is cleared only while it
    // still names this one.
    if (opened.controller == this) opened.controller = nullptr;
    // A thread leaves the conversation id alone: _initThread never set it, and the chat that holds
    // the thread may still be open.
    if (!threadSeq && opened.conversationId == conversationId) opened.conversationId.reset();
    if (_resync) _resync->dispose();
    _agentWorker.dispose();
    _lifecycle.reset();
    m_realtime.stop();
    m_composerSubscription.cancel();
    _stopWatchingConversation();
    typing.clear();
    highlightTimer->stop();
    common::detach(voice.dispose(), QStringLiteral("closing the voice recorder"));
    attachments.dispose();
    shared::BaseGetXController::onClose();
}

void MessagesController::onNewEvent(const shared::EventViewModel& event) {
    // Reacts only to a change of the conversation that is open here. Before anything is opened
    // conversationId is empty, and no event matches.
    if (event.name != kConversationUpdated) return;
    const QString* id = event.dataAs<QString>();
    if (id && !conversationId.isEmpty() && *id == conversationId) _loadConversation(conversationId);
}

// ---- opening

void MessagesController::initMessages(const QString& id, std::optional<qint64> thread, std::optional<qint64> focusSeq) {
    // A thread is loaded by its own path and skips the reset, the cache and the open mark below.
    if (thread) {
        common::detach(_initThread(id, *thread), QStringLiteral("thread load"));
        return;
    }
    // Opening the same id again keeps paging, members and the reply and edit targets. Only a
    // different id starts from zero.
    if (id != conversationId) {
        pages.hasMore = false;
        pages.newestKnownSeq = 0;
        _setNewer(false);
        unsubscribeChatChannel();
        typing.clear();
        reads.reset();
        _setMembers({});
        mentionComposer.setMembers({}, false, currentSsoId());
        mentionComposer.reset();
        replyTarget.set(std::nullopt);
        editTarget.set(std::nullopt);
    }
    // Must be set before the loads start: a QCoro task runs at once up to its first wait,
    // agentId() looks the chat up by this id, and later results are compared with it.
    conversationId = id;
    _markOpen(id);
    common::detach(_loadAgent(), QStringLiteral("agent load"));
    common::detach(ChatNotifications::clear(id), QStringLiteral("clearing chat toasts"));
    _listenRealtime();
    ThreadRealtime::join(id);
    _loadConversation(id);
    isLoading.set(true);
    // Shared by the two coroutines below, which both outlive this call. It tells the cache reader
    // that a real page was faster.
    auto pageArrived = std::make_shared<bool>(false);
    if (messages.isEmpty()) common::detach(_showCachedMessages(id, pageArrived), QStringLiteral("cached messages"));
    common::detach(_loadFirstPage(id, pageArrived, focusSeq), QStringLiteral("first page"));
}

// The id is passed by value because the coroutine goes on after the caller's string may be gone.
// The same holds for the other coroutines here that take an id.
QCoro::Task<> MessagesController::_showCachedMessages(QString id, std::shared_ptr<bool> pageArrived) {
    auto alive = common::guard(this);
    QList<MessageEntity> cached = co_await m_queries->getCachedMessages(id);
    // Cached messages only fill an empty chat. If the page has arrived, the chat was switched or
    // any message is already there, they are dropped, so older data can't cover newer.
    if (!alive || isClosed() || *pageArrived || conversationId != id || !messages.isEmpty() || cached.isEmpty())
        co_return;
    reads.noteOthersMessages(cached, currentSsoId());
    _setChatMessages(std::move(cached));
}

QCoro::Task<> MessagesController::_loadFirstPage(QString id, std::shared_ptr<bool> pageArrived,
                                                 std::optional<qint64> focusSeq) {
    auto alive = common::guard(this);
    const Result<MessagesPageEntity> result = co_await m_queries->getMessages(id, std::nullopt, kPageSize);
    if (!alive || isClosed()) co_return;
    if (result.isRight()) {
        // Only a page that came supersedes the cache: after a failed one the
        // cached messages still show, whichever of the two came first.
        *pageArrived = true;
        // The answer of a conversation left meanwhile is not merged into the new one.
        if (conversationId == id) _mergeFirstPage(result.right());
    } else {
        handleResponse(result.left(), true);
    }
    if (conversationId == id) loadFailed.set(result.isLeft());
    isLoading.set(false);
    // Runs after the merge, so a target inside the first page is found without further paging.
    if (focusSeq) co_await _focusMessage(*focusSeq, id);
}

void MessagesController::_mergeFirstPage(const MessagesPageEntity& page) {
    ThreadPages::Merged merged = pages.mergeFirst(page, messages.value());
    // Has to come before the next line, which moves the list away. newestSeq is a separate field
    // and can still be read after the move.
    reads.noteOthersMessages(merged.messages, currentSsoId());
    _setChatMessages(std::move(merged.messages));
    _markRead(merged.newestSeq);
    if (_resync) _resync->markSynced();
}

// Loads the post and its replies into one list with the post at index 0. threadTitle and
// _loadOlderReplies rely on that position.
QCoro::Task<> MessagesController::_initThread(QString id, qint64 seq, bool quiet) {
    auto alive = common::guard(this);
    conversationId = id;
    threadSeq = seq;
    _listenRealtime();
    _loadConversation(id);
    isLoading.set(true);
    const Result<ThreadPageEntity> result = co_await m_queries->getThread(id, seq, std::nullopt, kPageSize);
    if (!alive || isClosed()) co_return;
    loadFailed.set(result.isLeft());
    if (result.isLeft()) {
        handleResponse(result.left(), !quiet);
    } else {
        const ThreadPageEntity& page = result.right();
        pages.hasMore = page.hasMore;
        QList<MessageEntity> list{page.post};
        list.append(page.replies);
        reads.noteOthersMessages(list, currentSsoId());
        messages.assignAll(list);
        // assignAll replaced the list, so the stored positions no longer hold. The next
        // indexOfMessage call rebuilds them.
        m_messageIndexValid = false;
        QList<ChatRow> rows;
        // The highest seq of the post and its replies becomes the read position: a post with 40
        // and replies with 41 and 43 give 43.
        qint64 highest = 0;
        for (const MessageEntity& m : list) {
            rows.append(_toChatMessages(m));
            highest = std::max(highest, seqOrZero(m));
        }
        rowStore.setRows(std::move(rows));
        _markRead(highest);
        if (_resync) _resync->markSynced();
    }
    isLoading.set(false);
}

// Called by initMessages for a whole chat. onClose undoes it.
void MessagesController::_markOpen(const QString& id) {
    OpenThread& opened = OpenThread::of();
    opened.controller = this;
    opened.conversationId = id;
}

// ---- the conversation and its members

QCoro::Task<> MessagesController::retryFirstLoad() {
    // Without an id there is nothing to retry, and a load that is still running is not doubled.
    if (conversationId.isEmpty() || isLoading.value()) co_return;
    if (threadSeq) {
        co_await _initThread(conversationId, *threadSeq, false);
        co_return;
    }
    isLoading.set(true);
    // No cache read takes part in a retry, so the flag is a fresh one that nobody else looks at.
    // There is no jump either.
    co_await _loadFirstPage(conversationId, std::make_shared<bool>(false), std::nullopt);
}

// Runs on opening and again for each matching update event. The pins and the record are fetched
// anew, while the watch stays as it is for an unchanged id.
void MessagesController::_loadConversation(const QString& id) {
    common::detach(_loadPins(id), QStringLiteral("pins load"));
    _watchConversation(id);
    common::detach(_fetchConversation(id), QStringLiteral("conversation load"));
}

QCoro::Task<> MessagesController::_fetchConversation(QString id) {
    auto alive = common::guard(this);
    const Result<ConversationEntity> result = co_await m_queries->getConversation(id);
    if (!alive || isClosed() || result.isLeft()) co_return;
    const ConversationEntity& fetched = result.right();
    // The watch may have delivered this conversation already, so the fetched copy is used only
    // when none is held or the held one has another id.
    if (!conversation.value() || conversation.value()->id != fetched.id) {
        conversation.set(fetched);
        _applyReadSeq();
    }
    // Filled once per opened chat and then kept, so it stays the position from before this visit
    // while later reads move on. Posts drawn before it was known are refreshed.
    if (!reads.initialReadSeq && fetched.id == conversationId) {
        reads.initialReadSeq = fetched.myLastReadSeq;
        _refreshPosts();
    }
    _loadMentionMembers(fetched);
}

void MessagesController::_watchConversation(const QString& id) {
    // Update events call this repeatedly. Returning for the same id keeps the running subscription
    // instead of replacing it.
    if (watchedConversationId == id) return;
    _stopWatchingConversation();
    // Set after the stop, which clears it, and before listen, because the callback drops
    // conversations whose id differs from it.
    watchedConversationId = id;
    conversationWatch = m_queries->watchConversation(id).listen(
        [this](const ConversationEntity& watched) {
            if (isClosed() || watched.id != watchedConversationId) return;
            conversation.set(watched);
            _applyReadSeq();
        },
        this);
}

void MessagesController::_stopWatchingConversation() {
    conversationWatch.cancel();
    watchedConversationId.reset();
}

QCoro::Task<> MessagesController::_loadPins(QString id) {
    // Threads and agent chats load no pins.
    if (threadSeq || isAgentChat()) co_return;
    auto alive = common::guard(this);
    const auto result = co_await m_queries->getPinnedMessages(id);
    if (!alive || isClosed() || id != conversationId || result.isLeft()) co_return;
    pins.assignAll(result.right());
}

void MessagesController::_loadMentionMembers(const ConversationEntity& loaded) {
    // Other kinds, such as a dm, have no members to mention, so the composer's list is emptied.
    if (loaded.kind != ConversationKind::group && loaded.kind != ConversationKind::channel) {
        mentionComposer.setMembers({}, false, currentSsoId());
        return;
    }
    // The preview that came with the record serves at once. _fetchMembers replaces it with the
    // full list, or leaves it in place when that load fails.
    mentionComposer.setMembers(loaded.membersPreview, true, currentSsoId());
    _noteMemberPhotos(loaded.membersPreview);
    _setMembers(loaded.membersPreview);
    common::detach(_fetchMembers(loaded.id), QStringLiteral("members load"));
}

QCoro::Task<> MessagesController::_fetchMembers(QString id) {
    auto alive = common::guard(this);
    const auto result = co_await m_queries->getConversationMembers(id);
    if (!alive || isClosed() || result.isLeft() || id != conversationId) co_return;
    mentionComposer.setMembers(result.right(), true, currentSsoId());
    _noteMemberPhotos(result.right());
    _setMembers(result.right());
}

// The controller and the read tracker each hold the members. Setting both here keeps them in step.
void MessagesController::_setMembers(const QList<ConversationMemberEntity>& list) {
    members = list;
    reads.setMembers(list);
}

// Collects photos by ssoId and refreshes posts only if one is new. When the full member list
// repeats the preview's photos, changed stays false and nothing is redrawn.
void MessagesController::_noteMemberPhotos(const QList<ConversationMemberEntity>& list) {
    bool changed = false;
    for (const ConversationMemberEntity& member : list) {
        const QString photo = member.photoUrl.value_or(QString());
        if (photo.isEmpty() || memberPhotos.value(member.ssoId) == photo) continue;
        memberPhotos.insert(member.ssoId, photo);
        changed = true;
    }
    if (!changed || postReplies.isEmpty()) return;
    for (const MessageEntity& m : messages.value())
        if (m.seq && postReplies.contains(*m.seq)) _refreshPost(m);
}

// ---- paging

QCoro::Task<> MessagesController::loadOlderMessages() {
    if (threadSeq) {
        co_await _loadOlderReplies();
        co_return;
    }
    const std::optional<qint64> before = pages.before(messages.value());
    // No value means there is nothing older to ask for. While the first page loads, paging waits
    // as well.
    if (!before || isLoading.value()) co_return;
    auto alive = common::guard(this);
    // Kept as a copy because conversationId may change during the wait. Comparing the two
    // afterwards discards a page of the chat that was left.
    const QString id = conversationId;
    const Result<MessagesPageEntity> result = co_await m_queries->getMessages(id, before, kPageSize);
    if (!alive || isClosed() || conversationId != id || result.isLeft()) co_return;
    // The callback reports messages that are already held, so pages that overlap don't add them
    // twice.
    const QList<MessageEntity> fresh = pages.takeOlder(
        result.right().messages, result.right().hasMore, [this](const QString& m) { return indexOfMessage(m) >= 0; },
        true);
    if (fresh.isEmpty()) co_return;
    _prependMessages(fresh);
    _releaseNewest();
}

QCoro::Task<> MessagesController::_loadOlderReplies() {
    if (messages.isEmpty()) co_return;
    // A copy, since the list may change during the wait and the post is needed again to place the
    // rows.
    const MessageEntity post = messages.at(0);
    const std::optional<qint64> before = pages.before(messages.value(), 1);
    if (!before || isLoading.value()) co_return;
    auto alive = common::guard(this);
    const Result<ThreadPageEntity> result =
        co_await m_queries->getThread(conversationId, *threadSeq, before, kPageSize);
    if (!alive || isClosed() || result.isLeft()) co_return;
    const QList<MessageEntity> fresh = pages.takeOlder(
        result.right().replies, result.right().hasMore, [this](const QString& m) { return indexOfMessage(m) >= 0; },
        false);
    if (fresh.isEmpty()) co_return;
    messages.update([&](QList<MessageEntity>& list) {
        // Older replies go right after the post in their own order: [P, x] with fresh [a, b]
        // becomes [P, a, b, x].
        for (qsizetype i = 0; i < fresh.size(); ++i) list.insert(1 + i, fresh[i]);
    });
    m_messageIndexValid = false;
    QList<ChatRow> rows;
    for (const MessageEntity& m : fresh) rows.append(_toChatMessages(m));
    // One message can make several rows, so the place is counted in rows. A post that makes 3 rows
    // puts the replies at row 3.
    rowStore.insertRows(rows, _toChatMessages(post).size());
}

// ---- replies of posts

QCoro::Task<> MessagesController::loadPostReplies(ChatRow row) {
    const std::optional<qint64> seq = postSeqOf(row);
    // Replies are fetched once per post. The second set stops another request while the first is
    // still under way.
    if (!seq || postReplies.contains(*seq) || repliesLoading.contains(*seq)) co_return;
    repliesLoading.insert(*seq);
    auto alive = common::guard(this);
    const Result<ThreadPageEntity> result =
        co_await m_queries->getThread(conversationId, *seq, std::nullopt, kPageSize);
    if (!alive) co_return;
    // Removed before the failure check, so that a failed load can be tried again.
    repliesLoading.remove(*seq);
    if (isClosed() || result.isLeft()) co_return;
    postReplies.insert(*seq, result.right().replies);
    if (const MessageEntity* post = findMessageBySeq(*seq)) _refreshPost(*post);
}

// Swaps only the metadata of the post's first row and keeps everything else as stored, such as its
// status. A message with no row in the store is skipped.
void MessagesController::_refreshPost(const MessageEntity& message) {
    const QList<ChatRow> fresh = _toChatMessages(message);
    if (fresh.isEmpty()) return;
    const std::optional<ChatRow> stored = rowStore.row(fresh.first().id);
    if (!stored) return;
    ChatRow updated = *stored;
    updated.metadata = fresh.first().metadata;
    rowStore.updateRow(*stored, updated);
}

void MessagesController::_refreshPosts() {
    const QList<MessageEntity> loaded = messages.value();
    for (const MessageEntity& m : loaded)
        if (m.replyCount > 0 || m.latestReply) _refreshPost(m);
}

// ---- jumping to a message

void MessagesController::focusMessage(qint64 seq) {
    common::detach(_focusMessage(seq, conversationId), QStringLiteral("jump to a message"));
}

// Finds the message, paging if needed, scrolls to it, highlights it and scrolls once more. It
// gives up quietly when the target can't be reached, the page closes or the chat changes.
QCoro::Task<> MessagesController::_focusMessage(qint64 seq, QString id) {
    auto alive = common::guard(this);
    int paged = 0;
    const MessageEntity* found = findMessageBySeq(seq);
    const std::optional<qint64> newest = ThreadPages::newestSeq(messages.value());
    // The target lies past the loaded window, so paging backwards would never meet it. With 100 to
    // 150 loaded and newer ones left out, a jump to 400 opens a window there.
    if (!found && pages.hasNewer && newest && seq > *newest) {
        if (!co_await _openWindowAt(seq, id) || !alive || isClosed() || conversationId != id) co_return;
        found = findMessageBySeq(seq);
    }
    // paged counts attempts, including those that loaded nothing, so the loop ends after
    // kFocusPageLimit rounds at the latest.
    while (!found && pages.hasMore && paged < kFocusPageLimit) {
        co_await loadOlderMessages();
        ++paged;
        if (!alive || isClosed() || conversationId != id) co_return;
        found = findMessageBySeq(seq);
    }
    if (!found) co_return;
    // found points into the message list, which may change during the waits below. From here on
    // the copy is used.
    const MessageEntity target = *found;
    const QList<ChatRow> rows = _toChatMessages(target);
    if (rows.isEmpty()) co_return;
    const QString rowId = rows.first().id;
    co_await QCoro::sleepFor(m_timings.focusFirstWait);
    if (!alive || isClosed()) co_return;
    co_await _scrollToCenter(rowId, std::chrono::milliseconds(400));
    if (!alive || isClosed() || conversationId != id) co_return;
    // An earlier jump's highlight ends on its own timer: it must not end this one.
    highlightTimer->stop();
    highlightedId.set(target.id);
    co_await QCoro::sleepFor(m_timings.focusSecondWait);
    if (!alive || isClosed() || conversationId != id) co_return;
    // Centres the row again in case rows moved during the wait. The highlight's time starts only
    // after this scroll.
    co_await _scrollToCenter(rowId, std::chrono::milliseconds(200));
    if (!alive || isClosed()) co_return;
    highlightTimer->start(m_timings.highlightFor);
}

QCoro::Task<> MessagesController::_scrollToCenter(QString rowId, std::chrono::milliseconds duration) {
    QWidget* page = pageRoute.data();
    // Half the page height is the offset that centres a row: a page 800 high gives 400. Without a
    // page it is 0.
    const double half = page ? page->height() / 2.0 : 0.0;
    co_await rowStore.scrollToRow(std::move(rowId), duration, half);
}

// ---- getters of the chat screen

bool MessagesController::isChannel() const {
    return conversation.value() && conversation.value()->kind == ConversationKind::channel;
}

// The title is the post's subject, or else the first line of its preview. "Plan\nDetails" gives
// "Plan". Trimming before the split keeps a leading line break from yielding an empty title.
std::optional<QString> MessagesController::threadTitle() const {
    if (!threadSeq || messages.isEmpty()) return std::nullopt;
    const MessageEntity& post = messages.at(0);
    const QString subject = post.subject.value_or(QString()).trimmed();
    if (!subject.isEmpty()) return subject;
    const QString preview = previewText(post).trimmed();
    if (preview.isEmpty()) return std::nullopt;
    return preview.split(u'\n').first().trimmed();
}

// Empty for an unknown row and for a message that has no seq yet.
std::optional<qint64> MessagesController::postSeqOf(const ChatRow& row) const {
    const MessageEntity* message = findMessage(row.messageId());
    return message ? message->seq : std::nullopt;
}

void MessagesController::openFile(const ChatRow& fileRow) {
    if (fileRow.source.isEmpty()) return;
    const QUrl url(fileRow.source, QUrl::StrictMode);
    if (!url.isValid()) return;
    // Outside applications get web addresses only, or the local copy of the
    // user's own file that is still being sent from here.
    const bool unsent =
        fileRow.status == shared::ChatRowStatus::sending || fileRow.status == shared::ChatRowStatus::error;
    const bool ownUnsentFile = unsent && fileRow.authorId == currentSsoId();
    if (fileRow.mimeType.startsWith(QLatin1String("video/"))) {
        const auto openVideo = VideoPlayerScreen::of()->openHook;
        // If there is no hook, or it declines by returning false, the video is opened outside like
        // any other file.
        if (openVideo && openVideo(fileRow.name, fileRow.source, ownUnsentFile)) return;
    }
    openOutside(fileRow.source, ownUnsentFile);
}

// ---- the chat's agent

std::optional<QString> MessagesController::agentId() const {
    // newAgentId wins over everything. After it the loaded record is asked, then the kept list
    // item, which can answer before the record has loaded.
    if (newAgentId) return newAgentId;
    const auto& held = conversation.value();
    const std::optional<ConversationViewItem> listed = ConversationsController::keptListedItem(conversationId);
    const bool agentKind =
        (held && held->kind == ConversationKind::agent) || (listed && listed->kind == ConversationKind::agent);
    if (!agentKind) return std::nullopt;
    if (held && held->agentId) return held->agentId;
    return listed ? listed->agentId : std::nullopt;
}

// Goes by kind alone, so it can be true while agentId() is still empty.
bool MessagesController::isAgentChat() const {
    if (newAgentId) return true;
    if (conversation.value() && conversation.value()->kind == ConversationKind::agent) return true;
    const std::optional<ConversationViewItem> listed = ConversationsController::keptListedItem(conversationId);
    return listed && listed->kind == ConversationKind::agent;
}

QCoro::Task<> MessagesController::_loadAgent() {
    const std::optional<QString> id = agentId();
    if (!id || !m_agentHooks->loadAgent || id == requestedAgentId) co_return;
    // Noted before the wait, so that the calls from initMessages and from the conversation's
    // changes don't load the same agent twice.
    requestedAgentId = id;
    auto alive = common::guard(this);
    // The copy lives in the coroutine's frame, so the function stays alive through the wait even
    // if the hook is replaced. An exception is only logged, and loadedAgentId is set either way.
    auto load = m_agentHooks->loadAgent;
    try {
        co_await load(*id);
    } catch (...) {
        common::consoleLog(QStringLiteral("[Messages] loading the agent ") + *id + QStringLiteral(" failed: ") +
                           common::exceptionText(std::current_exception()));
    }
    if (!alive || isClosed()) co_return;
    loadedAgentId.set(id);
}

// ---- helpers

qsizetype MessagesController::indexOfMessage(const QString& id) const {
    const QList<MessageEntity>& list = messages.value();
    if (!m_messageIndexValid) {
        m_messageIndex.clear();
        m_messageIndex.reserve(list.size());
        m_messageShift = 0;
        for (qsizetype i = 0; i < list.size(); ++i) m_messageIndex.insert(list[i].id, i);
        m_messageIndexValid = true;
    }
    const auto it = m_messageIndex.constFind(id);
    if (it == m_messageIndex.cend()) return -1;
    // The shift moves all stored positions together without a rebuild: a stored 3 with a shift of
    // 50 means index 53.
    const qsizetype at = it.value() + m_messageShift;
    // Checks that the position really holds this id, so an outdated entry gives -1 and not a wrong
    // message.
    if (at < 0 || at >= list.size() || list[at].id != id) return -1;
    return at;
}

// The pointer leads into the list and holds only until messages changes. Copy what is needed
// before a co_await.
const MessageEntity* MessagesController::findMessage(const QString& id) const {
    const qsizetype at = indexOfMessage(id);
    return at < 0 ? nullptr : &messages.value()[at];
}

const MessageEntity* MessagesController::findMessageBySeq(qint64 seq) const {
    for (const MessageEntity& m : messages.value())
        if (m.seq == seq) return &m;
    return nullptr;
}

// The index must be valid and the id should stay the same, because the position index is not
// marked stale. Rows are left untouched.
void MessagesController::replaceMessageAt(qsizetype index, MessageEntity message) {
    messages.update([&](QList<MessageEntity>& list) { list[index] = std::move(message); });
}

QList<ChatRow> MessagesController::rowsOf(const QString& messageId) const {
    QList<ChatRow> out;
    // Parts of a message have ids like "m1:a2". The colon keeps "m1" from also matching the rows
    // of "m12".
    const QString prefix = messageId + u':';
    for (const ChatRow& row : rowStore.rows())
        if (row.id == messageId || row.id.startsWith(prefix)) out << row;
    return out;
}

}  // namespace conversation
