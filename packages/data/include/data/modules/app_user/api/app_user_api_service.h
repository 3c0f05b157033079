#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>

#include "common/http/http_client.h"
#include "data/modules/app_user/dto/app_user_api_dto.h"

namespace data {

// The signed-in user's record on "relationship_dio".
class AppUserApiService {
public:
    explicit AppUserApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    const common::HttpClientPtr& client() const { return m_client; }

    QCoro::Task<AppUserApiDto> getAppUser();
    QCoro::Task<AppUserApiDto> updateAppUser(qint64 id, common::Json body);
    // The picture of a QR code that holds the link to the user's card.
    QCoro::Task<QByteArray> getShareLink();

private:
    common::HttpClientPtr m_client;
};

}  // namespace data
