#pragma once

#include "common/use_case.h"
#include "mail_domain/repositories/mail_repository.h"

namespace mail_domain {

struct UpdateMailMessageParams {
    QString id;
    std::optional<bool> isRead;
    std::optional<bool> isStarred;
    std::optional<QString> folderId;  // the folder to move the message into

    bool operator==(const UpdateMailMessageParams&) const = default;
};

// Moves, marks read or stars one message (with its conversation).
class UpdateMailMessageUseCase : public common::UseCase<MailMessageEntity, UpdateMailMessageParams> {
public:
    explicit UpdateMailMessageUseCase(std::shared_ptr<MailRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<MailMessageEntity>> call(UpdateMailMessageParams params) override {
        return m_repository->updateMessage(params.id, params.folderId, params.isRead, params.isStarred);
    }

private:
    std::shared_ptr<MailRepository> m_repository;
};

}  // namespace mail_domain
