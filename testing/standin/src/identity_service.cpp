/*
 * Answers sign-in, session and profile requests from lists and maps held in memory, in place of an
 * account server. A request enters through handle, which tries the open routes first and then asks
 * for a bearer token before the rest. The sign-in paths by password, e-mail code or link, and QR
 * approval all end in issueTokens, which records a device session and hands out an access and a
 * refresh token tied to it by session id. Text that would go out by e-mail, and QR events, go to
 * the print callback. Organisations and users have to be added before a request can find them, and
 * the order in which they are added matters.
 */
#include "standin/identity_service.h"

#include <algorithm>

#include <QDateTime>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include "standin/request_fields.h"
#include "wire_values.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

// The applications of an organisation as the profile lists them, each with
// the token its service checks (a service of a new application adds its line
// here): the first organisation has every one, the others those marked
// `everyOrganization`.
struct Application {
    const char* type;  // the application token's type and its service's "instance_type"
    const char* name;
    bool everyOrganization;
};
// The position in this table is part of the application id built in profile, so a row inserted in
// the middle shifts the ids of the rows after it. Adding at the end keeps existing ids.
const Application kApplications[] = {
    {"tms", "Tasks", true},     {"crm", "CRM", false}, {"chat", "Chat", true},
    {"squad", "Agents", false}, {"hrm", "HRM", false}, {"networking", "Networking", false},
};

// Wraps the text in a "detail" object. Errors about one password field are built by hand instead,
// because they use the field's name as the key.
FakeReply fail(int status, const QString& detail) {
    return FakeReply::json(status, Json{{"detail", detail.toStdString()}});
}

// A random UUID with its four hyphens removed, which leaves 32 hexadecimal digits.
QString randomToken() { return QUuid::createUuid().toString(QUuid::WithoutBraces).remove(u'-'); }

// Draws from 0 to 999999 and pads on the left with zeros, so 42 becomes "000042" and the code has
// six characters whatever the number.
QString sixDigits() {
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

// UTC with milliseconds, kept as text because these times are only stored and sent back in JSON.
QString now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

QString masked(const QString& email) {
    const qsizetype at = email.indexOf(u'@');
    if (at <= 0) return email;
    return email.left(1) + QStringLiteral("***") + email.mid(at);
}

// Converts to UTF-8 for the JSON library. A null QString becomes an empty string here, not a JSON
// null, so fields that must be null are written as nullptr by the callers.
Json json(const QString& s) { return s.toStdString(); }

}  // namespace

// The callback is invoked without a check, so it has to be callable for as long as the service
// handles requests.
IdentityService::IdentityService(Print print) : m_print(std::move(print)) {}

// The first organisation added is the one that profile gives the full application list, so the
// order of these calls changes the replies.
void IdentityService::addOrganization(Organization organization) { m_organizations.append(std::move(organization)); }

// Lookups stop at the first match, so of two users with the same e-mail or id only the one added
// first is found by them. The first id in the user's organisation list is the fallback in
// approveQr.
void IdentityService::addUser(User user) { m_users.append(std::move(user)); }

// The comparison is exact and case-sensitive, unlike the one for e-mail addresses. The result is a
// copy, so changing it does not change the service.
std::optional<Organization> IdentityService::organization(const QString& domainName) const {
    for (const auto& o : m_organizations)
        if (o.domainName == domainName) return o;
    return std::nullopt;
}

// The map is filled under the lower-case address, so the lookup must lower it too. It holds the
// newest code for the address and keeps it after the code has been used.
std::optional<QString> IdentityService::lastOtpCode(const QString& email) const {
    const auto it = m_lastCodes.find(email.toLower());
    if (it == m_lastCodes.end()) return std::nullopt;
    return *it;
}

// Works like lastOtpCode: keyed by the lower-case address, newest token only, and still present
// after the reset has been done.
std::optional<QString> IdentityService::lastPasswordResetToken(const QString& email) const {
    const auto it = m_lastResetTokens.find(email.toLower());
    if (it == m_lastResetTokens.end()) return std::nullopt;
    return *it;
}

// The stored status is returned as it stands. A passed deadline shows up only after
// expireQrSessions has run, which scanQr, approveQr, denyQr and qrWait do and this const method
// does not.
std::optional<QrSession> IdentityService::latestQrSession() const {
    if (m_qr.isEmpty()) return std::nullopt;
    return m_qr.last();
}

std::optional<QrSession> IdentityService::qrSession(const QString& id) const {
    for (const auto& s : m_qr)
        if (s.id == id) return s;
    return std::nullopt;
}

// Moves an open session to "scanned" and returns false for an unknown or closed one. The sweep
// comes first so that a session past its deadline is already "expired" when its status is tested.
bool IdentityService::scanQr(const QString& sessionId) {
    expireQrSessions();
    for (auto& s : m_qr) {
        if (s.id != sessionId) continue;
        // "scanned" is accepted as well, so scanning the same code twice succeeds both times.
        if (s.status != QLatin1String("pending") && s.status != QLatin1String("scanned")) return false;
        s.status = QStringLiteral("scanned");
        m_print(QStringLiteral("qr %1 scanned").arg(s.id));
        return true;
    }
    return false;
}

// Settles who signs in and where, and stores both on the session. No tokens are made here: qrWait
// issues them when the waiting device next polls. Approval does not require an earlier scan, since
// "pending" is accepted too.
bool IdentityService::approveQr(const QString& sessionId, const QString& email, std::optional<qint64> organizationId) {
    expireQrSessions();
    const User* user = userByEmail(email);
    if (!user) return false;
    for (auto& s : m_qr) {
        if (s.id != sessionId) continue;
        if (s.status != QLatin1String("pending") && s.status != QLatin1String("scanned")) return false;
        // The organisation is chosen in order: the one passed in, then the one whose domain the
        // session was opened for, then the user's first. With no argument, no domain and a user in
        // 7 and 9, the result is 7.
        if (!organizationId && !s.domainName.isEmpty())
            if (auto o = organization(s.domainName)) organizationId = o->id;
        if (!organizationId && !user->organizations.isEmpty()) organizationId = user->organizations.first();
        // Checked after the choice, so an organisation taken from the session's domain has to be
        // one of the user's too. A user with no organisations and no other choice passes with none
        // set, and the token reply then has no "organization_id".
        if (organizationId && !user->organizations.contains(*organizationId)) return false;
        s.status = QStringLiteral("approved");
        s.userId = user->id;
        s.organizationId = organizationId;
        m_print(QStringLiteral("qr %1 approved for %2").arg(s.id, user->email));
        return true;
    }
    return false;
}

// Closes an open session for good: "denied" is neither "pending" nor "scanned", so later scans,
// approvals and the expiry sweep leave it alone.
bool IdentityService::denyQr(const QString& sessionId) {
    expireQrSessions();
    for (auto& s : m_qr) {
        if (s.id != sessionId) continue;
        if (s.status != QLatin1String("pending") && s.status != QLatin1String("scanned")) return false;
        s.status = QStringLiteral("denied");
        m_print(QStringLiteral("qr %1 denied").arg(s.id));
        return true;
    }
    return false;
}

// The lifetime affects sessions opened after this call, because qrStart turns it into a fixed
// deadline. With 0 seconds a session is expired by the first sweep. The poll interval is only
// reported to the client and is not enforced.
void IdentityService::setQrTimes(int pollIntervalSeconds, int expiresInSeconds) {
    m_qrPollInterval = pollIntervalSeconds;
    m_qrExpiresIn = expiresInSeconds;
}

// All three are cleared together, so a client can neither use its access token nor trade in its
// refresh token and has to sign in again. QR sessions and pending e-mail codes stay.
void IdentityService::revokeAllTokens() {
    m_access.clear();
    m_refresh.clear();
    m_sessions.clear();
}
// Only open sessions can expire. An approved one keeps its status past the deadline, so a device
// that polls late still collects its tokens. An id with no stored deadline reads as 0 and counts
// as expired.
void IdentityService::expireQrSessions() {
    const qint64 t = QDateTime::currentMSecsSinceEpoch();
    for (auto& s : m_qr)
        if ((s.status == QLatin1String("pending") || s.status == QLatin1String("scanned")) &&
            m_qrDeadlines.value(s.id) <= t)
            s.status = QStringLiteral("expired");
}

// Ignores case. The pointer leads into m_users, so it must not be kept across a call that adds
// users. Returns null when nobody matches.
const User* IdentityService::userByEmail(const QString& email) const {
    for (const auto& u : m_users)
        if (u.email.compare(email, Qt::CaseInsensitive) == 0) return &u;
    return nullptr;
}

const User* IdentityService::userById(qint64 id) const {
    for (const auto& u : m_users)
        if (u.id == id) return &u;
    return nullptr;
}

// Gives a copy of what organizationOf finds, for callers that should not hold a pointer into the
// list.
std::optional<Organization> IdentityService::organizationById(qint64 id) const {
    const Organization* o = organizationOf(id);
    return o ? std::optional<Organization>(*o) : std::nullopt;
}

// The pointer leads into m_organizations and must not outlive a change to that list. Null means
// the id is unknown, and callers that walk a user's ids skip such an entry.
const Organization* IdentityService::organizationOf(qint64 id) const {
    for (const auto& o : m_organizations)
        if (o.id == id) return &o;
    return nullptr;
}

// Built only from its two arguments, so the same application and organisation give the same token
// each time: "crm" and 4 give "app-crm-4". Changing the format changes what the application
// services have to accept.
QString IdentityService::appToken(const QString& type, qint64 organizationId) {
    return QStringLiteral("app-%1-%2").arg(type).arg(organizationId);
}

// The password is left out of this reply, and a field added to User does not reach clients until
// it is listed here.
Json IdentityService::userJson(const User& user) const {
    return Json{{"id", user.id},
                {"sso_id", json(user.ssoId)},
                {"first_name", json(user.firstName)},
                {"last_name", json(user.lastName)},
                {"email", json(user.email)},
                {"phone", nullptr},
                {"photo", nullptr},
                {"position", json(user.position)}};
}

Json IdentityService::organizationJson(const Organization& organization) const {
    return Json{{"id", organization.id},
                {"name", json(organization.name)},
                {"domain_name", json(organization.domainName)},
                {"logo", nullptr},
                {"photo", nullptr}};
}

// Turns the bearer token into the grant stored by issueTokens or refresh. It also stamps the
// session's last use, which is why it is not const. The result is a copy, so it stays readable
// after handle removes the map entry it came from.
std::optional<IdentityService::Grant> IdentityService::grantOf(const RecordedRequest& request) {
    const auto header = request.header("Authorization");
    if (!header || !header->startsWith("Bearer ")) return std::nullopt;
    // Skips the seven characters of "Bearer ", including the space.
    const auto it = m_access.find(QString::fromLatin1(header->mid(7)));
    if (it == m_access.end()) return std::nullopt;
    for (auto& s : m_sessions)
        if (s.id == it->sessionId) s.lastUsedAt = now();
    return *it;
}

// Opens a new device session on each call and creates two tokens that carry the same grant. The
// session id in the grant is what lets logout and session removal find every token of that
// session. The request may be null, in which case no user agent is recorded.
Json IdentityService::issueTokens(qint64 userId, std::optional<qint64> organizationId, const QString& method,
                                  const RecordedRequest* request) {
    DeviceSession session;
    session.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    session.userId = userId;
    session.userAgent = request ? QString::fromUtf8(request->header("user-agent").value_or(QByteArray())) : QString();
    // Takes the text before the first space, so "Client/2.1 Windows" gives "Client/2.1". An absent
    // header, or one that starts with a space, gives an empty name and falls back to "Desktop".
    session.deviceName = session.userAgent.section(u' ', 0, 0);
    if (session.deviceName.isEmpty()) session.deviceName = QStringLiteral("Desktop");
    session.authMethod = method;
    session.createdAt = session.lastUsedAt = now();
    m_sessions.append(session);

    const Grant grant{userId, organizationId, session.id};
    const QString access = randomToken();
    const QString refresh = randomToken();
    m_access.insert(access, grant);
    m_refresh.insert(refresh, grant);
    Json out{{"access", json(access)}, {"refresh", json(refresh)}};
    // The key is left out altogether when no organisation was chosen, rather than sent as null.
    if (organizationId) out["organization_id"] = *organizationId;
    return out;
}

// Routes are tried from top to bottom and the first match answers, so exact paths must stand above
// prefixes that would also match them. Anything not matched among the open routes needs a valid
// token, so an unknown path gets the not-signed-in reply without one and 404 with one.
FakeReply IdentityService::handle(const ServiceCall& call) {
    const QString& path = call.path;
    const RecordedRequest& request = call.request;
    const QByteArray& m = request.method;
    const RequestFields body(request);

    // Open routes.
    if (m == "POST" && path == QLatin1String("authorization/token/")) return login(body, request);
    if (m == "POST" && path == QLatin1String("authorization/token/otp/request/")) return otpRequest(body);
    if (m == "POST" && path == QLatin1String("authorization/token/otp/verify/")) return otpVerify(request, body, false);
    if (m == "POST" && path == QLatin1String("authorization/token/otp/link/verify/"))
        return otpVerify(request, body, true);
    if (m == "POST" && path == QLatin1String("authorization/token/refresh/")) return refresh(body);
    if (m == "POST" && path == QLatin1String("authorization/qr/start/")) return qrStart(body);
    if (m == "POST" && path == QLatin1String("authorization/qr/wait/")) return qrWait(body, request);
    // The web token must match as well as the id, and closed sessions keep their status. The reply
    // is the same empty object whether or not something was canceled.
    if (m == "POST" && path == QLatin1String("authorization/qr/cancel/")) {
        for (auto& s : m_qr)
            if (s.id == body.text("session_id", {}) && s.webToken == body.text("web_token", {}) &&
                (s.status == QLatin1String("pending") || s.status == QLatin1String("scanned")))
                s.status = QStringLiteral("canceled");
        return FakeReply::json(200, Json::object());
    }
    if (m == "POST" && path == QLatin1String("authorization/v2/password/request/")) return passwordRequest(body);
    if (m == "POST" && path == QLatin1String("authorization/v2/password/reset/")) return passwordReset(body);
    if (m == "POST" && path.startsWith(QLatin1String("authorization/social/")))
        return fail(400, QStringLiteral("Sign-in with an outside provider is not available on the stand-in services."));
    if (m == "POST" && path == QLatin1String("authorization/passkey/authenticate/start/"))
        return FakeReply::json(200, Json{{"challenge", json(randomToken())},
                                         {"challenge_id", json(randomToken())},
                                         {"rpId", "127.0.0.1"},
                                         {"userVerification", "preferred"},
                                         {"allowCredentials", nullptr}});
    if (m == "POST" && path == QLatin1String("authorization/passkey/authenticate/verify/"))
        return fail(400, QStringLiteral("No passkey is registered for this device."));
    // An unknown address gives a count of 0 and an empty list, not an error.
    if (m == "POST" && path == QLatin1String("applications/networking/organizations/by-email/")) {
        Json results = Json::array();
        if (const User* user = userByEmail(body.text("email", {})))
            for (qint64 id : user->organizations)
                if (const Organization* o = organizationOf(id)) results.push_back(organizationJson(*o));
        return FakeReply::json(200, Json{{"count", results.size()}, {"results", results}});
    }
    if (m == "GET" && path.startsWith(QLatin1String("organizations/info/")) && path.endsWith(u'/')) {
        // Cuts off the 19 characters of "organizations/info/" and the closing slash, then decodes
        // percent escapes, so "organizations/info/acme/" asks for "acme".
        const QString domain = QUrl::fromPercentEncoding(path.mid(19).chopped(1).toUtf8());
        const auto o = organization(domain);
        if (!o) return fail(404, QStringLiteral("Organization not found."));
        Json methods = Json::array();
        for (const QString& name : o->authMethods) methods.push_back(Json{{"method", json(name)}, {"enabled", true}});
        return FakeReply::json(200, Json{{"auth_methods", methods}});
    }

    // Routes for a signed-in user.
    const auto grant = grantOf(request);
    // From here on the grant is present and the handlers below take it by reference without
    // checking again.
    if (!grant) return wire::notSignedIn();
    if (m == "GET" && path == QLatin1String("authorization/token/logout/")) {
        // Tokens are removed by session id rather than by the one presented, because refresh can
        // have added more access tokens to the same session.
        m_access.removeIf([&](const auto& it) { return it.value().sessionId == grant->sessionId; });
        m_refresh.removeIf([&](const auto& it) { return it.value().sessionId == grant->sessionId; });
        m_sessions.removeIf([&](const DeviceSession& s) { return s.id == grant->sessionId; });
        return FakeReply::json(200, Json{{"detail", "Signed out."}});
    }
    if (m == "POST" && path == QLatin1String("users/login/user/")) return profile(body, *grant);
    if (m == "PATCH" && path == QLatin1String("account/user/")) return changePassword(body, *grant);
    if (m == "PATCH" && path.startsWith(QLatin1String("users/"))) {
        for (auto& u : m_users) {
            // Both tests are needed: the first finds the signed-in user, the second makes sure the
            // path names that same user. Any other id ends in the 403 below.
            if (u.id != grant->userId || path != QStringLiteral("users/%1/").arg(u.id)) continue;
            // Only fields present in the body are written, so a partial update leaves the others
            // as they were.
            if (body.has("first_name")) u.firstName = body.text("first_name", {});
            if (body.has("last_name")) u.lastName = body.text("last_name", {});
            if (body.has("position")) u.position = body.text("position", {});
            return FakeReply::json(200, userJson(u));
        }
        return fail(403, QStringLiteral("You may change only your own profile."));
    }
    if (m == "GET" && path == QLatin1String("customers/me/organizations/")) {
        Json list = Json::array();
        if (const User* user = userById(grant->userId))
            for (qint64 id : user->organizations)
                if (const Organization* o = organizationOf(id)) {
                    Json item = organizationJson(*o);
                    // The grant's organisation is optional, and an empty one equals no id, so then
                    // no entry is marked current.
                    item["current"] = grant->organizationId == id;
                    list.push_back(item);
                }
        return FakeReply::json(200, list);
    }
    if (m == "GET" && path == QLatin1String("account/sessions/")) return sessions(*grant);
    // Has to stand before the general session route below, which would otherwise take
    // "revoke-all-others" for a session id.
    if (m == "DELETE" && path == QLatin1String("account/sessions/revoke-all-others/")) {
        QStringList gone;
        // The ids are collected first because the tokens must be matched against them after the
        // sessions themselves have been removed.
        for (const auto& s : m_sessions)
            if (s.userId == grant->userId && s.id != grant->sessionId) gone << s.id;
        m_sessions.removeIf([&](const DeviceSession& s) { return gone.contains(s.id); });
        m_access.removeIf([&](const auto& it) { return gone.contains(it.value().sessionId); });
        m_refresh.removeIf([&](const auto& it) { return gone.contains(it.value().sessionId); });
        return FakeReply::empty(204);
    }
    if (m == "DELETE" && path.startsWith(QLatin1String("account/sessions/")) && path.endsWith(u'/')) {
        const QString id = QUrl::fromPercentEncoding(path.mid(17).chopped(1).toUtf8());
        // Requiring the owner to match makes another user's session look the same as an unknown
        // one. The caller's own current session is accepted, which has the effect of signing out.
        const bool mine = std::any_of(m_sessions.begin(), m_sessions.end(),
                                      [&](const DeviceSession& s) { return s.id == id && s.userId == grant->userId; });
        if (!mine) return fail(404, QStringLiteral("Session not found."));
        m_sessions.removeIf([&](const DeviceSession& s) { return s.id == id; });
        m_access.removeIf([&](const auto& it) { return it.value().sessionId == id; });
        m_refresh.removeIf([&](const auto& it) { return it.value().sessionId == id; });
        return FakeReply::empty(204);
    }
    // The start, wait and cancel paths were answered above, so this takes the actions of a
    // signed-in device. The trailing slash is optional: "scan/" and "scan" both become "scan".
    if (m == "POST" && path.startsWith(QLatin1String("authorization/qr/")))
        return qrByDevice(path.mid(17).chopped(path.endsWith(u'/') ? 1 : 0), body, *grant);
    return fail(404, QStringLiteral("Not found."));
}

// An unknown user, an inactive account, a wrong password and a foreign organisation share one
// message, so the reply does not tell them apart. The check for an empty stored password keeps an
// account without one from being opened by sending none.
FakeReply IdentityService::login(const RequestFields& body, const RecordedRequest& request) {
    const User* user = userByEmail(body.text("username", {}));
    if (!user || user->password.isEmpty() || !user->active || user->password != body.text("password", {}))
        return fail(400, QStringLiteral("No active account found with the given credentials"));
    const auto o = organization(body.text("domain_name", {}));
    if (!o || !user->organizations.contains(o->id))
        return fail(400, QStringLiteral("No active account found with the given credentials"));
    // Reached only with valid credentials, so this more specific message is given only to a member
    // who knew the password.
    if (!o->authMethods.contains(QStringLiteral("password")))
        return fail(400, QStringLiteral("This organization does not allow password sign-in."));
    return FakeReply::json(200, issueTokens(user->id, o->id, QStringLiteral("password"), &request));
}

// Starts an e-mail sign-in: the reply carries an access token that names the attempt, while the
// code and the link token go out through the print callback. otpVerify needs the first together
// with one of the other two.
FakeReply IdentityService::otpRequest(const RequestFields& body) {
    const QString email = body.text("username", {});
    const User* user = userByEmail(email);
    const auto o = organization(body.text("domain_name", {}));
    if (!user || !o || !user->organizations.contains(o->id))
        return fail(400, QStringLiteral("No account with this e-mail in this organization."));
    if (!o->authMethods.contains(QStringLiteral("email_otp")))
        return fail(400, QStringLiteral("This organization does not allow sign-in by e-mail code."));
    const QString accessToken = randomToken();
    Pending pending{user->id, o->id, sixDigits(), randomToken()};
    m_pending.insert(accessToken, pending);
    m_lastCodes.insert(user->email.toLower(), pending.code);
    QString link = body.text("redirect_url", {});
    if (!link.isEmpty()) {
        QUrl url(link);
        // Starting from the URL's own query keeps its parameters: "a=1" becomes "a=1" followed by
        // token and access. An empty redirect_url gives no link, and the message then has only the
        // code.
        QUrlQuery q(url);
        q.addQueryItem(QStringLiteral("token"), pending.linkToken);
        q.addQueryItem(QStringLiteral("access"), accessToken);
        url.setQuery(q);
        link = url.toString();
    }
    m_print(
        QStringLiteral("e-mail to %1: sign-in code %2 for %3%4")
            .arg(user->email, pending.code, o->name, link.isEmpty() ? QString() : QStringLiteral(", or open ") + link));
    return FakeReply::json(200, Json{{"sent", true},
                                     {"masked_destination", json(masked(user->email))},
                                     {"wait", 30},
                                     {"otp_access_token", json(accessToken)}});
}

// Finishes the attempt that otpRequest opened. The attempt's token comes in the Authorization
// header with the scheme "Token", not "Bearer", which is why this route is handled before grantOf
// is asked.
FakeReply IdentityService::otpVerify(const RecordedRequest& request, const RequestFields& body, bool link) {
    const QByteArray header = request.header("Authorization").value_or(QByteArray());
    if (!header.startsWith("Token ")) return wire::notSignedIn();
    const QString accessToken = QString::fromLatin1(header.mid(6));
    const auto it = m_pending.find(accessToken);
    if (it == m_pending.end()) return fail(400, QStringLiteral("The code has expired. Ask for a new one."));
    const bool matches = link ? body.text("token", {}) == it->linkToken : body.text("otp_code", {}) == it->code;
    // Returns before the erase, so a wrong code leaves the attempt in place and the user can type
    // it again.
    if (!matches) return fail(400, QStringLiteral("The code is not valid."));
    // Copied before the erase, which invalidates the iterator. Code and link share this one entry,
    // so using either spends both.
    const Pending pending = *it;
    m_pending.erase(it);
    return FakeReply::json(200,
                           issueTokens(pending.userId, pending.organizationId,
                                       link ? QStringLiteral("email_link") : QStringLiteral("email_otp"), &request));
}

// Adds a new access token under the stored grant, so it belongs to the same device session. The
// refresh token is not replaced: the same one is sent back and stays valid until its session is
// removed.
FakeReply IdentityService::refresh(const RequestFields& body) {
    const auto it = m_refresh.find(body.text("refresh", {}));
    if (it == m_refresh.end())
        return FakeReply::json(401, Json{{"detail", "Token is invalid or expired"}, {"code", "token_not_valid"}});
    const QString access = randomToken();
    m_access.insert(access, *it);
    return FakeReply::json(200, Json{{"access", json(access)}, {"refresh", json(it.key())}});
}

// An empty domain is allowed and leaves the organisation to be settled in approveQr, but a domain
// that is given must exist.
FakeReply IdentityService::qrStart(const RequestFields& body) {
    const QString domain = body.text("domain_name", {});
    if (!domain.isEmpty() && !organization(domain)) return fail(404, QStringLiteral("Organization not found."));
    QrSession s;
    // Three separate values: the id names the session, the web token goes only to the device that
    // opened it and is asked for when it waits or cancels, and the nonce travels in the QR code
    // and proves a scan.
    s.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    s.webToken = randomToken();
    s.nonce = randomToken().left(12);
    s.domainName = domain;
    s.status = QStringLiteral("pending");
    m_qr.append(s);
    // Widened before the multiplication, since more than 2147483 seconds would overflow a 32-bit
    // int once turned into milliseconds.
    m_qrDeadlines.insert(s.id, QDateTime::currentMSecsSinceEpoch() + qint64(m_qrExpiresIn) * 1000);
    m_print(
        QStringLiteral("qr %1 opened%2").arg(s.id, domain.isEmpty() ? QString() : QStringLiteral(" for ") + domain));
    return FakeReply::json(
        200, Json{{"session_id", json(s.id)},
                  {"web_token", json(s.webToken)},
                  {"qr_payload", json(QStringLiteral("quorvel://qr-login?sid=%1&n=%2").arg(s.id, s.nonce))},
                  {"expires_in", m_qrExpiresIn},
                  {"poll_interval", m_qrPollInterval}});
}

// Polled by the device showing the code. An unknown id gives 404 and a wrong web token 403;
// otherwise the reply is the current status, with tokens added once after approval.
FakeReply IdentityService::qrWait(const RequestFields& body, const RecordedRequest& request) {
    expireQrSessions();
    for (auto& s : m_qr) {
        if (s.id != body.text("session_id", {})) continue;
        if (s.webToken != body.text("web_token", {})) return fail(403, QStringLiteral("Not your session."));
        Json out{{"status", json(s.status)}};
        // The flag makes the tokens a one-time gift: a second poll still says "approved" but
        // carries none and opens no second device session.
        if (s.status == QLatin1String("approved") && !s.tokensTaken) {
            s.tokensTaken = true;
            // The request passed on is the poll, so the new session is described by the waiting
            // device's user agent and not by that of the device that approved.
            const Json tokens = issueTokens(s.userId, s.organizationId, QStringLiteral("qr_login"), &request);
            for (const auto& [key, value] : tokens.items()) out[key] = value;
        }
        return FakeReply::json(200, out);
    }
    return fail(404, QStringLiteral("Session not found."));
}

// The session read here is a copy from before any sweep, so its status is not used. scanQr,
// approveQr and denyQr look the session up again and decide on the live one.
FakeReply IdentityService::qrByDevice(const QString& action, const RequestFields& body, const Grant& grant) {
    const QString id = body.text("session_id", {});
    const auto s = qrSession(id);
    const User* user = userById(grant.userId);
    if (!s || !user) return fail(404, QStringLiteral("Session not found."));
    if (action == QLatin1String("scan")) {
        // The nonce is compared first, and a mismatch stops the expression before scanQr can
        // change the session.
        if (body.text("nonce", {}) != s->nonce || !scanQr(id))
            return fail(400, QStringLiteral("This code is no longer valid."));
        const auto o = organization(s->domainName);
        return FakeReply::json(200, Json{{"status", "scanned"},
                                         {"web_device", Json{{"device_name", "Desktop"},
                                                             {"ip_address", "127.0.0.1"},
                                                             {"city", nullptr},
                                                             {"country_code", nullptr},
                                                             {"user_agent_summary", "Quorvel desktop"}}},
                                         {"organization_name", o ? json(o->name) : Json(nullptr)},
                                         {"expires_at", nullptr}});
    }
    if (action == QLatin1String("approve")) {
        if (!approveQr(id, user->email, body.integer("organization_id")))
            return fail(400, QStringLiteral("This code is no longer valid."));
        return FakeReply::json(200, Json::object());
    }
    if (action == QLatin1String("deny")) {
        if (!denyQr(id)) return fail(400, QStringLiteral("This code is no longer valid."));
        return FakeReply::json(200, Json::object());
    }
    return fail(404, QStringLiteral("Not found."));
}

FakeReply IdentityService::profile(const RequestFields& body, const Grant& grant) {
    const User* user = userById(grant.userId);
    if (!user) return wire::notSignedIn();
    const Organization* o = nullptr;
    // The requested domain counts only if the user belongs to that organisation. The optional ends
    // with this if statement, so the pointer is taken from the list through organizationOf
    // instead. Otherwise the grant's organisation is used, and with neither the reply has a null
    // organisation and no applications.
    if (const auto byDomain = organization(body.text("domain_name", {}));
        byDomain && user->organizations.contains(byDomain->id))
        o = organizationOf(byDomain->id);
    if (!o && grant.organizationId) o = organizationOf(*grant.organizationId);
    Json apps = Json::array();
    if (o) {
        const bool first = o->id == m_organizations.first().id;
        for (qsizetype i = 0; i < qsizetype(std::size(kApplications)); ++i) {
            const Application& app = kApplications[i];
            if (!first && !app.everyOrganization) continue;
            // Ten ids are set aside per organisation: "chat" at index 2 in organisation 3 gets 33.
            // The index counts skipped rows too, so an application keeps its last digit in each
            // organisation. More than ten table rows would make ids of neighbouring organisations
            // collide.
            apps.push_back(Json{{"id", o->id * 10 + i + 1},
                                {"name", app.name},
                                {"instance_type", Json{{"type", app.type}}},
                                {"token", json(appToken(QLatin1String(app.type), o->id))},
                                {"show_on_mobile", true}});
        }
    }
    return FakeReply::json(200, Json{{"user", userJson(*user)},
                                     {"pinned_applications", apps},
                                     {"organization", o ? organizationJson(*o) : Json(nullptr)}});
}

// The checks run in order and the first failure answers under its own field name: current
// password, length, then confirmation. Nothing is stored until all three pass.
FakeReply IdentityService::changePassword(const RequestFields& body, const Grant& grant) {
    for (auto& u : m_users) {
        if (u.id != grant.userId) continue;
        if (body.text("password", {}) != u.password)
            return FakeReply::json(400, Json{{"password", Json::array({"The current password is not correct."})}});
        const QString next = body.text("new_password", {});
        // Counts UTF-16 units: seven are refused and eight are accepted.
        if (next.size() < 8)
            return FakeReply::json(400, Json{{"new_password", Json::array({"The password is too short."})}});
        if (next != body.text("confirm_password", {}))
            return FakeReply::json(400, Json{{"confirm_password", Json::array({"The passwords do not match."})}});
        u.password = next;
        return FakeReply::json(200, Json{{"detail", "Password changed."}});
    }
    return wire::notSignedIn();
}

// grantOf has already stamped the caller's session for this request, so the current entry shows
// this very request as its last use.
FakeReply IdentityService::sessions(const Grant& grant) const {
    Json results = Json::array();
    for (const auto& s : m_sessions) {
        if (s.userId != grant.userId) continue;
        results.push_back(Json{{"id", json(s.id)},
                               {"device_name", json(s.deviceName)},
                               {"user_agent", json(s.userAgent)},
                               {"ip_address", "127.0.0.1"},
                               {"created_at", json(s.createdAt)},
                               {"last_used_at", json(s.lastUsedAt)},
                               {"is_current", s.id == grant.sessionId},
                               {"kind", "desktop"},
                               {"auth_method", json(s.authMethod)}});
    }
    return FakeReply::json(200, Json{{"count", results.size()}, {"results", results}});
}

FakeReply IdentityService::passwordRequest(const RequestFields& body) {
    const QString email = body.text("username", {});
    if (const User* user = userByEmail(email)) {
        const QString token = randomToken();
        // Two maps for two directions: this one leads from the token to the account for
        // passwordReset, the next from the lower-case address to the token for
        // lastPasswordResetToken.
        m_resetTokens.insert(token, user->email);
        m_lastResetTokens.insert(user->email.toLower(), token);
        QUrl url(body.text("redirect_url", {}));
        QUrlQuery q(url);
        q.addQueryItem(QStringLiteral("token"), token);
        url.setQuery(q);
        m_print(QStringLiteral("e-mail to %1: reset your password at %2").arg(user->email, url.toString()));
    }
    // The same answer whether the address is known or not.
    return FakeReply::text(200, "If the address has an account, a reset link was sent.");
}

// The token is found first but erased last, so a password that is too short or does not match its
// confirmation can be corrected with the same link. After a successful change the token is gone.
FakeReply IdentityService::passwordReset(const RequestFields& body) {
    const auto it = m_resetTokens.find(body.text("token", {}));
    if (it == m_resetTokens.end()) return fail(400, QStringLiteral("The reset link is not valid any more."));
    const QString password = body.text("password", {});
    if (password.size() < 8)
        return FakeReply::json(400, Json{{"password", Json::array({"The password is too short."})}});
    if (password != body.text("confirm_password", {}))
        return FakeReply::json(400, Json{{"confirm_password", Json::array({"The passwords do not match."})}});
    for (auto& u : m_users)
        if (u.email == *it) u.password = password;
    m_resetTokens.erase(it);
    return FakeReply::json(200, Json{{"detail", "Password changed."}});
}

}  // namespace standin
