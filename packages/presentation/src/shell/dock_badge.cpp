/*
 * Remembers the latest count and broadcasts it on the session bus as an Update signal, marking the
 * badge visible only when the count is above zero.
 */
#include "presentation/shell/dock_badge.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace presentation {

void DockBadge::set(qint64 count) {
    m_last = count;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The count is stored by now, so a missing bus skips just the signal.
    if (!bus.isConnected()) return;
    QDBusMessage update = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("Update"));
    const QVariantMap properties{{QStringLiteral("count"), QVariant::fromValue<qint64>(count)},
                                 {QStringLiteral("count-visible"), count > 0}};
    update << kAppUri << properties;
    bus.send(update);
}

}  // namespace presentation
