/*
 * Drives a real MailReader with mouse clicks and checks what it shows: which messages of a thread
 * are open cards and which are lines, what the toolbar and menus offer, the reply area and the
 * header texts. The fixture fills the in-memory inbox and starts a controller before each test
 * makes its reader. The reader and the tests share that controller, so a click on Reply comes back
 * as a draft in it. Opening a message is asynchronous, so openAndWait has to finish before the
 * widgets are read.
 */
#include <QLabel>

#include "mail/pages/widgets/mail_body_view.h"
#include "mail/pages/widgets/mail_compose.h"
#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_reader.h"
#include "mail_screen_fixture.h"
#include "testing/screenshot.h"

namespace mail_screen {
namespace {

using mail::MailReader;
using mail::MailReplyKind;
using mail_domain::MailAddressEntity;

// A thread of three in the inbox: Lee, then me, then Dan (unread, the last).
QList<MailMessageEntity> threadOfThree() {
    QList<MailMessageEntity> thread;
    for (int i = 0; i < 3; ++i) {
        // The ids are t0, t1 and t2 and the dates run over 4, 5 and 6 March 2024, so the list
        // order is also the order in time.
        MailMessageEntity m = mail_samples::message(QStringLiteral("t%1").arg(i), QStringLiteral("Plan"),
                                                    QDateTime(QDate(2024, 3, 4 + i), QTime(9, 0)));
        // The sample gives each message a thread of its own, such as "Tt0". The shared id is what
        // makes the repository's getThread return all three together.
        m.threadId = QStringLiteral("T");
        m.body = QStringLiteral("Body %1\n\nOn Mon, Lee wrote:\n> earlier").arg(i);
        thread.append(m);
    }
    thread[1].from = mail_samples::kMe;
    thread[2].from = {"dan@quorvel.test", "Dan"};
    thread[2].isRead = false;
    // With one recipient and no cc there is nobody else to answer, which is why the reply test
    // first sees only Reply and Forward.
    thread[2].to = {mail_samples::kMe};
    return thread;
}

class MailReaderTest : public MailScreenTest {
protected:
    void SetUp() override {
        MailScreenTest::SetUp();
        // The inbox is filled before the controller starts, because startController waits for the
        // first load to end and that load has to find the thread.
        repository->folders[QStringLiteral("inbox")] = threadOfThree();
        c = startController();
    }
    MailReader* showReader(std::function<void()> onBack = {}) {
        // The window becomes the reader's parent in show(), so the fixture's TearDown deletes it.
        // Replies go straight to the controller, as the reader itself only reports which message
        // and which kind was chosen.
        auto* reader = new MailReader(
            {.controller = c,
             .onReply = [this](const MailMessageEntity& m, MailReplyKind kind) { c->startCompose(kind, m); },
             .onBack = std::move(onBack)});
        show(reader, {760, 900});
        return reader;
    }
    void openAndWait(const MailMessageEntity& m) {
        common::detach(c->open(m), QStringLiteral("open"));
        // The size is checked as well as the loading flag, so that an empty thread is never taken
        // for one that has been read.
        waitUntil([&] { return !c->threadLoading.value() && c->thread.size() > 0; });
        settle();
    }
    static QStringList menuValues(mail::MailMenu* menu) { return menu->values(); }

    // Borrowed: shared::Controllers owns the controller from startController until TearDown resets
    // it.
    mail::MailController* c = nullptr;
};

TEST_F(MailReaderTest, ThreadsExpandTheLastTheOpenedAndTheUnread) {
    MailReader* reader = showReader();
    EXPECT_EQ(reader->shown(), "nothing");
    // The 3 comes from the inbox counter in the sample mailbox, not from the thread, which has a
    // single unread message.
    EXPECT_EQ(reader->emptyText(), "Choose a conversation from the list. 3 unread in Inbox.");
    const QList<MailMessageEntity> thread = threadOfThree();
    openAndWait(thread[0]);
    EXPECT_EQ(reader->shown(), "conversation");
    EXPECT_EQ(reader->subjectText(), "Plan");
    // t0 was opened, t2 is the last and unread: t1 is a line.
    ASSERT_EQ(reader->cards().size(), 2);
    EXPECT_EQ(reader->cards()[0]->message().id, "t0");
    EXPECT_EQ(reader->cards()[1]->message().id, "t2");
    ASSERT_EQ(reader->lines().size(), 1);
    // A card can be collapsed here because the thread has more than one message; a thread of one
    // hides the button.
    EXPECT_TRUE(reader->cards()[0]->collapseButton()->isVisible());
    saveScreenshot(window.get(), "mail_reader_thread");

    // Collapsing every card leaves the last expanded.
    for (auto* card : reader->cards()) QTest::mouseClick(card->collapseButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(reader->cards().size(), 1);
    EXPECT_EQ(reader->cards()[0]->message().id, "t2");
    // A line's tap expands it.
    QTest::mouseClick(reader->entryOf("t1"), Qt::LeftButton);
    settle();
    EXPECT_NE(reader->cardOf("t1"), nullptr);
}

TEST_F(MailReaderTest, AStarOrAReadMarkChangesOnlyWhatItTouches) {
    MailReader* reader = showReader();
    openAndWait(threadOfThree()[2]);
    mail::MailMessageCard* card = reader->cardOf("t2");
    ASSERT_NE(card, nullptr);
    waitUntil([&] { return card->body() && card->body()->visiblePart()->isLaidOut(); });
    // The document's address and the build count are noted before the click. If starring rebuilt
    // the card or laid its body out again, the comparisons below would differ even though the text
    // looked the same.
    const QTextDocument* laidOut = card->body()->visiblePart()->document();
    const int builds = card->body()->visiblePart()->builds();
    EXPECT_EQ(reader->starButton()->hint(), "Star");
    QTest::mouseClick(reader->starButton(), Qt::LeftButton);
    waitUntil([&] { return c->openMessage.value()->isStarred; });
    settle();
    EXPECT_EQ(reader->starButton()->hint(), "Unstar");
    EXPECT_TRUE(reader->starButton()->iconFilled());
    EXPECT_EQ(reader->cardOf("t2"), card);
    EXPECT_EQ(card->body()->visiblePart()->document(), laidOut);
    EXPECT_EQ(card->body()->visiblePart()->builds(), builds);
    // The menu's value stays "star" for a message that is now starred, while the button's hint has
    // changed to "Unstar".
    EXPECT_EQ(card->moreMenu()->values(), QStringList({"star", "unread", "original"}));
}

TEST_F(MailReaderTest, TheToolbarFollowsTheShownFolder) {
    for (const QString& folder :
         {QStringLiteral("trash"), QStringLiteral("archive"), QStringLiteral("spam"), QStringLiteral("inbox")}) {
        QList<MailMessageEntity> thread = threadOfThree();
        // The samples all say "inbox", so the field is rewritten to agree with the folder that
        // holds the copy. The four copies share their ids and the thread id "T", and getThread
        // therefore finds 12 messages; the checks below read the toolbar and its menus, not the
        // cards.
        for (auto& m : thread) m.folderId = folder;
        repository->folders[folder] = thread;
    }
    MailReader* reader = showReader();
    // Each row is the toolbar expected in one folder. Trash swaps Delete for "Move to inbox",
    // Archive is disabled only when reading from the archive, and "spam" leaves the menu only in
    // the spam folder.
    const struct {
        QString folder;
        bool deleteShown, inboxShown, archiveEnabled, spamOffered;
    } cases[] = {
        {"inbox", true, false, true, true},
        {"trash", false, true, true, true},
        {"archive", true, false, false, true},
        {"spam", true, false, true, false},
    };
    for (const auto& k : cases) {
        c->selectFolder(k.folder);
        waitUntil([&] { return !c->loading.value() && !c->messages.value().isEmpty(); });
        openAndWait(c->messages.value().first());
        const std::string name = k.folder.toStdString();
        EXPECT_EQ(reader->toolbarButton("mailDelete")->isVisible(), k.deleteShown) << name;
        EXPECT_EQ(reader->toolbarButton("mailMoveToInbox")->isVisible(), k.inboxShown) << name;
        EXPECT_EQ(reader->toolbarButton("mailArchive")->isEnabled(), k.archiveEnabled) << name;
        EXPECT_EQ(reader->moreMenu()->values().contains("spam"), k.spamOffered) << name;
        EXPECT_TRUE(reader->moreMenu()->values().contains("close")) << name;  // no back action here
    }
    // "Move to" lists the inbox and own folders, never the one read from.
    repository->folders.clear();
    repository->folders["inbox"] = threadOfThree();
    repository->folders["clients"] = {mail_samples::message("c1")};
    repository->folders["clients"][0].folderId = "clients";
    c->selectFolder("inbox");
    waitUntil([&] { return !c->loading.value() && !c->messages.value().isEmpty(); });
    openAndWait(c->messages.value().first());
    EXPECT_EQ(reader->moveMenu()->values(), QStringList({"clients"}));
    // The selected folder is still the inbox here, yet the menu now offers the inbox and leaves
    // out "clients". The folder left out is thus the one of the open message, not the one selected
    // in the sidebar.
    openAndWait(repository->folders["clients"][0]);
    EXPECT_EQ(reader->moveMenu()->values(), QStringList({"inbox"}));
}

TEST_F(MailReaderTest, TheToolbarActsAndGoesBackOnItsOwnPage) {
    int backs = 0;
    MailReader* reader = showReader([&] { ++backs; });
    EXPECT_EQ(reader->toolbar()->height(), 60);
    openAndWait(threadOfThree()[2]);
    // Giving onBack removes "close" from the menu; the reader of the toolbar test above has no
    // onBack and offers it.
    EXPECT_FALSE(reader->moreMenu()->values().contains("close"));
    QTest::mouseClick(reader->toolbarButton("mailArchive"), Qt::LeftButton);
    waitUntil([&] { return !repository->updates.isEmpty(); });
    EXPECT_EQ(repository->updates.last().folderId, "archive");
    EXPECT_EQ(backs, 1);
    QTest::mouseClick(reader->toolbarButton("mailTags"), Qt::LeftButton);
    EXPECT_EQ(snackText(), "Coming soon");
}

TEST_F(MailReaderTest, TheReplyAreaOffersWhatTheLastMessageAllowsAndHoldsTheReply) {
    MailReader* reader = showReader();
    openAndWait(threadOfThree()[2]);
    QStringList labels;
    for (auto* b : reader->replyButtons()) labels.append(b->text());
    EXPECT_EQ(labels, QStringList({"Reply", "Forward"}));

    repository->folders["inbox"][2].cc = {{"kim@quorvel.test", "Kim"}};
    // The cc was added in the repository, so the message is closed and opened again to load the
    // changed copy.
    c->closeMessage();
    openAndWait(repository->folders["inbox"][2]);
    labels.clear();
    for (auto* b : reader->replyButtons()) labels.append(b->text());
    EXPECT_EQ(labels, QStringList({"Reply", "Reply all", "Forward"}));

    QTest::mouseClick(reader->replyButtons().first(), Qt::LeftButton);
    settle();
    ASSERT_NE(reader->inlineCompose(), nullptr);
    EXPECT_FALSE(reader->inlineCompose()->standalone());
    // Either outcome will do: the buttons may be gone or merely hidden while the reply is being
    // written.
    EXPECT_TRUE(reader->replyButtons().isEmpty() || !reader->replyButtons().first()->isVisible());
    EXPECT_EQ(c->draft.value()->replyTo->id, "t2");
    saveScreenshot(window.get(), "mail_reader_reply");
    // A new message takes the whole pane.
    c->startCompose();
    settle();
    EXPECT_EQ(reader->shown(), "compose");
    c->closeCompose();
    settle();
    // Closing the new message brings the conversation back without opening it again.
    EXPECT_EQ(reader->shown(), "conversation");
}

TEST_F(MailReaderTest, SendersAndSubjectsShowAsWritten) {
    MailMessageEntity m = mail_samples::message("s1", "x");
    // Cleared after the call because message() replaces an empty subject with "Subject s1", which
    // would hide the case tested here.
    m.subject.clear();
    m.from = {"plain@quorvel.test", "  "};
    m.to = {mail_samples::kMe, {"lee@quorvel.test", "Lee"}};
    m.body = "Hello";
    repository->folders["inbox"] = {m};
    MailReader* reader = showReader();
    openAndWait(m);
    EXPECT_EQ(reader->subjectText(), "(no subject)");
    mail::MailMessageCard* card = reader->cardOf("s1");
    ASSERT_NE(card, nullptr);
    // A name made only of blanks counts as no name, and the card then has no separate label for
    // the address.
    EXPECT_EQ(card->findChild<QLabel*>("mailCardSenderEmail"), nullptr);
    EXPECT_FALSE(card->collapseButton()->isVisible());  // a thread of one
    // The user's own address reads as "me" and the other recipient goes by name.
    EXPECT_EQ(card->summaryText(), "to me, Lee");
    QTest::mouseClick(card->summary(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(card->detailsShown());
    QTest::mouseClick(card->summary(), Qt::LeftButton);
    EXPECT_FALSE(card->detailsShown());
}

}  // namespace
}  // namespace mail_screen
