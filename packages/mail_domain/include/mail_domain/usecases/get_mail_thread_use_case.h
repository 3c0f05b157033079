#pragma once

#include "common/use_case.h"
#include "mail_domain/repositories/mail_repository.h"

namespace mail_domain {

// The whole messages of a thread, given by its id.
class GetMailThreadUseCase : public common::UseCase<QList<MailMessageEntity>, QString> {
public:
    explicit GetMailThreadUseCase(std::shared_ptr<MailRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<QList<MailMessageEntity>>> call(QString threadId) override {
        return m_repository->getThread(std::move(threadId));
    }

private:
    std::shared_ptr<MailRepository> m_repository;
};

}  // namespace mail_domain
