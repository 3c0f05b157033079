/*
 * Builds the two HTTP clients of the mail layer and registers them with the source, the JMAP
 * client and the repository that sit on top. Core requests go out with the shared headers, the
 * organization header and the sign-in interceptor; JMAP requests get the shared headers alone,
 * since JmapClient adds its own mail token. The registered closures look their dependencies up
 * when they run, through the same locator.
 */
#include "mail_data/di/mail_data_module.h"

#include "common/http/api_hosts.h"
#include "common/http/network_util.h"
#include "mail_data/repositories/mail_repository_impl.h"

namespace mail_data {

using common::HttpClientPtr;
using common::InterceptorPtr;
using common::ServiceLocator;
using std::chrono::seconds;

QCoro::Task<common::InterceptorAction> OrganizationDomainInterceptor::onRequest(common::HttpRequest request) {
    const std::optional<QString> domain = co_await m_storage->read(QStringLiteral("organization"));
    // Storage is read on each request, so a changed organization counts from the next request
    // without a new client. With no stored value, or an empty one, the header is left out.
    if (domain && !domain->isEmpty()) request.headers.set(QStringLiteral("X-Organization-Domain"), *domain);
    co_return common::InterceptorAction::next(std::move(request));
}

// A whole thread's reply carries up to 1 MiB of each body part of each of its
// messages, so it may well pass the usual limit of an answer.
constexpr qint64 kMaxJmapReplyBytes = 64 * 1024 * 1024;

// The base address is empty because JmapClient works with full addresses taken from the session
// document.
HttpClientPtr MailDataModule::getMailJmapDio(std::shared_ptr<common::HeadersInterceptor> headers) {
    return common::NetworkUtil::buildDio([&](const HttpClientPtr&) { return QList<InterceptorPtr>{headers}; },
                                         QString(), seconds(30), seconds(60), seconds(300), kMaxJmapReplyBytes);
}

HttpClientPtr MailDataModule::getMailCoreDio(const super_data::ClientParts& parts,
                                             common::SecureStoragePtr publicStorage) {
    return common::NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            // The sign-in interceptor needs the client it belongs to, so the list is built in a
            // callback that receives that client.
            return QList<InterceptorPtr>{parts.headers, std::make_shared<OrganizationDomainInterceptor>(publicStorage),
                                         super_data::DataModule::authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().core, seconds(30), seconds(60), seconds(60));
}

void configureMailDataDependencies(ServiceLocator& locator) {
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) {
            return MailDataModule::getMailCoreDio(super_data::clientParts(l),
                                                  l.get<common::SecureStorage>(super_data::kPublicStorage));
        },
        kMailCoreDio);
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) { return MailDataModule::getMailJmapDio(l.get<common::HeadersInterceptor>()); },
        kMailJmapDio);
    locator.registerLazySingleton<MailCoreSource>(
        [](ServiceLocator& l) { return std::make_shared<MailCoreSource>(l.get<common::HttpClient>(kMailCoreDio)); });
    // This must stay a singleton: the token, the session and the count of running exchanges live
    // in the instance, so a second one would fetch its own token and allow three more exchanges.
    locator.registerLazySingleton<JmapClient>([](ServiceLocator& l) {
        return std::make_shared<JmapClient>(l.get<common::HttpClient>(kMailJmapDio), l.get<MailCoreSource>());
    });
    locator.registerLazySingleton<mail_domain::MailRepository>([](ServiceLocator& l) {
        return std::make_shared<MailRepositoryImpl>(l.get<MailCoreSource>(), l.get<JmapClient>());
    });
}

}  // namespace mail_data
