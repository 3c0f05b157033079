#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "data/modules/contacts/dto/contact_api_dtos.h"

namespace data {

// The groups of the relationship service, on "relationship_dio".
class GroupApiService {
public:
    explicit GroupApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    const common::HttpClientPtr& client() const { return m_client; }

    QCoro::Task<ResponseGroupsApiDto> getGroups(QList<QPair<QString, QString>> query);
    QCoro::Task<GroupApiDto> addGroup(common::Json body);
    QCoro::Task<GroupApiDto> updateGroup(qint64 id, common::Json body);
    QCoro::Task<GroupApiDto> getGroupDetails(qint64 id);
    // The answer's body, if any, is not read.
    QCoro::Task<> removeGroup(qint64 id);

private:
    common::HttpClientPtr m_client;
};

}  // namespace data
