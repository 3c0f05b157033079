#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "common/json.h"
#include "common/service_locator.h"
#include "shared/framework/app_module.h"

namespace conversation {

// The chat feature's module: the app-wide event "openConversations" opens
// it. Its initialisation wires the chat packages into the locator once.
class ConversationAppModule : public shared::AppModule {
public:
    // `initDi` runs the chat data and domain registrations (the program
    // gives the store folder); none when they are made elsewhere.
    explicit ConversationAppModule(std::function<QCoro::Task<>(common::ServiceLocator&)> initDi = {})
        : m_initDi(std::move(initDi)) {}

    QString eventTag() const override { return QStringLiteral("openConversations"); }
    QCoro::Task<> init(common::ServiceLocator& locator) override;
    // Pushes the conversation list.
    void open() override;

private:
    std::function<QCoro::Task<>(common::ServiceLocator&)> m_initDi;
};

// The chat wiring, in order: the data and domain registrations (`initDi`),
// the thread engine's queries and the gallery's copy hook, then the
// untagged conversation list controller made on its first lookup.
QCoro::Task<> initConversation(common::ServiceLocator& locator,
                               std::function<QCoro::Task<>(common::ServiceLocator&)> initDi = {});

// Empties the chat cache of every scope (sign-out); needs only the chat
// data registrations.
QCoro::Task<> clearConversationsCache(common::ServiceLocator& locator);

// What messages of support conversations send as their page context. The
// workspace makes one when chat starts and hands it to the support hook.
struct SupportPageContext {
    // The program's version: "linux", one space and the version; none before it is known.
    std::optional<QString> frontendVersion;
    // {"frontend_version": version} once it is set, else an empty map.
    common::Json pageContext() const;
};

}  // namespace conversation
