#include "standin/standin_services.h"

#include "standin/agent_runs.h"
#include "standin/agent_service.h"
#include "standin/call_service.h"
#include "standin/chat_service.h"
#include "standin/crm_integration.h"
#include "standin/crm_service.h"
#include "standin/hrm_service.h"
#include "standin/mail_service.h"
#include "standin/notification_service.h"
#include "standin/office_service.h"
#include "standin/relationship_service.h"
#include "standin/room_peers.h"
#include "standin/task_service.h"

#include <algorithm>
#include <cstdio>

#include <QDateTime>
#include <QUuid>

#include "wire_values.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using namespace Qt::Literals::StringLiterals;

namespace {

// The services of ApiHosts, for the answer to a path of one the stand-in
// does not serve.
const char* const kServices[] = {"relationship", "core", "squad", "crm", "hrm", "tms", "notification", "chat"};

// These addresses are lookup keys and must equal those given to the two users in addSampleData().
// If they differ, userByEmail() finds nobody and the methods that act for these users give up.
const QString kSampleUserEmail = QStringLiteral("demo@quorvel.test");
const QString kSecondUserEmail = QStringLiteral("lee+ops@quorvel.test");

}  // namespace

// The server comes first because the services are given addresses built on its baseUrl(). The
// callbacks capture this and read the members when they run, so they may refer to services that
// are created further down.
StandinServices::StandinServices(quint16 port, QObject* parent)
    : QObject(parent),
      m_server(std::make_unique<testing_support::FakeHttpServer>(port)),
      m_identity(std::make_unique<IdentityService>([this](const QString& line) { print(line); })),
      m_notifications(std::make_unique<NotificationService>()),
      m_crmIntegration(std::make_unique<CrmIntegration>()) {
    m_tasks = std::make_unique<TaskService>(m_server->baseUrl() + QStringLiteral("tms/web/"));
    m_hrm = std::make_unique<HrmService>(m_server->baseUrl() + QStringLiteral("hrm/"));
    m_crm = std::make_unique<CrmService>(m_server->baseUrl() + QStringLiteral("crm/"));
    m_calls = std::make_unique<CallService>();
    m_chat = std::make_unique<ChatService>(m_server->baseUrl() + QStringLiteral("chat/"));
    m_realtime = std::make_unique<testing_support::FakeRealtimeServer>();
    // The chat, call and office services know nothing of the realtime server; they hand over a
    // channel and a frame, and the frame is sent as JSON text.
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
             // Picks who keeps the caller company: the first user if the second one calls,
             // otherwise the second user. Nobody comes if peers cannot be started, or if that
             // colleague is outside the organisation or the conversation.
             const User* lee = m_identity->userByEmail(kSecondUserEmail);
             if (!m_peers->canEnter() || !lee || users().isEmpty()) return std::nullopt;
             const User& colleague = caller == lee->id ? users().first() : *lee;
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
             // The transcriber is a peer with a fixed identity, so switching it off removes just
             // that one and leaves the others in the room.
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
        // Stays 0 if no user has the caller's ssoId.
        qint64 userId = 0;
        for (const User& u : users())
            if (u.ssoId == caller.ssoId) userId = u.id;
        QList<CallService::Colleague> colleagues;
        for (const QString& ssoId : seated.mid(0, 2)) colleagues.append({ssoId, m_office->nameOf(ssoId)});
        return m_calls->enterRoomCall(callId, place, {userId, caller.organizationId}, colleagues, users());
    });
    // Decides whether the holder of a token may subscribe to a channel. Office channels ask for
    // membership of the organisation that the office belongs to, chat channels for membership of
    // the conversation, and channels with another prefix are let through. mid(7) and mid(5) cut
    // off "office:" and "chat:", so they must change along with the prefixes.
    m_realtime->setChannelGuard([this](const QString& token, const QString& channel) {
        if (channel.startsWith(QLatin1String("office:"))) {
            const auto organization = m_office->organizationOf(channel.mid(7));
            const QString ssoId = m_realtimeTokens.value(token);
            // An office that belongs to no known organisation leaves the optional empty and closes
            // the channel.
            return organization && std::any_of(users().begin(), users().end(), [&](const User& u) {
                       return u.ssoId == ssoId && u.organizations.contains(*organization);
                   });
        }
        return !channel.startsWith(QLatin1String("chat:")) ||
               m_chat->isMember(channel.mid(5), m_realtimeTokens.value(token));
    });
    // Voice sessions are rooms of the SFU stand-in, with the fake agent in them.
    m_agents = std::make_unique<AgentService>(QStringLiteral("ws://127.0.0.1:%1/livekit").arg(m_server->port()));
    m_agents->setVoiceRooms(std::make_unique<VoiceRooms>(VoiceRooms::Settings::fromEnvironment()));
    // Needs m_chat to exist already, since it is dereferenced here. Agent names are asked for
    // through m_agents when needed, so the two services do not depend on each other directly.
    m_runs = std::make_unique<AgentRuns>(*m_chat, users(), [this](const QString& id, qint64 organizationId) {
        return m_agents->agentName(id, organizationId);
    });
    m_mail = std::make_unique<MailService>(m_server->baseUrl() + QStringLiteral("jmap/session"));
    m_mail->usePeer(MailService::peerFromEnvironment());
    m_relationship = std::make_unique<RelationshipService>(m_server->baseUrl() + QStringLiteral("relationship/"));
    mountServices();
    m_server->setRecording(false);
    // Set last, when everything that dispatch() can reach has been created.
    m_server->setFallback([this](const RecordedRequest& request) { return dispatch(request); });
}

StandinServices::~StandinServices() = default;

// Starts from the defaults and replaces the hosts that are served here, so one that is not listed
// below keeps its default address. The realtime address comes from its own server, not from the
// HTTP base.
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

// The order counts. Organisations and the two main users come first, because the services build
// their samples from users(). The colleagues are added near the end, so the samples before them
// are built without them, and addPeopleSample() is the chat's step that sees them.
void StandinServices::addSampleData() {
    addOrganization({1,
                     QStringLiteral("Northwind Studio"),
                     QStringLiteral("northwind"),
                     {QStringLiteral("password"), QStringLiteral("email_otp"), QStringLiteral("google"),
                      QStringLiteral("entraid")}});
    addOrganization({2, QStringLiteral("Harbor Labs"), QStringLiteral("harbor"), {QStringLiteral("email_otp")}});
    // The first user belongs to both organisations and the second to organisation 1 alone, so the
    // two share just that one.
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
    m_tasks->addSampleData(1, users(), QDate::currentDate());
    m_hrm->addSampleData(1, users(), QDate::currentDate());
    m_crm->addSampleData(1);
    m_crm->addSampleOpportunities(1, users(), QDateTime::currentDateTimeUtc());
    m_crm->addSampleDirectory(1, users());
    m_crm->addSampleViews(1, users(), QDateTime::currentDateTimeUtc());
    m_crm->addSampleMeetings(1, users(), QDateTime::currentDateTimeUtc());
    m_crm->addSampleFeed(1, users(), QDateTime::currentDateTimeUtc());
    m_crm->addSampleInbox(1, users(), QDateTime::currentDateTimeUtc());
    m_crm->addSampleTasks(1, users(), QDateTime::currentDateTime());
    m_relationship->addSampleData(users(), QDate::currentDate());
    // One moment is shared by chat, calls and office, so that the times in their samples agree.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const ChatService::SampleConversations sample = m_chat->addSampleData(1, users(), now);
    // The sample calls belong to conversations that the chat has just created, so the chat must be
    // filled first.
    m_calls->addSampleData(1, users(), now, sample.direct, sample.group);
    m_agents->addSampleData(1, QStringLiteral("sso-demo-1"));
    m_office->addSampleData(1, users(), now);
    // Ids 1 and 2 are taken by the users above, so the colleagues start at 3.
    for (User& colleague : sampleColleagues(1, 3)) addUser(std::move(colleague));
    m_chat->addPeopleSample(1, users(), now);
    m_mail->addMailbox(QStringLiteral("demo@quorvel.test"), QStringLiteral("demo@quorvel.test"),
                       QStringLiteral("Ana Petrescu"), QStringLiteral("active"), true);
}

// False if the second user does not exist, as before addSampleData(), or if the chat does not
// accept the message.
bool StandinServices::sayAsSecondUser(const QString& conversation, const QString& text) {
    const User* lee = m_identity->userByEmail(kSecondUserEmail);
    return lee && m_chat->say(conversation, lee->ssoId, text, users());
}

// Here the first sample user is the one whose ssoId goes to the chat, unlike in the methods around
// it.
bool StandinServices::seedHistory(const QString& conversation, qint64 count) {
    const User* ana = m_identity->userByEmail(kSampleUserEmail);
    return ana && m_chat->prependHistory(conversation, ana->ssoId, count, users());
}

bool StandinServices::typeAsSecondUser(const QString& conversation) {
    const User* lee = m_identity->userByEmail(kSecondUserEmail);
    return lee && m_chat->type(conversation, lee->ssoId, users());
}

// Starts a huddle and announces it to the members of the conversation. It returns false as long as
// nothing has started; once the call exists the result is true, even if some members could not be
// told.
bool StandinServices::huddleAsSecondUser(const QString& conversation) {
    const User* lee = m_identity->userByEmail(kSecondUserEmail);
    if (!lee) return false;
    const auto place = m_chat->callPlace(conversation, lee->ssoId, users());
    if (!place) return false;
    const auto callId = m_calls->startHuddle(place->organizationId, place->id, lee->id);
    if (!callId) return false;
    for (const QString& ssoId : place->memberSsoIds) {
        const User* member = nullptr;
        for (const User& u : users())
            if (u.ssoId == ssoId) member = &u;
        // A member without a user record, or one for whom callFor() has no call, is skipped
        // without stopping the rest.
        if (!member) continue;
        // Asked for again per member, because callFor() describes the call for one particular
        // user.
        const auto call = m_calls->callFor(*callId, member->id, users());
        if (!call) continue;
        // The one who started the call is not rung, but does get the update below.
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

// Ends the second user's current call and tells the members. The result of endCallOf() holds the
// call's id first and its conversation second.
bool StandinServices::endSecondUserCall() {
    const User* lee = m_identity->userByEmail(kSecondUserEmail);
    if (!lee) return false;
    const auto ended = m_calls->endCallOf(lee->id);
    if (!ended) return false;
    // The other members were rung; who never came has missed it.
    QList<qint64> rung;
    // If the conversation cannot be found, the second user alone is told, and the list of those
    // rung stays empty.
    QStringList members{lee->ssoId};
    const auto place = m_chat->callPlace(ended->second, lee->ssoId, users());
    if (place) members = place->memberSsoIds;
    for (const QString& ssoId : members)
        for (const User& u : users())
            if (u.ssoId == ssoId && u.id != lee->id) rung << u.id;
    // Comes before the loop below, so that the call sent to each member is read after the misses
    // were recorded.
    m_calls->markMissed(ended->first, rung);
    for (const QString& ssoId : members)
        for (const User& u : users())
            if (u.ssoId == ssoId)
                if (const auto call = m_calls->callFor(ended->first, u.id, users()))
                    m_chat->publishToUser(ssoId, "call.updated", common::Json{{"call", *call}});
    return true;
}

// Passes through the chat service as a POST to its activity route, so the change takes the path of
// a client's request. It acts in the user's first organisation and needs at least one. The
// client_id is fixed, so repeated calls count as the same client.
bool StandinServices::setSecondUserPresence(const QString& state) {
    const User* lee = m_identity->userByEmail(kSecondUserEmail);
    if (!lee || lee->organizations.isEmpty()) return false;
    return m_chat->actAs(lee->ssoId, lee->organizations.first(), "POST", QStringLiteral("activity"),
                         common::Json{{"client_id", "standin-console"}, {"state", state.toStdString()}}, users());
}

// No text clears the status with a DELETE, while a text sets it with a PUT. An empty string is
// still a text and goes the second way.
bool StandinServices::setSecondUserStatus(const std::optional<QString>& text) {
    const User* lee = m_identity->userByEmail(kSecondUserEmail);
    if (!lee || lee->organizations.isEmpty()) return false;
    if (!text)
        return m_chat->actAs(lee->ssoId, lee->organizations.first(), "DELETE", QStringLiteral("status"),
                             common::Json::object(), users());
    return m_chat->actAs(lee->ssoId, lee->organizations.first(), "PUT", QStringLiteral("status"),
                         common::Json{{"text", text->toStdString()}, {"emoji", ""}}, users());
}

std::optional<QString> StandinServices::knockInLobby() { return m_calls->knockInLobby(users()); }

// Rings the first user from the second. The comparison of addresses keeps a user from ringing
// themselves, and it relies on userByEmail() and users() leading to the same stored objects.
std::optional<QString> StandinServices::ringFromSecondUser(bool video) {
    const User* lee = m_identity->userByEmail(kSecondUserEmail);
    if (!lee || lee->organizations.isEmpty() || users().isEmpty() || &users().first() == lee) return std::nullopt;
    return m_calls->ring(*lee, users().first(), lee->organizations.first(), video, users());
}

// Where each request goes: the first mount whose path matches answers it,
// after the check that its access asks for. A service that answers none
// hands the request on to the next mount. A new service adds its line here
// (and its application, if it has a new one, to IdentityService's list).
void StandinServices::mountServices() {
    using Call = const ServiceCall&;
    // This mount and the next stand before the general "core/" one, which matches their paths too
    // and asks for no sign-in.
    mount(u"core/users/"_s, Access::signedIn(), [this](Call c) { return m_chat->organizationUsers(c); });
    mount(u"core/mail/"_s, Access::signedIn(), [this](Call c) { return mail(c); });
    mount(u"core/"_s, Access::open(), [this](Call c) { return m_identity->handle(c); });
    mount(u"jmap/"_s, Access::open(), [this](Call c) { return m_mail->jmap(c.path, c.request); });
    mount(u"notification/"_s, Access::signedIn(), [this](Call c) { return m_notifications->handle(c); });
    mount(u"tms/"_s, Access::app(u"tms"_s), [this](Call c) {
        return m_tasks->handle(c.path, c.request, {c.user->id, c.organizationId}, c.users);
    });
    // The candidates' sample documents need no credentials.
    mount(u"hrm/"_s, Access::open(), [this](Call c) { return m_hrm->open(c.path, c.request); });
    mount(u"hrm/"_s, Access::app(u"hrm"_s), [this](Call c) {
        return m_hrm->handle(c.path, c.request, {c.user->id, c.organizationId}, c.users);
    });
    // Calls and office share the "chat" service name with the chat itself and claim their paths
    // through a predicate instead of a prefix. They come before "chat/", which matches whatever is
    // left.
    mount(u"chat"_s, CallService::serves, Access::app(u"chat"_s), [this](Call c) {
        return m_calls->handle(c.path, c.request, {c.user->id, c.organizationId}, c.users);
    });
    mount(u"chat"_s, OfficeService::serves, Access::app(u"chat"_s), [this](Call c) {
        return m_office->handle(c.path, c.request, {c.organizationId, c.user->ssoId}, c.users);
    });
    // Sample files and signed downloads need no credentials.
    mount(u"chat/files/"_s, Access::open(), [this](Call c) { return m_chat->open(c.path, c.request); });
    // Answered by this class and not by the chat service, because the token must also be made
    // known to the realtime server.
    mount(u"chat/api/realtime/token/"_s, Access::app(u"chat"_s), [this](Call c) { return realtimeToken(c); });
    mount(u"chat/"_s, Access::app(u"chat"_s), [this](Call c) {
        return m_chat->handle(c.path, c.request, {c.user->id, c.user->ssoId, c.organizationId}, c.users);
    });
    // Both squad mounts match all paths and ask for the same application; what the runs do not
    // answer is passed on to the agents.
    mount(u"squad/"_s, Access::app(u"squad"_s), [this](Call c) {
        return m_runs->handle(c.path, c.request, {c.user->ssoId, {c.user->id, c.user->ssoId, c.organizationId}});
    });
    mount(u"squad/"_s, Access::app(u"squad"_s), [this](Call c) {
        return m_agents->handle(c.path, c.request, {c.user->id, c.organizationId});
    });
    // The messages' files go without credentials, as pre-signed addresses do.
    mount(u"crm/files/"_s, Access::open(), [this](Call c) { return m_crm->openFile(c.path, c.request); });
    // Meeting links open without credentials.
    mount(u"crm/meet/"_s, Access::open(), [this](Call c) { return m_crm->openMeeting(c.path, c.request); });
    // The integration is asked first, and the requests it leaves unanswered reach the CRM service.
    mount(u"crm/"_s, Access::app(u"crm"_s), [this](Call c) { return m_crmIntegration->handle(c); });
    mount(u"crm/"_s, Access::app(u"crm"_s), [this](Call c) { return crm(c); });
    // Uploads and served files go without credentials, as pre-signed addresses do.
    mount(u"relationship/"_s, Access::open(), [this](Call c) { return m_relationship->open(c.path, c.request); });
    // The application is called "networking" here although the path says "relationship", so the
    // app token must be one for "networking".
    mount(u"relationship/"_s, Access::app(u"networking"_s), [this](Call c) {
        return m_relationship->handle(c.path, c.request, {c.user->id, c.organizationId});
    });
}

// Splits a prefix at its first slash into the service and the start of the remaining path.
// "chat/files/" becomes service "chat" with paths that start with "files/"; "tms/" leaves an empty
// rest, which matches every path of that service.
void StandinServices::mount(const QString& prefix, Access access, Serve serve) {
    const qsizetype slash = prefix.indexOf(u'/');
    const QString after = prefix.mid(slash + 1);
    mount(
        prefix.left(slash), [after](const QString& path) { return path.startsWith(after); }, std::move(access),
        std::move(serve));
}

void StandinServices::mount(const QString& service, std::function<bool(const QString&)> matches, Access access,
                            Serve serve) {
    // The order of the calls is the order in which dispatch() tries the mounts.
    m_mounts.append({service, std::move(matches), std::move(access), std::move(serve)});
}

// For "/tms/tasks/7" the service is "tms" and the rest "tasks/7". A path without a second slash,
// such as "/tms", gives the service and an empty rest.
FakeReply StandinServices::dispatch(const RecordedRequest& request) {
    const QString path = request.path.mid(1);  // without the leading "/"
    const qsizetype slash = path.indexOf(u'/');
    const QString service = slash < 0 ? path : path.left(slash);
    const QString rest = slash < 0 ? QString() : path.mid(slash + 1);
    for (const Mount& mount : m_mounts) {
        if (mount.service != service || !mount.matches(rest)) continue;
        const auto admitted = admit(mount.access, rest, request);
        // A refusal is final, and later mounts are not tried. That is why mounts open to all must
        // precede those that ask for credentials on the same paths.
        if (const auto* refused = std::get_if<FakeReply>(&admitted)) return *refused;
        // An empty answer moves on to the next mount. A handler that returns a plain FakeReply, as
        // mail() does, always ends the search.
        if (auto answer = mount.serve(std::get<ServiceCall>(admitted))) return *std::move(answer);
    }
    for (const char* known : kServices)
        if (service == QLatin1String(known))
            return wire::fail(404, qPrintable(QStringLiteral("The stand-in has no %1 service yet.").arg(service)));
    return wire::fail(404, "Not found.");
}

// Gives either the call to hand to the service or the reply that turns the request away. The path
// is the part after the service name.
std::variant<ServiceCall, FakeReply> StandinServices::admit(const Access& access, const QString& path,
                                                            const RecordedRequest& request) {
    // A call through an open mount has no user and organisation 0, even if the request carries a
    // sign-in, so handlers of open mounts must not follow c.user.
    const ServiceCall open{path, request, nullptr, 0, users()};
    if (access.kind == Access::Open) return open;
    std::optional<IdentityService::Grant> grant;
    if (access.kind == Access::SignedIn) {
        grant = m_identity->grantOf(request);
        if (!grant) return wire::notSignedIn();
    } else {
        auto granted = appGrant(access.application, request);
        if (const auto* refused = std::get_if<FakeReply>(&granted)) return *refused;
        grant = std::get<IdentityService::Grant>(granted);
    }
    // A grant may name somebody who is not among the users; the other handlers count on a user
    // being there, so that ends here.
    const User* user = m_identity->userById(grant->userId);
    if (!user) return wire::fail(403, "You do not have access to this application.");
    // The organisation can be 0 for a mount that asks just for a sign-in. Application mounts
    // always have one, since appGrant() refuses a grant without it.
    return ServiceCall{path, request, user, grant->organizationId.value_or(0), users()};
}

// Demands a sign-in, an organisation in it, and the header with the token for exactly this
// application and organisation. The expected token is worked out again with appToken(), so one for
// another application or organisation does not match.
std::variant<IdentityService::Grant, FakeReply> StandinServices::appGrant(const QString& type,
                                                                          const RecordedRequest& request) {
    const auto grant = m_identity->grantOf(request);
    if (!grant) return wire::notSignedIn();
    const auto appHeader = request.header("SAAS-APP-TOKEN");
    if (!grant->organizationId || !appHeader ||
        QString::fromLatin1(*appHeader) != appToken(type, *grant->organizationId))
        return wire::fail(403, "You do not have access to this application.");
    return *grant;
}

std::optional<FakeReply> StandinServices::realtimeToken(const ServiceCall& call) {
    if (call.request.method != "POST" || call.path != QLatin1String("api/realtime/token/")) return std::nullopt;
    // A UUID without braces and dashes, which leaves 32 hexadecimal digits.
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces).remove(u'-');
    // The token is needed in two places: here for the channel guard, which looks up whose it is,
    // and in the realtime server, which has to accept it.
    m_realtimeTokens.insert(token, call.user->ssoId);
    m_realtime->acceptToken(token);
    return FakeReply::json(200, Json{{"token", token.toStdString()}});
}

// The mail routes answer for the organisation the request names, one of the
// caller's; without one, the organisation of the sign-in.
FakeReply StandinServices::mail(const ServiceCall& call) {
    const auto domain = call.request.header("X-Organization-Domain");
    const auto named = domain ? m_identity->organization(QString::fromUtf8(*domain))
                              : m_identity->organizationById(call.organizationId);
    // An unknown domain and an organisation that the caller is not in give the same 403, so the
    // reply does not tell them apart.
    if (!named || !call.user->organizations.contains(named->id))
        return FakeReply::json(403, Json{{"code", "not_a_member"}, {"detail", "You are not a member."}});
    MailService::Caller caller{call.user->email, {}};
    // Colleagues are the active, unarchived people of the named organisation, not of the one in
    // the sign-in. The caller is not filtered out.
    for (const User& u : users())
        if (u.organizations.contains(named->id) && u.active && !u.archived)
            caller.colleagues.append({u.firstName + u' ' + u.lastName, u.email});
    return m_mail->handle(call.path, call.request, caller);
}

std::optional<FakeReply> StandinServices::crm(const ServiceCall& call) {
    return m_crm->handle(call.path, call.request, {call.user->id, call.organizationId}, call.users);
}

void StandinServices::setAgentPace(std::chrono::milliseconds pace) { m_runs->setPace(pace); }

// A printer that has been set replaces the console altogether. Otherwise the line is flushed at
// once, so that it shows immediately even when the output goes to a pipe.
void StandinServices::print(const QString& line) const {
    if (m_print) {
        m_print(line);
        return;
    }
    std::fprintf(stdout, "standin: %s\n", qPrintable(line));
    std::fflush(stdout);
}

}  // namespace standin
