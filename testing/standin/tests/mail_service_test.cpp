// The program's mail clients and repository against the stand-in in this
// process: its token service, its own JMAP server of the sample mail, and
// its scripted faults.
#include "standin/mail_service.h"

#include <QImage>

#include "mail_data/sources/jmap_client.h"
#include "mail_di/mail_di.h"
#include "mail_domain/entities/mail_access_failure.h"
#include "mail_domain/repositories/mail_repository.h"
#include "standin_fixture.h"

namespace {

using mail_domain::MailFolderKind;
using standin::MailJmap;

// Signs the sample user in and reads the mailbox before each test, so that a test can start from
// folder ids and counts.
class MailStandinTest : public StandinTest {
protected:
    void SetUp() override {
        StandinTest::SetUp();
        // A fatal failure inside signIn leaves only signIn. The macro carries it out here, so that
        // SetUp stops before it asks for mail without a session.
        ASSERT_NO_FATAL_FAILURE(device.signIn(kDemo, QStringLiteral("northwind")));
        mail_di::initMailDi(device.locator);
        repository = device.locator.get<mail_domain::MailRepository>();
        box = ok(repository->getMailbox());
    }
    // Waits for the task and unwraps its value. A failure is recorded without ending the test, and
    // the caller goes on with an empty T, because an ASSERT cannot be used in a function that
    // returns a value.
    template <class T>
    T ok(QCoro::Task<common::Result<T>>&& task) {
        auto result = await(std::move(task));
        if (result.isLeft()) {
            // Null when the failure is of another kind. The report then falls back to the
            // failure's own text.
            const auto* other = result.left()->template as<common::OtherFailure>();
            ADD_FAILURE() << (other ? other->message().value_or("").toStdString()
                                    : result.left()->toString().toStdString());
            return T{};
        }
        return std::move(result).right();
    }
    QString folder(MailFolderKind kind) const {
        // A kind the mailbox lacks gives the id of a default entity instead of dereferencing an
        // empty optional.
        return box.folderOf(kind).value_or(mail_domain::MailFolderEntity{}).id;
    }
    // Walks the folder page by page and returns the first message with exactly this subject. When
    // there is none it returns a default message, which callers can tell by its empty id.
    mail_domain::MailMessageEntity find(const QString& folderId, const QString& subject) {
        for (int position = 0;; position += 30) {
            const auto page = ok(repository->getMessages({}, folderId, position, ""));
            for (const auto& m : page)
                if (m.subject == subject) return m;
            // A page of fewer than 30 is the last one. With exactly 60 messages, the request at
            // position 60 comes back empty and ends the search there.
            if (page.size() < 30) return {};
        }
    }

    Device device;
    std::shared_ptr<mail_domain::MailRepository> repository;
    // The mailbox as it was in SetUp. It does not follow later changes, so it serves as the
    // "before" when a test reads the mailbox again.
    mail_domain::MailboxEntity box;
};

TEST_F(MailStandinTest, TheSampleMailboxHasEveryKindOfFolderTagsAndCounts) {
    QStringList names;
    for (const auto& f : box.folders) names << f.name;
    EXPECT_EQ(names, (QStringList{"Inbox", "Starred", "Drafts", "Scheduled", "Sent", "Archive", "Spam", "Trash",
                                  "Clients", "Receipts"}));
    EXPECT_EQ(box.address, (mail_domain::MailAddressEntity{kDemo, "Ana Petrescu"}));
    ASSERT_EQ(box.tags.size(), 3);
    EXPECT_EQ(box.tags[0], (mail_domain::MailTagEntity{"urgent", "Urgent", 0xFFE5484D}));
    EXPECT_EQ(box.tags[2].color, 0xFFF5A623u);  // no colour: the palette's third
    EXPECT_EQ(box.folderOf(MailFolderKind::scheduled)->totalEmails, 1);
    EXPECT_EQ(box.folderOf(MailFolderKind::starred)->totalEmails, 1);
    // Starred and scheduled are left out because their exact totals are checked just above.
    for (const auto& f : box.folders)
        if (f.kind != MailFolderKind::starred && f.kind != MailFolderKind::scheduled)
            EXPECT_GT(f.totalEmails, 0) << f.name.toStdString();
}

TEST_F(MailStandinTest, PagesSearchThreadsBodiesAndScheduledMessages) {
    const QString inbox = folder(MailFolderKind::inbox);
    const auto first = ok(repository->getMessages({}, inbox, 0, ""));
    ASSERT_EQ(first.size(), 30);
    EXPECT_EQ(first[0].subject, "Agenda for next week");  // dated next week
    EXPECT_FALSE(ok(repository->getMessages({}, inbox, 30, "")).isEmpty());
    // The blanks around the word must not matter to the search, which finds the one message.
    const auto invoice = ok(repository->getMessages({}, inbox, 0, " invoice "));
    ASSERT_EQ(invoice.size(), 1);
    EXPECT_EQ(invoice[0].tags, (QList<QString>{"finance"}));
    EXPECT_EQ(invoice[0].attachments, (QList<mail_domain::MailAttachmentEntity>{{"invoice-march.pdf", 48213}}));
    // The invoice, the offsite photos, the contract, the site visit photos and the quarter close pack.
    EXPECT_EQ(ok(repository->getMessages({false, true, false}, inbox, 0, "")).size(), 5);

    const auto planning = find(inbox, "Re: Quarterly planning");
    EXPECT_EQ(planning.threadSize, 3);
    EXPECT_EQ(planning.senders.size(), 2);
    const auto thread = ok(repository->getThread(*planning.threadId));
    ASSERT_EQ(thread.size(), 3);
    // A thread reaches across folders: it was found through the inbox, yet its second message lies
    // in Sent.
    EXPECT_EQ(thread[1].folderId, folder(MailFolderKind::sent));
    EXPECT_EQ(thread[0].body, "Can we meet on Thursday to plan the quarter?");

    const auto photos = ok(repository->getMessage(find(inbox, "Team offsite photos").id));
    ASSERT_TRUE(photos.html);
    // The inline picture is written into the HTML as data, and no "cid:" reference may be left
    // over.
    EXPECT_TRUE(photos.html->contains("data:image/png;base64,"));
    EXPECT_FALSE(photos.html->contains("cid:"));
    EXPECT_TRUE(photos.body.contains("• Day one"));
    EXPECT_EQ(photos.attachments.size(), 2);

    const auto scheduled = ok(repository->getMessages({}, "scheduled", 0, ""));
    ASSERT_EQ(scheduled.size(), 1);
    EXPECT_EQ(scheduled[0].subject, "Reminder: quarterly review");
    // More than two days ahead. In microseconds that is 172,800,000,000, beyond 32 bits, so the
    // product is worked out as a long long.
    EXPECT_GT(scheduled[0].date.differenceInMicroseconds(common::DateTime::now()), 2LL * 86400 * 1'000'000);
}

TEST_F(MailStandinTest, TheInboxFillsThreePagesAndTheMeasuresGetLargeMailboxes) {
    const QString inbox = folder(MailFolderKind::inbox);
    EXPECT_EQ(ok(repository->getMessages({}, inbox, 30, "")).size(), 30);
    // Two full pages and a third that is neither empty nor full put the inbox at 61 to 89
    // messages.
    const int third = int(ok(repository->getMessages({}, inbox, 60, "")).size());
    EXPECT_GT(third, 0);
    EXPECT_LT(third, 30);

    const int before = box.folderOf(MailFolderKind::inbox)->totalEmails;
    // Adds the mail straight to the account inside the service. The repository learns of it
    // through the next getMailbox, so the counts are compared with the older box.
    services.mail().account(kDemo)->addBulkMail(1000, QDateTime::currentDateTimeUtc());
    const auto grown = ok(repository->getMailbox());
    EXPECT_EQ(grown.folderOf(MailFolderKind::inbox)->totalEmails, before + 1000);
    // Of the 1000 added messages 200 are unread, one in five.
    EXPECT_EQ(grown.folderOf(MailFolderKind::inbox)->unreadEmails,
              box.folderOf(MailFolderKind::inbox)->unreadEmails + 200);
    const auto found = ok(repository->getMessages({}, inbox, 0, "Roadmap 1000"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].subject, "Roadmap 1000");
    EXPECT_EQ(found[0].from.email, "shop@example.com");
    EXPECT_TRUE(found[0].isRead);
    // Many messages match this word now, and the answer still stops at one page of 30.
    EXPECT_EQ(ok(repository->getMessages({}, inbox, 0, "contract")).size(), 30);
}

TEST_F(MailStandinTest, ChangesAndSendingAreKept) {
    const QString inbox = folder(MailFolderKind::inbox);
    const auto invoice = find(inbox, "Invoice for March");
    // The arguments after the id are folder, read and starred. An empty one leaves that property
    // as it is, so each call here changes one thing.
    EXPECT_FALSE(ok(repository->updateMessage(invoice.id, std::nullopt, std::nullopt, false)).isStarred);
    EXPECT_TRUE(ok(repository->updateMessage(invoice.id, std::nullopt, true, std::nullopt)).isRead);
    const auto moved =
        ok(repository->updateMessage(invoice.id, folder(MailFolderKind::archive), std::nullopt, std::nullopt));
    EXPECT_EQ(moved.folderId, folder(MailFolderKind::archive));
    EXPECT_TRUE(await(repository->markFolderRead(inbox)).isRight());
    // Taken from a newly read mailbox, since box still holds the old count.
    EXPECT_EQ(ok(repository->getMailbox()).folderOf(MailFolderKind::inbox)->unreadEmails, 0);

    const auto planning = find(inbox, "Re: Quarterly planning");
    // The last argument names the message being answered. It puts the reply into that thread,
    // which grows from 3 messages to 4.
    const auto sent =
        ok(repository->send("See you then.", {}, "Re: Quarterly planning", {{"lee+ops@quorvel.test", "Lee"}},
                            {{"hidden@quorvel.test", ""}}, planning.id));
    EXPECT_EQ(sent.threadId, planning.threadId);
    EXPECT_EQ(ok(repository->getThread(*planning.threadId)).size(), 4);
    EXPECT_EQ(find(folder(MailFolderKind::sent), "Re: Quarterly planning").threadSize, 4);
    // Looks from the service's side: exactly one message was sent, and its id is the one the
    // repository returned.
    EXPECT_EQ(services.mail().account(kDemo)->sentEmails(), QStringList{sent.id});

    const auto found = ok(repository->searchDirectory(" lee "));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0], (mail_domain::MailAddressEntity{"lee+ops@quorvel.test", "Lee Moran"}));
}

TEST_F(MailStandinTest, ScriptedFaultsReachTheRepositoryAsTheRealOnesWould) {
    const QString inbox = folder(MailFolderKind::inbox);
    // The later checks count from here, because signing in and reading the mailbox may already
    // have used tokens.
    const int tokens = services.mail().tokensIssued();
    services.mail().command({"mail", "401"});
    EXPECT_EQ(ok(repository->getMessages({}, inbox, 0, "")).size(), 30);  // renewed once
    EXPECT_EQ(services.mail().tokensIssued(), tokens + 1);

    services.mail().command({"mail", "busy", "2"});
    EXPECT_EQ(ok(repository->getMessages({}, inbox, 0, "")).size(), 30);  // retried after 250 and 750 ms

    services.mail().command({"mail", "error", "forbidden"});
    // This fault is not retried away like the two before it. It has to reach the caller as a
    // failure that carries the server's error type and text.
    auto failed = await(repository->getMessages({}, inbox, 0, ""));
    EXPECT_EQ(*failed.left()->as<common::OtherFailure>()->message(),
              "JmapException(forbidden: A fault the stand-in was told to give)");
    services.mail().command({"mail", "malformed"});
    EXPECT_TRUE(await(repository->getMessages({}, inbox, 0, "")).left()->is<common::OtherFailure>());

    // A back-dated token meets a real refusal after a reset, and is renewed.
    device.locator.get<mail_data::JmapClient>()->reset();
    services.mail().command({"mail", "backdate"});
    EXPECT_EQ(ok(repository->getMessages({}, inbox, 0, "")).size(), 30);
    // Three more than at the start: one renewal after the 401, one back-dated token after the
    // reset, and one that replaced it when it was refused.
    EXPECT_EQ(services.mail().tokensIssued(), tokens + 3);

    services.mail().command({"mail", "noaccount", "on"});
    // The reset makes the client start over, so that it meets the missing account instead of going
    // on with what it already knows.
    device.locator.get<mail_data::JmapClient>()->reset();
    EXPECT_EQ(mail_domain::mailAccessErrorOf(await(repository->getMailbox()).left()),
              mail_domain::MailAccessError::noMailbox);
    // A command the service does not know is answered with its help text.
    EXPECT_TRUE(services.mail().command({"mail", "what"}).startsWith("mail commands:"));
}

TEST_F(MailStandinTest, TheSecondSampleUserHasNoMailbox) {
    // A second device with its own locator and session, so Ana's sign-in from SetUp plays no part
    // in the answer.
    Device lee;
    ASSERT_NO_FATAL_FAILURE(lee.signIn("lee+ops@quorvel.test", QStringLiteral("northwind")));
    mail_di::initMailDi(lee.locator);
    const auto refused = await(lee.locator.get<mail_domain::MailRepository>()->getMailbox());
    EXPECT_EQ(mail_domain::mailAccessErrorOf(refused.left()), mail_domain::MailAccessError::noMailbox);
}

}  // namespace

// The newsletter of the sample mail: tables with divider cells, an inline
// picture written in as data, and remote pictures the stand-in serves and
// counts, as a sender's server would see a reader open them.
TEST_F(MailStandinTest, TheNewsletterNamesRemotePicturesTheStandInServesAndCounts) {
    const auto listed = find(folder(MailFolderKind::inbox), "Northwind monthly: spring edition");
    // find gives a message with an empty id when the subject is missing, so the test stops here
    // before it asks for the body.
    ASSERT_FALSE(listed.id.isEmpty());
    const auto whole = ok(repository->getMessage(listed.id));
    ASSERT_TRUE(whole.html);
    EXPECT_TRUE(whole.html->contains("src=\"data:image/png;base64,")) << whole.html->toStdString();
    EXPECT_TRUE(whole.html->contains("width=\"1\" bgcolor=\"#d0d5dd\">&nbsp;</td>"));
    EXPECT_TRUE(whole.html->contains("jmap/pictures/spring.png")) << whole.html->toStdString();
    EXPECT_TRUE(whole.html->contains("jmap/pictures/badge.svg"));
    // Reading the message must not fetch its remote pictures. The check has to come before the two
    // requests below, which raise the count themselves.
    EXPECT_EQ(services.mail().pictureRequests(), 0);
    testing_support::RecordedRequest get;
    get.method = "GET";
    // Calls the service directly with a plain GET, without the mail client in between.
    const auto png = services.mail().jmap("pictures/spring.png", get);
    EXPECT_EQ(png.status, 200);
    // Decoding the bytes shows that a real picture was served and not just a good status.
    EXPECT_FALSE(QImage::fromData(png.body).isNull());
    EXPECT_EQ(services.mail().jmap("pictures/badge.svg", get).contentType, "image/svg+xml");
    EXPECT_EQ(services.mail().pictureRequests(), 2);

    // Replies quote what they answer; messages with three and five attachments.
    EXPECT_TRUE(ok(repository->getMessage(find(folder(MailFolderKind::inbox), "Re: Site visit").id))
                    .body.contains("\n> Could we visit"));
    EXPECT_EQ(
        ok(repository->getMessage(find(folder(MailFolderKind::inbox), "Site visit photos").id)).attachments.size(), 3);
    EXPECT_EQ(
        ok(repository->getMessage(find(folder(MailFolderKind::inbox), "Quarter close pack").id)).attachments.size(), 5);
}
