// The room client against a scripted signal server and fake peer
// connections: the order of negotiations, candidates that come early, the
// join's failures and the resume after a silent signal connection.
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "fake_media_engine.h"
#include "live_kit/fakes/fake_video_track.h"
#include "scripted_signal_server.h"
#include "session/rtc_room.h"
#include "testing/await.h"

using namespace live_kit;
using namespace live_kit::rtc;
using namespace live_kit::rtc::testing;
using testing_support::await;
using testing_support::processEventsUntil;
using Role = MediaEngine::Role;
using Kind = livekit::SignalRequest::MessageCase;

namespace {

// The middle part holds the word "secret", so the tests can search log lines for that one word and
// catch a line that quotes the token or just this part of it.
const QString kToken = QStringLiteral("header.payload-secret.signature");

// The state is ACTIVE and the name equals the identity. Callers change the returned value for
// their case: they add attributes or tracks, or set DISCONNECTED to report a departure.
livekit::ParticipantInfo participant(const char* sid, const char* identity) {
    livekit::ParticipantInfo info;
    info.set_sid(sid);
    info.set_identity(identity);
    info.set_name(identity);
    info.set_state(livekit::ParticipantInfo::ACTIVE);
    return info;
}

// The ids given here are relied on further down: a resume must send "PA_me" back as its sid, sent
// data packets must be stamped "sso-1~laptop", and later updates for "PA_bea" count as changes to
// somebody already known.
livekit::SignalResponse joinResponse(int pingInterval = 0, int pingTimeout = 0) {
    livekit::SignalResponse response;
    auto* join = response.mutable_join();
    join->mutable_room()->set_name("room-1");
    *join->mutable_participant() = participant("PA_me", "sso-1~laptop");
    auto other = participant("PA_bea", "sso-2");
    (*other.mutable_attributes())["quorvel.role"] = "guest";
    *join->add_other_participants() = other;
    // Even with the subscriber as the primary connection, the tests expect an offer from our
    // publisher right after the join, because the publisher carries the data channels.
    join->set_subscriber_primary(true);
    join->set_ping_interval(pingInterval);
    join->set_ping_timeout(pingTimeout);
    return response;
}

// `offer` picks both the message case and the type string, so the two cannot disagree. In these
// scripts an offer from the server is for our subscriber and an answer is for our publisher.
livekit::SignalResponse description(bool offer, const QString& sdp) {
    livekit::SignalResponse response;
    auto* d = offer ? response.mutable_offer() : response.mutable_answer();
    d->set_type(offer ? "offer" : "answer");
    d->set_sdp(sdp.toStdString());
    return response;
}

// The candidate goes in as it is given. The tests pass plain labels such as "sub-1" and look for
// the same text in the fake connection's log, as "candidate:sub-1".
livekit::SignalResponse trickle(livekit::SignalTarget target, const QString& candidate) {
    livekit::SignalResponse response;
    response.mutable_trickle()->set_candidateinit(candidate.toStdString());
    response.mutable_trickle()->set_target(target);
    return response;
}

// The map is taken by value so that it lives in the coroutine while it is suspended. `room` and
// `done` are references, so the caller must keep both alive until the returned task has finished.
QCoro::Task<> setAndMark(ICallRoom& room, std::map<QString, QString> attributes, bool& done) {
    // `done` is set only past this await, so it stays false while the server's reply is
    // outstanding, and also when the call throws.
    co_await room.setAttributes(std::move(attributes));
    done = true;
}

// The order of the members matters. Destruction runs backwards: the subscription goes first, then
// the list it appends to, then the room, while `logLines`, `made` and the server that the room may
// still use are there until the end.
struct RoomOverScriptedSignal : ::testing::Test {
    ScriptedSignalServer server;
    // Shared with the engine, which is moved into the room and out of the tests' reach. Through
    // this the tests still find the fake peer connections, with `last(role)` giving the newest of
    // a role.
    std::shared_ptr<FakeMediaEngine::Made> made = std::make_shared<FakeMediaEngine::Made>();
    QList<QString> logLines;
    std::unique_ptr<RtcRoom> room =
        std::make_unique<RtcRoom>(std::make_unique<FakeMediaEngine>(made), RoomAudioOptions{},
                                  [this](const QString& line) { logLines.append(line); });
    QList<RoomEvent> events;
    // Listens from before the connect, so the join's own events are in the list too. A test that
    // reads events by index clears the list first.
    common::Subscription subscription = room->events().listen([this](const RoomEvent& e) { events.append(e); });

    // Gives false when ten seconds, stretched by kWaitScale, pass without `done` turning true.
    // Callers wrap it in ASSERT_TRUE so that a time-out stops the test there.
    bool waitFor(const std::function<bool()>& done) {
        return processEventsUntil(done, std::chrono::seconds(10) * testing_support::kWaitScale);
    }

    // `count` is a total and not the number of new requests. The join already produced one offer,
    // so the offer that follows a new microphone is awaited with a count of 2.
    bool serverGot(Kind kind, int count = 1) {
        // The check for a connection comes first, so the requests are not asked for before a
        // client has connected.
        return waitFor([&] { return !server.connections.isEmpty() && server.requests(kind).size() >= count; });
    }

    // Publishes our camera; the server knows it as `sid`.
    void publishCamera(const char* sid) { publishVideo(room->setCameraEnabled(true), sid); }

    // Answers the publishing of our one video: the server knows it as `sid`.
    void publishVideo(QCoro::Task<> publishing, const char* sid) {
        // ASSERT_TRUE returns from the function it stands in, without a value. Helpers that use it
        // therefore have to return void.
        ASSERT_TRUE(serverGot(Kind::kAddTrack));
        livekit::SignalResponse published;
        // The reply has to repeat the cid that the client chose in its request. Taking the first
        // request makes this helper fit for the first track a test publishes, not for a second
        // one.
        published.mutable_track_published()->set_cid(server.requests(Kind::kAddTrack).first().add_track().cid());
        // From here on the server's messages name the track by this sid, which is what later mutes
        // and quality updates must carry.
        published.mutable_track_published()->mutable_track()->set_sid(sid);
        server.send(published);
        // Awaited only after the reply has been sent. Awaiting at the start would block on an
        // answer that nobody was there to give.
        await(std::move(publishing));
    }

    // Connects the room through the whole script: join, publisher offer and
    // answer, subscriber offer and answer, both connections up.
    void connectThroughScript(int pingInterval = 0, int pingTimeout = 0, RoomConnectOptions options = {}) {
        // Started but not awaited yet: the test has to play the server's part while the connect is
        // under way.
        auto connecting = room->connect(server.url(), kToken, options);
        // The count must be exactly one, so a test that connects again through this helper has to
        // clear the server's list of connections first.
        ASSERT_TRUE(waitFor([&] { return server.connections.size() == 1; }));
        server.send(joinResponse(pingInterval, pingTimeout));
        ASSERT_TRUE(serverGot(Kind::kOffer));
        // These texts are markers, not real SDP. They come back in the fakes' logs as
        // "answer:server-answer-1" and in our reply to the server as "answer-to-sub-offer-1".
        server.send(description(false, QStringLiteral("server-answer-1")));
        server.send(description(true, QStringLiteral("sub-offer-1")));
        ASSERT_TRUE(serverGot(Kind::kAnswer));
        // The test decides when the fake connections come up. Both exist by now, since the
        // publisher's offer and the subscriber's answer have been seen.
        made->last(Role::Publisher)->setState(PeerConnection::State::Connected);
        made->last(Role::Subscriber)->setState(PeerConnection::State::Connected);
        await(std::move(connecting), std::chrono::seconds(10));
    }
};

}  // namespace

// Leaves the room in the middle of the test's life on purpose, so that both the join request and
// the leave message are looked at on one connection.
TEST_F(RoomOverScriptedSignal, JoinsWithTheTokenInTheHeaderAndListsTheLocalParticipantFirst) {
    connectThroughScript();

    const auto& connection = *server.connections.first();
    EXPECT_EQ(connection.url.path(), "/rtc");
    const QUrlQuery query(connection.url);
    EXPECT_EQ(query.queryItemValue("auto_subscribe"), "1");
    // Only the presence of a protocol number is checked, so raising it does not break the test.
    EXPECT_FALSE(query.queryItemValue("protocol").isEmpty());
    // A URL is easily written to logs, so the token must travel in the authorization header alone.
    EXPECT_FALSE(connection.url.toString().contains(kToken));
    EXPECT_EQ(connection.authorization, "Bearer " + kToken.toUtf8());

    EXPECT_EQ(room->state(), RoomConnectionState::Connected);
    const auto people = room->participants();
    ASSERT_EQ(people.size(), 2);
    EXPECT_TRUE(people[0].isLocal);
    EXPECT_EQ(people[0].identity, "sso-1~laptop");
    EXPECT_EQ(people[1].identity, "sso-2");
    EXPECT_EQ(people[1].attributes.at("quorvel.role"), "guest");

    // The publisher carries the data channels and got the server's answer;
    // the subscriber answered the server's offer.
    auto* publisher = made->last(Role::Publisher);
    // The order counts as well as the names: other tests take the publisher's first channel as the
    // reliable one.
    QStringList labels;
    for (const auto& channel : publisher->channels) labels.append(channel->label());
    EXPECT_EQ(labels, (QStringList{"_reliable", "_lossy"}));
    // The exact list also shows that nothing else, such as a candidate, reached the publisher
    // during the join.
    EXPECT_EQ(publisher->log, QList<QString>{"answer:server-answer-1"});
    EXPECT_EQ(server.requests(Kind::kAnswer).first().answer().sdp(), "answer-to-sub-offer-1");
    for (const auto& line : logLines) EXPECT_FALSE(line.contains(QStringLiteral("secret"))) << line.toStdString();

    // Leaving tells the server before the connection closes.
    await(room->disconnect());
    // The leave is awaited even though the disconnect has finished, because the server may read it
    // later than we sent it.
    ASSERT_TRUE(serverGot(Kind::kLeave));
    EXPECT_EQ(server.requests(Kind::kLeave).first().leave().reason(), livekit::CLIENT_INITIATED);
    EXPECT_EQ(room->state(), RoomConnectionState::Disconnected);
}

// Two offers are sent back to back while the fake withholds its answers, so an overlap of the two
// negotiations would show in the subscriber's log.
TEST_F(RoomOverScriptedSignal, ServerOffersAreAnsweredOneAtATimeInOrder) {
    // With this set an answer stays pending until releaseAnswer() is called, which lets the test
    // stretch the first negotiation as long as it needs.
    made->holdAnswers = true;
    auto connecting = room->connect(server.url(), kToken, {});
    ASSERT_TRUE(waitFor([&] { return server.connections.size() == 1; }));
    server.send(joinResponse());
    ASSERT_TRUE(serverGot(Kind::kOffer));
    auto* subscriber = made->last(Role::Subscriber);
    server.send(description(true, QStringLiteral("sub-offer-1")));
    server.send(description(true, QStringLiteral("sub-offer-2")));
    ASSERT_TRUE(waitFor([&] { return subscriber->heldAnswers() == 1; }));
    // Gives the second offer its chance to get through too early. Without the flush the check
    // below could pass merely because the offer had not been read yet.
    testing_support::flushEvents();
    // The second offer waits while the first is answered.
    EXPECT_EQ(subscriber->log, QList<QString>{"offer:sub-offer-1"});
    subscriber->releaseAnswer();
    // Both halves are needed: a log of two entries shows that the second offer reached the
    // connection, and one held answer shows that it is now this one's turn.
    ASSERT_TRUE(waitFor([&] { return subscriber->heldAnswers() == 1 && subscriber->log.size() == 2; }));
    EXPECT_EQ(subscriber->log, (QList<QString>{"offer:sub-offer-1", "offer:sub-offer-2"}));
    subscriber->releaseAnswer();
    ASSERT_TRUE(serverGot(Kind::kAnswer, 2));
    const auto answers = server.requests(Kind::kAnswer);
    EXPECT_EQ(answers[0].answer().sdp(), "answer-to-sub-offer-1");
    EXPECT_EQ(answers[1].answer().sdp(), "answer-to-sub-offer-2");
    // The peer connections were never set to Connected, so the connect is still pending.
    // Destroying the room has to end it with a RoomError instead of leaving its awaiter suspended.
    room.reset();
    EXPECT_THROW(await(std::move(connecting)), RoomError);
}

// Follows one microphone through announcement, the server's sid, a second offer and answer, and
// the mute. Each step waits for the one before it, because the order is what is tested.
TEST_F(RoomOverScriptedSignal, TheMicrophoneIsOfferedOnceTheServerTookTheTrack) {
    connectThroughScript();
    auto* publisher = made->last(Role::Publisher);
    // This one offer belongs to the join. Later counts of offers build on it.
    ASSERT_EQ(server.requests(Kind::kOffer).size(), 1);
    EXPECT_FALSE(room->microphoneTrackSid());

    auto publishing = room->setMicrophoneEnabled(true);
    ASSERT_TRUE(serverGot(Kind::kAddTrack));
    testing_support::flushEvents();
    EXPECT_EQ(server.requests(Kind::kOffer).size(), 1);  // nothing to offer before the track is taken
    const auto add = server.requests(Kind::kAddTrack).first().add_track();
    EXPECT_EQ(add.type(), livekit::AUDIO);
    EXPECT_EQ(add.source(), livekit::MICROPHONE);
    EXPECT_FALSE(add.disable_dtx());
    EXPECT_FALSE(add.disable_red());
    // The microphone's reply is built by hand, since the checks above need the request before it
    // is answered.
    livekit::SignalResponse published;
    published.mutable_track_published()->set_cid(add.cid());
    published.mutable_track_published()->mutable_track()->set_sid("TR_mic");
    server.send(published);
    await(std::move(publishing));
    EXPECT_EQ(room->microphoneTrackSid(), QStringLiteral("TR_mic"));
    ASSERT_TRUE(serverGot(Kind::kOffer, 2));
    // The fake logs the cid its track was added with. It must be the announced one, as this is
    // what ties the offered media to the track the server accepted.
    EXPECT_EQ(publisher->log.last(), "microphone:" + QString::fromStdString(add.cid()));

    server.send(description(false, QStringLiteral("server-answer-2")));
    ASSERT_TRUE(waitFor([&] { return publisher->log.last() == "answer:server-answer-2"; }));
    // Read after the second answer, from our own entry, which is the first in the list.
    EXPECT_EQ(room->participants().first().hasMicrophone, true);
    EXPECT_TRUE(room->microphoneEnabled());

    // Muting sends the server a mute for the track and stops the sending.
    await(room->setMicrophoneEnabled(false));
    // Switching off goes out as a mute under the sid from the first publishing.
    ASSERT_TRUE(serverGot(Kind::kMute));
    EXPECT_EQ(server.requests(Kind::kMute).first().mute().sid(), "TR_mic");
    EXPECT_TRUE(server.requests(Kind::kMute).first().mute().muted());
    EXPECT_EQ(publisher->log.last(), "muted");
    EXPECT_FALSE(room->microphoneEnabled());
}

// Stands outside the fixture because each of its two cases needs a server, an engine and a room of
// its own, with its own options.
TEST(RoomEncryption, AnEncryptedRoomKeysItsMediaFirstAndPublishesAsEncryptedWithRedundantAudio) {
    struct Case {
        // No value means a room in the clear, for which no key ring may be made at all.
        std::optional<QString> key;
        livekit::Encryption::Type encryption;
    };
    // The key mixes Latin and Cyrillic letters. This exercises the conversion to UTF-8 before the
    // derivation, and gives the log check a word that would not turn up by chance.
    for (const auto& c : {Case{QStringLiteral("the call's ключ"), livekit::Encryption::GCM},
                          Case{std::nullopt, livekit::Encryption::NONE}}) {
        SCOPED_TRACE(c.key.value_or("clear").toStdString());
        ScriptedSignalServer server;
        auto made = std::make_shared<FakeMediaEngine::Made>();
        QList<QString> logLines;
        RtcRoom room(std::make_unique<FakeMediaEngine>(made), RoomAudioOptions{},
                     [&](const QString& line) { logLines.append(line); });
        // Generous: the key derivation's rounds run long in a sanitizer build.
        const auto waitFor = [](const std::function<bool()>& done) {
            return processEventsUntil(done, std::chrono::seconds(30) * testing_support::kWaitScale);
        };
        RoomConnectOptions options;
        options.e2eeKey = c.key;
        auto connecting = room.connect(server.url(), kToken, options);
        // At this point the websocket is open but the join has not been sent. That is the moment
        // at which the keys must already exist and the peer connections must not.
        ASSERT_TRUE(waitFor([&] { return server.connections.size() == 1; }));
        // The keys are in place before the first peer connection is made.
        EXPECT_TRUE(made->connections.isEmpty());
        // Compares two yes-or-no values, so it demands a key ring in the encrypted case and the
        // lack of one in the clear case.
        EXPECT_EQ(made->keys != nullptr, c.key.has_value());
        if (c.key) {
            // The shared key sits at index 0 of the ring. A missing key gives a null pointer,
            // hence the assertion before it is read.
            const FrameKey* key = made->keys->at(0);
            ASSERT_TRUE(key);
            EXPECT_EQ(*key, deriveFrameKey(c.key->toUtf8()));
        }
        server.send(joinResponse());
        ASSERT_TRUE(waitFor([&] { return !server.requests(Kind::kOffer).isEmpty(); }));
        server.send(description(false, QStringLiteral("server-answer-1")));
        server.send(description(true, QStringLiteral("sub-offer-1")));
        ASSERT_TRUE(waitFor([&] { return !server.requests(Kind::kAnswer).isEmpty(); }));
        made->last(Role::Publisher)->setState(PeerConnection::State::Connected);
        made->last(Role::Subscriber)->setState(PeerConnection::State::Connected);
        await(std::move(connecting), std::chrono::seconds(10));

        auto publishing = room.setMicrophoneEnabled(true);
        ASSERT_TRUE(waitFor([&] { return !server.requests(Kind::kAddTrack).isEmpty(); }));
        const auto add = server.requests(Kind::kAddTrack).first().add_track();
        // The track's announcement has to name the encryption, which must agree with whether the
        // room was given a key.
        EXPECT_EQ(add.encryption(), c.encryption);
        // RED in both: encrypted, the whole RED payload is one frame.
        EXPECT_FALSE(add.disable_red());
        livekit::SignalResponse published;
        published.mutable_track_published()->set_cid(add.cid());
        published.mutable_track_published()->mutable_track()->set_sid("TR_mic");
        server.send(published);
        await(std::move(publishing));
        for (const auto& line : logLines) EXPECT_FALSE(line.contains(QStringLiteral("ключ"))) << line.toStdString();
        // The first log line must say "(encrypted)" exactly when a key was given. Comparing the
        // two conditions covers both cases, and the loop above makes sure the key's text itself is
        // not logged.
        EXPECT_TRUE(logLines.first().contains("(encrypted)") == c.key.has_value()) << logLines.first().toStdString();
    }
}

// The server may send candidates ahead of the offer or answer they belong to. They must be kept
// for each connection separately, and handed over in the order they came.
TEST_F(RoomOverScriptedSignal, CandidatesThatComeBeforeTheirDescriptionWaitForIt) {
    auto connecting = room->connect(server.url(), kToken, {});
    ASSERT_TRUE(waitFor([&] { return server.connections.size() == 1; }));
    server.send(joinResponse());
    ASSERT_TRUE(serverGot(Kind::kOffer));
    // Candidates of both connections before their remote descriptions.
    server.send(trickle(livekit::SUBSCRIBER, QStringLiteral("sub-1")));
    server.send(trickle(livekit::PUBLISHER, QStringLiteral("pub-1")));
    server.send(trickle(livekit::SUBSCRIBER, QStringLiteral("sub-2")));
    // After the flush the early candidates have had time to be handled, so the empty logs mean
    // that they were held back and not that they were still on their way.
    testing_support::flushEvents();
    auto* publisher = made->last(Role::Publisher);
    auto* subscriber = made->last(Role::Subscriber);
    EXPECT_TRUE(publisher->log.isEmpty());
    EXPECT_TRUE(subscriber->log.isEmpty());

    server.send(description(true, QStringLiteral("sub-offer-1")));
    server.send(description(false, QStringLiteral("server-answer-1")));
    // Sent right behind the offer, this one may be read while the offer is still being applied. It
    // must not overtake the two candidates that were waiting.
    server.send(trickle(livekit::SUBSCRIBER, QStringLiteral("sub-3")));
    // The subscriber's four entries are the offer and three candidates, the publisher's two are
    // the answer and one candidate.
    ASSERT_TRUE(waitFor([&] { return subscriber->log.size() == 4 && publisher->log.size() == 2; }));
    EXPECT_EQ(subscriber->log,
              (QList<QString>{"offer:sub-offer-1", "candidate:sub-1", "candidate:sub-2", "candidate:sub-3"}));
    EXPECT_EQ(publisher->log, (QList<QString>{"answer:server-answer-1", "candidate:pub-1"}));

    // Our own candidates go to the server with their target.
    publisher->events.localCandidate(QStringLiteral("{\"candidate\":\"ours\"}"));
    // The event raised above is the one through which a peer connection reports a candidate of its
    // own. The target must be the publisher, as it was the publisher's event.
    ASSERT_TRUE(serverGot(Kind::kTrickle));
    EXPECT_EQ(server.requests(Kind::kTrickle).first().trickle().target(), livekit::PUBLISHER);
    publisher->setState(PeerConnection::State::Connected);
    subscriber->setState(PeerConnection::State::Connected);
    await(std::move(connecting));
}

// Checks that a resume differs from a new join: the request names our participant, and the peer
// connections stay up throughout.
TEST_F(RoomOverScriptedSignal, ASilentSignalConnectionResumesWithOurIdAndKeepsThePeerConnections) {
    // A ping interval of 1 and a time-out of 2 keep the wait for the lost connection short.
    connectThroughScript(1, 2);
    ASSERT_EQ(made->connections.size(), 2);
    ASSERT_TRUE(serverGot(Kind::kPingReq));

    // The server stops answering pings: after the time-out the room resumes.
    QList<RoomConnectionState> states;
    // A second listener, added after the join, so its list holds the state changes of the resume
    // and none from the connect.
    auto watch = room->events().listen([&](const RoomEvent& e) {
        if (e.kind == RoomEvent::Kind::StateChanged) states.append(e.state);
    });
    ASSERT_TRUE(waitFor([&] { return server.connections.size() == 2; }));
    const QUrlQuery query(server.last().url);
    EXPECT_EQ(query.queryItemValue("reconnect"), "1");
    // The sid is the one the join reply gave us; with it the server can find the participant to
    // resume.
    EXPECT_EQ(query.queryItemValue("sid"), "PA_me");
    EXPECT_EQ(server.last().authorization, "Bearer " + kToken.toUtf8());
    // A new websocket is not enough. The room counts as reconnecting until the server's reconnect
    // message arrives.
    EXPECT_EQ(room->state(), RoomConnectionState::Reconnecting);

    livekit::SignalResponse resumed;
    // Touching the submessage is enough to select this message case; none of its fields need a
    // value.
    resumed.mutable_reconnect();
    server.send(resumed);
    ASSERT_TRUE(waitFor([&] { return room->state() == RoomConnectionState::Connected; }));
    // After the resume the client has to tell the server what it holds, so that both sides agree
    // again.
    ASSERT_TRUE(serverGot(Kind::kSyncState));
    // A third connection here would mean that the room had joined anew and interrupted the media.
    EXPECT_EQ(made->connections.size(), 2);  // the same two peer connections
    EXPECT_FALSE(made->last(Role::Publisher)->closed);
    ASSERT_TRUE(waitFor([&] { return states.size() == 2; }));
    // The exact list rules out a detour, such as a Disconnected between the two states.
    EXPECT_EQ(states, (QList<RoomConnectionState>{RoomConnectionState::Reconnecting, RoomConnectionState::Connected}));
}

TEST_F(RoomOverScriptedSignal, AClosedSignalConnectionResumesToo) {
    connectThroughScript();
    // Here the loss is seen at once from the closed websocket, without pings: the join's ping
    // values are left at 0.
    server.drop();
    ASSERT_TRUE(waitFor([&] { return server.connections.size() == 2; }));
    EXPECT_EQ(QUrlQuery(server.last().url).queryItemValue("sid"), "PA_me");
    livekit::SignalResponse resumed;
    resumed.mutable_reconnect();
    server.send(resumed);
    ASSERT_TRUE(waitFor([&] { return room->state() == RoomConnectionState::Connected; }));
}

// Two failures one after the other on the same room, a refused join and an unanswered one. The
// second also shows that a failed connect leaves the room able to try again.
TEST_F(RoomOverScriptedSignal, JoinFailuresEndTheConnectWithTheirKind) {
    {
        RefusingServer refusing(401);
        try {
            await(room->connect(refusing.url(), kToken, {}), std::chrono::seconds(15));
            // Reached only when the connect did not throw, which would otherwise let the test pass
            // without a check.
            ADD_FAILURE() << "the refused join connected";
        } catch (const RoomError& error) {
            EXPECT_EQ(error.kind(), RoomError::Kind::Refused);
            // The message has to keep the HTTP status, so that the reason for the refusal is not
            // lost.
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains("401")) << error.what();
        }
        EXPECT_EQ(room->state(), RoomConnectionState::Disconnected);
    }
    // A server that takes the websocket but never answers the join.
    RoomConnectOptions quick;
    // The room's own limit of 300 ms must end the connect. The 15 seconds given to await() are
    // only the test's safety net, far enough away not to be mistaken for it.
    quick.timeout = std::chrono::milliseconds(300);
    try {
        await(room->connect(server.url(), kToken, quick), std::chrono::seconds(15));
        ADD_FAILURE() << "the silent join connected";
    } catch (const RoomError& error) {
        EXPECT_EQ(error.kind(), RoomError::Kind::Timeout);
    }
    EXPECT_EQ(room->state(), RoomConnectionState::Disconnected);
    for (const auto& line : logLines) EXPECT_FALSE(line.contains(QStringLiteral("secret"))) << line.toStdString();
}

TEST_F(RoomOverScriptedSignal, ALeaveForADuplicateIdentityEndsTheRoomWithThatReason) {
    connectThroughScript();
    livekit::SignalResponse leave;
    leave.mutable_leave()->set_reason(livekit::DUPLICATE_IDENTITY);
    leave.mutable_leave()->set_action(livekit::LeaveRequest::DISCONNECT);
    server.send(leave);
    // Looks at the last event, so Disconnected must also be the final thing the room reports at
    // that moment. The check for an empty list must come first, as last() needs an element.
    ASSERT_TRUE(waitFor([&] { return !events.isEmpty() && events.last().kind == RoomEvent::Kind::Disconnected; }));
    EXPECT_EQ(events.last().reason, RoomDisconnectReason::DuplicateIdentity);
    EXPECT_EQ(room->state(), RoomConnectionState::Disconnected);
    // Our own entry may stay in the list, but nobody else's.
    EXPECT_TRUE(room->participants().size() <= 1);
    EXPECT_TRUE(made->last(Role::Publisher)->closed);
    EXPECT_TRUE(made->last(Role::Subscriber)->closed);
}

TEST_F(RoomOverScriptedSignal, ParticipantsJoinChangeAndLeave) {
    connectThroughScript();
    // Drops the join's events, so the indexes below count from the first update.
    events.clear();
    livekit::SignalResponse update;
    auto* list = update.mutable_update();
    *list->add_participants() = participant("PA_cy", "sso-3");
    // Bea is known from the join with the role "guest". The same sid with another role must
    // therefore give a change and not a second arrival.
    auto bea = participant("PA_bea", "sso-2");
    (*bea.mutable_attributes())["quorvel.role"] = "transcriber";
    *list->add_participants() = bea;
    server.send(update);
    ASSERT_TRUE(waitFor([&] { return events.size() >= 2; }));
    EXPECT_EQ(events[0].kind, RoomEvent::Kind::ParticipantJoined);
    EXPECT_EQ(events[0].participant->identity, "sso-3");
    EXPECT_EQ(events[1].kind, RoomEvent::Kind::ParticipantChanged);
    EXPECT_EQ(events[1].participant->attributes.at("quorvel.role"), "transcriber");

    livekit::SignalResponse gone;
    auto left = participant("PA_bea", "sso-2");
    // A departure arrives as an ordinary update whose participant is in the DISCONNECTED state.
    left.set_state(livekit::ParticipantInfo::DISCONNECTED);
    *gone.mutable_update()->add_participants() = left;
    server.send(gone);
    ASSERT_TRUE(waitFor([&] { return events.size() >= 3; }));
    EXPECT_EQ(events[2].kind, RoomEvent::Kind::ParticipantLeft);
    QStringList identities;
    for (const auto& p : room->participants()) identities.append(p.identity);
    EXPECT_EQ(identities, (QStringList{"sso-1~laptop", "sso-3"}));

    livekit::SignalResponse speakers;
    auto* speaker = speakers.mutable_speakers_changed()->add_speakers();
    speaker->set_sid("PA_cy");
    speaker->set_level(0.6f);
    speaker->set_active(true);
    server.send(speakers);
    // With Bea gone the list is ourselves and then the newcomer, so last() is the participant the
    // speaker update names.
    ASSERT_TRUE(waitFor([&] { return room->participants().last().speaking; }));
    // The level travels as a float, and 0.6f is not exactly the double 0.6, so an exact comparison
    // would fail.
    EXPECT_NEAR(room->participants().last().audioLevel, 0.6, 1e-6);
}

// The call must not report success when the request is merely sent. It waits for the reply that
// carries the same request id, and a refusal becomes an exception.
TEST_F(RoomOverScriptedSignal, AttributesAreDoneWhenTheServerTookThem) {
    connectThroughScript();
    bool done = false;
    auto setting = setAndMark(*room, {{"quorvel.role", "host"}}, done);
    ASSERT_TRUE(serverGot(Kind::kUpdateMetadata));
    const auto update = server.requests(Kind::kUpdateMetadata).first().update_metadata();
    EXPECT_EQ(update.attributes().at("quorvel.role"), "host");
    // Gives a premature completion time to show itself before `done` is checked.
    testing_support::flushEvents();
    EXPECT_FALSE(done);
    livekit::SignalResponse answer;
    // The reason is left unset, which reads as the enum's zero value, OK.
    answer.mutable_request_response()->set_request_id(update.request_id());
    server.send(answer);
    await(std::move(setting));
    EXPECT_TRUE(done);
    EXPECT_EQ(room->participants().first().attributes.at("quorvel.role"), "host");

    auto refused = room->setAttributes({{"x", "y"}});
    // Both requests are in the server's list, so the count is 2, and the id answered below must be
    // the last one's.
    ASSERT_TRUE(serverGot(Kind::kUpdateMetadata, 2));
    livekit::SignalResponse no;
    no.mutable_request_response()->set_request_id(
        server.requests(Kind::kUpdateMetadata).last().update_metadata().request_id());
    no.mutable_request_response()->set_reason(livekit::RequestResponse::NOT_ALLOWED);
    server.send(no);
    EXPECT_THROW(await(std::move(refused)), RoomError);
}

namespace {

// The length is passed along because serialised bytes may contain zeros, at which a plain C string
// would end.
QByteArray packed(const livekit::DataPacket& packet) {
    const std::string bytes = packet.SerializeAsString();
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace

namespace {

// The data packets sent on `channel`, each stamped with our identity.
QList<livekit::DataPacket> sentPackets(const FakeDataChannel& channel) {
    QList<livekit::DataPacket> out;
    for (const auto& bytes : channel.sent) {
        livekit::DataPacket packet;
        // EXPECT and not ASSERT, because this function returns a value.
        EXPECT_TRUE(packet.ParseFromArray(bytes.constData(), int(bytes.size())));
        EXPECT_EQ(packet.participant_identity(), "sso-1~laptop");
        out.append(packet);
    }
    return out;
}

}  // namespace

// The first half receives a text whose character is split between chunks, the second sends one
// that invites the same split. Receiving has to join the bytes before decoding, and sending must
// not cut inside a character.
TEST_F(RoomOverScriptedSignal, TextStreamsArriveWholeWithTheStampedSenderAndLeaveInPieces) {
    connectThroughScript();
    auto incoming = std::make_shared<FakeDataChannel>(QStringLiteral("_reliable"));
    made->last(Role::Subscriber)->events.remoteDataChannel(incoming);

    // "hello " is 6 bytes and "ü" takes bytes 7 and 8, so a cut after 7 bytes leaves half the
    // character in each chunk.
    const QByteArray text = QStringLiteral("hello ünïcode").toUtf8();
    livekit::DataPacket header;
    // Only the header names the sender. The chunks and the trailer are tied to it by the stream
    // id, so the sender expected below has to be remembered from the header.
    header.set_participant_identity("sso-2");
    header.mutable_stream_header()->set_stream_id("s-1");
    header.mutable_stream_header()->set_topic("lk.chat");
    // Creating the empty submessage marks the stream as text; a byte stream would carry a byte
    // header here.
    header.mutable_stream_header()->mutable_text_header();
    livekit::DataPacket first;
    first.mutable_stream_chunk()->set_stream_id("s-1");
    first.mutable_stream_chunk()->set_content(text.left(7).toStdString());  // splits "ü" across chunks
    // The copy keeps the stream id. The first chunk leaves its index at the default of 0, so only
    // this one needs to set it.
    livekit::DataPacket second = first;
    second.mutable_stream_chunk()->set_chunk_index(1);
    second.mutable_stream_chunk()->set_content(text.mid(7).toStdString());
    livekit::DataPacket trailer;
    trailer.mutable_stream_trailer()->set_stream_id("s-1");
    for (const auto& packet : {header, first, second, trailer}) incoming->onMessage(packed(packet));
    ASSERT_TRUE(waitFor([&] { return !events.isEmpty() && events.last().kind == RoomEvent::Kind::TextReceived; }));
    EXPECT_EQ(*events.last().text, (RoomText{"lk.chat", "hello ünïcode", "sso-2"}));

    // Out: waits for the data channel, then header, chunks of at most
    // kChunkBytes and the trailer, all of one stream.
    auto reliable = made->last(Role::Publisher)->channels.first();
    // The first cut would fall inside the "ü".
    const QString big = QString(RtcRoom::kChunkBytes - 1, QLatin1Char('x')) + QStringLiteral("ü") +
                        QString(RtcRoom::kChunkBytes, QLatin1Char('y')) + QStringLiteral("!");
    // The text comes to 2 * kChunkBytes + 2 bytes. The first chunk stops one byte short because
    // "ü" needs two, the second is full, and the third carries the last 3 bytes.
    auto sending = room->sendText(big, QStringLiteral("lk.chat"));
    testing_support::flushEvents();
    EXPECT_TRUE(reliable->sent.isEmpty());
    reliable->openNow();
    await(std::move(sending));
    const auto out = sentPackets(*reliable);
    // A header, three chunks and a trailer.
    ASSERT_EQ(out.size(), 5);
    ASSERT_TRUE(out[0].has_stream_header());
    const auto streamId = out[0].stream_header().stream_id();
    EXPECT_EQ(out[0].stream_header().topic(), "lk.chat");
    // The length is in UTF-8 bytes and not in characters: "ü" is one character but two bytes, so
    // the two numbers differ by one here.
    EXPECT_EQ(out[0].stream_header().total_length(), quint64(big.toUtf8().size()));
    std::string content;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(out[i].has_stream_chunk());
        EXPECT_EQ(out[i].stream_chunk().stream_id(), streamId);
        EXPECT_EQ(out[i].stream_chunk().chunk_index(), quint64(i - 1));
        const auto& piece = out[i].stream_chunk().content();
        EXPECT_LE(piece.size(), size_t(RtcRoom::kChunkBytes));
        // Decoding replaces broken UTF-8 with a substitute character, so a chunk that ended inside
        // a character would not survive the round trip unchanged.
        EXPECT_EQ(QString::fromStdString(piece).toStdString(), piece) << "chunk " << i << " is not whole UTF-8";
        content += out[i].stream_chunk().content();
    }
    EXPECT_EQ(QString::fromStdString(content), big);
    ASSERT_TRUE(out[4].has_stream_trailer());
    EXPECT_EQ(out[4].stream_trailer().stream_id(), streamId);
}

namespace {

// What a send that waits for the data channel came to.
struct SendOutcome {
    // Set on success and on a RoomError alike. `error` tells which of the two it was.
    bool done = false;
    std::optional<RoomError::Kind> error;
};

// The task and the outcome are taken by value and so live inside the coroutine. The caller drops
// the returned task, and the coroutine runs on by itself, so the result has to be in shared
// storage.
QCoro::Task<> settle(QCoro::Task<> sending, std::shared_ptr<SendOutcome> outcome) {
    try {
        co_await std::move(sending);
    } catch (const RoomError& e) {
        // Other exceptions are not caught, so they leave `done` false and the waiting test times
        // out.
        outcome->error = e.kind();
    }
    // Set last, so whoever sees `done` also finds the error in place.
    outcome->done = true;
}

}  // namespace

// Every send that waits for the data channel goes out once it opens; when
// the room closes or goes first, each of them fails at once, and nothing
// touches the room afterwards (the sanitizer sees it).
TEST_F(RoomOverScriptedSignal, SendsWaitingForTheDataChannelGoOutTogetherOrFailWhenTheRoomEnds) {
    for (const char* ending : {"opened", "left", "destroyed"}) {
        SCOPED_TRACE(ending);
        // Each round ends by giving up its room, so from the second round on a new one is made
        // here. It uses the same `made`, whose last(role) then finds the new connections.
        if (!room) {
            room = std::make_unique<RtcRoom>(std::make_unique<FakeMediaEngine>(made), RoomAudioOptions{},
                                             [this](const QString& line) { logLines.append(line); });
            subscription = room->events().listen([this](const RoomEvent& e) { events.append(e); });
        }
        connectThroughScript();
        // Our own reference to the channel keeps it readable after the room is destroyed, when its
        // list of sent packets is checked.
        auto reliable = made->last(Role::Publisher)->channels.first();
        auto text = std::make_shared<SendOutcome>();
        auto bytes = std::make_shared<SendOutcome>();
        // Two different kinds of send wait on the same channel, so a wake-up that reached only one
        // waiter would be noticed.
        settle(room->sendText(QStringLiteral("hello"), QStringLiteral("lk.chat")), text);
        settle(room->sendBytes(QByteArray(4, 'x'), {}), bytes);
        testing_support::flushEvents();
        // Neither may finish early, or the endings below would test nothing.
        ASSERT_FALSE(text->done || bytes->done);

        if (QByteArray(ending) == "opened") {
            reliable->openNow();
        } else if (QByteArray(ending) == "left") {
            await(room->disconnect());
        } else {
            // The listener is let go before the room whose event stream it is attached to.
            subscription = {};
            room.reset();
        }
        // At once, not after the channel's time-out.
        ASSERT_TRUE(processEventsUntil([&] { return text->done && bytes->done; }, std::chrono::seconds(2)));
        if (QByteArray(ending) == "opened") {
            EXPECT_FALSE(text->error);
            EXPECT_FALSE(bytes->error);
            // Both contents fit into one chunk, so each stream is 3 packets and the two make 6.
            // Their order is not checked.
            EXPECT_EQ(sentPackets(*reliable).size(), 6) << "two streams of header, chunk and trailer";
        } else {
            EXPECT_EQ(text->error, RoomError::Kind::NotConnected);
            EXPECT_EQ(bytes->error, RoomError::Kind::NotConnected);
            // A failed send must not have put part of its stream on the channel.
            EXPECT_TRUE(reliable->sent.isEmpty());
        }
        // The next case in a room of its own.
        if (room) await(room->disconnect());
        subscription = {};
        room.reset();
        // The connect helper waits for exactly one connection, so those of the finished round must
        // not be counted again.
        server.connections.clear();
    }
}

TEST_F(RoomOverScriptedSignal, ByteStreamsLeaveInPiecesToTheirReceiversOnly) {
    // Before the room is connected there is no data channel to send on.
    EXPECT_THROW(await(room->sendBytes(QByteArray(4, 'x'), {})), RoomError);
    connectThroughScript();
    auto reliable = made->last(Role::Publisher)->channels.first();
    // Opened beforehand, so this test is about the cutting and addressing of the pieces and not
    // about waiting for the channel.
    reliable->openNow();

    // Binary content: pieces are cut by size alone (0x80 looks like a UTF-8 continuation byte).
    const QByteArray data = QByteArray(RtcRoom::kChunkBytes * 2, char(0x80)) + QByteArray(10, '\x01');
    RoomByteStream stream;
    stream.topic = QStringLiteral("lk.agent.pre-connect-audio-buffer");
    stream.name = QStringLiteral("pre-connect-audio");
    stream.mimeType = QStringLiteral("audio/pcm");
    stream.attributes = {{QStringLiteral("sampleRate"), QStringLiteral("48000")},
                         {QStringLiteral("trackId"), QStringLiteral("TR_mic")}};
    // Named once on the stream, but expected on each packet below, chunks and trailer included.
    stream.destinationIdentities = {QStringLiteral("agent-1")};
    await(room->sendBytes(data, stream));

    const auto out = sentPackets(*reliable);
    // The data is 2 * kChunkBytes + 10 bytes, so the chunks are two full ones and one of 10 bytes.
    // With header and trailer that makes 5 packets.
    ASSERT_EQ(out.size(), 5);
    for (const auto& packet : out) {
        ASSERT_EQ(packet.destination_identities_size(), 1);
        EXPECT_EQ(packet.destination_identities(0), "agent-1");
    }
    ASSERT_TRUE(out[0].has_stream_header());
    const auto& header = out[0].stream_header();
    EXPECT_TRUE(header.has_byte_header());
    EXPECT_EQ(header.byte_header().name(), "pre-connect-audio");
    EXPECT_EQ(header.topic(), "lk.agent.pre-connect-audio-buffer");
    EXPECT_EQ(header.mime_type(), "audio/pcm");
    EXPECT_EQ(header.total_length(), quint64(data.size()));
    EXPECT_EQ(header.attributes().at("sampleRate"), "48000");
    EXPECT_EQ(header.attributes().at("trackId"), "TR_mic");
    QByteArray content;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(out[i].has_stream_chunk());
        EXPECT_EQ(out[i].stream_chunk().stream_id(), header.stream_id());
        EXPECT_EQ(out[i].stream_chunk().chunk_index(), quint64(i - 1));
        content += QByteArray::fromStdString(out[i].stream_chunk().content());
    }
    // Had the rule for text been applied, the cut would have moved back in search of a character's
    // start, and this chunk would be shorter.
    EXPECT_EQ(out[1].stream_chunk().content().size(), size_t(RtcRoom::kChunkBytes));
    EXPECT_EQ(content, data);
    ASSERT_TRUE(out[4].has_stream_trailer());
    EXPECT_EQ(out[4].stream_trailer().stream_id(), header.stream_id());
}

namespace {

// Bea publishes her camera and her screen; their video comes to us.
QList<std::shared_ptr<fakes::FakeVideoTrack>> receiveBeasVideo(ScriptedSignalServer& server,
                                                               FakeMediaEngine::Made& made, RtcRoom& room) {
    // The publications are announced before the media arrives, so that each track finds the entry
    // with its sid.
    livekit::SignalResponse update;
    // The same sid as in the join reply, so the tracks are added to the known participant and she
    // stays second in the list.
    auto bea = participant("PA_bea", "sso-2");
    for (const auto& [sid, source] :
         {std::pair{"TR_cam", livekit::CAMERA}, std::pair{"TR_screen", livekit::SCREEN_SHARE}}) {
        auto* track = bea.add_tracks();
        track->set_sid(sid);
        track->set_type(livekit::VIDEO);
        track->set_source(source);
    }
    *update.mutable_update()->add_participants() = bea;
    server.send(update);
    processEventsUntil(
        [&] { return room.participants().size() == 2 && room.participants()[1].videoPublications.size() == 2; },
        std::chrono::seconds(10));
    QList<std::shared_ptr<fakes::FakeVideoTrack>> tracks;
    for (const char* sid : {"TR_cam", "TR_screen"}) {
        auto track = std::make_shared<fakes::FakeVideoTrack>();
        made.last(Role::Subscriber)->events.remoteVideo(QString::fromLatin1(sid), track);
        tracks.append(track);
    }
    // Camera first and screen second; callers pick the tracks by that index.
    return tracks;
}

// Reads the second participant directly, so it may be called only while Bea is in the room. The
// result is null when no publication has the sid, or when the one found has no track.
std::shared_ptr<IVideoTrack> shownTrack(const RtcRoom& room, const char* sid) {
    const auto people = room.participants();
    for (const auto& publication : people[1].videoPublications)
        if (publication.sid == QLatin1String(sid)) return publication.track;
    return nullptr;
}

}  // namespace

TEST_F(RoomOverScriptedSignal, AdaptiveStreamTellsTheServerThePaintedSizeOnceCalmAndDisablesWhatNothingPaints) {
    RoomConnectOptions options;
    options.adaptiveStream = true;
    connectThroughScript(0, 0, options);
    EXPECT_EQ(QUrlQuery(server.connections.first()->url).queryItemValue("adaptive_stream"), "1");

    const auto inner = receiveBeasVideo(server, *made, *room);
    // This is the track the room hands to views, while `inner` holds the engine's. The test sets
    // sizes on the first and checks what arrives at the second.
    auto camera = shownTrack(*room, "TR_cam");
    ASSERT_TRUE(camera);
    // A tile resizing in steps: the server hears the last size only.
    camera->setPaintedSize({320, 180});
    camera->setPaintedSize({640, 360});
    // Two requests are expected, one for each of Bea's tracks.
    ASSERT_TRUE(serverGot(Kind::kTrackSetting, 2));
    // Kept by sid, as the two tracks may be reported in either order.
    std::map<std::string, livekit::UpdateTrackSettings> first;
    for (const auto& request : server.requests(Kind::kTrackSetting)) {
        ASSERT_EQ(request.track_setting().track_sids_size(), 1);
        first[request.track_setting().track_sids(0)] = request.track_setting();
    }
    // Two requests with two different sids leave no room for an extra one carrying the camera's
    // first size of 320 by 180.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FALSE(first["TR_cam"].disabled());
    EXPECT_EQ(first["TR_cam"].width(), 640u);
    EXPECT_EQ(first["TR_cam"].height(), 360u);
    // The screen that no view shows is not sent at all.
    EXPECT_TRUE(first["TR_screen"].disabled());
    // The engine's track still hears the size (it is the one that decodes).
    EXPECT_EQ(inner[0]->paintedSizes.last(), QSize(640, 360));

    // The tile hidden: the camera is disabled; shown again: its size comes back.
    camera->setPaintedSize({});
    ASSERT_TRUE(serverGot(Kind::kTrackSetting, 3));
    auto hidden = server.requests(Kind::kTrackSetting).last().track_setting();
    EXPECT_EQ(hidden.track_sids(0), "TR_cam");
    EXPECT_TRUE(hidden.disabled());
    shownTrack(*room, "TR_screen")->setPaintedSize({1280, 720});
    ASSERT_TRUE(serverGot(Kind::kTrackSetting, 4));
    auto shown = server.requests(Kind::kTrackSetting).last().track_setting();
    EXPECT_EQ(shown.track_sids(0), "TR_screen");
    EXPECT_FALSE(shown.disabled());
    EXPECT_EQ(shown.width(), 1280u);
    // The total shows that each change cost a single request and that the tracks left alone were
    // not reported again.
    EXPECT_EQ(server.requests(Kind::kTrackSetting).size(), 4);
}

TEST_F(RoomOverScriptedSignal, WithoutAdaptiveStreamTheViewsGetTheEnginesOwnTracks) {
    connectThroughScript();
    EXPECT_EQ(QUrlQuery(server.connections.first()->url).queryItemValue("adaptive_stream"), "0");
    const auto inner = receiveBeasVideo(server, *made, *room);
    // Compares the pointers: a wrapper that merely passes calls on would fail here.
    EXPECT_EQ(shownTrack(*room, "TR_cam"), inner[0]);
    EXPECT_EQ(shownTrack(*room, "TR_screen"), inner[1]);
}

TEST_F(RoomOverScriptedSignal, DynacastPausesOurCameraWhileNoSubscriberWantsAnyQuality) {
    RoomConnectOptions options;
    options.dynacast = true;
    connectThroughScript(0, 0, options);
    publishCamera("TR_mine");
    auto* publisher = made->last(Role::Publisher);

    struct Case {
        const char* what;
        const char* trackSid;
        // The position is the VideoQuality value: {false, false, true} switches LOW and MEDIUM off
        // and HIGH on. An empty list sends no entries at all.
        QList<bool> qualities;  // enabled, for LOW, MEDIUM, HIGH
        // Sent under the codec "vp8". One wanted quality in this list is enough to keep the camera
        // on, even when all the plain qualities are off.
        QList<bool> codecQualities;
        const char* expected;  // the publisher's last log line afterwards
    };
    const Case cases[] = {
        {"nobody wants any", "TR_mine", {false, false, false}, {}, "camera unwanted"},
        {"a codec's quality wanted", "TR_mine", {false, false, false}, {false, true, false}, "camera wanted"},
        {"every quality off again", "TR_mine", {}, {false, false, false}, "camera unwanted"},
        {"another's track", "TR_theirs", {true, true, true}, {}, "camera unwanted"},
        {"the high quality wanted", "TR_mine", {false, false, true}, {}, "camera wanted"},
    };
    // Counts the updates that concern our track, each of which has to add one line to the
    // publisher's log.
    int updates = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        livekit::SignalResponse response;
        auto* update = response.mutable_subscribed_quality_update();
        update->set_track_sid(c.trackSid);
        for (int q = 0; q < c.qualities.size(); ++q) {
            auto* quality = update->add_subscribed_qualities();
            quality->set_quality(livekit::VideoQuality(q));
            quality->set_enabled(c.qualities[q]);
        }
        if (!c.codecQualities.isEmpty()) {
            auto* codec = update->add_subscribed_codecs();
            codec->set_codec("vp8");
            for (int q = 0; q < c.codecQualities.size(); ++q) {
                auto* quality = codec->add_qualities();
                quality->set_quality(livekit::VideoQuality(q));
                quality->set_enabled(c.codecQualities[q]);
            }
        }
        server.send(response);
        // An update for somebody else's track is left out of the count, and the last line then has
        // to stay as it was.
        if (QString::fromLatin1(c.trackSid) == "TR_mine") ++updates;
        // The filter matches "camera unwanted" as well as "camera wanted", since the first
        // contains the second's last word.
        ASSERT_TRUE(waitFor([&] { return publisher->log.filter(QStringLiteral("wanted")).size() == updates; }));
        EXPECT_EQ(publisher->log.filter(QStringLiteral("wanted")).last(), c.expected);
    }
}

TEST_F(RoomOverScriptedSignal, WithoutDynacastQualityUpdatesLeaveOurVideoAlone) {
    connectThroughScript();
    publishCamera("TR_mine");
    livekit::SignalResponse response;
    response.mutable_subscribed_quality_update()->set_track_sid("TR_mine");
    // `enabled` is left at its default of false, so with dynacast on this update would pause the
    // camera.
    response.mutable_subscribed_quality_update()->add_subscribed_qualities()->set_quality(livekit::HIGH);
    server.send(response);
    // The room reads frames in order: once the camera's mute is seen, the
    // update before it was read.
    livekit::SignalResponse mute;
    mute.mutable_mute()->set_sid("TR_mine");
    mute.mutable_mute()->set_muted(true);
    server.send(mute);
    auto* publisher = made->last(Role::Publisher);
    ASSERT_TRUE(waitFor([&] { return publisher->log.contains("camera muted"); }));
    EXPECT_TRUE(publisher->log.filter(QStringLiteral("wanted")).isEmpty());
}

// Takes one published share through pauses from both sides. Whoever mutes it, the views must lose
// the track, and get the same one back afterwards.
TEST_F(RoomOverScriptedSignal, OurScreenSharesPublicationCarriesTheCapturedTrackOnlyWhileItIsOn) {
    connectThroughScript();
    publishVideo(room->setScreenShareEnabled(true, QStringLiteral("screen:0")), "TR_screen_mine");
    auto* publisher = made->last(Role::Publisher);
    ASSERT_TRUE(publisher->localScreen);
    // Takes a new snapshot at each call. value(0) gives an empty publication when the list is
    // empty, so a missing share fails a check instead of reading past the end.
    const auto ourScreen = [&] {
        const auto me = room->participants().first();
        EXPECT_TRUE(me.isLocal);
        EXPECT_EQ(me.videoPublications.size(), 1);
        return me.videoPublications.value(0);
    };
    EXPECT_EQ(ourScreen().source, VideoSource::ScreenShare);
    EXPECT_EQ(ourScreen().track, publisher->localScreen);

    struct Step {
        const char* what;
        std::function<void()> act;
        // The state expected after the step. It selects the event to wait for, whether a track is
        // present, and the publisher's log line.
        bool muted;
    };
    // Mutes and unmutes from the server's side, naming the share by the sid it was published
    // under.
    const auto serverMute = [&](bool muted) {
        livekit::SignalResponse mute;
        mute.mutable_mute()->set_sid("TR_screen_mine");
        mute.mutable_mute()->set_muted(muted);
        server.send(mute);
    };
    const Step steps[] = {
        {"we stop sharing", [&] { await(room->setScreenShareEnabled(false, {})); }, true},
        {"we share again", [&] { await(room->setScreenShareEnabled(true, {})); }, false},
        {"the server mutes it", [&] { serverMute(true); }, true},
        {"the server unmutes it", [&] { serverMute(false); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Only events after this point count. The last step would otherwise be satisfied by the
        // unmuted event from the second one.
        const qsizetype seen = events.size();
        step.act();
        // The views hear of it, and a paused share carries no track to paint.
        const RoomEvent* changed = nullptr;
        // `changed` points into `events`. The event loop must not run between the match and the
        // last use of the pointer, as an appended event may move the list's storage.
        ASSERT_TRUE(waitFor([&] {
            for (qsizetype i = seen; i < events.size() && !changed; ++i)
                if (events[i].kind == RoomEvent::Kind::ParticipantChanged && events[i].participant->isLocal &&
                    events[i].participant->videoPublications.value(0).muted == step.muted)
                    changed = &events[i];
            return changed != nullptr;
        }));
        EXPECT_EQ(changed->participant->videoPublications.value(0).track,
                  step.muted ? nullptr : publisher->localScreen);
        // The event's snapshot and a fresh reading of the room must agree on the track.
        EXPECT_EQ(ourScreen().track, changed->participant->videoPublications.value(0).track);
        EXPECT_EQ(publisher->log.last(), step.muted ? "screen muted" : "screen unmuted");
    }
    EXPECT_EQ(server.requests(Kind::kAddTrack).size(), 1) << "the share is published once";
}

// The desktop is asked before the screen's track is announced: a refusal (a
// cancelled picker) publishes nothing, an agreement publishes the screen.
// A camera that cannot be opened: the switch fails (the call says so and
// keeps the camera off), and the announced track is muted at the server.
TEST_F(RoomOverScriptedSignal, ACameraThatCannotOpenFailsItsSwitchAndMutesItsTrack) {
    connectThroughScript();
    auto* publisher = made->last(Role::Publisher);
    publisher->failCamera = true;
    // The track is announced before the camera is opened, so the script has to answer the
    // announcement even though the switch is going to fail.
    auto switching = room->setCameraEnabled(true);
    ASSERT_TRUE(serverGot(Kind::kAddTrack));
    livekit::SignalResponse published;
    published.mutable_track_published()->set_cid(server.requests(Kind::kAddTrack).first().add_track().cid());
    published.mutable_track_published()->mutable_track()->set_sid("TR_cam");
    server.send(published);
    // The failure reaches the caller of the switch, and the room must not report the camera as on
    // afterwards.
    EXPECT_THROW(await(std::move(switching)), RoomError);
    EXPECT_FALSE(room->cameraEnabled());
    // The server already knows the track by now. Without the mute, others would be shown a camera
    // that sends nothing.
    ASSERT_TRUE(serverGot(Kind::kMute));
    EXPECT_EQ(server.requests(Kind::kMute).last().mute().sid(), "TR_cam");
    EXPECT_TRUE(server.requests(Kind::kMute).last().mute().muted());
}

TEST_F(RoomOverScriptedSignal, TheScreenIsAnnouncedOnlyOnceTheDesktopAgreed) {
    connectThroughScript();
    auto* publisher = made->last(Role::Publisher);
    publisher->refuseScreen = true;
    // Can be awaited directly: a refusal ends the call before anything is asked of the server, so
    // no reply has to be scripted.
    EXPECT_THROW(await(room->setScreenShareEnabled(true, QStringLiteral("portal:screen"))), RoomError);
    testing_support::flushEvents();
    EXPECT_TRUE(server.requests(Kind::kAddTrack).isEmpty());
    // The last entry is the request to the desktop, so no screen track was added after the
    // refusal.
    EXPECT_EQ(publisher->log.last(), "prepare screen:portal:screen");
    EXPECT_FALSE(room->screenShareEnabled());

    // The same room and source are used again, which shows that a refusal does not stand in the
    // way of a later attempt.
    publisher->refuseScreen = false;
    auto sharing = room->setScreenShareEnabled(true, QStringLiteral("portal:screen"));
    ASSERT_TRUE(serverGot(Kind::kAddTrack));
    const auto add = server.requests(Kind::kAddTrack).first().add_track();
    EXPECT_EQ(add.source(), livekit::SCREEN_SHARE);
    livekit::SignalResponse published;
    published.mutable_track_published()->set_cid(add.cid());
    published.mutable_track_published()->mutable_track()->set_sid("TR_screen");
    server.send(published);
    await(std::move(sharing));
    EXPECT_EQ(publisher->log.last(), "screen:" + QString::fromStdString(add.cid()) + " portal:screen");
    // The entry just before the track's must be the request to the desktop, which gives the order
    // of the two steps.
    EXPECT_EQ(publisher->log.at(publisher->log.size() - 2), "prepare screen:portal:screen");
    EXPECT_TRUE(room->screenShareEnabled());
}
