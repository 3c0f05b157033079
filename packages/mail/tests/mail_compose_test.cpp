/*
 * Drives the compose pane with real key presses and clicks, then checks the draft, the error text
 * and the messages that a fake repository records. compose() has the controller start a draft and
 * builds a pane on it; the pane writes into that shared draft, so the tests can read the result
 * from the controller. Time is in the tests' hands: the pause before an address lookup ends when
 * lookup->end() is called, and held repository answers arrive when their completer is completed.
 * Anything that follows such a step needs settle() or waitUntil() before it is checked.
 */
#include <QPlainTextEdit>

#include "mail/pages/widgets/mail_compose.h"
#include "mail/pages/widgets/mail_controls.h"
#include "mail_screen_fixture.h"
#include "testing/screenshot.h"

namespace mail_screen {
namespace {

using mail::MailCompose;
using mail::MailReplyKind;
using mail_domain::MailAddressEntity;

class MailComposeTest : public MailScreenTest {
protected:
    void SetUp() override {
        MailScreenTest::SetUp();
        // Filled before the controller starts, so whatever it loads then is already there.
        repository->folders[QStringLiteral("inbox")] = mail_samples::messages(3);
        c = startController();
    }
    // Without arguments this starts a new message; with a kind and a message, a reply or forward.
    // startCompose has to come first, because the pane is given the draft that it leaves in the
    // controller.
    MailCompose* compose(std::optional<MailReplyKind> kind = std::nullopt,
                         std::optional<MailMessageEntity> replyTo = std::nullopt) {
        c->startCompose(kind, replyTo);
        // Each timer the pane asks for is tied to the one lookup state of the fixture, which lets
        // a test read the chosen delay and end the pause without real waiting.
        auto* pane = new MailCompose(
            {.controller = c,
             .draft = c->draft.value(),
             .standalone = true,
             .onClose = [this] { ++closed; },
             .makeLookupTimer = [this] { return std::make_unique<shared_fakes::ManualTimer>(lookup); }});
        show(pane, {720, 640});
        window->activateWindow();
        // Widgets in an inactive window do not report focus, and many checks here depend on which
        // field has it or has just lost it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
        return pane;
    }
    // Keeps the order and drops the display names, so lists can be compared by address alone.
    static QStringList emails(const QList<MailAddressEntity>& list) {
        QStringList out;
        for (const auto& a : list) out.append(a.email);
        return out;
    }
    // Adds to what the field already holds. Moving the focus here also takes it from the field
    // used before, which turns an address left there into a chip. The keys go in one by one, so a
    // separator acts at the moment it is typed.
    static void type(QWidget* target, const QString& text) {
        target->setFocus();
        QTest::keyClicks(target, text);
        settle();
    }
    // Lets pending events run but does not promise that a send has finished. Tests that expect a
    // message also wait for it in repository->sent.
    void sendAndWait(MailCompose* pane) {
        QTest::mouseClick(pane->sendButton(), Qt::LeftButton);
        settle();
    }

    mail::MailController* c = nullptr;
    // Shared, so it stays valid after a pane and its timer are gone.
    std::shared_ptr<shared_fakes::ManualTimer::State> lookup = std::make_shared<shared_fakes::ManualTimer::State>();
    // Counts the close callbacks of all panes made by compose() in one test.
    int closed = 0;
};

TEST_F(MailComposeTest, TypedAddressesBecomeChipsAtSeparatorsEnterFocusLossAndSend) {
    MailCompose* pane = compose();
    EXPECT_EQ(pane->title(), "New message");
    QLineEdit* to = pane->toField()->input();
    EXPECT_TRUE(to->hasFocus());  // a new message starts in To
    EXPECT_EQ(to->placeholderText(), "Name or email");
    // The semicolon completes the first address and the space after the second completes that one.
    // The space right after the semicolon adds nothing, and the third address has no separator
    // yet, so it stays as text.
    type(to, "ana@quorvel.test; dan@quorvel.test kim@quorvel.test");
    EXPECT_EQ(emails(c->draft.value()->to), QStringList({"ana@quorvel.test", "dan@quorvel.test"}));
    EXPECT_EQ(to->text(), "kim@quorvel.test");
    EXPECT_EQ(pane->toField()->chips().size(), 2);
    EXPECT_TRUE(to->placeholderText().isEmpty());  // the hint shows only without chips
    // Enter completes the third address and leaves the focus in the field, ready for another.
    QTest::keyClick(to, Qt::Key_Return);
    EXPECT_EQ(c->draft.value()->to.size(), 3);
    EXPECT_TRUE(to->hasFocus());
    // Another letter case of a chosen address adds nothing and clears the piece.
    type(to, "ANA@Quorvel.test,");
    EXPECT_EQ(c->draft.value()->to.size(), 3);
    EXPECT_EQ(to->text(), "");
    // Leaving the field turns the typed address into a chip.
    type(to, "lee@quorvel.test");
    pane->subjectEdit()->setFocus();
    settle();
    EXPECT_EQ(emails(c->draft.value()->to).last(), "lee@quorvel.test");
    // A chip's cross removes it.
    QWidget* first = pane->toField()->chips().first();
    QTest::mouseClick(first->findChild<QWidget*>("mailRecipientRemove"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(emails(c->draft.value()->to).contains("ana@quorvel.test"));
}

TEST_F(MailComposeTest, WordsThatAreNoAddressStayAndStopTheSend) {
    MailCompose* pane = compose();
    // The first word has no at sign, so its comma makes no chip and the word stays in the field,
    // while the address after it is still taken.
    type(pane->toField()->input(), "lee, ana@quorvel.test,");
    EXPECT_EQ(emails(c->draft.value()->to), QStringList({"ana@quorvel.test"}));
    EXPECT_EQ(pane->toField()->leftOver(), "lee");
    // One valid recipient is not enough while unread words remain: the send stops before it
    // reaches the repository.
    sendAndWait(pane);
    EXPECT_EQ(pane->errorText(), QString::fromUtf8("“lee” isn’t an email address."));
    EXPECT_TRUE(repository->sent.isEmpty());
    // Cc alone is not enough.
    pane->toField()->input()->clear();
    c->draft.value()->to.clear();
    // The list was emptied directly in the draft, which the field has to be told about before its
    // chips match again.
    pane->toField()->refresh();
    QTest::mouseClick(pane->ccButton(), Qt::LeftButton);
    type(pane->ccField()->input(), "dan@quorvel.test,");
    sendAndWait(pane);
    EXPECT_EQ(pane->errorText(), "Add at least one recipient.");
    // The focus returns to To, although Cc was the last field typed in.
    EXPECT_TRUE(pane->toField()->input()->hasFocus());
    EXPECT_TRUE(repository->sent.isEmpty());
}

TEST_F(MailComposeTest, BackspaceAtTheStartRemovesTheLastChip) {
    MailCompose* pane = compose();
    QLineEdit* to = pane->toField()->input();
    type(to, "ana@quorvel.test,dan@quorvel.test,abc");
    ASSERT_EQ(c->draft.value()->to.size(), 2);
    // With the cursor at the start there is no character to delete, so Backspace takes the last
    // chip and leaves the text alone. At the end of the text it edits as usual: "abc" becomes "ab"
    // and the chips stay.
    to->setCursorPosition(0);
    QTest::keyClick(to, Qt::Key_Backspace);
    EXPECT_EQ(emails(c->draft.value()->to), QStringList({"ana@quorvel.test"}));
    EXPECT_EQ(to->text(), "abc");
    to->end(false);
    QTest::keyClick(to, Qt::Key_Backspace);
    EXPECT_EQ(to->text(), "ab");
    EXPECT_EQ(c->draft.value()->to.size(), 1);
}

TEST_F(MailComposeTest, SuggestionsWrapWithArrowsAndEscapeLeavesEnterToTheField) {
    repository->directory = {
        {"anda@quorvel.test", "Anda"}, {"andrei@quorvel.test", "Andrei"}, {"andra@quorvel.test", ""}};
    MailCompose* pane = compose();
    QLineEdit* to = pane->toField()->input();
    type(to, "and");
    // The delay is checked before the pause is ended by hand, since ending it early would hide a
    // wrong length.
    ASSERT_EQ(lookup->delay, MailCompose::kLookupPause);
    ASSERT_TRUE(lookup->end());
    waitUntil([&] { return pane->suggestions()->openFor(pane->toField()); });
    EXPECT_EQ(pane->suggestions()->addresses().size(), 3);
    EXPECT_EQ(pane->suggestions()->highlighted(), 0);
    saveScreenshot(window.get(), "mail_compose_suggestions");
    // Three rows, numbered 0 to 2. Up from 0 wraps to 2, Down from 2 wraps to 0, and one more Down
    // reaches 1, the second entry, which Enter then picks.
    QTest::keyClick(to, Qt::Key_Up);
    EXPECT_EQ(pane->suggestions()->highlighted(), 2);
    QTest::keyClick(to, Qt::Key_Down);
    EXPECT_EQ(pane->suggestions()->highlighted(), 0);
    QTest::keyClick(to, Qt::Key_Down);
    QTest::keyClick(to, Qt::Key_Return);  // picks the highlighted one
    EXPECT_EQ(emails(c->draft.value()->to), QStringList({"andrei@quorvel.test"}));
    EXPECT_EQ(to->text(), "");
    EXPECT_FALSE(pane->suggestions()->isVisible());

    type(to, "and");
    ASSERT_TRUE(lookup->end());
    waitUntil([&] { return pane->suggestions()->openFor(pane->toField()); });
    // Escape only closes the menu. The typed text stays, and the next Enter goes to the field
    // instead of a row.
    QTest::keyClick(to, Qt::Key_Escape);
    EXPECT_FALSE(pane->suggestions()->isVisible());
    // Enter now submits the field: "and" is no address and stays.
    QTest::keyClick(to, Qt::Key_Return);
    EXPECT_EQ(c->draft.value()->to.size(), 1);
    EXPECT_EQ(to->text(), "and");

    // A click on a row picks it (the chosen address is no longer offered).
    to->clear();
    type(to, "and");
    ASSERT_TRUE(lookup->end());
    waitUntil([&] { return pane->suggestions()->openFor(pane->toField()); });
    // The second entry is already a recipient, so two rows remain and row 1 is now the third entry
    // of the directory.
    QTest::mouseClick(pane->suggestions(), Qt::LeftButton, {}, pane->suggestions()->rowRect(1).center());
    EXPECT_EQ(emails(c->draft.value()->to).last(), "andra@quorvel.test");
}

TEST_F(MailComposeTest, StaleLookupsAreDropped) {
    repository->directory = {{"ana@quorvel.test", "Ana"}};
    MailCompose* pane = compose();
    QLineEdit* to = pane->toField()->input();
    // While this holds a completer, lookups get no answer until it is completed.
    repository->directoryHold.emplace();
    type(to, "a");
    ASSERT_TRUE(lookup->end());
    // Lets the lookup get on its way before the text is cleared. Without this there might be no
    // late answer to drop.
    settle();
    // The text is cleared while the answer is on its way: the menu stays hidden.
    QTest::keyClick(to, Qt::Key_Backspace);
    EXPECT_FALSE(lookup->fire);  // the pending pause was cancelled too
    repository->directoryHold->complete();
    repository->directoryHold.reset();
    settle();
    EXPECT_FALSE(pane->suggestions()->isVisible());
    // An older lookup's answer loses to a newer one's.
    repository->directoryHold.emplace();
    type(to, "a");
    ASSERT_TRUE(lookup->end());
    // The copy keeps the older lookup's completer within reach after the next emplace replaces the
    // original, so the two answers can be released separately.
    common::Completer<> first = *repository->directoryHold;
    repository->directoryHold.emplace();
    type(to, "n");
    ASSERT_TRUE(lookup->end());
    // The older answer is released alone first. If it were accepted, the menu would open here for
    // "a" while the field already says "an".
    first.complete();
    settle();
    EXPECT_FALSE(pane->suggestions()->isVisible());
    repository->directoryHold->complete();
    waitUntil([&] { return pane->suggestions()->openFor(pane->toField()); });
    // The newer lookup asked for the whole text, not just for the letter added last.
    EXPECT_EQ(repository->searches.last(), "an");
}

TEST_F(MailComposeTest, RepliesAndForwardsCarryTheirQuote) {
    MailMessageEntity answered = mail_samples::message("m1", "Re: Plan");
    answered.body = "line one\nline two";
    // Made with the same formatter and in local time, so the expected quote holds in whatever time
    // zone the tests run.
    const QString date = mail::mailFullDate(answered.date.toQDateTime().toLocalTime());
    MailCompose* pane = compose(MailReplyKind::reply, answered);
    EXPECT_EQ(pane->title(), "Reply");
    // A reply takes its subject from the answered message, so the row is hidden and typing starts
    // in the body.
    EXPECT_FALSE(pane->subjectEdit()->isVisible());
    EXPECT_TRUE(pane->bodyEdit()->hasFocus());
    type(pane->bodyEdit(), "Sounds good");
    sendAndWait(pane);
    waitUntil([&] { return repository->sent.size() == 1; });
    // The subject already begins with the reply prefix and does not get a second one.
    EXPECT_EQ(repository->sent[0].subject, "Re: Plan");
    EXPECT_EQ(repository->sent[0].body, "Sounds good\n\nOn " + date + ", Lee Moran wrote:\n> line one\n> line two");
    EXPECT_EQ(repository->sent[0].inReplyTo, "m1");
    EXPECT_EQ(snackText(), "Message sent");
    // A successful send closes the pane once and clears the controller's draft, which is why the
    // next compose() can start afresh.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(c->draft.value(), nullptr);

    answered.body.clear();
    compose(MailReplyKind::reply, answered)->send();
    waitUntil([&] { return repository->sent.size() == 2; });
    // An empty body still gives one quoted line, with nothing after its mark.
    EXPECT_TRUE(repository->sent[1].body.endsWith("Lee Moran wrote:\n> "));

    answered.body = "text";
    MailCompose* forward = compose(MailReplyKind::forward, answered);
    EXPECT_EQ(forward->title(), "Forward");
    EXPECT_TRUE(forward->subjectEdit()->isVisible());
    // The forward prefix replaces the reply prefix in the new subject, while the quoted header
    // below keeps the subject as it was.
    EXPECT_EQ(forward->subjectEdit()->text(), "Fwd: Plan");
    EXPECT_TRUE(c->draft.value()->to.isEmpty());
    EXPECT_EQ(MailCompose::quoteOf(*c->draft.value()),
              "\n\n---------- Forwarded message ----------\nFrom: Lee Moran <lee@quorvel.test>\nDate: " + date +
                  "\nSubject: Re: Plan\n\ntext");
}

TEST_F(MailComposeTest, BccHasItsOwnRowAndGoesInTheEnvelopeOnly) {
    MailCompose* pane = compose();
    EXPECT_FALSE(pane->ccRow()->isVisible());
    EXPECT_FALSE(pane->bccRow()->isVisible());
    QTest::mouseClick(pane->bccButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(pane->bccRow()->isVisible());
    EXPECT_FALSE(pane->ccRow()->isVisible());
    EXPECT_FALSE(pane->bccButton()->isVisible());
    EXPECT_EQ(pane->bccField()->input()->placeholderText(), "Add Bcc");
    EXPECT_TRUE(pane->bccField()->input()->hasFocus());
    // None of these addresses ends with a separator. Each becomes a chip when the next field takes
    // the focus, the last one when the subject does.
    type(pane->bccField()->input(), "boss@quorvel.test");
    QTest::mouseClick(pane->ccButton(), Qt::LeftButton);
    EXPECT_EQ(pane->ccField()->input()->placeholderText(), "Add Cc");
    type(pane->ccField()->input(), "kim@quorvel.test");
    type(pane->toField()->input(), "ana@quorvel.test");
    type(pane->subjectEdit(), "  Plan  ");
    saveScreenshot(window.get(), "mail_compose");
    sendAndWait(pane);
    waitUntil([&] { return repository->sent.size() == 1; });
    EXPECT_EQ(emails(repository->sent[0].to), QStringList({"ana@quorvel.test"}));
    EXPECT_EQ(emails(repository->sent[0].cc), QStringList({"kim@quorvel.test"}));
    EXPECT_EQ(emails(repository->sent[0].bcc), QStringList({"boss@quorvel.test"}));
    // The spaces typed around the subject are trimmed on the way out.
    EXPECT_EQ(repository->sent[0].subject, "Plan");
    EXPECT_EQ(repository->sent[0].inReplyTo, std::nullopt);
}

TEST_F(MailComposeTest, CloseKeepsANewMessageDiscardForgetsIt) {
    MailCompose* pane = compose();
    type(pane->toField()->input(), "ana@quorvel.test,");
    type(pane->subjectEdit(), "Plan");
    type(pane->bodyEdit(), "Hello");
    QTest::mouseClick(pane->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    // Closing empties the controller's draft, yet the next new message gets the contents back.
    EXPECT_EQ(c->draft.value(), nullptr);
    delete pane;
    pane = compose();
    EXPECT_EQ(pane->toField()->chips().size(), 1);
    EXPECT_EQ(pane->subjectEdit()->text(), "Plan");
    EXPECT_EQ(pane->bodyEdit()->toPlainText(), "Hello");
    // Discard reports a close as well, so the count rises to 2. The difference shows only in the
    // next pane, which starts empty.
    QTest::mouseClick(pane->discardButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 2);
    delete pane;
    settle();
    pane = compose();
    EXPECT_TRUE(pane->toField()->chips().isEmpty());
    EXPECT_TRUE(pane->bodyEdit()->toPlainText().isEmpty());
}

TEST_F(MailComposeTest, AFailedSendKeepsTheDraftAndSendingLocksTheHeader) {
    repository->sendFails = true;
    // Keeps the send unfinished so that the locked buttons can be seen. sendFails then decides how
    // it ends once the hold is completed.
    repository->hold.emplace();
    MailCompose* pane = compose();
    type(pane->toField()->input(), "ana@quorvel.test");
    type(pane->bodyEdit(), "Hi");
    sendAndWait(pane);
    EXPECT_TRUE(pane->sending());
    EXPECT_FALSE(pane->sendButton()->isEnabled());
    EXPECT_FALSE(pane->discardButton()->isEnabled());
    EXPECT_FALSE(pane->closeButton()->isEnabled());
    repository->hold->complete();
    waitUntil([&] { return !pane->sending(); });
    EXPECT_EQ(pane->errorText(), "Couldn't send. Try again.");
    EXPECT_TRUE(pane->sendButton()->isEnabled());
    // The recipient and the open pane survive the failure, so the user can simply send again.
    EXPECT_EQ(c->draft.value()->to.size(), 1);
    EXPECT_EQ(closed, 0);
}

// The pause before a lookup is the pane's own: a pane made without a maker
// of it waits on a Qt timer, whatever another pane was given.
TEST_F(MailComposeTest, APaneMadeWithoutAPauseMakerWaitsOnAQtTimer) {
    repository->directory = {{"anda@quorvel.test", "Anda"}};
    // This first pane has a hand-driven pause, so the second one is checked while another maker is
    // in use.
    compose();
    c->startCompose(std::nullopt, std::nullopt);
    // Neither a timer maker nor a close callback is given here.
    auto* plain = new MailCompose({.controller = c, .draft = c->draft.value(), .standalone = true});
    show(plain, {720, 640});
    settle();
    // The shared state counts the starts of hand-driven timers. If the count stays the same after
    // typing, the plain pane did not borrow one.
    const int before = lookup->starts;
    QLineEdit* to = plain->toField()->input();
    to->setFocus();
    type(to, "and");
    EXPECT_EQ(lookup->starts, before);
    // Nothing ends the pause by hand here, so the wait has to last through the real delay.
    waitUntil([&] { return plain->suggestions()->openFor(plain->toField()); });
    EXPECT_EQ(plain->suggestions()->addresses().size(), 1);
}

}  // namespace
}  // namespace mail_screen
