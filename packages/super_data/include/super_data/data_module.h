#pragma once

#include <memory>

#include "common/http/interceptors.h"
#include "common/http/network_util.h"
#include "common/service_locator.h"
#include "common/storage/secure_storage.h"
#include "store/store.h"

namespace super_data {

// Names under which the session packages register their HTTP clients.
namespace dio {
inline const QString kAuth = QStringLiteral("auth_dio");
inline const QString kPlatformUser = QStringLiteral("super_platform_user_dio");
inline const QString kPlatformMain = QStringLiteral("super_platform_main_dio");
inline const QString kMain = QStringLiteral("super_main_dio");
inline const QString kUser = QStringLiteral("super_user_dio");
inline const QString kAiChat = QStringLiteral("ai_chat_dio");
inline const QString kCrmMain = QStringLiteral("crm_main_dio");
}  // namespace dio

// Names of the two handles to the credential store.
inline const QString kSecureStorage = QStringLiteral("secure_storage");
inline const QString kPublicStorage = QStringLiteral("public_storage");

// The session object store: its name on disk and its name in the locator.
inline const QString kSuperAppStoreName = QStringLiteral("obx-super_app2");
inline const QString kSuperAppStore = QStringLiteral("superAppStore");

// The shared pieces every authorised client is built around.
struct ClientParts {
    std::shared_ptr<common::HeadersInterceptor> headers;
    std::shared_ptr<common::TokenRefresher> refresher;
    std::shared_ptr<common::AuthLocalSource> tokens;
    std::shared_ptr<common::AuthSession> session;
};

// The getters of the session packages' HTTP clients. Each builds a new client
// with new per-client interceptors around the shared ones.
class DataModule {
public:
    static common::HttpClientPtr getAuthDio(const ClientParts& parts);
    static common::HttpClientPtr getPlatformUsersDio(const ClientParts& parts);
    static common::HttpClientPtr getPlatformMainDio(const ClientParts& parts);
    static common::HttpClientPtr getMainDio(const ClientParts& parts);
    static common::HttpClientPtr getUsersDio(const ClientParts& parts);
    static common::HttpClientPtr getAiChatDio(const ClientParts& parts);
    static common::HttpClientPtr getCrmMainDio(const ClientParts& parts);

    // Opens the session store "obx-super_app2" in `directory`, by default in
    // the user's application-data folder.
    static QCoro::Task<std::shared_ptr<store::Store>> asyncCreateStore(
        QString directory = store::Store::defaultDirectory(kSuperAppStoreName));

    // A new authorisation interceptor bound to `client`.
    static common::InterceptorPtr authInterceptor(const ClientParts& parts, const common::HttpClientPtr& client);
};

// Registers the session holder, the credential store handles, the token
// store, the shared interceptors, the refresh service and the HTTP client
// factories above. `storage` is the credential store both handles reach.
void registerNetworkDependencies(common::ServiceLocator& locator, common::SecureStoragePtr storage);

// The shared pieces, resolved from the locator.
ClientParts clientParts(common::ServiceLocator& locator);

}  // namespace super_data
