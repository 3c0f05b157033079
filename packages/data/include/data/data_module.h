#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "common/http/interceptors.h"
#include "store/store.h"
#include "super_data/data_module.h"

namespace data {

// The relationship store: its folder's name and its name in the locator.
inline const QString kNetworkingAppStoreName = QStringLiteral("obx-networking_app2");
inline const QString kNetworkingAppStore = QStringLiteral("networkingAppStore");

// Names of the relationship packages' HTTP clients.
inline const QString kRelationshipDio = QStringLiteral("relationship_dio");
inline const QString kMediaDio = QStringLiteral("media_dio");
inline const QString kMainDio = QStringLiteral("main_dio");

// The relationship data's infrastructure: its three HTTP clients, each
// built anew (60 s connect, 120 s receive, 60 s send), and its store.
class DataModule {
public:
    // The core service with the user's authorisation.
    static common::HttpClientPtr geMainDio(const super_data::ClientParts& parts);
    // The relationship service with the "networking" application's token and
    // the user's authorisation.
    static common::HttpClientPtr getDio(const super_data::ClientParts& parts);
    // Uploads to the addresses the service hands out: the shared headers
    // only, never an authorisation or an application token.
    static common::HttpClientPtr geMediaDio(std::shared_ptr<common::HeadersInterceptor> headers);

    // "obx-networking_app2" in the user's application-data folder, beside
    // the session store.
    static QString defaultStoreDirectory();
    // Opens the relationship store in `directory` (made when missing).
    static QCoro::Task<std::shared_ptr<store::Store>> asyncCreateStore(QString directory = defaultStoreDirectory());
};

}  // namespace data
