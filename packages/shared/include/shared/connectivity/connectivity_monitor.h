#pragma once

#include <memory>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QString>

#include "common/stream.h"

namespace shared {

// The kinds of connection the machine has; "none" when it has none.
enum class ConnectivityResult { none, wifi, ethernet, mobile, bluetooth, vpn, other };

QString connectivityName(ConnectivityResult kind);
// "[wifi, ethernet]", as the console lines show a list of kinds.
QString connectivityListText(const QList<ConnectivityResult>& kinds);

// The operating system's connectivity: the current connection kinds and a
// stream that fires when they change (it carries no reliable state of its
// own: listeners ask checkConnectivity() again).
class ConnectivityMonitor {
public:
    virtual ~ConnectivityMonitor() = default;
    virtual QCoro::Task<QList<ConnectivityResult>> checkConnectivity() = 0;
    virtual common::Stream<QList<ConnectivityResult>> onConnectivityChanged() = 0;
};

// The monitor of the running system, through QNetworkInformation. Where no
// network-information backend can be loaded it reports "other" (connected):
// a machine whose state cannot be known is never shown as offline.
//
// Loading the backend takes a few milliseconds of the UI thread (Qt's
// plug-ins and a connection to the system bus). A monitor made to start
// later loads it when start() is called: a check asked for before waits for
// it, and changes are reported from then on.
class SystemConnectivityMonitor : public QObject, public ConnectivityMonitor {
    Q_OBJECT
public:
    enum class Start { now, later };
    explicit SystemConnectivityMonitor(Start start = Start::now, QObject* parent = nullptr);

    void start();
    bool isStarted() const { return m_started; }

    QCoro::Task<QList<ConnectivityResult>> checkConnectivity() override;
    common::Stream<QList<ConnectivityResult>> onConnectivityChanged() override { return m_changes.stream(); }

    // The kinds the current network information reports.
    static QList<ConnectivityResult> current();

signals:
    void started();

private:
    common::StreamController<QList<ConnectivityResult>> m_changes;
    bool m_started = false;
};

}  // namespace shared
