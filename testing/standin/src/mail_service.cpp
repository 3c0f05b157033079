/*
 * Plays the server side of mail: a token endpoint, mailbox and colleague lists, and a JMAP
 * endpoint with pictures and downloads. Data starts in addMailbox(), which fills two maps: one
 * from the user's email to the mailbox, one from the mail address to its MailJmap account.
 * handle() serves the caller by email and issues a token; jmap() then checks that token and uses
 * its subject to find the account. Faults and back-dating set through inject() or command() wait
 * in counters and fields until a later request uses them up.
 */
#include "standin/mail_service.h"

#include <utility>

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QUrl>

#include "jmap/hs256_token.h"
#include "standin/request_fields.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

std::optional<MailService::Peer> MailService::peerFromEnvironment() {
    const QString session = qEnvironmentVariable("QUORVEL_STANDIN_JMAP_SESSION");
    // Both variables have to hold something: a session URL without a key, or a key that decodes to
    // nothing, gives no peer at all.
    const QByteArray key = QByteArray::fromBase64(qgetenv("QUORVEL_STANDIN_JMAP_KEY"));
    if (session.isEmpty() || key.isEmpty()) return std::nullopt;
    return Peer{session, key};
}

// An unset or non-numeric variable reads as 0, which addMailbox() takes as no bulk mail.
int MailService::bulkMailFromEnvironment() { return qEnvironmentVariableIntValue("QUORVEL_STANDIN_MAIL_BULK"); }

// The key is random for each instance, so a token signed by an earlier run does not verify here.
// The array starts uninitialized, and the loop has to overwrite all 32 bytes.
MailService::MailService(QString sessionUrl) : m_sessionUrl(std::move(sessionUrl)), m_ownKey(32, Qt::Uninitialized) {
    for (char& c : m_ownKey) c = char(QRandomGenerator::global()->bounded(256));
}

void MailService::addMailbox(const QString& userEmail, QString address, QString displayName, QString status,
                             bool sample) {
    auto jmap = std::make_unique<MailJmap>(address, displayName);
    if (sample) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QString pictures = m_sessionUrl;
        // The session URL must end in "session". Cutting those 7 characters and adding "pictures/"
        // turns ".../session" into ".../pictures/", the prefix jmap() answers without a token.
        pictures.chop(QStringLiteral("session").size());
        jmap->addSampleData(now, pictures + QStringLiteral("pictures/"));
        if (const int bulk = bulkMailFromEnvironment(); bulk > 0) jmap->addBulkMail(bulk, now);
    }
    // This has to come before the insert below, which moves address away. Keys are lower-cased
    // here and in account(), so lookups ignore case.
    m_accounts[address.toLower()] = std::move(jmap);
    m_mailboxes.insert(userEmail.toLower(), {std::move(address), std::move(displayName), std::move(status)});
}

// Returns a pointer the map still owns, or null for an unknown address; jmap() turns null into a
// 401.
MailJmap* MailService::account(const QString& address) {
    const auto it = m_accounts.find(address.toLower());
    return it == m_accounts.end() ? nullptr : it->second.get();
}

// Refusals with 401 are counted here because jmap() issues them before any account sees the
// request. Other faults go to every account present now, each with the full count; an account
// added later does not get them.
void MailService::inject(MailJmap::Fault fault, int count, const QString& detail) {
    if (fault == MailJmap::Fault::unauthorized) {
        m_unauthorized += count;
        return;
    }
    for (auto& [address, jmap] : m_accounts) jmap->inject(fault, count, detail);
}

FakeReply MailService::jmap(const QString& path, const RecordedRequest& request) {
    // Pictures are served and counted ahead of the token check, so a plain image fetch without an
    // Authorization header works. mid(9) drops "pictures/".
    if (request.method == "GET" && path.startsWith(QLatin1String("pictures/"))) {
        ++m_pictureRequests;
        return picture(path.mid(9));
    }
    // Only this service's own tokens, of at most 900 s, for an account it has.
    const QByteArray header = request.header("Authorization").value_or(QByteArray());
    const auto payload = header.startsWith("Bearer ")
                             ? jmap_peer::verifyHs256(m_ownKey, QString::fromLatin1(header.mid(7)))
                             : std::nullopt;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // -1 marks a token that did not verify or whose iat is no number; the check below refuses it.
    const qint64 issued = payload && (*payload)["iat"].is_number() ? (*payload)["iat"].get<qint64>() : -1;
    MailJmap* account = payload && (*payload)["sub"].is_string()
                            ? this->account(QString::fromStdString((*payload)["sub"].get<std::string>()))
                            : nullptr;
    // With now at 10000, an iat from 9100 to 10060 passes: 900 s of age and 60 s of clock lead are
    // still accepted, 9099 and 10061 are not.
    if (!account || issued < 0 || now - issued > 900 || issued - now > 60) return FakeReply::empty(401);
    // Only a request with a good token uses up a planned refusal, so requests that fail the check
    // above leave the count as it is.
    if (m_unauthorized > 0) {
        --m_unauthorized;
        return FakeReply::empty(401);
    }
    if (request.method == "GET" && path == QLatin1String("session"))
        return FakeReply::json(200, account->session(m_mailAccount));
    if (request.method == "POST" && path == QLatin1String("api/")) {
        Json body;
        // A body that does not parse is answered here with the JMAP notJSON problem and never
        // reaches the account.
        try {
            body = request.json();
        } catch (const std::exception&) {
            return FakeReply::json(400, Json{{"type", "urn:ietf:params:jmap:error:notJSON"}, {"status", 400}});
        }
        return account->api(body);
    }
    // The path is split before decoding, so an id containing %2F stays one part. The four parts
    // are "download", account id, blob id and a last one that is not looked at. The account id
    // must be that of the token's account, otherwise the reply is 404.
    const QStringList parts = path.split(u'/');
    if (request.method == "GET" && parts.size() == 4 && parts[0] == QLatin1String("download") &&
        QUrl::fromPercentEncoding(parts[1].toUtf8()) == account->accountId())
        return account->download(QUrl::fromPercentEncoding(parts[2].toUtf8()), request.query.queryItemValue("accept"));
    return FakeReply::json(404, Json{{"type", "about:blank"}, {"title", "Not found"}});
}

FakeReply MailService::picture(const QString& name) {
    FakeReply reply;
    if (name == QLatin1String("spring.png")) {
        QImage image(560, 180, QImage::Format_RGB32);
        image.fill(QColor(0x3B, 0x82, 0x6E));
        QPainter painter(&image);
        painter.fillRect(QRect(0, 120, 560, 60), QColor(0xF2, 0xC9, 0x4C));
        // Painting has to end before the image is saved. The yellow band covers rows 120 to 179,
        // the bottom third of the picture.
        painter.end();
        QBuffer buffer(&reply.body);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        reply.contentType = "image/png";
        return reply;
    }
    if (name == QLatin1String("badge.svg")) {
        reply.body =
            "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'>"
            "<circle cx='24' cy='24' r='22' fill='#F2C94C'/><path d='M14 25l7 7 13-15' stroke='#1F2937' "
            "stroke-width='4' fill='none'/></svg>";
        reply.contentType = "image/svg+xml";
        return reply;
    }
    return FakeReply::empty(404);
}

// Reads the command from the second word and its argument from the third; value() gives an empty
// string for a missing word, so short input ends in the help text.
QString MailService::command(const QStringList& words) {
    const QString what = words.value(1);
    if (what == QLatin1String("pictures")) return QStringLiteral("%1 picture requests so far").arg(m_pictureRequests);
    // Missing, non-numeric and negative counts all become 1: "busy 3" gives 3, "busy" and "busy x"
    // give 1.
    const int count = std::max(1, words.value(2).toInt());
    if (what == QLatin1String("401")) {
        inject(MailJmap::Fault::unauthorized);
        return QStringLiteral("the next JMAP request is refused with 401");
    }
    if (what == QLatin1String("busy")) {
        inject(MailJmap::Fault::tooManyRequests, count);
        return QStringLiteral("the next %1 JMAP requests get 400 maxConcurrentRequests").arg(count);
    }
    if (what == QLatin1String("error")) {
        inject(MailJmap::Fault::methodError, 1, words.value(2, QStringLiteral("serverFail")));
        return QStringLiteral("the next JMAP request gets a method error");
    }
    if (what == QLatin1String("malformed")) {
        inject(MailJmap::Fault::malformed);
        return QStringLiteral("the next JMAP reply is malformed");
    }
    if (what == QLatin1String("noaccount")) {
        // The argument is about the fault, not the account: "noaccount off" brings the mail
        // account back, and anything else, even no argument, takes it away.
        setMailAccount(words.value(2) == QLatin1String("off"));
        return m_mailAccount ? QStringLiteral("the session has its mail account again")
                             : QStringLiteral("the session has no mail account");
    }
    if (what == QLatin1String("backdate")) {
        // The default of 3600 s is well past the 900 s jmap() accepts. An argument that is not a
        // number counts as 0.
        backdateNextToken(words.size() > 2 ? words.value(2).toLongLong() : 3600);
        return QStringLiteral("the next mail token is back-dated");
    }
    return QStringLiteral(
        "mail commands: 401, busy [N], error [TYPE], malformed, noaccount on|off, backdate [SECONDS], pictures");
}

FakeReply MailService::handle(const QString& path, const RecordedRequest& request, const Caller& caller) {
    const QByteArray& m = request.method;
    if (m == "POST" && path == QLatin1String("mail/token/")) return token(request, caller);
    if (m == "GET" && path == QLatin1String("mail/own-mailboxes/")) {
        Json list = Json::array();
        // A caller without a mailbox gets an empty list with status 200; only token() treats that
        // as an error.
        const auto it = m_mailboxes.find(caller.email.toLower());
        if (it != m_mailboxes.end())
            list.push_back(Json{{"address", it->address}, {"display_name", it->displayName}, {"status", it->status}});
        return FakeReply::json(200, list);
    }
    if (m == "GET" && path == QLatin1String("mail/directory/")) {
        const QString search = RequestFields::query(request, "search").trimmed();
        Json list = Json::array();
        for (const auto& [name, address] : caller.colleagues)
            if (search.isEmpty() || name.contains(search, Qt::CaseInsensitive) ||
                address.contains(search, Qt::CaseInsensitive))
                list.push_back(Json{{"name", name}, {"address", address}});
        return FakeReply::json(200, list);
    }
    return FakeReply::json(404, Json{{"detail", "Not found."}});
}

// Checks run from mailbox to status to address, so a suspended user gets mailbox_suspended even
// when asking for another address. Leaving the address out is fine and means the caller's own
// mailbox.
FakeReply MailService::token(const RecordedRequest& request, const Caller& caller) {
    const RequestFields body(request);
    const auto it = m_mailboxes.find(caller.email.toLower());
    if (it == m_mailboxes.end())
        return FakeReply::json(403, Json{{"code", "no_mailbox"}, {"detail", "You have no mailbox."}});
    if (it->status != QLatin1String("active"))
        return FakeReply::json(403, Json{{"code", "mailbox_suspended"}, {"detail", "Your mailbox is suspended."}});
    if (const auto asked = body.text("address"); asked && asked->compare(it->address, Qt::CaseInsensitive))
        return FakeReply::json(403, Json{{"code", "no_mailbox"}, {"detail", "That mailbox is not yours."}});
    // Taking the value also resets it, so back-dating affects one token. It happens after the
    // checks, so a refused request does not use it up.
    const qint64 age = std::exchange(m_backdate, 0);
    ++m_tokensIssued;
    return FakeReply::json(
        200, Json{{"access_token", jmap_peer::signHs256(key(), jmap_peer::mailTokenClaims(it->address, age))},
                  {"expires_in", 900},
                  {"jmap_session_url", m_peer ? m_peer->sessionUrl : m_sessionUrl}});
}

}  // namespace standin
