#include <gtest/gtest.h>

#include "domain/modules/reminders/usecases/reminder_use_cases.h"
#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "sample_user.h"
#include "standin/relationship_service.h"
#include "testing/await.h"
#include "testing/time_zone.h"

using namespace networking;
using networking_tests::Frame;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// The sample user's contacts followed, the reminders' clock back to the
// real one whatever a test set.
class RemindersControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        networking_tests::startForTheSampleUser();
        ContactsController& contacts = contactsController();
        if (contacts.myNetworkingModels.size() < 60) contacts.getGroups({}, true);
        ASSERT_TRUE(processEventsUntil([&] { return contacts.myNetworkingModels.size() >= 60; }));
    }
    void TearDown() override { remindersController().setClock({}); }

    static void loadAndSettle() {
        RemindersController& reminders = remindersController();
        reminders.getReminders();
        EXPECT_TRUE(reminders.containPendingKey("getReminders"));
        ASSERT_TRUE(processEventsUntil([&] { return !reminders.containPendingKey("getReminders"); }));
        testing_support::flushEvents();
    }

    static qint64 contactId(const QString& firstName) {
        for (const ContactViewModel& model : contactsController().myNetworkingModels.value())
            if (model.firstName == firstName) return model.id.value_or(0);
        return 0;
    }

    static QStringList namesOf(const QList<ContactViewItem>& list) {
        QStringList names;
        for (const ContactViewItem& item : list) names << item.firstName;
        return names;
    }
};

ReminderViewItem reminder(qint64 id, qint64 contact, ReminderStatusType status) {
    ReminderViewItem item;
    item.id = id;
    item.contact = contact;
    item.statusType = status;
    return item;
}

ContactViewModel contact(qint64 id, const char* name) {
    ContactViewModel model;
    model.id = id;
    model.firstName = QString::fromUtf8(name);
    return model;
}

}  // namespace

// The categories ask the service with the local date of the controller's
// clock: missed before today with status "missed", upcoming from today, this
// week from today to seven days later. Just after midnight in Bucharest the
// UTC date is still the day before; the local one is sent.
TEST_F(RemindersControllerTest, CategoriesAskWithTheLocalDateOfTheClock) {
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    const common::DateTime now = common::DateTime::local(2026, 5, 12, 0, 30);
    remindersController().setClock([now] { return now; });
    auto& server = Frame::get().services.server();
    server.setRecording(true);
    const qsizetype before = server.requestsTo("/relationship/reminders/").size();
    loadAndSettle();
    const auto requests = server.requestsTo("/relationship/reminders/").mid(before);
    ASSERT_EQ(requests.size(), 3);
    QStringList asked;
    for (const auto& request : requests) {
        const QUrlQuery& q = request.query;
        asked << QStringLiteral("after=%1 before=%2 status=%3 recurring=%4")
                     .arg(q.queryItemValue("datetime_start_after"), q.queryItemValue("datetime_start_before"),
                          q.queryItemValue("status"), q.queryItemValue("is_recurring"));
    }
    asked.sort();
    EXPECT_EQ(asked, (QStringList{"after= before=2026-05-12 status=missed recurring=false",
                                  "after=2026-05-12 before= status=active recurring=false",
                                  "after=2026-05-12 before=2026-05-19 status= recurring=false"}));
}

// A contact is listed once per list, in the contact list's order, with the
// last reminder of that status in the answer; reminders of other statuses
// and of contacts not in the list are dropped, and without contacts every
// list is empty.
TEST(RemindersControllerMapping, OneContactPerListWithItsLastReminder) {
    const QList<ContactViewModel> contacts{contact(1, "Ana"), contact(2, "Ben"), contact(3, "Cleo")};
    const QList<ReminderViewItem> reminders{
        reminder(10, 1, ReminderStatusType::missed), reminder(11, 2, ReminderStatusType::active),
        reminder(12, 1, ReminderStatusType::missed), reminder(13, 99, ReminderStatusType::missed),
        reminder(14, 3, ReminderStatusType::missed), reminder(15, 3, ReminderStatusType::active)};
    const struct {
        const char* name;
        QList<ContactViewModel> contacts;
        ReminderStatusType status;
        QList<QPair<qint64, qint64>> expected;  // contact id, reminder id
    } cases[] = {
        {"missed", contacts, ReminderStatusType::missed, {{1, 12}, {3, 14}}},
        {"active", contacts, ReminderStatusType::active, {{2, 11}, {3, 15}}},
        {"completed", contacts, ReminderStatusType::completed, {}},
        {"no contacts yet", {}, ReminderStatusType::missed, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ContactViewItem> mapped =
            RemindersController::mapContactsReminders(c.contacts, reminders, c.status);
        QList<QPair<qint64, qint64>> got;
        for (const ContactViewItem& item : mapped) {
            got << qMakePair(item.id.value_or(0), item.reminderId.value_or(0));
            EXPECT_EQ(item.reminderStatus, c.status);
        }
        EXPECT_EQ(got, c.expected);
    }
}

// Against the stand-in: the sample user's Mara has two missed reminders and
// is listed once, with the later one; each category answers its own list.
TEST_F(RemindersControllerTest, TheSampleCategoriesListEachContactOnceWithItsLaterReminder) {
    loadAndSettle();
    RemindersController& reminders = remindersController();
    EXPECT_EQ(namesOf(reminders.getRemindersType(ReminderCategoryType::missed)).count("Mara"), 1);
    EXPECT_TRUE(namesOf(reminders.missedReminders.value()).contains("Tom"));
    const auto missed = await(Frame::get().locator.get<domain::GetMissedRemindersUseCase>()->call(
        {common::DateTime::now().date().toString(Qt::ISODate), QStringLiteral("missed")}));
    ASSERT_TRUE(missed.isRight());
    qint64 later = 0;
    for (const auto& r : missed.right())
        if (r.contact == contactId("Mara")) later = r.id.value_or(0);  // in order of start: the last is the later
    ASSERT_NE(later, 0);
    for (const ContactViewItem& item : reminders.missedReminders.value())
        if (item.firstName == "Mara") {
            EXPECT_EQ(item.reminderId, later);
            EXPECT_EQ(item.reminderStatus, ReminderStatusType::missed);
        }
    // The sample's week; other tests of this program may have added more.
    const QStringList week = namesOf(reminders.getRemindersType(ReminderCategoryType::thisWeek));
    for (const char* name : {"Elena", "Jonas", "Sofia"}) EXPECT_EQ(week.count(name), 1) << name;
    EXPECT_FALSE(week.contains("Ioana"));  // in 25 days
    const QStringList upcoming = namesOf(reminders.getRemindersType(ReminderCategoryType::upcoming));
    for (const char* name : {"Sofia", "Jonas", "Elena", "Daniel", "Ioana"}) EXPECT_TRUE(upcoming.contains(name));
    EXPECT_FALSE(upcoming.contains("Marco"));  // a recurring reminder is in no category
    EXPECT_EQ(&reminders.getRemindersType(ReminderCategoryType::recent), &reminders.recentReminders.value());
}

// At start-up the reminders and the network are asked for at once, and the
// reminders may answer first: the categories are empty until the network is
// there, then list their contacts without asking the service again. After a
// reset (sign-out) an old answer never comes back.
TEST_F(RemindersControllerTest, AnswersBeforeTheNetworkListTheirContactsOnceItLoads) {
    ContactsController& contacts = contactsController();
    RemindersController& reminders = remindersController();
    const QList<ContactViewModel> network = contacts.myNetworkingModels.value();
    contacts.myNetworkingModels.assignAll({});
    loadAndSettle();
    EXPECT_TRUE(reminders.missedReminders.isEmpty());
    EXPECT_TRUE(reminders.thisWeekReminders.isEmpty());
    EXPECT_TRUE(reminders.upcomingReminders.isEmpty());

    auto& server = Frame::get().services.server();
    server.setRecording(true);
    const qsizetype asked = server.requestsTo("/relationship/reminders/").size();
    contacts.myNetworkingModels.assignAll(network);
    const QStringList missed = namesOf(reminders.missedReminders.value());
    EXPECT_EQ(missed.count("Mara"), 1);
    EXPECT_TRUE(missed.contains("Tom"));
    EXPECT_TRUE(namesOf(reminders.thisWeekReminders.value()).contains("Sofia"));
    EXPECT_TRUE(namesOf(reminders.upcomingReminders.value()).contains("Ioana"));
    EXPECT_EQ(server.requestsTo("/relationship/reminders/").size(), asked);

    // A network without Tom drops him from the missed list, told once.
    QList<ContactViewModel> withoutTom = network;
    withoutTom.removeIf([](const ContactViewModel& c) { return c.firstName == "Tom"; });
    int told = 0;
    const common::Subscription counting = reminders.missedReminders.listen([&](const auto&) { ++told; });
    contacts.myNetworkingModels.assignAll(withoutTom);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(namesOf(reminders.missedReminders.value()).contains("Tom"));
    EXPECT_TRUE(namesOf(reminders.missedReminders.value()).contains("Mara"));

    reminders.reset();
    contacts.myNetworkingModels.assignAll(network);
    EXPECT_TRUE(reminders.missedReminders.isEmpty());
    EXPECT_TRUE(reminders.thisWeekReminders.isEmpty());
}

// A category loaded again before the first answer came keeps the answer of
// the load started last, also when the first answers after it; the shared
// pending id stays until the slow one has answered.
TEST_F(RemindersControllerTest, TheLastStartedLoadWinsAndThePendingIdWaitsForTheSlowOne) {
    RemindersController& reminders = remindersController();
    Frame::get().services.relationship().slowNextReminderList(std::chrono::milliseconds(600));
    reminders.getMissedReminders();  // today: Mara and Tom, answered late
    const common::DateTime earlier = common::DateTime::now().addSeconds(-5 * 86400);
    reminders.setClock([earlier] { return earlier; });
    reminders.getMissedReminders();  // five days ago: Tom alone, answered at once
    ASSERT_TRUE(processEventsUntil([&] { return namesOf(reminders.missedReminders.value()) == QStringList{"Tom"}; }));
    EXPECT_TRUE(reminders.containPendingKey("getReminders"));
    ASSERT_TRUE(processEventsUntil([&] { return !reminders.containPendingKey("getReminders"); }));
    testing_support::flushEvents();
    EXPECT_EQ(namesOf(reminders.missedReminders.value()), QStringList{"Tom"});
}

// What a contact's summary reads, with the controller's clock: a start 30 s
// ahead is neither the next date nor the default reminder, 61 s ahead is;
// of two recurring reminders with the same start the later in the list is
// the current one; and the recurrence labels.
TEST_F(RemindersControllerTest, SummarySelectorsUseTheClockAndWholeMinutes) {
    const common::DateTime now = common::DateTime::local(2026, 5, 12, 10, 0);
    RemindersController& reminders = remindersController();
    reminders.setClock([now] { return now; });
    const auto once = [&](qint64 id, qint64 seconds) {
        ReminderViewModel model;
        model.id = id;
        model.dateStart = now.addSeconds(seconds);
        return model;
    };
    const struct {
        const char* name;
        qint64 seconds;
        bool counts;
    } cases[] = {{"30 s", 30, false}, {"59 s", 59, false}, {"61 s", 61, true}, {"past", -61, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ReminderViewModel> list{once(1, c.seconds)};
        EXPECT_EQ(reminders.getNextReminderDateTime(list).has_value(), c.counts);
        EXPECT_EQ(reminders.getDefaultParentReminder(list).has_value(), c.counts);
    }
    ReminderViewModel first = once(7, 3600);
    first.repetitionFreq = RecurrenceType::week;
    ReminderViewModel second = first;
    second.id = 8;
    ReminderViewModel occurrence = once(9, 120);
    occurrence.parentReminder = 7;
    EXPECT_EQ(reminders.getParentReminder({first, second, occurrence})->id, 8);
    EXPECT_EQ(reminders.getParentReminder({occurrence}), std::nullopt);
    // The recurring definitions are left out of the next date.
    EXPECT_EQ(reminders.getNextReminderDateTime({first, occurrence}), now.addSeconds(120));

    const struct {
        RecurrenceType type;
        qint64 interval;
        const char* text;
    } labels[] = {{RecurrenceType::week, 1, "Weekly"},
                  {RecurrenceType::week, 0, "Weekly"},
                  {RecurrenceType::month, 4, "Every 4 months"},
                  {RecurrenceType::day, 5, "Daily"}};
    for (const auto& l : labels) EXPECT_EQ(RemindersController::getRecurrenceFreq(l.type, l.interval), l.text);
}

// Adding, moving and dismissing one reminder through the service: each
// callback gets what the service answered; a dismissed reminder is gone.
TEST_F(RemindersControllerTest, AddMoveAndDismissAReminder) {
    RemindersController& reminders = remindersController();
    const qint64 daniel = contactId("Daniel");
    domain::ReminderEntity entity;
    entity.contact = daniel;
    entity.statusType = QStringLiteral("active");
    entity.dateStart = common::DateTime::now().addSeconds(3 * 86400);
    entity.message = QStringLiteral("Send the photos");
    std::optional<domain::ReminderEntity> added;
    reminders.addReminder(entity, [&](const domain::ReminderEntity& r) { added = r; });
    EXPECT_TRUE(reminders.containPendingKey("addReminder"));
    ASSERT_TRUE(processEventsUntil([&] { return added.has_value(); }));
    ASSERT_TRUE(added->id);
    EXPECT_EQ(added->contact, daniel);
    EXPECT_EQ(added->message, "Send the photos");

    const common::DateTime later = entity.dateStart.addSeconds(86400);
    std::optional<qint64> moved;
    reminders.updateReminder(
        later, [&](qint64 id) { moved = id; }, *added->id, QStringLiteral("Photos and notes"));
    ASSERT_TRUE(processEventsUntil([&] { return moved.has_value(); }));
    EXPECT_EQ(*moved, *added->id);

    bool dismissed = false;
    reminders.dismissReminder([&] { dismissed = true; }, *added->id);
    ASSERT_TRUE(processEventsUntil([&] { return dismissed; }));
    const auto every = await(Frame::get().locator.get<domain::GetRemindersUseCase>()->call());
    ASSERT_TRUE(every.isRight());
    for (const auto& r : every.right()) EXPECT_NE(r.id, added->id);

    // An unknown reminder: the callback never runs.
    bool called = false;
    reminders.dismissReminder([&] { called = true; }, 987654);
    ASSERT_TRUE(processEventsUntil([&] { return !reminders.containPendingKey("dismissReminder"); }));
    testing_support::flushEvents();
    EXPECT_FALSE(called);
}
