// Sending and editing: optimistic rows, uploads joined before the post,
// thread replies and the composer's reply and edit targets.
#include <QUuid>

#include "common/detach.h"
#include "common/guard.h"
#include "common/service_locator.h"
#include "controllers/thread_names.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/display/message_display.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"

namespace conversation {

using conversation_domain::AttachmentEntity;
using conversation_domain::MessageEntity;
using conversation_domain::MessageKind;
using conversation_domain::TextMap;
using shared::ChatRow;
using shared::ChatRowMetadata;
using shared::ChatRowStatus;

namespace {

QString newClientId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

}  // namespace

std::optional<MessageEntity> MessagesController::_entityFor(const QString& rowId) const {
    const MessageEntity* message = findMessage(shared::messageIdOfRow(rowId));
    if (!message) return std::nullopt;
    return *message;
}

QCoro::Task<> MessagesController::sendMessage(QString text, std::optional<QString> subject) {
    if (const auto target = editTarget.value()) {
        co_await _saveEdit(*target, text);
        co_return;
    }
    if (!threadSeq && agentId()) {
        mentionComposer.reset();
        co_await _sendToAgent(text.trimmed());
        co_return;
    }
    const EncodedMentions encoded = mentionComposer.encode(text);
    mentionComposer.reset();
    const QString body = encoded.text.trimmed();
    QStringList imagePaths;
    for (const PickedImage& image : attachments.pickedImages.value())
        if (image.path) imagePaths << *image.path;
    const QList<PendingDocument> documents = attachments.pendingDocuments.value();
    const QString trimmedSubject = subject.value_or(QString()).trimmed();
    if (body.isEmpty() && trimmedSubject.isEmpty() && imagePaths.isEmpty() && documents.isEmpty()) co_return;

    typingSentAt.reset();
    isSending.set(true);
    const std::optional<MessageEntity> target = replyTarget.value();
    replyTarget.set(std::nullopt);
    attachments.pickedImages.clear();
    attachments.pendingDocuments.clear();

    const QString clientId = newClientId();
    const common::DateTime now = common::DateTime::now();
    const QString me = currentSsoId();
    const QString id = conversationId;

    MessageEntity optimistic = ownTextMessage(clientId, id, me, now, body);
    if (!trimmedSubject.isEmpty()) optimistic.subject = trimmedSubject;
    optimistic.threadSeq = threadSeq;
    optimistic.mentionedUsers = encoded.mentionedUsers;
    optimistic.mentionsAll = encoded.mentionsAll;
    if (target) optimistic.replyTo = *target;
    // A message sent from deep in a long history shows with the newest ones.
    showNewest();
    messages.add(optimistic);
    m_messageIndexValid = false;

    QList<ChatRow> rows;
    if (!imagePaths.isEmpty()) {
        ChatRow image = ChatRow::imageRow(clientId + QStringLiteral(":0"), me, now, imagePaths.first(),
                                          body.isEmpty() ? std::nullopt : std::optional<QString>(body));
        image.metadata = _imagesMetadata(imagePaths, body.isEmpty() ? TextMap() : encoded.mentionedUsers);
        rows << image;
    }
    for (qsizetype i = 0; i < documents.size(); ++i)
        rows << ChatRow::fileRow(clientId + QStringLiteral(":file:%1").arg(i), me, now, documents[i].path,
                                 documents[i].name, documents[i].size, QString());
    if (imagePaths.isEmpty() && (!body.isEmpty() || (!trimmedSubject.isEmpty() && documents.isEmpty()))) {
        ChatRow textRow = ChatRow::textRow(clientId, me, now, body);
        // No sources: only the mentions, when there are any.
        textRow.metadata = _imagesMetadata({}, encoded.mentionedUsers);
        rows << textRow;
    }
    for (ChatRow& row : rows) row.status = ChatRowStatus::sending;
    ChatRowMetadata first;
    if (!trimmedSubject.isEmpty()) first.insert(QStringLiteral("subject"), trimmedSubject);
    if (target)
        first.insert(QStringLiteral("replyTo"), QVariant::fromValue(shared::ReplyQuote{
                                                    replyAuthorName(*target), previewText(*target), target->seq}));
    if (!first.isEmpty() && !rows.isEmpty()) rows.first() = rows.first().withMetadata(first);
    rowStore.insertRows(rows);

    auto alive = common::guard(this);
    // Every upload starts before the first one is awaited.
    QStringList paths = imagePaths;
    for (const PendingDocument& document : documents) paths << document.path;
    std::vector<QCoro::Task<common::Result<AttachmentEntity>>> uploads;
    uploads.reserve(paths.size());
    const auto upload = chatUseCase<conversation_domain::UploadAttachmentUseCase>();
    for (const QString& path : paths) uploads.push_back(upload->call({path, false, std::nullopt}));
    common::FailurePtr failure;
    QList<QString> attachmentIds;
    for (auto& task : uploads) {
        const common::Result<AttachmentEntity> result = co_await std::move(task);
        if (result.isLeft()) {
            if (!failure) failure = result.left();
        } else {
            attachmentIds << result.right().id;
        }
    }
    if (!alive) co_return;

    std::optional<MessageEntity> stored;
    if (!failure) {
        conversation_domain::SendMessageUseCaseParams params;
        params.conversationId = id;
        params.body = body;
        params.clientMsgId = clientId;
        params.attachmentIds = attachmentIds;
        if (!trimmedSubject.isEmpty()) params.subject = trimmedSubject;
        params.threadSeq = threadSeq;
        if (target) params.replyToSeq = target->seq;
        params.pageContext = _pageContext();
        const auto result = co_await chatUseCase<conversation_domain::SendMessageUseCase>()->call(std::move(params));
        if (!alive) co_return;
        if (result.isLeft())
            failure = result.left();
        else
            stored = result.right();
    }
    if (isClosed()) co_return;

    if (stored) {
        const qsizetype at = indexOfMessage(clientId);
        if (at >= 0) {
            replaceMessageAt(at, *stored);
            m_messageIndexValid = false;
        }
        QList<ChatRow> fresh = _toChatMessages(*stored);
        for (ChatRow& row : fresh) {
            row.status = _statusFor(*stored, true);
            if (row.kind == shared::ChatRowKind::image && !imagePaths.isEmpty()) {
                row.source = imagePaths.first();
                if (imagePaths.size() >= 2) row = row.withMetadata({{QStringLiteral("image_sources"), imagePaths}});
            }
        }
        qsizetype i = 0;
        for (; i < rows.size(); ++i) {
            if (i < fresh.size())
                rowStore.updateRow(rows[i], fresh[i]);
            else
                rowStore.removeRow(rows[i]);
        }
        if (i < fresh.size()) rowStore.insertRows(fresh.mid(i));
    } else {
        handleResponse(failure, true);
        const common::DateTime failedAt = common::DateTime::now();
        for (const ChatRow& row : rows) {
            const std::optional<ChatRow> shown = rowStore.row(row.id);
            if (!shown) continue;
            ChatRow failed = *shown;
            failed.status = ChatRowStatus::error;
            failed.failedAt = failedAt;
            rowStore.updateRow(*shown, failed);
        }
    }
    isSending.set(false);
}

QCoro::Task<> MessagesController::_saveEdit(MessageEntity message, QString text) {
    const EncodedMentions encoded = mentionComposer.encode(text);
    const QString body = encoded.text.trimmed();
    if (body.isEmpty()) co_return;
    editTarget.set(std::nullopt);
    mentionComposer.reset();
    if (body == message.text) co_return;
    MessageEntity edited = message;
    edited.text = body;
    edited.editedAt = common::DateTime::now();
    for (const auto& [ssoId, name] : encoded.mentionedUsers.entries()) edited.mentionedUsers.insert(ssoId, name);
    edited.mentionsAll = encoded.mentionsAll;
    _onEditedMessage(edited);

    auto alive = common::guard(this);
    const auto result = co_await chatUseCase<conversation_domain::EditMessageUseCase>()->call(
        {message.conversationId.isEmpty() ? conversationId : message.conversationId, message.id, body});
    if (!alive || isClosed()) co_return;
    if (result.isLeft()) {
        handleResponse(result.left(), true);
        _onEditedMessage(message);
    } else {
        _onEditedMessage(result.right());
    }
}

QCoro::Task<bool> MessagesController::sendThreadReply(qint64 postSeq, QString text) {
    const QString body = text.trimmed();
    if (body.isEmpty()) co_return false;
    const QString clientId = newClientId();
    ownReplyIds.insert(clientId);
    conversation_domain::SendMessageUseCaseParams params;
    params.conversationId = conversationId;
    params.body = body;
    params.clientMsgId = clientId;
    params.threadSeq = postSeq;
    auto alive = common::guard(this);
    const auto result = co_await chatUseCase<conversation_domain::SendMessageUseCase>()->call(std::move(params));
    if (!alive || isClosed()) co_return false;
    if (result.isLeft()) {
        ownReplyIds.remove(clientId);
        handleResponse(result.left(), true);
        co_return false;
    }
    const MessageEntity& stored = result.right();
    ownReplyIds.insert(stored.id);
    if (stored.seq) reads.seenReplySeqs.insert(postSeq, *stored.seq);
    _addReply(postSeq, stored);
    co_return true;
}

void MessagesController::startEdit(const ChatRow& row) {
    const std::optional<MessageEntity> message = _entityFor(row.id);
    if (!message) return;
    replyTarget.set(std::nullopt);
    editTarget.set(message);
    mentionComposer.load(*message, composerText);
}

void MessagesController::cancelEdit() {
    editTarget.set(std::nullopt);
    composerText.clear();
    mentionComposer.reset();
}

std::optional<ChatRow> MessagesController::lastEditable() const {
    const QList<ChatRow>& rows = rowStore.rows();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        if (canEdit(*it)) return *it;
    return std::nullopt;
}

void MessagesController::startReply(const ChatRow& row) {
    if (editTarget.value()) cancelEdit();
    replyTarget.set(_entityFor(row.id));
}

void MessagesController::cancelReply() { replyTarget.set(std::nullopt); }

}  // namespace conversation
