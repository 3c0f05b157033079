#pragma once

#include <optional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

#include "common/json.h"
#include "testing/fake_http_server.h"

namespace standin {

// The stand-in's JMAP server of one account, in memory, with the calls and
// the shapes a real server (Cyrus) answers with: the session with relative
// addresses, mailboxes (with the tag list as metadata, which Cyrus lacks),
// Email query, get and set with back-references, threads, submissions
// (delayed by "HOLDFOR"), identities and blob downloads.
class MailJmap {
public:
    // What the next API requests are answered with instead of their result.
    enum class Fault { unauthorized, tooManyRequests, methodError, malformed };

    explicit MailJmap(QString accountId, QString displayName);

    const QString& accountId() const { return m_accountId; }
    // The folders, tags and mail of the sample user: threads in every system
    // folder, two custom folders, attachments of each file kind, inline
    // pictures, a scheduled message, dates from next week back to last year.
    // `pictures`: where the stand-in serves the newsletter's remote pictures
    // ("…/jmap/pictures/").
    void addSampleData(const QDateTime& now, const QString& pictures = {});
    // `count` more inbox messages, each a conversation of its own, from a few
    // senders on a few topics, one in five unread, dated back from an hour ago:
    // the large mailboxes of the measures.
    void addBulkMail(int count, const QDateTime& now);

    // The session document (`base`: the service's own address, "…/jmap/").
    common::Json session(bool withMailAccount) const;
    // One API request's reply.
    testing_support::FakeReply api(const common::Json& request);
    testing_support::FakeReply download(const QString& blobId, const QString& type) const;

    // `count` next API requests meet `fault` (`detail`: the method error's type).
    void inject(Fault fault, int count = 1, QString detail = {});
    // The messages a submission has sent, for tests: their Email ids.
    const QStringList& sentEmails() const { return m_sent; }

private:
    struct Part {
        QString partId, blobId, name, type, disposition, cid;
        qint64 size = 0;
    };
    struct Email {
        QString id, threadId;
        QStringList mailboxIds, keywords;
        common::Json from = common::Json::array(), to = common::Json::array(), cc = common::Json::array();
        QString subject;
        QDateTime receivedAt;
        QString text, html;
        QList<Part> attachments;
        QStringList messageId, references;
    };
    struct Mailbox {
        QString id, name, role;
        std::optional<QString> parentId;
        int sortOrder = 0;
        common::Json metadata;
    };
    struct Submission {
        QString id, emailId, undoStatus;
        QDateTime sendAt;
    };
    struct Call {
        QString name, callId;
        common::Json arguments;
    };

    common::Json run(const QString& method, const common::Json& arguments, QHash<QString, QString>& created,
                     common::Json& extra);
    common::Json resolve(common::Json arguments, const QList<std::pair<Call, common::Json>>& done) const;

    common::Json mailboxGet(const common::Json& arguments) const;
    common::Json mailboxSet(const common::Json& arguments);
    common::Json emailQuery(const common::Json& arguments) const;
    common::Json emailGet(const common::Json& arguments) const;
    common::Json emailSet(const common::Json& arguments, QHash<QString, QString>& created);
    common::Json threadGet(const common::Json& arguments) const;
    common::Json submissionSet(const common::Json& arguments, QHash<QString, QString>& created, common::Json& extra);
    common::Json submissionQuery(const common::Json& arguments) const;
    common::Json submissionGet(const common::Json& arguments) const;

    bool matches(const Email& email, const common::Json& filter) const;
    common::Json emailJson(const Email& email, const common::Json& arguments) const;
    common::Json patch(Email& email, const common::Json& change);
    QList<const Email*> sortedByReceived(bool ascending) const;
    Email* email(const QString& id);
    const Mailbox* mailboxOfRole(const QString& role) const;
    QString newId(char prefix);
    QString addEmail(Email email);
    void addSample(const QString& role, const QString& from, const QString& fromName, const QString& subject,
                   const QString& text, const QDateTime& at, QStringList keywords = {}, QList<Part> parts = {},
                   QString html = {}, QString replyTo = {});

    QString m_accountId;
    QString m_displayName;
    QList<Mailbox> m_mailboxes;
    QList<Email> m_emails;
    QList<Submission> m_submissions;
    QHash<QString, QByteArray> m_blobs;
    QStringList m_sent;
    int m_nextId = 1;
    int m_state = 1;
    QList<std::pair<Fault, QString>> m_faults;
};

}  // namespace standin
