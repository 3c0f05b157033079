/*
 * Drives the incoming call page as a user and the server would, and checks what reaches the other
 * side. A RingingCall is turned into a wire frame, parsed by the real use case and handed to a
 * page on the main window's navigator. Clicks, the fake clock or an update frame then end the
 * ringing, and the fixture's request counts, ring log and call window show the outcome.
 * IncomingCallPage::shownCallId() is shared by the pages of the process, so the tests also check
 * that it is cleared. A fixture has to exist before a page is made, because parsing goes through
 * the service locator.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include "call_domain/usecases/call_use_cases.h"
#include "call_views_support.h"
#include "common/detach.h"
#include "incoming_fixture.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "shared/framework/app_router.h"
#include "testing/animations.h"

using namespace live_kit;
using namespace live_kit::testing;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// Goes through the same JSON shape as a live event instead of filling the entity by hand. The
// result is dereferenced unchecked, so the frame must parse as a ringing call.
call_domain::CallRingingEntity ringingOf(const RingingCall& r) {
    auto parse = common::ServiceLocator::instance().get<call_domain::ParseCallRingingUseCase>();
    return *parse->call(ringingFrame(r));
}

// Pages pushed on the main window's navigator as the toast's body does.
struct PageFixture : IncomingFixture {
    IncomingCallPage* push(const RingingCall& r) {
        auto* page = new IncomingCallPage(ringingOf(r), QStringLiteral("me"));
        // The push is detached, not awaited: the test carries on while the page is sliding in.
        common::detach(shared::AppRouter::pushSlideRightAny(page), QStringLiteral("push"));
        // Clicks are aimed at the centre of a widget's rectangle, so the page needs a real size
        // before a test may press anything.
        EXPECT_TRUE(processEventsUntil([page] { return page->isVisible() && page->width() > 0; }));
        flushEvents();
        return page;
    }
    shared::Navigator* navigator() const { return windows->window(0)->navigator; }
    // The page is off the navigator and gone.
    bool popped(QPointer<IncomingCallPage> page) {
        // Qt holds back deferred deletes while no event loop of the right level runs, so each
        // round delivers them by hand. The QPointer turns null on deletion, and a depth of 1 means
        // just the root page is left.
        return processEventsUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !page && navigator()->depth() == 1;
        });
    }
};

// ASSERT_NE returns from this helper alone: with a null widget the failure is recorded and the
// click is skipped, but the calling test goes on.
void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

}  // namespace

TEST(IncomingCallPage, ShowsWhoCallsAndTheButtonsTheCallAllows) {
    struct Case {
        const char* name;
        RingingCall call;
        QString title;
        QString subtitle;
        bool videoButton;
        const char* screenshot;
    };
    const QList<Case> cases{
        {"direct audio", {}, "Lee Moran", "Incoming call", false, "incoming_call_page_direct_audio.png"},
        {"direct video",
         {.video = true},
         "Lee Moran",
         "Incoming video call",
         true,
         "incoming_call_page_direct_video.png"},
        {"group",
         {.video = true, .kind = "group", .conversationName = "Launch crew"},
         "Launch crew",
         "Lee Moran is calling",
         true,
         "incoming_call_page_group.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        // A fixed size keeps the button positions and the screenshots independent of the
        // platform's default window size.
        f.windows->window(0)->widget->resize(420, 760);
        f.navigator()->setGeometry(0, 0, 420, 760);
        IncomingCallPage* page = f.push(c.call);
        EXPECT_EQ(page->titleLabel()->text(), c.title);
        EXPECT_EQ(page->subtitleLabel()->text(), c.subtitle);
        // An audio call has no video button at all: the accessor gives null, not a hidden widget.
        EXPECT_EQ(page->acceptVideoButton() != nullptr, c.videoButton);
        EXPECT_EQ(IncomingCallPage::shownCallId(), QStringLiteral("c1"));
        EXPECT_TRUE(page->ringPlaying());
        // Decline on the left, accept on the right, accept with video between them.
        const int declineX = page->declineButton()->mapTo(page, QPoint()).x();
        // mapTo gives both buttons' corners in the page's coordinates, so they compare even if
        // their parent widgets differ.
        const int acceptX = page->acceptButton()->mapTo(page, QPoint()).x();
        EXPECT_LT(declineX, acceptX);
        if (c.videoButton) {
            const int videoX = page->acceptVideoButton()->mapTo(page, QPoint()).x();
            EXPECT_LT(declineX, videoX);
            EXPECT_LT(videoX, acceptX);
        }
        EXPECT_EQ(page->findChild<QLabel*>("incomingDeclineLabel")->text(), "Decline");
        EXPECT_EQ(page->findChild<QLabel*>("incomingAcceptLabel")->text(), "Accept");
        // The page slides in first.
        ASSERT_TRUE(testing_support::settleAnimations());
        f.windows->window(0)->widget->grab().save(screenshotPath(QString::fromLatin1(c.screenshot)));
    }
}

// Words beyond the fourth are dropped: six words starting l, c, w, s, a, m give "LCWS". Runs of
// spaces make no empty words, an empty title gives no initials, and letters outside ASCII are
// upper-cased too, as "ölçer" gives "Ö".
TEST(IncomingCallPage, InitialsTakeTheFirstCharacterOfAtMostFourWords) {
    const QList<QPair<QString, QString>> cases{
        {"Lee Moran", "LM"},  {"launch crew weekly sync and more", "LCWS"}, {"  spaced   out  ", "SO"}, {"", ""},
        {"Ünal ölçer", "ÜÖ"},
    };
    for (const auto& [title, initials] : cases)
        EXPECT_EQ(IncomingCallPage::initialsOf(title), initials) << title.toStdString();
}

TEST(IncomingCallPage, DeclineSendsOneRequestAndTheBackKeyDeclinesToo) {
    struct Case {
        const char* name;
        std::function<void(IncomingCallPage*)> act;
    };
    const QList<Case> cases{
        {"decline pressed twice",
         [](IncomingCallPage* page) {
             RoomRoundButton* decline = page->declineButton();
             click(decline);
             if (page) click(decline);
         }},
        {"the back key", [](IncomingCallPage* page) { QTest::keyClick(page, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        QPointer<IncomingCallPage> page = f.push({});
        c.act(page);
        // This wait ends at the first request. The exact count is checked after the page has gone
        // and the events are flushed, when a second request would have shown up.
        ASSERT_TRUE(processEventsUntil([&] { return f.declines() >= 1; }));
        EXPECT_TRUE(f.popped(page));
        flushEvents();
        EXPECT_EQ(f.declines(), 1);
        EXPECT_FALSE(f.ring->playing);
        // An empty optional: no page claims a call any more.
        EXPECT_FALSE(IncomingCallPage::shownCallId());
        EXPECT_FALSE(f.callWindowOpen());
    }
}

TEST(IncomingCallPage, AcceptOpensTheCallWindowThatJoinsTheCall) {
    struct Case {
        const char* name;
        bool video;
    };
    for (const Case& c : {Case{"with video", true}, Case{"without", false}}) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        // The call is a video call in both cases, so both accept buttons exist. The button
        // pressed, not the call, decides whether the window joins with video.
        QPointer<IncomingCallPage> page = f.push({.video = true});
        click(c.video ? page->acceptVideoButton() : page->acceptButton());
        ASSERT_TRUE(processEventsUntil([&] { return f.windowPage() != nullptr; }));
        EXPECT_EQ(f.windowPage()->args().video, c.video);
        EXPECT_EQ(f.windowPage()->args().callId, QStringLiteral("c1"));
        // The window exists before its join request has gone out, so the request gets a wait of
        // its own.
        ASSERT_TRUE(processEventsUntil([&] { return f.requests("/chat/api/calls/c1/join/") == 1; }));
        EXPECT_TRUE(f.popped(page));
        EXPECT_FALSE(f.ring->playing);
        EXPECT_EQ(f.declines(), 0);
    }
}

TEST(IncomingCallPage, TheTimeOutAndUpdatesCloseItWithoutADecline) {
    {
        SCOPED_TRACE("50 s, then a late accept");
        PageFixture f;
        QPointer<IncomingCallPage> page = f.push({});
        RoomRoundButton* accept = page->acceptButton();
        // The fake clock runs the whole ring time at once. No events are processed before the next
        // checks, so the page is already done but not yet deleted, which is the moment a late
        // press could hit.
        f.clock->advance(IncomingCallPage::kRingTime);
        // The page is on its way out: a press on accept does nothing.
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->done());
        click(accept);
        EXPECT_TRUE(f.popped(page));
        flushEvents();
        EXPECT_FALSE(f.callWindowOpen());
        EXPECT_EQ(f.declines(), 0);
        EXPECT_FALSE(f.ring->playing);
    }
    struct Case {
        const char* name;
        RingingCall update;
        bool closes;
    };
    // With a null myState the user is left out of the participants, and an active call alone does
    // not close the page. It closes when the user's own entry says "joined" while the page still
    // rings, or when the call has ended.
    const QList<Case> cases{
        {"the user is not among the participants", {.status = "active", .myState = nullptr}, false},
        {"answered on another device", {.status = "active", .myState = "joined"}, true},
        {"the caller hung up", {.status = "ended", .myState = "missed"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        QPointer<IncomingCallPage> page = f.push({});
        // send() returns after the frame has been read by the listeners, so the case that must
        // stay open is checked after the update took effect, not before it arrived.
        f.send(updatedFrame(c.update));
        if (c.closes) EXPECT_TRUE(f.popped(page));
        flushEvents();
        // A deleted page and one that is done but still alive both count as closed.
        EXPECT_EQ(page && !page->done(), !c.closes);
        EXPECT_EQ(IncomingCallPage::shownCallId().has_value(), !c.closes);
        EXPECT_EQ(f.declines(), 0);
    }
}

// The constructor sets the shown id, so these pages need no navigator. A page clears the id on
// deletion just when it is still its own: deleting the "c1" page leaves "c2" in place, and
// deleting the "c2" page empties it.
TEST(IncomingCallPage, TheShownIdBelongsToThePageThatSetItLast) {
    PageFixture f;
    auto* first = new IncomingCallPage(ringingOf({}), QStringLiteral("me"));
    auto* second = new IncomingCallPage(ringingOf({.id = QStringLiteral("c2")}), QStringLiteral("me"));
    EXPECT_EQ(IncomingCallPage::shownCallId(), QStringLiteral("c2"));
    delete first;
    EXPECT_EQ(IncomingCallPage::shownCallId(), QStringLiteral("c2")) << "the first page leaves the second's id";
    delete second;
    EXPECT_FALSE(IncomingCallPage::shownCallId());
}
