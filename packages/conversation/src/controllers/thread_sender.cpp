/*
 * Sends what the user writes and keeps the chat rows in step with the result. A text draft becomes
 * an optimistic message with rows shown at once; send then uploads the files, posts the message
 * and swaps those rows for the stored ones, or marks them failed. Edits are also shown before the
 * request and put back on failure, while thread replies appear only once stored. The host supplies
 * the place, the stored messages and the error display. Code that resumes after a wait checks that
 * the sender still exists before touching its members.
 */
#include "conversation/controllers/thread_sender.h"

#include <vector>

#include <QUuid>

#include "common/guard.h"
#include "controllers/row_metadata.h"
#include "controllers/thread_names.h"
#include "conversation/display/message_display.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"

namespace conversation {

using conversation_domain::AttachmentEntity;
using conversation_domain::MessageEntity;
using conversation_domain::TextMap;
using shared::ChatRow;
using shared::ChatRowMetadata;
using shared::ChatRowStatus;

namespace {

// The id serves as the id of the optimistic message, the base of its row ids and the clientMsgId
// of the request, which ties the three together.
QString newClientId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

}  // namespace

// A reply target alone does not make a draft sendable.
bool TextDraft::isEmpty() const {
    return text.text.isEmpty() && subject.isEmpty() && imagePaths.isEmpty() && documents.isEmpty();
}

// The host is owned, but rows is held by reference and has to outlive the sender.
ThreadSender::ThreadSender(std::unique_ptr<Host> host, shared::ChatRowStore& rows, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_rows(rows) {}

ThreadSender::~ThreadSender() = default;

// Clears the target as it reads it, so the next message does not become a reply to the same one.
std::optional<MessageEntity> ThreadSender::takeReplyTarget() {
    std::optional<MessageEntity> target = replyTarget.value();
    replyTarget.set(std::nullopt);
    return target;
}

// Splits a draft into rows with ids derived from the client id. For client id c, two images, one
// document and the text "hi" give "c:0", with both images and "hi" as its caption, then
// "c:file:0". Without the images the result is "c:file:0" followed by a text row "c".
QList<ChatRow> ThreadSender::draftRows(const TextDraft& draft, const MessageEntity& optimistic,
                                       const std::optional<shared::ReplyQuote>& quote) const {
    const QString& clientId = optimistic.id;
    const QString& me = optimistic.senderId;
    const common::DateTime now = optimistic.sentAt.value_or(common::DateTime::now());
    const QString& body = draft.text.text;
    QList<ChatRow> rows;
    if (!draft.imagePaths.isEmpty()) {
        ChatRow image = ChatRow::imageRow(clientId + QStringLiteral(":0"), me, now, draft.imagePaths.first(),
                                          body.isEmpty() ? std::nullopt : std::optional<QString>(body));
        image.metadata = imagesMetadata(draft.imagePaths, body.isEmpty() ? TextMap() : draft.text.mentionedUsers);
        rows << image;
    }
    for (qsizetype i = 0; i < draft.documents.size(); ++i) {
        const PendingDocument& document = draft.documents[i];
        rows << ChatRow::fileRow(clientId + QStringLiteral(":file:%1").arg(i), me, now, document.path, document.name,
                                 document.size, QString());
    }
    // Images carry the text as a caption, so they need no text row. A subject on its own gets an
    // empty text row to hold it, unless a document row can.
    if (draft.imagePaths.isEmpty() && (!body.isEmpty() || (!draft.subject.isEmpty() && draft.documents.isEmpty()))) {
        ChatRow textRow = ChatRow::textRow(clientId, me, now, body);
        // No sources: only the mentions, when there are any.
        textRow.metadata = imagesMetadata({}, draft.text.mentionedUsers);
        rows << textRow;
    }
    for (ChatRow& row : rows) row.status = ChatRowStatus::sending;
    // Subject and quote go on the first row only, whatever its kind, so a draft of several rows
    // shows them once.
    ChatRowMetadata first;
    if (!draft.subject.isEmpty()) first.insert(QStringLiteral("subject"), draft.subject);
    if (quote) first.insert(QStringLiteral("replyTo"), QVariant::fromValue(*quote));
    if (!first.isEmpty() && !rows.isEmpty()) rows.first() = rows.first().withMetadata(first);
    return rows;
}

QCoro::Task<> ThreadSender::sendText(TextDraft draft) {
    if (draft.isEmpty()) co_return;
    // Several texts can be on their way at once, so a counter decides when isSending may go back
    // to false: with two running, the first to finish leaves it true.
    ++m_textsOnTheirWay;
    isSending.set(true);
    // Target and place are read before the first wait, so changes made during the uploads do not
    // redirect this message.
    const std::optional<MessageEntity> target = takeReplyTarget();
    const SendingPlace place = m_host->sendingPlace();

    OutgoingMessage out;
    out.optimistic =
        ownTextMessage(newClientId(), place.conversationId, currentSsoId(), common::DateTime::now(), draft.text.text);
    if (!draft.subject.isEmpty()) out.optimistic.subject = draft.subject;
    out.optimistic.threadSeq = place.threadSeq;
    out.optimistic.mentionedUsers = draft.text.mentionedUsers;
    out.optimistic.mentionsAll = draft.text.mentionsAll;
    if (target) out.optimistic.replyTo = *target;
    out.rows = draftRows(draft, out.optimistic,
                         target ? std::optional<shared::ReplyQuote>(m_host->quoteOf(*target)) : std::nullopt);
    for (const QString& path : draft.imagePaths) out.files.append({path, false, std::nullopt});
    for (const PendingDocument& document : draft.documents) out.files.append({document.path, false, std::nullopt});
    // The stored images show the local files, which are there already.
    out.dressStored = [images = draft.imagePaths](QList<ChatRow>& rows) {
        if (images.isEmpty()) return;
        for (ChatRow& row : rows) {
            if (row.kind != shared::ChatRowKind::image) continue;
            row.source = images.first();
            // One image needs only the source; from two on, the row also gets the full list.
            if (images.size() >= 2) row = row.withMetadata({{QStringLiteral("image_sources"), images}});
        }
    };

    auto alive = common::guard(this);
    co_await send(std::move(out));
    // The sender may have been destroyed during the wait, and then the counter is gone too.
    if (!alive) co_return;
    if (--m_textsOnTheirWay == 0) isSending.set(false);
}

// Returns true only when the stored message has replaced the optimistic rows. The message is taken
// by value because the coroutine needs its rows and files after the caller has moved on.
QCoro::Task<bool> ThreadSender::send(OutgoingMessage message) {
    const QString clientId = message.optimistic.id;
    // Message and rows are shown before any upload or request starts.
    m_host->addSending(message.optimistic);
    m_rows.insertRows(message.rows);

    auto alive = common::guard(this);
    // Every upload starts before the first one is awaited.
    std::vector<QCoro::Task<common::Result<AttachmentEntity>>> uploads;
    uploads.reserve(message.files.size());
    if (!message.files.isEmpty()) {
        const auto upload = chatUseCase<conversation_domain::UploadAttachmentUseCase>();
        for (const auto& file : std::as_const(message.files)) uploads.push_back(upload->call(file));
    }
    common::FailurePtr failure;
    QList<QString> attachmentIds;
    // The remaining tasks are awaited even after a failure, and the first failure is the one
    // reported. Awaiting in file order keeps the attachment ids in that order, however the uploads
    // finish. The loop uses only locals, so one check of the guard after it is enough.
    for (auto& task : uploads) {
        const common::Result<AttachmentEntity> result = co_await std::move(task);
        if (result.isLeft()) {
            if (!failure) failure = result.left();
        } else {
            attachmentIds << result.right().id;
        }
    }
    if (!alive) co_return false;

    std::optional<MessageEntity> stored;
    // A failed upload stops the message from being posted with part of its files.
    if (!failure) {
        const MessageEntity& optimistic = message.optimistic;
        conversation_domain::SendMessageUseCaseParams params;
        params.conversationId = optimistic.conversationId;
        params.body = optimistic.text;
        params.clientMsgId = clientId;
        params.attachmentIds = attachmentIds;
        params.subject = optimistic.subject;
        params.threadSeq = optimistic.threadSeq;
        // A target that has no seq yet leaves replyToSeq empty.
        if (optimistic.replyTo) params.replyToSeq = optimistic.replyTo->seq;
        params.pageContext = m_host->pageContext();
        const auto result = co_await chatUseCase<conversation_domain::SendMessageUseCase>()->call(std::move(params));
        if (!alive) co_return false;
        if (result.isLeft())
            failure = result.left();
        else
            stored = result.right();
    }
    // If the chat was closed meanwhile, the rows are left alone and false is returned, even when
    // the message was stored.
    if (!m_host->isOpen()) co_return false;

    if (!stored) {
        m_host->showFailure(failure);
        showFailed(message.rows);
        co_return false;
    }
    QList<ChatRow> fresh = m_host->takeStored(clientId, *stored);
    // The rows are adjusted before they enter the store, so the images keep their local source
    // when the rows are swapped.
    if (message.dressStored) message.dressStored(fresh);
    showStored(message.rows, std::move(fresh));
    co_return true;
}

// Pairs old and new rows by position. Three optimistic rows and two stored ones mean two updates
// and one removal; one optimistic and three stored mean one update and two inserts.
void ThreadSender::showStored(const QList<ChatRow>& rows, QList<ChatRow> stored) {
    qsizetype i = 0;
    for (; i < rows.size(); ++i) {
        if (i < stored.size())
            m_rows.updateRow(rows[i], stored[i]);
        else
            m_rows.removeRow(rows[i]);
    }
    if (i < stored.size()) m_rows.insertRows(stored.mid(i));
}

void ThreadSender::showFailed(const QList<ChatRow>& rows) {
    const common::DateTime failedAt = common::DateTime::now();
    for (const ChatRow& row : rows) {
        // The row is read from the store again, since it may have changed or been removed while
        // the message was on its way. A removed row is not brought back.
        const std::optional<ChatRow> shown = m_rows.row(row.id);
        if (!shown) continue;
        ChatRow failed = *shown;
        failed.status = ChatRowStatus::error;
        failed.failedAt = failedAt;
        m_rows.updateRow(*shown, failed);
    }
}

// Shows the edit at once, then replaces it with the server's version, or with the original message
// if the request fails.
QCoro::Task<> ThreadSender::saveEdit(MessageEntity message, EncodedMentions text) {
    const QString body = text.text.trimmed();
    // A blank text keeps the edit open; an unchanged one closes it without a request.
    if (body.isEmpty()) co_return;
    editTarget.set(std::nullopt);
    if (body == message.text) co_return;
    MessageEntity edited = message;
    edited.text = body;
    edited.editedAt = common::DateTime::now();
    // Mentions of the original message stay in the map; those of the new text are added to it.
    for (const auto& [ssoId, name] : text.mentionedUsers.entries()) edited.mentionedUsers.insert(ssoId, name);
    edited.mentionsAll = text.mentionsAll;
    m_host->showEdited(edited);

    auto alive = common::guard(this);
    // The fallback to the host's current place is taken before the wait, while it still matches
    // the edited message.
    const QString conversationId =
        message.conversationId.isEmpty() ? m_host->sendingPlace().conversationId : message.conversationId;
    const auto result =
        co_await chatUseCase<conversation_domain::EditMessageUseCase>()->call({conversationId, message.id, body});
    if (!alive || !m_host->isOpen()) co_return;
    if (result.isLeft()) {
        m_host->showFailure(result.left());
        m_host->showEdited(message);
    } else {
        m_host->showEdited(result.right());
    }
}

// Posts a reply to the thread of postSeq. No optimistic row is shown; the host gets the reply once
// it is stored.
QCoro::Task<bool> ThreadSender::sendThreadReply(qint64 postSeq, QString text) {
    const QString body = text.trimmed();
    if (body.isEmpty()) co_return false;
    const QString clientId = newClientId();
    // Remembered before the request, so a realtime copy that arrives ahead of the answer is
    // already known as the user's own.
    m_ownReplyIds.insert(clientId);
    conversation_domain::SendMessageUseCaseParams params;
    params.conversationId = m_host->sendingPlace().conversationId;
    params.body = body;
    params.clientMsgId = clientId;
    params.threadSeq = postSeq;
    auto alive = common::guard(this);
    const auto result = co_await chatUseCase<conversation_domain::SendMessageUseCase>()->call(std::move(params));
    if (!alive || !m_host->isOpen()) co_return false;
    if (result.isLeft()) {
        m_ownReplyIds.remove(clientId);
        m_host->showFailure(result.left());
        co_return false;
    }
    const MessageEntity& stored = result.right();
    // The stored id is added beside the client id, so a copy that carries only one of them still
    // matches.
    m_ownReplyIds.insert(stored.id);
    m_host->addOwnReply(postSeq, stored);
    co_return true;
}

bool ThreadSender::isOwnReply(const MessageEntity& message) const {
    return m_ownReplyIds.contains(message.id) || (message.clientMsgId && m_ownReplyIds.contains(*message.clientMsgId));
}

}  // namespace conversation
