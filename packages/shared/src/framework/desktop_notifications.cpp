/*
 * Shows toasts through the notification service on the session bus and turns clicks on them into a
 * stream of payloads. DesktopNotifications starts the one ToastClient, whose show() records each
 * toast under the id the service gave it; a click signal finds its payload in that record and
 * sends it on to clicks(). m_serverIds leads from the caller's id to the service's id and m_shown
 * from there to the record, so the two must be kept in step.
 */
#include "shared/framework/desktop_notifications.h"

#include <qcoro/qcorodbuspendingcall.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include "common/assets.h"
#include "common/completer.h"
#include "common/logger.h"

namespace shared {

namespace {

QString service() { return QString::fromLatin1(ToastClient::kService); }
QString path() { return QString::fromLatin1(ToastClient::kPath); }
QDBusMessage methodCall(const QString& method) {
    return QDBusMessage::createMethodCall(service(), path(), service(), method);
}
const QString kDefaultAction = QStringLiteral("default");

}  // namespace

ToastClient::ToastClient(QObject* parent) : QObject(parent) {}

QCoro::Task<bool> ToastClient::initialize(ToastSettings settings, std::function<void(const QString&)> onResponse) {
    // The client may be destroyed while a reply is awaited, so alive is checked after the waits
    // before members are used again.
    auto alive = QPointer<ToastClient>(this);
    m_settings = std::move(settings);
    m_onResponse = std::move(onResponse);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) throw std::runtime_error("no session bus");

    // Who owns the service's name now, and from now on (also when a start
    // that found no service is tried again).
    if (!m_watcher) {
        // When the service leaves the bus the new owner is empty, and handleActionInvoked() then
        // refuses clicks until there is an owner again.
        m_watcher = new QDBusServiceWatcher(service(), bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& newOwner) { m_serviceOwner = newOwner; });
    }
    QDBusMessage ownerCall =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ownerCall << service();
    const QDBusMessage owner = co_await bus.asyncCall(ownerCall);
    if (!alive) co_return false;
    if (owner.type() != QDBusMessage::ReplyMessage || owner.arguments().isEmpty())
        throw std::runtime_error("no notification service: " + owner.errorMessage().toStdString());
    // This is the unique bus name, of the form ":1.42". Signals carry that name as their sender,
    // so the handlers compare with it and not with the service's well-known name.
    m_serviceOwner = owner.arguments().first().toString();

    // The list of capabilities is not used; the call only proves that the service answers.
    const QDBusMessage caps = co_await bus.asyncCall(methodCall(QStringLiteral("GetCapabilities")));
    if (!alive) co_return false;
    if (caps.type() != QDBusMessage::ReplyMessage)
        throw std::runtime_error("notification service does not answer: " + caps.errorMessage().toStdString());

    // Keeps a repeated initialize() from connecting the signals again.
    if (!m_listening) {
        bus.connect(service(), path(), service(), QStringLiteral("ActionInvoked"), this,
                    SLOT(handleActionInvoked(uint, QString)));
        bus.connect(service(), path(), service(), QStringLiteral("NotificationClosed"), this,
                    SLOT(handleNotificationClosed(uint, uint)));
        m_listening = true;
    }
    co_return true;
}

QCoro::Task<> ToastClient::show(int id, QString title, QString body, ToastDetails details, QString payload) {
    auto alive = QPointer<ToastClient>(this);
    // The list holds pairs of key and label. With the actions Open and Later it is "default", "",
    // "action-0", "Open", "action-1", "Later"; handleActionInvoked() reads the index back from the
    // key.
    QStringList actions{kDefaultAction, QString()};
    for (int i = 0; i < details.actions.size(); ++i)
        actions << QStringLiteral("action-") + QString::number(i) << details.actions[i].label;
    QVariantMap hints = details.hints;
    if (details.imagePath)
        hints.insert(QStringLiteral("image-path"), QUrl::fromLocalFile(*details.imagePath).toString());
    // The notification specification wants a byte here; a plain int would travel as a different
    // D-Bus type.
    if (details.urgency) hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(*details.urgency)));
    if (details.category) hints.insert(QStringLiteral("category"), *details.category);
    // The second argument names the toast to replace: the service's id from an earlier show() with
    // the same id, or 0 for a new toast.
    QDBusMessage call = methodCall(QStringLiteral("Notify"));
    // An expiry of -1 leaves it to the service, 0 keeps the toast until it is acted on.
    call << m_settings.appName << uint(m_serverIds.value(id, 0)) << m_settings.iconPath.value_or(QString()) << title
         << body << actions << hints << int(details.persistent ? 0 : -1);
    const QDBusMessage reply = co_await QDBusConnection::sessionBus().asyncCall(call);
    if (!alive) co_return;
    // A failure is only logged: the caller is not told, and both maps stay as they were.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        common::consoleLog(QStringLiteral("toast not shown ") + reply.errorMessage());
        co_return;
    }
    const uint serverId = reply.arguments().first().toUInt();
    // The service may give a new id even when asked to replace. The old record must go then, or a
    // late close signal for it would remove the mapping of the new toast.
    if (const uint old = m_serverIds.value(id, 0); old != 0 && old != serverId) m_shown.remove(old);
    m_serverIds.insert(id, serverId);
    m_shown.insert(serverId, Shown{id, payload, details.actions});
}

QCoro::Task<> ToastClient::cancel(int id) {
    // Taken out before the call, so the close signal that follows finds no record. An id that is
    // not on show gives 0, and nothing is sent.
    const uint serverId = m_serverIds.take(id);
    if (serverId == 0) co_return;
    m_shown.remove(serverId);
    QDBusMessage call = methodCall(QStringLiteral("CloseNotification"));
    call << serverId;
    co_await QDBusConnection::sessionBus().asyncCall(call);
}

void ToastClient::handleActionInvoked(uint serverId, const QString& actionKey) {
    // Only the service itself may report a click.
    if (!calledFromDBus() || m_serviceOwner.isEmpty() || message().service() != m_serviceOwner) {
        common::consoleLog(QStringLiteral("toast action from a foreign sender ignored"));
        return;
    }
    const auto it = m_shown.constFind(serverId);
    // The signal may concern a toast that is not, or no longer, recorded here.
    if (it == m_shown.constEnd()) return;
    QString payload;
    if (actionKey == kDefaultAction) {
        payload = it->payload;
    } else if (actionKey.startsWith(QStringLiteral("action-"))) {
        bool ok = false;
        // Skips the seven characters of "action-": "action-1" gives 1. A key without a number, or
        // an index past the toast's actions, leaves the payload empty and nothing is reported.
        const int index = actionKey.mid(7).toInt(&ok);
        if (ok && index >= 0 && index < it->actions.size()) payload = it->actions[index].payload;
    }
    // The record stays after a click; the close signal, cancel() or a replacement removes it.
    if (!payload.isEmpty() && m_onResponse) m_onResponse(payload);
}

void ToastClient::handleNotificationClosed(uint serverId, uint reason) {
    Q_UNUSED(reason);
    if (!calledFromDBus() || message().service() != m_serviceOwner) return;
    const auto it = m_shown.constFind(serverId);
    if (it == m_shown.constEnd()) return;
    // Must come before the erase, which destroys the record that holds the id.
    m_serverIds.remove(it->id);
    m_shown.erase(it);
}

// ---- DesktopNotifications ----

namespace {

common::StreamController<QString>& clickController() {
    // process-wide: the clicks of the one toast client; the office's and the
    // chat's listeners subscribe once for the run, as that client starts once
    static common::StreamController<QString> controller;
    return controller;
}

QCoro::Task<> startClient(common::Completer<bool> answer) {
    bool ok = false;
    try {
        ok = co_await DesktopNotifications::plugin().initialize(DesktopNotifications::settings(),
                                                                [](const QString& payload) {
                                                                    if (!payload.isEmpty())
                                                                        clickController().add(payload);
                                                                });
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("desktop notifications unavailable ") + QString::fromUtf8(e.what()));
        ok = false;
    }
    // Reached after success and failure alike, as callers of DesktopNotifications::initialize()
    // are waiting for it.
    answer.complete(ok);
}

}  // namespace

ToastSettings DesktopNotifications::settings() {
    ToastSettings s;
    s.appName = QStringLiteral("Quorvel");
    s.appUserModelId = QStringLiteral("Quorvel.Quorvel.Desktop");
    s.toastActivatorGuid = QStringLiteral("5b0f1c2e-8a4d-4f3b-9c6e-2d7a1e4b9f30");
    const QString icon = common::assetPath(QStringLiteral("app/notification_icon.png"));
    // Without the file the path stays unset, and show() sends an empty icon name.
    if (QFileInfo::exists(icon)) s.iconPath = icon;
    return s;
}

QCoro::Task<bool> DesktopNotifications::initialize() {
    static std::optional<common::Completer<bool>> answer;  // process-wide: the start of the one toast client
    // The first call starts the client; calls made while it starts wait for the same answer.
    if (!answer) {
        answer.emplace();
        startClient(*answer);
    }
    auto future = answer->future();
    // Several callers may wake here after one failed start. The first clears the answer, and the
    // isCompleted() test keeps a later one from discarding a new start already under way.
    const bool ok = co_await std::move(future);
    // No service on the bus: the next toast looks again, so that a service
    // that starts later is used.
    if (!ok && answer && answer->isCompleted()) answer.reset();
    co_return ok;
}

int DesktopNotifications::idFor(const QString& key) {
    // FNV-1a over the UTF-8 bytes: the same in every run.
    quint32 hash = 0x811C9DC5u;
    for (const char byte : key.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    // Clearing the top bit keeps the id from being negative: 0x80000005 becomes 5. Two keys can
    // still share an id, and the later toast then replaces the earlier one.
    return int(hash & 0x7FFFFFFFu);
}

common::Stream<QString> DesktopNotifications::clicks() { return clickController().stream(); }

// The application object owns the client, so the first call has to come after that object is made,
// and the reference ends with it.
ToastClient& DesktopNotifications::plugin() {
    // process-wide: one client of the session bus's notification service
    static ToastClient* client = new ToastClient(QCoreApplication::instance());
    return *client;
}

// ---- DesktopPermissionHandler ----

namespace {
DesktopPermissionHandler*& installedHandler() {
    static DesktopPermissionHandler* handler = nullptr;  // process-wide: see instance()
    return handler;
}
}  // namespace

void DesktopPermissionHandler::registerHandler() {
    static DesktopPermissionHandler handler;
    // instance() gives null until this has run; running it again sets the same handler.
    installedHandler() = &handler;
}

DesktopPermissionHandler* DesktopPermissionHandler::instance() { return installedHandler(); }

// Nothing is asked of the desktop: the answer is the same for each permission, and
// requestPermissions() takes its answers from here.
QCoro::Task<PermissionStatus> DesktopPermissionHandler::checkPermissionStatus(Permission permission) {
    Q_UNUSED(permission);
    co_return PermissionStatus::granted;
}

QCoro::Task<QHash<Permission, PermissionStatus>> DesktopPermissionHandler::requestPermissions(
    QList<Permission> permissions) {
    QHash<Permission, PermissionStatus> statuses;
    // A permission listed twice still gives one entry.
    for (Permission p : permissions) statuses.insert(p, co_await checkPermissionStatus(p));
    co_return statuses;
}

QCoro::Task<bool> DesktopPermissionHandler::openAppSettings() { co_return false; }

}  // namespace shared
