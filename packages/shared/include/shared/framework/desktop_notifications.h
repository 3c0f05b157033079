#pragma once

#include <qcoro/qcorotask.h>
#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "common/stream.h"

class QDBusServiceWatcher;

namespace shared {

// The identity the toast client starts with.
struct ToastSettings {
    QString appName;
    QString appUserModelId;
    QString toastActivatorGuid;
    std::optional<QString> iconPath;
};

// A button of a toast and the payload a click on it delivers.
struct ToastAction {
    QString label;
    QString payload;
};

// How pressing a toast is: the notification service's urgency levels.
enum class ToastUrgency { low = 0, normal = 1, critical = 2 };

struct ToastDetails {
    QList<ToastAction> actions;
    // The notification service's hints ("suppress-sound", "urgency", ...).
    QVariantMap hints;
    // A picture shown with the toast (a local file), sent as "image-path".
    std::optional<QString> imagePath;
    std::optional<ToastUrgency> urgency;
    // The kind of toast, such as "call.incoming" ("category").
    std::optional<QString> category;
    // The toast stays until it is acted on or cancelled: it never expires.
    bool persistent = false;
};

// Shows toasts through the desktop's notification service on the session bus
// (org.freedesktop.Notifications). A click on a toast delivers its payload, a
// click on one of its actions that action's payload. Clicks are accepted only
// from the process that owns the service's name.
class ToastClient : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";

    explicit ToastClient(QObject* parent = nullptr);

    // Connects to the service; false when there is none. `onResponse` gets
    // the payload of every accepted click.
    QCoro::Task<bool> initialize(ToastSettings settings, std::function<void(const QString&)> onResponse);

    // Shows (or replaces) the toast `id`.
    QCoro::Task<> show(int id, QString title, QString body, ToastDetails details, QString payload);
    QCoro::Task<> cancel(int id);

    const ToastSettings& settings() const { return m_settings; }

public Q_SLOTS:
    void handleActionInvoked(uint serverId, const QString& actionKey);
    void handleNotificationClosed(uint serverId, uint reason);

private:
    struct Shown {
        int id = 0;
        QString payload;
        QList<ToastAction> actions;
    };

    ToastSettings m_settings;
    std::function<void(const QString&)> m_onResponse;
    QString m_serviceOwner;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_listening = false;
    QHash<int, uint> m_serverIds;
    QHash<uint, Shown> m_shown;
};

// The program's one toast client, its lazy start and the stream of clicked
// toasts' payloads (no replay).
class DesktopNotifications {
public:
    // Starts the client; the calls share the answer of the start under way.
    // A start that found no service is made again at the next call, so a
    // service that comes on the bus later is used.
    static QCoro::Task<bool> initialize();
    // A stable id in 0 … 2^31 − 1 for a key text.
    static int idFor(const QString& key);
    static common::Stream<QString> clicks();
    static ToastClient& plugin();
    static ToastSettings settings();
};

// Device permissions on the desktop: everything counts as granted.
enum class Permission { camera, microphone, contacts, photos, storage, notification, location };
enum class PermissionStatus { denied, granted };

class DesktopPermissionHandler {
public:
    static void registerHandler();
    static DesktopPermissionHandler* instance();  // process-wide: the desktop's permissions

    QCoro::Task<PermissionStatus> checkPermissionStatus(Permission permission);
    QCoro::Task<QHash<Permission, PermissionStatus>> requestPermissions(QList<Permission> permissions);
    // There is no settings pane to open on this desktop: answers false.
    QCoro::Task<bool> openAppSettings();
};

}  // namespace shared
