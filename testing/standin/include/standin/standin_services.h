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
#include "testing/fake_http_server.h"
#include "testing/fake_realtime_server.h"

namespace standin {

class AgentRuns;
class AgentService;
class CallService;
class ChatService;
class HrmService;
class MailService;
class OfficeService;
class RoomPeers;
class TaskService;

// An organisation of the stand-in services. `authMethods` are the server's
// method names ("email_otp", "password", "google", "entraid", "apple",
// "passkey").
struct Organization {
    qint64 id = 0;
    QString name;
    QString domainName;
    QStringList authMethods;
};

struct User {
    qint64 id = 0;
    QString ssoId;
    QString firstName;
    QString lastName;
    QString email;
    QString password;
    QString position;
    QList<qint64> organizations;  // ids, the first is the default
    bool active = true;
    bool archived = false;
    QString phone;  // as written, empty for none
};

// The sample organisation's colleagues beyond the two sample users: people
// with positions, and one inactive, one archived and one without an SSO id,
// which no colleague list may show. None of them can sign in.
QList<User> sampleColleagues(qint64 organizationId, qint64 firstId);

// One desktop QR sign-in session as the stand-in holds it.
struct QrSession {
    QString id;
    QString webToken;
    QString nonce;
    QString domainName;  // empty when opened without one
    QString status;      // "pending", "scanned", "approved", "denied", "canceled", "expired"
    qint64 userId = 0;   // the approver, once approved
    std::optional<qint64> organizationId;
    bool tokensTaken = false;
};

// In-memory stand-ins of the back-end services, on 127.0.0.1, for tests and
// for trying the program without the real services. Every service lives under
// its own first path segment ("core/", "notification/", …, the members of
// ApiHosts), so a request sent to the wrong service is not found.
//
// Covers sign-in (password, e-mail code, e-mail link, QR code, password reset),
// tokens and their refresh, the current user and their organisations,
// organisation sign-in methods, device sessions and QR approval from a signed-in
// device, the notification service's settings and push tokens, the task
// service (TaskService), the HR service (HrmService), the chat service with its uploads and the
// organisation's users (ChatService) with a realtime server whose tokens the
// chat service gives out and which lets only members follow "chat:<id>", and
// the chat service's call history of the sample conversations (CallService),
// the agent service (AgentService) with its scripted runs (AgentRuns), and the chat service's virtual office
// (OfficeService), whose channels "office:<id>" only the office's
// organisation follows.
// Social and passkey sign-in cannot finish here: their start answers, their
// finish fails.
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
    void addOrganization(Organization organization);
    void addUser(User user);
    std::optional<Organization> organization(const QString& domainName) const;

    // Lines the services "send" by e-mail (codes, links) go here; by default
    // to standard output.
    void setConsole(std::function<void(const QString&)> print) { m_print = std::move(print); }
    // The last e-mail code sent to an address.
    std::optional<QString> lastOtpCode(const QString& email) const;
    std::optional<QString> lastPasswordResetToken(const QString& email) const;

    // QR sessions, newest last.
    QList<QrSession> qrSessions() const;
    std::optional<QrSession> latestQrSession() const;
    std::optional<QrSession> qrSession(const QString& id) const;
    // What the signed-in device does, for tests and for the console commands.
    bool scanQr(const QString& sessionId);
    bool approveQr(const QString& sessionId, const QString& email, std::optional<qint64> organizationId);
    bool denyQr(const QString& sessionId);

    // The poll interval and lifetime that new QR sessions announce, in seconds.
    void setQrTimes(int pollIntervalSeconds, int expiresInSeconds);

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

    // Time between two steps of the agent service's scripted runs (250 ms
    // by default, so that a person sees the answer stream).
    void setAgentPace(std::chrono::milliseconds pace);

    // Ends every session of the user (their next call is refused).
    void revokeAllTokens();

    testing_support::FakeHttpServer& server() { return *m_server; }
    testing_support::FakeRealtimeServer& realtime() { return *m_realtime; }
    ChatService& chat() { return *m_chat; }
    const QList<User>& users() const { return m_users; }
    OfficeService& office() { return *m_office; }
    CallService& calls() { return *m_calls; }
    AgentRuns& agentRuns() { return *m_runs; }
    MailService& mail() { return *m_mail; }

    // The token the stand-in issues for an application of an organisation.
    static QString appToken(const QString& type, qint64 organizationId);

private:
    struct Grant {
        qint64 userId = 0;
        std::optional<qint64> organizationId;
        QString sessionId;  // the device session this token belongs to
    };
    struct DeviceSession {
        QString id;
        qint64 userId = 0;
        QString deviceName;
        QString userAgent;
        QString authMethod;
        QString createdAt;
        QString lastUsedAt;
    };
    struct Pending {  // an e-mail code or link waiting for verification
        qint64 userId = 0;
        qint64 organizationId = 0;
        QString code;
        QString linkToken;
    };

    testing_support::FakeReply dispatch(const testing_support::RecordedRequest& request);
    testing_support::FakeReply core(const QString& path, const testing_support::RecordedRequest& request);
    testing_support::FakeReply notification(const QString& path, const testing_support::RecordedRequest& request);
    // The CRM's integration check.
    testing_support::FakeReply crm(const QString& path, const testing_support::RecordedRequest& request);
    testing_support::FakeReply tms(const QString& path, const testing_support::RecordedRequest& request);
    testing_support::FakeReply hrm(const QString& path, const testing_support::RecordedRequest& request);
    testing_support::FakeReply mail(const QString& path, const testing_support::RecordedRequest& request,
                                    const Grant& grant);
    testing_support::FakeReply calls(const QString& path, const testing_support::RecordedRequest& request);
    testing_support::FakeReply chat(const QString& path, const testing_support::RecordedRequest& request);
    testing_support::FakeReply office(const QString& path, const testing_support::RecordedRequest& request);
    testing_support::FakeReply squad(const QString& path, const testing_support::RecordedRequest& request);

    testing_support::FakeReply login(const common::Json& body, const testing_support::RecordedRequest& request);
    testing_support::FakeReply otpRequest(const common::Json& body);
    testing_support::FakeReply otpVerify(const testing_support::RecordedRequest& request, bool link);
    testing_support::FakeReply refresh(const common::Json& body);
    testing_support::FakeReply qrStart(const common::Json& body);
    testing_support::FakeReply qrWait(const common::Json& body, const testing_support::RecordedRequest& request);
    testing_support::FakeReply qrByDevice(const QString& action, const common::Json& body, const Grant& grant);
    testing_support::FakeReply profile(const common::Json& body, const Grant& grant);
    testing_support::FakeReply changePassword(const common::Json& body, const Grant& grant);
    testing_support::FakeReply sessions(const Grant& grant) const;
    testing_support::FakeReply passwordRequest(const common::Json& body);
    testing_support::FakeReply passwordReset(const common::Json& body);

    // The grant of a "Bearer" access token, or none.
    std::optional<Grant> grantOf(const testing_support::RecordedRequest& request);
    // The grant of a request to the service of application `type`: a valid
    // bearer and that application's token of the caller's organisation;
    // otherwise the answer that refuses it.
    std::variant<Grant, testing_support::FakeReply> appGrant(const QString& type,
                                                             const testing_support::RecordedRequest& request);
    common::Json issueTokens(qint64 userId, std::optional<qint64> organizationId, const QString& method,
                             const testing_support::RecordedRequest* request);
    const User* userByEmail(const QString& email) const;
    const User* userById(qint64 id) const;
    const Organization* organizationById(qint64 id) const;
    common::Json userJson(const User& user) const;
    common::Json organizationJson(const Organization& organization) const;
    void expireQrSessions();
    void print(const QString& line) const;

    std::unique_ptr<testing_support::FakeHttpServer> m_server;
    std::function<void(const QString&)> m_print;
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
    QList<Organization> m_organizations;
    QList<User> m_users;
    QHash<QString, Grant> m_access;
    QHash<QString, Grant> m_refresh;
    QList<DeviceSession> m_sessions;
    QHash<QString, Pending> m_pending;          // by OTP access token
    QHash<QString, QString> m_lastCodes;        // e-mail → code
    QHash<QString, QString> m_resetTokens;      // token → e-mail
    QHash<QString, QString> m_lastResetTokens;  // e-mail → token
    QList<QrSession> m_qr;
    QHash<QString, qint64> m_qrDeadlines;                // session id → msecs since epoch
    QHash<qint64, common::Json> m_notificationSettings;  // user id → settings
    int m_qrPollInterval = 2;
    int m_qrExpiresIn = 120;
};

}  // namespace standin
