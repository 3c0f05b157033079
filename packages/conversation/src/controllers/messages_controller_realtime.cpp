// The thread controller's realtime side: what the realtime reader makes of a
// frame of a joined channel decides what happens to the loaded messages and
// their rows.
#include "common/detach.h"
#include "controllers/thread_names.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/display/message_display.h"

namespace conversation {

using conversation_domain::AttachmentEntity;
using conversation_domain::ConversationKind;
using conversation_domain::MessageEntity;
using conversation_domain::MessageKind;
using conversation_domain::MessagePinEntity;
using conversation_domain::PollEntity;
using conversation_domain::PresenceLevel;
using shared::ChatRow;

namespace {
const QString kNewMessage = QStringLiteral("conversationNewMessage");
}  // namespace

void MessagesController::_listenRealtime() {
    m_realtime.listen([this](const common::Json& frame) { _onRealtimeFrame(frame); }, this);
}

// Leaving goes by the conversation id alone. A thread controller therefore returns early: its call
// would name the same channel that the conversation's main view uses.
void MessagesController::unsubscribeChatChannel() {
    if (conversationId.isEmpty() || threadSeq) return;
    ThreadRealtime::leave(conversationId);
}

namespace {

// Inherits from all the lambdas and merges their call operators into one overload set, so that
// `std::visit` picks the handler by the type that the frame was read as. A type that no handler
// accepts fails to compile.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Lets the compiler deduce the lambda types from the braces, as they cannot be written out.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

// Frames that arrive after closing are dropped. `read` turns a frame into one of the types below,
// and `monostate` means there is nothing to do.
void MessagesController::_onRealtimeFrame(const common::Json& frame) {
    if (isClosed()) return;
    const auto ours = [this](const QString& id) { return id == conversationId; };
    std::visit(
        Overloaded{
            [](std::monostate) {},
            [&](const conversation_domain::AgentDeltaEntity& delta) {
                // An empty conversation id would match a delta whose own id is empty, hence the
                // first check.
                if (!conversationId.isEmpty() && ours(delta.conversationId)) _onAgentDelta(delta);
            },
            [&](const conversation_domain::MemberReadEvent& read) {
                // The user's own read, perhaps from another device, says nothing about the others
                // and must not turn rows seen.
                if (!ours(read.conversationId) || read.ssoId == currentSsoId()) return;
                // The maximum keeps a late frame from lowering the mark: after 20, an 18 leaves it
                // at 20. Both notes are made before the rows are updated, because `_applyReadSeq`
                // works from them.
                reads.othersLatestSeq = std::max(reads.othersLatestSeq, read.lastReadSeq);
                reads.noteMemberRead(read.ssoId, read.lastReadSeq);
                _applyReadSeq();
            },
            [&](const conversation_domain::TypingEventEntity& event) {
                if (ours(event.conversationId)) typing.onEvent(event, currentSsoId());
            },
            [&](const conversation_domain::DeletedMessageEvent& deleted) {
                if (ours(deleted.conversationId)) _markDeleted(deleted.id);
            },
            [&](const conversation_domain::AttachmentUpdatedEvent& updated) {
                // No conversation id is compared here; a message id that is not loaded is dropped
                // inside the method.
                _onAttachmentUpdated(updated.messageId, updated.attachment);
            },
            [&](const ThreadRealtime::EditedMessage& edited) {
                if (!ours(edited.message.conversationId)) return;
                // Agent and approval messages have rows of their own kind, so an edit of one takes
                // the same path as a new one instead of the bubble redraw.
                if (edited.message.kind == MessageKind::agent || edited.message.kind == MessageKind::approval) {
                    emitEvent(shared::EventViewModel(kConversationUpdated, conversationId));
                    _onAgentMessage(edited.message);
                } else {
                    _onEditedMessage(edited.message);
                }
            },
            [&](const conversation_domain::ReactionChangedEvent& reaction) {
                if (ours(reaction.conversationId)) _onReactionChanged(reaction);
            },
            [&](const conversation_domain::PresenceChangedEvent& presence) { _onPresenceChanged(presence); },
            [&](const conversation_domain::PresenceInCallEvent& inCall) { _onInCallChanged(inCall); },
            [&](const conversation_domain::UserStatusEvent& status) { _onUserStatus(status.ssoId, status.status); },
            [&](const conversation_domain::PollChangedEvent& poll) {
                if (ours(poll.conversationId)) _onPollChanged(poll.messageId, poll.poll, poll.hasMyVotes);
            },
            [&](const conversation_domain::MessagePinnedEvent& pinned) {
                if (ours(pinned.conversationId)) _onMessagePinned(pinned.messageId, pinned.pin);
            },
            [&](const ThreadRealtime::NewMessage& message) {
                // Announced before the conversation is compared, so messages of other
                // conversations are announced too. A thread controller stays silent; otherwise a
                // thread open beside its conversation would announce the same message twice.
                if (!threadSeq) emitEvent(shared::EventViewModel(kNewMessage, message.message));
                if (ours(message.message.conversationId)) _onNewMessage(message.message);
            },
        },
        m_realtime.read(frame));
}

// ---- new messages and replies

void MessagesController::_onNewMessage(const MessageEntity& message) {
    // The same message can arrive more than once, and an own message may still be listed under its
    // client id. Both checks must come before anything is added, or the list would hold it twice.
    if (indexOfMessage(message.id) >= 0) return;
    if (message.clientMsgId && indexOfMessage(*message.clientMsgId) >= 0) return;
    if (message.kind == MessageKind::agent || message.kind == MessageKind::approval) {
        _onAgentMessage(message);
        return;
    }
    if (_replacePendingAgentMessage(message)) return;
    if (sending.isOwnReply(message)) return;
    // The optionals are compared directly: both are empty for a plain message in the main view,
    // both hold the same post seq for a reply in its open thread.
    if (message.threadSeq == threadSeq && pages.hasNewer) {
        // The loaded window ends before the newest messages: this one comes with them.
        typing.stop(message.senderId);
        // Only the number is noted, and it can only rise. Adding the message here would leave a
        // gap between it and the end of the loaded window.
        if (message.seq) pages.newestKnownSeq = std::max(pages.newestKnownSeq, *message.seq);
    } else if (message.threadSeq == threadSeq) {
        typing.stop(message.senderId);
        // Taken before the add, when the size is the position that the message will get.
        const qsizetype at = messages.size();
        messages.add(message);
        // The index stores positions less the current shift: position 30 with a shift of 20 is
        // kept as 10. An index that is not valid is left alone.
        if (m_messageIndexValid) m_messageIndex.insert(message.id, at - m_messageShift);
        _insertAboveTyping(_toChatMessages(message));
        // A message from someone else can raise the others' read mark, so own rows above it may
        // turn seen without a read event.
        if (reads.noteOthersMessages({message}, currentSsoId())) _applyReadSeq();
        _markRead(message.seq);
    } else if (message.threadSeq) {
        _addReply(*message.threadSeq, message);
    }
}

void MessagesController::_addReply(qint64 postSeq, const MessageEntity& reply) {
    const MessageEntity* post = findMessageBySeq(postSeq);
    if (!post) return;
    // No entry is made for a post whose replies are not loaded. A list holding just this reply
    // would be drawn as if it were the post's loaded replies.
    auto loaded = postReplies.find(postSeq);
    if (loaded != postReplies.end()) {
        const bool known =
            std::any_of(loaded->cbegin(), loaded->cend(), [&](const MessageEntity& m) { return m.id == reply.id; });
        if (!known) loaded->append(reply);
    }
    // The work is done on a copy, and the refresh uses that copy too, because `post` points at the
    // message that `replaceMessageAt` replaces.
    MessageEntity updated = *post;
    updated.replyCount += 1;
    if (reply.seq) updated.lastReplySeq = reply.seq;
    updated.latestReply = reply;
    replaceMessageAt(indexOfMessage(updated.id), updated);
    _refreshPost(updated);
}

// Keeps the typing row last: if it stands at 12, a new row goes in at 12 and pushes it to 13. Rows
// whose id is already in the store are left out, and without a typing row no position is given.
void MessagesController::_insertAboveTyping(const QList<ChatRow>& rows) {
    QList<ChatRow> fresh;
    for (const ChatRow& row : rows)
        if (!rowStore.contains(row.id)) fresh << row;
    if (fresh.isEmpty()) return;
    const qsizetype typingRow = rowStore.indexOf(kTypingRowId);
    rowStore.insertRows(fresh, typingRow >= 0 ? std::optional<qsizetype>(typingRow) : std::nullopt);
}

// ---- changed messages

void MessagesController::_redrawBubbles(const MessageEntity& message) {
    // Old and fresh rows are paired by position, which suits pins and polls, as they leave the
    // number of rows alone. Rows beyond the shorter list are not touched, and each row keeps the
    // status it had.
    const QList<ChatRow> old = rowsOf(message.id);
    const QList<ChatRow> fresh = _toChatMessages(message);
    for (qsizetype i = 0; i < std::min(old.size(), fresh.size()); ++i) {
        ChatRow row = fresh[i];
        row.status = old[i].status;
        rowStore.updateRow(old[i], row);
    }
}

void MessagesController::_replaceMessage(const MessageEntity& message) {
    const qsizetype at = indexOfMessage(message.id);
    if (at >= 0) replaceMessageAt(at, message);
    _refreshMetadata(message);
}

// Rows are matched by id and take over the built metadata as a whole, so an entry that is gone
// from the message also goes from the row. Content and status stay as stored.
void MessagesController::_refreshMetadata(const MessageEntity& message) {
    for (const ChatRow& built : _toChatMessages(message)) {
        const std::optional<ChatRow> stored = rowStore.row(built.id);
        if (!stored) continue;
        ChatRow updated = *stored;
        updated.metadata = built.metadata;
        rowStore.updateRow(*stored, updated);
    }
}

void MessagesController::_onEditedMessage(const MessageEntity& message) {
    const qsizetype at = indexOfMessage(message.id);
    if (at < 0) return;
    replaceMessageAt(at, message);
    const QList<ChatRow> old = rowsOf(message.id);
    const QList<ChatRow> fresh = _toChatMessages(message);
    // With three old rows and two fresh ones, the third is removed; with one old and three fresh,
    // the first is updated and two are left for the insert below.
    for (qsizetype i = 0; i < old.size(); ++i) {
        if (i < fresh.size())
            rowStore.updateRow(old[i], fresh[i]);
        else
            rowStore.removeRow(old[i]);
    }
    // Rows that the edit adds go right after the message's last row.
    if (fresh.size() > old.size()) {
        // The id comes from the fresh list because the loop has just put that row in the place of
        // the last old one. If it stands at 7, the added rows start at 8. A message that had no
        // rows gives -1 and gets none.
        const qsizetype after = old.isEmpty() ? -1 : rowStore.indexOf(fresh[old.size() - 1].id);
        if (after >= 0) rowStore.insertRows(fresh.mid(old.size()), after + 1);
    }
}

void MessagesController::_markDeleted(const QString& messageId) {
    const qsizetype at = indexOfMessage(messageId);
    // A repeated event changes nothing, so the first deletion time stands.
    if (at < 0 || messages.at(at).deletedAt) return;
    MessageEntity deleted = messages.at(at);
    deleted.deletedAt = common::DateTime::now();
    replaceMessageAt(at, deleted);
    const QList<ChatRow> old = rowsOf(messageId);
    if (old.isEmpty()) return;
    const QList<ChatRow> built = _toChatMessages(deleted);
    qsizetype from = 0;
    // A deleted message is built as a single notice, or as nothing if it was a system message or a
    // reply outside this thread. An image row with two file rows thus becomes one notice and two
    // removals; with nothing built, all three go.
    if (!built.isEmpty()) {
        rowStore.updateRow(old.first(), built.first());
        from = 1;
    }
    for (qsizetype i = from; i < old.size(); ++i) rowStore.removeRow(old[i]);
}

void MessagesController::_onAttachmentUpdated(const QString& messageId, const AttachmentEntity& update) {
    const MessageEntity* found = findMessage(messageId);
    if (!found) return;
    MessageEntity message = *found;
    bool matched = false;
    for (AttachmentEntity& a : message.attachments) {
        if (a.id != update.id) continue;
        matched = true;
        // The update is partial: a field it leaves empty keeps its loaded value. The link and its
        // expiry change together, since an old expiry says nothing about a new link.
        if (update.url) {
            a.url = update.url;
            a.urlExpiresAt = update.urlExpiresAt;
        }
        if (update.status) a.status = update.status;
        if (update.kind) a.kind = update.kind;
        if (update.thumbnailUrl) a.thumbnailUrl = update.thumbnailUrl;
        if (update.width) a.width = update.width;
        if (update.height) a.height = update.height;
        if (update.duration) a.duration = update.duration;
        if (!update.waveform.isEmpty()) a.waveform = update.waveform;
    }
    // Taken through the edit path because links, kinds and sizes are part of the rows' content,
    // which a metadata refresh would not change.
    if (matched) _onEditedMessage(message);
}

void MessagesController::_onReactionChanged(const conversation_domain::ReactionChangedEvent& event) {
    const MessageEntity* found = findMessage(event.messageId);
    if (!found) return;
    MessageEntity message = *found;
    QList<conversation_domain::MessageReactionEntity> reactions = message.reactions;
    qsizetype at = -1;
    for (qsizetype i = 0; i < reactions.size(); ++i)
        if (reactions[i].emoji == event.emoji) at = i;
    // The first use of an emoji starts from an empty reaction, which joins the list below only if
    // the event's count is above zero.
    conversation_domain::MessageReactionEntity reaction =
        at >= 0 ? reactions[at] : conversation_domain::MessageReactionEntity{event.emoji, 0, false, {}};
    if (!event.userId.isEmpty()) {
        conversation_domain::TextMap users;
        // The map is rebuilt in its order. The event's user is left out on removal and gets the
        // event's name on adding; someone not yet in it is put in afterwards.
        for (const auto& [id, name] : reaction.users.entries())
            if (id != event.userId)
                users.insert(id, name);
            else if (event.added)
                users.insert(id, event.userName);
        if (event.added && !reaction.users.contains(event.userId)) users.insert(event.userId, event.userName);
        reaction.users = users;
    }
    // Events of other people leave the user's own mark as it was.
    if (event.userId == currentSsoId()) reaction.me = event.added;
    // The count is taken from the event rather than added up here, so a repeated event does not
    // count twice. At zero the emoji leaves the list.
    reaction.count = event.count;
    if (event.count > 0) {
        if (at >= 0)
            reactions[at] = reaction;
        else
            reactions << reaction;
    } else if (at >= 0) {
        reactions.removeAt(at);
    }
    message.reactions = reactions;
    _replaceMessage(message);
}

// ---- pins and polls

void MessagesController::_onMessagePinned(const QString& messageId, const std::optional<MessagePinEntity>& pin) {
    // A pin event carries the message id but not the message. If the message is neither loaded nor
    // in the pin list there is nothing to show, so the pins are loaded again. Removing a pin needs
    // no message and goes straight on.
    const bool known = findMessage(messageId) || std::any_of(pins.value().cbegin(), pins.value().cend(),
                                                             [&](const MessageEntity& m) { return m.id == messageId; });
    if (!pin || known)
        _setPin(messageId, pin);
    else
        common::detach(_loadPins(conversationId), QStringLiteral("pins load"));
}

void MessagesController::_setPin(const QString& messageId, const std::optional<MessagePinEntity>& pin) {
    std::optional<MessageEntity> updated;
    if (const qsizetype at = indexOfMessage(messageId); at >= 0) {
        MessageEntity message = messages.at(at);
        message.pin = pin;
        replaceMessageAt(at, message);
        _redrawBubbles(message);
        updated = message;
    }
    // A pin already listed is changed in place and a new one goes to the front, which needs the
    // loaded message. Without it the list is published as it was.
    QList<MessageEntity> pinned = pins.value();
    const auto held =
        std::find_if(pinned.begin(), pinned.end(), [&](const MessageEntity& m) { return m.id == messageId; });
    if (pin) {
        if (held != pinned.end())
            held->pin = pin;
        else if (updated)
            pinned.prepend(*updated);
    } else if (held != pinned.end()) {
        pinned.erase(held);
    }
    pins.set(pinned);
}

void MessagesController::_onPollChanged(const QString& messageId, const PollEntity& poll, bool hasMyVotes) {
    const MessageEntity* found = findMessage(messageId);
    if (!found || !found->poll) return;
    PollEntity updated = poll;
    // Such an event cannot say what this user chose. In an open poll the votes are read from the
    // voter ids: a user found under option b alone gets just b. An anonymous poll shows no voters,
    // so the votes known so far are kept.
    if (!hasMyVotes) {
        if (!poll.anonymous) {
            const QString me = currentSsoId();
            updated.myVotes.clear();
            for (const auto& option : poll.options)
                if (option.voterIds.contains(me)) updated.myVotes << option.id;
        } else {
            updated.myVotes = found->poll->myVotes;
        }
    }
    _setPoll(messageId, updated);
}

void MessagesController::_setPoll(const QString& messageId, const PollEntity& poll) {
    const qsizetype at = indexOfMessage(messageId);
    if (at < 0) return;
    MessageEntity message = messages.at(at);
    message.poll = poll;
    replaceMessageAt(at, message);
    _redrawBubbles(message);
}

// ---- people

void MessagesController::_onUserStatus(const QString& ssoId,
                                       const std::optional<conversation_domain::MemberStatusEntity>& status) {
    if (!conversation.value()) return;
    // A copy is changed and then set as a whole, so that the change goes out through
    // `conversation`.
    auto held = *conversation.value();
    for (auto& member : held.membersPreview)
        if (member.ssoId == ssoId) {
            member.status = status;
            conversation.set(held);
            return;
        }
}

void MessagesController::_onPresenceChanged(const conversation_domain::PresenceChangedEvent& event) {
    const auto& held = conversation.value();
    // Presence is kept for direct conversations, where the first preview member is taken as the
    // other person.
    if (!held || held->kind != ConversationKind::dm || held->membersPreview.isEmpty() ||
        held->membersPreview.first().ssoId != event.ssoId)
        return;
    // Old and repeated events are dropped: with 7 held, 7 is ignored and 8 is taken. A missing
    // version counts as 0.
    if (event.version <= held->presenceVersion.value_or(0)) return;
    auto updated = *held;
    updated.isOnline = event.online;
    updated.presenceLevel = event.level;
    updated.presenceVersion = event.version;
    // Going offline ends the call mark whatever the event says about a call.
    if (!event.online)
        updated.isInCall = false;
    else if (event.inCall)
        updated.isInCall = event.inCall;
    // The flag tells a time that was not sent from one sent as empty; without it the old time
    // stays.
    if (event.hasLastSeen) updated.lastSeenAt = event.lastSeenAt;
    conversation.set(updated);
}

void MessagesController::_onInCallChanged(const conversation_domain::PresenceInCallEvent& event) {
    const auto& held = conversation.value();
    if (!held || held->kind != ConversationKind::dm || held->membersPreview.isEmpty() ||
        held->membersPreview.first().ssoId != event.ssoId)
        return;
    // Unlike the presence check, an equal version passes: with 7 held, 6 is dropped and 7 is
    // taken. An event without a version is applied and leaves the held version alone.
    if (event.version && *event.version < held->presenceVersion.value_or(0)) return;
    auto updated = *held;
    updated.isInCall = event.inCall;
    // Being in a call implies being online and active. The end of a call says nothing about
    // either, so both stay.
    if (event.inCall) {
        updated.isOnline = true;
        updated.presenceLevel = PresenceLevel::active;
    }
    if (event.version) updated.presenceVersion = event.version;
    conversation.set(updated);
}

// ---- resynchronisation

void MessagesController::_onResync() {
    // A load already under way is left to finish instead of starting a second one beside it.
    if (conversationId.isEmpty() || isLoading.value()) return;
    if (!threadSeq)
        common::detach(_reloadLatest(), QStringLiteral("reload after a resync"));
    else
        common::detach(_initThread(conversationId, *threadSeq, true), QStringLiteral("thread reload after a resync"));
}

}  // namespace conversation
