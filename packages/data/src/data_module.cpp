/*
 * Builds the HTTP clients and opens the store that the dependency setup registers. The clients
 * share one set of timeouts and differ in base address and interceptors; the media client alone
 * goes without the auth interceptor.
 */
#include "data/data_module.h"

#include "common/http/api_hosts.h"
#include "common/http/network_util.h"

namespace data {

using common::HttpClientPtr;
using common::InterceptorPtr;
using std::chrono::seconds;

namespace {

// The interceptors come as a function of the client because the auth interceptor is made from the
// very client it is attached to, so it can't exist before it.
HttpClientPtr buildClient(const QString& baseUrl, const common::NetworkUtil::InterceptorsFor& interceptors) {
    return common::NetworkUtil::buildDio(interceptors, baseUrl, seconds(60), seconds(120), seconds(60));
}

}  // namespace

HttpClientPtr DataModule::geMainDio(const super_data::ClientParts& parts) {
    // The lambda holds `parts` by reference, so it has to run before this function returns.
    return buildClient(common::ApiUrl::hosts().core, [&](const HttpClientPtr& client) {
        return QList<InterceptorPtr>{parts.headers, super_data::DataModule::authInterceptor(parts, client)};
    });
}

HttpClientPtr DataModule::getDio(const super_data::ClientParts& parts) {
    return buildClient(common::ApiUrl::hosts().relationship, [&](const HttpClientPtr& client) {
        return QList<InterceptorPtr>{
            parts.headers, std::make_shared<common::AppInterceptor>(parts.session, QStringLiteral("networking")),
            super_data::DataModule::authInterceptor(parts, client)};
    });
}

HttpClientPtr DataModule::geMediaDio(std::shared_ptr<common::HeadersInterceptor> headers) {
    return buildClient(common::ApiUrl::hosts().relationship,
                       [&](const HttpClientPtr&) { return QList<InterceptorPtr>{headers}; });
}

QString DataModule::defaultStoreDirectory() { return store::Store::defaultDirectory(kNetworkingAppStoreName); }

// Passes on the task from open, so a failure to open shows up where the caller awaits it.
QCoro::Task<std::shared_ptr<store::Store>> DataModule::asyncCreateStore(QString directory) {
    return store::Store::open(std::move(directory));
}

}  // namespace data
