#pragma once

#include <memory>

#include "data/modules/media/api/media_api_service.h"
#include "domain/modules/media/repositories/media_repository.h"

namespace data {

class MediaRepositoryImpl : public domain::MediaRepository {
public:
    MediaRepositoryImpl(std::shared_ptr<MediaApiService> api, std::shared_ptr<UnAuthMediaApiService> unAuthApi)
        : m_api(std::move(api)), m_unAuthApi(std::move(unAuthApi)) {}

    // Makes the attachment {"file_name": fileName}; logs "uploadPhoto error "
    // on a failure.
    QCoro::Task<common::Result<domain::AttachmentEntity>> uploadPhoto(QString fileName) override;
    // Streams the file to `url`, which must be an http or https address
    // (anything else fails before the file is opened); logs "getPhoto error "
    // on a failure.
    QCoro::Task<common::Result<bool>> loadMedia(QString url, QString filePath) override;

private:
    std::shared_ptr<MediaApiService> m_api;
    std::shared_ptr<UnAuthMediaApiService> m_unAuthApi;
};

}  // namespace data
