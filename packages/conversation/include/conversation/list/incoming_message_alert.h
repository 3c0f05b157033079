#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>

#include "common/date_time.h"
#include "common/json.h"
#include "common/stream.h"

namespace conversation {

// The desktop's message sound ("message-new-instant" of the freedesktop
// sound theme), played through Qt Multimedia, which is loaded the first
// time. Failures go to `onFailure`.
class DesktopMessageSound {
public:
    // The sound file in the data folders; none when the theme is missing.
    static std::optional<QString> file();
    // Plays it on the sound's own thread and returns at once; `onFailure`
    // is called on the UI thread.
    static void play(std::function<void(const QString&)> onFailure);
};

// Tells the user about chat messages arriving in other conversations: in
// front, the desktop's message sound, at most once per 1.5 s (never for the
// open conversation, a muted one or during a call); in the background, a
// toast with the conversation's title and the message preview.
class IncomingMessageAlert : public QObject {
    Q_OBJECT
public:
    struct Timings {
        std::chrono::microseconds soundSpacing = std::chrono::milliseconds(1500);
    };

    explicit IncomingMessageAlert(Timings timings, QObject* parent = nullptr);
    explicit IncomingMessageAlert(QObject* parent = nullptr) : IncomingMessageAlert(Timings{}, parent) {}

    void start();
    void stop();

    // The sound; the desktop's by default.
    std::function<void(std::function<void(const QString&)>)> playSound = DesktopMessageSound::play;
    // Whether a call is showing or running; none: never.
    std::function<bool()> callInProgress;

    QCoro::Task<> _onIncoming(QString conversationId, qint64 seq);

private:
    QCoro::Task<bool> _isMuted(QString conversationId);
    QCoro::Task<> _showToast(QString conversationId);

    Timings m_timings;
    common::Subscription m_subscription;
    std::optional<common::DateTime> m_lastSoundAt;
    QHash<QString, qint64> m_lastSeqs;
};

}  // namespace conversation
