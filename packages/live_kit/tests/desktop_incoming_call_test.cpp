/*
 * Sends call frames through a started listener and checks what comes of them: the desktop toast,
 * the incoming call page in the window, the ring and the requests to the fake chat service. A
 * click on a toast travels back as a text payload, which is parsed into an action and a call id
 * and then matched against the ringing call. The ringing state is read through static methods but
 * hangs on the service locator, so the loops build a new fixture for every case. Results that must
 * come are waited for with the event loop running; absent ones are often checked after a flush, so
 * that a wrong one has had its chance to show.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include "incoming_fixture.h"
#include "live_kit/calls/incoming/incoming_call_listener.h"
#include "live_kit/calls/incoming/incoming_call_page.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "testing/log_capture.h"

using namespace live_kit;
using namespace live_kit::testing;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// The listener started for "me"; frames ring through it as in the program.
struct ToastFixture : IncomingFixture {
    ToastFixture() { listener.start(QStringLiteral("me")); }
    // The body of this destructor runs before the base fixture is torn down, so the listener stops
    // while the clock, the server and the notification service still exist.
    ~ToastFixture() { listener.stop(); }

    // Rings `call` and waits for its toast.
    const FakeNotificationService::Shown& ringAndWait(const RingingCall& call) {
        // The returned reference points into the service's list of shown toasts, so a test that
        // goes on showing toasts copies what it needs. first() is the oldest toast, which makes
        // this a helper for the first call of a new fixture.
        send(ringingFrame(call));
        EXPECT_TRUE(waitForToasts(1));
        return notifications->shown.first();
    }
    // The base URL already ends in a slash, so the path's own one is dropped: "/photos/lee.png" is
    // appended as "photos/lee.png". Tests can then use one spelling for the server's route and for
    // the address.
    QString photoAddress(const QString& path) const { return http.baseUrl() + path.mid(1); }

    IncomingCallListener listener;
};

}  // namespace

TEST(DesktopCallAlert, PayloadsAreReadOrIgnored) {
    struct Case {
        QString payload;
        // Empty when the payload must be refused.
        std::optional<DesktopCallToastAction> action;
    };
    // A payload needs the "call" prefix, a known action in its exact case and a second colon. So
    // "call:open:" is read with an empty call id, while "call:open" lacks the colon and is
    // refused, as is "call:Decline:c1" for its capital letter.
    const QList<Case> cases{
        {"call:open:c1", DesktopCallToastAction{DesktopCallAction::open, "c1"}},
        {"call:acceptVideo:c1", DesktopCallToastAction{DesktopCallAction::acceptVideo, "c1"}},
        {"call:acceptAudio:c1", DesktopCallToastAction{DesktopCallAction::acceptAudio, "c1"}},
        {"call:decline:c1", DesktopCallToastAction{DesktopCallAction::decline, "c1"}},
        {"call:dismiss:c1", DesktopCallToastAction{DesktopCallAction::dismiss, "c1"}},
        // The call id is everything after the action's colon.
        {"call:decline:room:42:x", DesktopCallToastAction{DesktopCallAction::decline, "room:42:x"}},
        {"call:open:", DesktopCallToastAction{DesktopCallAction::open, ""}},
        {"call:open", std::nullopt},
        {"call:answer:c1", std::nullopt},
        {"call:Decline:c1", std::nullopt},
        {"chat:1", std::nullopt},
        {"knock:open:k1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.toStdString());
        EXPECT_EQ(DesktopCallAlert::parse(c.payload), c.action);
        // What could be read must also be written back to the same text. This keeps the two
        // directions in step, also for an id with colons such as "room:42:x".
        if (c.action) EXPECT_EQ(DesktopCallAlert::payload(c.action->action, c.action->callId), c.payload);
    }
}

TEST(DesktopIncomingCall, TheToastSaysWhoCallsWithThreeButtonsAndRingsUntilItEnds) {
    if (!haveBus()) GTEST_SKIP() << "no session bus: run through scripts/test, which starts a private one";
    struct Case {
        const char* name;
        RingingCall call;
        QString summary;
        QString body;
    };
    // A direct call is titled with the caller. A group call is titled with the conversation, and
    // the caller moves into the body.
    const QList<Case> cases{
        {"direct", {}, "Lee Moran", "is calling you"},
        {"group", {.kind = "group", .conversationName = "Launch crew"}, "Launch crew", "Lee Moran is calling"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToastFixture f;
        // A copy, because the id is compared again after the toast has been closed.
        const auto shown = f.ringAndWait(c.call);
        EXPECT_EQ(shown.summary, c.summary);
        EXPECT_EQ(shown.body, c.body);
        // The list alternates keys and labels. "default" is the click on the toast's body and has
        // no label; the buttons are numbered by position, so a new order would change what
        // "action-2" means in the tests that click it.
        EXPECT_EQ(shown.actions,
                  (QStringList{"default", "", "action-0", "Video", "action-1", "Audio", "action-2", "Decline"}));
        EXPECT_EQ(shown.hints.value("urgency").toUInt(), 2u);
        EXPECT_EQ(shown.hints.value("category").toString(), "call.incoming");
        EXPECT_TRUE(shown.hints.value("suppress-sound").toBool()) << "the program loops its own ring";
        EXPECT_FALSE(shown.hints.contains("image-path")) << "no photo, no image";
        EXPECT_EQ(shown.timeout, 0) << "the toast does not expire by itself";
        EXPECT_TRUE(f.ring->playing);
        // The comparison is with the whole list, so a second load of the ring would fail here too.
        EXPECT_EQ(f.ring->loads, QStringList{kRingAsset});

        // After 50 s without an answer the toast goes, and nothing is sent.
        f.clock->advance(DesktopIncomingCall::kRingTime - std::chrono::seconds(1));
        flushEvents();
        EXPECT_EQ(DesktopIncomingCall::ringingCallId(), QStringLiteral("c1"));
        f.clock->advance(std::chrono::seconds(1));
        ASSERT_TRUE(processEventsUntil([&] { return f.notifications->closed == QList<uint>{shown.id}; }));
        EXPECT_FALSE(DesktopIncomingCall::ringingCallId());
        EXPECT_FALSE(f.ring->playing);
        EXPECT_EQ(f.declines(), 0);
    }
}

TEST(DesktopIncomingCall, UpdatesEndTheToastOnlyWhenTheCallStopsRingingForTheUser) {
    if (!haveBus()) GTEST_SKIP() << "no session bus";
    struct Case {
        const char* name;
        RingingCall update;
        bool ends;
    };
    // The call's status and the user's own state count together. "active" with the state "joined"
    // ends the toast, but "active" alone leaves it ringing, and so does a call in which the user
    // has no entry. An update for c2 leaves c1 alone, even when it says "ended".
    const QList<Case> cases{
        {"the caller hung up", {.status = "ended"}, true},
        {"missed", {.status = "missed"}, true},
        {"answered on another device", {.status = "active", .myState = "joined"}, true},
        {"declined on another device", {.myState = "declined"}, true},
        {"the user has no entry", {.status = "active", .myState = nullptr}, false},
        {"still ringing for the user", {.status = "active"}, false},
        {"another call ends", {.id = QStringLiteral("c2"), .status = "ended"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToastFixture f;
        f.ringAndWait({});
        f.send(updatedFrame(c.update));
        // There is a close to wait for only in the ending cases. In the others the flush below
        // gives a wrongly sent close time to arrive before the checks.
        if (c.ends) {
            ASSERT_TRUE(processEventsUntil([&] { return f.notifications->closed.size() == 1; }));
        }
        flushEvents();
        EXPECT_EQ(DesktopIncomingCall::ringingCallId().has_value(), !c.ends);
        EXPECT_EQ(f.ring->playing, !c.ends);
        EXPECT_EQ(f.notifications->closed.isEmpty(), !c.ends);
        EXPECT_EQ(f.declines(), 0);
    }
}

TEST(DesktopIncomingCall, ButtonsJoinWithOrWithoutCameraOrDecline) {
    if (!haveBus()) GTEST_SKIP() << "no session bus";
    struct Case {
        const char* name;
        QString key;
        // Three outcomes in one value: true joins with the camera, false joins without it, and
        // empty declines.
        std::optional<bool> joinsWithVideo;
    };
    const QList<Case> cases{
        {"accept with video", "action-0", true},
        {"accept with audio", "action-1", false},
        {"decline", "action-2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToastFixture f;
        // The call is a video call in all cases, so joining with audio shows that the button
        // decides about the camera and not the kind of call.
        f.ringAndWait({.video = true});
        f.clickToast(0, c.key);
        // This asks whether there is a value, not what it is: the audio case holds false and still
        // belongs in this branch.
        if (c.joinsWithVideo) {
            ASSERT_TRUE(processEventsUntil([&] { return f.windowPage() != nullptr; }));
            const CallPage* page = f.windowPage();
            EXPECT_EQ(page->args().callId, QStringLiteral("c1"));
            EXPECT_EQ(page->args().title, QStringLiteral("Lee Moran"));
            EXPECT_EQ(page->args().video, *c.joinsWithVideo);
            EXPECT_FALSE(page->args().companion);
            EXPECT_FALSE(page->args().resumed);
            // Seeing the window open is not enough; the join request has to reach the service as
            // well, and exactly once.
            ASSERT_TRUE(processEventsUntil([&] { return f.requests("/chat/api/calls/c1/join/") == 1; }));
            EXPECT_EQ(f.declines(), 0);
        } else {
            ASSERT_TRUE(processEventsUntil([&] { return f.declines() == 1; }));
            EXPECT_FALSE(f.callWindowOpen());
        }
        flushEvents();
        EXPECT_FALSE(DesktopIncomingCall::ringingCallId());
        EXPECT_FALSE(f.ring->playing);
        // The service removes a toast that was acted on; the program hides nothing.
        EXPECT_TRUE(f.notifications->closed.isEmpty());
        // Clicks after the end find nothing to do.
        f.clickToast(0, QStringLiteral("action-2"));
        flushEvents();
        EXPECT_EQ(f.declines(), c.joinsWithVideo ? 0 : 1);
    }
}

// The ringing toast and the toasts' clicks are the wiring's: a reset locator
// rings nothing, and a click reaches the listeners of the wiring that is.
TEST(DesktopIncomingCall, AResetLocatorRingsNothingAndItsListenersGetTheClicks) {
    if (!haveBus()) GTEST_SKIP() << "no session bus";
    ToastFixture f;
    f.ringAndWait({});
    // Makes sure that a call was ringing, since otherwise the empty id after the reset would prove
    // nothing.
    ASSERT_EQ(DesktopIncomingCall::ringingCallId(), QStringLiteral("c1"));
    QList<DesktopCallToastAction> before;
    const auto old = DesktopCallAlert::actions().listen([&](const DesktopCallToastAction& a) { before << a; });

    common::ServiceLocator::instance().reset();
    EXPECT_EQ(DesktopIncomingCall::ringingCallId(), std::nullopt);
    EXPECT_FALSE(DesktopIncomingCall::ringPlaying());
    QList<DesktopCallToastAction> after;
    // actions() has to be asked again after the reset, as it now belongs to the new wiring. The
    // toast still on the desktop was shown under the old one, yet its click carries the call id in
    // its payload and can be read by the new listener.
    const auto fresh = DesktopCallAlert::actions().listen([&](const DesktopCallToastAction& a) { after << a; });
    f.clickToast(0, QStringLiteral("action-2"));
    ASSERT_TRUE(processEventsUntil([&] { return !after.isEmpty(); }));
    EXPECT_EQ(after, (QList<DesktopCallToastAction>{{DesktopCallAction::decline, QStringLiteral("c1")}}));
    flushEvents();
    // Checked after the click has reached the new listener and pending events have run, so an
    // empty list means that the old listener was passed over and not that the click is still on
    // its way.
    EXPECT_TRUE(before.isEmpty());
}

TEST(DesktopIncomingCall, TheBodyOpensTheIncomingCallPageAndOtherCallsActionsAreIgnored) {
    if (!haveBus()) GTEST_SKIP() << "no session bus";
    ToastFixture f;
    f.ringAndWait({.video = true});
    // A toast of another call (an older one, say) is clicked: nothing happens to this one.
    shared::ToastDetails other;
    // The only button of this toast gets the key "action-0", although it declines. Keys follow the
    // position in the list; the meaning is in the payload, which names c2 here.
    other.actions = {{QStringLiteral("Decline"), DesktopCallAlert::payload(DesktopCallAction::decline, "c2")}};
    testing_support::await(shared::DesktopNotifications::plugin().show(
        7, "Old", "call", other, DesktopCallAlert::payload(DesktopCallAction::open, "c2")));
    ASSERT_EQ(f.toasts(), 2);
    f.clickToast(1, QStringLiteral("action-0"));
    f.clickToast(1, QStringLiteral("default"));
    // A click of this toast after those two tells that they were read.
    f.clickToast(0, QStringLiteral("default"));
    auto* navigator = f.windows->window(0)->navigator;
    // The page has been coming up since the call rang, so this condition can hold before the click
    // is read. The wait for an empty ringing id below is the one that shows it was.
    ASSERT_TRUE(processEventsUntil([&] { return IncomingCallPage::shownCallId() == QStringLiteral("c1"); }));
    // The click is read: the toast's bookkeeping ends, the page rings on.
    ASSERT_TRUE(processEventsUntil([&] { return !DesktopIncomingCall::ringingCallId(); }));
    flushEvents();
    EXPECT_EQ(f.declines(QStringLiteral("c2")), 0);
    EXPECT_EQ(navigator->depth(), 2) << "one page, the ringing call's, shown since it rang";
    EXPECT_FALSE(DesktopIncomingCall::ringingCallId());
    // The page rings the same ring on its own.
    EXPECT_TRUE(f.ring->playing);
    EXPECT_EQ(f.declines(), 0);
    // Leaving the page must stop the ring, which by now is the page's own, the toast's part having
    // ended with the click.
    navigator->pop();
    ASSERT_TRUE(processEventsUntil([&] { return !IncomingCallPage::shownCallId(); }));
    EXPECT_FALSE(f.ring->playing);
}

// A desktop without a notification service still sees and hears the call:
// the incoming call page comes up in the window with its answers and rings;
// its decline is sent and ends the ring.
TEST(DesktopIncomingCall, EveryCallRingsInTheWindowWhateverTheToastsDo) {
    if (!haveBus()) GTEST_SKIP() << "no session bus";
    ToastFixture f;
    // Takes the notification service off the bus. The flush lets its going be noticed before the
    // call arrives.
    f.notifications.reset();
    flushEvents();
    f.send(ringingFrame({.video = true}));
    ASSERT_TRUE(processEventsUntil([&] { return IncomingCallPage::shownCallId() == QStringLiteral("c1"); }));
    auto* navigator = f.windows->window(0)->navigator;
    ASSERT_TRUE(processEventsUntil([&] { return navigator->depth() == 2; }));
    auto* page = qobject_cast<IncomingCallPage*>(navigator->topRoute()->widget());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(f.ring->playing);
    // The call counts as ringing although no toast could be shown, so the record of the ringing
    // call does not depend on the service.
    EXPECT_EQ(DesktopIncomingCall::ringingCallId(), QStringLiteral("c1"));
    EXPECT_FALSE(DesktopIncomingCall::ringPlaying()) << "one ring, the page's";
    ASSERT_NE(page->acceptVideoButton(), nullptr);
    // isVisibleTo asks whether the button would show if the page did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(page->acceptButton()->isVisibleTo(page));
    QTest::mouseClick(page->declineButton(), Qt::LeftButton, {}, page->declineButton()->rect().center());
    ASSERT_TRUE(processEventsUntil([&] { return f.declines() == 1 && !IncomingCallPage::shownCallId(); }));
    EXPECT_FALSE(f.ring->playing);
}

// The next call right after one declined on its toast: the first call's page
// is on its way out and holds no call any more, so the next one rings with
// its toast and its page.
TEST(DesktopIncomingCall, TheNextCallRingsWhileThePageOfADeclinedOneIsStillGoing) {
    if (!haveBus()) GTEST_SKIP() << "no session bus";
    ToastFixture f;
    f.ringAndWait({.video = true});
    auto* navigator = f.windows->window(0)->navigator;
    ASSERT_TRUE(processEventsUntil([&] { return navigator->depth() == 2; }));
    // A guarded pointer, because the page may be deleted while the event loop runs. The wait below
    // then needs the page to be still there and done at once, which is the very moment this test
    // is about.
    QPointer<IncomingCallPage> first = qobject_cast<IncomingCallPage*>(navigator->topRoute()->widget());
    ASSERT_NE(first, nullptr);
    f.clickToast(0, QStringLiteral("action-2"));
    ASSERT_TRUE(processEventsUntil([&] { return first && first->done(); }));
    EXPECT_FALSE(IncomingCallPage::shownCallId()) << "a page that is going shows no call";
    // Sent with no flush in between, while the first page is still leaving. A page that shows
    // another call makes the listener drop a ringing frame, so c2 can ring only if the first page
    // has already given up c1.
    f.send(ringingFrame({.id = QStringLiteral("c2"), .video = true}));
    ASSERT_TRUE(f.waitForToasts(2));
    EXPECT_EQ(DesktopIncomingCall::ringingCallId(), QStringLiteral("c2"));
    ASSERT_TRUE(processEventsUntil([&] { return IncomingCallPage::shownCallId() == QStringLiteral("c2"); }));
    ASSERT_TRUE(processEventsUntil([&] { return f.declines() == 1; }));
    EXPECT_EQ(f.declines(QStringLiteral("c2")), 0);
}

// Declined or answered on the page in the window: the toast goes from the
// desktop at once, and a call that rings before the service says the first
// one ended rings with its toast and its page.
TEST(DesktopIncomingCall, AnAnswerOnThePageEndsTheToastAndTheNextCallRingsAtOnce) {
    if (!haveBus()) GTEST_SKIP() << "no session bus";
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        ToastFixture f;
        auto* navigator = f.windows->window(0)->navigator;
        const uint toast = f.ringAndWait({.video = true}).id;
        ASSERT_TRUE(processEventsUntil([&] { return IncomingCallPage::shownCallId() == QStringLiteral("c1"); }));
        auto* page = qobject_cast<IncomingCallPage*>(navigator->topRoute()->widget());
        ASSERT_NE(page, nullptr);
        QWidget* button = accept ? page->acceptButton() : page->declineButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // Read straight after the click without running the event loop: the ringing state ends
        // within the click itself, and only the closing of the toast takes longer.
        EXPECT_FALSE(DesktopIncomingCall::ringingCallId());
        // Here the program has to close the toast itself. After a click on the toast the service
        // removes it, and no close is expected.
        ASSERT_TRUE(processEventsUntil([&] { return f.notifications->closed.contains(toast); }))
            << "the toast stays on the desktop";
        // The accepted run ends here, because a user who is in a call does not get the next one as
        // a ringing call.
        if (accept) {
            EXPECT_EQ(f.declines(), 0);
            continue;
        }
        // No word from the service that the first call ended: the next one rings.
        f.send(ringingFrame({.id = QStringLiteral("c2"), .video = true}));
        ASSERT_TRUE(f.waitForToasts(2));
        EXPECT_EQ(DesktopIncomingCall::ringingCallId(), QStringLiteral("c2"));
        ASSERT_TRUE(processEventsUntil([&] { return IncomingCallPage::shownCallId() == QStringLiteral("c2"); }));
        ASSERT_TRUE(processEventsUntil([&] { return f.declines() == 1; }));
    }
}

TEST(DesktopCallAlert, TheCallersPhotoComesFromHttpIntoThePrivateFolderOrNotAtAll) {
    if (!haveBus()) GTEST_SKIP() << "no session bus";
    // The 8 + 2048 = 2056 bytes are compared with the saved file below, so a cut or altered copy
    // would be noticed.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(2048, 'x');
    struct Case {
        const char* name;
        // A function rather than a text, because the address contains the base URL of the case's
        // own server, and the reply has to be registered there before the call rings.
        std::function<std::optional<QString>(ToastFixture&)> address;
        bool image;
    };
    const QList<Case> cases{
        {"no photo", [](ToastFixture&) { return std::nullopt; }, false},
        {"404",
         [](ToastFixture& f) {
             f.http.on("GET", "/photos/gone.png", FakeReply::json(404, Json{{"detail", "Not found."}}));
             return f.photoAddress("/photos/gone.png");
         },
         false},
        {"slower than 3 s",
         [](ToastFixture& f) {
             f.http.on("GET", "/photos/slow.png", FakeReply::text(200, "late").after(std::chrono::milliseconds(4000)));
             return f.photoAddress("/photos/slow.png");
         },
         false},
        {"a file address", [](ToastFixture&) { return QStringLiteral("file:///etc/passwd"); }, false},
        {"200",
         [png](ToastFixture& f) {
             f.http.on("GET", "/photos/lee.png", FakeReply::text(200, png));
             return f.photoAddress("/photos/lee.png");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToastFixture f;
        const auto shown = f.ringAndWait({.photo = c.address(f)});
        EXPECT_EQ(shown.hints.contains("image-path"), c.image);
        // For these cases it is enough that the toast came without an image: a photo that fails,
        // is late or has an address other than http must not hold back the call.
        if (!c.image) continue;
        // The hint carries a file URL, which has to be turned into a path before it can be
        // compared or opened.
        const QString path = QUrl(shown.hints.value("image-path").toString()).toLocalFile();
        const QString folder = DesktopCallAlert::photoFolder();
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folder).absolutePath());
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("quorvel_caller_")));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), png);
        // The mask picks out the rights of the group and of others, and none of them may be set.
        // The owner's rights are left out of the comparison.
        EXPECT_EQ(QFile::permissions(folder) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
                  QFile::Permissions());
        // Nothing but photos is left in the folder: no half-written file.
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            EXPECT_TRUE(name.startsWith(QStringLiteral("quorvel_caller_")) && !name.contains(u'.'))
                << name.toStdString();
        // The same address gives the same file.
        const auto again = testing_support::await(DesktopCallAlert::downloadPhoto(c.address(f)));
        EXPECT_EQ(again, path);
    }
}

TEST(DesktopCallAlert, APhotoThatArrivesAfterTheCallStoppedRingingShowsNoToast) {
    if (!haveBus()) GTEST_SKIP() << "no session bus";
    ToastFixture f;
    // The 600 ms leave room for the hang-up below to arrive while the photo is still loading.
    f.http.on("GET", "/photos/lee.png", FakeReply::text(200, "picture").after(std::chrono::milliseconds(600)));
    f.send(ringingFrame({.photo = f.photoAddress("/photos/lee.png")}));
    EXPECT_EQ(DesktopIncomingCall::ringingCallId(), QStringLiteral("c1"));
    // The caller hangs up while the photo is on its way.
    f.send(updatedFrame({.status = "ended"}));
    EXPECT_FALSE(DesktopIncomingCall::ringingCallId());
    // A hide waits for the toast's show, which ends once the photo is in.
    testing_support::await(DesktopCallAlert::hide(QStringLiteral("c1")));
    // One request shows that the photo was really asked for, so the missing toast is due to the
    // ended call and not to a show that did not begin.
    EXPECT_EQ(f.http.requestsTo("/photos/lee.png").size(), 1);
    EXPECT_EQ(f.toasts(), 0);
    EXPECT_FALSE(f.ring->playing);
}
