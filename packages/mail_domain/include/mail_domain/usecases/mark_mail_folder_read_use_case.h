#pragma once

#include "common/use_case.h"
#include "mail_domain/repositories/mail_repository.h"

namespace mail_domain {

// Marks every message of a folder (given by its id) read.
class MarkMailFolderReadUseCase : public common::UseCase<common::Unit, QString> {
public:
    explicit MarkMailFolderReadUseCase(std::shared_ptr<MailRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(QString folderId) override {
        return m_repository->markFolderRead(std::move(folderId));
    }

private:
    std::shared_ptr<MailRepository> m_repository;
};

}  // namespace mail_domain
