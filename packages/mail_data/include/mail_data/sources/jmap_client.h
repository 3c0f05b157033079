#pragma once

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QStringList>

#include "common/completer.h"
#include "common/date_time.h"
#include "common/http/http_client.h"
#include "mail_data/dto/mail_core_dtos.h"
#include "mail_data/sources/mail_core_source.h"

namespace mail_data {

// What the client keeps of the JMAP session document. Both addresses are
// resolved against the document's own address.
struct JmapSession {
    QString apiUrl;       // every method call is POSTed here
    QString downloadUrl;  // the download template; empty when none
    QString accountId;    // the mail account of every call

    bool operator==(const JmapSession&) const = default;
};

// An error of the JMAP level. Its text form is "JmapException(<type>)" or
// "JmapException(<type>: <description>)".
class JmapException : public std::exception {
public:
    explicit JmapException(QString type, std::optional<QString> description = std::nullopt);

    const QString& type() const { return m_type; }
    const std::optional<QString>& description() const { return m_description; }
    QString toString() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_type;
    std::optional<QString> m_description;
    std::string m_what;
};

// A reply that breaks the shape of a JMAP reply.
class JmapMalformedReply : public std::runtime_error {
public:
    explicit JmapMalformedReply(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// The time the token's lifetime is counted in and the waits between retries;
// tests hand in their own.
class JmapClock {
public:
    virtual ~JmapClock() = default;
    virtual common::DateTime now() const;
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration);
};

// Results of one method call: call id → arguments of that method's response.
using JmapResults = QHash<QString, common::Json>;

// The JMAP transport of the mail client: the mail token with one shared
// fetch, the session, batched method calls and blob downloads, at most three
// exchanges in flight (the rest wait in arrival order), a renewal on 401 and
// retries of "maxConcurrentRequests". The token goes only to addresses that
// JmapAddress allows. One client serves the process.
class JmapClient : public std::enable_shared_from_this<JmapClient> {
public:
    static constexpr int kMaxInFlight = 3;
    static inline const QString kMailCapability = QStringLiteral("urn:ietf:params:jmap:mail");

    JmapClient(common::HttpClientPtr http, std::shared_ptr<MailCoreSource> core,
               std::shared_ptr<JmapClock> clock = std::make_shared<JmapClock>());

    // The session, loaded on first use.
    QCoro::Task<JmapSession> session();
    // One request of the given invocations (each [name, arguments, call id])
    // with the core, mail and submission capabilities and `extraCapabilities`.
    QCoro::Task<JmapResults> call(common::Json methodCalls, QStringList extraCapabilities = {});
    // The bytes of a blob; empty when the reply has no body.
    QCoro::Task<QByteArray> download(QString blobId, QString name, QString type);
    // Forgets the token, its expiry, the pending token fetch and the session.
    void reset();
    // The address later token requests carry.
    void setMailboxAddress(QString address) { m_mailboxAddress = std::move(address); }

    // How many exchanges run now, and how many callers wait for a slot.
    int inFlight() const { return m_inFlight; }
    int waiting() const { return int(m_waiters.size()); }

    // Reads "methodResponses" of a reply: results by call id. Throws
    // JmapException for an "error" response and JmapMalformedReply for a
    // reply of the wrong shape.
    static JmapResults readMethodResponses(const common::Json& reply);
    // The download template with its four values filled in, percent-encoded.
    static QString downloadAddress(const QString& downloadTemplate, const QString& accountId, const QString& blobId,
                                   const QString& name, const QString& type);

private:
    using Request = std::function<QCoro::Task<common::HttpResponse>(const QString& accessToken)>;

    QCoro::Task<MailTokenDto> validToken(bool renew = false);
    QCoro::Task<MailTokenDto> fetchToken();
    QCoro::Task<JmapSession> loadSession();
    QCoro::Task<common::HttpResponse> send(Request request);
    QCoro::Task<> acquire();
    void release();
    common::HttpRequest bearerRequest(QString method, QString address, const QString& accessToken) const;

    common::HttpClientPtr m_http;
    std::shared_ptr<MailCoreSource> m_core;
    std::shared_ptr<JmapClock> m_clock;
    std::optional<MailTokenDto> m_token;
    std::optional<common::DateTime> m_expiry;
    // The token fetch that runs, shared by everyone who needs a token meanwhile.
    struct PendingFetch {
        common::Completer<> done;
        std::optional<MailTokenDto> token;
        std::exception_ptr error;
    };
    std::shared_ptr<PendingFetch> m_pendingFetch;
    std::optional<JmapSession> m_session;
    std::optional<QString> m_mailboxAddress;
    // Raised by reset(): what a fetch or load of before it brings back is not kept.
    quint64 m_generation = 0;
    int m_inFlight = 0;
    std::deque<common::Completer<>> m_waiters;
};

}  // namespace mail_data
