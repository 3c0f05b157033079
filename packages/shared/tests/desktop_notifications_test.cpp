/*
 * Tests desktop toasts over a real session bus, with a fake notification service in place of the
 * desktop's. A client sends a toast to the service and remembers its payloads; a click comes back
 * as a bus signal and is turned into the payload of the button or body that was clicked. Above
 * that, a traffic object per toast kind keeps track of shows under way and passes on the clicks
 * whose payload it can parse. Signals arrive through the event loop, so a test waits for the
 * expected click and then flushes, which lets an unwanted extra one show up. A client can start
 * only while a service is on the bus.
 */
#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QFileInfo>
#include <QImage>

#include "common/service_locator.h"
#include "shared/framework/desktop_notifications.h"
#include "shared/framework/toast_traffic.h"
#include "testing/await.h"
#include "testing/fake_notification_service.h"
#include "testing/session_bus.h"

using namespace shared;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// True when the tests may use the session bus; without one they skip, unless
// the test script (which starts a private bus) asked for it.
// Runs against the private session bus that the test script starts.
class Toasts : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running. The service has to be up
    // first, because a client's start throws when it finds none.
    void SetUp() override {
        if (!testing_support::haveBus())
            GTEST_SKIP() << "no session bus: run through scripts/test, which starts a private one";
        ASSERT_TRUE(service.start());
    }

    // Runs the event loop until the start is done. The callback captures the fixture, so the
    // client must be gone before it, as a local of the test body is.
    bool startClient(ToastClient& client) {
        return await(
            client.initialize(DesktopNotifications::settings(), [this](const QString& payload) { clicks << payload; }));
    }

    FakeNotificationService service;
    QStringList clicks;
};

}  // namespace

// The caller's id, 7, is the program's own number. The client keeps track of the service's id that
// belongs to it, which is why a second show with 7 replaces the toast and cancel(7) closes
// `first.id`.
TEST_F(Toasts, ShowReplaceClickAndCancel) {
    ToastClient client;
    ASSERT_TRUE(startClient(client));
    // Each button is a label with its payload; the last argument is the payload for a click on the
    // toast's body.
    await(client.show(7, "Ana", "Hello", ToastDetails{{{"Answer", "call:answer:42"}, {"Decline", ""}}, {}}, "chat:42"));
    ASSERT_EQ(service.shown.size(), 1);
    const auto first = service.shown[0];
    EXPECT_EQ(first.appName, "Quorvel");
    // The program's icon beside its name.
    EXPECT_FALSE(first.icon.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(first.icon)) << first.icon.toStdString();
    EXPECT_FALSE(QImage(first.icon).isNull());
    EXPECT_EQ(first.summary, "Ana");
    EXPECT_EQ(first.body, "Hello");
    // Actions travel as one flat list of key and label in turn. The body's key is "default" with
    // an empty label, and the buttons are numbered from 0 in the order given.
    EXPECT_EQ(first.actions, (QStringList{"default", "", "action-0", "Answer", "action-1", "Decline"}));

    service.click(first.id, "default");
    service.click(first.id, "action-0");
    service.click(first.id, "action-1");  // no payload: nothing
    ASSERT_TRUE(processEventsUntil([&] { return clicks.size() == 2; }));
    // Two payloads are already there, so a third one from the button without a payload would be
    // caught by this flush.
    testing_support::flushEvents();
    EXPECT_EQ(clicks, (QStringList{"chat:42", "call:answer:42"}));

    // The same id replaces the shown toast.
    await(client.show(7, "Ana", "Hello again", {}, "chat:42"));
    EXPECT_EQ(service.shown[1].replacesId, first.id);

    await(client.cancel(7));
    ASSERT_TRUE(processEventsUntil([&] { return !service.closed.isEmpty(); }));
    EXPECT_EQ(service.closed, QList<uint>{first.id});
}

// The first toast sets each detail and the second sets none, which shows that defaults are left
// out and not sent as empty hints.
TEST_F(Toasts, PictureUrgencyCategoryAndExpiryTravelAsHints) {
    ToastClient client;
    ASSERT_TRUE(startClient(client));
    ToastDetails details;
    details.imagePath = QStringLiteral("/home/ana/.cache/photo 1");
    details.urgency = ToastUrgency::critical;
    details.category = QStringLiteral("call.incoming");
    details.persistent = true;
    // Extra hints go out beside the ones that the client makes from the other details.
    details.hints = {{QStringLiteral("suppress-sound"), true}};
    await(client.show(8, "Ana", "Calling", details, "call:open:1"));
    await(client.show(9, "Bo", "Hi", {}, "chat:9"));
    ASSERT_EQ(service.shown.size(), 2);
    const auto& hints = service.shown[0].hints;
    EXPECT_EQ(hints.value("image-path").toString(), "file:///home/ana/.cache/photo 1");
    // The service reads the urgency as a byte.
    EXPECT_EQ(hints.value("urgency").toUInt(), 2u);
    EXPECT_EQ(hints.value("category").toString(), "call.incoming");
    EXPECT_TRUE(hints.value("suppress-sound").toBool());
    // In the notification protocol 0 means that the toast does not expire, and -1 leaves the time
    // to the service.
    EXPECT_EQ(service.shown[0].timeout, 0);
    // A plain toast carries none of them and expires as the service likes.
    EXPECT_TRUE(service.shown[1].hints.isEmpty());
    EXPECT_EQ(service.shown[1].timeout, -1);
}

// Anyone on the bus can send a signal with the right name and a valid toast id, so the client has
// to go by the sender. Two routes are tried, a broadcast and a message addressed to the program's
// own connection.
TEST_F(Toasts, ForgedClickFromAnotherSenderIsIgnored) {
    ToastClient client;
    ASSERT_TRUE(startClient(client));
    await(client.show(1, "Call", "Incoming", {}, "call:open:9"));
    const uint id = service.shown.last().id;

    // A connection of its own gets a different unique name on the bus, and so a different sender
    // than the service has.
    QDBusConnection forger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "forger");
    ASSERT_TRUE(forger.isConnected());
    FakeNotificationService::sendActionInvoked(forger, id, "default");
    // Also sent straight to the program's connection.
    QDBusMessage direct = QDBusMessage::createTargetedSignal(QDBusConnection::sessionBus().baseService(),
                                                             "/org/freedesktop/Notifications",
                                                             "org.freedesktop.Notifications", "ActionInvoked");
    // The signal carries an unsigned id and a string, the same types as a real one, so it is not
    // turned down merely for its form.
    direct << id << QString("default");
    forger.send(direct);
    // A genuine click afterwards shows that deliveries work and the forged one was dropped.
    service.click(id, "default");
    ASSERT_TRUE(processEventsUntil([&] { return !clicks.isEmpty(); }));
    testing_support::flushEvents();
    EXPECT_EQ(clicks, QStringList{"call:open:9"});
    // Qt keeps a named connection until it is disconnected by that name.
    QDBusConnection::disconnectFromBus("forger");
}

// Both starts are under way before either is awaited, so the second must join or find the first
// and still answer true.
TEST_F(Toasts, ProgramClientStartsOnceAndPublishesClicks) {
    auto first = DesktopNotifications::initialize();
    auto second = DesktopNotifications::initialize();
    EXPECT_TRUE(await(std::move(first)));
    EXPECT_TRUE(await(std::move(second)));

    QStringList seen;
    auto sub = DesktopNotifications::clicks().listen([&](const QString& p) { seen << p; });
    // The id is derived from the key, so a later caller can reach the same toast without having
    // stored a number.
    const int id = DesktopNotifications::idFor("chat:thread-1");
    await(DesktopNotifications::plugin().show(id, "T", "B", {}, "chat:thread-1"));
    service.click(service.shown.last().id, "default");
    ASSERT_TRUE(processEventsUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, QStringList{"chat:thread-1"});
}

namespace {

// A toast kind of the tests: payloads "wave:<id>".
struct Wave {
    QString id;
    bool operator==(const Wave&) const = default;
    // "wave:" is five characters, so "wave:w7" gives the id "w7", while "chat:1" gives nothing.
    // This is how a kind tells its own clicks from the others.
    static std::optional<Wave> parse(const QString& payload) {
        if (!payload.startsWith(QStringLiteral("wave:"))) return std::nullopt;
        return Wave{payload.mid(5)};
    }
};

// Shows the toast `id` while marking the show, and ends early, as a show
// that finds no service does.
QCoro::Task<> showThatEndsEarly(QString id, common::Completer<bool> go) {
    // The marker lives in the coroutine's frame, so it ends with the coroutine on whichever path
    // that finishes. Both arguments are taken by value, since the frame has to keep them across
    // the wait.
    const auto showing = ToastTraffic<Wave>::of(&Wave::parse)->showStarts(id);
    if (!co_await go.future()) co_return;
}

}  // namespace

// Whoever wants to hide a toast waits on the show under way, so that entry must be completed and
// removed even when the show gives up early, or the hide would wait for good.
TEST(ToastTraffic, AHideWaitsForTheShowUnderWayHoweverItEnds) {
    common::ServiceLocator::instance().reset();
    const auto traffic = ToastTraffic<Wave>::of(&Wave::parse);
    common::Completer<bool> firstGo;
    auto first = showThatEndsEarly(QStringLiteral("w1"), firstGo);
    // The coroutine runs at once up to its first wait, so the mark is set before any event is
    // processed.
    ASSERT_TRUE(traffic->showUnderWay(QStringLiteral("w1")));
    EXPECT_FALSE(traffic->showUnderWay(QStringLiteral("w2")));

    // A newer show of the same toast takes the place: the older one's end leaves it.
    std::optional<ToastTraffic<Wave>::Showing> second;
    // An optional lets the test choose the moment when the second show ends.
    second.emplace(traffic, QStringLiteral("w1"));
    const auto secondShow = traffic->showUnderWay(QStringLiteral("w1"));
    firstGo.complete(false);
    await(std::move(first));
    ASSERT_TRUE(traffic->showUnderWay(QStringLiteral("w1")));
    // The first show has ended by now. Had its marker cleared the entry by id alone, the second
    // show would no longer be found here.
    EXPECT_FALSE(traffic->showUnderWay(QStringLiteral("w1"))->isCompleted());
    second.reset();
    EXPECT_FALSE(traffic->showUnderWay(QStringLiteral("w1")));
    // The handle taken before the end is completed too, which releases those who were already
    // waiting on it.
    EXPECT_TRUE(secondShow->isCompleted());
}

// Resetting the locator stands for new wiring, and a new traffic object is then made on demand.
// The listener from before the reset must hear nothing, or one click would be handled twice.
TEST_F(Toasts, ToastTrafficReadsTheClicksOfItsKindForTheWiringThatIs) {
    ASSERT_TRUE(await(DesktopNotifications::initialize()));
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    QList<Wave> before;
    const auto old = ToastTraffic<Wave>::of(&Wave::parse)->actions().listen([&](const Wave& w) { before << w; });
    locator.reset();
    QList<Wave> after;
    const auto fresh = ToastTraffic<Wave>::of(&Wave::parse)->actions().listen([&](const Wave& w) { after << w; });

    await(DesktopNotifications::plugin().show(DesktopNotifications::idFor("other"), "T", "B", {}, "chat:1"));
    await(DesktopNotifications::plugin().show(DesktopNotifications::idFor("wave"), "T", "B", {}, "wave:w7"));
    // The click of the other kind goes first, so by the time the wave arrives it has had its
    // chance to be passed on wrongly.
    service.click(service.shown.at(0).id, "default");
    service.click(service.shown.at(1).id, "default");
    ASSERT_TRUE(processEventsUntil([&] { return !after.isEmpty(); }));
    testing_support::flushEvents();
    EXPECT_EQ(after, QList<Wave>{Wave{"w7"}});
    EXPECT_TRUE(before.isEmpty());
    locator.reset();
}

// Ids must be equal from run to run, so that a toast shown earlier can still be addressed.
// Clearing the top bit keeps them from being negative as an int: 0x811C9DC5 becomes 0x011C9DC5.
TEST(ToastIds, StableAndBelowTwoToThe31) {
    EXPECT_EQ(DesktopNotifications::idFor("chat:1"), DesktopNotifications::idFor("chat:1"));
    EXPECT_NE(DesktopNotifications::idFor("chat:1"), DesktopNotifications::idFor("chat:2"));
    // FNV-1a of the UTF-8 bytes, masked: the same number in every run.
    EXPECT_EQ(DesktopNotifications::idFor(""), int(0x811C9DC5u & 0x7FFFFFFFu));
    for (const char* key : {"a", "call:incoming:123", "ünïcode"}) EXPECT_GE(DesktopNotifications::idFor(key), 0);
}

// A plain test without the fixture, so no service is started and the client has to report that by
// throwing.
TEST(ToastClientWithoutService, InitialisationFailsCleanly) {
    if (!testing_support::haveBus()) GTEST_SKIP() << "no session bus";
    ToastClient client;
    EXPECT_THROW(await(client.initialize(DesktopNotifications::settings(), {})), std::runtime_error);
}

// A desktop whose notification service starts after the program: the
// client that found none connects on its next start and hears each click once.
TEST(ToastClientWithoutService, ConnectsOnceTheServiceComesLater) {
    if (!testing_support::haveBus()) GTEST_SKIP() << "no session bus";
    ToastClient client;
    QStringList clicks;
    // The same client is started three times through this, so what an earlier attempt left behind
    // is part of what is tested.
    const auto start = [&] {
        return await(client.initialize(DesktopNotifications::settings(), [&](const QString& p) { clicks << p; }));
    };
    EXPECT_THROW(start(), std::runtime_error);
    FakeNotificationService later(QStringLiteral("later-notifications"));
    ASSERT_TRUE(later.start());
    EXPECT_TRUE(start());
    // Were the signal connected again here, a single click would give two payloads, which the last
    // check would show.
    EXPECT_TRUE(start()) << "a second start changes nothing";
    await(client.show(3, "Lee Moran", "is calling you", {}, "call:open:1"));
    ASSERT_EQ(later.shown.size(), 1);
    later.click(later.shown.first().id, "default");
    ASSERT_TRUE(processEventsUntil([&] { return !clicks.isEmpty(); }));
    testing_support::flushEvents();
    EXPECT_EQ(clicks, QStringList{"call:open:1"}) << "one click, one payload";
}

// The desktop handler answers at once with one status for each permission asked about, and it has
// no settings page to open, hence the false.
TEST(Permissions, EverythingIsGranted) {
    DesktopPermissionHandler::registerHandler();
    auto* handler = DesktopPermissionHandler::instance();
    ASSERT_NE(handler, nullptr);
    const auto statuses = await(handler->requestPermissions({Permission::camera, Permission::microphone}));
    EXPECT_EQ(statuses.size(), 2);
    EXPECT_EQ(statuses.value(Permission::camera), PermissionStatus::granted);
    EXPECT_EQ(statuses.value(Permission::microphone), PermissionStatus::granted);
    EXPECT_FALSE(await(handler->openAppSettings()));
}
