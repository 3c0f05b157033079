#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "data/modules/tags/dto/tag_api_dto.h"

namespace data {

// The user's tags on "relationship_dio".
class TagApiService {
public:
    explicit TagApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    const common::HttpClientPtr& client() const { return m_client; }

    QCoro::Task<ResponseTagApiDto> getTags(QList<QPair<QString, QString>> query);
    QCoro::Task<TagApiDto> addTag(common::Json body);
    QCoro::Task<TagApiDto> editTag(qint64 id, common::Json body);
    // The answer's body, if any, is not read.
    QCoro::Task<> removeTag(qint64 id);

private:
    common::HttpClientPtr m_client;
};

}  // namespace data
