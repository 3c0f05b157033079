/*
 * Sends JMAP requests to the mail server with a bearer token obtained from the core service, and
 * reads the replies into results by call id. A call or download first gets the session, which is
 * loaded on first need and then held, and goes on to send(), which takes one of a limited number
 * of slots, asks validToken() for a token on every attempt and retries some failures. Token,
 * expiry, running fetch and session are shared state that reset() drops. The generation counter
 * keeps work begun before a reset from storing its result afterwards.
 */
#include "mail_data/sources/jmap_client.h"
#include "mail_data/sources/jmap_field.h"

#include <qcoro/qcorotimer.h>

#include "common/logger.h"
#include "mail_data/sources/jmap_address.h"

namespace mail_data {

using common::HttpRequest;
using common::HttpResponse;
using common::Json;
namespace json = common::json;

namespace {

const QString kCapabilities[] = {QStringLiteral("urn:ietf:params:jmap:core"), JmapClient::kMailCapability,
                                 QStringLiteral("urn:ietf:params:jmap:submission")};

// The waits before the retries of an exchange the server found too many.
constexpr std::chrono::milliseconds kBusyWaits[] = {std::chrono::milliseconds(250), std::chrono::milliseconds(750),
                                                    std::chrono::milliseconds(2000)};

// A body that is not a string is searched as its dumped text, so send() finds the limit's name in
// whichever field the server put it.
QString bodyText(const common::HttpError& error) {
    const std::optional<Json> body = error.responseBody();
    if (!body) return {};
    if (body->is_string()) return QString::fromStdString(body->get<std::string>());
    return QString::fromStdString(body->dump());
}

std::optional<QString> textOf(const Json& object, const char* key) {
    const Json& value = jmapField(object, key);
    if (!value.is_string()) return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

void requireSafe(const QString& address, const char* what) {
    if (!JmapAddress::mayCarryToken(address))
        throw JmapException(QStringLiteral("unsafeAddress"),
                            QStringLiteral("The mail server's %1 is neither https nor http to this computer: %2")
                                .arg(QLatin1String(what), address));
}

// Gives the exchange's slot back however the exchange ends.
class Slot {
public:
    explicit Slot(std::function<void()> release) : m_release(std::move(release)) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() { m_release(); }

private:
    std::function<void()> m_release;
};

}  // namespace

// toString() builds m_what from the type and the description, so both members have to be declared
// before m_what in the class.
JmapException::JmapException(QString type, std::optional<QString> description)
    : m_type(std::move(type)), m_description(std::move(description)), m_what(toString().toStdString()) {}

QString JmapException::toString() const {
    QString text = QStringLiteral("JmapException(") + m_type;
    if (m_description) text += QStringLiteral(": ") + *m_description;
    return text + u')';
}

common::DateTime JmapClock::now() const { return common::DateTime::now(); }

QCoro::Task<> JmapClock::sleep(std::chrono::milliseconds duration) { co_await QCoro::sleepFor(duration); }

JmapClient::JmapClient(common::HttpClientPtr http, std::shared_ptr<MailCoreSource> core,
                       std::shared_ptr<JmapClock> clock)
    : m_http(std::move(http)), m_core(std::move(core)), m_clock(std::move(clock)) {}

// Calls already under way carry on with what they hold; raising the generation makes them skip
// storing it. The slots and the waiting queue stay, as running exchanges still give theirs back.
void JmapClient::reset() {
    m_token.reset();
    m_expiry.reset();
    m_pendingFetch.reset();
    m_session.reset();
    ++m_generation;
}

QCoro::Task<MailTokenDto> JmapClient::validToken(bool renew) {
    // Keeps the client alive while this coroutine is suspended, even if its owner lets go of it
    // meanwhile.
    auto self = shared_from_this();
    // Copies: QCoro moves a returned member out of its object.
    if (!renew && m_token && m_expiry && m_clock->now().isBefore(*m_expiry)) co_return MailTokenDto(*m_token);
    if (m_pendingFetch) {
        // Everyone waits for the one fetch that runs, a forced renewal too.
        const std::shared_ptr<PendingFetch> pending = m_pendingFetch;
        co_await pending->done.future();
        if (pending->error) std::rethrow_exception(pending->error);
        co_return MailTokenDto(*pending->token);
    }
    MailTokenDto token = co_await fetchToken();
    co_return token;
}

QCoro::Task<MailTokenDto> JmapClient::fetchToken() {
    auto self = shared_from_this();
    // The outcome lives in a shared object, so waiters can read it after m_pendingFetch has been
    // cleared or replaced. Token or error must be filled in before done completes, because that is
    // what the waiters read next.
    const auto pending = std::make_shared<PendingFetch>();
    m_pendingFetch = pending;
    const quint64 generation = m_generation;
    try {
        MailTokenDto fetched = co_await m_core->token(m_mailboxAddress);
        pending->token = std::move(fetched);
    } catch (...) {
        pending->error = std::current_exception();
    }
    // A reset meanwhile has dropped this fetch: its token is handed to its
    // callers but not kept.
    const bool current = generation == m_generation;
    if (current) m_pendingFetch.reset();
    pending->done.complete();
    if (pending->error) std::rethrow_exception(pending->error);
    if (current) {
        m_token = *pending->token;
        // A lifetime of 900 seconds sets the expiry 840 seconds ahead. With 60 or less the expiry
        // is not after now, so validToken() fetches each time.
        m_expiry = m_clock->now().addSeconds(qint64(pending->token->expiresIn.count()) - 60);
    }
    co_return MailTokenDto(*pending->token);
}

// Only a session that loaded fully is kept; a failure leaves m_session empty and the next caller
// loads again.
QCoro::Task<JmapSession> JmapClient::session() {
    auto self = shared_from_this();
    if (m_session) co_return JmapSession(*m_session);
    const quint64 generation = m_generation;
    JmapSession loaded = co_await loadSession();
    if (generation == m_generation) m_session = loaded;
    co_return loaded;
}

QCoro::Task<JmapSession> JmapClient::loadSession() {
    auto self = shared_from_this();
    // This token is needed for the session address it carries. send() asks for one again and gets
    // the stored one unless it has run out.
    const MailTokenDto token = co_await validToken();
    const QString sessionUrl = token.jmapSessionUrl;
    requireSafe(sessionUrl, "session address");
    const HttpResponse reply = co_await send([this, sessionUrl](const QString& access) {
        return m_http->fetch(bearerRequest(QStringLiteral("GET"), sessionUrl, access));
    });
    const Json document = reply.data.is_null() ? Json::object() : reply.data;
    if (!document.is_object()) throw JmapMalformedReply(QStringLiteral("The JMAP session document is not an object"));
    const std::optional<QString> accountId =
        textOf(jmapField(document, "primaryAccounts"), "urn:ietf:params:jmap:mail");
    if (!accountId) throw JmapException(QStringLiteral("noMailbox"), QStringLiteral("The session has no mail account"));
    JmapSession session;
    // A relative API address counts from the session address. It is checked before the session can
    // be stored, while the download address is checked in download() once its template is filled.
    session.apiUrl = JmapAddress::resolve(json::requireString(document, "apiUrl"), sessionUrl);
    requireSafe(session.apiUrl, "API address");
    const QString downloadTemplate = json::optString(document, "downloadUrl").value_or(QString());
    if (!downloadTemplate.isEmpty()) session.downloadUrl = JmapAddress::resolve(downloadTemplate, sessionUrl);
    session.accountId = *accountId;
    co_return session;
}

QCoro::Task<JmapResults> JmapClient::call(Json methodCalls, QStringList extraCapabilities) {
    auto self = shared_from_this();
    // The session is awaited before send() takes a slot. Loading it is an exchange of its own, so
    // asking from inside one could leave all slots waiting for another.
    const JmapSession current = co_await session();
    QStringList capabilities(std::begin(kCapabilities), std::end(kCapabilities));
    for (const QString& name : extraCapabilities)
        if (!capabilities.contains(name)) capabilities.append(name);
    Json body = Json::object();
    body["using"] = capabilities;
    body["methodCalls"] = std::move(methodCalls);
    const QString apiUrl = current.apiUrl;
    const HttpResponse reply = co_await send([this, apiUrl, body](const QString& access) {
        HttpRequest request = bearerRequest(QStringLiteral("POST"), apiUrl, access);
        request.body = body;
        return m_http->fetch(std::move(request));
    });
    co_return readMethodResponses(reply.data);
}

QCoro::Task<QByteArray> JmapClient::download(QString blobId, QString name, QString type) {
    auto self = shared_from_this();
    const JmapSession current = co_await session();
    if (current.downloadUrl.isEmpty())
        throw JmapException(QStringLiteral("unsafeAddress"), QStringLiteral("The session has no download address"));
    const QString address = downloadAddress(current.downloadUrl, current.accountId, blobId, name, type);
    requireSafe(address, "download address");
    const HttpResponse reply = co_await send([this, address](const QString& access) {
        HttpRequest request = bearerRequest(QStringLiteral("GET"), address, access);
        request.responseType = common::ResponseType::Bytes;
        return m_http->fetch(std::move(request));
    });
    co_return reply.rawBody;
}

QString JmapClient::downloadAddress(const QString& downloadTemplate, const QString& accountId, const QString& blobId,
                                    const QString& name, const QString& type) {
    QString address = downloadTemplate;
    // Encoded values contain no braces, so a blob id that reads {name} goes in as %7Bname%7D and
    // the later replacement leaves it alone.
    address.replace(QLatin1String("{accountId}"), JmapAddress::encodeComponent(accountId));
    address.replace(QLatin1String("{blobId}"), JmapAddress::encodeComponent(blobId));
    address.replace(QLatin1String("{name}"), JmapAddress::encodeComponent(name));
    address.replace(QLatin1String("{type}"), JmapAddress::encodeComponent(type));
    return address;
}

JmapResults JmapClient::readMethodResponses(const Json& reply) {
    JmapResults results;
    if (reply.is_null()) return results;
    if (!reply.is_object()) throw JmapMalformedReply(QStringLiteral("The JMAP reply is not an object"));
    const Json& responses = jmapField(reply, "methodResponses");
    if (responses.is_null()) return results;
    if (!responses.is_array()) throw JmapMalformedReply(QStringLiteral("\"methodResponses\" is not a list"));
    for (const Json& response : responses) {
        if (!response.is_array() || response.size() < 3) continue;
        if (response.size() > 3 || !response[0].is_string() || !response[1].is_object() || !response[2].is_string())
            throw JmapMalformedReply(QStringLiteral("A method response is malformed"));
        const Json& arguments = response[1];
        // One error discards the results read so far, since the exception leaves before they are
        // returned.
        if (response[0] == "error")
            throw JmapException(textOf(arguments, "type").value_or(QStringLiteral("serverFail")),
                                textOf(arguments, "description"));
        // The method name is dropped, so a caller putting several calls in one batch needs a
        // distinct id for each.
        results.insert(QString::fromStdString(response[2].get<std::string>()), arguments);
    }
    return results;
}

// Calls request once per attempt with the current token, so it must build a fresh HttpRequest each
// time. The slot is kept through renewals and waits. The token fetch goes through m_core and takes
// no slot; if it did, full slots could block each other.
QCoro::Task<HttpResponse> JmapClient::send(Request request) {
    auto self = shared_from_this();
    co_await acquire();
    // Declared after self, so it is destroyed first and release() still finds a live client.
    const Slot slot([this] { release(); });
    int attempt = 0;
    bool renewed = false;
    for (;;) {
        const MailTokenDto token = co_await validToken();
        std::optional<common::HttpError> failure;
        try {
            HttpResponse reply = co_await request(token.accessToken);
            co_return reply;
        } catch (const common::HttpException& e) {
            // A catch block may not contain co_await, so the error is carried out and handled
            // below.
            failure = e.error();
        }
        const int status = failure->statusCode();
        if (status == 401 && !renewed) {
            co_await validToken(true);
            renewed = true;
            ++attempt;
            continue;
        }
        // The attempt count is shared with the 401 renewal and indexes kBusyWaits. Three busy
        // answers wait 250, 750 and 2000 ms and a fourth fails; after a 401 the waits start at 750
        // ms.
        if (status == 400 && attempt < 3 && bodyText(*failure).contains(QLatin1String("maxConcurrentRequests"))) {
            common::consoleLog(QStringLiteral("JMAP: too many requests at once, retrying"));
            co_await m_clock->sleep(kBusyWaits[attempt]);
            ++attempt;
            continue;
        }
        throw common::HttpException(std::move(*failure));
    }
}

QCoro::Task<> JmapClient::acquire() {
    if (m_inFlight < kMaxInFlight) {
        ++m_inFlight;
        co_return;
    }
    common::Completer<> turn;
    m_waiters.push_back(turn);
    co_await turn.future();
}

void JmapClient::release() {
    // The count goes down only when nobody waits. Otherwise it stays at the limit, so a newcomer
    // in acquire() cannot overtake the waiter about to resume.
    if (m_waiters.empty()) {
        --m_inFlight;
        return;
    }
    // The slot passes to the first waiter; the count stays.
    common::Completer<> next = m_waiters.front();
    m_waiters.pop_front();
    next.complete();
}

HttpRequest JmapClient::bearerRequest(QString method, QString address, const QString& accessToken) const {
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(address);
    request.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + accessToken);
    return request;
}

}  // namespace mail_data
