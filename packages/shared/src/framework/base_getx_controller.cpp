/*
 * Gives controllers their common handling of failures, pending ids, events and application state.
 * Pending ids are held both here and in the root controller, and adding or removing them must
 * change both. onInit() sets up the subscriptions; onClose() ends them and takes the ids still
 * pending out of the root controller.
 */
#include "shared/framework/base_getx_controller.h"

#include <QGuiApplication>

#include "shared/framework/app_router.h"
#include "shared/framework/error_parser.h"

namespace shared {

// The QPointer lets this be called after the controller has been destroyed; then only the root
// controller's ids are left to clear.
void BaseGetXController::releaseIds(QPointer<BaseGetXController> self, const QStringList& ids) {
    if (self)
        self->removePendingIds(ids);
    else if (Controllers::isRegistered<RootPersistentController>())
        // Without the root controller (the program is ending, or it never
        // held these ids) there is nothing to release, and nothing is made.
        rootPersistentController().removePendingIds(ids);
}

void BaseGetXController::handleResponse(const common::FailurePtr& failure, bool shouldHandleError) {
    if (!shouldHandleError || !failure) return;
    // A failure that yields no text, or an empty one, is not shown, and neither is one that comes
    // while there is no current context.
    const auto text = parseErrorMessage(*failure).text;
    if (!text) return;
    QWidget* context = AppRouter::currentContext();
    if (!context) return;
    if (text->isEmpty()) return;
    AppRouter::showSnackBar(context, *text, true);
}

void BaseGetXController::addPendingIds(const QStringList& ids) {
    if (ids.isEmpty()) return;
    pendingIds.addAll(ids);
    rootPersistentController().addPendingIds(ids);
}

void BaseGetXController::removePendingIds(const QStringList& ids) {
    if (ids.isEmpty()) return;
    pendingIds.removeWhere([&ids](const QString& id) { return ids.contains(id); });
    rootPersistentController().removePendingIds(ids);
}

// One pending id is enough for true. Only this controller's own ids are searched, and an empty
// list gives false.
bool BaseGetXController::containPendingKeys(const QStringList& ids) const {
    for (const QString& id : ids)
        if (pendingIds.contains(id)) return true;
    return false;
}

void BaseGetXController::emitEvent(EventViewModel event) { rootPersistentController().addNewEvent(std::move(event)); }

void BaseGetXController::onInit() {
    // Ending the earlier connection first keeps a second onInit() from calling the state handlers
    // twice for one change.
    QObject::disconnect(m_lifecycleConnection);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_lifecycleConnection =
            connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
                switch (state) {
                    case Qt::ApplicationActive: onResumed(); break;
                    case Qt::ApplicationInactive: onInactive(); break;
                    case Qt::ApplicationHidden: onHidden(); break;
                    case Qt::ApplicationSuspended: onPaused(); break;
                }
            });
    }
    m_eventSubscription.cancel();
    m_eventSubscription =
        rootPersistentController().events().listen([this](const EventViewModel& event) { onNewEvent(event); }, this);
}

void BaseGetXController::onClose() {
    QObject::disconnect(m_lifecycleConnection);
    m_eventSubscription.cancel();
    // Without this, ids whose work had not finished would stay pending in the root controller.
    rootPersistentController().removePendingIds(pendingIds.value());
}

}  // namespace shared
