#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include "shared/framework/rx.h"

namespace conversation {

class VoicePlayback;

// Plays the voice notes of one chat page (or of the chat-info screen): one
// note loaded at a time, which it plays, pauses and seeks; the rows fill
// `durations` so that a note shows its length before it was played. At most
// one note plays in the whole program: starting one pauses the player that
// played last. The platform's player (and with it Qt Multimedia) is made the
// first time a note is loaded.
class VoicePlayer : public QObject {
    Q_OBJECT
public:
    explicit VoicePlayer(QObject* parent = nullptr);
    ~VoicePlayer() override;

    // The player that was started last, while it lives (a guarded pointer:
    // it clears itself when that player goes, so nothing is left to reset).
    // process-wide: the program has one sound output, and at most one note
    // plays on it, whichever page or window started it.
    static inline QPointer<VoicePlayer> playing;

    shared::Rx<std::optional<QString>> currentId;  // row id of the loaded note
    shared::Rx<bool> isPlaying{false};
    shared::Rx<std::chrono::milliseconds> position;
    shared::Rx<QHash<QString, std::chrono::milliseconds>> durations;

    // Plays or pauses the note of `rowId`, loading it first when another
    // note (or none) is loaded. A source starting with "http" is an address,
    // any other a local file path.
    QCoro::Task<> toggle(QString rowId, QString source);
    // Jumps to `fraction` (0..1) of the note, loading it when needed;
    // seeking does not start playback.
    QCoro::Task<> seek(QString rowId, QString source, double fraction);
    bool isCurrent(const QString& rowId) const;
    void pause();
    // Lets go of the platform's player; called when the owner closes.
    void dispose();

private:
    VoicePlayback* backend();
    QCoro::Task<bool> _load(QString rowId, QString source);
    void _play();
    void _reset();

    std::unique_ptr<VoicePlayback> m_backend;
    bool m_disposed = false;
};

}  // namespace conversation
