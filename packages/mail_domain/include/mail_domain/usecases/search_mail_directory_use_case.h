#pragma once

#include "common/use_case.h"
#include "mail_domain/repositories/mail_repository.h"

namespace mail_domain {

// Recipients of the workspace directory that match a search text.
class SearchMailDirectoryUseCase : public common::UseCase<QList<MailAddressEntity>, QString> {
public:
    explicit SearchMailDirectoryUseCase(std::shared_ptr<MailRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<QList<MailAddressEntity>>> call(QString text) override {
        return m_repository->searchDirectory(std::move(text));
    }

private:
    std::shared_ptr<MailRepository> m_repository;
};

}  // namespace mail_domain
