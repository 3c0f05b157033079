#include "standin/standin_services.h"

#include "standin/agent_runs.h"
#include "standin/agent_service.h"
#include "standin/call_service.h"
#include "standin/chat_service.h"
#include "standin/hrm_service.h"
#include "standin/mail_service.h"
#include "standin/notification_items.h"
#include "standin/office_service.h"
#include "standin/room_peers.h"
#include "standin/task_service.h"

#include <algorithm>
#include <cstdio>

#include <QDateTime>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

const char* const kServices[] = {"relationship", "core", "squad", "crm", "hrm", "tms", "notification", "chat"};

QString text(const Json& body, const char* key) {
    if (!body.is_object()) return {};
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) return {};
    return QString::fromStdString(it->get<std::string>());
}

std::optional<qint64> integer(const Json& body, const char* key) {
    if (!body.is_object()) return std::nullopt;
    const auto it = body.find(key);
    if (it == body.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<qint64>();
    if (it->is_string()) {
        bool ok = false;
        const qint64 v = QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
        if (ok) return v;
    }
    return std::nullopt;
}

FakeReply fail(int status, const QString& detail) {
    return FakeReply::json(status, Json{{"detail", detail.toStdString()}});
}

FakeReply notSignedIn() {
    return FakeReply::json(401,
                           Json{{"detail", "Given token not valid for any token type"}, {"code", "token_not_valid"}});
}

QString randomToken() { return QUuid::createUuid().toString(QUuid::WithoutBraces).remove(u'-'); }

QString sixDigits() {
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

QString now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

QString masked(const QString& email) {
    const qsizetype at = email.indexOf(u'@');
    if (at <= 0) return email;
    return email.left(1) + QStringLiteral("***") + email.mid(at);
}

Json json(const QString& s) { return s.toStdString(); }

}  // namespace

namespace {
const QString kSecondUserEmail = QStringLiteral("lee+ops@quorvel.test");
}  // namespace

StandinServices::StandinServices(quint16 port, QObject* parent)
    : QObject(parent), m_server(std::make_unique<testing_support::FakeHttpServer>(port)) {
    m_tasks = std::make_unique<TaskService>(m_server->baseUrl() + QStringLiteral("tms/web/"));
    m_hrm = std::make_unique<HrmService>(m_server->baseUrl() + QStringLiteral("hrm/"));
    m_calls = std::make_unique<CallService>();
    m_chat = std::make_unique<ChatService>(m_server->baseUrl() + QStringLiteral("chat/"));
    m_realtime = std::make_unique<testing_support::FakeRealtimeServer>();
    m_chat->setPublisher([this](const QString& channel, const Json& frame) {
        m_realtime->publish(channel, QByteArray::fromStdString(frame.dump()));
    });
    m_calls->setPublisher([this](const QString& channel, const Json& frame) {
        m_realtime->publish(channel, QByteArray::fromStdString(frame.dump()));
    });
    // The other sample user keeps either of the two company in the calls of
    // their conversations, where a peer can be started.
    m_peers = std::make_unique<RoomPeers>(CallService::Rooms::fromEnvironment(), RoomPeers::launchFromEnvironment());
    m_calls->setGuests(
        {[this](qint64 organizationId, const QString& conversationId, qint64 caller) -> std::optional<qint64> {
             const User* lee = userByEmail(kSecondUserEmail);
             if (!m_peers->canEnter() || !lee || m_users.isEmpty()) return std::nullopt;
             const User& colleague = caller == lee->id ? m_users.first() : *lee;
             if (!colleague.organizations.contains(organizationId) ||
                 !m_chat->isMember(conversationId, colleague.ssoId))
                 return std::nullopt;
             return colleague.id;
         },
         [this](const QString& room, const QString& identity, const QString& name, const QString& e2eeKey) {
             m_peers->enter(room, identity, name, e2eeKey);
         },
         [this](const QString& room) { m_peers->leave(room); },
         [this](const QString& room, const QString& e2eeKey, bool on) {
             if (on)
                 m_peers->enterTranscriber(room, e2eeKey);
             else
                 m_peers->leave(room, RoomPeers::kTranscriber);
         }});
    m_calls->setMeetingOf([this](const QString& conversationId) { return m_chat->meetingOf(conversationId); });
    m_office = std::make_unique<OfficeService>();
    m_office->setPublisher([this](const QString& channel, const Json& frame) {
        m_realtime->publish(channel, QByteArray::fromStdString(frame.dump()));
    });
    // A room's call is a call of the chat service, with those seated there as
    // peers in its room (the first two of them).
    m_office->setRoomCall([this](const QString& callId, const QString& place, const OfficeService::Caller& caller,
                                 const QStringList& seated) {
        qint64 userId = 0;
        for (const User& u : m_users)
            if (u.ssoId == caller.ssoId) userId = u.id;
        QList<CallService::Colleague> colleagues;
        for (const QString& ssoId : seated.mid(0, 2)) colleagues.append({ssoId, m_office->nameOf(ssoId)});
        return m_calls->enterRoomCall(callId, place, {userId, caller.organizationId}, colleagues, m_users);
    });
    m_realtime->setChannelGuard([this](const QString& token, const QString& channel) {
        if (channel.startsWith(QLatin1String("office:"))) {
            const auto organization = m_office->organizationOf(channel.mid(7));
            const QString ssoId = m_realtimeTokens.value(token);
            return organization && std::any_of(m_users.begin(), m_users.end(), [&](const User& u) {
                       return u.ssoId == ssoId && u.organizations.contains(*organization);
                   });
        }
        return !channel.startsWith(QLatin1String("chat:")) ||
               m_chat->isMember(channel.mid(5), m_realtimeTokens.value(token));
    });
    // Voice sessions are rooms of the SFU stand-in, with the fake agent in them.
    m_agents = std::make_unique<AgentService>(QStringLiteral("ws://127.0.0.1:%1/livekit").arg(m_server->port()));
    m_agents->setVoiceRooms(std::make_unique<VoiceRooms>(VoiceRooms::Settings::fromEnvironment()));
    m_runs = std::make_unique<AgentRuns>(*m_chat, m_users, [this](const QString& id, qint64 organizationId) {
        return m_agents->agentName(id, organizationId);
    });
    m_mail = std::make_unique<MailService>(m_server->baseUrl() + QStringLiteral("jmap/session"));
    m_mail->usePeer(MailService::peerFromEnvironment());
    m_server->setRecording(false);
    m_server->setFallback([this](const RecordedRequest& request) { return dispatch(request); });
}

StandinServices::~StandinServices() = default;

common::ApiHosts StandinServices::hosts() const {
    common::ApiHosts h = common::ApiHosts::defaults();
    const QString base = baseUrl();
    h.relationship = base + QStringLiteral("relationship/");
    h.core = base + QStringLiteral("core/");
    h.squad = base + QStringLiteral("squad/");
    h.crm = base + QStringLiteral("crm/");
    h.hrm = base + QStringLiteral("hrm/");
    h.tms = base + QStringLiteral("tms/");
    h.notification = base + QStringLiteral("notification/");
    h.chat = base + QStringLiteral("chat/");
    h.realtime = m_realtime->url();
    return h;
}

void StandinServices::addSampleData() {
    addOrganization({1,
                     QStringLiteral("Northwind Studio"),
                     QStringLiteral("northwind"),
                     {QStringLiteral("password"), QStringLiteral("email_otp"), QStringLiteral("google"),
                      QStringLiteral("entraid")}});
    addOrganization({2, QStringLiteral("Harbor Labs"), QStringLiteral("harbor"), {QStringLiteral("email_otp")}});
    addUser({1,
             QStringLiteral("sso-demo-1"),
             QStringLiteral("Ana"),
             QStringLiteral("Petrescu"),
             QStringLiteral("demo@quorvel.test"),
             QStringLiteral("quorvel-demo"),
             QStringLiteral("Product designer"),
             {1, 2},
             true,
             false,
             {}});
    addUser({2,
             QStringLiteral("sso-demo-2"),
             QStringLiteral("Lee"),
             QStringLiteral("Moran"),
             QStringLiteral("lee+ops@quorvel.test"),
             QStringLiteral("quorvel-demo"),
             QStringLiteral("Operations"),
             {1},
             true,
             false,
             QStringLiteral("+40 (721) 555-014")});
    m_tasks->addSampleData(1, m_users, QDate::currentDate());
    m_hrm->addSampleData(1, m_users, QDate::currentDate());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const ChatService::SampleConversations sample = m_chat->addSampleData(1, m_users, now);
    m_calls->addSampleData(1, m_users, now, sample.direct, sample.group);
    m_agents->addSampleData(1, QStringLiteral("sso-demo-1"));
    m_office->addSampleData(1, m_users, now);
    for (User& colleague : sampleColleagues(1, 3)) addUser(std::move(colleague));
    m_chat->addPeopleSample(1, m_users, now);
    m_mail->addMailbox(QStringLiteral("demo@quorvel.test"), QStringLiteral("demo@quorvel.test"),
                       QStringLiteral("Ana Petrescu"), QStringLiteral("active"), true);
}

bool StandinServices::sayAsSecondUser(const QString& conversation, const QString& text) {
    const User* lee = userByEmail(kSecondUserEmail);
    return lee && m_chat->say(conversation, lee->ssoId, text, m_users);
}

bool StandinServices::typeAsSecondUser(const QString& conversation) {
    const User* lee = userByEmail(kSecondUserEmail);
    return lee && m_chat->type(conversation, lee->ssoId, m_users);
}

bool StandinServices::huddleAsSecondUser(const QString& conversation) {
    const User* lee = userByEmail(kSecondUserEmail);
    if (!lee) return false;
    const auto place = m_chat->callPlace(conversation, lee->ssoId, m_users);
    if (!place) return false;
    const auto callId = m_calls->startHuddle(place->organizationId, place->id, lee->id);
    if (!callId) return false;
    for (const QString& ssoId : place->memberSsoIds) {
        const User* member = nullptr;
        for (const User& u : m_users)
            if (u.ssoId == ssoId) member = &u;
        if (!member) continue;
        const auto call = m_calls->callFor(*callId, member->id, m_users);
        if (!call) continue;
        if (member->id != lee->id)
            m_chat->publishToUser(ssoId, "call.ringing",
                                  common::Json{{"call", *call},
                                               {"conversation",
                                                {{"id", place->id.toStdString()},
                                                 {"kind", place->kind.toStdString()},
                                                 {"name", place->name.toStdString()}}},
                                               {"caller", (*call)["started_by"]}});
        m_chat->publishToUser(ssoId, "call.updated", common::Json{{"call", *call}});
    }
    return true;
}

bool StandinServices::endSecondUserCall() {
    const User* lee = userByEmail(kSecondUserEmail);
    if (!lee) return false;
    const auto ended = m_calls->endCallOf(lee->id);
    if (!ended) return false;
    // The other members were rung; who never came has missed it.
    QList<qint64> rung;
    QStringList members{lee->ssoId};
    const auto place = m_chat->callPlace(ended->second, lee->ssoId, m_users);
    if (place) members = place->memberSsoIds;
    for (const QString& ssoId : members)
        for (const User& u : m_users)
            if (u.ssoId == ssoId && u.id != lee->id) rung << u.id;
    m_calls->markMissed(ended->first, rung);
    for (const QString& ssoId : members)
        for (const User& u : m_users)
            if (u.ssoId == ssoId)
                if (const auto call = m_calls->callFor(ended->first, u.id, m_users))
                    m_chat->publishToUser(ssoId, "call.updated", common::Json{{"call", *call}});
    return true;
}

bool StandinServices::setSecondUserPresence(const QString& state) {
    const User* lee = userByEmail(kSecondUserEmail);
    if (!lee || lee->organizations.isEmpty()) return false;
    return m_chat->actAs(lee->ssoId, lee->organizations.first(), "POST", QStringLiteral("activity"),
                         common::Json{{"client_id", "standin-console"}, {"state", state.toStdString()}}, m_users);
}

bool StandinServices::setSecondUserStatus(const std::optional<QString>& text) {
    const User* lee = userByEmail(kSecondUserEmail);
    if (!lee || lee->organizations.isEmpty()) return false;
    if (!text)
        return m_chat->actAs(lee->ssoId, lee->organizations.first(), "DELETE", QStringLiteral("status"),
                             common::Json::object(), m_users);
    return m_chat->actAs(lee->ssoId, lee->organizations.first(), "PUT", QStringLiteral("status"),
                         common::Json{{"text", text->toStdString()}, {"emoji", ""}}, m_users);
}

std::optional<QString> StandinServices::knockInLobby() { return m_calls->knockInLobby(m_users); }

std::optional<QString> StandinServices::ringFromSecondUser(bool video) {
    const User* lee = userByEmail(kSecondUserEmail);
    if (!lee || lee->organizations.isEmpty() || m_users.isEmpty() || &m_users.first() == lee) return std::nullopt;
    return m_calls->ring(*lee, m_users.first(), lee->organizations.first(), video, m_users);
}

void StandinServices::addOrganization(Organization organization) { m_organizations.append(std::move(organization)); }

void StandinServices::addUser(User user) { m_users.append(std::move(user)); }

std::optional<Organization> StandinServices::organization(const QString& domainName) const {
    for (const auto& o : m_organizations)
        if (o.domainName == domainName) return o;
    return std::nullopt;
}

std::optional<QString> StandinServices::lastOtpCode(const QString& email) const {
    const auto it = m_lastCodes.find(email.toLower());
    if (it == m_lastCodes.end()) return std::nullopt;
    return *it;
}

std::optional<QString> StandinServices::lastPasswordResetToken(const QString& email) const {
    const auto it = m_lastResetTokens.find(email.toLower());
    if (it == m_lastResetTokens.end()) return std::nullopt;
    return *it;
}

QList<QrSession> StandinServices::qrSessions() const { return m_qr; }

std::optional<QrSession> StandinServices::latestQrSession() const {
    if (m_qr.isEmpty()) return std::nullopt;
    return m_qr.last();
}

std::optional<QrSession> StandinServices::qrSession(const QString& id) const {
    for (const auto& s : m_qr)
        if (s.id == id) return s;
    return std::nullopt;
}

bool StandinServices::scanQr(const QString& sessionId) {
    expireQrSessions();
    for (auto& s : m_qr) {
        if (s.id != sessionId) continue;
        if (s.status != QLatin1String("pending") && s.status != QLatin1String("scanned")) return false;
        s.status = QStringLiteral("scanned");
        print(QStringLiteral("qr %1 scanned").arg(s.id));
        return true;
    }
    return false;
}

bool StandinServices::approveQr(const QString& sessionId, const QString& email, std::optional<qint64> organizationId) {
    expireQrSessions();
    const User* user = userByEmail(email);
    if (!user) return false;
    for (auto& s : m_qr) {
        if (s.id != sessionId) continue;
        if (s.status != QLatin1String("pending") && s.status != QLatin1String("scanned")) return false;
        if (!organizationId && !s.domainName.isEmpty())
            if (auto o = organization(s.domainName)) organizationId = o->id;
        if (!organizationId && !user->organizations.isEmpty()) organizationId = user->organizations.first();
        if (organizationId && !user->organizations.contains(*organizationId)) return false;
        s.status = QStringLiteral("approved");
        s.userId = user->id;
        s.organizationId = organizationId;
        print(QStringLiteral("qr %1 approved for %2").arg(s.id, user->email));
        return true;
    }
    return false;
}

bool StandinServices::denyQr(const QString& sessionId) {
    expireQrSessions();
    for (auto& s : m_qr) {
        if (s.id != sessionId) continue;
        if (s.status != QLatin1String("pending") && s.status != QLatin1String("scanned")) return false;
        s.status = QStringLiteral("denied");
        print(QStringLiteral("qr %1 denied").arg(s.id));
        return true;
    }
    return false;
}

void StandinServices::setQrTimes(int pollIntervalSeconds, int expiresInSeconds) {
    m_qrPollInterval = pollIntervalSeconds;
    m_qrExpiresIn = expiresInSeconds;
}

void StandinServices::revokeAllTokens() {
    m_access.clear();
    m_refresh.clear();
    m_sessions.clear();
}

void StandinServices::print(const QString& line) const {
    if (m_print) {
        m_print(line);
        return;
    }
    std::fprintf(stdout, "standin: %s\n", qPrintable(line));
    std::fflush(stdout);
}

void StandinServices::expireQrSessions() {
    const qint64 t = QDateTime::currentMSecsSinceEpoch();
    for (auto& s : m_qr)
        if ((s.status == QLatin1String("pending") || s.status == QLatin1String("scanned")) &&
            m_qrDeadlines.value(s.id) <= t)
            s.status = QStringLiteral("expired");
}

const User* StandinServices::userByEmail(const QString& email) const {
    for (const auto& u : m_users)
        if (u.email.compare(email, Qt::CaseInsensitive) == 0) return &u;
    return nullptr;
}

const User* StandinServices::userById(qint64 id) const {
    for (const auto& u : m_users)
        if (u.id == id) return &u;
    return nullptr;
}

const Organization* StandinServices::organizationById(qint64 id) const {
    for (const auto& o : m_organizations)
        if (o.id == id) return &o;
    return nullptr;
}

QString StandinServices::appToken(const QString& type, qint64 organizationId) {
    return QStringLiteral("app-%1-%2").arg(type).arg(organizationId);
}

Json StandinServices::userJson(const User& user) const {
    return Json{{"id", user.id},
                {"sso_id", json(user.ssoId)},
                {"first_name", json(user.firstName)},
                {"last_name", json(user.lastName)},
                {"email", json(user.email)},
                {"phone", nullptr},
                {"photo", nullptr},
                {"position", json(user.position)}};
}

Json StandinServices::organizationJson(const Organization& organization) const {
    return Json{{"id", organization.id},
                {"name", json(organization.name)},
                {"domain_name", json(organization.domainName)},
                {"logo", nullptr},
                {"photo", nullptr}};
}

std::optional<StandinServices::Grant> StandinServices::grantOf(const RecordedRequest& request) {
    const auto header = request.header("Authorization");
    if (!header || !header->startsWith("Bearer ")) return std::nullopt;
    const auto it = m_access.find(QString::fromLatin1(header->mid(7)));
    if (it == m_access.end()) return std::nullopt;
    for (auto& s : m_sessions)
        if (s.id == it->sessionId) s.lastUsedAt = now();
    return *it;
}

Json StandinServices::issueTokens(qint64 userId, std::optional<qint64> organizationId, const QString& method,
                                  const RecordedRequest* request) {
    DeviceSession session;
    session.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    session.userId = userId;
    session.userAgent = request ? QString::fromUtf8(request->header("user-agent").value_or(QByteArray())) : QString();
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
    if (organizationId) out["organization_id"] = *organizationId;
    return out;
}

FakeReply StandinServices::dispatch(const RecordedRequest& request) {
    const QString path = request.path.mid(1);  // without the leading "/"
    const qsizetype slash = path.indexOf(u'/');
    const QString service = slash < 0 ? path : path.left(slash);
    const QString rest = slash < 0 ? QString() : path.mid(slash + 1);
    if (service == QLatin1String("core")) return core(rest, request);
    if (service == QLatin1String("jmap")) return m_mail->jmap(rest, request);
    if (service == QLatin1String("notification")) return notification(rest, request);
    if (service == QLatin1String("tms")) return tms(rest, request);
    if (service == QLatin1String("hrm")) return hrm(rest, request);
    if (service == QLatin1String("chat") && rest.startsWith(QLatin1String("api/calls/"))) return calls(rest, request);
    if (service == QLatin1String("chat") && rest.startsWith(QLatin1String("api/meetings/")) &&
        rest.contains(QLatin1String("/lobby/")))
        return calls(rest, request);
    if (service == QLatin1String("chat") && rest.startsWith(QLatin1String("api/conversations/")) &&
        rest.endsWith(QLatin1String("/calls/")))
        return calls(rest, request);
    if (service == QLatin1String("chat") && OfficeService::serves(rest)) return office(rest, request);
    if (service == QLatin1String("chat")) return chat(rest, request);
    if (service == QLatin1String("squad")) return squad(rest, request);
    if (service == QLatin1String("crm")) return crm(rest, request);
    for (const char* known : kServices)
        if (service == QLatin1String(known))
            return fail(404, QStringLiteral("The stand-in has no %1 service yet.").arg(service));
    return fail(404, QStringLiteral("Not found."));
}

FakeReply StandinServices::core(const QString& path, const RecordedRequest& request) {
    const QByteArray& m = request.method;
    Json body;
    try {
        body = request.json();
    } catch (const std::exception&) {
        return fail(400, QStringLiteral("The body is not JSON."));
    }

    // Open routes.
    if (m == "POST" && path == QLatin1String("authorization/token/")) return login(body, request);
    if (m == "POST" && path == QLatin1String("authorization/token/otp/request/")) return otpRequest(body);
    if (m == "POST" && path == QLatin1String("authorization/token/otp/verify/")) return otpVerify(request, false);
    if (m == "POST" && path == QLatin1String("authorization/token/otp/link/verify/")) return otpVerify(request, true);
    if (m == "POST" && path == QLatin1String("authorization/token/refresh/")) return refresh(body);
    if (m == "POST" && path == QLatin1String("authorization/qr/start/")) return qrStart(body);
    if (m == "POST" && path == QLatin1String("authorization/qr/wait/")) return qrWait(body, request);
    if (m == "POST" && path == QLatin1String("authorization/qr/cancel/")) {
        for (auto& s : m_qr)
            if (s.id == text(body, "session_id") && s.webToken == text(body, "web_token") &&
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
    if (m == "POST" && path == QLatin1String("applications/networking/organizations/by-email/")) {
        Json results = Json::array();
        if (const User* user = userByEmail(text(body, "email")))
            for (qint64 id : user->organizations)
                if (const Organization* o = organizationById(id)) results.push_back(organizationJson(*o));
        return FakeReply::json(200, Json{{"count", results.size()}, {"results", results}});
    }
    if (m == "GET" && path.startsWith(QLatin1String("organizations/info/")) && path.endsWith(u'/')) {
        const QString domain = QUrl::fromPercentEncoding(path.mid(19).chopped(1).toUtf8());
        const auto o = organization(domain);
        if (!o) return fail(404, QStringLiteral("Organization not found."));
        Json methods = Json::array();
        for (const QString& name : o->authMethods) methods.push_back(Json{{"method", json(name)}, {"enabled", true}});
        return FakeReply::json(200, Json{{"auth_methods", methods}});
    }

    // Routes for a signed-in user.
    const auto grant = grantOf(request);
    if (!grant) return notSignedIn();
    if (m == "GET" && path == QLatin1String("authorization/token/logout/")) {
        m_access.removeIf([&](const auto& it) { return it.value().sessionId == grant->sessionId; });
        m_refresh.removeIf([&](const auto& it) { return it.value().sessionId == grant->sessionId; });
        m_sessions.removeIf([&](const DeviceSession& s) { return s.id == grant->sessionId; });
        return FakeReply::json(200, Json{{"detail", "Signed out."}});
    }
    if (path.startsWith(QLatin1String("mail/"))) return mail(path, request, *grant);
    if (m == "POST" && path == QLatin1String("users/login/user/")) return profile(body, *grant);
    if (m == "PATCH" && path == QLatin1String("account/user/")) return changePassword(body, *grant);
    if (m == "GET" && path == QLatin1String("users/") && grant->organizationId)
        if (const User* user = userById(grant->userId))
            return m_chat->organizationUsers(request, {user->id, user->ssoId, *grant->organizationId}, m_users);
    if (m == "PATCH" && path.startsWith(QLatin1String("users/"))) {
        for (auto& u : m_users) {
            if (u.id != grant->userId || path != QStringLiteral("users/%1/").arg(u.id)) continue;
            if (body.contains("first_name")) u.firstName = text(body, "first_name");
            if (body.contains("last_name")) u.lastName = text(body, "last_name");
            if (body.contains("position")) u.position = text(body, "position");
            return FakeReply::json(200, userJson(u));
        }
        return fail(403, QStringLiteral("You may change only your own profile."));
    }
    if (m == "GET" && path == QLatin1String("customers/me/organizations/")) {
        Json list = Json::array();
        if (const User* user = userById(grant->userId))
            for (qint64 id : user->organizations)
                if (const Organization* o = organizationById(id)) {
                    Json item = organizationJson(*o);
                    item["current"] = grant->organizationId == id;
                    list.push_back(item);
                }
        return FakeReply::json(200, list);
    }
    if (m == "GET" && path == QLatin1String("account/sessions/")) return sessions(*grant);
    if (m == "DELETE" && path == QLatin1String("account/sessions/revoke-all-others/")) {
        QStringList gone;
        for (const auto& s : m_sessions)
            if (s.userId == grant->userId && s.id != grant->sessionId) gone << s.id;
        m_sessions.removeIf([&](const DeviceSession& s) { return gone.contains(s.id); });
        m_access.removeIf([&](const auto& it) { return gone.contains(it.value().sessionId); });
        m_refresh.removeIf([&](const auto& it) { return gone.contains(it.value().sessionId); });
        return FakeReply::empty(204);
    }
    if (m == "DELETE" && path.startsWith(QLatin1String("account/sessions/")) && path.endsWith(u'/')) {
        const QString id = QUrl::fromPercentEncoding(path.mid(17).chopped(1).toUtf8());
        const bool mine = std::any_of(m_sessions.begin(), m_sessions.end(),
                                      [&](const DeviceSession& s) { return s.id == id && s.userId == grant->userId; });
        if (!mine) return fail(404, QStringLiteral("Session not found."));
        m_sessions.removeIf([&](const DeviceSession& s) { return s.id == id; });
        m_access.removeIf([&](const auto& it) { return it.value().sessionId == id; });
        m_refresh.removeIf([&](const auto& it) { return it.value().sessionId == id; });
        return FakeReply::empty(204);
    }
    if (m == "POST" && path.startsWith(QLatin1String("authorization/qr/")))
        return qrByDevice(path.mid(17).chopped(path.endsWith(u'/') ? 1 : 0), body, *grant);
    return fail(404, QStringLiteral("Not found."));
}

// The mail routes answer for the organisation the request names, one of the
// caller's; without one, the organisation of the sign-in.
FakeReply StandinServices::mail(const QString& path, const RecordedRequest& request, const Grant& grant) {
    const User* user = userById(grant.userId);
    if (!user) return notSignedIn();
    const auto domain = request.header("X-Organization-Domain");
    const Organization* signedIn = grant.organizationId ? organizationById(*grant.organizationId) : nullptr;
    const auto named = domain ? organization(QString::fromUtf8(*domain))
                              : (signedIn ? std::optional<Organization>(*signedIn) : std::nullopt);
    if (!named || !user->organizations.contains(named->id))
        return FakeReply::json(403, Json{{"code", "not_a_member"}, {"detail", "You are not a member."}});
    MailService::Caller caller{user->email, {}};
    for (const User& u : m_users)
        if (u.organizations.contains(named->id) && u.active && !u.archived)
            caller.colleagues.append({u.firstName + u' ' + u.lastName, u.email});
    return m_mail->handle(path, request, caller);
}

FakeReply StandinServices::notification(const QString& path, const RecordedRequest& request) {
    const auto grant = grantOf(request);
    if (!grant) return notSignedIn();
    const QByteArray& m = request.method;
    if (path == QLatin1String("users/organization-settings/")) {
        if (m == "GET") return FakeReply::json(200, m_notificationSettings.value(grant->userId, Json::object()));
        if (m == "PUT") {
            try {
                m_notificationSettings.insert(grant->userId, request.json());
            } catch (const std::exception&) {
                return fail(400, QStringLiteral("The body is not JSON."));
            }
            return FakeReply::json(200, m_notificationSettings.value(grant->userId));
        }
    }
    if ((m == "POST" || m == "DELETE") &&
        (path == QLatin1String("users/firebase-token/") || path == QLatin1String("users/call-push-token/")))
        return FakeReply::json(200, Json::object());
    if (m == "GET" && path == QLatin1String("template/")) {
        // The chat application's templates: two share a category, one has no channels.
        const Json templates = Json::array({Json{{"id", 1},
                                                 {"name", "New messages"},
                                                 {"description", "A message in a conversation you are in"},
                                                 {"category", "chat_message"},
                                                 {"enabled", true},
                                                 {"channels_available", Json::array({"push", "email"})}},
                                            Json{{"id", 2},
                                                 {"name", "Mentions"},
                                                 {"description", "Someone mentions you"},
                                                 {"category", "chat_message"},
                                                 {"enabled", true},
                                                 {"channels_available", Json::array({"push", "sms"})}},
                                            Json{{"id", 3},
                                                 {"name", "Meeting reminders"},
                                                 {"description", ""},
                                                 {"category", "meeting_reminder"},
                                                 {"enabled", true},
                                                 {"channels_available", Json::array()}}});
        const QString page = request.query.queryItemValue(QStringLiteral("page"));
        const bool first = page.isEmpty() || page == QLatin1String("1");
        return FakeReply::json(
            200, Json{{"count", first ? 3 : 0}, {"next", nullptr}, {"results", first ? templates : Json::array()}});
    }
    if (m == "GET" && path == QLatin1String("notification/items/")) {
        // Only distributed notifications exist here, and only for the caller.
        const QString status = request.query.queryItemValue(QStringLiteral("status"));
        const int page = std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
        if (status != QLatin1String("distributed"))
            return FakeReply::json(200, Json{{"count", 0}, {"next", nullptr}, {"results", Json::array()}});
        return FakeReply::json(200, notificationItemsPage(page, QDateTime::currentDateTime()));
    }
    return fail(404, QStringLiteral("Not found."));
}

FakeReply StandinServices::crm(const QString& path, const RecordedRequest& request) {
    const auto granted = appGrant(QStringLiteral("crm"), request);
    if (const auto* refused = std::get_if<FakeReply>(&granted)) return *refused;
    if (request.method == "GET" && path == QLatin1String("integrations/quorvel-calls/config"))
        return FakeReply::json(
            200, Json{{"id", 1}, {"is_active", true}, {"pipeline_kind", "sales"}, {"mobile_app", nullptr}});
    return fail(404, QStringLiteral("Not found."));
}

std::variant<StandinServices::Grant, FakeReply> StandinServices::appGrant(const QString& type,
                                                                          const RecordedRequest& request) {
    const auto grant = grantOf(request);
    if (!grant) return notSignedIn();
    const auto appHeader = request.header("SAAS-APP-TOKEN");
    if (!grant->organizationId || !appHeader ||
        QString::fromLatin1(*appHeader) != appToken(type, *grant->organizationId))
        return fail(403, QStringLiteral("You do not have access to this application."));
    return *grant;
}

FakeReply StandinServices::tms(const QString& path, const RecordedRequest& request) {
    const auto access = appGrant(QStringLiteral("tms"), request);
    if (const auto* refusal = std::get_if<FakeReply>(&access)) return *refusal;
    const Grant& grant = std::get<Grant>(access);
    return m_tasks->handle(path, request, {grant.userId, *grant.organizationId}, m_users);
}

FakeReply StandinServices::hrm(const QString& path, const RecordedRequest& request) {
    // The candidates' sample documents need no credentials.
    if (auto file = m_hrm->open(path, request)) return *file;
    const auto access = appGrant(QStringLiteral("hrm"), request);
    if (const auto* refusal = std::get_if<FakeReply>(&access)) return *refusal;
    const Grant& grant = std::get<Grant>(access);
    return m_hrm->handle(path, request, {grant.userId, *grant.organizationId}, m_users);
}

FakeReply StandinServices::calls(const QString& path, const RecordedRequest& request) {
    const auto access = appGrant(QStringLiteral("chat"), request);
    if (const auto* refusal = std::get_if<FakeReply>(&access)) return *refusal;
    const Grant& grant = std::get<Grant>(access);
    return m_calls->handle(path, request, {grant.userId, *grant.organizationId}, m_users);
}

FakeReply StandinServices::chat(const QString& path, const RecordedRequest& request) {
    // Sample files and signed downloads need no credentials.
    if (auto file = m_chat->open(path, request)) return *file;
    const auto access = appGrant(QStringLiteral("chat"), request);
    if (const auto* refused = std::get_if<FakeReply>(&access)) return *refused;
    const Grant& grant = std::get<Grant>(access);
    const User* user = userById(grant.userId);
    if (!user) return fail(403, QStringLiteral("You do not have access to this application."));
    if (request.method == "POST" && path == QLatin1String("api/realtime/token/")) {
        const QString token = randomToken();
        m_realtimeTokens.insert(token, user->ssoId);
        m_realtime->acceptToken(token);
        return FakeReply::json(200, Json{{"token", json(token)}});
    }
    return m_chat->handle(path, request, {user->id, user->ssoId, *grant.organizationId}, m_users);
}

FakeReply StandinServices::squad(const QString& path, const RecordedRequest& request) {
    const auto access = appGrant(QStringLiteral("squad"), request);
    if (const auto* refusal = std::get_if<FakeReply>(&access)) return *refusal;
    const Grant& grant = std::get<Grant>(access);
    if (const User* user = userById(grant.userId))
        if (auto run = m_runs->handle(path, request, {user->ssoId, {user->id, user->ssoId, *grant.organizationId}}))
            return *run;
    return m_agents->handle(path, request, {grant.userId, *grant.organizationId});
}

void StandinServices::setAgentPace(std::chrono::milliseconds pace) { m_runs->setPace(pace); }

FakeReply StandinServices::office(const QString& path, const RecordedRequest& request) {
    const auto access = appGrant(QStringLiteral("chat"), request);
    if (const auto* refused = std::get_if<FakeReply>(&access)) return *refused;
    const Grant& grant = std::get<Grant>(access);
    const User* user = userById(grant.userId);
    if (!user) return fail(403, QStringLiteral("You do not have access to this application."));
    return *m_office->handle(path, request, {*grant.organizationId, user->ssoId}, m_users);
}

FakeReply StandinServices::login(const Json& body, const RecordedRequest& request) {
    const User* user = userByEmail(text(body, "username"));
    if (!user || user->password.isEmpty() || !user->active || user->password != text(body, "password"))
        return fail(400, QStringLiteral("No active account found with the given credentials"));
    const auto o = organization(text(body, "domain_name"));
    if (!o || !user->organizations.contains(o->id))
        return fail(400, QStringLiteral("No active account found with the given credentials"));
    if (!o->authMethods.contains(QStringLiteral("password")))
        return fail(400, QStringLiteral("This organization does not allow password sign-in."));
    return FakeReply::json(200, issueTokens(user->id, o->id, QStringLiteral("password"), &request));
}

FakeReply StandinServices::otpRequest(const Json& body) {
    const QString email = text(body, "username");
    const User* user = userByEmail(email);
    const auto o = organization(text(body, "domain_name"));
    if (!user || !o || !user->organizations.contains(o->id))
        return fail(400, QStringLiteral("No account with this e-mail in this organization."));
    if (!o->authMethods.contains(QStringLiteral("email_otp")))
        return fail(400, QStringLiteral("This organization does not allow sign-in by e-mail code."));
    const QString accessToken = randomToken();
    Pending pending{user->id, o->id, sixDigits(), randomToken()};
    m_pending.insert(accessToken, pending);
    m_lastCodes.insert(user->email.toLower(), pending.code);
    QString link = text(body, "redirect_url");
    if (!link.isEmpty()) {
        QUrl url(link);
        QUrlQuery q(url);
        q.addQueryItem(QStringLiteral("token"), pending.linkToken);
        q.addQueryItem(QStringLiteral("access"), accessToken);
        url.setQuery(q);
        link = url.toString();
    }
    print(
        QStringLiteral("e-mail to %1: sign-in code %2 for %3%4")
            .arg(user->email, pending.code, o->name, link.isEmpty() ? QString() : QStringLiteral(", or open ") + link));
    return FakeReply::json(200, Json{{"sent", true},
                                     {"masked_destination", json(masked(user->email))},
                                     {"wait", 30},
                                     {"otp_access_token", json(accessToken)}});
}

FakeReply StandinServices::otpVerify(const RecordedRequest& request, bool link) {
    const QByteArray header = request.header("Authorization").value_or(QByteArray());
    if (!header.startsWith("Token ")) return notSignedIn();
    const QString accessToken = QString::fromLatin1(header.mid(6));
    const auto it = m_pending.find(accessToken);
    if (it == m_pending.end()) return fail(400, QStringLiteral("The code has expired. Ask for a new one."));
    Json body;
    try {
        body = request.json();
    } catch (const std::exception&) {
        return fail(400, QStringLiteral("The body is not JSON."));
    }
    const bool matches = link ? text(body, "token") == it->linkToken : text(body, "otp_code") == it->code;
    if (!matches) return fail(400, QStringLiteral("The code is not valid."));
    const Pending pending = *it;
    m_pending.erase(it);
    return FakeReply::json(200,
                           issueTokens(pending.userId, pending.organizationId,
                                       link ? QStringLiteral("email_link") : QStringLiteral("email_otp"), &request));
}

FakeReply StandinServices::refresh(const Json& body) {
    const auto it = m_refresh.find(text(body, "refresh"));
    if (it == m_refresh.end())
        return FakeReply::json(401, Json{{"detail", "Token is invalid or expired"}, {"code", "token_not_valid"}});
    const QString access = randomToken();
    m_access.insert(access, *it);
    return FakeReply::json(200, Json{{"access", json(access)}, {"refresh", json(it.key())}});
}

FakeReply StandinServices::qrStart(const Json& body) {
    const QString domain = text(body, "domain_name");
    if (!domain.isEmpty() && !organization(domain)) return fail(404, QStringLiteral("Organization not found."));
    QrSession s;
    s.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    s.webToken = randomToken();
    s.nonce = randomToken().left(12);
    s.domainName = domain;
    s.status = QStringLiteral("pending");
    m_qr.append(s);
    m_qrDeadlines.insert(s.id, QDateTime::currentMSecsSinceEpoch() + qint64(m_qrExpiresIn) * 1000);
    print(QStringLiteral("qr %1 opened%2").arg(s.id, domain.isEmpty() ? QString() : QStringLiteral(" for ") + domain));
    return FakeReply::json(
        200, Json{{"session_id", json(s.id)},
                  {"web_token", json(s.webToken)},
                  {"qr_payload", json(QStringLiteral("quorvel://qr-login?sid=%1&n=%2").arg(s.id, s.nonce))},
                  {"expires_in", m_qrExpiresIn},
                  {"poll_interval", m_qrPollInterval}});
}

FakeReply StandinServices::qrWait(const Json& body, const RecordedRequest& request) {
    expireQrSessions();
    for (auto& s : m_qr) {
        if (s.id != text(body, "session_id")) continue;
        if (s.webToken != text(body, "web_token")) return fail(403, QStringLiteral("Not your session."));
        Json out{{"status", json(s.status)}};
        if (s.status == QLatin1String("approved") && !s.tokensTaken) {
            s.tokensTaken = true;
            const Json tokens = issueTokens(s.userId, s.organizationId, QStringLiteral("qr_login"), &request);
            for (const auto& [key, value] : tokens.items()) out[key] = value;
        }
        return FakeReply::json(200, out);
    }
    return fail(404, QStringLiteral("Session not found."));
}

FakeReply StandinServices::qrByDevice(const QString& action, const Json& body, const Grant& grant) {
    const QString id = text(body, "session_id");
    const auto s = qrSession(id);
    const User* user = userById(grant.userId);
    if (!s || !user) return fail(404, QStringLiteral("Session not found."));
    if (action == QLatin1String("scan")) {
        if (text(body, "nonce") != s->nonce || !scanQr(id))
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
        if (!approveQr(id, user->email, integer(body, "organization_id")))
            return fail(400, QStringLiteral("This code is no longer valid."));
        return FakeReply::json(200, Json::object());
    }
    if (action == QLatin1String("deny")) {
        if (!denyQr(id)) return fail(400, QStringLiteral("This code is no longer valid."));
        return FakeReply::json(200, Json::object());
    }
    return fail(404, QStringLiteral("Not found."));
}

FakeReply StandinServices::profile(const Json& body, const Grant& grant) {
    const User* user = userById(grant.userId);
    if (!user) return notSignedIn();
    const Organization* o = nullptr;
    if (const auto byDomain = organization(text(body, "domain_name"));
        byDomain && user->organizations.contains(byDomain->id))
        o = organizationById(byDomain->id);
    if (!o && grant.organizationId) o = organizationById(*grant.organizationId);
    Json apps = Json::array();
    if (o) {
        apps.push_back(Json{{"id", o->id * 10 + 1},
                            {"name", "Tasks"},
                            {"instance_type", Json{{"type", "tms"}}},
                            {"token", json(appToken(QStringLiteral("tms"), o->id))},
                            {"show_on_mobile", true}});
        // The first organisation has every application; the others fewer.
        const bool full = o->id == m_organizations.first().id;
        if (full)
            apps.push_back(Json{{"id", o->id * 10 + 2},
                                {"name", "CRM"},
                                {"instance_type", Json{{"type", "crm"}}},
                                {"token", json(appToken(QStringLiteral("crm"), o->id))},
                                {"show_on_mobile", true}});
        apps.push_back(Json{{"id", o->id * 10 + 3},
                            {"name", "Chat"},
                            {"instance_type", Json{{"type", "chat"}}},
                            {"token", json(appToken(QStringLiteral("chat"), o->id))},
                            {"show_on_mobile", true}});
        if (full)
            apps.push_back(Json{{"id", o->id * 10 + 4},
                                {"name", "Agents"},
                                {"instance_type", Json{{"type", "squad"}}},
                                {"token", json(appToken(QStringLiteral("squad"), o->id))},
                                {"show_on_mobile", true}});
        if (full)
            apps.push_back(Json{{"id", o->id * 10 + 5},
                                {"name", "HRM"},
                                {"instance_type", Json{{"type", "hrm"}}},
                                {"token", json(appToken(QStringLiteral("hrm"), o->id))},
                                {"show_on_mobile", true}});
    }
    return FakeReply::json(200, Json{{"user", userJson(*user)},
                                     {"pinned_applications", apps},
                                     {"organization", o ? organizationJson(*o) : Json(nullptr)}});
}

FakeReply StandinServices::changePassword(const Json& body, const Grant& grant) {
    for (auto& u : m_users) {
        if (u.id != grant.userId) continue;
        if (text(body, "password") != u.password)
            return FakeReply::json(400, Json{{"password", Json::array({"The current password is not correct."})}});
        const QString next = text(body, "new_password");
        if (next.size() < 8)
            return FakeReply::json(400, Json{{"new_password", Json::array({"The password is too short."})}});
        if (next != text(body, "confirm_password"))
            return FakeReply::json(400, Json{{"confirm_password", Json::array({"The passwords do not match."})}});
        u.password = next;
        return FakeReply::json(200, Json{{"detail", "Password changed."}});
    }
    return notSignedIn();
}

FakeReply StandinServices::sessions(const Grant& grant) const {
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

FakeReply StandinServices::passwordRequest(const Json& body) {
    const QString email = text(body, "username");
    if (const User* user = userByEmail(email)) {
        const QString token = randomToken();
        m_resetTokens.insert(token, user->email);
        m_lastResetTokens.insert(user->email.toLower(), token);
        QUrl url(text(body, "redirect_url"));
        QUrlQuery q(url);
        q.addQueryItem(QStringLiteral("token"), token);
        url.setQuery(q);
        print(QStringLiteral("e-mail to %1: reset your password at %2").arg(user->email, url.toString()));
    }
    // The same answer whether the address is known or not.
    return FakeReply::text(200, "If the address has an account, a reset link was sent.");
}

FakeReply StandinServices::passwordReset(const Json& body) {
    const auto it = m_resetTokens.find(text(body, "token"));
    if (it == m_resetTokens.end()) return fail(400, QStringLiteral("The reset link is not valid any more."));
    const QString password = text(body, "password");
    if (password.size() < 8)
        return FakeReply::json(400, Json{{"password", Json::array({"The password is too short."})}});
    if (password != text(body, "confirm_password"))
        return FakeReply::json(400, Json{{"confirm_password", Json::array({"The passwords do not match."})}});
    for (auto& u : m_users)
        if (u.email == *it) u.password = password;
    m_resetTokens.erase(it);
    return FakeReply::json(200, Json{{"detail", "Password changed."}});
}

}  // namespace standin
