#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/completer.h"
#include "common/service_locator.h"
#include "shared/framework/app_module.h"

namespace app_shell {

// Maps each feature module's event tag to the module and runs the module's
// initialisation at most once per process, however often it is asked for.
// A failed initialisation is kept: every later caller gets the same error and
// the module never opens in that run.
class ModuleRegistry {
public:
    explicit ModuleRegistry(std::vector<std::shared_ptr<shared::AppModule>> modules = {});

    // Waits for the tag's one initialisation, starting it on the first call.
    // Completes at once for an unknown tag.
    QCoro::Task<> ensureInit(QString tag, common::ServiceLocator& locator);
    // ensureInit, then the module's open. Does nothing for an unknown tag.
    QCoro::Task<> dispatch(QString tag, common::ServiceLocator& locator);
    bool handles(const QString& tag) const { return m_modules.contains(tag); }

private:
    struct ModuleState {
        std::shared_ptr<shared::AppModule> module;
        std::optional<common::Completer<>> initialisation;
    };
    std::map<QString, std::shared_ptr<ModuleState>> m_modules;
};

// The process-wide registry. It holds the modules of the features this build
// has; a feature that is not part of the program has no module here.
ModuleRegistry& moduleRegistry();

// The relationship store's folder that the relationship manager's module
// opens at its first event; empty (the default) for the user's
// application-data folder. Set by start-up before any event, into the
// service locator's wiring.
void setRelationshipStoreDirectory(QString directory);

}  // namespace app_shell
