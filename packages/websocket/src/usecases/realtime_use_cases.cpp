/*
 * Forwards use case calls to the repository, with office ids first given a channel prefix.
 */
#include "websocket/usecases/realtime_use_cases.h"

namespace websocket {

namespace {
// Subscribing and unsubscribing must build the same name: id "3" becomes "office:3" in both,
// otherwise an unsubscribe would miss the channel that was subscribed.
const QString kOfficeChannelPrefix = QStringLiteral("office:");
}

QCoro::Task<> ConnectRealtimeUseCase::call(ConnectRealtimeUseCaseParams params) {
    co_await m_repository->connect(std::move(params.ssoId));
}

QCoro::Task<> DisconnectRealtimeUseCase::call() { co_await m_repository->disconnect(); }

QCoro::Task<> UnsubscribeConversationUseCase::call(const QString& conversationId) const {
    return m_repository->unsubscribeChatChannel(conversationId);
}

void SubscribeOfficeUseCase::call(const QString& officeId) const {
    m_repository->subscribeChannel(kOfficeChannelPrefix + officeId);
}

QCoro::Task<> UnsubscribeOfficeUseCase::call(const QString& officeId) const {
    return m_repository->unsubscribeChannel(kOfficeChannelPrefix + officeId);
}

}  // namespace websocket
