#pragma once

#include <optional>

#include <QByteArray>
#include <QHash>
#include <QString>

#include "common/json.h"
#include "testing/fake_http_server.h"

namespace standin {

// The stand-in chat service's attachments (paths under "chat/"): the create
// step "api/attachments/" hands out an upload address on the chat service
// itself ("uploads/<id>"), the PUT there stores the bytes, and
// "api/attachments/<id>/confirm/" makes the attachment usable in a message.
// A confirmed attachment is downloaded from a signed address ("files/<id>"
// with "expires" and "signature"), without credentials, until it expires.
class ChatUploadService {
public:
    // Who calls; StandinServices has checked the bearer and the "chat"
    // application token.
    struct Caller {
        qint64 userId = 0;
        qint64 organizationId = 0;
    };

    // `chatBase` is the chat service's address ("http://127.0.0.1:<port>/chat/").
    explicit ChatUploadService(QString chatBase);

    // The answer to a route of the upload steps, or none for another route.
    std::optional<testing_support::FakeReply> handle(const QString& path,
                                                     const testing_support::RecordedRequest& request,
                                                     const Caller& caller);
    // The answer to a signed download, which needs no credentials; none for
    // another route.
    std::optional<testing_support::FakeReply> download(const QString& path,
                                                       const testing_support::RecordedRequest& request) const;

    // Whether `id` is a confirmed attachment of `caller`'s.
    bool isConfirmed(const QString& id, const Caller& caller) const;
    // A confirmed attachment as messages carry it, with a signed address
    // valid for `validSeconds`.
    common::Json attachmentJson(const QString& id, qint64 validSeconds = 3600) const;
    // The stored bytes, for tests.
    QByteArray bytes(const QString& id) const;

private:
    struct Attachment {
        QString id;
        Caller owner;
        QString filename;
        QString contentType;
        qint64 size = 0;
        std::optional<QString> kind;
        std::optional<qint64> durationMs;
        QByteArray bytes;
        bool uploaded = false;
        bool confirmed = false;
        QString createdAt;
    };

    testing_support::FakeReply create(const testing_support::RecordedRequest& request, const Caller& caller);
    testing_support::FakeReply put(const QString& id, const testing_support::RecordedRequest& request,
                                   const Caller& caller);
    testing_support::FakeReply confirm(const QString& id, const Caller& caller);
    QString signature(const QString& id, qint64 expires) const;

    QString m_chatBase;
    QByteArray m_secret;
    QHash<QString, Attachment> m_attachments;
};

}  // namespace standin
