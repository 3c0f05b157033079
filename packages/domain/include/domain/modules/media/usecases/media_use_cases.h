#pragma once

#include "common/use_case.h"
#include "domain/modules/media/repositories/media_repository.h"

// A picture's two steps: the attachment made under a file name, then the
// file sent to its upload address.
namespace domain {

struct UploadFileParams {
    QString fileName;
};

struct LoadMediaParams {
    QString url;
    QString filePath;  // the local file to send
};

class UploadFileUseCase : public common::UseCase<AttachmentEntity, UploadFileParams>,
                          common::RepositoryHolder<MediaRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<AttachmentEntity>> call(UploadFileParams params) override {
        return m_repository->uploadPhoto(std::move(params.fileName));
    }
};

class LoadMediaUseCase : public common::UseCase<bool, LoadMediaParams>, common::RepositoryHolder<MediaRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<bool>> call(LoadMediaParams params) override {
        return m_repository->loadMedia(std::move(params.url), std::move(params.filePath));
    }
};

}  // namespace domain
