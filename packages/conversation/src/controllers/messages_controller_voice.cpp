// Voice notes: the recording bar's operations and sending a finished
// recording as a message with one voice attachment.
#include <QUuid>

#include "common/guard.h"
#include "controllers/thread_names.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/display/message_display.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"

namespace conversation {

using conversation_domain::MessageEntity;
using conversation_domain::MessageKind;
using shared::ChatRow;
using shared::ChatRowStatus;

QCoro::Task<> MessagesController::stopAndSendRecording() {
    auto alive = common::guard(this);
    const std::optional<VoiceRecording> recording = co_await voice.finish();
    if (!alive || isClosed() || !recording) co_return;
    co_await _sendVoiceMessage(*recording);
}

QCoro::Task<> MessagesController::_sendVoiceMessage(VoiceRecording recording) {
    const std::optional<MessageEntity> target = replyTarget.value();
    replyTarget.set(std::nullopt);
    const QString clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const common::DateTime now = common::DateTime::now();
    const QString me = currentSsoId();
    const QString id = conversationId;
    // The rows play the local file until the controller closes.
    attachments.keepMadeFile(recording.path);
    const ChatRow row = voice.sendingRow(clientId, me, now, recording,
                                         target ? std::optional<shared::ReplyQuote>(_quoteOf(*target)) : std::nullopt);

    MessageEntity optimistic;
    optimistic.id = clientId;
    optimistic.conversationId = id;
    optimistic.kind = MessageKind::file;
    optimistic.senderId = me;
    optimistic.sentAt = now;
    optimistic.threadSeq = threadSeq;
    if (target) optimistic.replyTo = *target;
    messages.add(optimistic);
    m_messageIndexValid = false;
    rowStore.insertRows({row});

    auto alive = common::guard(this);
    const auto uploaded = co_await chatUseCase<conversation_domain::UploadAttachmentUseCase>()->call(
        {recording.path, true, std::chrono::duration_cast<std::chrono::microseconds>(recording.duration)});
    if (!alive) co_return;
    common::FailurePtr failure;
    std::optional<MessageEntity> stored;
    if (uploaded.isLeft()) {
        failure = uploaded.left();
    } else {
        conversation_domain::SendMessageUseCaseParams params;
        params.conversationId = id;
        params.clientMsgId = clientId;
        params.attachmentIds = {uploaded.right().id};
        params.threadSeq = threadSeq;
        if (target) params.replyToSeq = target->seq;
        params.pageContext = _pageContext();
        const auto sent = co_await chatUseCase<conversation_domain::SendMessageUseCase>()->call(std::move(params));
        if (!alive) co_return;
        if (sent.isLeft())
            failure = sent.left();
        else
            stored = sent.right();
    }
    if (isClosed()) co_return;

    if (!stored) {
        handleResponse(failure, true);
        if (const std::optional<ChatRow> shown = rowStore.row(clientId)) {
            ChatRow failed = *shown;
            failed.status = ChatRowStatus::error;
            failed.failedAt = common::DateTime::now();
            rowStore.updateRow(*shown, failed);
        }
        co_return;
    }
    const qsizetype at = indexOfMessage(clientId);
    if (at >= 0) {
        replaceMessageAt(at, *stored);
        m_messageIndexValid = false;
    }
    QList<ChatRow> fresh = _toChatMessages(*stored);
    for (ChatRow& made : fresh) made.status = _statusFor(*stored, true);
    voice.playLocally(fresh, recording);
    const std::optional<ChatRow> shown = rowStore.row(clientId);
    if (fresh.isEmpty()) {
        if (shown) rowStore.removeRow(*shown);
        co_return;
    }
    if (shown) rowStore.updateRow(*shown, fresh.first());
    if (fresh.size() > 1) rowStore.insertRows(fresh.mid(1));
}

}  // namespace conversation
