#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "common/json.h"
#include "standin/directory.h"
#include "standin/service_call.h"
#include "testing/fake_http_server.h"

namespace standin {

class RequestFields;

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

// The stand-in's core service (the paths under "core/"): the organisations
// and their users, sign-in (password, e-mail code, e-mail link, QR code,
// password reset), tokens and their refresh, the current user and their
// organisations with the applications each offers, organisation sign-in
// methods, device sessions and QR approval from a signed-in device. It
// checks its own credentials, and tells the other services whose a bearer
// token is (grantOf). Social and passkey sign-in cannot finish here: their
// start answers, their finish fails.
class IdentityService {
public:
    using Print = std::function<void(const QString& line)>;

    // Whose an access token is: a user, signed in to an organisation (none
    // before one is chosen), on a device session.
    struct Grant {
        qint64 userId = 0;
        std::optional<qint64> organizationId;
        QString sessionId;
    };

    // E-mails (codes, links) and QR steps are told through `print`.
    explicit IdentityService(Print print);

    // A route under "core/": every request gets its answer here.
    testing_support::FakeReply handle(const ServiceCall& call);

    void addOrganization(Organization organization);
    void addUser(User user);
    const QList<User>& users() const { return m_users; }
    std::optional<Organization> organization(const QString& domainName) const;
    const User* userByEmail(const QString& email) const;
    const User* userById(qint64 id) const;
    std::optional<Organization> organizationById(qint64 id) const;

    // The grant of a "Bearer" access token, or none.
    std::optional<Grant> grantOf(const testing_support::RecordedRequest& request);
    // The token the stand-in issues for an application of an organisation.
    static QString appToken(const QString& type, qint64 organizationId);

    // The last e-mail code sent to an address.
    std::optional<QString> lastOtpCode(const QString& email) const;
    std::optional<QString> lastPasswordResetToken(const QString& email) const;

    // QR sessions, newest last.
    QList<QrSession> qrSessions() const { return m_qr; }
    std::optional<QrSession> latestQrSession() const;
    std::optional<QrSession> qrSession(const QString& id) const;
    // What the signed-in device does.
    bool scanQr(const QString& sessionId);
    bool approveQr(const QString& sessionId, const QString& email, std::optional<qint64> organizationId);
    bool denyQr(const QString& sessionId);
    // The poll interval and lifetime that new QR sessions announce, in seconds.
    void setQrTimes(int pollIntervalSeconds, int expiresInSeconds);

    // Ends every session (the next call with their tokens is refused).
    void revokeAllTokens();

private:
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

    testing_support::FakeReply login(const RequestFields& body, const testing_support::RecordedRequest& request);
    testing_support::FakeReply otpRequest(const RequestFields& body);
    testing_support::FakeReply otpVerify(const testing_support::RecordedRequest& request, const RequestFields& body,
                                         bool link);
    testing_support::FakeReply refresh(const RequestFields& body);
    testing_support::FakeReply qrStart(const RequestFields& body);
    testing_support::FakeReply qrWait(const RequestFields& body, const testing_support::RecordedRequest& request);
    testing_support::FakeReply qrByDevice(const QString& action, const RequestFields& body, const Grant& grant);
    testing_support::FakeReply profile(const RequestFields& body, const Grant& grant);
    testing_support::FakeReply changePassword(const RequestFields& body, const Grant& grant);
    testing_support::FakeReply sessions(const Grant& grant) const;
    testing_support::FakeReply passwordRequest(const RequestFields& body);
    testing_support::FakeReply passwordReset(const RequestFields& body);

    common::Json issueTokens(qint64 userId, std::optional<qint64> organizationId, const QString& method,
                             const testing_support::RecordedRequest* request);
    const Organization* organizationOf(qint64 id) const;
    common::Json userJson(const User& user) const;
    common::Json organizationJson(const Organization& organization) const;
    void expireQrSessions();

    Print m_print;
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
    QHash<QString, qint64> m_qrDeadlines;  // session id → msecs since epoch
    int m_qrPollInterval = 2;
    int m_qrExpiresIn = 120;
};

}  // namespace standin
