#pragma once

#include "common/failure.h"
#include "mail_domain/entities/mailbox_entity.h"

namespace mail_domain {

// A ServerFailure that says why mail cannot be used: its error object is the
// access error's name ("noMailbox", …), its status the reply's (403 when the
// repository found it out itself).
class MailAccessFailure : public common::ServerFailure {
public:
    MailAccessFailure(MailAccessError error, int statusCode)
        : common::ServerFailure(common::Json(mailAccessErrorName(error).toStdString()), statusCode), m_error(error) {}

    MailAccessError accessError() const { return m_error; }

    QString kindName() const override { return QStringLiteral("MailAccessFailure"); }
    bool equals(const common::Failure& other) const override {
        const auto* o = other.as<MailAccessFailure>();
        return o && o->m_error == m_error && o->statusCode() == statusCode();
    }

private:
    MailAccessError m_error;
};

// The access error a failure carries; none for any other failure.
std::optional<MailAccessError> mailAccessErrorOf(const common::FailurePtr& failure);

}  // namespace mail_domain
