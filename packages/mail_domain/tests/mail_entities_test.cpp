/*
 * Checks the rules of the mail entities that callers lean on: fallbacks for missing text, copies
 * that change only what was given, and first-match lookups. It also checks that an access error
 * survives the trip through its name and its failure object. The tests build their values in
 * memory and need no repository.
 */
#include <gtest/gtest.h>

#include "mail_domain/entities/mail_access_failure.h"
#include "mail_domain/entities/mail_filter.h"
#include "mail_domain/entities/mail_message_entity.h"
#include "mail_domain/entities/mailbox_entity.h"

namespace mail_domain {
namespace {

TEST(MailAddressEntityTest, DisplayAndInitialsFollowTheNameOrTheAddress) {
    struct Case {
        MailAddressEntity address;
        QString display;
        QString initials;
    };
    const Case cases[] = {
        {{"ana@quorvel.test", "  Ana Maria Petrescu "}, "Ana Maria Petrescu", "AM"},
        {{"a@b.c", "   "}, "a@b.c", "AB"},
        {{"lee.moran@quorvel.test", ""}, "lee.moran@quorvel.test", "LM"},
        {{"", ""}, "", "?"},
        {{"x@y", "._-@"}, "._-@", "?"},
        {{"", "ştefan"}, "ştefan", "Ş"},
        {{"", "jo_ann-smith"}, "jo_ann-smith", "JA"},
    };
    for (const Case& c : cases) {
        // The address is printed to tell which row failed; the rows without one print an empty
        // text.
        EXPECT_EQ(c.address.display(), c.display) << c.address.email.toStdString();
        EXPECT_EQ(c.address.initials(), c.initials) << c.address.email.toStdString();
    }
}

TEST(MailMessageEntityTest, PreviewFoldsWhiteSpaceOfThePreviewOrTheBody) {
    MailMessageEntity message;
    message.body = QStringLiteral("  First line\n\n  second\tline  ");
    EXPECT_EQ(message.preview(), QStringLiteral("First line second line"));
    message.body = QStringLiteral(" \n \n  ");
    // The blanks fold to a single one, which trimming then removes. A null QString equals an empty
    // one, so the comparison holds.
    EXPECT_EQ(message.preview(), QString());
    // The body is still set here, so this also shows that the server's preview takes precedence.
    message.serverPreview = QStringLiteral("From\nthe   server ");
    EXPECT_EQ(message.preview(), QStringLiteral("From the server"));
}

TEST(MailMessageEntityTest, AttachmentsCountWhenTheFlagOrTheListSaysSo) {
    MailMessageEntity message;
    EXPECT_FALSE(message.hasAttachments());
    // The flag is still false, so the list alone must give the answer; below, the list is emptied
    // and the flag alone must.
    message.attachments = {{QStringLiteral("a.pdf"), 12}};
    EXPECT_TRUE(message.hasAttachments());
    message.attachments.clear();
    message.hasAttachment = true;
    EXPECT_TRUE(message.hasAttachments());
}

TEST(MailMessageEntityTest, CopyWithReplacesOnlyWhatItIsGiven) {
    MailMessageEntity message;
    message.id = QStringLiteral("m1");
    message.threadId = QStringLiteral("t1");
    message.subject = QStringLiteral("Hello");
    message.html = QStringLiteral("<p>x</p>");
    message.tags = {QStringLiteral("a")};
    EXPECT_EQ(message.copyWith(), message);

    const MailMessageEntity read = message.copyWith(std::nullopt, true);
    EXPECT_TRUE(read.isRead);
    EXPECT_EQ(read.html, message.html);
    // An empty std::optional<QString> becomes a present outer value with nothing inside, which
    // clears the HTML. std::nullopt in its place would keep it, as the copy above shows.
    const MailMessageEntity noHtml = message.copyWith(std::optional<QString>(), std::nullopt, true);
    EXPECT_FALSE(noHtml.html.has_value());
    EXPECT_TRUE(noHtml.isStarred);
    EXPECT_FALSE(noHtml.isRead);
    EXPECT_EQ(noHtml.subject, message.subject);
}

TEST(MailboxEntityTest, FolderOfGivesTheFirstOfItsKind) {
    MailboxEntity mailbox;
    mailbox.folders = {{"i", "Inbox", MailFolderKind::inbox, 1, 2},
                       {"c1", "Clients", MailFolderKind::custom, 0, 0},
                       {"c2", "Other", MailFolderKind::custom, 0, 0}};
    // Two custom folders are listed, so getting "c1" proves that list order decides.
    EXPECT_EQ(mailbox.folderOf(MailFolderKind::custom)->id, QStringLiteral("c1"));
    EXPECT_FALSE(mailbox.folderOf(MailFolderKind::trash).has_value());
    EXPECT_EQ(mailbox.label, QStringLiteral("Personal mailbox"));
}

TEST(MailAccessFailureTest, IsAServerFailureThatNamesItsError) {
    const common::FailurePtr failure = common::makeFailure<MailAccessFailure>(MailAccessError::mailSuspended, 403);
    ASSERT_TRUE(failure->is<common::ServerFailure>());
    EXPECT_EQ(failure->as<common::ServerFailure>()->statusCode(), 403);
    EXPECT_EQ(*failure->as<common::ServerFailure>()->errorObject(), common::Json("mailSuspended"));
    EXPECT_EQ(mailAccessErrorOf(failure), MailAccessError::mailSuspended);
    // Same kind of text and status as an access failure, but the plain type carries no access
    // error.
    EXPECT_FALSE(mailAccessErrorOf(common::makeFailure<common::ServerFailure>(common::Json("noMailbox"), 403)));
    // Going to the name and back must return the same error; `other` is not part of this loop.
    for (MailAccessError e : {MailAccessError::notAMember, MailAccessError::noMailbox,
                              MailAccessError::mailboxSuspended, MailAccessError::mailSuspended})
        EXPECT_EQ(mailAccessErrorFromName(mailAccessErrorName(e)), e);
}

TEST(MailFilterTest, CopyWithKeepsWhatItIsNotGiven) {
    // The second call leaves unread out, so the true set by the first must survive it: unread and
    // starred on, withAttachments still off.
    const MailFilter filter = MailFilter{}.copyWith(true).copyWith(std::nullopt, std::nullopt, true);
    EXPECT_EQ(filter, (MailFilter{true, false, true}));
}

}  // namespace
}  // namespace mail_domain
