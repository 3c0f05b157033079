/*
 * Forwards a message id to the shared repository and returns its task unchanged, so a failure
 * reaches the caller inside the Result and is not handled here.
 */
#pragma once

#include "common/use_case.h"
#include "mail_domain/repositories/mail_repository.h"

namespace mail_domain {

// One whole message, given by its id.
class GetMailMessageUseCase : public common::UseCase<MailMessageEntity, QString> {
public:
    explicit GetMailMessageUseCase(std::shared_ptr<MailRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<MailMessageEntity>> call(QString id) override {
        return m_repository->getMessage(std::move(id));
    }

private:
    std::shared_ptr<MailRepository> m_repository;
};

}  // namespace mail_domain
