#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "common/date_time.h"
#include "common/result.h"
#include "common/stream.h"
#include "conversation/agent/agent_action_answer.h"
#include "conversation/agent/agent_run_session.h"
#include "conversation/clipboard/copied_media.h"
#include "conversation/composers/emoticon_composer.h"
#include "conversation/composers/mention_composer.h"
#include "conversation/controllers/open_thread.h"
#include "conversation/controllers/read_markers.h"
#include "conversation/controllers/thread_attachments.h"
#include "conversation/controllers/thread_pages.h"
#include "conversation/controllers/thread_queries.h"
#include "conversation/controllers/thread_realtime.h"
#include "conversation/controllers/thread_sender.h"
#include "conversation/controllers/thread_typing.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation/services/app_foreground.h"
#include "conversation/services/realtime_resync.h"
#include "conversation/voice/voice_notes.h"
#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_domain/entities/message_entity.h"
#include "conversation_domain/entities/realtime_event_entities.h"
#include "conversation_domain/usecases/parse_realtime_event_use_cases.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"
#include "shared/framework/workers.h"
#include "shared/widgets/chat/chat_row_store.h"
#include "shared/widgets/chat/chat_view_records.h"
#include "shared/widgets/chat/composer_text_controller.h"
#include "squad_domain/entities/agent_run_entity.h"
#include "squad_domain/entities/approvals_entity.h"

namespace websocket {
struct RealtimeEvent;
}

namespace conversation {

// Who has not read a message yet, and who has.
struct MessageReaders {
    QList<conversation_domain::ConversationMemberEntity> notRead;
    QList<conversation_domain::ConversationMemberEntity> read;
};

// The approval request that waits for the user's answer: the request, whether
// its row is an action (else a question), and the row's id (the approval
// message's id).
struct PendingApproval {
    squad_domain::ApprovalsEntity approval;
    bool isAction = false;
    QString rowId;

    bool operator==(const PendingApproval&) const = default;
};

// The face of the chat's agent: its picture (none without one) and its name.
struct AgentFace {
    std::optional<QString> avatarUrl;
    QString name;

    bool operator==(const AgentFace&) const = default;
};

// The controller behind one open chat page: a conversation, or the thread of
// one of its posts. It opens from the cache and then from the chat service,
// pages older messages and a post's replies, jumps to a message, turns the
// messages into the rows the chat list draws (rowStore), applies the
// realtime frames of every joined channel to what it has loaded, reloads
// after a reconnection, reports how far the user has read, turns the user's
// delivered messages into seen ones and shows who is typing.
//
// Its collaborators hold their own parts: the read markers (`reads`), the
// paging (`pages`), sending with the composer's reply and edit targets
// (`sending`), who is typing (`typing`), the composer's attachments
// (`attachments`), the voice notes (`voice`), the agent's runs (`agentRun`)
// and the reading of realtime frames; the controller applies what they
// decide to the loaded messages and their rows.
//
// Every asynchronous step checks, after each wait, that the controller is
// still open and (where it matters) still shows the same conversation, and
// drops a stale result silently. Everything runs on the UI thread.
class MessagesController : public shared::BaseGetXController {
    Q_OBJECT
public:
    // The waits, shortened by tests.
    struct Timings {
        std::chrono::milliseconds typingShownFor{6000};
        std::chrono::microseconds typingSignalEvery{std::chrono::seconds(3)};
        std::chrono::milliseconds focusFirstWait{300};
        std::chrono::milliseconds focusSecondWait{600};
        std::chrono::milliseconds highlightFor{2000};
        RealtimeResync::Timings resync;
    };

    static constexpr qint64 kPageSize = ThreadPages::kPageSize;
    static constexpr int kFocusPageLimit = 10;

    // Takes ThreadQueries and the chat use cases from the service locator.
    explicit MessagesController(Timings timings, QObject* parent = nullptr);
    explicit MessagesController(QObject* parent = nullptr) : MessagesController(Timings{}, parent) {}
    ~MessagesController() override;

    shared::ChatRowStore rowStore;
    shared::ComposerTextController composerText;
    MentionComposer mentionComposer;
    EmoticonComposer emoticonComposer;
    shared::RxList<conversation_domain::MessageEntity> messages;  // oldest first; a thread's post first
    shared::Rx<std::optional<conversation_domain::ConversationEntity>> conversation;
    shared::Rx<bool> isLoading{false};
    // The first load of the open conversation (or thread) failed: with no
    // messages the page says so, with "try_again" (retryFirstLoad).
    shared::Rx<bool> loadFailed{false};
    // The page showing this controller, set by the page; active while it lives.
    QPointer<QWidget> pageRoute;
    shared::Rx<std::optional<QString>> highlightedId;
    ThreadPages pages;
    ThreadSender sending;
    // The sender's, under the names the chat screen reads.
    shared::Rx<bool>& isSending = sending.isSending;
    shared::Rx<std::optional<conversation_domain::MessageEntity>>& replyTarget = sending.replyTarget;
    shared::Rx<std::optional<conversation_domain::MessageEntity>>& editTarget = sending.editTarget;
    VoiceNotes voice;
    ThreadAttachments attachments;
    ReadMarkers reads;
    AgentRunSession agentRun;
    QString conversationId;
    std::optional<QString> newAgentId;
    shared::Rx<std::optional<QString>> loadedAgentId;
    std::optional<QString> requestedAgentId;
    std::optional<qint64> threadSeq;
    std::optional<QString> watchedConversationId;
    ThreadTyping typing;
    shared::Rx<QMap<QString, QString>>& typingUsers = typing.users;  // SSO id to name
    QString lastComposerText;
    QHash<qint64, QList<conversation_domain::MessageEntity>> postReplies;
    QSet<qint64> repliesLoading;
    QHash<QString, QString> memberPhotos;
    QList<conversation_domain::ConversationMemberEntity> members;
    shared::RxList<conversation_domain::MessageEntity> pins;
    shared::Rx<std::optional<QString>> newChatTitle;  // the first text of a chat without a conversation

    // The chat screen's operations.
    // Loads the first page of the open conversation, or its thread, again.
    QCoro::Task<> retryFirstLoad();
    void initMessages(const QString& conversationId, std::optional<qint64> threadSeq = std::nullopt,
                      std::optional<qint64> focusSeq = std::nullopt);
    QCoro::Task<> loadOlderMessages();
    // A long conversation keeps a window of at most `windowLimit` messages
    // (not a post thread, nor an agent chat): paging older lets the newest go
    // and this loads them again, a page at a time; showNewest opens the
    // newest page again at once (from the cache, then the chat service).
    QCoro::Task<> loadNewerMessages();
    void showNewest();
    qsizetype windowLimit = ThreadPages::kWindow;
    void focusMessage(qint64 seq);
    QCoro::Task<> loadPostReplies(shared::ChatRow row);
    void openFile(const shared::ChatRow& fileRow);
    void onMentionTap(const QString& ssoId) { Q_UNUSED(ssoId); }
    bool isChannel() const;
    std::optional<QString> threadTitle() const;
    std::optional<qint64> postSeqOf(const shared::ChatRow& row) const;
    void markThreadSeen(qint64 postSeq);
    // Leaves the conversation's realtime channel (a post thread never does).
    void unsubscribeChatChannel();
    bool isAgentChat() const;
    std::optional<QString> agentId() const;

    // The chat's agent and its runs (src/agent/).
    void startNewAgentChat(const QString& agentId);
    AgentFace agentFace() const;
    std::optional<QString> agentChatTitle() const;
    std::optional<QString> agentDescription() const;
    bool canCallAgent() const;
    void callAgent();
    AgentRunState agentRunState() const;
    std::optional<PendingApproval> pendingApproval() const;
    QCoro::Task<> answerQuestion(QString rowId, QList<QString> answers);
    QCoro::Task<> answerAction(QString rowId, AgentActionAnswer answer);
    void stopAgentRun();

    // Sending and editing (through `sending`).
    QCoro::Task<> sendMessage(QString text, std::optional<QString> subject = std::nullopt);
    QCoro::Task<bool> sendThreadReply(qint64 postSeq, QString text);
    void startEdit(const shared::ChatRow& row);
    void cancelEdit();
    // The newest row the user may edit.
    std::optional<shared::ChatRow> lastEditable() const;
    void startReply(const shared::ChatRow& row);
    void cancelReply();
    // The loaded message of a row id (the part before the first ":").
    std::optional<conversation_domain::MessageEntity> _entityFor(const QString& rowId) const;

    // Voice notes: sends the finished recording (`voice` starts and cancels it).
    QCoro::Task<> stopAndSendRecording();

    // The rules of the message actions.
    bool canEdit(const shared::ChatRow& row) const;
    bool canDelete(const shared::ChatRow& row) const;
    bool canReply(const shared::ChatRow& row) const;
    bool canPin(const shared::ChatRow& row) const;
    bool canForward(const shared::ChatRow& row) const;
    bool canReact(const shared::ChatRow& row) const;
    bool canShowReaders(const shared::ChatRow& row) const;
    bool canClosePoll(const QString& messageId) const;
    bool isPinned(const shared::ChatRow& row) const;
    std::optional<conversation_domain::ConversationKind> kind() const;
    bool isSupportChat() const;
    std::optional<common::Json> _pageContext() const;

    // The message actions: each changes the loaded state at once and puts
    // it back when the chat service refuses.
    QList<conversation_domain::MessageReactionEntity> reactionsOf(const shared::ChatRow& row) const;
    QSet<QString> myReactions(const shared::ChatRow& row) const;
    QCoro::Task<> toggleReaction(shared::ChatRow row, QString emoji);
    void togglePin(const shared::ChatRow& row);
    QCoro::Task<> setPinned(conversation_domain::MessageEntity message, bool pinned);
    QList<conversation_domain::MessageEntity> pinnedMessages() const;
    void openPinned(const conversation_domain::MessageEntity& message);
    QCoro::Task<bool> createPoll(QString question, QStringList options, bool anonymous, bool multiple,
                                 std::optional<common::DateTime> closesAt);
    QCoro::Task<> votePoll(QString messageId, QList<qint64> optionIds);
    QCoro::Task<> closePoll(QString messageId);
    std::optional<conversation_domain::MessageEntity> forwardableEntity(const shared::ChatRow& row) const;
    QCoro::Task<bool> forward(conversation_domain::MessageEntity message, QStringList conversationIds);
    void deleteMessage(const shared::ChatRow& row);
    MessageReaders readersOf(const shared::ChatRow& row) const;
    std::optional<QString> copyTextOf(const shared::ChatRow& row) const;
    QList<CopiedMediaItem> copyableMediaOf(const shared::ChatRow& row) const;
    void updateMeeting(const QString& messageId, const conversation_domain::MeetingEntity& meeting);

    // Names and photos, also read by the chat screen.
    QString replyAuthorName(const conversation_domain::MessageEntity& message) const;
    std::optional<QString> senderName(const QString& ssoId) const;
    static std::optional<QString> memberName(const conversation_domain::ConversationMemberEntity& member);
    std::optional<QString> senderPhoto(const QString& ssoId) const;

    // The controller's own steps, public for its other parts and the tests.
    QList<shared::ChatRow> _toChatMessages(const conversation_domain::MessageEntity& message,
                                           bool asReply = false) const;
    std::optional<shared::ChatRowStatus> _statusFor(const conversation_domain::MessageEntity& message,
                                                    bool isMine = false) const;
    shared::ReplyQuote _quoteOf(const conversation_domain::MessageEntity& message) const;
    shared::PostReplyPreview _replyPreview(const conversation_domain::MessageEntity& reply) const;
    qint64 _othersReadSeq() const;
    QCoro::Task<> _focusMessage(qint64 seq, QString conversationId);
    void _setChatMessages(QList<conversation_domain::MessageEntity> list);
    QCoro::Task<> _reloadLatest();
    void _markRead(std::optional<qint64> seq);
    void _applyReadSeq();
    void _onTextChanged();
    void _showTyping();
    void _hideTyping();
    // The agent's typing row with the narration so far, shown since `since` (now without it).
    shared::ChatRow _typingRow(std::optional<common::DateTime> since = std::nullopt) const;
    void _onRealtimeFrame(const common::Json& frame);
    // Marks the controller as the open chat page of `id`.
    void _markOpen(const QString& id);
    void _onResync();

    // The agent side's own steps.
    QCoro::Task<> _sendToAgent(QString text);
    QString _addPendingAgentMessage(const QString& text);
    void _markPendingAgentMessage(const QString& clientId, bool ok);
    bool _replacePendingAgentMessage(const conversation_domain::MessageEntity& message);
    // A new run request; gives its number.
    quint64 _beginAgentRun();
    void _onAgentRunStarted(const squad_domain::AgentRunEntity& run);
    void _adoptConversation(const QString& id);
    void _onAgentDelta(const conversation_domain::AgentDeltaEntity& delta);
    void _appendToAnswer(const QString& text);
    void _appendToReasoning(const QString& runId, const QString& text);
    void _onAgentMessage(const conversation_domain::MessageEntity& message);
    QList<shared::ChatRow> _agentAnswerRows(const conversation_domain::MessageEntity& message) const;
    std::optional<shared::ChatRow> _approvalRow(const conversation_domain::MessageEntity& message) const;
    std::optional<shared::ChatRow> _reasoningRowFor(const conversation_domain::MessageEntity& message) const;
    std::optional<QString> _storedReasoning(const QString& runId) const;
    void _finishAgentRun(const std::optional<QString>& error = std::nullopt);
    void _syncAgentRun(const QList<conversation_domain::MessageEntity>& list);
    void _restoreAgentRows();
    std::optional<AgentOption> _agentOption() const;
    // The local time zone's name.
    static QString _timezone();

    const Timings& timings() const { return m_timings; }

    void onInit() override;
    void onClose() override;
    void onNewEvent(const shared::EventViewModel& event) override;

private:
    // What the sender reaches of the controller (messages_controller_send.cpp).
    class SendingHost;
    std::unique_ptr<ThreadSender::Host> _sendingHost();
    QCoro::Task<> _sendVoiceMessage(VoiceRecording recording);
    void _showActionFailure(const QString& key);

    QCoro::Task<> _initThread(QString conversationId, qint64 seq, bool quiet = false);
    QCoro::Task<> _showCachedMessages(QString conversationId, std::shared_ptr<bool> pageArrived);
    QCoro::Task<> _loadFirstPage(QString conversationId, std::shared_ptr<bool> pageArrived,
                                 std::optional<qint64> focusSeq);
    void _mergeFirstPage(const conversation_domain::MessagesPageEntity& page);
    void _loadConversation(const QString& id);
    QCoro::Task<> _fetchConversation(QString id);
    void _watchConversation(const QString& id);
    void _stopWatchingConversation();
    QCoro::Task<> _loadPins(QString id);
    void _loadMentionMembers(const conversation_domain::ConversationEntity& conversation);
    QCoro::Task<> _fetchMembers(QString id);
    void _setMembers(const QList<conversation_domain::ConversationMemberEntity>& list);
    void _noteMemberPhotos(const QList<conversation_domain::ConversationMemberEntity>& list);
    QCoro::Task<> _loadOlderReplies();
    // The window of a long conversation (messages_controller_window.cpp).
    bool _windowed() const;
    void _prependMessages(const QList<conversation_domain::MessageEntity>& fresh);
    void _appendNewer(const QList<conversation_domain::MessageEntity>& fresh);
    void _releaseNewest();
    void _releaseOldest();
    // Drops what is kept beside the messages from..from+count that go.
    void _forget(const QSet<QString>& gone, qsizetype from, qsizetype count);
    void _setNewer(bool newer);
    // Loads the page around a message beyond the window in place of the window; true when it holds it.
    QCoro::Task<bool> _openWindowAt(qint64 seq, QString conversationId);
    void _refreshPost(const conversation_domain::MessageEntity& message);
    void _refreshPosts();
    QCoro::Task<> _scrollToCenter(QString rowId, std::chrono::milliseconds duration);
    QCoro::Task<> _loadAgent();
    void _listenRealtime();

    // The agent side's private steps.
    void _onAgentAnswer(const conversation_domain::MessageEntity& message);
    void _onApproval(const conversation_domain::MessageEntity& message);
    std::optional<squad_domain::ApprovalsEntity> _markAnswered(const QString& rowId, const QList<QString>& answers);
    QCoro::Task<> _resume(squad_domain::ApprovalsEntity approval, QList<QString> selected,
                          std::optional<QString> action);
    // Applies the answer of a start or resume asked for by run request `request`.
    void _onRunAnswer(quint64 request, const common::Result<squad_domain::AgentRunEntity>& result);
    void _cancelRunOnce(const QString& runId);
    // Replaces the loaded message with the same id, or appends it.
    void _keepMessage(const conversation_domain::MessageEntity& message);

    // Realtime handlers.
    void _onNewMessage(const conversation_domain::MessageEntity& message);
    void _addReply(qint64 postSeq, const conversation_domain::MessageEntity& reply);
    void _insertAboveTyping(const QList<shared::ChatRow>& rows);
    void _redrawBubbles(const conversation_domain::MessageEntity& message);
    void _replaceMessage(const conversation_domain::MessageEntity& message);
    void _refreshMetadata(const conversation_domain::MessageEntity& message);
    void _setPin(const QString& messageId, const std::optional<conversation_domain::MessagePinEntity>& pin);
    void _setPoll(const QString& messageId, const conversation_domain::PollEntity& poll);
    void _onEditedMessage(const conversation_domain::MessageEntity& message);
    void _markDeleted(const QString& messageId);
    void _onAttachmentUpdated(const QString& messageId, const conversation_domain::AttachmentEntity& attachment);
    void _onReactionChanged(const conversation_domain::ReactionChangedEvent& event);
    void _onPresenceChanged(const conversation_domain::PresenceChangedEvent& event);
    void _onInCallChanged(const conversation_domain::PresenceInCallEvent& event);
    void _onUserStatus(const QString& ssoId, const std::optional<conversation_domain::MemberStatusEntity>& status);
    void _onPollChanged(const QString& messageId, const conversation_domain::PollEntity& poll, bool hasMyVotes);
    void _onMessagePinned(const QString& messageId, const std::optional<conversation_domain::MessagePinEntity>& pin);

    // The loaded message with that id or seq: its position, or -1.
    qsizetype indexOfMessage(const QString& id) const;
    const conversation_domain::MessageEntity* findMessage(const QString& id) const;
    const conversation_domain::MessageEntity* findMessageBySeq(qint64 seq) const;
    void replaceMessageAt(qsizetype index, conversation_domain::MessageEntity message);
    // The store rows of a message, in store order.
    QList<shared::ChatRow> rowsOf(const QString& messageId) const;

    Timings m_timings;
    std::shared_ptr<ThreadQueries> m_queries;
    // The agent directory's hooks of the wiring the controller was made in.
    std::shared_ptr<const ConversationAgentHooks> m_agentHooks;
    ThreadRealtime m_realtime;
    std::unique_ptr<RealtimeResync> _resync;
    std::unique_ptr<AppForeground> _lifecycle;
    shared::Worker _agentWorker;
    common::Subscription conversationWatch;
    common::Subscription m_composerSubscription;
    QTimer* highlightTimer = nullptr;
    // Row positions of loaded messages by id, less m_messageShift (messages
    // put in front or taken from the front move no entry); rebuilt when the
    // list changes otherwise.
    mutable QHash<QString, qsizetype> m_messageIndex;
    mutable bool m_messageIndexValid = false;
    mutable qsizetype m_messageShift = 0;
};

}  // namespace conversation
