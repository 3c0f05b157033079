#include "standin/mail_service.h"

#include <QDateTime>
#include <QRandomGenerator>

#include "jmap/hs256_token.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

std::optional<MailService::Peer> MailService::peerFromEnvironment() {
    const QString session = qEnvironmentVariable("QUORVEL_STANDIN_JMAP_SESSION");
    const QByteArray key = QByteArray::fromBase64(qgetenv("QUORVEL_STANDIN_JMAP_KEY"));
    if (session.isEmpty() || key.isEmpty()) return std::nullopt;
    return Peer{session, key};
}

MailService::MailService(QString sessionUrl) : m_sessionUrl(std::move(sessionUrl)), m_ownKey(32, Qt::Uninitialized) {
    for (char& c : m_ownKey) c = char(QRandomGenerator::global()->bounded(256));
}

void MailService::addMailbox(const QString& userEmail, QString address, QString displayName, QString status) {
    m_mailboxes.insert(userEmail.toLower(), {std::move(address), std::move(displayName), std::move(status)});
}

FakeReply MailService::handle(const QString& path, const RecordedRequest& request, const Caller& caller) {
    const QByteArray& m = request.method;
    if (m == "POST" && path == QLatin1String("mail/token/")) return token(request, caller);
    if (m == "GET" && path == QLatin1String("mail/own-mailboxes/")) {
        Json list = Json::array();
        const auto it = m_mailboxes.find(caller.email.toLower());
        if (it != m_mailboxes.end())
            list.push_back(Json{{"address", it->address}, {"display_name", it->displayName}, {"status", it->status}});
        return FakeReply::json(200, list);
    }
    if (m == "GET" && path == QLatin1String("mail/directory/")) {
        const QString search = request.query.queryItemValue(QStringLiteral("search")).trimmed();
        Json list = Json::array();
        for (const auto& [name, address] : caller.colleagues)
            if (search.isEmpty() || name.contains(search, Qt::CaseInsensitive) ||
                address.contains(search, Qt::CaseInsensitive))
                list.push_back(Json{{"name", name}, {"address", address}});
        return FakeReply::json(200, list);
    }
    return FakeReply::json(404, Json{{"detail", "Not found."}});
}

FakeReply MailService::token(const RecordedRequest& request, const Caller& caller) {
    Json body;
    try {
        body = request.json();
    } catch (const std::exception&) {
        return FakeReply::json(400, Json{{"detail", "The body is not JSON."}});
    }
    const auto it = m_mailboxes.find(caller.email.toLower());
    if (it == m_mailboxes.end())
        return FakeReply::json(403, Json{{"code", "no_mailbox"}, {"detail", "You have no mailbox."}});
    if (it->status != QLatin1String("active"))
        return FakeReply::json(403, Json{{"code", "mailbox_suspended"}, {"detail", "Your mailbox is suspended."}});
    const Json& asked = body.is_object() && body.contains("address") ? body["address"] : Json();
    if (asked.is_string() && QString::fromStdString(asked.get<std::string>()).compare(it->address, Qt::CaseInsensitive))
        return FakeReply::json(403, Json{{"code", "no_mailbox"}, {"detail", "That mailbox is not yours."}});
    const qint64 issued = QDateTime::currentSecsSinceEpoch() - m_backdate;
    m_backdate = 0;
    ++m_tokensIssued;
    return FakeReply::json(
        200, Json{{"access_token", jmap_peer::signHs256(key(), Json{{"sub", it->address}, {"iat", issued}})},
                  {"expires_in", 900},
                  {"jmap_session_url", m_peer ? m_peer->sessionUrl : m_sessionUrl}});
}

}  // namespace standin
