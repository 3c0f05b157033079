#pragma once

#include <memory>

#include <QTemporaryDir>

#include "common/http/api_hosts.h"
#include "common/service_locator.h"
#include "common/storage/secure_storage.h"
#include "conversation_data/api/conversation_api_service.h"
#include "conversation_data/di/conversation_data_module.h"
#include "conversation_data/repositories/conversation_repository_impl.h"
#include "super_data/data_module.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"

// The activity client id kept in memory; a failing store answers nothing and
// drops what is written, as the credential-store source does.
class MemoryPreferences : public conversation_data::ConversationPreferencesSource {
public:
    QCoro::Task<QStringList> getTabOrder() override { co_return QStringList(); }
    QCoro::Task<> saveTabOrder(QStringList) override { co_return; }
    QCoro::Task<QStringList> getRecentSearches() override { co_return QStringList(); }
    QCoro::Task<std::optional<QString>> getActivityClientId() override {
        ++reads;
        if (failing) co_return std::nullopt;
        std::optional<QString> copy = stored;  // QCoro moves a returned member out
        co_return copy;
    }
    QCoro::Task<> setActivityClientId(QString id) override {
        ++writes;
        if (!failing) stored = id;
        co_return;
    }

    std::optional<QString> stored;
    bool failing = false;
    int reads = 0;
    int writes = 0;
};

// The chat clients as the chat module builds them, against a fake server on
// 127.0.0.1: the chat service under "/chat/", the core service (token
// refresh) under "/core/", stored tokens "tok-acc-7"/"tok-ref-7" and a session holding
// the "chat" application with the token "app-chat", and the chat cache in a
// temporary folder.
struct ChatClientFixture {
    static constexpr const char* kRefreshPath = "/core/authorization/token/refresh/";

    ChatClientFixture() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.core = server.baseUrl() + QStringLiteral("core/");
        hosts.chat = server.baseUrl() + QStringLiteral("chat/");
        common::ApiUrl::setHosts(hosts);
        super_data::registerNetworkDependencies(locator, storage);
        testing_support::await(locator.get<common::AuthLocalSource>()->setTokens("tok-acc-7", "tok-ref-7"));
        locator.get<common::AuthSession>()->setApps(
            {{QStringLiteral("tms"), QStringLiteral("app-tms")}, {QStringLiteral("chat"), QStringLiteral("app-chat")}});
        const auto parts = super_data::clientParts(locator);
        api = std::make_shared<conversation_data::ConversationApiService>(
            conversation_data::ConversationDataModule::getSquadDio(parts));
        cache = testing_support::await(store::Store::open(dir.filePath(QStringLiteral("obx-conversation"))));
        conversationsLocal = std::make_shared<conversation_data::ConversationsLocalSourceImpl>(cache);
        messagesLocal = std::make_shared<conversation_data::MessagesLocalSourceImpl>(cache);
        repository = std::make_shared<conversation_data::ConversationRepositoryImpl>(
            api, conversation_data::ConversationDataModule::getSquadDio(parts),
            conversation_data::ConversationDataModule::getUploadDio(), preferences, conversationsLocal, messagesLocal,
            locator.get<common::AuthSession>());
    }

    // The path of a chat route as the server sees it.
    static QString chat(const QString& route) { return QStringLiteral("/chat/") + route; }

    testing_support::FakeHttpServer server;
    common::ServiceLocator locator;
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::shared_ptr<conversation_data::ConversationApiService> api;
    QTemporaryDir dir;
    std::shared_ptr<store::Store> cache;
    std::shared_ptr<conversation_data::ConversationsLocalSourceImpl> conversationsLocal;
    std::shared_ptr<conversation_data::MessagesLocalSourceImpl> messagesLocal;
    std::shared_ptr<conversation_data::ConversationRepositoryImpl> repository;
};
