/*
 * Reports the network state from QNetworkInformation as a list of ConnectivityResult values.
 * start() hooks the two system signals to m_changes, current() translates the state of the moment,
 * and checkConnectivity() holds its callers back until start() has run.
 */
#include "shared/connectivity/connectivity_monitor.h"

#include <qcoro/qcorosignal.h>
#include <QNetworkInformation>
#include <QStringList>

namespace shared {

QString connectivityName(ConnectivityResult kind) {
    switch (kind) {
        case ConnectivityResult::none: return QStringLiteral("none");
        case ConnectivityResult::wifi: return QStringLiteral("wifi");
        case ConnectivityResult::ethernet: return QStringLiteral("ethernet");
        case ConnectivityResult::mobile: return QStringLiteral("mobile");
        case ConnectivityResult::bluetooth: return QStringLiteral("bluetooth");
        case ConnectivityResult::vpn: return QStringLiteral("vpn");
        case ConnectivityResult::other: return QStringLiteral("other");
    }
    // Reached by a value that matches none of the cases.
    return QStringLiteral("other");
}

// A list holding just wifi becomes [ConnectivityResult.wifi], and an empty list becomes [].
QString connectivityListText(const QList<ConnectivityResult>& kinds) {
    QStringList names;
    for (auto k : kinds) names << QStringLiteral("ConnectivityResult.") + connectivityName(k);
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

SystemConnectivityMonitor::SystemConnectivityMonitor(Start start, QObject* parent) : QObject(parent) {
    if (start == Start::now) this->start();
}

void SystemConnectivityMonitor::start() {
    // A second call would connect the signals again and report each change twice.
    if (m_started) return;
    m_started = true;
    if (!QNetworkInformation::instance()) QNetworkInformation::loadDefaultBackend();
    if (auto* info = QNetworkInformation::instance()) {
        connect(info, &QNetworkInformation::reachabilityChanged, this, [this] { m_changes.add(current()); });
        connect(info, &QNetworkInformation::transportMediumChanged, this, [this] { m_changes.add(current()); });
    }
    // m_started is already true here, so a caller arriving after this signal does not wait for it.
    emit started();
}

QList<ConnectivityResult> SystemConnectivityMonitor::current() {
    auto* info = QNetworkInformation::instance();
    // Without a backend the state is unknown and reported as other, which
    // InternetConnectionController::apply() treats as online.
    if (!info) return {ConnectivityResult::other};
    // Reachability is tested first, because a disconnected device may still name a transport
    // medium.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected) return {ConnectivityResult::none};
    QList<ConnectivityResult> kinds;
    switch (info->transportMedium()) {
        case QNetworkInformation::TransportMedium::Ethernet: kinds << ConnectivityResult::ethernet; break;
        case QNetworkInformation::TransportMedium::Cellular: kinds << ConnectivityResult::mobile; break;
        case QNetworkInformation::TransportMedium::WiFi: kinds << ConnectivityResult::wifi; break;
        case QNetworkInformation::TransportMedium::Bluetooth: kinds << ConnectivityResult::bluetooth; break;
        case QNetworkInformation::TransportMedium::Unknown: kinds << ConnectivityResult::other; break;
    }
    return kinds;
}

QCoro::Task<QList<ConnectivityResult>> SystemConnectivityMonitor::checkConnectivity() {
    // The caller keeps the monitor while it waits (the controller holds it).
    if (!m_started) co_await qCoro(this, &SystemConnectivityMonitor::started);
    co_return current();
}

}  // namespace shared
