// An office room entered as the virtual office enters it, through
// CallsAppRouter::openRoomCall with the office's join step, while a call of a
// conversation runs: that call is hung up first (the service is told, its
// peer sees us go, its window closes), then the room's call opens in the
// "call" window, connects with the room's key, and we and the colleague in
// the room hear and see each other.
#include <gtest/gtest.h>

#include "call_page_e2e_fixture.h"
#include "common/result.h"

namespace live_kit::rtc::e2e {
namespace {

// What the office service answers to a join of a room with a call.
QCoro::Task<common::Result<call_domain::CallSessionEntity>> answerJoin(call_domain::CallSessionEntity session) {
    co_return common::Right<call_domain::CallSessionEntity>{session};
}

TEST_F(CallPageEndToEnd, AnOfficeRoomEnteredDuringACallHangsThatCallUpAndCarriesTheRoom) {
    LiveKitPeer bea(standIn, roomName, QStringLiteral("bea"), {QStringLiteral("--e2ee-key"), key});
    ASSERT_TRUE(bea.waitForEvent("connected")) << bea.errors().constData();
    ASSERT_TRUE(openConnected());
    const std::weak_ptr<ActiveCall> conversationCall = ActiveCall::current();
    QPointer<CallPage> conversationPage = page();

    // The room's call, with its own key, and a colleague in it.
    const QString office = freshRoom(QStringLiteral("office-"));
    const QString officeKey = QStringLiteral("e2e-office-key-") + office;
    chat->http.on("POST", QStringLiteral("/chat/api/calls/%1/leave/").arg(office),
                  testing_support::FakeReply::empty(204));
    LiveKitPeer cy(standIn, office, QStringLiteral("cy"), {QStringLiteral("--e2ee-key"), officeKey});
    ASSERT_TRUE(speaksAndShows(cy)) << cy.errors().constData();

    call_domain::CallSessionEntity session;
    session.call.id = office;
    session.liveKit = {standIn.url, standIn.token(me, office), officeKey};
    QList<bool> joinedWithVideo;
    const CallsAppRouter::RoomJoinStep join = [session, &joinedWithVideo](bool video) {
        joinedWithVideo.append(video);
        return answerJoin(session);
    };
    const bool opened = await(CallsAppRouter::openRoomCall([](const QString&) { return std::nullopt; }, join,
                                                           QStringLiteral("Studio"), false),
                              20s);
    ASSERT_TRUE(opened);

    // The conversation's call went first.
    EXPECT_TRUE(conversationCall.expired() || !conversationCall.lock()->controller())
        << "the conversation's call is still running";
    EXPECT_FALSE(conversationPage) << "the conversation's page is still there";
    EXPECT_EQ(chat->http.requestsTo(leavePath).size(), 1);
    EXPECT_TRUE(
        bea.waitFor([&](const QJsonObject& e) { return isEvent(e, "left") && e.value("identity").toString() == me; }));

    // The room's call: its page in the call window, connected once.
    const auto roomCall = ActiveCall::current();
    ASSERT_TRUE(roomCall);
    EXPECT_EQ(roomCall->title(), QStringLiteral("Studio"));
    ASSERT_TRUE(roomCall->connectResult);
    EXPECT_TRUE(await(roomCall->connectResult->future(), 60s)) << "the room's call did not connect";
    ASSERT_TRUE(processEventsUntil([&] { return page() && page()->activeCall() == roomCall; }, 10s));
    EXPECT_EQ(joinedWithVideo, QList<bool>{false});
    EXPECT_TRUE(
        cy.waitFor([&](const QJsonObject& e) { return isEvent(e, "joined") && e.value("identity").toString() == me; }));

    useTestDevices(*controller());
    ASSERT_TRUE(devices.valid());
    hearEachOther(cy);
    EXPECT_TRUE(processEventsUntil([&] { return showsCamera(); }, 20s)) << "the colleague's camera never came";
    page()->grab().save(screenshotPath(QStringLiteral("call_e2e_office_room.png")));

    // Leaving the room tells its peer.
    await(controller()->hangUp(), 20s);
    EXPECT_TRUE(
        cy.waitFor([&](const QJsonObject& e) { return isEvent(e, "left") && e.value("identity").toString() == me; }));
    EXPECT_TRUE(processEventsUntil([&] { return !callWindow(); }, 20s));
}

}  // namespace
}  // namespace live_kit::rtc::e2e
