/*
 * Walks the home page's tour on the real main page and checks which steps it adds, what they
 * highlight and what is left when it ends. The fixture waits for the page's loads first, because
 * the reminder lists belong to a shared controller that late answers would refill. A case then
 * sets those lists with keep, shows the tour with start and moves through it by clicking the
 * card's own buttons in next and previous. Later steps are added as earlier ones are left, so the
 * lists have to be set before the step that depends on them.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/pages/home/home_page.h"
#include "networking/pages/home/home_sections.h"
#include "networking/pages/main/main_page.h"
#include "networking/pages/relationships/reminders/reminders_page.h"
#include "networking/routing/app_popup.h"
#include "networking/routing/networking_app_router.h"
#include "networking/view/popup/info_message_popup_widget.h"
#include "sample_user.h"
#include "shared/theme/motion.h"
#include "shared/widgets/rows/support_row_widget.h"
#include "shared/widgets/tour/target_content_widget.h"
#include "sheet_helpers.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using namespace networking_tests;
using testing_support::processEventsUntil;

namespace {

// The home tour over the sample user's home tab, each list set as a case needs.
class HomeTour : public ::testing::Test {
protected:
    void SetUp() override {
        startForTheSampleUser();
        popAll();
        nav()->resize(420, 820);
        ASSERT_TRUE(processEventsUntil([] { return !remindersController().containPendingKey("getReminders"); }));
        // The network the page follows anew maps the reminders again when it comes.
        auto network = std::make_shared<int>(0);
        // Listening starts before the main page opens, so its first report is counted; attached
        // later, the count could stay 0 and the last wait below would time out. The count is
        // shared and captured by value, so the listener can outlive this function.
        const auto counting =
            contactsController().myNetworkingModels.listen([network](const QList<ContactViewModel>&) { ++*network; });
        NetworkingAppRouter::openMainPage();
        MainPage* main = shown<MainPage>();
        ASSERT_TRUE(main);
        home = main->homePage();
        ASSERT_TRUE(processEventsUntil([&] { return !home->showsPlaceholder(); }));
        // The page's own loads have answered, so that none refills a list a case empties.
        ASSERT_TRUE(processEventsUntil([&] { return main->startupLoadsDone(); }));
        // The synchronised contacts map the reminders again when they come.
        ASSERT_TRUE(processEventsUntil([&] {
            // The count is needed beside the two keys: nothing is pending before a load has begun
            // either, so the keys alone could pass too early.
            return *network > 0 && !contactsController().containPendingKey("getContacts") &&
                   !remindersController().containPendingKey("getReminders");
        }));
        testing_support::flushEvents();
    }
    // Runs even when an assertion in SetUp failed, and therefore does not touch home, which may
    // still be null.
    void TearDown() override {
        // Cancelled before the reload: a report of the network after it would put the made-up
        // contact back into the shared lists.
        m_kept.cancel();
        // Clears the override here, so that a case that stopped at a failed assertion does not
        // leave animations off for the next one.
        shared::motion::setAnimationsDisabled(std::nullopt);
        popAll();
        remindersController().getReminders();
        processEventsUntil([] { return !remindersController().containPendingKey("getReminders"); });
    }

    // Only the lists named keep a contact; the others are emptied. The
    // controller maps its own answers again whenever the stored network
    // reports, and the loads' last writes may still report after a case has
    // set its lists: they are set again after each report, until the case ends.
    void keep(bool missed, bool thisWeek, bool upcoming, bool recent) {
        // The flags are captured by value because the listener's copy runs after keep has
        // returned. With keep(false, false, true, true), the missed and this week lists are empty
        // and the upcoming and recent ones hold one contact each.
        const auto fill = [missed, thisWeek, upcoming, recent] {
            RemindersController& r = remindersController();
            ContactViewItem someone;
            someone.id = 4242;
            someone.firstName = QStringLiteral("Mara");
            someone.lastName = QStringLiteral("Ionescu");
            const auto set = [&](shared::RxList<ContactViewItem>& list, bool kept) {
                // Replaces the whole list, so filling again after a report still leaves one
                // contact and not two.
                list.assignAll(kept ? QList<ContactViewItem>{someone} : QList<ContactViewItem>{});
            };
            set(r.missedReminders, missed);
            set(r.thisWeekReminders, thisWeek);
            set(r.upcomingReminders, upcoming);
            set(r.recentReminders, recent);
        };
        // Filled at once too, as the network may not report again during the case.
        fill();
        m_kept = contactsController().myNetworkingModels.listen([fill](const QList<ContactViewModel>&) { fill(); });
    }

    // A failed assertion in this helper, as in next and previous, returns from the helper alone;
    // the case itself goes on.
    void start() {
        home->initOnboarding(false);
        ASSERT_TRUE(processEventsUntil([&] { return home->tour() && home->tour()->isVisible(); }));
        testing_support::flushEvents();
    }

    // Null before a tour exists, and when its card is of another widget type.
    shared::TargetContentWidget* card() const {
        return home->tour() ? qobject_cast<shared::TargetContentWidget*>(home->tour()->card()) : nullptr;
    }
    // A person's click on the shown step's next (or done) button, then the
    // step that follows shown.
    void next() {
        shared::TargetContentWidget* shown = card();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(shown->nextButton());
        const int before = home->tour()->current();
        click(shown->nextButton());
        // The last step's button leads to no further step, so a hidden tour ends the wait as well
        // as a new index does.
        ASSERT_TRUE(
            processEventsUntil([&] { return home->tour()->current() != before || !home->tour()->isVisible(); }));
        testing_support::flushEvents();
    }
    void previous() {
        shared::TargetContentWidget* shown = card();
        ASSERT_TRUE(shown && shown->previousButton());
        const int before = home->tour()->current();
        click(shown->previousButton());
        // Unlike in next, a hidden tour does not satisfy this wait: going back has to land on
        // another step.
        ASSERT_TRUE(processEventsUntil([&] { return home->tour()->current() != before; }));
        testing_support::flushEvents();
    }

    HomePage* home = nullptr;
    // A member, so that the refilling lasts beyond the call to keep.
    common::Subscription m_kept;
};

TEST_F(HomeTour, WithEveryReminderListEmptyTheExamplePopUpIsHighlightedAndTheTabStays) {
    keep(false, false, false, true);
    // Turned to the second tab beforehand, so that the check for index 1 further down would notice
    // the tour turning the section.
    home->remindersSection()->changeTabPosition(1);
    ASSERT_TRUE(processEventsUntil([&] { return home->remindersSection()->shownIndex() == 1; }));
    start();
    EXPECT_EQ(home->tour()->current(), 0);
    EXPECT_EQ(home->targets()->size(), 1);
    EXPECT_EQ(home->tour()->highlight().size(), home->progressStrip()->size());
    next();
    EXPECT_EQ(home->tour()->current(), 1);
    // Leaving the first step adds two at once, the reminders step at 1 and the relationships step
    // at 2.
    ASSERT_EQ(home->targets()->size(), 3);
    EXPECT_EQ(home->targets()->at(1).identify, "remindersPopUp");
    ASSERT_TRUE(processEventsUntil([&] { return home->remindersPopUp() && home->remindersPopUp()->isVisible(); }));
    // The highlight may follow later than the pop-up; comparing sizes too early would measure an
    // empty one.
    ASSERT_TRUE(processEventsUntil([&] { return !home->tour()->highlight().isEmpty(); }));
    EXPECT_EQ(home->tour()->highlight().size(), home->remindersPopUp()->size());
    // The router's information card, its card the step's target.
    auto* info = qobject_cast<InfoMessagePopupWidget*>(home->remindersPopUp()->parentWidget());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->card(), home->remindersPopUp());
    EXPECT_EQ(info->findChild<QLabel*>(QStringLiteral("infoMessageTitle"))->text(),
              shared::tr(QStringLiteral("reminders_shows")));
    // The step's card lies below the information card it points at.
    ASSERT_TRUE(home->tour()->card());
    // QRect's bottom is its last row inside: a highlight with top 100 and height 50 ends at 149,
    // so a card starting right below it at 150 passes.
    EXPECT_TRUE(processEventsUntil(
        [&] { return home->tour()->card()->geometry().top() > home->tour()->highlight().bottom(); }));
    EXPECT_EQ(home->remindersSection()->shownIndex(), 1);
    testing_support::flushEvents();
    saveScreenshot(nav(), QStringLiteral("networking_home_tour_reminders_popup"));

    // Back from the relationships step shows the example again.
    next();
    EXPECT_EQ(home->tour()->current(), 2);
    EXPECT_FALSE(home->remindersPopUp());
    previous();
    EXPECT_EQ(home->tour()->current(), 1);
    EXPECT_TRUE(processEventsUntil([&] { return home->remindersPopUp() != nullptr; }));
    // Skipping while the pop-up shows closes it.
    QPointer<QWidget> popUp = home->remindersPopUp();
    QTest::mouseClick(home->tour()->skipLabel(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return !home->tour()->isVisible(); }));
    // The QPointer turns null if the pop-up is deleted, so both deleting and hiding it count as
    // closed.
    EXPECT_TRUE(processEventsUntil([&] { return !popUp || !popUp->isVisible(); }));
    EXPECT_TRUE(home->targets()->isEmpty());
}

TEST_F(HomeTour, WithOnlyUpcomingTheSectionTurnsToItsThirdTabAndViewAllOpensThere) {
    keep(false, false, true, true);
    start();
    next();
    ASSERT_EQ(home->targets()->size(), 3);
    // An empty identify marks the step that points at the real section; the example's step carries
    // a name.
    EXPECT_TRUE(home->targets()->at(1).identify.isEmpty());
    EXPECT_FALSE(home->remindersPopUp());
    // Tabs count from 0, so the third one is 2. The header has to carry the same index, as it is
    // what the view-all page is opened with below.
    ASSERT_TRUE(processEventsUntil([&] { return home->remindersSection()->shownIndex() == 2; }));
    EXPECT_EQ(home->controller()->remindersHeader.value()->tabIndex, 2);
    EXPECT_EQ(home->tour()->highlight().size(), home->remindersBox()->size());
    saveScreenshot(nav(), QStringLiteral("networking_home_tour_reminders"));
    home->tour()->skip();
    ASSERT_TRUE(processEventsUntil([&] { return !home->tour()->isVisible(); }));
    AppPopup::openViewAllReminders(home->controller()->remindersHeader.value()->tabIndex);
    RemindersPage* all = shown<RemindersPage>();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->section()->shownIndex(), 2);
}

TEST_F(HomeTour, BackAndForwardAddsNoStepTwiceAndFinishingAtRecentLoopsTheRowThenScrollsUp) {
    keep(true, false, false, true);
    start();
    next();
    next();
    ASSERT_EQ(home->tour()->current(), 2);
    ASSERT_EQ(home->targets()->size(), 3);
    previous();
    previous();
    next();
    // The first step has now been left twice; adding its two followers again would make 5.
    EXPECT_EQ(home->targets()->size(), 3) << "no step is added twice";
    next();
    next();
    ASSERT_EQ(home->tour()->current(), 3);
    // Leaving the relationships step adds the fourth. It is left once more below, where a repeat
    // would also make 5.
    ASSERT_EQ(home->targets()->size(), 4);
    EXPECT_TRUE(home->targets()->at(3).identify.isEmpty());
    previous();
    next();
    EXPECT_EQ(home->targets()->size(), 4);
    ASSERT_TRUE(card());
    EXPECT_TRUE(card()->args().showRestartHint);
    QScrollBar* bar = home->homeList()->verticalScrollBar();
    // A maximum of 0 means the whole list fits the window and there is nothing to scroll.
    ASSERT_TRUE(processEventsUntil([&] { return bar->maximum() == 0 || bar->value() == bar->maximum(); }));
    next();
    EXPECT_FALSE(home->tour()->isVisible());
    EXPECT_TRUE(home->targets()->isEmpty());
    EXPECT_TRUE(home->supportRow()->isSweeping());
    if (bar->maximum() > 0) {
        // Read before the wait below lets time pass, since the list is at the top once that wait
        // is over.
        EXPECT_GT(bar->value(), 0) << "the list waits before it goes up";
        ASSERT_TRUE(processEventsUntil([&] { return bar->value() == 0; }));
    }

    // A new start begins at step 1 with nothing left over.
    start();
    EXPECT_EQ(home->tour()->current(), 0);
    EXPECT_EQ(home->targets()->size(), 1);
    home->tour()->skip();
}

TEST_F(HomeTour, WithoutRecentTheInteractionsExampleEndsTheTourAndClosesOnDone) {
    keep(true, false, false, false);
    start();
    next();
    next();
    next();
    ASSERT_EQ(home->targets()->size(), 4);
    // With the recent list empty, the fourth step points at an example pop-up, just as the second
    // does when the other three lists are empty.
    EXPECT_EQ(home->targets()->at(3).identify, "interactionsPopUp");
    ASSERT_TRUE(processEventsUntil([&] { return home->interactionsPopUp() != nullptr; }));
    QPointer<QWidget> popUp = home->interactionsPopUp();
    next();
    EXPECT_FALSE(home->tour()->isVisible());
    EXPECT_TRUE(processEventsUntil([&] { return !popUp || !popUp->isVisible(); }));
}

TEST_F(HomeTour, ReloadingOnlyNeverShowsAndWithAnimationsOffEveryStepShowsAtOnce) {
    home->initOnboarding(true);
    testing_support::flushEvents();
    // Either no overlay has been made or it exists hidden; both count as not shown.
    EXPECT_TRUE(!home->tour() || !home->tour()->isVisible());

    shared::motion::setAnimationsDisabled(true);
    keep(true, false, false, true);
    // Called directly and not through start, whose wait would also accept a tour that appears
    // late.
    home->initOnboarding(false);
    testing_support::flushEvents();
    ASSERT_TRUE(home->tour() && home->tour()->isVisible());
    next();
    EXPECT_EQ(home->tour()->current(), 1);
    QScrollBar* bar = home->homeList()->verticalScrollBar();
    next();
    next();
    EXPECT_EQ(bar->value(), bar->maximum()) << "the scroll is immediate";
    next();
    EXPECT_FALSE(home->tour()->isVisible());
    EXPECT_FALSE(home->supportRow()->isSweeping());
    EXPECT_FALSE(home->relationships()->addCard()->isAnimating());
    EXPECT_FALSE(home->placeholder()->isSweeping());
}

TEST_F(HomeTour, UsingASectionStoresTheHomeFlagOnce) {
    NomenclatureNetworkingController& n = nomenclatureController();
    // Taken before the first click, since the flag may already be set when the case begins; the
    // state may also be null.
    const auto start = n.onboardingState.value();
    int reloads = 0;
    auto sub = n.onboardingState.listen([&](const auto&) { ++reloads; });
    // A tab change uses the reminders section.
    QTabBar* tabs = home->remindersSection()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_TRUE(
        processEventsUntil([&] { return n.onboardingState.value() && n.onboardingState.value()->homePagePassed; }));
    const int afterFirst = reloads;
    // With the flag already set, even the first use of the section must not report a new state.
    if (start && start->homePagePassed) EXPECT_EQ(afterFirst, 0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    testing_support::flushEvents();
    // Compared with the count after the first click and not with 1, because that count depends on
    // whether the flag was set at the start.
    EXPECT_EQ(reloads, afterFirst) << "a passed tour is not stored again";
}

}  // namespace
