// The message actions: which a row allows, and reactions, pins, polls,
// forwarding, deleting, readers and copying.
#include <algorithm>

#include <QUuid>

#include "common/guard.h"
#include "common/service_locator.h"
#include "controllers/thread_names.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/display/message_display.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "shared/framework/app_module.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"

namespace conversation {

using conversation_domain::ConversationKind;
using conversation_domain::ConversationMemberEntity;
using conversation_domain::MessageEntity;
using conversation_domain::MessagePinEntity;
using conversation_domain::MessageReactionEntity;
using conversation_domain::PollEntity;
using conversation_domain::TextMap;
using shared::ChatRow;
using shared::ChatRowKind;

namespace {

bool isSystemRow(const ChatRow& row) { return row.kind == ChatRowKind::system; }
// Stricter than isSystemRow: forwarding, reacting and readers exclude custom rows too, while
// deleting, replying and pinning exclude only system rows.
bool isPlainRow(const ChatRow& row) { return row.kind != ChatRowKind::system && row.kind != ChatRowKind::custom; }

QString currentUserName() {
    try {
        const auto& user = shared::currentUserProvider().coreUserModel().value();
        // Trimming removes the joining space when one of the two names is empty.
        return user ? (user->firstName + u' ' + user->lastName).trimmed() : QString();
    } catch (const shared::ControllerNotFound&) {
        // With no user controller registered the name is empty, and a reaction can still be shown.
        return QString();
    }
}

// Builds a new map and leaves the given one as it was, since toggleReaction may still need the old
// users to restore them.
TextMap without(const TextMap& users, const QString& ssoId) {
    TextMap out;
    for (const auto& [id, name] : users.entries())
        if (id != ssoId) out.insert(id, name);
    return out;
}

}  // namespace

// ---- rules

std::optional<ConversationKind> MessagesController::kind() const {
    // The loaded record comes first, then the kept list item. If neither exists the result is
    // empty, and comparing it with a kind is false.
    if (const auto& loaded = conversation.value()) return loaded->kind;
    if (const auto listed = ConversationsController::keptListedItem(conversationId)) return listed->kind;
    return std::nullopt;
}

// Known only from the loaded record, so it is false until that arrives.
bool MessagesController::isSupportChat() const {
    const auto& loaded = conversation.value();
    return loaded && loaded->support.has_value();
}

std::optional<common::Json> MessagesController::_pageContext() const {
    if (!isSupportChat()) return std::nullopt;
    return SupportController::pageContext();
}

// Only the user's own message can be deleted, and only once it has a seq and its row is no longer
// being sent.
bool MessagesController::canDelete(const ChatRow& row) const {
    const MessageEntity* m = findMessage(row.messageId());
    return m && !isAgentChat() && !isSystemRow(row) && row.status != shared::ChatRowStatus::sending &&
           row.authorId == currentSsoId() && m->seq;
}

bool MessagesController::canEdit(const ChatRow& row) const {
    const MessageEntity* m = findMessage(row.messageId());
    // Editing needs everything deleting needs, so changes to canDelete apply here too.
    if (!m || isSupportChat() || !canDelete(row)) return false;
    // In a forwarded message only the comment added to it can be edited: for "m7" that is the row
    // "m7:comment".
    if (m->forwarded && row.id != m->id + QStringLiteral(":comment")) return false;
    return !m->isDeleted() && !m->text.trimmed().isEmpty();
}

// Offered in a dm or group outside threads. It needs the loaded record and doesn't fall back on
// the list item as kind() does.
bool MessagesController::canReply(const ChatRow& row) const {
    const MessageEntity* m = findMessage(row.messageId());
    const auto& loaded = conversation.value();
    return m && !threadSeq && !isSupportChat() && loaded &&
           (loaded->kind == ConversationKind::dm || loaded->kind == ConversationKind::group) && !isSystemRow(row) &&
           m->seq;
}

// Unlike deleting, this doesn't ask who wrote the message.
bool MessagesController::canPin(const ChatRow& row) const {
    const MessageEntity* m = findMessage(row.messageId());
    return m && !isAgentChat() && !isSystemRow(row) && m->seq && !m->isDeleted() && !m->systemEvent;
}

bool MessagesController::canForward(const ChatRow& row) const {
    const MessageEntity* m = findMessage(row.messageId());
    // There must be something to pass on: text, an attachment or an inner forwarded message.
    return m && !isAgentChat() && isPlainRow(row) && m->seq && !m->isDeleted() && !m->systemEvent &&
           (!m->text.trimmed().isEmpty() || !m->attachments.isEmpty() || m->forwarded);
}

bool MessagesController::canReact(const ChatRow& row) const {
    const MessageEntity* m = findMessage(row.messageId());
    return m && !isAgentChat() && !isSupportChat() && isPlainRow(row) && m->seq;
}

// Readers are shown only to the sender, and only in groups. kind() may answer from the list item,
// so this can work before the record has loaded.
bool MessagesController::canShowReaders(const ChatRow& row) const {
    const MessageEntity* m = findMessage(row.messageId());
    return m && kind() == ConversationKind::group && isPlainRow(row) && m->senderId == currentSsoId() && m->seq &&
           !m->isDeleted() && !m->systemEvent;
}

bool MessagesController::canClosePoll(const QString& messageId) const {
    const MessageEntity* m = findMessage(messageId);
    return m && m->senderId == currentSsoId() && m->poll && !m->poll->isClosed();
}

bool MessagesController::isPinned(const ChatRow& row) const {
    const MessageEntity* m = findMessage(row.messageId());
    return m && m->pin;
}

// ---- reactions

QList<MessageReactionEntity> MessagesController::reactionsOf(const ChatRow& row) const {
    const MessageEntity* m = findMessage(row.messageId());
    return m ? m->reactions : QList<MessageReactionEntity>();
}

QSet<QString> MessagesController::myReactions(const ChatRow& row) const {
    QSet<QString> mine;
    for (const MessageReactionEntity& r : reactionsOf(row))
        if (r.me) mine.insert(r.emoji);
    return mine;
}

// Shows the change at once and then sends it. If the call fails, the earlier reactions come back.
QCoro::Task<> MessagesController::toggleReaction(ChatRow row, QString emoji) {
    const std::optional<MessageEntity> message = _entityFor(row.id);
    if (!message) co_return;
    const QList<MessageReactionEntity> old = message->reactions;
    QList<MessageReactionEntity> list = old;
    const QString me = currentSsoId();
    const QString name = currentUserName();
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.emoji == emoji; });
    // Decided before the list changes, because append and erase make the iterator unusable, and
    // the call below needs the answer.
    const bool add = it == list.end() || !it->me;
    if (it == list.end()) {
        list.append({emoji, 1, true, TextMap({{me, name}})});
    } else if (it->me) {
        // Taking back one of 3 leaves 2 without this user. Taking back the only one removes the
        // entry, so no reaction stays with a count of 0.
        if (it->count - 1 > 0)
            *it = {emoji, it->count - 1, false, without(it->users, me)};
        else
            list.erase(it);
    } else {
        TextMap users = it->users;
        users.insert(me, name);
        *it = {emoji, it->count + 1, true, users};
    }
    MessageEntity changed = *message;
    changed.reactions = list;
    _replaceMessage(changed);

    auto alive = common::guard(this);
    const auto result =
        co_await chatUseCase<conversation_domain::SetReactionUseCase>()->call({message->id, emoji, add});
    if (!alive || isClosed() || result.isRight()) co_return;
    // Looked up anew, as the message may have changed or gone during the wait. Only its reactions
    // are set back, and other changes are kept.
    if (const MessageEntity* loaded = findMessage(message->id)) {
        MessageEntity restored = *loaded;
        restored.reactions = old;
        _replaceMessage(restored);
    }
}

// ---- pins

void MessagesController::togglePin(const ChatRow& row) {
    const std::optional<MessageEntity> message = _entityFor(row.id);
    if (message) common::detach(setPinned(*message, !message->pin), QStringLiteral("pin"));
}

// Shows the pin at once with the local time. message is a copy from before the change, so its own
// pin is what a failure restores.
QCoro::Task<> MessagesController::setPinned(MessageEntity message, bool pinned) {
    std::optional<MessagePinEntity> pin;
    if (pinned) pin = MessagePinEntity{common::DateTime::now(), std::nullopt};
    _setPin(message.id, pin);
    auto alive = common::guard(this);
    const auto result =
        co_await chatUseCase<conversation_domain::SetMessagePinnedUseCase>()->call({message.id, pinned});
    if (!alive || result.isRight()) co_return;
    _setPin(message.id, message.pin);
    _showActionFailure(pinned ? QStringLiteral("pin_failed") : QStringLiteral("unpin_failed"));
}

// Joins the fetched pins with the pinned messages among the loaded ones, each id once.
QList<MessageEntity> MessagesController::pinnedMessages() const {
    QList<const MessageEntity*> candidates;
    for (const MessageEntity& m : pins.value()) candidates << &m;
    // Only messages of the same level count: in a chat both threadSeq values are empty, in a
    // thread both name that thread.
    for (const MessageEntity& m : messages.value())
        if (m.pin && m.threadSeq == threadSeq) candidates << &m;
    QSet<QString> seen;
    QList<MessageEntity> out;
    for (const MessageEntity* candidate : candidates) {
        if (seen.contains(candidate->id)) continue;
        seen.insert(candidate->id);
        // The loaded copy is preferred to the fetched one. If a message is listed in pins but its
        // loaded copy has lost the pin, it is left out.
        const MessageEntity* loaded = findMessage(candidate->id);
        const MessageEntity& m = loaded ? *loaded : *candidate;
        if (m.pin && !m.isDeleted() && !m.systemEvent) out << m;
    }
    // The latest pin comes first. A pin without a time counts as 0 and goes last, and equal times
    // are ordered by the higher seq. The filter above ensures that each pin is set.
    std::stable_sort(out.begin(), out.end(), [](const MessageEntity& a, const MessageEntity& b) {
        const qint64 at = a.pin->pinnedAt ? a.pin->pinnedAt->microsecondsSinceEpoch() : 0;
        const qint64 bt = b.pin->pinnedAt ? b.pin->pinnedAt->microsecondsSinceEpoch() : 0;
        if (at != bt) return at > bt;
        return a.seq.value_or(0) > b.seq.value_or(0);
    });
    return out;
}

void MessagesController::openPinned(const MessageEntity& message) {
    // A message without a seq has no place to jump to.
    if (message.seq) focusMessage(*message.seq);
}

// ---- polls

QCoro::Task<bool> MessagesController::createPoll(QString question, QStringList options, bool anonymous, bool multiple,
                                                 std::optional<common::DateTime> closesAt) {
    conversation_domain::CreatePollUseCaseParams params;
    params.conversationId = conversationId;
    // Each call makes a new id, so two polls with the same question remain separate messages.
    params.clientMsgId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    params.question = question;
    params.options = options;
    params.anonymous = anonymous;
    params.multiple = multiple;
    params.closesAt = closesAt;
    params.threadSeq = threadSeq;
    auto alive = common::guard(this);
    const auto result = co_await chatUseCase<conversation_domain::CreatePollUseCase>()->call(std::move(params));
    if (!alive || isClosed()) co_return false;
    if (result.isLeft()) {
        handleResponse(result.left(), true);
        co_return false;
    }
    const MessageEntity created = result.right();
    // The poll may already have been added while the call was waiting. Checking the id keeps it
    // from appearing twice.
    if (indexOfMessage(created.id) < 0) {
        messages.add(created);
        // The new id is not in the index yet. Without this line, lookups for the poll would return
        // -1.
        m_messageIndexValid = false;
        QList<ChatRow> rows = _toChatMessages(created);
        for (ChatRow& row : rows) row.status = _statusFor(created, true);
        // The typing row stays at the end, below the new poll.
        _insertAboveTyping(rows);
    }
    co_return true;
}

QCoro::Task<> MessagesController::votePoll(QString messageId, QList<qint64> optionIds) {
    const MessageEntity* m = findMessage(messageId);
    if (!m || !m->poll || m->poll->isClosed()) co_return;
    // A copy, since m points into the list that _setPoll may change. It also serves to undo the
    // vote.
    const PollEntity old = *m->poll;
    _setPoll(messageId, old.withMyVotes(optionIds));
    auto alive = common::guard(this);
    const auto result = co_await chatUseCase<conversation_domain::VotePollUseCase>()->call({messageId, optionIds});
    if (!alive) co_return;
    if (result.isLeft()) {
        _setPoll(messageId, old);
        _showActionFailure(QStringLiteral("poll_vote_failed"));
    } else if (result.right()) {
        _setPoll(messageId, *result.right());
    }
}

QCoro::Task<> MessagesController::closePoll(QString messageId) {
    const MessageEntity* m = findMessage(messageId);
    if (!m || !m->poll || m->poll->isClosed()) co_return;
    const PollEntity old = *m->poll;
    PollEntity closed = old;
    // The local time marks the poll as closed until the answer brings its own version. A failure
    // restores the open poll.
    closed.closedAt = common::DateTime::now();
    _setPoll(messageId, closed);
    auto alive = common::guard(this);
    const auto result = co_await chatUseCase<conversation_domain::ClosePollUseCase>()->call(messageId);
    if (!alive) co_return;
    if (result.isLeft()) {
        _setPoll(messageId, old);
        _showActionFailure(QStringLiteral("poll_close_failed"));
    } else if (result.right()) {
        _setPoll(messageId, *result.right());
    }
}

void MessagesController::_showActionFailure(const QString& key) {
    // Once the page is gone there is nowhere to show the message, so it is dropped.
    if (pageRoute) shared::AppRouter::showSnackBar(pageRoute, shared::tr(key), true);
}

// ---- forwarding and deleting

std::optional<MessageEntity> MessagesController::forwardableEntity(const ChatRow& row) const {
    if (!canForward(row)) return std::nullopt;
    return _entityFor(row.id);
}

// Takes the message by value and uses no member after the wait, so it needs no guard.
QCoro::Task<bool> MessagesController::forward(MessageEntity message, QStringList conversationIds) {
    const auto result = co_await chatUseCase<conversation_domain::ForwardMessageUseCase>()->call(
        {message.id, conversationIds, QString()});
    co_return result.isRight();
}

// Unlike reactions and pins, nothing is shown in advance: the message is marked as deleted only
// when the call succeeds. The id is captured by value because the callback runs later.
void MessagesController::deleteMessage(const ChatRow& row) {
    const std::optional<MessageEntity> message = _entityFor(row.id);
    if (!message) return;
    const QString id = message->id;
    launchUseCase<common::Unit, conversation_domain::DeleteMessageUseCaseParams>(
        chatUseCase<conversation_domain::DeleteMessageUseCase>(), {id}, {},
        [this, id](const common::Result<common::Unit>& result) {
            if (result.isRight()) _markDeleted(id);
        });
}

// ---- readers, copying, meetings

MessageReaders MessagesController::readersOf(const ChatRow& row) const {
    MessageReaders readers;
    const MessageEntity* m = findMessage(row.messageId());
    if (!m || !m->seq) return readers;
    const QString me = currentSsoId();
    for (const ConversationMemberEntity& member : members) {
        if (member.ssoId == me || member.ssoId == m->senderId || !member.isActive) continue;
        // Members who joined after the message was sent are left out. If either time is missing,
        // the member is kept.
        if (member.joinedAt && m->sentAt &&
            member.joinedAt->microsecondsSinceEpoch() > m->sentAt->microsecondsSinceEpoch())
            continue;
        // The position tracked in reads goes before the one stored with the member. For a message
        // with seq 20, a position of 19 means not read and 20 means read.
        const qint64 read = reads.memberReadSeqs.value(member.ssoId, member.lastReadSeq);
        (read < *m->seq ? readers.notRead : readers.read) << member;
    }
    // Compares without regard to case. Members with no name compare as empty and come first.
    const auto byName = [](const ConversationMemberEntity& a, const ConversationMemberEntity& b) {
        return memberName(a).value_or(QString()).toLower() < memberName(b).value_or(QString()).toLower();
    };
    std::stable_sort(readers.notRead.begin(), readers.notRead.end(), byName);
    std::stable_sort(readers.read.begin(), readers.read.end(), byName);
    return readers;
}

std::optional<QString> MessagesController::copyTextOf(const ChatRow& row) const {
    // An image row can be copied as text only if it has a caption.
    const bool captionedImage = row.kind == ChatRowKind::image && row.text && !row.text->isEmpty();
    if (!(row.kind == ChatRowKind::text || captionedImage)) return std::nullopt;
    const MessageEntity* m = findMessage(row.messageId());
    if (!m || m->isDeleted() || m->systemEvent) return std::nullopt;
    // The row picks the source: "m7:comment" gives the message's own text, other rows of a
    // forwarded message give the forwarded text. It is read from the message and not from the row.
    const bool forwardedPart = m->forwarded && row.id != m->id + QStringLiteral(":comment");
    const QString text = (forwardedPart ? textWithMentions(*m->forwarded) : textWithMentions(*m)).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

QList<CopiedMediaItem> MessagesController::copyableMediaOf(const ChatRow& row) const {
    QList<CopiedMediaItem> items;
    const MessageEntity* m = findMessage(row.messageId());
    if (isAgentChat() || !m || m->isDeleted() || m->systemEvent) return items;
    for (const conversation_domain::AttachmentEntity& a : m->attachments) {
        // An image row yields all images of the message, while a file row yields just its own
        // attachment: "m7:a2" matches the one with id "a2".
        const bool wanted = row.kind == ChatRowKind::image  ? a.isImage()
                            : row.kind == ChatRowKind::file ? row.id == m->id + u':' + a.id
                                                            : false;
        const QString url = a.url.value_or(QString());
        // Addresses of the chat service: never read from the disk.
        if (wanted && !url.isEmpty()) items.append({url, a.filename, a.isImage(), false});
    }
    return items;
}

// Updates the held message only and redraws no rows. Its id and position stay the same, so the
// index remains valid.
void MessagesController::updateMeeting(const QString& messageId, const conversation_domain::MeetingEntity& meeting) {
    const qsizetype at = indexOfMessage(messageId);
    if (at < 0) return;
    MessageEntity changed = messages.value().at(at);
    changed.meeting = meeting;
    replaceMessageAt(at, std::move(changed));
}

}  // namespace conversation
