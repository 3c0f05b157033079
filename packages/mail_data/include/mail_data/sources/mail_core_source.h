#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "mail_data/dto/mail_core_dtos.h"

namespace mail_data {

// The core service's mail routes, on the "mailCoreDio" client. Errors reach
// the caller as the HTTP client's errors.
class MailCoreSource {
public:
    explicit MailCoreSource(common::HttpClientPtr client) : m_client(std::move(client)) {}
    virtual ~MailCoreSource() = default;

    // POST "mail/token/" with {"address": …} when an address is given, else {}.
    virtual QCoro::Task<MailTokenDto> token(std::optional<QString> address);
    // GET "mail/directory/?search=…": the entries that are objects.
    virtual QCoro::Task<QList<MailDirectoryEntryDto>> directory(QString search);
    // GET "mail/own-mailboxes/": the entries that are objects.
    virtual QCoro::Task<QList<OwnMailboxDto>> ownMailboxes();

private:
    common::HttpClientPtr m_client;
};

}  // namespace mail_data
