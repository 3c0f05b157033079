#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QSet>
#include <QString>

#include "call_domain/entities/call_entity.h"
#include "call_domain/entities/call_session_entity.h"
#include "common/stream.h"

namespace live_kit {

struct CallKitEvent;

// Decides whether, and how, an incoming call rings for the signed-in user.
// It reads "call.ringing" and "call.updated", the system call UI's events and
// its call-back requests; it hands a ringing call to the system call UI first
// and, as that never rings here, rings it with the desktop toast, unless the
// user is busy with a call or another incoming call. A call in which the user
// is marked busy rings once more as a waiting call, once per listener life.
//
// The workspace shell makes one with its main page, starts it with the
// user's SSO id with the chat services and stops it with them.
class IncomingCallListener : public QObject {
    Q_OBJECT
public:
    explicit IncomingCallListener(QObject* parent = nullptr);
    ~IncomingCallListener() override;

    // Restarts the listener for the user `ssoId`.
    void start(const QString& ssoId);
    void stop();
    bool isStarted() const { return m_realtime.isActive(); }

    // Sends the decline of `callId`; a failure is logged, never retried.
    static void decline(const QString& callId, const std::optional<QString>& appToken);

    // The calls the system call UI rings, those accepted there, and those
    // that rang as a waiting call; kept across stop and start.
    const QSet<QString>& ringingIds() const { return m_ringingIds; }
    const QSet<QString>& acceptedIds() const { return m_acceptedIds; }
    const QSet<QString>& waitingIds() const { return m_waitingIds; }

private:
    void onFrame(const QString& ssoId, const common::Json& frame);
    void onRinging(const call_domain::CallRingingEntity& ringing, const QString& ssoId);
    QCoro::Task<> ring(call_domain::CallRingingEntity ringing, QString ssoId);
    void onCallUpdated(const call_domain::CallEntity& call, const QString& ssoId);
    void ringIfBusy(const call_domain::CallEntity& call, const QString& ssoId);
    void onCallKitEvent(const CallKitEvent& event);
    QCoro::Task<> openRecentsCall();

    common::Subscription m_realtime;
    common::Subscription m_callKit;
    common::Subscription m_recents;
    QSet<QString> m_ringingIds;
    QSet<QString> m_acceptedIds;
    QSet<QString> m_waitingIds;
};

}  // namespace live_kit
