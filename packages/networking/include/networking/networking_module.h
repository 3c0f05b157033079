#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/service_locator.h"
#include "shared/framework/app_module.h"

namespace networking {

// The relationship manager's start-up, run once on its first event: the
// relationship packages' wiring (their store in `storeDirectory`, empty for
// the default folder), then the global controllers. Nothing is loaded here;
// the main page starts the loads.
QCoro::Task<> initNetworking(common::ServiceLocator& locator, QString storeDirectory = QString());

// The relationship manager in the module registry: "openNetworking". Its
// init runs initNetworking with the store folder `storeDirectory` gives at
// that moment; open pushes a main page each time.
class NetworkingAppModule : public shared::AppModule {
public:
    explicit NetworkingAppModule(std::function<QString()> storeDirectory = {})
        : m_storeDirectory(std::move(storeDirectory)) {}

    QString eventTag() const override { return QStringLiteral("openNetworking"); }
    QCoro::Task<> init(common::ServiceLocator& locator) override;
    void open() override;

private:
    std::function<QString()> m_storeDirectory;
};

}  // namespace networking
