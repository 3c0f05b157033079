/*
 * Tests the activity controller's state without its page: the built-in feed, the filters, the read
 * and unread marks, the selection and the static unread total. Each fixture test registers its
 * controllers under tags in the global registry, changes them through select(), toggleRead(),
 * markAllAsRead() or their observable values, and compares ids and counts. The total is shared by
 * all controllers, so the registry is emptied around each test. The last test covers labels and
 * colours and needs no controller.
 */
#include <gtest/gtest.h>

#include "presentation/activity/activity_controller.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "tasks_fixture.h"
#include "testing/await.h"

using namespace presentation;

namespace {

// Keeps the order of the items, so comparisons against the result check order as well as
// membership.
QStringList idsOf(const QList<ActivityViewItem>& items) {
    QStringList out;
    for (const auto& i : items) out << i.id;
    return out;
}

class ActivityStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        shared::Controllers::reset();
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    }
    void TearDown() override {
        shared::Controllers::reset();
        testing_support::flushEvents();
    }
    // The registry owns the controller. The returned pointer is good until the tag is removed or
    // the registry is reset, and separate tags let several controllers live side by side.
    ActivityController* open(const QString& tag) {
        auto* c = shared::Controllers::put(std::make_unique<ActivityController>(), tag);
        testing_support::flushEvents();  // onReady runs one tick later
        return c;
    }
    // Searches the full item list rather than the visible one, so an entry hidden by a filter is
    // still found. An unknown id throws and fails the test.
    const ActivityViewItem& item(ActivityController* c, const QString& id) {
        for (const auto& i : c->items.value())
            if (i.id == id) return i;
        throw std::runtime_error("no such entry");
    }
};

}  // namespace

TEST_F(ActivityStateTest, TheBuiltInFeedCountsSixTwoOneAndThree) {
    ActivityController* c = open(QStringLiteral("a"));
    EXPECT_EQ(c->items.size(), 11);
    // The three narrower filters add up to the first: 2 + 1 + 3 = 6.
    const std::pair<ActivityFilter, int> counts[] = {
        {ActivityFilter::all, 6}, {ActivityFilter::calls, 2}, {ActivityFilter::mentions, 1}, {ActivityFilter::apps, 3}};
    for (const auto& [filter, count] : counts) {
        SCOPED_TRACE(toString(filter).toStdString());
        EXPECT_EQ(c->unreadCount(filter), count);
    }
    EXPECT_EQ(ActivityController::unreadTotal().value(), 6);
    EXPECT_EQ(c->selected(), std::nullopt);
    // Sources fill their own parts; periods fall 5, 3, 3.
    int periods[3] = {};
    // Each entry carries exactly one kind of content: calls for a call, a thread for a chat, and a
    // record for every other source.
    for (const auto& i : c->items.value()) {
        ++periods[int(i.period)];
        EXPECT_EQ(!i.calls.isEmpty(), i.source == ActivitySource::call) << i.id.toStdString();
        EXPECT_EQ(!i.thread.isEmpty(), i.source == ActivitySource::chat) << i.id.toStdString();
        EXPECT_EQ(i.record.has_value(), i.source != ActivitySource::call && i.source != ActivitySource::chat);
    }
    EXPECT_EQ(periods[0], 5);
    EXPECT_EQ(periods[1], 3);
    EXPECT_EQ(periods[2], 3);
}

TEST_F(ActivityStateTest, FiltersListTheirEntriesInOrder) {
    ActivityController* c = open(QStringLiteral("a"));
    const std::pair<ActivityFilter, QStringList> cases[] = {
        {ActivityFilter::all, {"c1", "m1", "c2", "c3", "i1", "r1", "c4", "o1", "h1", "t1", "o2"}},
        {ActivityFilter::calls, {"c1", "c2", "c3", "c4"}},
        {ActivityFilter::mentions, {"m1", "r1"}},
        {ActivityFilter::apps, {"i1", "o1", "h1", "t1", "o2"}},
    };
    for (const auto& [filter, ids] : cases) {
        SCOPED_TRACE(toString(filter).toStdString());
        c->filter.set(filter);
        EXPECT_EQ(idsOf(c->visible()), ids);
    }
}

TEST_F(ActivityStateTest, MarksBeatTheDeliveredFlagAndUnreadOnlyKeepsTheSelection) {
    ActivityController* c = open(QStringLiteral("a"));
    c->unreadOnly.set(true);
    // These are the entries delivered as unread: two calls, one mention and three from the apps.
    EXPECT_EQ(idsOf(c->visible()), (QStringList{"c1", "m1", "c2", "i1", "o1", "h1"}));

    // Selecting marks the entry as read, which takes the total from 6 to 5 and drops the entry
    // from the unread-only list.
    c->select(item(c, "m1"));
    EXPECT_EQ(c->selectedId.value(), "m1");
    EXPECT_FALSE(c->isUnread(item(c, "m1")));
    EXPECT_FALSE(c->visible().contains(item(c, "m1")));
    ASSERT_TRUE(c->selected());
    EXPECT_EQ(c->selected()->id, "m1");  // filtered out of the list, still in the detail
    EXPECT_EQ(ActivityController::unreadTotal().value(), 5);

    // Back to unread: the marked-unread id beats the read mark; the selection stays.
    c->toggleRead(item(c, "m1"));
    EXPECT_TRUE(c->isUnread(item(c, "m1")));
    EXPECT_EQ(c->selectedId.value(), "m1");
    // A read entry marked unread, then read again.
    c->toggleRead(item(c, "c3"));
    EXPECT_TRUE(c->isUnread(item(c, "c3")));
    EXPECT_EQ(ActivityController::unreadTotal().value(), 7);
    c->toggleRead(item(c, "c3"));
    EXPECT_FALSE(c->isUnread(item(c, "c3")));

    c->markAllAsRead();
    // The list is empty because the unread-only flag is still on. Marking all as read also
    // overrides the explicit unread mark on m1.
    EXPECT_TRUE(c->visible().isEmpty());
    EXPECT_EQ(c->unreadCount(), 0);
    EXPECT_EQ(ActivityController::unreadTotal().value(), 0);
    EXPECT_EQ(c->selectedId.value(), "m1");
    // Filter, flag and selection leave the total alone.
    c->unreadOnly.set(false);
    c->filter.set(ActivityFilter::calls);
    c->select(item(c, "c1"));
    EXPECT_EQ(ActivityController::unreadTotal().value(), 0);
}

TEST_F(ActivityStateTest, TheTotalFollowsEveryLiveControllerAndOutlivesThem) {
    ActivityController* first = open(QStringLiteral("a"));
    ActivityController* second = open(QStringLiteral("b"));
    // Two controllers with 6 unread each give 6, not 12: the total is not a sum but the count of
    // the controller that changed last.
    EXPECT_EQ(ActivityController::unreadTotal().value(), 6);
    first->markAllAsRead();
    EXPECT_EQ(ActivityController::unreadTotal().value(), 0);
    // The first controller's marks do not reach the second, which still had 6 unread and now has
    // 5.
    second->select(item(second, "c1"));
    EXPECT_EQ(ActivityController::unreadTotal().value(), 5);
    shared::Controllers::remove<ActivityController>(QStringLiteral("b"));
    testing_support::flushEvents();
    EXPECT_EQ(ActivityController::unreadTotal().value(), 5);
    // Everything was read in the first controller, so its own count becomes 1 and replaces the 5
    // left behind by the removed one.
    first->toggleRead(item(first, "c1"));
    EXPECT_EQ(ActivityController::unreadTotal().value(), 1);
    // A new controller starts from the delivered flags again.
    open(QStringLiteral("c"));
    EXPECT_EQ(ActivityController::unreadTotal().value(), 6);
}

TEST(ActivityStylesTest, SourcesAndKindsHaveTheirLabelsAndColours) {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    EXPECT_EQ(activitySourceLabel(ActivitySource::crm), "CRM");
    EXPECT_EQ(activitySourceLabel(ActivitySource::hrm), "HRM");
    // A missing translation would give back the key itself, so differing from the key shows that
    // the label exists.
    EXPECT_NE(activitySourceLabel(ActivitySource::call), "activity_tag_call");
    // rgba() includes the alpha byte, so these comparisons also require the colours to be opaque.
    EXPECT_EQ(activityKindColor(ActivityKind::missedVideo).rgba(), 0xFFC9372Cu);
    EXPECT_EQ(activityKindColor(ActivityKind::won).rgba(), 0xFF1F9D55u);
    EXPECT_EQ(activityKindColor(ActivityKind::stageChange).rgba(), 0xFF2F6FEDu);
    EXPECT_EQ(activityKindColor(ActivityKind::invite).rgba(), 0xFF7C3AEDu);
    EXPECT_EQ(activityKindColor(ActivityKind::reply).rgba(), 0xFF0F7B5Fu);
    EXPECT_EQ(activityKindColor(ActivityKind::application).rgba(), 0xFFDB2777u);
    EXPECT_EQ(toString(ActivityKind::noAnswer), "ActivityKind.noAnswer");
}
