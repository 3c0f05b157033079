#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "testing/fake_http_server.h"

namespace standin {

// The stand-in's mail routes of the core service ("core/mail/…"): the mail
// token (an HS256 JSON Web Token of {"sub": the mailbox, "iat": now}), the
// caller's own mailboxes and the directory of their organisation. Given a
// JMAP server's session address and key (a peer), the token points there and
// is signed with that key. StandinServices checks the bearer and the
// organisation ("X-Organization-Domain") before a request gets here.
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

    // A user's mailbox; users without one get none.
    void addMailbox(const QString& userEmail, QString address, QString displayName, QString status = "active");
    // The next token is issued `seconds` ago: past the server's limit it is refused at once.
    void backdateNextToken(qint64 seconds) { m_backdate = seconds; }
    int tokensIssued() const { return m_tokensIssued; }

    testing_support::FakeReply handle(const QString& path, const testing_support::RecordedRequest& request,
                                      const Caller& caller);

private:
    struct Mailbox {
        QString address;
        QString displayName;
        QString status;
    };
    testing_support::FakeReply token(const testing_support::RecordedRequest& request, const Caller& caller);

    QString m_sessionUrl;
    QByteArray m_ownKey;
    std::optional<Peer> m_peer;
    QHash<QString, Mailbox> m_mailboxes;  // by the user's e-mail, lower-cased
    qint64 m_backdate = 0;
    int m_tokensIssued = 0;
};

}  // namespace standin
