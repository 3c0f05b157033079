#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "shared/connectivity/connectivity_monitor.h"
#include "shared/framework/base_getx_controller.h"

namespace shared {

// Keeps one observable online flag after the operating system's
// connectivity: false exactly when the last check reported no connection.
// Checks at start, on every change event, and on a resume that follows a
// hide (at once and 3 s later).
class InternetConnectionController : public BaseGetXController {
    Q_OBJECT
public:
    static constexpr int kResumeRecheckMs = 3000;

    explicit InternetConnectionController(std::shared_ptr<ConnectivityMonitor> monitor = {});

    Rx<bool> isOnline{true};
    bool wasHidden = false;

    void onInit() override;
    void onClose() override;
    void onResumed() override;
    void onHidden() override;
    void onPaused() override;

    QCoro::Task<> _initCheckConnection();

private:
    void _addListener();
    void _disposeListener();
    void apply(const QList<ConnectivityResult>& kinds);

    std::shared_ptr<ConnectivityMonitor> m_monitor;
    common::Subscription m_connectivitySubscription;
};

// The registered InternetConnectionController, found at the first read and
// the same instance afterwards. Throws ControllerNotFound before it is registered.
InternetConnectionController& internetConnectionController();

}  // namespace shared
