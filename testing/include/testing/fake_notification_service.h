#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Stands in for the desktop's notification service on the test bus: records
// what it is asked and emits ActionInvoked from its own connection.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        QString appName;
        uint replacesId;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        uint id;
        QVariantMap hints;
        int timeout = -1;
    };

    explicit FakeNotificationService(const QString& connectionName = QStringLiteral("fake-notifications"))
        : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)),
          m_name(connectionName) {}
    // On the bus at `busAddress` rather than the session bus of the process
    // (which libdbus settles once per process).
    FakeNotificationService(const QString& connectionName, const QString& busAddress)
        : m_connection(QDBusConnection::connectToBus(busAddress, connectionName)), m_name(connectionName) {}
    ~FakeNotificationService() override {
        m_connection.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_connection.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        QDBusConnection::disconnectFromBus(m_name);
    }

    bool start() {
        return m_connection.isConnected() &&
               m_connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                           QDBusConnection::ExportAllSlots) &&
               m_connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    // Sends ActionInvoked as the service does when the user clicks.
    void click(uint id, const QString& actionKey) { sendActionInvoked(m_connection, id, actionKey); }

    static void sendActionInvoked(QDBusConnection& connection, uint id, const QString& actionKey) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("ActionInvoked"));
        signal << id << actionKey;
        connection.send(signal);
    }

    QList<Shown> shown;
    QList<uint> closed;

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout) {
        const uint id = replacesId != 0 ? replacesId : nextId()++;
        shown.append(Shown{appName, replacesId, icon, summary, body, actions, id, hints, timeout});
        return id;
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    void CloseNotification(uint id) { closed.append(id); }

private:
    // Ids are unique for the whole test program, as a service's are for its
    // session: a client that still holds an id of an earlier service never
    // meets it again on a new one.
    static uint& nextId() {
        static uint id = 100;
        return id;
    }

    QDBusConnection m_connection;
    QString m_name;
};
