#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QScopeGuard>
#include <QTest>

#include "office/knocks/office_knocks.h"
#include "office_controller_fixture.h"
#include "office_views_fixture.h"
#include "shared/framework/app_lifecycle.h"
#include "shared/framework/desktop_notifications.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "testing/fake_notification_service.h"
#include "testing/session_bus.h"
#include "widgets/office_kit.h"

using namespace office;
using office_views_fixture::screenshot;
using shared::AppLifecycle;
using shared::AppLifecycleState;
using testing_support::processEventsUntil;

namespace {

// Records what the knock service asks of its sound player.
struct RecordingPlayer : KnockSoundPlayer {
    explicit RecordingPlayer(QStringList* log) : log(log) {}
    void setLooping() override { *log << "loop"; }
    void play(const QString& asset) override { *log << "play " + asset; }
    void stop() override { *log << "stop"; }
    QStringList* log;
};

Json knock(const char* event, const char* id, const char* room, const char* state, const char* knocker = nullptr) {
    Json data = {{"id", id}, {"room_id", room}, {"state", state}};
    if (knocker)
        data["knocker"] = {{"sso_id", knocker}, {"display_name", std::string(knocker) == "bo" ? "Bo" : knocker}};
    return {{"event", event}, {"data", {{"knock", data}}}};
}

const QString kPlay = QStringLiteral("play ") + OfficeKnocks::kSoundAsset;

// The office controller with its first lobby, the knock service started for
// "me" with a recording player, the program in front.
struct KnockFixture {
    KnockFixture() {
        if (QDBusConnection::sessionBus().isConnected()) {
            notifications = std::make_unique<FakeNotificationService>();
            EXPECT_TRUE(notifications->start());
        }
        OfficeKnocks::setPlayerFactory([this] { return std::make_unique<RecordingPlayer>(&sounds); });
        AppLifecycle::overrideState(AppLifecycleState::resumed);
        f.start();
        OfficeKnocks::start(QStringLiteral("me"));
        f.http.on("POST", "/chat/api/rooms/o-me/knocks/k1/admit/", FakeReply::empty(204));
        f.http.on("POST", "/chat/api/rooms/o-me/knocks/k1/decline/", FakeReply::empty(204));
    }
    ~KnockFixture() {
        OfficeKnocks::stop();
        OfficeKnocks::setPlayerFactory(nullptr);
        AppLifecycle::overrideState(std::nullopt);
        testing_support::flushEvents();
    }
    // Publishes a frame and waits until the service has read it.
    void send(const Json& frame, const std::function<bool()>& until) {
        f.publish(frame);
        EXPECT_TRUE(processEventsUntil(until)) << frame.dump();
    }
    // Publishes a frame that should change nothing, then a marker frame, and waits for the marker.
    void sendIgnored(const Json& frame) {
        f.publish(frame);
        const int before = f.presenceLoads();
        // Knock frames reload the office page's lobby: the reload tells that the frame was read.
        EXPECT_TRUE(processEventsUntil([&] { return f.presenceLoads() > before && !f.controller->loading.value(); }))
            << frame.dump();
    }
    std::optional<QString> current() const {
        const auto k = OfficeKnocks::currentKnock();
        return k ? std::optional<QString>(k->id) : std::nullopt;
    }

    std::unique_ptr<FakeNotificationService> notifications;
    OfficeControllerFixture f;
    QStringList sounds;
};

}  // namespace

TEST(OfficeKnocks, ToastTextsAreReadOrDropped) {
    struct Case {
        QString text;
        std::optional<DesktopKnockToastAction> action;
    };
    const QList<Case> cases{
        {"knock:open:k1", DesktopKnockToastAction{DesktopKnockAction::open, "k1"}},
        {"knock:admit:k1", DesktopKnockToastAction{DesktopKnockAction::admit, "k1"}},
        {"knock:decline:a:b:c", DesktopKnockToastAction{DesktopKnockAction::decline, "a:b:c"}},
        {"knock:admit:", DesktopKnockToastAction{DesktopKnockAction::admit, ""}},
        {"knock:wave:k1", std::nullopt},
        {"knock:admit", std::nullopt},
        {"knock:", std::nullopt},
        {"chat:knock:admit:k1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopKnockAlert::parse(c.text), c.action) << c.text.toStdString();
    for (const auto action : {DesktopKnockAction::admit, DesktopKnockAction::decline, DesktopKnockAction::open})
        EXPECT_EQ(DesktopKnockAlert::parse(DesktopKnockAlert::toastText(action, "k:9"))->action, action);
}

TEST(OfficeKnocks, AnnouncesKnocksOnTheOwnOfficeUntilTheyEnd) {
    KnockFixture k;
    // A colleague knocks: the sound loops and the pop-up opens with the hand.
    k.send(knock("room.knock", "k1", "o-me", "waiting", "bo"), [&] { return OfficeKnocks::popup(); });
    EXPECT_EQ(k.sounds, (QStringList{"loop", kPlay}));
    auto* first = qobject_cast<KnockPopup*>(OfficeKnocks::popup());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title(), "Bo is knocking");
    EXPECT_TRUE(OfficeKnocks::soundPlaying());

    // The user's own knock, knocks on someone else's office or on a shared room: not announced.
    k.sendIgnored(knock("room.knock", "k-own", "o-me", "waiting", "me"));
    k.sendIgnored(knock("room.knock", "k-bo", "o-bo", "waiting", "cy"));
    k.sendIgnored(knock("room.knock", "k-blue", "blue", "waiting", "cy"));
    k.sendIgnored(knock("room.knock.updated", "k1", "o-me", "waiting", "bo"));
    EXPECT_EQ(k.current(), "k1");
    EXPECT_EQ(OfficeKnocks::popup(), first);
    EXPECT_EQ(k.sounds.size(), 2);

    // A second knock replaces the first: its pop-up goes and the sound starts again from its beginning.
    QPointer<QWidget> old = first;
    k.send(knock("room.knock", "k2", "o-me", "waiting", "cy"),
           [&] { return k.current() == "k2" && OfficeKnocks::popup() && OfficeKnocks::popup() != old; });
    EXPECT_EQ(k.sounds, (QStringList{"loop", kPlay, "stop", "loop", kPlay}));
    EXPECT_TRUE(processEventsUntil([&] { return !old || !old->isVisible(); }));

    // Expired (also when answered elsewhere): pop-up and sound go.
    k.send(knock("room.knock.updated", "k2", "o-me", "expired"), [&] { return !k.current(); });
    EXPECT_FALSE(OfficeKnocks::popup());
    EXPECT_EQ(k.sounds.last(), "stop");
    EXPECT_FALSE(OfficeKnocks::soundPlaying());
}

TEST(OfficeKnocks, ThePopUpFadesAndGrowsIn) {
    KnockFixture k;
    k.send(knock("room.knock", "k1", "o-me", "waiting", "bo"), [&] { return OfficeKnocks::popup(); });
    auto* popup = qobject_cast<KnockPopup*>(OfficeKnocks::popup());
    ASSERT_TRUE(popup);
    EXPECT_LT(popup->entrance(), 1.0);
    // The card's middle, over its translucent surroundings: its alpha follows the fade.
    const QPoint middle(popup->width() / 2, popup->height() - 70);
    QList<int> alphas;
    QImage midway;
    ASSERT_TRUE(processEventsUntil([&] {
        const double entry = popup->entrance();
        const QImage frame = popup->grab().toImage();
        alphas << frame.pixelColor(middle).alpha();
        // Any frame between the ends: a slow machine (a sanitizer build)
        // paints only a few of the 180 ms.
        if (midway.isNull() && entry > 0.0 && entry < 1.0) {
            midway = frame;
            screenshot(*popup, "knock_popup_entering");
        }
        return entry == 1.0;
    }));
    ASSERT_FALSE(midway.isNull()) << "a frame shows the pop-up on its way in";
    EXPECT_TRUE(std::any_of(alphas.begin(), alphas.end(), [](int a) { return a > 0 && a < 255; }));
    EXPECT_EQ(popup->grab().toImage().pixelColor(middle).alpha(), 255);
    // Half-way the card is smaller than its box: its top edge sits lower.
    auto firstOpaqueRow = [&](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(image.width() / 2, y).alpha() > 0) return y;
        return image.height();
    };
    EXPECT_GT(firstOpaqueRow(midway), firstOpaqueRow(popup->grab().toImage()));
}

TEST(OfficeKnocks, ThePopUpsButtonsEaseTheirHoverInAndOut) {
    KnockFixture k;
    k.send(knock("room.knock", "k1", "o-me", "waiting", "bo"), [&] { return OfficeKnocks::popup(); });
    auto* popup = qobject_cast<KnockPopup*>(OfficeKnocks::popup());
    ASSERT_TRUE(popup);
    // The eases stretched five times, so that a busy machine still looks
    // at them while they run.
    shared::motion::setDurationScale(5);
    const auto restore = qScopeGuard([] { shared::motion::setDurationScale(1); });
    for (const int button : {0, 1}) {
        SCOPED_TRACE(button);
        const QRect rect = button == 0 ? popup->declineRect() : popup->admitRect();
        QList<double> seen;
        QTest::mouseMove(popup, rect.center());
        ASSERT_TRUE(processEventsUntil([&] {
            seen << popup->buttonHover(button);
            return seen.last() == 1.0;
        }));
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](double v) { return v > 0.05 && v < 0.95; }));
        EXPECT_EQ(popup->buttonHover(1 - button), 0.0);
        // Off the buttons, it eases back.
        QTest::mouseMove(popup, QPoint(popup->width() / 2, 8));
        ASSERT_TRUE(processEventsUntil([&] { return popup->buttonHover(button) == 0.0; }));
    }
}

TEST(OfficeKnocks, InTheBackgroundOneToastThenThePopUpOnReturn) {
    if (!testing_support::haveBus()) GTEST_SKIP() << "no session bus";
    KnockFixture k;
    ASSERT_TRUE(testing_support::await(shared::DesktopNotifications::initialize()));
    FakeNotificationService& service = *k.notifications;
    AppLifecycle::overrideState(AppLifecycleState::hidden);
    // Without a knocker, the name the lobby shows on the room, else "Someone".
    k.send(knock("room.knock", "k1", "o-me", "waiting"), [&] { return service.shown.size() == 1; });
    EXPECT_FALSE(OfficeKnocks::popup());
    const auto toast = service.shown.first();
    EXPECT_EQ(toast.summary, "Someone is knocking");
    EXPECT_EQ(toast.body, "");
    EXPECT_EQ(toast.actions, (QStringList{"default", "", "action-0", "Not now", "action-1", "Let in"}));
    EXPECT_EQ(toast.hints.value("suppress-sound").toBool(), true);
    EXPECT_EQ(toast.hints.value("urgency").toInt(), 2);
    EXPECT_EQ(k.sounds, (QStringList{"loop", kPlay}));
    // Presented again while still behind: no second toast.
    OfficeKnocks::present();
    testing_support::flushEvents();
    EXPECT_EQ(service.shown.size(), 1);

    // Back in front: the toast goes and the pop-up opens.
    AppLifecycle::overrideState(AppLifecycleState::resumed);
    ASSERT_TRUE(processEventsUntil([&] { return OfficeKnocks::popup() && service.closed.size() == 1; }));
    EXPECT_EQ(service.closed.first(), toast.id);
    EXPECT_FALSE(OfficeKnocks::toastShown());

    // The barrier closes the pop-up, not the knock: the sound plays on and the pop-up comes back on return.
    QPointer<QWidget> popup = OfficeKnocks::popup();
    QWidget* barrier = popup->parentWidget();
    ASSERT_TRUE(processEventsUntil([&] { return barrier->isVisible() && barrier->width() > 400; }));
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(processEventsUntil([&] { return !OfficeKnocks::popup(); }));
    EXPECT_EQ(k.current(), "k1");
    EXPECT_TRUE(OfficeKnocks::soundPlaying());
    EXPECT_EQ(k.sounds.size(), 2);
    AppLifecycle::overrideState(AppLifecycleState::hidden);
    AppLifecycle::overrideState(AppLifecycleState::resumed);
    ASSERT_TRUE(processEventsUntil([&] { return OfficeKnocks::popup() != nullptr; }));
}

// The knock under way is the wiring's: a reset locator has none, and its sound stops.
TEST(OfficeKnocks, AResetLocatorForgetsTheKnockAndStopsItsSound) {
    KnockFixture k;
    k.send(knock("room.knock", "k1", "o-me", "waiting", "bo"), [&] { return OfficeKnocks::popup(); });
    ASSERT_TRUE(OfficeKnocks::soundPlaying());

    common::ServiceLocator::instance().reset();
    EXPECT_EQ(k.sounds, (QStringList{"loop", kPlay, "stop"}));
    EXPECT_FALSE(OfficeKnocks::running());
    EXPECT_FALSE(OfficeKnocks::currentKnock());
    EXPECT_FALSE(OfficeKnocks::soundPlaying());
    EXPECT_FALSE(OfficeKnocks::toastShown());
    EXPECT_EQ(OfficeKnocks::popup(), nullptr);
}

TEST(OfficeKnocks, ToastActionsRoundTripThroughTheNotificationService) {
    if (!testing_support::haveBus()) GTEST_SKIP() << "no session bus";
    KnockFixture k;
    ASSERT_TRUE(testing_support::await(shared::DesktopNotifications::initialize()));
    FakeNotificationService& service = *k.notifications;
    AppLifecycle::overrideState(AppLifecycleState::hidden);
    k.send(knock("room.knock", "k1", "o-me", "waiting", "bo"), [&] { return service.shown.size() == 1; });
    const uint id = service.shown.first().id;
    EXPECT_EQ(service.shown.first().summary, "Bo is knocking");

    // A click on the body re-presents (behind: a toast again).
    service.click(id, "default");
    ASSERT_TRUE(processEventsUntil([&] { return service.shown.size() == 2; }));
    EXPECT_EQ(k.current(), "k1");

    // "Let in": the admit goes out, the announcement closes, and the own office's room is joined.
    service.click(id, "action-1");
    ASSERT_TRUE(processEventsUntil([&] { return k.f.requests("/chat/api/rooms/o-me/knocks/k1/admit/") == 1; }));
    EXPECT_FALSE(k.current());
    EXPECT_EQ(k.sounds.last(), "stop");
    ASSERT_TRUE(processEventsUntil([&] { return k.f.requests("/chat/api/rooms/o-me/join/") >= 1; }));
    // A click for a knock that is no longer current does nothing.
    service.click(id, "action-0");
    testing_support::flushEvents();
    EXPECT_EQ(k.f.requests("/chat/api/rooms/o-me/knocks/k1/decline/"), 0);
}

// The knock pop-up in Romanian, in a phone-wide and a desktop-wide window:
// the card stays whole inside the window, who knocks reads in the language,
// and each button's icon and label fit inside the button.
TEST(OfficeKnocks, ThePopUpInRomanianIsTidyInBothLayouts) {
    const auto english =
        qScopeGuard([] { shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en")); });
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    for (const int width : {420, 1400}) {
        SCOPED_TRACE(width);
        KnockFixture k;
        k.f.window.resize(width, 800);
        k.f.navigator->setGeometry(0, 0, width, 800);
        k.send(knock("room.knock", "k1", "o-me", "waiting", "bo"), [&] { return OfficeKnocks::popup(); });
        auto* popup = qobject_cast<KnockPopup*>(OfficeKnocks::popup());
        ASSERT_TRUE(popup);
        ASSERT_TRUE(processEventsUntil([&] { return popup->isVisible() && popup->entrance() == 1.0; }));
        testing_support::flushEvents();
        const QRect card(popup->mapTo(k.f.navigator, QPoint(0, 0)), popup->size());
        EXPECT_TRUE(k.f.navigator->rect().contains(card)) << card.x() << "," << card.y();
        EXPECT_EQ(popup->title(), QStringLiteral("Bo bate la ușă"));
        const QFont title = kit::officeFont(15, 600);
        EXPECT_LE(kit::textWidth(popup->title(), title), popup->width() - 40 - 42) << "who knocks is not cut";
        const QFont label = kit::officeFont(14.5, 500);
        for (const auto& [key, box] : {std::pair{"office_not_now", popup->declineRect()},
                                       std::pair{"office_let_in_short", popup->admitRect()}}) {
            const QString text = shared::tr(QString::fromLatin1(key));
            EXPECT_NE(text, QString::fromLatin1(key));
            EXPECT_LE(17 + 8 + kit::textWidth(text, label), box.width() - 2 * 8) << key;
            EXPECT_TRUE(popup->rect().contains(box)) << key;
        }
        screenshot(k.f.window, width < 900 ? "knock_popup_ro_phone" : "knock_popup_ro_desktop");
    }
}

TEST(OfficeKnocks, ThePopUpAnswersAndAFailedAnswerSaysSo) {
    struct Case {
        const char* name;
        bool admit;
        int status;
        QString message;
    };
    // Let in joins the own office's room (its join is refused here: the room itself is not under test).
    for (const Case& c : QList<Case>{{"let in", true, 204, ""},
                                     {"not now", false, 204, ""},
                                     {"refused", false, 409, "Couldn't answer the knock"}}) {
        SCOPED_TRACE(c.name);
        KnockFixture k;
        const char* path =
            c.admit ? "/chat/api/rooms/o-me/knocks/k1/admit/" : "/chat/api/rooms/o-me/knocks/k1/decline/";
        k.f.http.on("POST", path,
                    c.status == 204 ? FakeReply::empty(204) : FakeReply::json(c.status, {{"detail", "no"}}));
        k.send(knock("room.knock", "k1", "o-me", "waiting", "bo"), [&] { return OfficeKnocks::popup(); });
        auto* popup = qobject_cast<KnockPopup*>(OfficeKnocks::popup());
        ASSERT_TRUE(processEventsUntil([&] { return popup->isVisible() && popup->width() == 340; }));
        office_views_fixture::screenshot(*popup->window(), "knock_popup");
        QTest::mouseClick(popup, Qt::LeftButton, {}, (c.admit ? popup->admitRect() : popup->declineRect()).center());
        ASSERT_TRUE(processEventsUntil([&] { return k.f.requests(path) == 1; }));
        EXPECT_FALSE(k.current());
        if (c.admit) {
            ASSERT_TRUE(processEventsUntil([&] { return k.f.requests("/chat/api/rooms/o-me/join/") >= 1; }));
        } else if (c.message.isEmpty()) {
            testing_support::flushEvents();
            EXPECT_TRUE(k.f.shownMessage().first.isEmpty());
        } else {
            ASSERT_TRUE(processEventsUntil([&] { return k.f.shownMessage().first == c.message; }));
            EXPECT_TRUE(k.f.shownMessage().second);
        }
    }
}
