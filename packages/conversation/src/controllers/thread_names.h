#pragma once

#include <memory>

#include <QString>

#include <qcoro/qcorotask.h>

#include "common/detach.h"
#include "common/service_locator.h"
#include "conversation_domain/entities/message_entity.h"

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

// A text message of the user that is not stored yet, under its client id.
inline conversation_domain::MessageEntity ownTextMessage(const QString& clientId, const QString& conversationId,
                                                         const QString& senderId, const common::DateTime& sentAt,
                                                         const QString& text) {
    conversation_domain::MessageEntity message;
    message.id = clientId;
    message.conversationId = conversationId;
    message.kind = conversation_domain::MessageKind::text;
    message.senderId = senderId;
    message.sentAt = sentAt;
    message.text = text;
    return message;
}

// Runs a chat use case without waiting for it or reading its result;
// nothing when it is not registered.
template <class UseCase, class Params>
void fireAndForget(Params params, const QString& what) {
    auto& locator = common::ServiceLocator::instance();
    if (!locator.isRegistered<UseCase>()) return;
    auto useCase = locator.get<UseCase>();
    auto run = [](std::shared_ptr<UseCase> useCase, Params params) -> QCoro::Task<> {
        co_await useCase->call(std::move(params));
    };
    common::detach(run(std::move(useCase), std::move(params)), what);
}

}  // namespace conversation
