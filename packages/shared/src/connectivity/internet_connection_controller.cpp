/*
 * Keeps isOnline up to date by asking the monitor again whenever something may have changed: at
 * start, on a connectivity event and on return from the background. These paths meet in
 * _initCheckConnection(), which awaits the answer and passes it to apply(). A free function gives
 * the rest of the program the controller currently registered.
 */
#include "shared/connectivity/internet_connection_controller.h"

#include <QPointer>
#include <QTimer>

#include "common/guard.h"
#include "common/logger.h"
#include "common/service_locator.h"

namespace shared {

InternetConnectionController::InternetConnectionController(std::shared_ptr<ConnectivityMonitor> monitor)
    : m_monitor(monitor ? std::move(monitor) : std::make_shared<SystemConnectivityMonitor>()) {}

void InternetConnectionController::onInit() {
    BaseGetXController::onInit();
    _initCheckConnection();
    _addListener();
}

void InternetConnectionController::onClose() {
    BaseGetXController::onClose();
    _disposeListener();
}

void InternetConnectionController::onHidden() { wasHidden = true; }

void InternetConnectionController::onResumed() {
    // Resuming without having been hidden needs no check. After a hidden phase one check runs at
    // once and another after kResumeRecheckMs, which picks up a connection that was still
    // settling.
    if (wasHidden) {
        _initCheckConnection();
        QTimer::singleShot(kResumeRecheckMs, this, [this] { _initCheckConnection(); });
        common::consoleLog(QStringLiteral("InternetConnectionController onResumed"));
    }
    wasHidden = false;
}

void InternetConnectionController::onPaused() {
    common::consoleLog(QStringLiteral("InternetConnectionController onPaused"));
}

void InternetConnectionController::apply(const QList<ConnectivityResult>& kinds) {
    // Just an explicit none means offline; [other], the answer for an unknown state, sets isOnline
    // to true.
    isOnline.set(!kinds.contains(ConnectivityResult::none));
    common::consoleLog(QStringLiteral("InternetConnectionController ") + connectivityListText(kinds));
}

QCoro::Task<> InternetConnectionController::_initCheckConnection() {
    auto alive = common::guard(this);
    // The local shared_ptr keeps the monitor alive through the wait even if the controller is
    // destroyed, and the guard then stops apply() from touching it.
    auto monitor = m_monitor;
    const auto kinds = co_await monitor->checkConnectivity();
    if (!alive) co_return;
    apply(kinds);
}

void InternetConnectionController::_addListener() {
    // The event's own list is ignored and the state is queried afresh.
    m_connectivitySubscription = m_monitor->onConnectivityChanged().listen(
        [this](const QList<ConnectivityResult>&) { _initCheckConnection(); }, this);
}

void InternetConnectionController::_disposeListener() { m_connectivitySubscription.cancel(); }

namespace {
// The controller the getter is bound to, for one wiring: a reset locator
// binds again to the registration then current.
struct BoundConnectionController {
    // QPointer turns null when the controller is deleted, which makes the getter look it up again.
    QPointer<InternetConnectionController> controller;
};
}  // namespace

InternetConnectionController& internetConnectionController() {
    QPointer<InternetConnectionController>& bound = common::wiringState<BoundConnectionController>()->controller;
    // A controller closed by the registry (deleted on the next loop turn) is no longer the registered one.
    if (!bound || bound->isClosed()) bound = &Controllers::find<InternetConnectionController>();
    return *bound;
}

}  // namespace shared
