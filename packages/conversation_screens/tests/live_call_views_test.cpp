// The join views over the live-calls register: the banner and the join
// button show only while their conversation's call can be joined, and the
// pill joins at once or, from another device, through the two-action sheet.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "conversation/calls/live_calls.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation_screens/calls/live_call_views.h"
#include "conversation_screens/sheets/conversation_action_sheets.h"
#include "live_calls_fixture.h"
#include "nav_window.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"

using namespace calls_support;
using conversation::CallsAppRouter;
using conversation::LiveCallBanner;
using conversation::LiveCallJoinButton;
using conversation::LiveCalls;
using testing_support::processEventsUntil;

namespace {

// The id that SignedIn reports and that the tests give their own participant. The two must match,
// or the views would take my entry for somebody else's.
const QString kMe = QStringLiteral("sso-me");

// Supplies the signed-in user through the provider interface, so the views can tell my participant
// from the others. The user is set in the constructor and is there from the first read.
class SignedIn : public shared::Controller, public shared::ICurrentUserProvider {
public:
    SignedIn() {
        shared::CurrentUserModel user;
        user.ssoId = kMe;
        m_user.set(user);
    }
    const shared::Rx<std::optional<shared::CurrentUserModel>>& coreUserModel() const override { return m_user; }
    shared::Rx<std::optional<shared::CurrentUserModel>> m_user;
};

struct Join {
    QString callId;
    QString title;
    bool companion;
    bool video;
    bool operator==(const Join&) const = default;
};

class JoinViews : public ::testing::Test {
protected:
    // Order matters here: reset the old controllers, let their deferred deletes run, and only then
    // register the new provider.
    void SetUp() override {
        shared::Controllers::reset();
        // The current-user finder keeps the instance it first found while that
        // lives: the provider of an earlier test, closed but not yet deleted,
        // must be gone before this test's own is registered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shared::Controllers::putAs<shared::ICurrentUserProvider>(std::make_unique<SignedIn>());
        // The register is reached through static calls and outlives a fixture, so it is emptied
        // before the test as well as after it.
        LiveCalls::stop();
        // Stands in for the calls screens and records the arguments of each join. The lambda holds
        // this fixture, which is why TearDown has to take it out of the shared router again.
        CallsAppRouter::of()->openJoinCallPageHook = [this](const QString& id, const QString& title, bool companion,
                                                            bool video) {
            joins << Join{id, title, companion, video};
        };
    }
    void TearDown() override {
        CallsAppRouter::of()->openJoinCallPageHook = nullptr;
        LiveCalls::stop();
        shared::Controllers::reset();
    }

    // A page with a banner over the messages and a join button in a header.
    struct Page {
        // The widgets belong to the Qt parent chain under the window's nav. Page itself holds
        // plain pointers and frees nothing, so it must not be used after its NavWindow is gone.
        explicit Page(NavWindow& w) {
            page = new QWidget(w.nav.get());
            page->resize(w.nav->size());
            auto* column = new QVBoxLayout(page);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            auto* header = new QWidget(page);
            header->setFixedHeight(56);
            header->setStyleSheet(QStringLiteral("background: white;"));
            auto* headerRow = new QHBoxLayout(header);
            headerRow->addWidget(new QLabel(QStringLiteral("Launch crew"), header), 1);
            button = new LiveCallJoinButton(QStringLiteral("conv-a"), QStringLiteral("Launch crew"),
                                            QMargins(0, 0, 8, 0), header);
            headerRow->addWidget(button);
            column->addWidget(header);
            banner = new LiveCallBanner(QStringLiteral("conv-a"), QStringLiteral("Launch crew"), page);
            column->addWidget(banner);
            // The stretch takes the spare height, so the layout does not pull the banner taller
            // and its height can be compared exactly.
            column->addStretch(1);
            page->show();
        }
        QWidget* page;
        LiveCallJoinButton* button;
        LiveCallBanner* banner;
    };

    // An active call that is c1 in conv-a each time, so putting another huddle updates the same
    // call instead of adding a second one.
    static CallEntity huddle(QList<CallParticipantEntity> people, bool video = false) {
        CallEntity c = call("c1", "conv-a", CallStatus::active, std::move(people));
        c.startedWithVideo = video;
        return c;
    }
    // Asks for the banner's full height. A banner at some height between 0 and kHeight counts
    // neither as shown nor as hidden, so the tests poll for the state they expect.
    static bool shows(const Page& p) {
        return p.banner->height() == LiveCallBanner::kHeight && p.button->pill()->isVisible();
    }
    static bool hidden(const Page& p) { return p.banner->height() == 0 && !p.button->pill()->isVisible(); }

    QList<Join> joins;
};

}  // namespace

TEST_F(JoinViews, ShowWhileJoinableAndJoinAtOnce) {
    // 600 gives the phone layout's screenshot and 1000 the desktop one, split at 900 below.
    for (const int width : {600, 1000}) {
        SCOPED_TRACE(width);
        // SetUp runs once for both widths. Without this, the c2 call left active by the first pass
        // would still be registered in the second.
        LiveCalls::stop();
        joins.clear();
        NavWindow w(width);
        Page p(w);
        EXPECT_TRUE(hidden(p));
        // While hidden the button takes no room at all, not even its right margin of 8.
        EXPECT_EQ(p.button->size(), QSize(0, 0));

        // Ringing, nobody in yet: nothing; someone joins: both show.
        LiveCalls::_put(call("c1", "conv-a", CallStatus::ringing, {member("ana", CallParticipantState::ringing)}));
        // The views are hidden already, so waiting for that would succeed at once. Pending events
        // are run first to give a wrong update the chance to show.
        testing_support::flushEvents();
        EXPECT_TRUE(hidden(p));
        LiveCalls::_put(huddle({member("ana", CallParticipantState::joined)}, true));
        ASSERT_TRUE(processEventsUntil([&] { return shows(p); }));
        w.screenshot(width < 900 ? "live_call_banner_phone" : "live_call_banner_desktop");

        click(p.button->pill());
        click(p.banner->pill());
        const Join expected{"c1", "Launch crew", false, true};
        EXPECT_EQ(joins, (QList<Join>{expected, expected}));
        EXPECT_EQ(w.nav->depth(), 0) << "no sheet for a first join";

        // Another conversation's call leaves these views alone; the end of this one hides them.
        LiveCalls::_put(call("c2", "conv-b", CallStatus::active, {member("bo", CallParticipantState::joined)}));
        EXPECT_TRUE(shows(p));
        LiveCalls::_put(call("c1", "conv-a", CallStatus::ended));
        ASSERT_TRUE(processEventsUntil([&] { return hidden(p); }));
    }
}

TEST_F(JoinViews, HiddenForARingingInviteThisDevicesCallAndAfterStop) {
    NavWindow w(1000);
    Page p(w);
    // The call rings for me: the incoming-call alert answers it, not these views.
    LiveCalls::_put(huddle({member("ana", CallParticipantState::joined), member(kMe, CallParticipantState::ringing)}));
    testing_support::flushEvents();
    EXPECT_TRUE(hidden(p));
    LiveCalls::_put(huddle({member("ana", CallParticipantState::joined), member(kMe, CallParticipantState::left)}));
    ASSERT_TRUE(processEventsUntil([&] { return shows(p); }));

    // In that very call on this device (the service's frame says I joined):
    // hidden; after its end the next frame brings them back.
    ThisDeviceCall device;
    // Marks c1 as the call of this device. The frame put next has the same participants as in the
    // other-device test below, so only this mark makes the views hide.
    device.begin(huddle({}));
    LiveCalls::_put(huddle({member("ana", CallParticipantState::joined), member(kMe, CallParticipantState::joined)}));
    ASSERT_TRUE(processEventsUntil([&] { return hidden(p); }));
    device.end();
    LiveCalls::_put(huddle({member("ana", CallParticipantState::joined), member(kMe, CallParticipantState::left)}));
    ASSERT_TRUE(processEventsUntil([&] { return shows(p); }));

    // Stopping drops the calls without an ended frame; both the views and the plain query must
    // notice.
    LiveCalls::stop();
    ASSERT_TRUE(processEventsUntil([&] { return hidden(p); }));
    EXPECT_FALSE(conversation::hasJoinableCall(QStringLiteral("conv-a")));
}

TEST_F(JoinViews, FromAnotherDeviceThePillAsksToMoveTheCallOrAddThisDevice) {
    // A row's index in the sheet and the companion flag its join must carry: 0 moves the call here
    // (false), 1 adds this device (true).
    struct Case {
        int action;
        bool companion;
    };
    for (const int width : {600, 1000}) {
        for (const Case c : {Case{0, false}, Case{1, true}}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(width).arg(c.action).toStdString());
            LiveCalls::stop();
            joins.clear();
            NavWindow w(width);
            Page p(w);
            LiveCalls::_put(
                huddle({member("ana", CallParticipantState::joined), member(kMe, CallParticipantState::joined)}));
            ASSERT_TRUE(processEventsUntil([&] { return shows(p); }));
            click(p.banner->pill());
            ASSERT_TRUE(w.waitForRoute("callJoinSheet"));
            auto* sheet = w.shown<conversation::ConversationsMoreSheet>();
            ASSERT_TRUE(sheet);
            EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("sheetTitle"))->text(),
                      shared::tr(QStringLiteral("call_join_title")));
            QStringList labels;
            for (QWidget* row : sheet->rows()) labels << row->findChild<QLabel*>(QStringLiteral("actionTitle"))->text();
            EXPECT_EQ(labels, (QStringList{shared::tr(QStringLiteral("call_move_here")),
                                           shared::tr(QStringLiteral("call_add_this_device"))}));
            // Opening the sheet must not join by itself; the join waits for a row to be picked.
            EXPECT_TRUE(joins.isEmpty());
            if (c.action == 0) w.screenshot(width < 900 ? "call_join_sheet_phone" : "call_join_sheet_dialog");
            click(sheet->rows().at(c.action));
            ASSERT_TRUE(w.waitForNoRoute());
            // Exactly one join, made with the picked row's flag. Video is false because huddle was
            // called without it.
            EXPECT_EQ(joins, (QList<Join>{{"c1", "Launch crew", c.companion, false}}));
        }
    }
}

TEST_F(JoinViews, WithoutTheCallsScreensTheJoinSaysCallsAreUnavailable) {
    // Takes out the recorder that SetUp installed, leaving the router with no screen to open. The
    // pill still shows, and the tap ends in a message.
    CallsAppRouter::of()->openJoinCallPageHook = nullptr;
    NavWindow w(1000);
    Page p(w);
    LiveCalls::_put(huddle({member("ana", CallParticipantState::joined)}));
    ASSERT_TRUE(processEventsUntil([&] { return shows(p); }));
    click(p.banner->pill());
    EXPECT_EQ(w.snack(), shared::tr(QStringLiteral("calls_unavailable")));
}
