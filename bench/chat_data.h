/*
 * Sets up process-wide state for a run and takes it down again. The constructor points the API
 * hosts at the fake service, resets the shared locator and controllers, then registers network,
 * conversation data and domain in that order, waiting for the asynchronous steps. The locator is
 * the single shared instance, so a second object made while one is alive would reset what the
 * first registered.
 */
#pragma once

// The program's chat data (HTTP client, wire records, repositories, the chat
// cache in a folder of its own) over a fake service at `baseUrl`, signed in.
#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "common/http/api_hosts.h"
#include "common/service_locator.h"
#include "common/storage/secure_storage.h"
#include "conversation_data/di/conversation_data_module.h"
#include "conversation_domain/di/conversation_domain_module.h"
#include "shared/framework/controller.h"
#include "super_data/data_module.h"
#include "testing/await.h"

namespace bench_support {

struct ChatData {
    explicit ChatData(const QString& baseUrl) {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        // The path is appended without a separator, so baseUrl must end in a slash.
        hosts.chat = baseUrl + QStringLiteral("chat/");
        hosts.core = baseUrl + QStringLiteral("core/");
        common::ApiUrl::setHosts(hosts);
        locator.reset();
        shared::Controllers::reset();
        super_data::registerNetworkDependencies(locator, storage);
        testing_support::await(locator.get<common::AuthLocalSource>()->setTokens("acc-t", "ref-t"));
        locator.get<common::AuthSession>()->setApps({{QStringLiteral("chat"), QStringLiteral("app-chat")}});
        testing_support::await(conversation_data::configureDependencies(
            locator, storeDir.filePath(conversation_data::kConversationStoreName)));
        conversation_domain::init(locator);
    }
    ~ChatData() {
        shared::Controllers::reset();
        testing_support::flushEvents();
        locator.reset();
    }
    ChatData(const ChatData&) = delete;
    ChatData& operator=(const ChatData&) = delete;

    // Members are destroyed after the destructor's body, so the folder still exists while the
    // locator is reset.
    QTemporaryDir storeDir;
    common::ServiceLocator& locator = common::ServiceLocator::instance();
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
};

}  // namespace bench_support
