// How the thread controller turns a loaded message into its chat rows, and
// the names and photos the rows show.
#include "controllers/row_metadata.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/display/message_display.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation/meetings/meeting_notes_row.h"
#include "shared/framework/translations.h"

// Lets a poll travel in a `QVariant`, as the poll row needs; the macro has to stand outside the
// namespace.
Q_DECLARE_METATYPE(conversation_domain::PollEntity)

namespace conversation {

using conversation_domain::AttachmentEntity;
using conversation_domain::ConversationMemberEntity;
using conversation_domain::MessageEntity;
using conversation_domain::MessageKind;
using conversation_domain::TextMap;
using shared::ChatRow;
using shared::ChatRowKind;
using shared::ChatRowMetadata;
using shared::ChatRowStatus;

namespace {

// Either sign is enough, because both the kind and the content type may be absent.
bool isVideo(const AttachmentEntity& attachment) {
    return attachment.kind == QStringLiteral("video") ||
           attachment.contentType.value_or(QString()).startsWith(QLatin1String("video/"));
}

}  // namespace

// The cases are tested in order and the first that fits returns. A reply gets rows only in its own
// thread: one under post 5 yields nothing in the main view. `asReply` lifts that rule for the
// previews drawn under a post.
QList<ChatRow> MessagesController::_toChatMessages(const MessageEntity& original, bool asReply) const {
    if (!asReply && original.threadSeq && original.threadSeq != threadSeq) return {};
    const bool isSystem = original.systemEvent.has_value() || original.kind == MessageKind::system;
    // A deleted system message vanishes altogether, while any other deleted one leaves a notice.
    // `_markDeleted` relies on the empty list.
    if (original.isDeleted() && isSystem) return {};
    const common::DateTime time = original.sentAt.value_or(common::DateTime::now());
    if (original.systemEvent || original.isDeleted())
        return {ChatRow::systemRow(original.id, original.senderId, time, displayText(original))};
    if (original.kind == MessageKind::notes && original.meetingNotes)
        return {MeetingNotesRow::row(original.id, *original.meetingNotes, time)};
    if (original.kind == MessageKind::agent) return _agentAnswerRows(original);
    if (original.kind == MessageKind::approval) {
        // Without an approval row the reasoning is not shown either; with one, the reasoning
        // stands above it.
        std::optional<ChatRow> approval = _approvalRow(original);
        if (!approval) return {};
        QList<ChatRow> rows;
        if (std::optional<ChatRow> reasoning = _reasoningRowFor(original)) rows << std::move(*reasoning);
        rows << std::move(*approval);
        return rows;
    }

    QList<ChatRow> rows;
    const std::optional<ChatRowStatus> status = _statusFor(original);
    const MessageEntity* message = &original;
    // Declared out here because `message` may point to it until the end of the method.
    MessageEntity forwardedCopy;
    // A forwarded message yields the sender's own comment, if any, followed by the forwarded
    // content. The comment's id has a suffix, since the forwarded text may take the plain message
    // id.
    if (original.forwarded) {
        if (!original.text.trimmed().isEmpty()) {
            ChatRow comment =
                ChatRow::textRow(original.id + QStringLiteral(":comment"), original.senderId, time, original.text);
            // Set here because the loop further down gives the status to the main rows alone.
            comment.status = status;
            if (!original.mentionedUsers.isEmpty())
                comment.metadata = ChatRowMetadata{{QStringLiteral("mentions"), mentionsOf(original.mentionedUsers)}};
            rows << comment;
        }
        forwardedCopy = original;
        forwardedCopy.text = original.forwarded->text;
        forwardedCopy.mentionedUsers = original.forwarded->mentionedUsers;
        // The edit mark is for the sender's text and must not appear on the forwarded one.
        forwardedCopy.editedAt.reset();
        message = &forwardedCopy;
    }
    const MessageEntity& m = *message;

    QList<const AttachmentEntity*> images;
    QList<const AttachmentEntity*> others;
    for (const AttachmentEntity& a : m.attachments) (a.isImage() ? images : others) << &a;
    // With an image present the text becomes its caption and gets no row of its own. Two images, a
    // document and a text make two rows: one captioned image row and one file row.
    const bool captioned = !images.isEmpty() && !m.text.isEmpty();
    const QString subject = m.subject.value_or(QString()).trimmed();
    const bool subjectCounts = !subject.isEmpty();

    QList<ChatRow> main;
    bool durationsChanged = false;
    QHash<QString, std::chrono::milliseconds> durations;
    // The keys equal the ids of the file rows. The map is copied at the first length that is new
    // or different and set only then, so drawing rows again with known lengths does not set it
    // anew.
    for (const AttachmentEntity* a : others) {
        if (!a->duration) continue;
        const QString key = m.id + u':' + a->id;
        const auto known = voice.player.durations.value().constFind(key);
        if (known != voice.player.durations.value().cend() && known.value() == *a->duration) continue;
        if (!durationsChanged) durations = voice.player.durations.value();
        durations.insert(key, *a->duration);
        durationsChanged = true;
    }
    // The one change that building rows makes: the player learns the lengths.
    if (durationsChanged) voice.player.durations.set(std::move(durations));

    if (!images.isEmpty()) {
        // All images share one row, named after the first; the other links travel in its metadata.
        ChatRow image = ChatRow::imageRow(m.id + u':' + images.first()->id, m.senderId, time,
                                          images.first()->url.value_or(QString()),
                                          captioned ? std::optional<QString>(m.text) : std::nullopt);
        QStringList sources;
        for (const AttachmentEntity* a : images) sources << a->url.value_or(QString());
        image.metadata = imagesMetadata(sources, captioned ? m.mentionedUsers : TextMap());
        main << image;
    }
    for (const AttachmentEntity* a : others) {
        QString mime = a->contentType.value_or(QString());
        // A video without a content type still gets a video type in its row.
        if (!a->contentType && a->kind == QStringLiteral("video")) mime = QStringLiteral("video/mp4");
        ChatRow file = ChatRow::fileRow(m.id + u':' + a->id, m.senderId, time, a->url.value_or(QString()), a->filename,
                                        a->size.value_or(0), mime);
        if (isVideo(*a) && !a->thumbnailUrl.value_or(QString()).isEmpty())
            file.metadata = ChatRowMetadata{{QStringLiteral("video_thumbnail"), *a->thumbnailUrl}};
        main << file;
    }
    // The poll row and the text row both use the bare message id, so a message gets one or the
    // other. A subject without text or attachments still makes a text row, because otherwise no
    // row could carry it.
    if (m.kind == MessageKind::poll && m.poll) {
        main << ChatRow::customRow(m.id, m.senderId, time, {{QStringLiteral("poll"), QVariant::fromValue(*m.poll)}});
    } else if ((!m.text.isEmpty() && !captioned) || (subjectCounts && m.attachments.isEmpty())) {
        ChatRow text = ChatRow::textRow(m.id, m.senderId, time, m.text);
        if (!m.mentionedUsers.isEmpty())
            text.metadata = ChatRowMetadata{{QStringLiteral("mentions"), mentionsOf(m.mentionedUsers)}};
        main << text;
    }
    for (ChatRow& row : main) row.status = status;

    // Metadata of the first and the last main row.
    for (qsizetype i = 0; i < main.size(); ++i) {
        // A lone row is both first and last. With an image row and a file row, the subject, reply
        // count and quote go on the image and the reactions on the file.
        const bool first = i == 0;
        const bool last = i == main.size() - 1;
        ChatRowMetadata meta;
        if (first && subjectCounts) meta.insert(QStringLiteral("subject"), subject);
        if (first && m.replyCount > 0) meta.insert(QStringLiteral("replyCount"), m.replyCount);
        if (first && m.latestReply) {
            const MessageEntity& reply = *m.latestReply;
            shared::PostReplyPreview preview{reply.senderName.value_or(QString()),
                                             previewText(reply),
                                             reply.sentAt,
                                             reply.senderPhotoUrl ? reply.senderPhotoUrl : senderPhoto(reply.senderId),
                                             {}};
            meta.insert(QStringLiteral("latestReply"), QVariant::fromValue(preview));
        }
        // A loaded but empty list still gives a `replies` entry, unlike a post whose replies were
        // not loaded.
        if (first && m.seq && postReplies.contains(*m.seq)) {
            QList<shared::PostReplyPreview> previews;
            for (const MessageEntity& reply : postReplies.value(*m.seq)) previews << _replyPreview(reply);
            meta.insert(QStringLiteral("replies"), QVariant::fromValue(previews));
        }
        if (threadSeq && m.seq == threadSeq) meta.insert(QStringLiteral("threadPost"), true);
        if (first && m.replyTo) meta.insert(QStringLiteral("replyTo"), QVariant::fromValue(_quoteOf(*m.replyTo)));
        if (first && m.forwarded)
            meta.insert(QStringLiteral("forwarded"),
                        QVariant::fromValue(shared::ForwardedFrom{m.forwarded->senderName}));
        if (last && !m.reactions.isEmpty()) {
            QList<shared::MessageReaction> reactions;
            for (const auto& r : m.reactions) reactions << shared::MessageReaction{r.emoji, r.count, r.me};
            meta.insert(QStringLiteral("reactions"), QVariant::fromValue(reactions));
        }
        // Applies in the main view once the initial read position is known. With that at 50 and a
        // last reply of 53 the mark is set; after `markThreadSeen` stores 53 the reply is no
        // longer beyond what was seen, and the mark goes.
        if (first && !threadSeq && reads.initialReadSeq) {
            std::optional<qint64> lastReply = m.lastReplySeq;
            if (!lastReply && m.latestReply) lastReply = m.latestReply->seq;
            const qint64 seen = m.seq ? reads.seenReplySeqs.value(*m.seq, 0) : 0;
            if (lastReply && *lastReply > *reads.initialReadSeq && seen < *lastReply)
                meta.insert(QStringLiteral("unreadReply"), true);
        }
        // Marks the rows that hold the edited text, so files and images without a caption get
        // none.
        if (m.editedAt && (main[i].kind == ChatRowKind::text || (main[i].kind == ChatRowKind::image && captioned)))
            meta.insert(QStringLiteral("edited"), true);
        if (first && m.pin) meta.insert(QStringLiteral("pinned"), true);
        if (!meta.isEmpty()) main[i] = main[i].withMetadata(meta);
    }
    rows.append(main);
    return rows;
}

// Rows of other people have no status. `isMine` is for a caller that already knows the message is
// the user's own. A message without a seq stays delivered, as it cannot be compared with the read
// mark.
std::optional<ChatRowStatus> MessagesController::_statusFor(const MessageEntity& message, bool isMine) const {
    if (!isMine && message.senderId != currentSsoId()) return std::nullopt;
    if (message.seq && _othersReadSeq() >= *message.seq) return ChatRowStatus::seen;
    return ChatRowStatus::delivered;
}

shared::ReplyQuote MessagesController::_quoteOf(const MessageEntity& message) const {
    return {replyAuthorName(message), previewText(message), message.seq};
}

shared::PostReplyPreview MessagesController::_replyPreview(const MessageEntity& reply) const {
    QString author = reply.senderName.value_or(QString());
    if (author.isEmpty()) author = senderName(reply.senderId).value_or(QString());
    // The rows are asked for as a reply; with the thread rule in force the main view would get an
    // empty list.
    return {author, previewText(reply), reply.sentAt,
            reply.senderPhotoUrl ? reply.senderPhotoUrl : senderPhoto(reply.senderId), _toChatMessages(reply, true)};
}

QString MessagesController::replyAuthorName(const MessageEntity& message) const {
    if (message.senderId == currentSsoId()) return shared::tr(QStringLiteral("you_key"));
    QString name = message.senderName.value_or(QString());
    if (name.isEmpty()) name = senderName(message.senderId).value_or(QString());
    if (!name.isEmpty()) return name;
    // The last resort is the conversation's title, and before the conversation is loaded an empty
    // name.
    if (!conversation.value()) return QString();
    return ConversationViewItem::fromEntity(*conversation.value()).title;
}

std::optional<QString> MessagesController::senderName(const QString& ssoId) const {
    // Searched from the newest message back, so a sender whose name has changed appears under the
    // latest one. The member lists are asked only if no loaded message has a name.
    const QList<MessageEntity>& list = messages.value();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (it->senderId == ssoId && !it->senderName.value_or(QString()).isEmpty()) return it->senderName;
    for (const ConversationMemberEntity& member : members)
        if (member.ssoId == ssoId) return memberName(member);
    if (conversation.value())
        for (const ConversationMemberEntity& member : conversation.value()->membersPreview)
            if (member.ssoId == ssoId) return memberName(member);
    return std::nullopt;
}

std::optional<QString> MessagesController::memberName(const ConversationMemberEntity& member) {
    const QString display = member.displayName.trimmed();
    if (!display.isEmpty()) return display;
    // Trimming covers a missing half: a first name alone does not keep the joining space. With
    // both halves empty the email follows, then no value rather than an empty name.
    const QString full = (member.firstName + u' ' + member.lastName).trimmed();
    if (!full.isEmpty()) return full;
    if (!member.email.isEmpty()) return member.email;
    return std::nullopt;
}

std::optional<QString> MessagesController::senderPhoto(const QString& ssoId) const {
    // The newest photo among the loaded messages wins over the one in `memberPhotos`.
    const QList<MessageEntity>& list = messages.value();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (it->senderId == ssoId && !it->senderPhotoUrl.value_or(QString()).isEmpty()) return it->senderPhotoUrl;
    if (memberPhotos.contains(ssoId)) return memberPhotos.value(ssoId);
    return std::nullopt;
}

}  // namespace conversation
