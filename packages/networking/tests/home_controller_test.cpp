#include <gtest/gtest.h>

#include "domain/modules/user_settings/usecases/user_settings_use_cases.h"
#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/pages/home/home_controller.h"
#include "sample_user.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "standin/relationship_service.h"
#include "testing/await.h"

using namespace networking;
using networking_tests::Frame;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// A home controller registered under its own tag, as the home page makes it.
class HomeControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        networking_tests::startForTheSampleUser();
        networking_tests::loadTheNetwork();
        // The unique_ptr hands ownership to the registry. The user and network are in place before
        // the constructor runs, so anything it looks up is already there.
        home = shared::Controllers::put<HomeController>(std::make_unique<HomeController>(), kTag);
    }
    void TearDown() override {
        Frame::get().services.relationship().slowSummary(std::chrono::milliseconds(0));
        // The closing test removes the controller itself, hence the check before removing it by
        // the same tag.
        if (shared::Controllers::isRegistered<HomeController>(kTag)) shared::Controllers::remove<HomeController>(kTag);
    }

    // The section kinds in order, by name.
    QStringList kinds() const {
        // Turns each item into a word by its dynamic type, headers also by their section type. An
        // unexpected item becomes "other" or "header:none", so it breaks the comparison with
        // kSections instead of being passed over.
        QStringList out;
        for (const HomeItemPtr& item : home->items.value()) {
            if (dynamic_cast<const SupportRowViewItem*>(item.get()))
                out << "support";
            else if (auto* h = dynamic_cast<const SectionHeaderViewItem*>(item.get()))
                out << (h->sectionType == HomeSectionType::reminders       ? "header:reminders"
                        : h->sectionType == HomeSectionType::relationships ? "header:relationships"
                        : h->sectionType == HomeSectionType::recent        ? "header:recent"
                                                                           : "header:none");
            else if (dynamic_cast<const ListReminderCategoryViewItem*>(item.get()))
                out << "categories";
            else if (dynamic_cast<const ListRelationshipsViewItem*>(item.get()))
                out << "relationships";
            else if (dynamic_cast<const RecentSectionViewItem*>(item.get()))
                out << "recent";
            else
                out << "other";
        }
        return out;
    }

    static inline const QString kTag = QStringLiteral("homeControllerTest");
    // Borrowed from the registry: it points at nothing valid once the entry under kTag is removed.
    HomeController* home = nullptr;
};

// The tests also rely on the positions: the headers stand at 1, 3 and 5, and the reminder
// categories at 2.
const QStringList kSections{"support",       "header:reminders", "categories", "header:relationships",
                            "relationships", "header:recent",    "recent"};

TEST_F(HomeControllerTest, AFailedSummaryLeavesNoCardsAndStillBuildsEverySectionInOrder) {
    // These statistics are held outside the home controller, so a value already loaded could still
    // feed the cards after the failed request.
    nomenclatureController().summaryStatistics.set(std::nullopt);
    Frame::get().services.relationship().failNextSummary();
    EXPECT_TRUE(home->items.isEmpty());
    await(home->initItems());

    EXPECT_TRUE(home->progressCards.isEmpty());
    EXPECT_EQ(kinds(), kSections);
    QStringList titles;
    for (const ReminderCategoryViewItem& c : home->reminderCategories.value()->categories) titles << c.titleKey;
    EXPECT_EQ(titles, (QStringList{"missed", "this_week", "upcoming"}));
    // The categories in the list are the controller's own object.
    EXPECT_EQ(home->items.at(2).get(), home->reminderCategories.value().get());
    const auto* reminders = dynamic_cast<const SectionHeaderViewItem*>(home->items.at(1).get());
    // Stops the test before a failed cast is dereferenced.
    ASSERT_TRUE(reminders);
    EXPECT_EQ(reminders->titleKey, "your_reminder");
    EXPECT_EQ(reminders, home->remindersHeader.value().get());
    const auto* relationships = dynamic_cast<const SectionHeaderViewItem*>(home->items.at(3).get());
    ASSERT_TRUE(relationships);
    EXPECT_EQ(relationships->titleKey, shared::plural("add_relationships", 3));
    // Proves that the two plural forms differ; if they were the same text, the check above would
    // pass whichever form the header used.
    EXPECT_NE(relationships->titleKey, shared::plural("add_relationships", 1));
    EXPECT_EQ(dynamic_cast<const SectionHeaderViewItem*>(home->items.at(5).get())->titleKey, "recent");
}

TEST_F(HomeControllerTest, TheSummaryGivesFourCardsAndASecondRunReplacesEverything) {
    const auto expected = await(common::ServiceLocator::instance().get<domain::GetSummaryUseCase>()->call());
    ASSERT_TRUE(expected.isRight());
    const domain::SummaryEntity& s = expected.right();
    ASSERT_GT(s.allRelationships, 0);

    await(home->initItems());
    ASSERT_EQ(home->progressCards.size(), 4);
    const QList<ProgressCardViewItem> cards = home->progressCards.value();
    // Title, value, change and icon path of each card, in order. Only the first compares with last
    // week; the others must have no change at all, which is not the same as a change of 0.
    const std::tuple<QString, qint64, std::optional<qint64>, QString> rows[] = {
        {"all_relationships", s.allRelationships, s.lastWeekRelationships, "icons/people.svg"},
        {"weekly_reminders", s.activeReminders, std::nullopt, "icons/calendar-2.svg"},
        {"mark_contacted", s.contactedRelationships, std::nullopt, "icons/profile-tick.svg"},
        {"done_reminders", s.doneReminders, std::nullopt, "icons/calendar-tick.svg"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i].titleKey, std::get<0>(rows[i]));
        EXPECT_EQ(cards[i].value, std::get<1>(rows[i]));
        EXPECT_EQ(cards[i].change, std::get<2>(rows[i]));
        ASSERT_TRUE(cards[i].icon);
        EXPECT_EQ(cards[i].icon->relativePath(), std::get<3>(rows[i]));
        EXPECT_TRUE(cards[i].icon->isValid());
    }
    // The progress page reads the activity loaded with it.
    ASSERT_TRUE(nomenclatureController().summaryActivity.value());
    EXPECT_EQ(nomenclatureController().summaryActivity.value()->losingTouchRelationships, s.losingTouchRelationships);

    // Counting starts after the first run. One notification means the second run puts the whole
    // list in place at once; clearing and then filling it would count 2. The sizes 4 and 3 below
    // would be 8 and 6 if the run appended.
    int told = 0;
    auto sub = home->items.listen([&](const QList<HomeItemPtr>&) { ++told; });
    await(home->initItems());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(home->progressCards.size(), 4);
    EXPECT_EQ(home->reminderCategories.value()->categories.size(), 3);
    EXPECT_EQ(kinds(), kSections);

    // A failure after a success keeps the cards.
    Frame::get().services.relationship().failNextSummary();
    await(home->initItems());
    EXPECT_EQ(home->progressCards.value().size(), 4);
    EXPECT_EQ(home->progressCards.at(0).value, s.allRelationships);
    EXPECT_EQ(kinds(), kSections);
}

TEST_F(HomeControllerTest, RefreshEndsAtOnceWhileTheReloadsRunAndKeepsTheCards) {
    await(home->initItems());
    const QList<ProgressCardViewItem> before = home->progressCards.value();
    int summaries = 0;
    auto summarySub = nomenclatureController().summaryStatistics.listen([&](const auto&) { ++summaries; });
    int headers = 0;
    int lists = 0;
    auto headerSub = home->remindersHeader.listen([&](const auto&) { ++headers; });
    auto itemsSub = home->items.listen([&](const auto&) { ++lists; });

    home->refreshItems();
    using State = shared::RefreshController::RefreshState;
    // No event has been processed since refreshItems returned, so these checks see only its
    // synchronous part: the refresh is already completed while the reminders request is still
    // pending, and header and list have each been told once.
    EXPECT_EQ(home->pageLoader.refreshController.refreshState.value(), State::completed);
    EXPECT_EQ(home->pageLoader.refreshController.loadState.value(), shared::RefreshController::LoadState::noMore);
    EXPECT_TRUE(remindersController().containPendingKey("getReminders"));
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(lists, 1);
    ASSERT_TRUE(processEventsUntil([] { return !remindersController().containPendingKey("getReminders"); }));
    // Even after the reminders have arrived the statistics were not set again, so the cards must
    // still hold the values copied before the refresh.
    EXPECT_EQ(summaries, 0);
    ASSERT_EQ(home->progressCards.size(), before.size());
    for (int i = 0; i < before.size(); ++i) EXPECT_EQ(home->progressCards.at(i).value, before[i].value);
}

TEST_F(HomeControllerTest, TheTabIndexIsKeptInTheRemindersHeader) {
    // Before the items there is no header: the change only tells the list again.
    int lists = 0;
    auto sub = home->items.listen([&](const auto&) { ++lists; });
    home->changeTabIndex(2);
    EXPECT_EQ(lists, 1);
    EXPECT_FALSE(home->remindersHeader.value());

    await(home->initItems());
    // The 2 chosen before the load is not carried over: a new header starts at tab 0.
    EXPECT_EQ(home->remindersHeader.value()->tabIndex, 0);
    home->changeTabIndex(2);
    EXPECT_EQ(home->remindersHeader.value()->tabIndex, 2);
    // The header inside the list shows the change too, so a reader of either one sees the same
    // index.
    EXPECT_EQ(dynamic_cast<const SectionHeaderViewItem*>(home->items.at(1).get())->tabIndex, 2);
}

TEST_F(HomeControllerTest, ClosingLetsTheCurrentUserEntryGoAndTheFinderKeepsWorking) {
    await(home->initItems());
    // Kept only to compare addresses after the removal; it is not dereferenced.
    AppCurrentUserController* before = &appUserController();
    // Destroys the controller, so home must not be used from here on.
    shared::Controllers::remove<HomeController>(kTag);
    EXPECT_FALSE(shared::Controllers::isRegistered<AppCurrentUserController>());
    // The registry entry is gone, yet the finder returns the same object: the current user's
    // controller outlives its entry and still holds the user.
    EXPECT_EQ(&appUserController(), before);
    ASSERT_TRUE(appUserController().user.value());
    EXPECT_TRUE(currentCoreUserId());
    // The controllers that reach the user through the finder still load.
    RemindersController& reminders = remindersController();
    reminders.getReminders();
    ASSERT_TRUE(processEventsUntil([&] { return !reminders.containPendingKey("getReminders"); }));
    // Reminders in the list show that the request really ran for the user, not merely that its
    // pending key was cleared.
    EXPECT_FALSE(reminders.missedReminders.isEmpty());
}

}  // namespace
