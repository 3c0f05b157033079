#pragma once

#include <memory>

#include <QStringList>

#include "auth_data/api/auth_api_service.h"
#include "auth_data/repositories/auth_repository_impl.h"
#include "common/http/api_hosts.h"
#include "common/http/network_util.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"

namespace auth_test {

// The in-memory credential store, remembering the order of its writes.
class RecordingStorage : public common::InMemorySecureStorage {
public:
    QCoro::Task<> write(QString key, QString value) override {
        writes << key;
        co_await common::InMemorySecureStorage::write(std::move(key), std::move(value));
    }
    QStringList writes;
};

// A repository on a client of the fake server, with the tokens in memory.
struct AuthFixture {
    explicit AuthFixture(std::chrono::milliseconds receiveTimeout = std::chrono::seconds(30)) {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.core = server.baseUrl();
        hosts.deepLink = QStringLiteral("https://link.quorvel.test/");
        hosts.emailOtpLinkPage = QStringLiteral("https://account.quorvel.test/authentication/email-otp-link");
        hosts.resetPasswordPage = QStringLiteral("https://account.quorvel.test/authentication/reset-password-confirm");
        common::ApiUrl::setHosts(hosts);
        auto client =
            common::NetworkUtil::buildDio([](const common::HttpClientPtr&) { return QList<common::InterceptorPtr>{}; },
                                          server.baseUrl(), std::chrono::seconds(15), receiveTimeout);
        api = std::make_shared<auth_data::AuthApiService>(client);
        tokens = std::make_shared<common::AuthLocalSourceImpl>(storage);
        repository = std::make_shared<auth_data::AuthRepositoryImpl>(api, tokens);
    }

    std::optional<QString> stored(const QString& key) const {
        const auto& entries = storage->entries();
        return entries.contains(key) ? std::optional<QString>(entries.value(key)) : std::nullopt;
    }

    testing_support::FakeHttpServer server;
    std::shared_ptr<RecordingStorage> storage = std::make_shared<RecordingStorage>();
    std::shared_ptr<auth_data::AuthApiService> api;
    std::shared_ptr<common::AuthLocalSource> tokens;
    std::shared_ptr<auth_data::AuthRepositoryImpl> repository;
};

}  // namespace auth_test
