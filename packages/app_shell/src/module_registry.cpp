#include "app_shell/module_registry.h"

#include <exception>

#include "conversation/services/registered.h"
#include "conversation_screens/di/conversation_app_module.h"
#include "crm/routing/crm_router.h"
#include "eleven_agent/routing/eleven_agent_router.h"
#include "hrm/routing/hrm_app_router.h"
#include "mail/routing/mail_app_router.h"
#include "networking/networking_module.h"

namespace app_shell {

namespace {
// Runs one module's initialisation on its own and settles `done` with the outcome.
QCoro::Task<> runInit(std::shared_ptr<shared::AppModule> module, common::ServiceLocator& locator,
                      common::Completer<> done) {
    try {
        co_await module->init(locator);
        done.complete();
    } catch (...) {
        done.completeError(std::current_exception());
    }
}
}  // namespace

ModuleRegistry::ModuleRegistry(std::vector<std::shared_ptr<shared::AppModule>> modules) {
    for (auto& module : modules) {
        if (!module) continue;
        auto state = std::make_shared<ModuleState>();
        const QString tag = module->eventTag();
        state->module = std::move(module);
        m_modules.insert_or_assign(tag, std::move(state));
    }
}

QCoro::Task<> ModuleRegistry::ensureInit(QString tag, common::ServiceLocator& locator) {
    const auto it = m_modules.find(tag);
    if (it == m_modules.end()) co_return;
    // The state outlives a registry that goes while the initialisation runs.
    std::shared_ptr<ModuleState> state = it->second;
    if (!state->initialisation) {
        state->initialisation.emplace();
        runInit(state->module, locator, *state->initialisation);
    }
    const common::Completer<> initialisation = *state->initialisation;
    co_await initialisation.future();
}

QCoro::Task<> ModuleRegistry::dispatch(QString tag, common::ServiceLocator& locator) {
    const auto it = m_modules.find(tag);
    if (it == m_modules.end()) co_return;
    std::shared_ptr<ModuleState> state = it->second;
    co_await ensureInit(tag, locator);
    state->module->open();
}

namespace {
// The folder start-up gave the service locator's wiring; a reset locator has
// none (the application-data folder).
struct RelationshipStoreFolder {
    QString folder;
};

QString& relationshipStoreFolder() { return common::wiringState<RelationshipStoreFolder>()->folder; }
}  // namespace

void setRelationshipStoreDirectory(QString directory) { relationshipStoreFolder() = std::move(directory); }

ModuleRegistry& moduleRegistry() {
    // The chat module's data wiring is made by the start-up steps, which know the store's folder.
    // The relationship manager wires its own at its first event, in the folder start-up was given.
    // process-wide: the program's one set of feature modules, each initialised once a run
    static ModuleRegistry registry(
        {std::make_shared<conversation::ConversationAppModule>(),
         std::make_shared<eleven_agent::ElevenAgentAppModule>(), std::make_shared<hrm::HrmAppModule>(),
         std::make_shared<mail::MailAppModule>(), std::make_shared<crm::CrmAppModule>(),
         std::make_shared<networking::NetworkingAppModule>([] { return relationshipStoreFolder(); })});
    return registry;
}

}  // namespace app_shell
