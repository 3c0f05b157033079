#pragma once

#include <memory>
#include <optional>

#include "common/http/http_client.h"
#include "common/http/interceptors.h"
#include "common/service_locator.h"
#include "common/session/auth_session.h"
#include "websocket/repositories/realtime_repository.h"

namespace websocket {

// Name of the chat service's HTTP client that fetches realtime tokens.
inline const QString kWebsocketDio = QStringLiteral("websocketDio");

class WebsocketModule {
public:
    // The HTTP client "websocketDio": the chat service's base address, 30 s
    // time-outs, and the headers, "chat" application and authorisation
    // interceptors around the shared token refresh.
    static common::HttpClientPtr getWebsocketDio(std::shared_ptr<common::HeadersInterceptor> headers,
                                                 std::shared_ptr<common::TokenRefresher> refresher,
                                                 std::shared_ptr<common::AuthLocalSource> tokens,
                                                 std::shared_ptr<common::AuthSession> session);

    // The repository on the realtime address, fetching its tokens through `dio`.
    static std::shared_ptr<RealtimeRepository> getRealtimeRepository(common::HttpClientPtr dio,
                                                                     ClientOptions clientSettings = {});

    // POST "api/realtime/token/": the text form of the answer's "token", none
    // when it is missing or null, when the answer is not an object, or when
    // the server answers 401 or 403. Other failures are raised.
    static QCoro::Task<std::optional<QString>> fetchRealtimeToken(common::HttpClientPtr dio);
};

// Registers "websocketDio", the repository and the eight use cases. Needs the
// network dependencies of the session packages to be registered first.
void configureWebsocketDependencies(common::ServiceLocator& locator);

}  // namespace websocket
