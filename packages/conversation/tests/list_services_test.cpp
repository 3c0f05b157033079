// The chat services around the list: the status and automatic-notes
// settings, the activity heartbeat, the message alert and the chat toasts on
// a private D-Bus session bus (started by the test script).
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QFile>

#include "conversation/display/message_display.h"
#include "conversation/list/activity_heartbeat.h"
#include "conversation/list/chat_toasts.h"
#include "conversation/list/incoming_message_alert.h"
#include "list_fixture.h"
#include "shared/framework/desktop_notifications.h"
#include "testing/fake_notification_service.h"
#include "testing/log_capture.h"
#include "testing/session_bus.h"

using conversation::ActivityHeartbeat;
using conversation::AutoNotesSetting;
using conversation::ConversationsController;
using conversation::IncomingMessageAlert;
using conversation::MyStatusSetting;
using conversation_domain::AutoNotesMode;
using conversation_domain::MemberStatusEntity;
using shared::AppLifecycle;
using shared::AppLifecycleState;
using testing_support::await;
using testing_support::processEventsUntil;
using Json = common::Json;

namespace {

common::DateTime inMs(qint64 ms) {
    return common::DateTime::fromMicrosecondsSinceEpoch(common::DateTime::now().microsecondsSinceEpoch() + ms * 1000,
                                                        true);
}

// Waits `ms` on the event loop (the timers under test run meanwhile).
void runFor(qint64 ms) {
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(processEventsUntil([&] { return clock.elapsed() >= ms; }, std::chrono::milliseconds(ms + 5000)));
}

// The toast client starts once per run, whichever test comes first: each
// test has the desktop's notification service on the bus.
class ChatServices : public ::testing::Test {
protected:
    void SetUp() override {
        if (QDBusConnection::sessionBus().isConnected()) {
            notifications = std::make_unique<FakeNotificationService>();
            ASSERT_TRUE(notifications->start());
        }
    }
    QStringList activityStates() {
        QStringList out;
        for (const auto& r : f.services.server().requests())
            if (r.method == "POST" && r.path == "/chat/api/me/activity/")
                out << QString::fromStdString(r.json().value("state", ""));
        return out;
    }
    ListFixture f;
    std::unique_ptr<FakeNotificationService> notifications;
};

}  // namespace

TEST_F(ChatServices, MyStatusExpiresRollsBackAndAutoNotesSendOnlyChanges) {
    // Saved through the service, read back by load.
    ASSERT_TRUE(await(MyStatusSetting::save(MemberStatusEntity{"🎧", "Focus", std::nullopt})));
    MyStatusSetting::reset();
    await(MyStatusSetting::load());
    ASSERT_TRUE(MyStatusSetting::status().value());
    EXPECT_EQ(MyStatusSetting::status().value()->label(), "🎧 Focus");

    // An ended status shows as none; one ending soon goes by itself.
    MyStatusSetting::apply(MemberStatusEntity{"", "Old", inMs(-1000)});
    EXPECT_FALSE(MyStatusSetting::status().value());
    MyStatusSetting::apply(MemberStatusEntity{"", "Soon", inMs(200)});
    ASSERT_TRUE(MyStatusSetting::status().value());
    ASSERT_TRUE(processEventsUntil([] { return !MyStatusSetting::status().value(); }));
    // A status replaced before its end is not cleared by the old timer.
    MyStatusSetting::apply(MemberStatusEntity{"", "First", inMs(150)});
    MyStatusSetting::apply(MemberStatusEntity{"", "Second", inMs(100000)});
    runFor(300);
    ASSERT_TRUE(MyStatusSetting::status().value());
    EXPECT_EQ(MyStatusSetting::status().value()->text, "Second");

    // A refused save brings the previous status back and answers false.
    f.services.server().on("PUT", "/chat/api/me/status/", testing_support::FakeReply::json(500, Json::object()));
    testing_support::LogCapture log;
    EXPECT_FALSE(await(MyStatusSetting::save(MemberStatusEntity{"", "Refused", std::nullopt})));
    EXPECT_EQ(MyStatusSetting::status().value()->text, "Second");
    EXPECT_TRUE(log.contains("My status: saving failed "));

    await(AutoNotesSetting::load());
    ASSERT_TRUE(AutoNotesSetting::mode().value());
    const AutoNotesMode loaded = *AutoNotesSetting::mode().value();
    const int patches = f.requests("PATCH", "/chat/api/me/preferences/");
    await(AutoNotesSetting::pick(loaded));
    EXPECT_EQ(f.requests("PATCH", "/chat/api/me/preferences/"), patches) << "the mode already set sends nothing";
    const AutoNotesMode other = loaded == AutoNotesMode::all ? AutoNotesMode::never : AutoNotesMode::all;
    await(AutoNotesSetting::pick(other));
    EXPECT_EQ(f.requests("PATCH", "/chat/api/me/preferences/"), patches + 1);
    AutoNotesSetting::reset();
    await(AutoNotesSetting::load());
    EXPECT_EQ(AutoNotesSetting::mode().value(), other) << "the service kept it";
    f.services.server().on("PATCH", "/chat/api/me/preferences/", testing_support::FakeReply::json(500, Json::object()));
    await(AutoNotesSetting::pick(loaded));
    EXPECT_EQ(AutoNotesSetting::mode().value(), other) << "a refused pick goes back";
}

TEST_F(ChatServices, AnAutoNotesAnswerAskedForBeforeAPickDoesNotUndoIt) {
    using namespace std::chrono_literals;
    // The service's answer comes late, and it names the mode from before the pick.
    f.services.server().on("GET", "/chat/api/me/preferences/",
                           testing_support::FakeReply::json(200, Json{{"auto_notes", "all"}}).after(300ms));
    AutoNotesSetting::mode().set(AutoNotesMode::all);
    auto loading = AutoNotesSetting::load();
    await(AutoNotesSetting::pick(AutoNotesMode::never));
    await(std::move(loading));
    EXPECT_EQ(AutoNotesSetting::mode().value(), AutoNotesMode::never);
    // While the pick is saved, an answer is older than it too.
    f.services.server().on("PATCH", "/chat/api/me/preferences/",
                           testing_support::FakeReply::json(200, Json{{"auto_notes", "meetings"}}).after(600ms));
    auto picking = AutoNotesSetting::pick(AutoNotesMode::meetings);
    await(AutoNotesSetting::load());
    EXPECT_EQ(AutoNotesSetting::mode().value(), AutoNotesMode::meetings);
    await(std::move(picking));
    // A load asked for after the pick is saved shows what the service says.
    await(AutoNotesSetting::load());
    EXPECT_EQ(AutoNotesSetting::mode().value(), AutoNotesMode::all);
    AutoNotesSetting::reset();
}

TEST_F(ChatServices, TheHeartbeatReportsActiveThenAwayOnceAndSurvivesFailures) {
    testing_support::LogCapture log;
    ActivityHeartbeat heartbeat({std::chrono::milliseconds(150), std::chrono::milliseconds(400)});
    heartbeat.start();
    heartbeat.start();  // registers once
    ASSERT_TRUE(processEventsUntil([&] { return activityStates().size() >= 2; }));
    EXPECT_EQ(activityStates(), (QStringList{"active", "active"}));

    // An inactive window changes nothing; hidden, the ticks go on until one away.
    shared::AppLifecycle::overrideState(shared::AppLifecycleState::inactive);
    shared::AppLifecycle::overrideState(shared::AppLifecycleState::hidden);
    ASSERT_TRUE(processEventsUntil([&] { return activityStates().contains("away"); }));
    const qsizetype reports = activityStates().size();
    runFor(500);
    EXPECT_EQ(activityStates().size(), reports) << "nothing after away";
    EXPECT_EQ(activityStates().count("away"), 1);
    EXPECT_EQ(activityStates().last(), "away");
    // The stand-in told the other sample user: away.
    shared::AppLifecycle::overrideState(shared::AppLifecycleState::resumed);
    ASSERT_TRUE(processEventsUntil([&] { return activityStates().size() == reports + 1; }));
    EXPECT_EQ(activityStates().last(), "active") << "a return reports at once";

    // Without the network the reports fail, are logged, and go on once it is back.
    bool offline = true;
    f.services.server().on("POST", "/chat/api/me/activity/", [&](const testing_support::RecordedRequest& r) {
        return offline ? testing_support::FakeReply::dropped() : f.standinReply("/chat/api/me/activity/", r);
    });
    ASSERT_TRUE(processEventsUntil([&] { return log.contains("send activity active failed "); }));
    offline = false;
    const qsizetype now = activityStates().size();
    ASSERT_TRUE(processEventsUntil([&] { return activityStates().size() > now + 1; }));

    // A short trip to the background and back reports no away.
    shared::AppLifecycle::overrideState(shared::AppLifecycleState::hidden);
    shared::AppLifecycle::overrideState(shared::AppLifecycleState::resumed);
    runFor(450);
    EXPECT_EQ(activityStates().count("away"), 1);

    // Sign-out's last report, also without a started heartbeat.
    await(heartbeat.sendAwayAndStop());
    EXPECT_FALSE(heartbeat.isStarted());
    EXPECT_EQ(activityStates().last(), "away");
    await(heartbeat.sendAwayAndStop());
    EXPECT_EQ(activityStates().count("away"), 3);
}

TEST_F(ChatServices, TheAlertSoundsAtMostOncePerSpacingAndNeverForTheOpenOrMutedOnes) {
    auto& list = f.start();
    const QString group = f.idOf("Launch crew");
    const QString channel = f.idOf("Announcements");
    const QString dm = list.conversations.idsOfPeer(kLeeSso).first();
    await(f.locator.get<conversation_domain::MuteConversationUseCase>()->call({channel, std::nullopt}));
    await(list.loadConversations());
    ASSERT_TRUE(list.isMutedConversation(channel).value_or(false));

    IncomingMessageAlert alert({std::chrono::milliseconds(400)});
    int sounds = 0;
    alert.playSound = [&](std::function<void(const QString&)>) { ++sounds; };
    alert.start();
    // Through the realtime stream: a new message elsewhere sounds.
    f.publish(
        Json{{"event", "unread.changed"}, {"data", {{"conversation_id", group.toStdString()}, {"message_seq", 100}}}});
    ASSERT_TRUE(processEventsUntil([&] { return sounds == 1; }));

    struct Case {
        const char* name;
        QString conversation;
        qint64 seq;
        qint64 waitBefore;
        int sounds;
    };
    runFor(450);
    conversation::OpenThread::of().conversationId = dm;
    bool inCall = false;
    alert.callInProgress = [&] { return inCall; };
    const QList<Case> cases = {
        {"the same seq again", group, 100, 0, 1},   {"an older seq", group, 99, 0, 1},
        {"a newer one", group, 101, 0, 2},          {"within the spacing", group, 102, 100, 2},
        {"the open conversation", dm, 500, 400, 2}, {"a muted conversation", channel, 500, 0, 2},
        {"after the spacing", group, 103, 0, 3},
    };
    for (const Case& c : cases) {
        if (c.waitBefore) runFor(c.waitBefore);
        await(alert._onIncoming(c.conversation, c.seq));
        EXPECT_EQ(sounds, c.sounds) << c.name;
    }
    runFor(450);
    inCall = true;
    await(alert._onIncoming(group, 200));
    EXPECT_EQ(sounds, 3) << "silent during a call";
    alert.callInProgress = nullptr;

    // Stopped: frames are not heard, and the seqs are forgotten.
    alert.stop();
    inCall = false;
    runFor(450);
    await(alert._onIncoming(group, 1));
    EXPECT_EQ(sounds, 4);
    alert.stop();
}

namespace {
bool multimediaMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}
}  // namespace

TEST(MessageSound, TheDesktopsSoundPlaysThroughMultimediaLoadedOnFirstUse) {
    const auto file = conversation::DesktopMessageSound::file();
    ASSERT_TRUE(file) << "sound-theme-freedesktop (scripts/setup)";
    EXPECT_TRUE(file->endsWith("stereo/message-new-instant.oga"));
    EXPECT_FALSE(multimediaMapped()) << "nothing loads Qt Multimedia before the first sound";
    QStringList failures;
    conversation::DesktopMessageSound::play([&](const QString& error) { failures << error; });
    // The module opens on a worker: the UI thread goes on at once.
    ASSERT_TRUE(testing_support::processEventsUntil([] { return multimediaMapped(); }));
    testing_support::flushEvents();
    for (const QString& failure : failures) EXPECT_FALSE(failure.contains("module")) << failure.toStdString();
}

TEST_F(ChatServices, ToastsOnePerConversationWithTheirBodiesAndClicks) {
    if (!testing_support::haveBus())
        GTEST_SKIP() << "no session bus: run through scripts/test, which starts a private one";
    FakeNotificationService& service = *notifications;
    conversation::ChatNotifications::of()->clearHook = nullptr;  // the desktop's toasts themselves
    ASSERT_TRUE(await(shared::DesktopNotifications::initialize()));
    QStringList taps;
    auto subscription =
        conversation::DesktopMessageNotifications::taps().listen([&](const QString& id) { taps << id; });

    // In the background the alert shows the conversation's toast.
    auto& list = f.start();
    const QString group = f.idOf("Launch crew");
    const QString dm = list.conversations.idsOfPeer(kLeeSso).first();
    const QString channel = f.idOf("Announcements");
    await(f.locator.get<conversation_domain::MuteConversationUseCase>()->call({channel, std::nullopt}));
    shared::AppLifecycle::overrideState(shared::AppLifecycleState::hidden);
    IncomingMessageAlert alert;
    int sounds = 0;
    alert.playSound = [&](std::function<void(const QString&)>) { ++sounds; };
    await(alert._onIncoming(group, 1000));
    ASSERT_EQ(service.shown.size(), 1);
    EXPECT_EQ(service.shown[0].summary, "Launch crew");
    const auto groupLast = list.conversations.find(group)->lastMessage;
    EXPECT_TRUE(service.shown[0].body.endsWith(": " + conversation::previewText(*groupLast)));
    EXPECT_TRUE(
        service.shown[0].body.startsWith(conversation::previewSender(*groupLast, kDemoSso).value_or("?") + ": "));
    await(alert._onIncoming(dm, 1000));
    ASSERT_EQ(service.shown.size(), 2);
    EXPECT_EQ(service.shown[1].body, conversation::previewText(*list.conversations.find(dm)->lastMessage))
        << "a direct message shows the preview alone";
    await(alert._onIncoming(channel, 1000));
    EXPECT_EQ(service.shown.size(), 2) << "muted: no toast";
    EXPECT_EQ(sounds, 0);

    // One toast per conversation: a newer one replaces it.
    await(alert._onIncoming(group, 1001));
    ASSERT_EQ(service.shown.size(), 3);
    EXPECT_EQ(service.shown[2].replacesId, service.shown[0].id);

    // A chat toast's click gives its conversation; a call toast's never.
    await(shared::DesktopNotifications::plugin().show(shared::DesktopNotifications::idFor("call:open:9"), "Call", "",
                                                      {}, "call:open:9"));
    service.click(service.shown.last().id, "default");
    service.click(service.shown[2].id, "default");
    ASSERT_TRUE(processEventsUntil([&] { return !taps.isEmpty(); }));
    testing_support::flushEvents();
    EXPECT_EQ(taps, QStringList{group});

    // Clearing: a partial read or an empty id leaves the toasts; a read removes them.
    await(conversation::ChatNotifications::clear(group, 5));
    await(conversation::ChatNotifications::clear(QString()));
    testing_support::flushEvents();
    EXPECT_TRUE(service.closed.isEmpty());
    await(conversation::ChatNotifications::clear(group));
    ASSERT_TRUE(processEventsUntil([&] { return !service.closed.isEmpty(); }));
    EXPECT_EQ(service.closed, QList<uint>{service.shown[0].id});
}
