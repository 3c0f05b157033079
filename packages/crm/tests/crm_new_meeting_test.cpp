/*
 * Checks the new-meeting form from its rules to the ways that lead to it. The rules are static
 * functions and run without a window; the other tests sign in, open the form through the router or
 * the main page, and work its controls by mouse and keyboard. What the controls change is read
 * back twice, from the page's own state and from the labels and cards it shows. The form sends no
 * request to the meetings fake, so its state lives in the page alone and goes when it closes.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/detach.h"
#include "crm/pages/calendar/crm_calendar_page.h"
#include "crm/pages/create/crm_create_sheet.h"
#include "crm/pages/crm_main_page.h"
#include "crm/pages/meetings/crm_new_meeting_page.h"
#include "crm/pages/more/crm_more_page.h"
#include "crm/routing/crm_router.h"
#include "crm/widgets/crm_bottom_nav.h"
#include "crm/widgets/crm_choice_controls.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "crm_screen_fixture.h"
#include "shared/calendar/calendar_bar_widgets.h"
#include "shared/calendar/mobile_calendar_view.h"
#include "shared/framework/translations.h"

namespace crm {
namespace {

using Place = CrmNewMeetingPage::Place;
using namespace crm_screens;

TEST(CrmNewMeetingRules, EndTimesNotesAndOutsideAddresses) {
    // The end is counted from a start at 12:00: 45 minutes give 12:45, and 60 carry over into the
    // hour and give 13:00. The label changes from minutes to hours at 60 as well.
    const struct {
        int minutes;
        const char* label;
        const char* end;
    } durations[] = {{15, "15 min", "12:15"}, {30, "30 min", "12:30"}, {45, "45 min", "12:45"}, {60, "1 h", "13:00"}};
    for (const auto& d : durations) {
        EXPECT_EQ(CrmNewMeetingPage::durationLabel(d.minutes), QLatin1String(d.label));
        EXPECT_EQ(CrmNewMeetingPage::endTime(d.minutes), QLatin1String(d.end));
    }

    // The row count includes the organiser, who gets no invitation, so the note shows one less: 3
    // rows give 2, and 2 rows give the singular "1 attendee". One row gives 0, which is plural
    // again. With invitations off the count plays no part.
    const struct {
        bool on;
        qsizetype rows;
        const char* note;
    } notes[] = {
        {true, 3, "2 attendees will get an email invitation"}, {true, 2, "1 attendee will get an email invitation"},
        {true, 1, "0 attendees will get an email invitation"}, {true, 5, "4 attendees will get an email invitation"},
        {false, 3, "Attendees won't get an invitation"},       {false, 2, "Attendees won't get an invitation"},
    };
    for (const auto& n : notes)
        EXPECT_EQ(CrmNewMeetingPage::invitationNote(n.on, n.rows), QString::fromUtf8(n.note)) << n.rows;

    // An empty name means that the input is refused. Spaces around it are cut off first; then an
    // "@" must follow at least one character, so "a@b" and "x@" pass, while an "@" in first place
    // fails even with spaces before it.
    const struct {
        const char* typed;
        std::optional<const char*> name;
    } addresses[] = {
        {"  lee@quorvel.test  ", "lee@quorvel.test"},
        {"a@b", "a@b"},
        {"x@", "x@"},  // no domain part is checked
        {"@quorvel.test", std::nullopt},
        {"   @quorvel.test", std::nullopt},
        {"nobody", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& a : addresses) {
        const std::optional<CrmAttendee> row = CrmNewMeetingPage::outsideAttendee(QString::fromUtf8(a.typed));
        // Asserts that both sides agree on whether there is a row. After the continue below, the
        // expected name is therefore present too and can be dereferenced.
        ASSERT_EQ(row.has_value(), a.name.has_value()) << a.typed;
        if (!row) continue;
        EXPECT_EQ(row->name, QString::fromUtf8(*a.name));
        EXPECT_EQ(row->subtitle, QStringLiteral("Outside the CRM"));
        // The initial is the first character in upper case, so a name beginning with "lee" gives
        // "L".
        EXPECT_EQ(row->initials, row->name.left(1).toUpper());
        EXPECT_EQ(row->color, CrmNewMeetingPage::kOutsideColor);
        EXPECT_EQ(row->kind, CrmAttendeeKind::email);
    }
}

class CrmNewMeetingTest : public CrmScreenTest {
protected:
    // The router's task runs detached, so the test can go on while the form is open. The fatal
    // assertions of the test framework need a function returning void; this one returns the page,
    // so it throws, which fails the test before a null page is used.
    CrmNewMeetingPage* openForm(Layout layout = kNarrow) {
        openWindow(layout);
        common::detach(CrmAppRouter::openNewMeetingPage(), QStringLiteral("a new meeting"));
        settle();
        auto* page = findShown<CrmNewMeetingPage>();
        if (!page) throw std::runtime_error("no form");
        return page;
    }
    // Reads the names from the labels in the rows and not from attendees(), so a list that changed
    // without its rows being rebuilt would show up.
    static QStringList rowNames(CrmNewMeetingPage* page) {
        QStringList names;
        for (QWidget* row : page->attendeeRows())
            names << row->findChild<QLabel*>(QStringLiteral("crmMeetingAttendeeName"))->text();
        return names;
    }
};

TEST_F(CrmNewMeetingTest, TheFormOpensWithItsDefaultsAndTheSignedInOrganizer) {
    for (const Layout layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        signIn();
        CrmNewMeetingPage* page = openForm(layout);
        EXPECT_EQ(page->duration(), 30);
        // Goes through the offered durations to make sure that 30 is highlighted and no other is.
        for (int minutes : CrmNewMeetingPage::kDurations) EXPECT_EQ(page->isHighlighted(minutes), minutes == 30);
        EXPECT_EQ(page->timeText()->text(), QStringLiteral("12:00 – 12:30"));
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("crmMeetingDate"))->text(), QStringLiteral("Wed, 11 Nov"));
        EXPECT_EQ(page->place(), Place::video);
        // Each place has its own part of the form: the video card, the address field or the phone
        // note. Only the one for the current place is visible.
        EXPECT_TRUE(page->videoCard()->isVisible());
        EXPECT_FALSE(page->addressField()->isVisible());
        EXPECT_FALSE(page->phoneNote()->isVisible());
        EXPECT_FALSE(page->invitationsOn());
        EXPECT_FALSE(page->invitationsSwitch()->value());
        EXPECT_EQ(page->footerNote()->text(), QStringLiteral("Attendees won't get an invitation"));
        EXPECT_TRUE(page->linkButton()->isVisible());
        EXPECT_FALSE(page->linkedCard()->isVisible());
        // The title counts the organiser's row, unlike the invitation note.
        EXPECT_EQ(page->attendeesTitle()->text(), QStringLiteral("ATTENDEES · 3"));
        // The organiser's row is the signed-in user's, and it cannot be removed.
        ASSERT_EQ(page->attendees().size(), 3);
        EXPECT_EQ(page->attendees()[0].name, QStringLiteral("Dana Pop"));
        EXPECT_EQ(page->attendees()[0].initials, QStringLiteral("DP"));
        EXPECT_EQ(page->attendees()[0].subtitle, QStringLiteral("Organizer"));
        EXPECT_EQ(page->attendees()[0].kind, CrmAttendeeKind::you);
        EXPECT_EQ(page->attendees()[1].kind, CrmAttendeeKind::contact);
        EXPECT_EQ(page->attendees()[2].kind, CrmAttendeeKind::email);
        EXPECT_EQ(page->attendees()[2].subtitle, QStringLiteral("Outside the CRM"));
        // The organiser is row 0 and has no remove button, so the lookup gives null there.
        EXPECT_EQ(page->removeButton(0), nullptr);
        EXPECT_NE(page->removeButton(1), nullptr);
        EXPECT_NE(page->removeButton(2), nullptr);
        EXPECT_EQ(rowNames(page)[0], QStringLiteral("Dana Pop"));
        look(QStringLiteral("new_meeting_") + QString::fromUtf8(layout.name));
        // Renews the fixture, so that the wide layout starts from an untouched form.
        TearDown();
        SetUp();
    }
}

// A single form goes through all the steps, and later numbers build on earlier ones. The title
// typed first is compared at the very end, to show that none of the changes rebuilt the form and
// lost it.
TEST_F(CrmNewMeetingTest, TheControlsChangeTheFormInPlace) {
    signIn();
    CrmNewMeetingPage* page = openForm();
    QLineEdit* title = page->titleInput();
    click(title);
    QTest::keyClicks(title, QStringLiteral("Discovery call"));

    // Durations.
    click(page->durationButton(60));
    EXPECT_EQ(page->timeText()->text(), QStringLiteral("12:00 – 13:00"));
    // Choosing a duration moves the highlight: 60 gains it and the default of 30 loses it.
    EXPECT_TRUE(page->isHighlighted(60));
    EXPECT_FALSE(page->isHighlighted(30));
    click(page->durationButton(15));
    EXPECT_EQ(page->timeText()->text(), QStringLiteral("12:00 – 12:15"));
    EXPECT_EQ(page->duration(), 15);

    // Places: phone, in person, video again; Right moves on with the focus there.
    CrmSegmented* places = page->placeControl();
    // The order of the labels gives the segment numbers used below: 0 is video, 1 in person and 2
    // phone.
    EXPECT_EQ(places->labels(), (QStringList{"Video", "In person", "Phone"}));
    click(places, places->segmentRect(2).center().toPoint());
    EXPECT_EQ(page->place(), Place::phone);
    EXPECT_TRUE(page->phoneNote()->isVisible());
    EXPECT_FALSE(page->videoCard()->isVisible());
    click(places, places->segmentRect(1).center().toPoint());
    EXPECT_TRUE(page->addressField()->isVisible());
    EXPECT_FALSE(page->phoneNote()->isVisible());
    click(places, places->segmentRect(0).center().toPoint());
    EXPECT_TRUE(page->videoCard()->isVisible());
    EXPECT_FALSE(page->addressField()->isVisible());
    // Video, segment 0, is selected at this point, so one step to the right lands on segment 1.
    places->setFocus();
    QTest::keyClick(places, Qt::Key_Right);
    EXPECT_EQ(page->place(), Place::inPerson);
    EXPECT_EQ(places->selected(), 1);

    // Invitations, counted without the organiser's row.
    click(page->invitationsSwitch());
    EXPECT_TRUE(page->invitationsOn());
    EXPECT_TRUE(page->invitationsSwitch()->value());
    // Three rows less the organiser's make 2.
    EXPECT_EQ(page->footerNote()->text(), QStringLiteral("2 attendees will get an email invitation"));
    click(page->removeButton(1));
    EXPECT_EQ(page->footerNote()->text(), QStringLiteral("1 attendee will get an email invitation"));
    EXPECT_EQ(page->attendeesTitle()->text(), QStringLiteral("ATTENDEES · 2"));
    // Index 1 again: after the first removal the last attendee has moved up from row 2 to row 1.
    // The button is looked up anew because it belongs to a position in the list.
    click(page->removeButton(1));
    EXPECT_EQ(page->footerNote()->text(), QStringLiteral("0 attendees will get an email invitation"));
    EXPECT_EQ(page->attendeesTitle()->text(), QStringLiteral("ATTENDEES · 1"));
    EXPECT_EQ(rowNames(page), QStringList{"Dana Pop"});

    // "Add": a trimmed address is added and the input emptied; one starting with "@" is left as typed.
    QLineEdit* email = page->emailInput();
    click(email);
    QTest::keyClicks(email, QStringLiteral("  lee@quorvel.test  "));
    // The Add button and the Return key used further down both add what the input holds.
    click(page->addButton());
    EXPECT_EQ(rowNames(page), (QStringList{"Dana Pop", "lee@quorvel.test"}));
    EXPECT_EQ(page->attendees()[1].initials, QStringLiteral("L"));
    EXPECT_TRUE(email->text().isEmpty());
    EXPECT_EQ(page->attendeesTitle()->text(), QStringLiteral("ATTENDEES · 2"));
    EXPECT_EQ(page->footerNote()->text(), QStringLiteral("1 attendee will get an email invitation"));
    QTest::keyClicks(email, QStringLiteral("@quorvel.test"));
    QTest::keyClick(email, Qt::Key_Return);
    // The refused input adds no row, and its text stays so that it can be corrected.
    EXPECT_EQ(page->attendees().size(), 2);
    EXPECT_EQ(email->text(), QStringLiteral("@quorvel.test"));
    // The refused text is still there and would otherwise stand in front of the next address.
    email->clear();
    QTest::keyClicks(email, QStringLiteral("lee@quorvel.test"));
    QTest::keyClick(email, Qt::Key_Return);  // the same address again: added again
    EXPECT_EQ(page->attendees().size(), 3);
    EXPECT_NE(page->removeButton(2), nullptr);

    // The switch from the keyboard.
    page->invitationsSwitch()->setFocus();
    // The switch has been on since the click above, so the first Space turns it off and the second
    // turns it on again, which leaves it on for look() below.
    QTest::keyClick(page->invitationsSwitch(), Qt::Key_Space);
    EXPECT_FALSE(page->invitationsOn());
    EXPECT_EQ(page->footerNote()->text(), QStringLiteral("Attendees won't get an invitation"));
    QTest::keyClick(page->invitationsSwitch(), Qt::Key_Space);

    // The linked record and back.
    click(page->linkButton());
    EXPECT_TRUE(page->recordLinked());
    EXPECT_TRUE(page->linkedCard()->isVisible());
    // The link button and the linked card take turns: linking hides the button and shows the card,
    // and unlinking does the reverse.
    EXPECT_FALSE(page->linkButton()->isVisible());
    look(QStringLiteral("new_meeting_filled"));
    click(page->unlinkButton());
    EXPECT_FALSE(page->recordLinked());
    EXPECT_TRUE(page->linkButton()->isVisible());
    EXPECT_FALSE(page->linkedCard()->isVisible());
    EXPECT_EQ(title->text(), QStringLiteral("Discovery call"));
}

// Nothing can be created on the service: the button says so and the form keeps what was filled in.
TEST_F(CrmNewMeetingTest, ScheduleSaysItIsNotThereYetAndTheFormStays) {
    signIn();
    CrmNewMeetingPage* page = openForm();
    // Read with the form already open, so it includes the form: unchanged after Schedule, one less
    // after closing.
    const int depth = m_navigator->depth();
    click(page->durationButton(45));
    click(page->titleInput());
    QTest::keyClicks(page->titleInput(), QStringLiteral("Renewal"));
    click(page->scheduleButton());
    waitUntil([] { return !snackText().isEmpty(); });
    // Compared through the translation key, so the check does not depend on the wording or the
    // language.
    EXPECT_EQ(snackText(), shared::tr(QStringLiteral("coming_soon")));
    settle();
    EXPECT_EQ(m_navigator->depth(), depth);
    // The same pointer, so it is the same form that stayed and not a new one in its place.
    EXPECT_EQ(findShown<CrmNewMeetingPage>(), page);
    EXPECT_EQ(page->duration(), 45);
    EXPECT_EQ(page->titleInput()->text(), QStringLiteral("Renewal"));
    // Schedule sends no request to the service.
    EXPECT_TRUE(meetings->calls.isEmpty());

    // The close button goes back.
    QPointer<CrmNewMeetingPage> alive(page);
    // The guarded pointer made just before turns null when the form is destroyed, which the wait
    // below relies on.
    click(page->closeButton());
    settle();
    waitUntil([&] {
        // A widget released with deleteLater() lives until its DeferredDelete event is handled.
        // Sending these events by hand lets the wait see the form destroyed, and not merely
        // hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !alive;
    });
    EXPECT_EQ(m_navigator->depth(), depth - 1);
}

// The CRM's ways to the calendar and the form: More -> Meetings, the
// calendar's plus button and a free time, and the create sheet's "Meeting".
TEST_F(CrmNewMeetingTest, TheMainPageLeadsToTheCalendarAndTheForm) {
    signIn();
    openWindow(kNarrow);
    CrmAppModule module;
    module.open();
    CrmMainPage* main = nullptr;
    waitUntil([&] { return (main = findShown<CrmMainPage>()) != nullptr; });
    settle();
    // Answers everything the main page has asked for so far, so that no request of the overview is
    // left open when the calendar adds its own.
    for (auto& call : meetings->calls) call->succeed({});
    for (auto& call : feed->calls) call->succeed({});
    for (auto& call : tasks->calls) call->succeed({});
    click(main->bottomNav(), main->bottomNav()->cellRect(CrmTabItem::more).center());
    settle();
    auto* more = qobject_cast<CrmMorePage*>(main->tabPage(CrmTabItem::more));
    ASSERT_NE(more, nullptr);
    // Counted just before the calendar opens. Exactly one more request may follow, which makes
    // last() below surely the calendar's.
    const int asked = int(meetings->calls.size());
    click(more->row(QStringLiteral("Meetings")));
    settle();
    auto* calendar = findShown<CrmCalendarPage>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(m_navigator->depth(), 2);
    ASSERT_EQ(meetings->calls.size(), asked + 1);
    meetings->calls.last()->succeed({});

    click(calendar->newMeetingButton());
    settle();
    ASSERT_NE(findShown<CrmNewMeetingPage>(), nullptr);
    // The main page, the calendar and the form make 3; closing the form leads back to the calendar
    // at 2.
    EXPECT_EQ(m_navigator->depth(), 3);
    click(findShown<CrmNewMeetingPage>()->closeButton());
    settle();
    EXPECT_EQ(m_navigator->depth(), 2);

    // A free time of the day grid.
    shared::MobileCalendarTimeGridWidget* grid = calendar->view()->timeGrid();
    ASSERT_NE(grid, nullptr);
    auto* hours = grid->hourGrid();
    // The click goes to the middle of the first day column, 14.5 hour heights from the top: with
    // an hour 60 px high, y = 870. The half puts it in the middle of an hour's row, clear of the
    // lines between hours.
    click(hours, QPoint(qRound(hours->columnRect(0).center().x()), qRound(14.5 * hours->hourHeight())));
    settle();
    ASSERT_NE(findShown<CrmNewMeetingPage>(), nullptr);
    EXPECT_EQ(m_navigator->depth(), 3);
    // Two pops, first the form and then the calendar, bring the depth from 3 down to 1.
    m_navigator->pop();
    settle();
    m_navigator->pop();
    settle();
    EXPECT_EQ(m_navigator->depth(), 1);

    // The create sheet's "Meeting".
    click(main->bottomNav(), main->bottomNav()->createRect().center());
    CrmCreateSheet* sheet = nullptr;
    waitUntil([&] { return (sheet = findShown<CrmCreateSheet>()) != nullptr; });
    settle();
    click(sheet->tile(QStringLiteral("Meeting")));
    settle();
    EXPECT_EQ(findShown<CrmCreateSheet>(), nullptr);
    EXPECT_NE(findShown<CrmNewMeetingPage>(), nullptr);
    // From the sheet the form lies directly on the main page, so the depth is 2 here and not 3 as
    // it was by way of the calendar.
    EXPECT_EQ(m_navigator->depth(), 2);
}

}  // namespace
}  // namespace crm
