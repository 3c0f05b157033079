/*
 * Bundles folder, search text, filter and start position into one comparable value and unpacks it
 * for the repository, whose task is returned as it is.
 */
#pragma once

#include "common/use_case.h"
#include "mail_domain/repositories/mail_repository.h"

namespace mail_domain {

struct GetMailMessagesParams {
    QString folderId;
    QString query;
    MailFilter filter;
    int position = 0;

    bool operator==(const GetMailMessagesParams&) const = default;
};

// One page of a folder.
class GetMailMessagesUseCase : public common::UseCase<QList<MailMessageEntity>, GetMailMessagesParams> {
public:
    explicit GetMailMessagesUseCase(std::shared_ptr<MailRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<QList<MailMessageEntity>>> call(GetMailMessagesParams params) override {
        // The order differs from that of the fields. folderId and query are both QString, so
        // swapping them would still compile.
        return m_repository->getMessages(params.filter, params.folderId, params.position, params.query);
    }

private:
    std::shared_ptr<MailRepository> m_repository;
};

}  // namespace mail_domain
