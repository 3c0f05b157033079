#pragma once

// The mail data against a real JMAP server (Cyrus), as the program meets it:
// signed in to the stand-in, whose mail token points at the peer. The
// fixture of the peer's tests.
#include "jmap/cyrus_peer.h"
#include "jmap/smtp_sink.h"
#include "mail_di/mail_di.h"
#include "mail_domain/entities/mail_message_entity.h"
#include "mail_domain/entities/mailbox_entity.h"
#include "mail_domain/repositories/mail_repository.h"
#include "standin/mail_service.h"
#include "standin_fixture.h"

namespace jmap_peer_tests {

using mail_domain::MailFolderKind;
using mail_domain::MailMessageEntity;

inline const QString kUser = QStringLiteral("demo@quorvel.test");

// `extra` stands right before Content-Type, so it must be whole header lines, each with its \r\n.
// The one arg() call fills all places at once, so a "%1" inside a subject stays as it is.
inline QByteArray mime(const QString& from, const QString& subject, const QString& body, const QString& messageId,
                       const QString& extra = {}) {
    return QStringLiteral(
               "From: %1\r\nTo: Ana <demo@quorvel.test>\r\nSubject: %2\r\nMessage-ID: <%3>\r\n"
               "Date: Tue, 05 Mar 2024 10:00:00 +0000\r\n%4Content-Type: text/plain\r\n\r\n%5\r\n")
        .arg(from, subject, messageId, extra, body)
        .toUtf8();
}

class JmapPeerTest : public StandinTest {
protected:
    void SetUp() override {
        StandinTest::SetUp();
        try {
            peer = std::make_unique<jmap_peer::CyrusPeer>(sink.port());
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        services.mail().usePeer(standin::MailService::Peer{peer->sessionUrl(), peer->key()});
        // The first delivery makes the mailbox and its folders.
        peer->deliver(kUser,
                      mime("Seed <seed@quorvel.test>", "Welcome", "Your mailbox is ready.", "seed@quorvel.test"));
        ASSERT_NO_FATAL_FAILURE(device.signIn(kDemo, QStringLiteral("northwind")));
        mail_di::initMailDi(device.locator);
        repository = device.locator.get<mail_domain::MailRepository>();
    }
    void TearDown() override {
        // `peer` is null when the constructor threw, and TearDown still runs then.
        if (HasFailure() && peer) std::fprintf(stderr, "Cyrus said:\n%s\n", qPrintable(peer->log()));
    }
    template <class T>
    T ok(QCoro::Task<common::Result<T>>&& task) {
        auto result = await(std::move(task));
        // The failure is recorded but does not stop the test, which goes on with a default T.
        if (result.isLeft()) {
            ADD_FAILURE() << result.left()->toString().toStdString();
            return T{};
        }
        return std::move(result).right();
    }
    QString import(const QByteArray& message, const QString& role, QStringList keywords = {}, QString received = {}) {
        return await(peer->import(kUser, message, role, keywords, received));
    }
    mail_domain::MailboxEntity mailbox() { return ok(repository->getMailbox()); }
    QString folder(MailFolderKind kind) {
        return mailbox().folderOf(kind).value_or(mail_domain::MailFolderEntity{}).id;
    }

    jmap_peer::SmtpSink sink;  // first: the account can send only when it listens
    std::unique_ptr<jmap_peer::CyrusPeer> peer;
    Device device;
    std::shared_ptr<mail_domain::MailRepository> repository;
};

}  // namespace jmap_peer_tests
