#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <memory>

#include "standin/mail_jmap.h"
#include "testing/fake_http_server.h"

namespace standin {

// The stand-in's mail: the core service's mail routes ("core/mail/…": the
// mail token, an HS256 JSON Web Token of {"sub": the mailbox, "iat": now};
// the caller's own mailboxes; the directory of their organisation) and a JMAP
// server of every mailbox ("jmap/…", MailJmap), which takes only its own
// tokens of at most 900 s. Given a JMAP server's session address and key (a
// peer), the token points there and is signed with that key instead.
// StandinServices checks the bearer and the organisation
// ("X-Organization-Domain") before a core request gets here.
class MailService {
public:
    // A JMAP server the tokens are for.
    struct Peer {
        QString sessionUrl;
        QByteArray key;
    };
    // The peer of QUORVEL_STANDIN_JMAP_SESSION (its session address) and
    // QUORVEL_STANDIN_JMAP_KEY (its key in Base64); none unless both are set.
    static std::optional<Peer> peerFromEnvironment();
    // How many more inbox messages the sample mailbox gets for the measures:
    // QUORVEL_STANDIN_MAIL_BULK (10000, 50000); none when unset.
    static int bulkMailFromEnvironment();

    // Who asks, and the people of their organisation (name, address).
    struct Caller {
        QString email;
        QList<std::pair<QString, QString>> colleagues;
    };

    // `sessionUrl`: where tokens point without a peer.
    explicit MailService(QString sessionUrl);

    void usePeer(std::optional<Peer> peer) { m_peer = std::move(peer); }
    const std::optional<Peer>& peer() const { return m_peer; }
    // The key tokens are signed with: the peer's, else one made for this run.
    QByteArray key() const { return m_peer ? m_peer->key : m_ownKey; }

    // A user's mailbox, with the sample mail when `sample`; users without one get none.
    void addMailbox(const QString& userEmail, QString address, QString displayName, QString status = "active",
                    bool sample = false);
    MailJmap* account(const QString& address);
    // The next token is issued `seconds` ago: past the server's limit it is refused at once.
    void backdateNextToken(qint64 seconds) { m_backdate = seconds; }
    int tokensIssued() const { return m_tokensIssued; }

    testing_support::FakeReply handle(const QString& path, const testing_support::RecordedRequest& request,
                                      const Caller& caller);
    // The JMAP routes: "session", "api/", "download/<account>/<blob>/<name>",
    // and, open to anyone as on a mail sender's web server, the newsletter's
    // remote pictures "pictures/spring.png" and "pictures/badge.svg".
    // How many picture requests came, for tests.
    int pictureRequests() const { return m_pictureRequests; }
    testing_support::FakeReply jmap(const QString& path, const testing_support::RecordedRequest& request);

    // Scripted faults of the next JMAP requests: a 401 (any request), a 400
    // "maxConcurrentRequests", a method error, a malformed reply (API
    // requests); a session without a mail account.
    void inject(MailJmap::Fault fault, int count = 1, const QString& detail = {});
    void setMailAccount(bool present) { m_mailAccount = present; }
    // A console command ("mail 401", "mail busy 3", …); what it answers.
    QString command(const QStringList& words);

private:
    struct Mailbox {
        QString address;
        QString displayName;
        QString status;
    };
    static testing_support::FakeReply picture(const QString& name);
    testing_support::FakeReply token(const testing_support::RecordedRequest& request, const Caller& caller);

    QString m_sessionUrl;
    QByteArray m_ownKey;
    std::optional<Peer> m_peer;
    QHash<QString, Mailbox> m_mailboxes;                      // by the user's e-mail, lower-cased
    std::map<QString, std::unique_ptr<MailJmap>> m_accounts;  // by mailbox address
    bool m_mailAccount = true;
    int m_unauthorized = 0;  // JMAP requests still to refuse with 401
    qint64 m_backdate = 0;
    int m_tokensIssued = 0;
    int m_pictureRequests = 0;
};

}  // namespace standin
