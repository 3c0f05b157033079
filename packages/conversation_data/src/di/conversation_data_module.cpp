#include "conversation_data/di/conversation_data_module.h"

#include "common/http/api_hosts.h"
#include "common/http/network_util.h"

namespace conversation_data {

using common::HttpClientPtr;
using common::InterceptorPtr;
using std::chrono::seconds;

HttpClientPtr ConversationDataModule::getSquadDio(const super_data::ClientParts& parts) {
    return common::NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            return QList<InterceptorPtr>{
                parts.headers, std::make_shared<common::AppInterceptor>(parts.session, QStringLiteral("chat")),
                super_data::DataModule::authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().chat, seconds(60), seconds(120), seconds(60));
}

HttpClientPtr ConversationDataModule::getUploadDio() {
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

}  // namespace conversation_data
