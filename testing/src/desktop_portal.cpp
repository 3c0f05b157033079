/*
 * Runs the portal program on a given D-Bus bus for as long as its object lives. Starting launches
 * the process with that bus as its session bus and succeeds only once the portal's name has an
 * owner there; stopping ends the process and waits for the name to go. Both ask the bus itself,
 * since a running process need not have taken the name yet.
 */
#include "testing/desktop_portal.h"

#include <csignal>

#include <sys/prctl.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QUuid>

#include "testing/await.h"

namespace testing_support {

namespace {

const QString kName = QStringLiteral("org.freedesktop.portal.Desktop");

bool owned(const QString& address) {
    // A fresh connection name per call keeps connectToBus from handing back an earlier connection.
    const QString connection = QStringLiteral("portal-watch-") + QUuid::createUuid().toString(QUuid::Id128);
    bool registered = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, connection);
        registered = bus.isConnected() && bus.interface()->isServiceRegistered(kName).value();
    }
    // The handle above is already out of scope, so nothing uses the connection when it is dropped.
    QDBusConnection::disconnectFromBus(connection);
    return registered;
}

}  // namespace

RealDesktopPortal::~RealDesktopPortal() { stop(); }

bool RealDesktopPortal::start(const QString& busAddress) {
    if (!QFileInfo(program()).isExecutable()) return false;
    m_address = busAddress;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Runs in the child: the kernel sends it SIGTERM when the thread that started it ends, even if
    // stop never ran.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(program(), {QStringLiteral("--replace")});
    if (!m_process.waitForStarted(5000)) return false;
    return processEventsUntil([&] { return m_process.state() == QProcess::Running && owned(busAddress); },
                              std::chrono::seconds(15));
}

void RealDesktopPortal::stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    processEventsUntil([&] { return !owned(m_address); });
}

}  // namespace testing_support
