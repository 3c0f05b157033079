/*
 * Joins the recorder and the player around a finished recording: it builds the chat row shown
 * while sending, and lets rows made from it play the local file.
 */
#include "conversation/voice/voice_notes.h"

#include <QFileInfo>

namespace conversation {

using shared::ChatRow;

ChatRow VoiceNotes::sendingRow(const QString& clientId, const QString& mySsoId, const common::DateTime& now,
                               const VoiceRecording& recording,
                               const std::optional<shared::ReplyQuote>& replyTo) const {
    const QFileInfo file(recording.path);
    ChatRow row = ChatRow::fileRow(clientId, mySsoId, now, recording.path, file.fileName(), file.size(),
                                   QStringLiteral("audio/mp4"));
    row.status = shared::ChatRowStatus::sending;
    if (replyTo) row.metadata = shared::ChatRowMetadata{{QStringLiteral("replyTo"), QVariant::fromValue(*replyTo)}};
    // Stored under the client id, so the row shows its length before the player has loaded it.
    player.durations.update([&](auto& known) { known.insert(clientId, recording.duration); });
    return row;
}

void VoiceNotes::playLocally(QList<ChatRow>& rows, const VoiceRecording& recording) const {
    for (ChatRow& made : rows) {
        if (made.kind != shared::ChatRowKind::file) continue;
        // Replaces the row's source with the local path, so playing it needs no download.
        made.source = recording.path;
        player.durations.update([&](auto& known) { known.insert(made.id, recording.duration); });
    }
}

QCoro::Task<> VoiceNotes::dispose() {
    // A QCoro task starts running when called, so the recorder is already ending its recording
    // while the player is released; its end is awaited last.
    QCoro::Task<> recorderGone = recorder.dispose();
    player.dispose();
    co_await std::move(recorderGone);
}

}  // namespace conversation
