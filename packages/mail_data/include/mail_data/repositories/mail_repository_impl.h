/*
 * Declares the repository that serves mail operations as coroutines over two sources, the core
 * service and the JMAP client, and defines the guard that turns thrown errors into failure
 * results. Callers get a Result, while most private steps return plain values and so can report
 * failure only by throwing. Folder, draft, sent and own-mailbox data are kept between calls. The
 * object must be owned by a shared_ptr, because the guard takes a share of it for as long as an
 * operation runs.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>

#include "mail_data/dto/mail_core_dtos.h"
#include "mail_data/repositories/mail_messages.h"
#include "mail_data/sources/jmap_client.h"
#include "mail_data/sources/mail_core_source.h"
#include "mail_domain/repositories/mail_repository.h"

namespace mail_data {

// The mail repository over the core service's mail routes and JMAP. Every
// operation runs in one guarded block: HTTP errors become ServerFailures
// (MailAccessFailures when the reply's body code names an access error),
// everything else OtherFailures; its log lines begin with "Mail: ".
class MailRepositoryImpl : public mail_domain::MailRepository, public std::enable_shared_from_this<MailRepositoryImpl> {
public:
    // Pictures above this size are never fetched into a body.
    static constexpr qint64 kMaxInlinePicture = 3 * 1024 * 1024;

    // Only stores the two sources. shared_from_this does not work yet at this point, so no guarded
    // operation can be started from here.
    MailRepositoryImpl(std::shared_ptr<MailCoreSource> core, std::shared_ptr<JmapClient> jmap)
        : m_core(std::move(core)), m_jmap(std::move(jmap)) {}

    QCoro::Task<common::Result<mail_domain::MailboxEntity>> getMailbox() override;
    // Arguments are taken by value, here and in the other operations: a coroutine keeps its own
    // copies across suspensions, whereas a reference could outlive what the caller passed.
    QCoro::Task<common::Result<QList<mail_domain::MailMessageEntity>>> getMessages(mail_domain::MailFilter filter,
                                                                                   QString folderId, int position,
                                                                                   QString query) override;
    QCoro::Task<common::Result<QList<mail_domain::MailMessageEntity>>> getThread(QString threadId) override;
    QCoro::Task<common::Result<mail_domain::MailMessageEntity>> getMessage(QString id) override;
    // An empty optional is distinct from false, so a caller can name one change, such as isRead =
    // false, without saying anything about the others.
    QCoro::Task<common::Result<mail_domain::MailMessageEntity>> updateMessage(QString id,
                                                                              std::optional<QString> folderId,
                                                                              std::optional<bool> isRead,
                                                                              std::optional<bool> isStarred) override;
    QCoro::Task<common::Result<common::Unit>> markFolderRead(QString folderId) override;
    QCoro::Task<common::Result<QList<mail_domain::MailAddressEntity>>> searchDirectory(QString text) override;
    // Body and subject share one type, and so do cc, to and bcc, in this unusual order. A swapped
    // pair compiles without complaint, so check the order at each call.
    QCoro::Task<common::Result<mail_domain::MailMessageEntity>> send(QString body,
                                                                     QList<mail_domain::MailAddressEntity> cc,
                                                                     QString subject,
                                                                     QList<mail_domain::MailAddressEntity> to,
                                                                     QList<mail_domain::MailAddressEntity> bcc,
                                                                     std::optional<QString> inReplyTo) override;

    // The folder map of the last mailbox load.
    const QHash<QString, mail_domain::MailFolderEntity>& folders() const { return m_folders; }
    // What a thrown error becomes (the error mapping of every operation).
    static common::FailurePtr failureOf(const std::exception_ptr& error);

private:
    // Takes a function that makes the task rather than a finished task, so that the operation is
    // also started inside the try block.
    template <class T>
    QCoro::Task<common::Result<T>> guard(std::function<QCoro::Task<common::Result<T>>()> operation);

    // Already yields a Result, so it can return a failure of its own as well as throw.
    QCoro::Task<common::Result<mail_domain::MailboxEntity>> loadMailbox();
    QCoro::Task<QList<common::Json>> withArchive(QString accountId, QList<common::Json> mailboxes);
    QCoro::Task<int> scheduledCount(QString accountId);
    QCoro::Task<QList<mail_domain::MailTagEntity>> tags(QString accountId, QString inboxId);
    QCoro::Task<QList<mail_domain::MailMessageEntity>> scheduledPage(QString accountId, int position);
    QCoro::Task<QList<mail_domain::MailMessageEntity>> withInlinePictures(
        QList<mail_domain::MailMessageEntity> messages, QList<common::Json> emails);
    // Repeats the parameter order of send, with the same risk of swapping lists of one type.
    QCoro::Task<common::Result<mail_domain::MailMessageEntity>> sendMessage(QString body,
                                                                            QList<mail_domain::MailAddressEntity> cc,
                                                                            QString subject,
                                                                            QList<mail_domain::MailAddressEntity> to,
                                                                            QList<mail_domain::MailAddressEntity> bcc,
                                                                            std::optional<QString> inReplyTo);

    std::shared_ptr<MailCoreSource> m_core;
    std::shared_ptr<JmapClient> m_jmap;
    // Has the type that the MailMessages mapping functions take as their folder map. folders()
    // hands out a reference to it, so a caller sees later changes and must not keep it beyond the
    // repository's life.
    QHash<QString, mail_domain::MailFolderEntity> m_folders;
    // This and the next two members start out empty, so code that reads them must handle the
    // missing value.
    std::optional<QString> m_draftsId;
    std::optional<QString> m_sentId;
    std::optional<OwnMailboxDto> m_ownMailbox;
};

// A Result that the operation returns, failure or not, passes through unchanged; only exceptions
// are mapped. The operation is held by value in this coroutine's frame, which keeps the captures
// of a coroutine lambda valid until it has finished.
template <class T>
QCoro::Task<common::Result<T>> MailRepositoryImpl::guard(std::function<QCoro::Task<common::Result<T>>()> operation) {
    // Lives in the coroutine frame and keeps the repository alive if the caller drops its last
    // reference while the operation is suspended.
    auto self = shared_from_this();
    std::exception_ptr error;
    try {
        common::Result<T> result = co_await operation();
        co_return result;
    } catch (...) {
        // The pointer keeps the exception alive after the handler ends, so failureOf can examine
        // it below.
        error = std::current_exception();
    }
    co_return common::Result<T>(common::Left<common::FailurePtr>{failureOf(error)});
}

}  // namespace mail_data
