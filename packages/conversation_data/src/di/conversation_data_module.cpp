/*
 * Builds the HTTP clients and the local store for conversations and describes how the services,
 * sources and repositories are made for a ServiceLocator. configureDependencies is the entry
 * point: it opens the store, gets the list from dataRegistrations and applies the entries in
 * order. The makers look up their own dependencies in the locator when they run, not when they are
 * listed. Secure storage, AuthSession and whatever super_data::clientParts looks up are not
 * registered here, so they must be in the locator before a type that needs them is resolved.
 */
#include "conversation_data/di/conversation_data_module.h"

#include "common/http/api_hosts.h"
#include "common/http/network_util.h"
#include "common/session/auth_session.h"
#include "conversation_data/api/meeting_api_service.h"
#include "conversation_data/api/user_api_service.h"
#include "conversation_data/local/chat_local_sources.h"
#include "conversation_data/local/conversation_preferences_source.h"
#include "conversation_data/repositories/conversation_repository_impl.h"
#include "conversation_data/repositories/meeting_repository_impl.h"
#include "conversation_data/repositories/user_repository_impl.h"

namespace conversation_data {

using common::HttpClientPtr;
using common::InterceptorPtr;
using common::ServiceLocator;
using std::make_shared;
using std::chrono::seconds;

HttpClientPtr ConversationDataModule::getSquadDio(const super_data::ClientParts& parts) {
    // The interceptors come from a callback because authInterceptor needs the client that is being
    // built. The callback refers to parts without copying it, so it must not be kept longer than
    // the caller's object.
    return common::NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            // Unlike the core client, this one also carries an AppInterceptor tagged "chat",
            // placed between the headers and the auth interceptor.
            return QList<InterceptorPtr>{
                parts.headers, std::make_shared<common::AppInterceptor>(parts.session, QStringLiteral("chat")),
                super_data::DataModule::authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().chat, seconds(60), seconds(120), seconds(60));
}

HttpClientPtr ConversationDataModule::getUploadDio() {
    // Uploads get an empty interceptor list, so neither the shared headers nor the auth
    // interceptor touch them. The last time value is 300 seconds, against 60 for the other two
    // clients.
    return common::NetworkUtil::buildDio([](const HttpClientPtr&) { return QList<InterceptorPtr>{}; }, QString(),
                                         seconds(60), seconds(120), seconds(300));
}

HttpClientPtr ConversationDataModule::getCoreDio(const super_data::ClientParts& parts) {
    return common::NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            return QList<InterceptorPtr>{parts.headers, super_data::DataModule::authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().core, seconds(60), seconds(120), seconds(60));
}

QString ConversationDataModule::defaultStoreDirectory() {
    return store::Store::defaultDirectory(kConversationStoreName);
}

QCoro::Task<std::shared_ptr<store::Store>> ConversationDataModule::asyncCreateStore(QString directory) {
    return store::Store::open(std::move(directory));
}

namespace {

// Pairs a description (type, empty name, kind) with the callback that does the registering, so the
// list can be read without touching a locator. T is the type callers ask for; make may return a
// subclass, as the repositories do.
template <class T>
DataRegistration lazy(std::function<std::shared_ptr<T>(ServiceLocator&)> make) {
    return {typeid(T), QString(), RegistrationKind::lazySingleton,
            [make](ServiceLocator& l) { l.registerLazySingleton<T>(make); }};
}

// The clients all share the type common::HttpClient, so the name alone tells them apart;
// clientNamed must be given the same one.
DataRegistration client(const QString& name, std::function<HttpClientPtr(ServiceLocator&)> make) {
    return {typeid(common::HttpClient), name, RegistrationKind::factory,
            [name, make](ServiceLocator& l) { l.registerFactory<common::HttpClient>(make, name); }};
}

HttpClientPtr clientNamed(ServiceLocator& l, const QString& name) { return l.get<common::HttpClient>(name); }

common::SecureStoragePtr publicStorage(ServiceLocator& l) {
    return l.get<common::SecureStorage>(super_data::kPublicStorage);
}

}  // namespace

std::vector<DataRegistration> dataRegistrations(std::shared_ptr<store::Store> opened) {
    // Captured by value in the makers below, because they run after this function has returned and
    // its locals are gone.
    auto cache = [](ServiceLocator& l) { return l.get<store::Store>(kConversationStore); };
    return {
        {typeid(store::Store), kConversationStore, RegistrationKind::openedAtOnce,
         [opened](ServiceLocator& l) { l.registerSingleton<store::Store>(opened, kConversationStore); }},
        lazy<ConversationPreferencesSource>(
            [](ServiceLocator& l) { return make_shared<ConversationPreferencesSourceImpl>(publicStorage(l)); }),
        lazy<MessagesLocalSource>(
            [cache](ServiceLocator& l) { return make_shared<MessagesLocalSourceImpl>(cache(l)); }),
        client(kUploadDio, [](ServiceLocator&) { return ConversationDataModule::getUploadDio(); }),
        client(kChatDio,
               [](ServiceLocator& l) { return ConversationDataModule::getSquadDio(super_data::clientParts(l)); }),
        lazy<ConversationsLocalSource>(
            [cache](ServiceLocator& l) { return make_shared<ConversationsLocalSourceImpl>(cache(l)); }),
        lazy<ConversationApiService>(
            [](ServiceLocator& l) { return make_shared<ConversationApiService>(clientNamed(l, kChatDio)); }),
        lazy<MeetingApiService>(
            [](ServiceLocator& l) { return make_shared<MeetingApiService>(clientNamed(l, kChatDio)); }),
        client(kCoreDio,
               [](ServiceLocator& l) { return ConversationDataModule::getCoreDio(super_data::clientParts(l)); }),
        lazy<conversation_domain::MeetingRepository>(
            [](ServiceLocator& l) { return make_shared<MeetingRepositoryImpl>(l.get<MeetingApiService>()); }),
        lazy<conversation_domain::ConversationRepository>([](ServiceLocator& l) {
            // The two clients have the same type, so swapping chat and upload here would still
            // compile and send requests through the wrong one.
            return make_shared<ConversationRepositoryImpl>(
                l.get<ConversationApiService>(), clientNamed(l, kChatDio), clientNamed(l, kUploadDio),
                l.get<ConversationPreferencesSource>(), l.get<ConversationsLocalSource>(), l.get<MessagesLocalSource>(),
                l.get<common::AuthSession>());
        }),
        lazy<UserApiService>([](ServiceLocator& l) { return make_shared<UserApiService>(clientNamed(l, kCoreDio)); }),
        lazy<conversation_domain::UserRepository>([](ServiceLocator& l) {
            return make_shared<UserRepositoryImpl>(l.get<UserApiService>(), publicStorage(l));
        }),
    };
}

// The locator is held by reference across the await, so it must outlive the returned task. If
// opening the store throws, the locator is left as it was.
QCoro::Task<> configureDependencies(ServiceLocator& locator, QString storeDirectory) {
    if (storeDirectory.isEmpty()) storeDirectory = ConversationDataModule::defaultStoreDirectory();
    // Nothing is registered before the store is open.
    std::shared_ptr<store::Store> opened = co_await ConversationDataModule::asyncCreateStore(storeDirectory);
    for (const DataRegistration& registration : dataRegistrations(std::move(opened))) registration.apply(locator);
}

}  // namespace conversation_data
