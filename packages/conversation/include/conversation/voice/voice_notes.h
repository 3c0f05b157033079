#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/date_time.h"
#include "conversation/voice/voice_player.h"
#include "conversation/voice/voice_recorder.h"
#include "shared/widgets/chat/chat_row.h"
#include "shared/widgets/chat/chat_view_records.h"

namespace conversation {

// The voice notes of one chat: the recording bar's recorder, the player of
// the notes in the list (which also knows their lengths), and the rows of a
// recording on its way: the one shown while it is sent and the rows of the
// stored message, which play the local file.
class VoiceNotes {
public:
    // Mutable: building rows tells it the lengths of voice notes.
    mutable VoicePlayer player;
    VoiceRecorder recorder;

    QCoro::Task<bool> start() { return recorder.start(); }
    QCoro::Task<> cancel() { return recorder.cancel(); }
    // The finished recording; none when nothing was recorded or it was too short.
    QCoro::Task<std::optional<VoiceRecording>> finish() { return recorder.stop(); }

    // The row shown while the recording is sent: a file row "audio/mp4"
    // marked sending, quoting `replyTo` when given; the player knows its length.
    shared::ChatRow sendingRow(const QString& clientId, const QString& mySsoId, const common::DateTime& now,
                               const VoiceRecording& recording, const std::optional<shared::ReplyQuote>& replyTo) const;
    // The rows of the stored message: its file rows play the recording's file.
    void playLocally(QList<shared::ChatRow>& rows, const VoiceRecording& recording) const;

    // Lets go of the recorder (a recording going on is cancelled) and the player.
    QCoro::Task<> dispose();
};

}  // namespace conversation
