#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <QHash>
#include <QObject>
#include <QStringList>

#include "common/http/api_hosts.h"
#include "common/json.h"
#include "standin/directory.h"
#include "standin/identity_service.h"
#include "standin/service_call.h"
#include "testing/fake_http_server.h"
#include "testing/fake_realtime_server.h"

namespace standin {

class AgentRuns;
class AgentService;
class CallService;
class ChatService;
class CrmIntegration;
class CrmService;
class HrmService;
class MailService;
class NotificationService;
class OfficeService;
class RelationshipService;
class RoomPeers;
class TaskService;

// In-memory stand-ins of the back-end services, on 127.0.0.1, for tests and
// for trying the program without the real services. Every service lives under
// its own first path segment ("core/", "notification/", …, the members of
// ApiHosts), so a request sent to the wrong service is not found.
//
// Covers the core service's sign-in, tokens, users and organisations
// (IdentityService), the notification service (NotificationService), the
// CRM's integration check (CrmIntegration), the task service (TaskService),
// the HR service (HrmService), the mail service over JMAP (MailService), the
// chat service with its uploads and the organisation's users (ChatService)
// with a realtime server whose tokens the chat service gives out and which
// lets only members follow "chat:<id>", the chat service's call history of
// the sample conversations (CallService), the agent service (AgentService)
// with its scripted runs (AgentRuns), the chat service's virtual office
// (OfficeService), whose channels "office:<id>" only the office's
// organisation follows, and the relationship service (RelationshipService).
// Each service is mounted on its path in one place (mountServices) with the
// check it needs. A new service is a class of its own whose
// `handle(const ServiceCall&)` answers its routes (or none, to pass a request
// on), made in the constructor and mounted with one line in mountServices();
// a new application's token goes into IdentityService's list of applications.
class StandinServices : public QObject {
    Q_OBJECT
public:
    // Listens on 127.0.0.1, on `port` or on a free port (0). Starts empty:
    // call addSampleData() or add organisations and users.
    explicit StandinServices(quint16 port = 0, QObject* parent = nullptr);
    ~StandinServices() override;

    bool isListening() const { return port() != 0; }
    quint16 port() const { return m_server->port(); }
    QString baseUrl() const { return m_server->baseUrl(); }
    // Every service address pointed at this server.
    common::ApiHosts hosts() const;

    // The sample organisations and users that the README names.
    void addSampleData();
    void addOrganization(Organization organization) { m_identity->addOrganization(std::move(organization)); }
    void addUser(User user) { m_identity->addUser(std::move(user)); }
    std::optional<Organization> organization(const QString& domainName) const {
        return m_identity->organization(domainName);
    }

    // Lines the services "send" by e-mail (codes, links) go here; by default
    // to standard output.
    void setConsole(std::function<void(const QString&)> print) { m_print = std::move(print); }
    // The last e-mail code sent to an address.
    std::optional<QString> lastOtpCode(const QString& email) const { return m_identity->lastOtpCode(email); }
    std::optional<QString> lastPasswordResetToken(const QString& email) const {
        return m_identity->lastPasswordResetToken(email);
    }

    // QR sessions, newest last.
    QList<QrSession> qrSessions() const { return m_identity->qrSessions(); }
    std::optional<QrSession> latestQrSession() const { return m_identity->latestQrSession(); }
    std::optional<QrSession> qrSession(const QString& id) const { return m_identity->qrSession(id); }
    // What the signed-in device does, for tests and for the console commands.
    bool scanQr(const QString& sessionId) { return m_identity->scanQr(sessionId); }
    bool approveQr(const QString& sessionId, const QString& email, std::optional<qint64> organizationId) {
        return m_identity->approveQr(sessionId, email, organizationId);
    }
    bool denyQr(const QString& sessionId) { return m_identity->denyQr(sessionId); }

    // The poll interval and lifetime that new QR sessions announce, in seconds.
    void setQrTimes(int pollIntervalSeconds, int expiresInSeconds) {
        m_identity->setQrTimes(pollIntervalSeconds, expiresInSeconds);
    }

    // The second sample user (lee+ops@quorvel.test) writes a message, or
    // starts typing, in a conversation given by id or title; false when they
    // have no such conversation.
    bool sayAsSecondUser(const QString& conversation, const QString& text);
    bool typeAsSecondUser(const QString& conversation);
    // The second sample user's presence ("active" or "away") and status (a
    // text, or none to clear it) change at once, as from their own device.
    bool setSecondUserPresence(const QString& state);
    bool setSecondUserStatus(const std::optional<QString>& text);
    // A guest knocks in the lobby of the newest live meeting call; the
    // guest's name, none without such a call.
    std::optional<QString> knockInLobby();
    // The second sample user calls the sample user in their direct
    // conversation; the new call's id, or none without sample data.
    std::optional<QString> ringFromSecondUser(bool video);

    // The second sample user starts a huddle in a conversation (id or title):
    // "call.ringing" goes to the other members, "call.updated" to all; false
    // when they have no such conversation or it has a live call. Ending it
    // ends their newest live call the same way; false without one.
    bool huddleAsSecondUser(const QString& conversation);
    bool endSecondUserCall();

    // Gives a conversation of the sample user (demo@quorvel.test; an id or
    // a title as they see it) `count` older messages before its own; false
    // without such a conversation.
    bool seedHistory(const QString& conversation, qint64 count);

    // Time between two steps of the agent service's scripted runs (250 ms
    // by default, so that a person sees the answer stream).
    void setAgentPace(std::chrono::milliseconds pace);

    // Ends every session of the user (their next call is refused).
    void revokeAllTokens() { m_identity->revokeAllTokens(); }

    testing_support::FakeHttpServer& server() { return *m_server; }
    testing_support::FakeRealtimeServer& realtime() { return *m_realtime; }
    ChatService& chat() { return *m_chat; }
    const QList<User>& users() const { return m_identity->users(); }
    IdentityService& identity() { return *m_identity; }
    OfficeService& office() { return *m_office; }
    CallService& calls() { return *m_calls; }
    AgentRuns& agentRuns() { return *m_runs; }
    MailService& mail() { return *m_mail; }
    RelationshipService& relationship() { return *m_relationship; }

    // The token the stand-in issues for an application of an organisation.
    static QString appToken(const QString& type, qint64 organizationId) {
        return IdentityService::appToken(type, organizationId);
    }

private:
    // What a mount asks of a request before its service gets it: nothing
    // (the service checks its own credentials), a signed-in user, or also
    // the token of an application of the caller's organisation (appGrant).
    struct Access {
        enum Kind { Open, SignedIn, Application } kind = Open;
        QString application;
        static Access open() { return {Open, {}}; }
        static Access signedIn() { return {SignedIn, {}}; }
        static Access app(const QString& type) { return {Application, type}; }
    };
    // A service's answer, or none to hand the request to the next mount.
    using Serve = std::function<std::optional<testing_support::FakeReply>(const ServiceCall&)>;
    struct Mount {
        QString service;                              // the first path segment
        std::function<bool(const QString&)> matches;  // the path after it
        Access access;
        Serve serve;
    };

    void mountServices();
    // Mounts a service on the paths that start with `prefix` ("crm/",
    // "chat/api/calls/").
    void mount(const QString& prefix, Access access, Serve serve);
    // Mounts a service on the paths of `service` ("chat") that `matches`
    // takes (given the path after "chat/").
    void mount(const QString& service, std::function<bool(const QString&)> matches, Access access, Serve serve);

    testing_support::FakeReply dispatch(const testing_support::RecordedRequest& request);
    // The caller of a request that `access` lets through, or the answer that
    // refuses it.
    std::variant<ServiceCall, testing_support::FakeReply> admit(const Access& access, const QString& path,
                                                                const testing_support::RecordedRequest& request);
    // The grant of a request to the service of application `type`: a valid
    // bearer and that application's token of the caller's organisation;
    // otherwise the answer that refuses it.
    std::variant<IdentityService::Grant, testing_support::FakeReply> appGrant(
        const QString& type, const testing_support::RecordedRequest& request);
    std::optional<testing_support::FakeReply> realtimeToken(const ServiceCall& call);
    testing_support::FakeReply mail(const ServiceCall& call);
    // The CRM's routes, for the organisation of the caller's "crm" token.
    std::optional<testing_support::FakeReply> crm(const ServiceCall& call);
    void print(const QString& line) const;

    std::unique_ptr<testing_support::FakeHttpServer> m_server;
    std::function<void(const QString&)> m_print;
    std::unique_ptr<IdentityService> m_identity;
    std::unique_ptr<NotificationService> m_notifications;
    std::unique_ptr<CrmIntegration> m_crmIntegration;
    std::unique_ptr<CrmService> m_crm;
    std::unique_ptr<TaskService> m_tasks;
    std::unique_ptr<HrmService> m_hrm;
    std::unique_ptr<CallService> m_calls;
    std::unique_ptr<ChatService> m_chat;
    std::unique_ptr<testing_support::FakeRealtimeServer> m_realtime;
    QHash<QString, QString> m_realtimeTokens;  // token → SSO id
    std::unique_ptr<AgentService> m_agents;
    std::unique_ptr<AgentRuns> m_runs;
    std::unique_ptr<OfficeService> m_office;
    std::unique_ptr<RoomPeers> m_peers;
    std::unique_ptr<MailService> m_mail;
    std::unique_ptr<RelationshipService> m_relationship;
    QList<Mount> m_mounts;
};

}  // namespace standin
