/*
 * Changes the pending ids in a later turn of the event loop, not inside the call, and creates the
 * one registered controller when it is first asked for.
 */
#include "shared/framework/root_persistent_controller.h"

#include <QTimer>

namespace shared {

void RootPersistentController::addNewEvent(EventViewModel event) { m_eventController.add(std::move(event)); }

void RootPersistentController::addPendingIds(const QStringList& ids) {
    if (ids.isEmpty()) return;
    // The ids are captured by value, and the run is dropped if this controller is destroyed first.
    QTimer::singleShot(0, this, [this, ids] { pendingIds.addAll(ids); });
}

void RootPersistentController::removePendingIds(const QStringList& ids) {
    if (ids.isEmpty()) return;
    QTimer::singleShot(0, this,
                       [this, ids] { pendingIds.removeWhere([&ids](const QString& id) { return ids.contains(id); }); });
}

RootPersistentController& rootPersistentController() {
    if (!Controllers::isRegistered<RootPersistentController>())
        Controllers::put(std::make_unique<RootPersistentController>(), {}, true);
    return Controllers::find<RootPersistentController>();
}

}  // namespace shared
