/*
 * Builds the HTTP client that fetches realtime tokens, the repository that uses them, and the
 * locator registrations that tie both to the use cases. The repository is handed a callback that
 * keeps the client alive; when run, it posts for a token and yields its text, or nothing when
 * there is none to use. The use cases resolve one lazily created repository, so they act on the
 * same connection.
 */
#include "websocket/websocket_module.h"

#include "common/http/api_hosts.h"
#include "common/http/network_util.h"
#include "super_data/data_module.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace websocket {

using common::HttpClientPtr;
using common::InterceptorPtr;
using std::chrono::seconds;

HttpClientPtr WebsocketModule::getWebsocketDio(std::shared_ptr<common::HeadersInterceptor> headers,
                                               std::shared_ptr<common::TokenRefresher> refresher,
                                               std::shared_ptr<common::AuthLocalSource> tokens,
                                               std::shared_ptr<common::AuthSession> session) {
    // The lambda below refers to this local, so it must not be kept beyond the buildDio call.
    super_data::ClientParts parts{std::move(headers), std::move(refresher), std::move(tokens), std::move(session)};
    return common::NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            // The auth interceptor needs the client it is installed on, which is why the list is
            // made in a callback that receives the client.
            return QList<InterceptorPtr>{
                parts.headers, std::make_shared<common::AppInterceptor>(parts.session, QStringLiteral("chat")),
                super_data::DataModule::authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().chat, seconds(30), seconds(30));
}

// The client is taken by value: the coroutine frame then holds its own reference across the
// co_await, whatever the caller does meanwhile.
QCoro::Task<std::optional<QString>> WebsocketModule::fetchRealtimeToken(HttpClientPtr dio) {
    common::HttpResponse response;
    try {
        response = co_await dio->post(QStringLiteral("api/realtime/token/"));
    } catch (const common::HttpException& e) {
        // A refusal is an answer, not a failure: 401 and 403 give nullopt, while another status,
        // such as 503, is rethrown so the caller can tell the two apart.
        const int status = e.error().statusCode();
        if (status == 401 || status == 403) co_return std::nullopt;
        throw;
    }
    // A body that is not an object, one without "token" and {"token": null} end the same way as a
    // refusal, with nullopt.
    if (!response.data.is_object()) co_return std::nullopt;
    const auto it = response.data.find("token");
    if (it == response.data.end() || it->is_null()) co_return std::nullopt;
    co_return common::jsonTextForm(*it);
}

std::shared_ptr<RealtimeRepository> WebsocketModule::getRealtimeRepository(HttpClientPtr dio,
                                                                           ClientOptions clientSettings) {
    return std::make_shared<RealtimeRepository>(
        common::ApiUrl::hosts().realtime, [dio] { return fetchRealtimeToken(dio); }, std::move(clientSettings));
}

void configureWebsocketDependencies(common::ServiceLocator& locator) {
    using common::ServiceLocator;
    // Registered under a name, so it must be resolved with the same kWebsocketDio, as the
    // repository does below.
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) {
            const auto parts = super_data::clientParts(l);
            return WebsocketModule::getWebsocketDio(parts.headers, parts.refresher, parts.tokens, parts.session);
        },
        kWebsocketDio);
    locator.registerLazySingleton<RealtimeRepository>([](ServiceLocator& l) {
        return WebsocketModule::getRealtimeRepository(l.get<common::HttpClient>(kWebsocketDio));
    });
    // Captures nothing and is copied into the factories below, which run after this function has
    // returned.
    const auto repository = [](ServiceLocator& l) { return l.get<RealtimeRepository>(); };
    locator.registerLazySingleton<ConnectRealtimeUseCase>(
        [=](ServiceLocator& l) { return std::make_shared<ConnectRealtimeUseCase>(repository(l)); });
    locator.registerLazySingleton<DisconnectRealtimeUseCase>(
        [=](ServiceLocator& l) { return std::make_shared<DisconnectRealtimeUseCase>(repository(l)); });
    locator.registerLazySingleton<StreamRealtimeEventsUseCase>(
        [=](ServiceLocator& l) { return std::make_shared<StreamRealtimeEventsUseCase>(repository(l)); });
    locator.registerLazySingleton<StreamRealtimeReconnectedUseCase>(
        [=](ServiceLocator& l) { return std::make_shared<StreamRealtimeReconnectedUseCase>(repository(l)); });
    locator.registerLazySingleton<SubscribeConversationUseCase>(
        [=](ServiceLocator& l) { return std::make_shared<SubscribeConversationUseCase>(repository(l)); });
    locator.registerLazySingleton<SubscribeOfficeUseCase>(
        [=](ServiceLocator& l) { return std::make_shared<SubscribeOfficeUseCase>(repository(l)); });
    locator.registerLazySingleton<UnsubscribeConversationUseCase>(
        [=](ServiceLocator& l) { return std::make_shared<UnsubscribeConversationUseCase>(repository(l)); });
    locator.registerLazySingleton<UnsubscribeOfficeUseCase>(
        [=](ServiceLocator& l) { return std::make_shared<UnsubscribeOfficeUseCase>(repository(l)); });
}

}  // namespace websocket
