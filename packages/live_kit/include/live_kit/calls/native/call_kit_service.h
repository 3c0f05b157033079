#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include "common/json.h"
#include "common/result.h"
#include "common/stream.h"
#include "live_kit/calls/audio_output.h"

namespace live_kit {

// What a call looks like to the operating system's call UI.
struct CallKitParams {
    QString id;
    QString callerName;
    QString handle;
    QString appName = QStringLiteral("Quorvel");
    // 1 for video, 0 for audio.
    int type = 0;
    int durationMs = 50000;
    bool accepted = false;
    // {"title": title, "video": video}
    common::Json extra = common::Json::object();
    // The subtitle of the ongoing-call entry: "in progress" for an incoming
    // call, "calling" for an outgoing one.
    QString subtitle;
    QString callbackText;
};

// Something the user did in the system call UI.
struct CallKitEvent {
    enum class Kind { accepted, declined, ended, timedOut, muteToggled };
    Kind kind = Kind::ended;
    // The call's parameters (every kind but muteToggled).
    std::optional<CallKitParams> params;
    // muteToggled: the call and whether it is now muted.
    QString callId;
    bool muted = false;

    // The call the event is about.
    QString id() const { return params ? params->id : callId; }
};

// A call-back asked for from the system's list of recent calls.
struct RecentsCall {
    QString conversationId;
    QString title;
    bool video = false;
};

// The process's bridge to the operating system's call UI. This desktop has
// none that can ring: nothing is ever shown there, no event ever comes, and
// the incoming-call flow rings with its own toast and page. The bridge keeps
// its bookkeeping so that a platform with such a UI needs no other caller.
class CallKitService {
public:
    static CallKitService& instance();  // process-wide: the OS has one call UI

    common::Stream<CallKitEvent> events() { return m_events.stream(); }
    common::Stream<common::Unit> recentsCallRequests() { return m_recents.stream(); }

    // Rings in the system call UI; true when it rings there (never here).
    QCoro::Task<bool> showIncoming(QString callId, QString conversationId, QString title, bool video);
    // Registers an ongoing call (before its room connects).
    QCoro::Task<> showActive(QString callId, QString conversationId, QString title, bool video);
    QCoro::Task<> endRinging(QString callId);
    QCoro::Task<> end(QString callId);
    QCoro::Task<> setConnected(QString callId);
    QCoro::Task<> setMuted(QString callId, bool muted);
    // The call answered before the program started; none here.
    QCoro::Task<std::optional<CallKitParams>> answeredCall();
    // The pending call-back from the recent calls; none here.
    QCoro::Task<std::optional<RecentsCall>> takeRecentsCall();
    // The application token remembered for a call that came through the
    // system call UI.
    std::optional<QString> appTokenFor(const QString& callId) const;

    // The parameters handed to the system call UI.
    static CallKitParams params(const QString& callId, bool incoming, const QString& title, bool video);

    // The call ids the system call UI shows (always empty here).
    const QSet<QString>& shown() const { return m_shown; }
    // Whether the system call UI can ring on this platform.
    static constexpr bool isRingingSupported() { return false; }

    // Tests play the system call UI's part with this.
    void emitEvent(const CallKitEvent& event) { m_events.add(event); }

private:
    CallKitService() = default;
    common::StreamController<CallKitEvent> m_events;
    common::StreamController<common::Unit> m_recents;
    QSet<QString> m_shown;
    QMap<QString, QString> m_appTokens;
};

// The platform's audio output route (earpiece, loudspeaker, Bluetooth). This
// desktop has none to read or steer: every operation does nothing.
class AudioRoute {
public:
    struct Routes {
        bool canSelect = false;
        std::optional<AudioOutput> current;
        QList<AudioOutput> outputs;
    };
    static QCoro::Task<std::optional<Routes>> routes();
    static QCoro::Task<> stop();
    static void setChangeHandler(std::function<QCoro::Task<>()> handler);
};

}  // namespace live_kit
