#pragma once

#include <memory>

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

#include "common/http/http_client.h"
#include "common/json.h"

namespace jmap_peer {

// A Cyrus IMAP server of the test's own, serving JMAP: started in a private
// folder on a free loopback port, with its SMTP host at `smtpPort` (start
// the sink first: without it the account cannot send), a key of its own
// for the mail tokens (HS256, "sub" and "iat", at most `maxAge` old), and
// stopped by its PID. Users come into being with their first delivery.
// The constructor throws std::runtime_error, saying why, when Cyrus cannot
// start.
class CyrusPeer {
public:
    explicit CyrusPeer(quint16 smtpPort, int maxAgeSeconds = 900);
    ~CyrusPeer();
    CyrusPeer(const CyrusPeer&) = delete;
    CyrusPeer& operator=(const CyrusPeer&) = delete;

    // "http://127.0.0.1:<port>/jmap/"
    QString sessionUrl() const;
    const QByteArray& key() const { return m_key; }
    // A token for `user`, issued `ageSeconds` ago.
    QString token(const QString& user, qint64 ageSeconds = 0) const;

    // One delivery over LMTP (the first one creates the user's mailboxes);
    // throws when the server refuses it.
    void deliver(const QString& to, const QByteArray& message);
    // Many deliveries over one LMTP connection, in order.
    void deliverAll(const QString& to, const QList<QByteArray>& messages);
    // Indexes what came in, for text search; throws past `seconds`.
    void indexMail(int seconds = 60);

    // One JMAP request of `user` with the core, mail and submission
    // capabilities; the method responses by call id.
    QCoro::Task<common::Json> call(QString user, common::Json methodCalls);
    // Uploads `message` and imports it into the mailbox of `role` with the
    // given keywords and received time; the new Email's id.
    QCoro::Task<QString> import(QString user, QByteArray message, QString role, QStringList keywords = {},
                                QString receivedAt = {});
    // The id of `user`'s mailbox with `role`.
    QCoro::Task<QString> mailboxId(QString user, QString role);

    // Cyrus's own words, for a failing test's output.
    QString log() const;

private:
    void start(quint16 smtpPort, int maxAgeSeconds);
    void stop();
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QByteArray m_key;
    quint16 m_port = 0;
    QProcess m_master;
    common::HttpClientPtr m_http;
};

}  // namespace jmap_peer
