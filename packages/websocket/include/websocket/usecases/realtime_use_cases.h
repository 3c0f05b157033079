/*
 * Wraps single operations of RealtimeRepository in small objects with one `call` each. Each object
 * shares ownership of the repository it was built with and keeps no other state. Objects built on
 * the same pointer therefore act on the same connection and channels, and any of them keeps the
 * repository alive. The calls defined here forward straight to it; the ones that return a task
 * have to be awaited for their result.
 */
#pragma once

#include <memory>

#include "common/use_case.h"
#include "websocket/repositories/realtime_repository.h"

// The only ways other packages reach the realtime connection.
namespace websocket {

struct ConnectRealtimeUseCaseParams {
    // Names the user channel: "42" leads to a subscription of "user:42".
    QString ssoId;
};

class ConnectRealtimeUseCase : public common::UseCaseNoEitherNoReturn<ConnectRealtimeUseCaseParams> {
public:
    explicit ConnectRealtimeUseCase(std::shared_ptr<RealtimeRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<> call(ConnectRealtimeUseCaseParams params) override;

private:
    std::shared_ptr<RealtimeRepository> m_repository;
};

class DisconnectRealtimeUseCase : public common::UseCaseNoEitherNoParamsNoReturn {
public:
    explicit DisconnectRealtimeUseCase(std::shared_ptr<RealtimeRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<> call() override;

private:
    std::shared_ptr<RealtimeRepository> m_repository;
};

class StreamRealtimeEventsUseCase {
public:
    explicit StreamRealtimeEventsUseCase(std::shared_ptr<RealtimeRepository> repository)
        : m_repository(std::move(repository)) {}
    // Hands out the repository's stream and connects nothing, so a listener may attach before
    // ConnectRealtimeUseCase runs.
    common::Stream<RealtimeEvent> call() const { return m_repository->events(); }

private:
    std::shared_ptr<RealtimeRepository> m_repository;
};

class StreamRealtimeReconnectedUseCase {
public:
    explicit StreamRealtimeReconnectedUseCase(std::shared_ptr<RealtimeRepository> repository)
        : m_repository(std::move(repository)) {}
    // The Unit value carries no detail: a listener learns that publications may have been missed,
    // not which ones.
    common::Stream<common::Unit> call() const { return m_repository->reconnected(); }

private:
    std::shared_ptr<RealtimeRepository> m_repository;
};

class SubscribeConversationUseCase {
public:
    explicit SubscribeConversationUseCase(std::shared_ptr<RealtimeRepository> repository)
        : m_repository(std::move(repository)) {}
    // Takes the bare conversation id, not a channel name, and returns at once without reporting
    // whether the server accepted the subscription.
    void call(const QString& conversationId) const { m_repository->subscribeChatChannel(conversationId); }

private:
    std::shared_ptr<RealtimeRepository> m_repository;
};

class UnsubscribeConversationUseCase {
public:
    explicit UnsubscribeConversationUseCase(std::shared_ptr<RealtimeRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<> call(const QString& conversationId) const;

private:
    std::shared_ptr<RealtimeRepository> m_repository;
};

class SubscribeOfficeUseCase {
public:
    explicit SubscribeOfficeUseCase(std::shared_ptr<RealtimeRepository> repository)
        : m_repository(std::move(repository)) {}
    void call(const QString& officeId) const;

private:
    std::shared_ptr<RealtimeRepository> m_repository;
};

class UnsubscribeOfficeUseCase {
public:
    explicit UnsubscribeOfficeUseCase(std::shared_ptr<RealtimeRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<> call(const QString& officeId) const;

private:
    std::shared_ptr<RealtimeRepository> m_repository;
};

}  // namespace websocket
