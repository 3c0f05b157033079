#include "data/modules/media/api/media_api_service.h"

namespace data {

QCoro::Task<AttachmentApiDto> MediaApiService::uploadFile(common::Json body) {
    auto response = co_await m_client->post(QStringLiteral("attachments/"), std::move(body));
    co_return AttachmentApiDto::fromJson(response.data);
}

QCoro::Task<> UnAuthMediaApiService::updateAttachment(QString url, QString contentType,
                                                      std::optional<qint64> contentLength, common::FileBody body) {
    common::HttpRequest put;
    put.method = QStringLiteral("PUT");
    put.path = std::move(url);
    put.headers.set(QStringLiteral("Content-Type"), contentType);
    if (contentLength) put.headers.set(QStringLiteral("Content-Length"), QString::number(*contentLength));
    put.body = std::move(body);
    co_await m_client->fetch(std::move(put));
}

}  // namespace data
