#pragma once

#include "common/use_case.h"
#include "mail_domain/repositories/mail_repository.h"

namespace mail_domain {

struct SendMailParams {
    QList<MailAddressEntity> to;
    QList<MailAddressEntity> cc;
    QString subject;
    QString body;
    // Blind copies: they receive the message without being named in it.
    QList<MailAddressEntity> bcc;
    // The id of the answered message: the new one joins its thread.
    std::optional<QString> inReplyTo;

    bool operator==(const SendMailParams&) const = default;
};

// Sends a plain-text message.
class SendMailUseCase : public common::UseCase<MailMessageEntity, SendMailParams> {
public:
    explicit SendMailUseCase(std::shared_ptr<MailRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<MailMessageEntity>> call(SendMailParams params) override {
        return m_repository->send(params.body, params.cc, params.subject, params.to, params.bcc, params.inReplyTo);
    }

private:
    std::shared_ptr<MailRepository> m_repository;
};

}  // namespace mail_domain
