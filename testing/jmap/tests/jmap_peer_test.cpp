// The mail data against a real JMAP server (Cyrus), as the program meets it:
// signed in to the stand-in, whose mail token points at the peer.
#include "jmap_peer_fixture.h"
#include "mail_data/repositories/mail_repository_impl.h"
#include "mail_di/mail_di.h"
#include "mail_domain/entities/mail_access_failure.h"
#include "standin/mail_service.h"
#include "standin_fixture.h"
#include "testing/log_capture.h"

namespace {

using namespace jmap_peer_tests;

using common::Json;
using mail_domain::MailFolderKind;
using mail_domain::MailMessageEntity;

TEST_F(JmapPeerTest, TheMailboxListsTheRoleFoldersAndMakesAnArchive) {
    testing_support::LogCapture logs;
    // Without an Archive the client makes one.
    const QString archive = await(peer->mailboxId(kUser, "archive"));
    await(peer->call(kUser,
                     Json::array({Json::array({"Mailbox/set", {{"accountId", kUser}, {"destroy", {archive}}}, "d"})})));
    import(mime("a@x.test", "Starred one", "x", "s1@x.test"), "inbox", {"$flagged"});
    const auto box = mailbox();
    QStringList names;
    for (const auto& f : box.folders) names << f.name;
    EXPECT_EQ(names, (QStringList{"Inbox", "Starred", "Drafts", "Scheduled", "Sent", "Archive", "Spam", "Trash"}));
    EXPECT_EQ(box.address.email, kUser);
    // The fixture's seed and the message imported here both lack $seen, so both counts are 2; only
    // the second has $flagged.
    EXPECT_EQ(box.folderOf(MailFolderKind::inbox)->totalEmails, 2);
    EXPECT_EQ(box.folderOf(MailFolderKind::inbox)->unreadEmails, 2);
    EXPECT_EQ(box.folderOf(MailFolderKind::starred)->totalEmails, 1);
    EXPECT_NE(box.folderOf(MailFolderKind::archive)->id, archive);
    // mailboxId() throws when no folder has the role, so this also shows that the new Archive is
    // on the server and not just in the client.
    EXPECT_EQ(await(peer->mailboxId(kUser, "archive")), box.folderOf(MailFolderKind::archive)->id);
    // The server knows no metadata: no tags, and the load went on.
    EXPECT_TRUE(box.tags.isEmpty());
    EXPECT_TRUE(logs.contains("Mail: the tags could not be read: ")) << logs.all().toStdString();
}

// Sets up 37 messages that make 36 rows: the seed, a thread of two and 34 single ones. The page
// sizes and the counts for each filter follow from these.
TEST_F(JmapPeerTest, PagesThreadsSearchAndFilters) {
    // Fixed received times put the thread in February, after the bulk mail of January and before
    // the seed, which is delivered now.
    const QString first = import(mime("Ann <ann@x.test>", "Quarterly plan", "The bananas budget", "q1@x.test"), "inbox",
                                 {}, "2024-02-01T10:00:00Z");
    import(mime("ANN <Ann@X.test>", "Re: Quarterly plan", "Agreed", "q2@x.test",
                "In-Reply-To: <q1@x.test>\r\nReferences: <q1@x.test>\r\n"),
           "inbox", {"$flagged"}, "2024-02-02T10:00:00Z");
    // Text search reads the index, and the word looked for is in a message already imported, so
    // the bulk mail can come after this run.
    peer->indexMail();
    // Odd numbers are read and even ones unread, 17 of each. The day is i % 28 + 1 in two digits:
    // 0 gives 01, 27 gives 28, and 28 starts again at 01, so the dates stay valid.
    for (int i = 0; i < 34; ++i)
        import(
            mime("Bulk <bulk@x.test>", QStringLiteral("Bulk %1").arg(i), "filler", QStringLiteral("b%1@x.test").arg(i)),
            "inbox", i % 2 ? QStringList{"$seen"} : QStringList{},
            QStringLiteral("2024-01-%1T10:00:00Z").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
    const QString inbox = folder(MailFolderKind::inbox);
    const auto page = ok(repository->getMessages({}, inbox, 0, ""));
    ASSERT_EQ(page.size(), 30);
    EXPECT_EQ(page[0].subject, "Welcome");             // delivered now, the newest
    EXPECT_EQ(page[1].subject, "Re: Quarterly plan");  // one row for the thread, by its newest message
    EXPECT_EQ(page[1].threadSize, 2);
    EXPECT_EQ(page[1].senders.size(), 1);  // one address in two spellings
    EXPECT_EQ(page[1].folderId, inbox);
    // The third argument counts rows to skip, not pages: 36 rows less 30 leaves 6.
    EXPECT_EQ(ok(repository->getMessages({}, inbox, 30, "")).size(), 6);  // the seed, the thread and 34

    // Spaces around the search word do not count. Only the first message of the thread has it, and
    // the row found stands for the whole thread.
    const auto found = ok(repository->getMessages({}, inbox, 0, "  bananas "));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(*found[0].threadId, *page[1].threadId);
    // Only the reply carries $flagged, so this filter and the starred folder below both give the
    // one thread.
    EXPECT_EQ(ok(repository->getMessages({false, false, true}, inbox, 0, "")).size(), 1);
    EXPECT_EQ(ok(repository->getMessages({}, "starred", 0, "")).size(), 1);
    // 17 unread bulk messages, the seed and the thread make 19.
    EXPECT_EQ(ok(repository->getMessages({true, false, false}, inbox, 0, "")).size(), 19);

    const auto thread = ok(repository->getThread(*page[1].threadId));
    ASSERT_EQ(thread.size(), 2);
    EXPECT_EQ(thread[0].id, first);
    EXPECT_EQ(thread[0].body, "The bananas budget");
    EXPECT_EQ(ok(repository->getMessage(first)).subject, "Quarterly plan");
    EXPECT_EQ(*await(repository->getMessage("Mnothere")).left()->as<common::OtherFailure>()->message(),
              "Message not found");
}

TEST_F(JmapPeerTest, HtmlBodiesGetTheirInlinePicturesAndAttachmentsKeepTheirNames) {
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    // The HTML and its picture sit together in a related part, with the PDF beside it in the outer
    // mixed part. The picture is tied to the page by its Content-ID, "logo@x", which the img tag
    // names as cid:logo@x.
    const QByteArray message =
        "From: News <news@x.test>\r\nTo: demo@quorvel.test\r\nSubject: Pictures\r\nMessage-ID: <p1@x.test>\r\n"
        "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=OUT\r\n\r\n--OUT\r\n"
        "Content-Type: multipart/related; boundary=REL\r\n\r\n--REL\r\nContent-Type: text/html\r\n\r\n"
        "<html><head><style>p{}</style></head><body><p>Hi<br>there</p><img "
        "src=\"cid:logo@x\"><script>x()</script></body></html>\r\n"
        "--REL\r\nContent-Type: image/png\r\nContent-ID: <logo@x>\r\nContent-Disposition: inline\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n" +
        png.toBase64() +
        "\r\n--REL--\r\n--OUT\r\nContent-Type: application/pdf; name=\"../../x.pdf\"\r\n"
        "Content-Disposition: attachment; filename=\"../../x.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
        QByteArray("%PDF-1.4").toBase64() + "\r\n--OUT--\r\n";
    const QString id = import(message, "inbox");
    const auto read = ok(repository->getMessage(id));
    ASSERT_TRUE(read.html);
    EXPECT_TRUE(read.html->contains("data:image/png;base64," + QString::fromLatin1(png.toBase64())))
        << read.html->toStdString();
    EXPECT_FALSE(read.html->contains("cid:logo@x"));
    EXPECT_TRUE(read.html->contains("<script>"));  // the server hands it back as it is
    // The plain text is made from the HTML: the br turns into a line break, and the contents of
    // style and script are left out.
    EXPECT_EQ(read.body, "Hi\nthere");
    // One and not two, because the inline picture belongs to the page. The file name comes through
    // as the sender wrote it, path parts included.
    ASSERT_EQ(read.attachments.size(), 1);
    EXPECT_EQ(read.attachments[0].name, "../../x.pdf");
    EXPECT_TRUE(read.hasAttachments());
}

TEST_F(JmapPeerTest, ChangesReachTheConversationAndFoldersAreMarkedRead) {
    const QString a = import(mime("Ann <ann@x.test>", "Plan", "one", "c1@x.test"), "inbox");
    const QString b = import(mime("Ann <ann@x.test>", "Re: Plan", "two", "c2@x.test",
                                  "In-Reply-To: <c1@x.test>\r\nReferences: <c1@x.test>\r\n"),
                             "inbox");
    const QString inbox = folder(MailFolderKind::inbox);
    const QString archive = folder(MailFolderKind::archive);

    // The arguments after the id are folder, read and starred; nullopt leaves that one as it is.
    auto starred = ok(repository->updateMessage(a, std::nullopt, std::nullopt, true));
    EXPECT_TRUE(starred.isStarred);
    auto read = ok(repository->updateMessage(a, std::nullopt, true, std::nullopt));
    EXPECT_TRUE(read.isRead);
    EXPECT_TRUE(ok(repository->getMessage(b)).isRead);  // the whole conversation in the folder

    const auto moved = ok(repository->updateMessage(b, archive, std::nullopt, std::nullopt));
    EXPECT_EQ(moved.folderId, archive);
    EXPECT_EQ(ok(repository->getMessage(a)).folderId, archive);
    EXPECT_EQ(ok(repository->getMessages({}, archive, 0, "")).size(), 1);

    for (int i = 0; i < 3; ++i)
        import(mime("x@x.test", QStringLiteral("Unread %1").arg(i), "u", QStringLiteral("u%1@x.test").arg(i)), "inbox");
    // The seed and the three messages just imported are unread at this point, so the count falls
    // from 4 to 0.
    EXPECT_TRUE(await(repository->markFolderRead(inbox)).isRight());
    EXPECT_EQ(mailbox().folderOf(MailFolderKind::inbox)->unreadEmails, 0);
}

TEST_F(JmapPeerTest, SendingGoesThroughTheEnvelopeAndJoinsTheAnsweredThread) {
    const QString answered = import(mime("Ann <ann@x.test>", "Offer", "Here it is", "offer@x.test"), "inbox");
    const auto original = ok(repository->getMessage(answered));
    // The arguments are body, cc, subject, to, bcc and the id of the message answered.
    const auto sent = ok(repository->send("Thanks!", {{"cc@x.test", "Cee"}}, "Re: Offer", {{"ann@x.test", "Ann"}},
                                          {{"hidden@x.test", ""}}, answered));
    EXPECT_EQ(sent.folderId, folder(MailFolderKind::sent));
    EXPECT_EQ(sent.threadId, original.threadId);
    // The sink runs on this thread's event loop and takes the mail only while events are
    // processed. The relay may also lag behind send(), hence the wait.
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return !sink.deliveries().isEmpty(); }, std::chrono::seconds(20)));
    const jmap_peer::SmtpDelivery& delivery = sink.deliveries().last();
    EXPECT_EQ(delivery.mailFrom, kUser);
    EXPECT_EQ(delivery.rcptTo, (QStringList{"ann@x.test", "cc@x.test", "hidden@x.test"}));
    EXPECT_FALSE(delivery.text.contains("Bcc:"));
    EXPECT_FALSE(delivery.text.contains("hidden@x.test"));
    EXPECT_TRUE(delivery.text.contains("In-Reply-To: <offer@x.test>"));
    EXPECT_TRUE(delivery.text.contains("References: <offer@x.test>"));
    const auto inSent = ok(repository->getMessages({}, folder(MailFolderKind::sent), 0, ""));
    ASSERT_EQ(inSent.size(), 1);
    EXPECT_FALSE(inSent[0].isDraft);
    EXPECT_EQ(ok(repository->getThread(*original.threadId)).size(), 2);
    // Recipients come from the directory of the core service beside the peer.
    EXPECT_EQ(ok(repository->searchDirectory("lee")).size(), 1);
}

TEST_F(JmapPeerTest, ADelayedSendShowsUnderScheduled) {
    const QString drafts = await(peer->mailboxId(kUser, "drafts"));
    // Both calls travel in one request: "#d" stands for the id of the message that the first call
    // creates under "d", so the submission needs no second round trip. HOLDFOR asks for the
    // message to be held for 3600 seconds.
    const Json done = await(peer->call(
        kUser,
        Json::array({Json::array({"Email/set",
                                  {{"accountId", kUser},
                                   {"create",
                                    {{"d",
                                      {{"mailboxIds", {{drafts.toStdString(), true}}},
                                       {"from", Json::array({{{"email", kUser}}})},
                                       {"to", Json::array({{{"email", "later@x.test"}}})},
                                       {"subject", "Next week"},
                                       {"bodyValues", {{"t", {{"value", "Soon"}}}}},
                                       {"textBody", Json::array({{{"partId", "t"}, {"type", "text/plain"}}})}}}}}},
                                  "e"}),
                     Json::array({"EmailSubmission/set",
                                  {{"accountId", kUser},
                                   {"create",
                                    {{"s",
                                      {{"identityId", kUser},
                                       {"emailId", "#d"},
                                       {"envelope",
                                        {{"mailFrom", {{"email", kUser}, {"parameters", {{"HOLDFOR", "3600"}}}}},
                                         {"rcptTo", Json::array({{{"email", "later@x.test"}}})}}}}}}}},
                                  "s"})})));
    // A refused creation is no method error, so call() does not throw for it and the result has to
    // be checked here.
    ASSERT_TRUE(done["s"]["created"]["s"].is_object()) << done.dump();
    EXPECT_EQ(mailbox().folderOf(MailFolderKind::scheduled)->totalEmails, 1);
    const auto scheduled = ok(repository->getMessages({}, "scheduled", 0, ""));
    ASSERT_EQ(scheduled.size(), 1);
    EXPECT_EQ(scheduled[0].subject, "Next week");
    // Held for 3600 seconds, the message must still lie more than 3000 seconds ahead, which leaves
    // 600 for a slow run. LL keeps the 3,000,000,000 microseconds from overflowing an int.
    EXPECT_GT(scheduled[0].date.differenceInMicroseconds(common::DateTime::now()), 3000LL * 1'000'000);
}

TEST_F(JmapPeerTest, ABackDatedTokenGetsARealRefusalAndIsRenewedOnce) {
    mailbox();
    const int before = services.mail().tokensIssued();
    const auto jmap = device.locator.get<mail_data::JmapClient>();
    jmap->reset();
    // 3600 seconds is past the 900 that the peer accepts by default, so the server itself refuses
    // the token.
    services.mail().backdateNextToken(3600);
    // The session load gets the 401 and renews; everything after runs on the new token.
    EXPECT_EQ(ok(repository->getMessages({}, folder(MailFolderKind::inbox), 0, "")).size(), 1);
    // One for the backdated token and one for its renewal; a second renewal would make it 3.
    EXPECT_EQ(services.mail().tokensIssued(), before + 2);
}

}  // namespace
