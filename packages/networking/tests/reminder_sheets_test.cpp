#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/pages/relationships/contacted/mark_as_contacted_page.h"
#include "networking/pages/relationships/intent/set_intent_popup_page.h"
#include "networking/routing/app_popup.h"
#include "networking/util/timer_source.h"
#include "networking/view/contacts/recipient_contact_widget.h"
#include "sample_user.h"
#include "shared/popups/date_sheet.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/fields/error_field_alert_widget.h"
#include "sheet_helpers.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"
#include "testing/time_zone.h"

using namespace networking;
using networking_tests::click;
using networking_tests::closed;
using networking_tests::Frame;
using networking_tests::nav;
using networking_tests::popAll;
using networking_tests::shown;
using testing_support::processEventsUntil;

namespace {

// Takes the first match in list order, so it needs the contacts SetUp loads. 0 stands both for no
// match and for a match without an id.
qint64 contactNamed(const QString& firstName) {
    for (const ContactViewModel& model : contactsController().myNetworkingModels.value())
        if (model.firstName == firstName) return model.id.value_or(0);
    return 0;
}

// The sheet's chip titled `title` in `row`.
CatchUpChip* chipOf(CatchUpWidget* row, const QString& title) {
    // Compares the text as shown, so the title has to match it to the letter; a chip whose text
    // has changed is no longer found under its old title.
    for (CatchUpChip* chip : row->chips())
        if (chip->text() == title) return chip;
    return nullptr;
}

// The field holds either a text edit or a line edit, and a null textEdit() selects the latter. The
// casts give both branches of the conditional one type. The keys go to the inner input, which gets
// the focus first.
void typeInto(shared::EditTextRoundedWidget* field, const QString& text) {
    QWidget* input =
        field->textEdit() ? static_cast<QWidget*>(field->textEdit()) : static_cast<QWidget*>(field->lineEdit());
    input->setFocus();
    QTest::keyClicks(input, text);
}

// The posts of `path` the stand-in received since `from`.
QList<common::Json> postsTo(const QString& path, qsizetype from) {
    QList<common::Json> bodies;
    const auto requests = Frame::get().services.server().requestsTo(path);
    // `from` is an earlier countOf for the same path and counts requests of every method; only
    // then are the posts picked out. With `from` 2 and the requests GET, POST, GET, POST, the
    // result is the body of the fourth alone.
    for (qsizetype i = from; i < requests.size(); ++i)
        if (requests[i].method == "POST") bodies << requests[i].json();
    return bodies;
}
// Reads are counted too, so the number fits as the start index for postsTo, and an unchanged count
// means that not even a read was sent.
qsizetype countOf(const QString& path) { return Frame::get().services.server().requestsTo(path).size(); }

const QString kInteractions = QStringLiteral("/relationship/interactions/");
const QString kReminders = QStringLiteral("/relationship/reminders/");

class ReminderSheets : public ::testing::Test {
protected:
    void SetUp() override {
        networking_tests::startForTheSampleUser();
        shared::motion::setAnimationsDisabled(true);
        // The scale does not do away with the chips' delay: the chip report test still expects 350
        // milliseconds under it, so a step after a tap has to be awaited.
        shared::motion::setDurationScale(0);
        ContactsController& contacts = contactsController();
        if (contacts.myNetworkingModels.size() < 60) contacts.getGroups({}, true);
        ASSERT_TRUE(processEventsUntil([&] { return contacts.myNetworkingModels.size() >= 60; }));
        // countOf and postsTo read this record, so it has to be on before a test acts.
        Frame::get().services.server().setRecording(true);
        popAll();
    }
    void TearDown() override {
        // Comes before popAll: a source set by a test may hold that test's local variables by
        // reference, and those are gone by now.
        SheetTimers::setSource({});
        popAll();
        shared::motion::setDurationScale(1);
        shared::motion::setAnimationsDisabled(false);
    }

    // Waits for the loading state to end, so the rows can be tapped on return; null if no sheet is
    // shown. With `editing` set, save hands its values to `onSave` and posts nothing.
    static SetIntentPopupPage* openIntent(IntentViewItem intent, bool editing = false,
                                          AppPopup::IntentSave onSave = {}) {
        AppPopup::newInteractionPopUpWidget(editing, intent, std::move(onSave));
        auto* page = shown<SetIntentPopupPage>();
        if (page) processEventsUntil([&] { return !page->showsLoading(); });
        return page;
    }
    // The catch-up with `firstName`, "Called" chosen: on its "when" step.
    static SetIntentPopupPage* openOnTheWhenStep(const QString& firstName) {
        // Pager index 0 is "how", 1 is "when" and 2 the summary. A missing sheet, a missing chip
        // and a step that never comes all give null, so one assert in the caller covers them.
        IntentViewItem intent;
        intent.contactId = contactNamed(firstName);
        SetIntentPopupPage* page = openIntent(intent);
        CatchUpChip* called = page ? chipOf(page->howRow(), "Called") : nullptr;
        if (!called) return nullptr;
        click(called);
        return processEventsUntil([&] { return page->pager()->currentIndex() == 1; }) ? page : nullptr;
    }
};

}  // namespace

// The interaction steps: a kind moves on to "when", a day to the summary and
// enables save; a chip of the summary goes back to its step, and a new kind
// drops the day again. An empty note stops the save with "make_note" and
// sends nothing; with a note the interaction is logged and the sheet closes.
TEST_F(ReminderSheets, TheInteractionStepsAndTheirSummary) {
    IntentViewItem intent;
    intent.contactId = contactNamed("Mara");
    SetIntentPopupPage* page = openIntent(intent);
    ASSERT_TRUE(page);
    // The expected name has two spaces in it; with only one the check would fail.
    EXPECT_EQ(page->recipient()->name(), "Mara  Ionescu");
    EXPECT_TRUE(page->recipient()->avatar()->isVisible());
    EXPECT_EQ(page->pager()->currentIndex(), 0);
    EXPECT_FALSE(page->saveButton()->isEnabled());

    click(chipOf(page->howRow(), "Called"));
    ASSERT_TRUE(processEventsUntil([&] { return page->pager()->currentIndex() == 1; }));
    // The summary grows with the choices: one chip for the kind, a second for the day. Save
    // becomes available with the second.
    EXPECT_EQ(page->controller()->summaryItems.value().chips.size(), 1);
    EXPECT_EQ(page->whenRow()->title()->text(), shared::tr("when_catch_up", {"Called"}));
    click(chipOf(page->whenRow(), "Yesterday"));
    ASSERT_TRUE(processEventsUntil([&] { return page->pager()->currentIndex() == 2; }));
    EXPECT_TRUE(page->saveButton()->isEnabled());
    ASSERT_EQ(page->summaryRow()->chips().size(), 2);

    click(page->summaryRow()->chips()[0]);  // back to "how"
    // Checked without a wait: unlike the step forward after a choice, the way back has to be
    // immediate.
    EXPECT_EQ(page->pager()->currentIndex(), 0);
    click(chipOf(page->howRow(), "Emailed"));
    ASSERT_TRUE(processEventsUntil([&] { return page->pager()->currentIndex() == 1; }));
    EXPECT_EQ(page->controller()->summaryItems.value().chips.size(), 1);
    EXPECT_FALSE(page->saveButton()->isEnabled());
    click(chipOf(page->whenRow(), "Yesterday"));
    ASSERT_TRUE(processEventsUntil([&] { return page->saveButton()->isEnabled(); }));

    const qsizetype before = countOf(kInteractions);
    click(page->saveButton());
    // Lets queued work run first, so a post sent from the event loop would already be in the
    // count.
    testing_support::flushEvents();
    EXPECT_EQ(page->notesField()->errorLine()->message(), shared::tr("make_note"));
    EXPECT_EQ(countOf(kInteractions), before);

    // The refused save leaves the sheet open with its kind and day, so the note is all that is
    // missing for the second tap.
    typeInto(page->notesField(), QStringLiteral("Sent the slides"));
    click(page->saveButton());
    ASSERT_TRUE(closed());
    const QList<common::Json> posts = postsTo(kInteractions, before);
    ASSERT_EQ(posts.size(), 1);
    // The kind has to be the second one chosen; "Called" from the first round must not be left
    // anywhere.
    EXPECT_EQ(posts[0]["interaction_type"], "email");
    EXPECT_EQ(posts[0]["date_option"], "yesterday");
    EXPECT_EQ(posts[0]["message"], "Sent the slides");
    EXPECT_EQ(posts[0]["contact"], contactNamed("Mara"));
}

// A custom day confirmed as 3 March logs the interaction at 3 March 00:00
// local time, sent in UTC, without date option.
TEST_F(ReminderSheets, ACustomDayLogsMidnightLocalWithoutDateOption) {
    // Bucharest is two hours ahead of UTC in early March, before summer time starts, so 00:00 on 3
    // March is 22:00 on 2 March in UTC. The zone is set before the first date is built.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    SetIntentController controller;
    ContactViewItem mara;
    mara.id = contactNamed("Mara");
    mara.firstName = QStringLiteral("Mara");
    controller.contactItem.set(mara);
    // No sheet here: marking a chip as selected in the controller's list takes the place of a tap.
    // The index depends on the order of the kinds.
    controller.howItems.update([](ChipListViewItem& list) { list.chips[3].isSelected = true; });  // called
    controller.whenItems.update([](ChipListViewItem& list) {
        // The custom choice is the last chip of the list and carries its day itself; the request's
        // moment comes from there.
        ChipViewItem& custom = list.chips.last();
        custom.isSelected = true;
        custom.date = common::DateTime::local(2026, 3, 3);
    });
    controller.notesItem.update([](shared::EditTextViewItem& notes) { notes.text = QStringLiteral("Long talk"); });
    const qsizetype before = countOf(kInteractions);
    bool done = false;
    // The callback tells that the request is over, so the posts are read only after it.
    controller.setInteraction(std::nullopt, [&] { done = true; });
    ASSERT_TRUE(processEventsUntil([&] { return done; }));
    const QList<common::Json> posts = postsTo(kInteractions, before);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0]["datetime"], "2026-03-02 22:00:00.000Z");
    // A missing field and a null one both mean no option. contains comes first, so a missing key
    // is not looked up.
    EXPECT_TRUE(!posts[0].contains("date_option") || posts[0]["date_option"].is_null());
    EXPECT_EQ(posts[0]["interaction_type"], "call");
}

// The custom day of the catch-up, chosen as a person does: the chip opens
// the calendar; a day picked there moves on with that day, logged at its
// midnight local.
TEST_F(ReminderSheets, TheCustomDayComesFromTheCalendar) {
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    SetIntentPopupPage* page = openOnTheWhenStep("Mara");
    ASSERT_TRUE(page);

    click(chipOf(page->whenRow(), shared::tr("custom")));
    QPointer<shared::DateSheet> calendar = shown<shared::DateSheet>();
    ASSERT_TRUE(calendar);
    // The 3rd of last month: always a day before today.
    calendar->step(-1);
    // Built from the month shown after the step, so the turn of the year is covered: from January
    // the calendar goes back to December of the year before.
    const QDate day(calendar->shownMonth().year(), calendar->shownMonth().month(), 3);
    ASSERT_TRUE(calendar->isPickable(day));
    calendar->tap(day);
    // Nothing confirms the day; the tap on it is enough to reach the summary.
    ASSERT_TRUE(processEventsUntil([&] { return page->pager()->currentIndex() == 2; }));

    const QList<ChipViewItem> summary = page->controller()->summaryItems.value().chips;
    ASSERT_EQ(summary.size(), 2);
    ASSERT_TRUE(summary[1].date);
    // The chip holds the day at 00:00 local time, with no trace of the hour at which it was
    // picked.
    EXPECT_EQ(*summary[1].date, common::DateTime::local(day.year(), day.month(), day.day()));
    EXPECT_TRUE(page->saveButton()->isEnabled());

    typeInto(page->notesField(), QStringLiteral("Caught up by phone"));
    const qsizetype before = countOf(kInteractions);
    click(page->saveButton());
    ASSERT_TRUE(closed());
    const QList<common::Json> posts = postsTo(kInteractions, before);
    ASSERT_EQ(posts.size(), 1);
    // Computed and not written out, because the day, and with it the offset from UTC, depends on
    // the month the test runs in. In July, at three hours ahead, the 3rd at 00:00 becomes the 2nd
    // at 21:00.
    const QString midnight = QDateTime(day, QTime(0, 0)).toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz'Z'"));
    EXPECT_EQ(posts[0]["datetime"], midnight.toStdString());
    EXPECT_TRUE(!posts[0].contains("date_option") || posts[0]["date_option"].is_null());
}

// A person's Escape closes the calendar of the catch-up's custom day, as it
// does anywhere: the key goes in through the window, to whatever has the
// focus. The catch-up stays on its "when" step with no day and logs nothing.
// Opened again, a day picked there closes it too, and a closed calendar is
// off the screen at once, not only when the event loop deletes it.
TEST_F(ReminderSheets, EscapeClosesTheCustomDaysCalendarAndAClosedOneIsOffTheScreen) {
    SetIntentPopupPage* page = openOnTheWhenStep("Mara");
    ASSERT_TRUE(page);
    const qsizetype logged = countOf(kInteractions);
    const auto openCalendar = [&]() -> QPointer<shared::DateSheet> {
        // Chosen once, the chip reads as the day it holds.
        click(page->whenRow()->findChild<CatchUpChip*>(QStringLiteral("chip_Custom")));
        // The calendar has to be the topmost route before shown is asked for it. The empty pointer
        // returned otherwise is caught by the caller's assert.
        if (!processEventsUntil([] { return nav()->routeNames().endsWith(QStringLiteral("dateSheet")); })) return {};
        return shown<shared::DateSheet>();
    };

    QPointer<shared::DateSheet> calendar = openCalendar();
    ASSERT_TRUE(calendar);
    // The handle is null until the top-level widget has a native window.
    QWindow* window = calendar->window()->windowHandle();
    ASSERT_TRUE(window);
    // The keys go to the active window: the program's, as when a person works in it.
    calendar->window()->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return calendar->window()->isActiveWindow(); }));
    QTest::keyClick(window, Qt::Key_Escape);
    // The pointer turns null when the calendar is deleted, so deleted and merely hidden both count
    // as closed.
    ASSERT_TRUE(processEventsUntil([&] { return !calendar || !calendar->isVisible(); }));
    EXPECT_FALSE(nav()->routeNames().contains(QStringLiteral("dateSheet")));
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->pager()->currentIndex(), 1);
    EXPECT_EQ(page->controller()->summaryItems.value().chips.size(), 1);
    EXPECT_FALSE(page->saveButton()->isEnabled());

    calendar = openCalendar();
    ASSERT_TRUE(calendar);
    calendar->step(-1);
    const QDate day(calendar->shownMonth().year(), calendar->shownMonth().month(), 3);
    calendar->tap(day);
    // Follows the tap with no event handling in between. A wait here would let a calendar pass
    // that only goes away when it is deleted.
    EXPECT_TRUE(!calendar || !calendar->isVisible());
    ASSERT_TRUE(processEventsUntil([&] { return page->pager()->currentIndex() == 2; }));
    EXPECT_TRUE(page->saveButton()->isEnabled());
    // Choosing a day, even twice, sends nothing; that is left to save, which this test does not
    // tap.
    EXPECT_EQ(countOf(kInteractions), logged);
}

// The quick choices: five minutes on, carried over in the calendar, labelled
// by the choice; a later choice replaces the earlier one.
TEST_F(ReminderSheets, QuickChoicesOfTheNextReminder) {
    // A month after 31 January would be 31 February; with 28 days in February 2026 that carries
    // over to 3 March, and five minutes more give 09:05. From 23:58 the five minutes lead to 00:03
    // on 13 May, yet the label still says today, as it follows the choice and not the date.
    const struct {
        const char* name;
        common::DateTime now;
        NextReminderType type;
        common::DateTime moment;
        QString label;
    } cases[] = {
        {"next week at 10:00 on 12 May", common::DateTime::local(2026, 5, 12, 10, 0), NextReminderType::nextWeek,
         common::DateTime::local(2026, 5, 19, 10, 5), "May 19, 10:05"},
        {"a month after 31 January", common::DateTime::local(2026, 1, 31, 9, 0), NextReminderType::nextMonth,
         common::DateTime::local(2026, 3, 3, 9, 5), "March 3, 09:05"},
        {"23:58 today", common::DateTime::local(2026, 5, 12, 23, 58), NextReminderType::today,
         common::DateTime::local(2026, 5, 13, 0, 3), shared::tr("today") + " 00:03"},
        {"tomorrow", common::DateTime::local(2026, 5, 12, 10, 0), NextReminderType::tomorrow,
         common::DateTime::local(2026, 5, 13, 10, 5), shared::tr("tomorrow") + " 10:05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const common::DateTime moment = SetIntentController::nextReminderMoment(c.type, c.now);
        EXPECT_EQ(moment, c.moment);
        EXPECT_EQ(SetIntentController::nextReminderLabel(c.type, moment), c.label);
    }

    // With real taps at 10:00 on 12 May: next week, then tomorrow instead.
    const common::DateTime now = common::DateTime::local(2026, 5, 12, 10, 0);
    // Built directly, because the fixed clock goes in through the constructor. The page is
    // therefore not a route of the navigator, popAll does not reach it, and the test deletes it
    // itself.
    auto* page = new SetIntentPopupPage(
        [] {
            IntentViewItem intent;
            intent.pageType = InteractionPageType::reminder;
            intent.contactId = contactNamed("Sofia");
            return intent;
        }(),
        {}, false, [now] { return now; });
    page->resize(400, 600);
    page->show();
    ASSERT_TRUE(processEventsUntil([&] { return !page->showsLoading(); }));
    click(chipOf(page->nextReminderRow(), "Next week"));
    // A reminder needs a single choice, so save is available at index 1 already; an interaction
    // gets there only at index 2.
    ASSERT_TRUE(processEventsUntil([&] { return page->pager()->currentIndex() == 1; }));
    EXPECT_EQ(page->controller()->nextReminderDate.value(), common::DateTime::local(2026, 5, 19, 10, 5));
    EXPECT_EQ(page->customDateLine()->text(), shared::tr("your_next_reminder_value", {"May 19, 10:05"}));
    EXPECT_TRUE(page->saveButton()->isEnabled());
    // Goes back through the pager and not through a chip of the summary, so the first choice has
    // not been taken back when the second is made.
    page->pager()->jumpTo(0);
    click(chipOf(page->nextReminderRow(), "Tomorrow"));
    ASSERT_TRUE(processEventsUntil([&] { return page->pager()->currentIndex() == 1; }));
    EXPECT_EQ(page->controller()->summaryItems.value().chips.size(), 1);  // replaced, not appended
    EXPECT_TRUE(page->saveButton()->isEnabled());
    EXPECT_EQ(page->controller()->nextReminderDate.value(), common::DateTime::local(2026, 5, 13, 10, 5));
    // A moment picked in the calendar then sets both.
    page->controller()->setDateTime(common::DateTime::local(2026, 5, 20, 9, 0));
    EXPECT_EQ(page->customDateLine()->text(), shared::tr("your_next_reminder_value", {"May 20, 09:00"}));
    delete page;
}

// In editing mode save hands back the shown text, the note and the chosen
// moment, and sends nothing.
TEST_F(ReminderSheets, EditingModeReturnsTheTextAndSendsNothing) {
    IntentViewItem intent;
    intent.pageType = InteractionPageType::reminder;
    intent.contactId = contactNamed("Jonas");
    struct Saved {
        std::optional<QString> text;
        std::optional<QString> note;
        common::DateTime moment;
    };
    // Stays empty until the callback runs, which tells a callback that never came from one that
    // brought no text or note.
    std::optional<Saved> saved;
    SetIntentPopupPage* page = openIntent(intent, true,
                                          [&](std::optional<QString> text, std::optional<QString> note,
                                              std::optional<qint64>, const common::DateTime& moment) {
                                              saved = Saved{text, note, moment};
                                          });
    ASSERT_TRUE(page);
    typeInto(page->notesField(), QStringLiteral("Wish a happy birthday"));
    click(chipOf(page->nextReminderRow(), "Today"));
    ASSERT_TRUE(processEventsUntil([&] { return page->saveButton()->isEnabled(); }));
    const qsizetype before = countOf(kReminders);
    // Read before the save, because the sheet takes its controller along when it closes.
    const common::DateTime expected = page->controller()->nextReminderDate.value();
    click(page->saveButton());
    ASSERT_TRUE(closed());
    ASSERT_TRUE(saved);
    // Only the start is compared, since the time after it depends on when the test runs.
    EXPECT_TRUE(saved->text->startsWith(shared::tr("today") + " "));
    EXPECT_EQ(saved->note, "Wish a happy birthday");
    EXPECT_EQ(saved->moment, expected);
    EXPECT_EQ(countOf(kReminders), before);
}

// An existing interaction opens on its summary: yesterday's with
// "yesterday", one of 30 days ago with the custom chip carrying its date.
TEST_F(ReminderSheets, AnExistingInteractionOpensOnItsSummary) {
    const common::DateTime now = common::DateTime::now();
    const struct {
        const char* name;
        qint64 daysAgo;
        ContactedDateType option;
    } cases[] = {{"yesterday", 1, ContactedDateType::yesterday}, {"30 days ago", 30, ContactedDateType::custom}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IntentViewItem intent;
        // Id, kind and date together describe an interaction that already exists; `fresh` below
        // has none of them and starts at index 0.
        intent.id = 1;
        intent.contactId = contactNamed("Tom");
        intent.interactionType = InteractionType::inPerson;
        // Counted back from the real time, as this sheet is given no clock: 30 days are 2,592,000
        // seconds.
        intent.date = now.addSeconds(-c.daysAgo * 86400);
        SetIntentPopupPage* page = openIntent(intent);
        ASSERT_TRUE(page);
        ASSERT_TRUE(processEventsUntil([&] { return page->pager()->currentIndex() == 2; }));
        const auto& summary = page->controller()->summaryItems.value().chips;
        ASSERT_EQ(summary.size(), 2);
        // The summary keeps its order, kind first and day second. Each value sits in a std::any,
        // and a cast to the wrong type would throw.
        EXPECT_EQ(std::any_cast<InteractionType>(summary[0].value), InteractionType::inPerson);
        EXPECT_EQ(std::any_cast<ContactedDateType>(summary[1].value), c.option);
        // Compared for the custom option only, where the option alone does not say which day is
        // meant.
        if (c.option == ContactedDateType::custom) EXPECT_EQ(summary[1].date, intent.date);
        EXPECT_TRUE(page->saveButton()->isEnabled());
        // Closes this sheet before the next one opens, including the one for `fresh` after the
        // loop.
        popAll();
    }
    // A new interaction opens on its first step with nothing chosen.
    IntentViewItem fresh;
    fresh.contactId = contactNamed("Tom");
    SetIntentPopupPage* page = openIntent(fresh);
    ASSERT_TRUE(page);
    // Gives a step that is still queued the chance to happen, so index 0 is not just a state seen
    // too early.
    testing_support::flushEvents();
    EXPECT_EQ(page->pager()->currentIndex(), 0);
    EXPECT_TRUE(page->controller()->summaryItems.value().chips.isEmpty());
}

// A chip's report runs on the sheets' timer source and does nothing once the
// sheet is gone.
TEST_F(ReminderSheets, AChipReportAfterTheSheetClosedDoesNothing) {
    struct Pending {
        std::chrono::milliseconds delay;
        std::function<void()> action;
    };
    QList<Pending> pending;
    // Keeps the action instead of starting a timer, so the test decides when it runs. The QObject
    // passed along is ignored, so nothing here cancels the action when that object goes: the
    // action has to notice by itself that the sheet is gone.
    SheetTimers::setSource([&](std::chrono::milliseconds delay, QObject*, std::function<void()> action) {
        pending << Pending{delay, std::move(action)};
    });
    IntentViewItem intent;
    intent.pageType = InteractionPageType::reminder;
    intent.contactId = contactNamed("Elena");
    SetIntentPopupPage* page = openIntent(intent);
    ASSERT_TRUE(page);
    // Turns null when the controller is deleted, which is how the wait below knows that the sheet
    // is really gone and not just closed.
    QPointer<SetIntentController> controller = page->controller();
    click(chipOf(page->nextReminderRow(), "Next month"));
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0].delay, std::chrono::milliseconds(350));
    popAll();
    ASSERT_TRUE(processEventsUntil([&] {
        // Objects given to deleteLater go only when their deferred delete event is handled;
        // sending these events by hand lets the wait end.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !controller;
    }));
    pending[0].action();  // the sheet is gone: nothing happens
    EXPECT_EQ(nav()->depth(), 0);
}

// Mark as contacted: the five rows, the date button's texts, both errors at
// once, tile widths, and a save that logs the interaction at the moment of
// saving with "today" and then adds the noted reminder for the contact.
TEST_F(ReminderSheets, MarkAsContactedLogsTheInteractionAndTheNotedReminder) {
    const qint64 daniel = contactNamed("Daniel");
    bool done = false;
    AppPopup::openMarkAsContactedPopUp(daniel, [&] { done = true; });
    auto* page = shown<MarkAsContactedPage>();
    ASSERT_TRUE(page);
    // The header card is not there from the start, so it is awaited before its text is read.
    ASSERT_TRUE(processEventsUntil([&] { return page->headerCard() != nullptr; }));
    EXPECT_EQ(page->controller()->formItems.value(),
              (QList<ContactedFormRow>{ContactedFormRow::header, ContactedFormRow::contactedDate,
                                       ContactedFormRow::interactionKinds, ContactedFormRow::note,
                                       ContactedFormRow::nextReminder}));
    EXPECT_TRUE(page->headerCard()->text().startsWith("Daniel Kim"));
    EXPECT_TRUE(page->contactedDate()->button()->text().contains(shared::tr("today")));
    ASSERT_EQ(page->kinds()->tiles().size(), 4);
    // The tiles get their final width only when the layout has run.
    testing_support::flushEvents();
    const int width = page->kinds()->width();
    // The four tiles share the row evenly, each a quarter of it less 24. The division is in whole
    // numbers: a row 380 wide gives 95 - 24 = 71.
    for (InteractionsInfoWidget* tile : page->kinds()->tiles()) EXPECT_EQ(tile->width(), width / 4 - 24);

    const qsizetype before = countOf(kInteractions);
    page->onSave();
    testing_support::flushEvents();
    EXPECT_EQ(page->kinds()->errorLine()->text(), shared::tr("select_an_option"));
    EXPECT_EQ(page->notesField()->errorLine()->message(), shared::tr("make_note"));
    EXPECT_EQ(countOf(kInteractions), before);

    // Used for the text alone and never given to the page, so the save below still logs today.
    SelectedContactedDateViewItem custom;
    custom.field.value = ContactedDateType::custom;
    custom.date = common::DateTime::local(2026, 3, 5, 12, 0);
    // Day before month, without leading zeros: 5 March 2026.
    EXPECT_EQ(SelectContactedDateWidget::textOf(custom), "5/3/2026");

    QTest::mouseClick(page->kinds()->tiles()[0], Qt::LeftButton);  // call
    QTest::mouseClick(page->kinds()->tiles()[1], Qt::LeftButton);  // text instead
    EXPECT_FALSE(page->kinds()->tiles()[0]->item().isSelected);
    EXPECT_TRUE(page->kinds()->tiles()[1]->item().isSelected);
    // Choosing a kind takes its error away at once, without another save.
    EXPECT_TRUE(page->kinds()->errorLine()->isHidden());
    typeInto(page->notesField(), QStringLiteral("Caught up on the project"));
    const common::DateTime next = common::DateTime::now().addSeconds(2 * 86400);
    page->controller()->setReminderParams(QStringLiteral("Ask about the offer"), next);
    // Counted after the reminder has been noted, so the one post found later belongs to the save.
    const qsizetype remindersBefore = countOf(kReminders);
    const common::DateTime saving = common::DateTime::now();
    page->onSave();
    // The reminder's post is read below without a wait of its own, so the callback must not come
    // before that post has been sent.
    ASSERT_TRUE(processEventsUntil([&] { return done; }));
    EXPECT_TRUE(closed());
    const QList<common::Json> posts = postsTo(kInteractions, before);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0]["interaction_type"], "text");
    EXPECT_EQ(posts[0]["date_option"], "today");
    const auto logged = common::DateTime::tryParse(QString::fromStdString(posts[0]["datetime"].get<std::string>()));
    ASSERT_TRUE(logged);
    // The text sent is parsed back into a moment, so the zone it is written in does not matter.
    // 5'000'000 microseconds leave five seconds on either side of the save.
    EXPECT_LT(std::abs(logged->differenceInMicroseconds(saving)), 5'000'000);
    const QList<common::Json> reminders = postsTo(kReminders, remindersBefore);
    ASSERT_EQ(reminders.size(), 1);
    EXPECT_EQ(reminders[0]["contact"], daniel);
    EXPECT_EQ(reminders[0]["message"], "Ask about the offer");
}

// The catch-up and mark-as-contacted sheets below and from 900 wide.
TEST_F(ReminderSheets, TheSheetsAreTidyInBothLayouts) {
    for (const auto& layout : {std::pair{"narrow", 420}, std::pair{"wide", 1200}}) {
        // Resized before the sheets open, so both are built at this width.
        nav()->resize(layout.second, 820);
        IntentViewItem interaction;
        interaction.contactId = contactNamed("Mara");
        SetIntentPopupPage* page = openIntent(interaction);
        ASSERT_TRUE(page);
        ASSERT_TRUE(testing_support::settleAnimations());
        layout_checks::expectTidy(page);
        saveScreenshot(nav(), QStringLiteral("networking_catch_up_%1").arg(layout.first));
        // Closes the catch-up, so that it is not behind the next sheet in the screenshot.
        popAll();
        AppPopup::openMarkAsContactedPopUp(contactNamed("Mara"), {});
        auto* mark = shown<MarkAsContactedPage>();
        ASSERT_TRUE(mark);
        // Without this wait the layout could be checked while the header card is still missing.
        ASSERT_TRUE(processEventsUntil([&] { return mark->headerCard() != nullptr; }));
        ASSERT_TRUE(testing_support::settleAnimations());
        layout_checks::expectTidy(mark);
        saveScreenshot(nav(), QStringLiteral("networking_mark_as_contacted_%1").arg(layout.first));
        popAll();
    }
    nav()->resize(420, 820);
}
