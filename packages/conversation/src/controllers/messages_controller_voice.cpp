// Voice notes: the recording bar's operations and sending a finished
// recording as a message with one voice attachment.
#include <QUuid>

#include "common/guard.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/display/message_display.h"

namespace conversation {

using conversation_domain::MessageEntity;
using conversation_domain::MessageKind;
using shared::ChatRow;

QCoro::Task<> MessagesController::stopAndSendRecording() {
    auto alive = common::guard(this);
    const std::optional<VoiceRecording> recording = co_await voice.finish();
    if (!alive || isClosed() || !recording) co_return;
    co_await _sendVoiceMessage(*recording);
}

QCoro::Task<> MessagesController::_sendVoiceMessage(VoiceRecording recording) {
    const std::optional<MessageEntity> target = sending.takeReplyTarget();
    OutgoingMessage out;
    MessageEntity& optimistic = out.optimistic;
    optimistic.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    optimistic.conversationId = conversationId;
    optimistic.kind = MessageKind::file;
    optimistic.senderId = currentSsoId();
    optimistic.sentAt = common::DateTime::now();
    optimistic.threadSeq = threadSeq;
    if (target) optimistic.replyTo = *target;
    // The rows play the local file until the controller closes.
    attachments.keepMadeFile(recording.path);
    out.rows = {voice.sendingRow(optimistic.id, optimistic.senderId, *optimistic.sentAt, recording,
                                 target ? std::optional<shared::ReplyQuote>(_quoteOf(*target)) : std::nullopt)};
    out.files = {{recording.path, true, std::chrono::duration_cast<std::chrono::microseconds>(recording.duration)}};
    // Run by the sender, a member, only while the controller lives.
    out.dressStored = [this, recording](QList<ChatRow>& rows) { voice.playLocally(rows, recording); };
    co_await sending.send(std::move(out));
}

}  // namespace conversation
