#pragma once

#include <memory>

#include <QString>

#include "common/service_locator.h"

namespace conversation {

// What the parts of the thread controller share: the row id of the agent's
// typing row, the app-wide events the controller posts and receives, and
// the lookup of its use cases.
inline const QString kTypingRowId = QStringLiteral("agent_typing");
inline const QString kConversationUpdated = QStringLiteral("conversationUpdated");

// A chat use case from the service locator.
template <class UseCase>
std::shared_ptr<UseCase> chatUseCase() {
    return common::ServiceLocator::instance().get<UseCase>();
}

}  // namespace conversation
