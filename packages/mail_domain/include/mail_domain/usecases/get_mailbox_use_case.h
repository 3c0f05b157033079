#pragma once

#include "common/use_case.h"
#include "mail_domain/repositories/mail_repository.h"

namespace mail_domain {

// The user's own mailbox with its folders and tags.
class GetMailboxUseCase : public common::UseCaseNoParams<MailboxEntity> {
public:
    explicit GetMailboxUseCase(std::shared_ptr<MailRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<MailboxEntity>> call() override { return m_repository->getMailbox(); }

private:
    std::shared_ptr<MailRepository> m_repository;
};

}  // namespace mail_domain
