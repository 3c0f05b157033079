/*
 * Asks the core service for mail tokens, the directory and the user's own mailboxes, and turns the
 * JSON replies into DTOs. Each method makes one request through m_client and lets its exceptions
 * pass to the caller. Lists go through objectsOf(), while the token reply is handed to
 * MailTokenDto::fromJson() whole.
 */
#include "mail_data/sources/mail_core_source.h"

namespace mail_data {

using common::Json;

namespace {
// One record per element of the reply list that is an object; an empty reply
// is an empty list.
template <class Dto>
QList<Dto> objectsOf(const Json& reply) {
    QList<Dto> out;
    if (!reply.is_array()) return out;
    for (const Json& item : reply)
        if (item.is_object()) out.append(Dto::fromJson(item));
    return out;
}
}  // namespace

QCoro::Task<MailTokenDto> MailCoreSource::token(std::optional<QString> address) {
    Json body = Json::object();
    // Without an address the body is an empty object, not one with a null address.
    if (address) body["address"] = address->toStdString();
    const common::HttpResponse reply = co_await m_client->post(QStringLiteral("mail/token/"), body);
    co_return MailTokenDto::fromJson(reply.data);
}

QCoro::Task<QList<MailDirectoryEntryDto>> MailCoreSource::directory(QString search) {
    const common::HttpResponse reply =
        co_await m_client->get(QStringLiteral("mail/directory/"), {{QStringLiteral("search"), search}});
    co_return objectsOf<MailDirectoryEntryDto>(reply.data);
}

QCoro::Task<QList<OwnMailboxDto>> MailCoreSource::ownMailboxes() {
    const common::HttpResponse reply = co_await m_client->get(QStringLiteral("mail/own-mailboxes/"));
    co_return objectsOf<OwnMailboxDto>(reply.data);
}

}  // namespace mail_data
