#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "data/modules/media/dto/attachment_api_dto.h"

namespace data {

// The relationship service's attachments, on "relationship_dio".
class MediaApiService {
public:
    explicit MediaApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    const common::HttpClientPtr& client() const { return m_client; }

    // POST "attachments/".
    QCoro::Task<AttachmentApiDto> uploadFile(common::Json body);

private:
    common::HttpClientPtr m_client;
};

// Uploads to a pre-signed address, on "media_dio": no authorisation, no
// application token.
class UnAuthMediaApiService {
public:
    explicit UnAuthMediaApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    const common::HttpClientPtr& client() const { return m_client; }

    // PUT the file, streamed from disk, to the full address `url` with
    // "Content-Type" and, when given, "Content-Length". The answer is not read.
    QCoro::Task<> updateAttachment(QString url, QString contentType, std::optional<qint64> contentLength,
                                   common::FileBody body);

private:
    common::HttpClientPtr m_client;
};

}  // namespace data
