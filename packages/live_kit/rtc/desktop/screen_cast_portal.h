#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace live_kit::rtc {

// One screen cast through the desktop portal (org.freedesktop.portal.
// ScreenCast), the way to a screen where the desktop gives no list of its
// own (Wayland): CreateSession, SelectSources (a monitor, the cursor drawn
// in when offered), Start (the portal shows its own picker), then
// OpenPipeWireRemote. Each step but the last answers through a Request's
// "Response" signal. Every call is asynchronous.
//
// The session ends (Session.Close) with this object or close().
class ScreenCastSession : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Started, Cancelled, Failed };

    explicit ScreenCastSession(QDBusConnection bus = QDBusConnection::sessionBus());
    ~ScreenCastSession() override;

    // Runs the portal's steps once; Cancelled when the user dismissed the
    // picker (or a step), Failed with error() otherwise.
    QCoro::Task<Outcome> start();

    // After a start: the PipeWire remote to read the stream from, and the
    // stream's node on it.
    int pipeWireFd() const { return m_remote.fileDescriptor(); }
    quint32 nodeId() const { return m_nodeId; }
    // Why the start failed.
    QString error() const { return m_error; }
    // The portal's session object, empty before CreateSession answered.
    QString sessionHandle() const { return m_session; }

    // Ends the session at the portal; the stream stops.
    void close();

private slots:
    void onResponse(uint response, const QVariantMap& results, const QDBusMessage& message);

signals:
    void responded();

private:
    struct Response {
        uint code = 2;
        QVariantMap results;
    };
    // Calls `method` of the ScreenCast interface with `arguments`, whose
    // last one is the options; the options get a fresh handle_token, and the
    // answer is the Request's response.
    QCoro::Task<std::optional<Response>> request(QString method, QVariantList arguments);
    QCoro::Task<uint> cursorModes();
    Outcome fail(const QString& why);
    // How the cast ends at a step's answer: nothing when the user agreed.
    std::optional<Outcome> ended(const std::optional<Response>& answer, const QString& failure);

    QDBusConnection m_bus;
    QString m_session;
    QString m_awaited;
    std::optional<Response> m_response;
    QDBusUnixFileDescriptor m_remote;
    quint32 m_nodeId = 0;
    QString m_error;
    bool m_started = false;
};

}  // namespace live_kit::rtc
