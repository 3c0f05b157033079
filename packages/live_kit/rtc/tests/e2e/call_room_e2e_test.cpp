// Our room client (the call media module, opened as the program opens it)
// and LiveKit's own client in one room of the stand-in SFU, inside the network
// namespace of testing/livekit/in-namespace.sh (ctest label calls-e2e). The
// audio devices are the test plug-in's: a tone we switch and a speaker that
// measures what it plays. The run prints the call's figures.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTimer>
#include <QUuid>

#include "../devices/test_devices.h"
#include "call_data/di/call_data_module.h"
#include "call_room_fixture.h"
#include "common/http/api_hosts.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "fake_chat_service.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/widgets/call_participant_tile.h"
#include "live_kit/room/call_rooms.h"
#include "livekit_peer.h"
#include "shared/framework/controller.h"
#include "shared_desktop.h"
#include "super_data/data_module.h"
#include "testing/fake_http_server.h"
#include "testing/log_capture.h"
#include "testing/test_environment.h"

using namespace live_kit;
using namespace live_kit::rtc::e2e;
using testing_support::await;
using testing_support::processEventsUntil;
using namespace std::chrono_literals;

namespace live_kit::rtc::e2e {

// Sends the SFU a command that changes how it behaves, such as dropping a participant or refusing
// joins, and blocks until it is answered. True means that the command was accepted; tests that
// depend on it assert the result.
bool StandIn::control(const QJsonObject& command) const {
    QNetworkAccessManager network;
    QNetworkRequest request(
        QUrl(QString(url).replace(QStringLiteral("ws://"), QStringLiteral("http://")) + QStringLiteral("/control")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Declared after the network manager, so the reply is destroyed first.
    std::unique_ptr<QNetworkReply> reply(network.post(request, QJsonDocument(command).toJson()));
    processEventsUntil([&] { return reply->isFinished(); }, 10s);
    // isFinished() is asked again because the wait may have run out: a reply still under way also
    // reports NoError and would otherwise pass for success.
    return reply->isFinished() && reply->error() == QNetworkReply::NoError;
}

}  // namespace live_kit::rtc::e2e

namespace {

// Looks for the library in the process's own memory map, which Linux shows in this file. If the
// file cannot be opened the answer is false, the same as not mapped.
bool gstreamerMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libgst");
}

// Before main: whether GStreamer was mapped before any room existed.
const bool gstreamerMappedAtStart = gstreamerMapped();

// User and system time of the whole process, all threads together. With 1 s 500000 µs of user time
// and 0 s 250000 µs of system time it gives 1.75.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

TEST_F(CallRoomEndToEnd, TonesAreHeardBothWaysAndTheCallsFiguresArePrinted) {
    // The library is to be loaded on demand: not mapped before main, mapped once the room is
    // connected, as checked after connect().
    EXPECT_FALSE(gstreamerMappedAtStart);
    testing_support::LogCapture log;
    // Declared after the capture, so it runs while the log still exists, also when an assertion
    // returns early.
    const auto showLog = qScopeGuard([&] {
        if (HasFailure()) std::printf("the room's log:\n%s\n", qPrintable(log.all()));
    });

    // The peer already speaks when we join.
    LiveKitPeer peer(standIn, roomName, QStringLiteral("bea"));
    ASSERT_TRUE(peer.waitForEvent("connected")) << peer.errors().constData();
    peer.send({{"cmd", "publish"}, {"frequency", 660}});
    ASSERT_TRUE(peer.waitForEvent("published"));
    // The tone is switched on after the track is published and before we join, so that the time to
    // the first sound measures our join and not the peer's start.
    peer.send({{"cmd", "tone"}, {"on", true}});
    ASSERT_TRUE(peer.waitForEvent("tone"));

    // Wall-clock time, to be subtracted from firstLoudMs below.
    const qint64 joinStarted = QDateTime::currentMSecsSinceEpoch();
    connect();
    EXPECT_TRUE(gstreamerMapped());
    ASSERT_TRUE(waitFor([&] { return devices.heard().firstLoudMs > 0; }, 20s)) << "nothing heard from the peer";
    const qint64 joinToAudio = devices.heard().firstLoudMs - joinStarted;
    ASSERT_TRUE(waitFor([&] { return std::abs(devices.heard().frequency - 660) < 20; }, 20s))
        << "heard " << devices.heard().frequency << " Hz";

    // The two delays in milliseconds and a position in the peer's list of events. The position is
    // where the next search starts, so that reports from before it do not count.
    const auto [earIn, earOut, before] = measureMouthToEar(peer);
    ASSERT_GT(earOut, 0) << "the peer heard nothing of us";
    const auto heard = peer.waitFor(
        [&](const QJsonObject& e) {
            // The peer reports a frequency for each identity it hears. Ours must be within 20 Hz
            // of 440, which the peer's own 660 Hz tone cannot meet.
            return isEvent(e, "heard") && e.value("identity").toString() == identity &&
                   std::abs(e.value("frequency").toDouble() - 440) < 20;
        },
        20s, before);
    EXPECT_TRUE(heard) << "the peer did not hear 440 Hz from us";

    // Our process's share of one core over five seconds of the call, both tones on.
    const double cpuBefore = cpuSeconds();
    const qint64 wallBefore = QDateTime::currentMSecsSinceEpoch();
    {
        // An event loop and not a sleep: the main thread has to keep handling the call's events,
        // or the share measured would not be that of a running call.
        QEventLoop wait;
        QTimer::singleShot(5s, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // CPU seconds over wall seconds: 0.6 s used in 5 s is 0.12, printed as 12.0 %. Time of all
    // threads is added up, so a busy process can go above 100 %.
    const double cpuShare =
        (cpuSeconds() - cpuBefore) / (double(QDateTime::currentMSecsSinceEpoch() - wallBefore) / 1000.0);

    printFigures(QStringLiteral("calls-e2e figures: mouth-to-ear %1 ms in (peer to us), %2 ms out (us to "
                                "peer); join to first remote audio %3 ms; a 1:1 audio call takes %4 % of "
                                "one core")
                     .arg(earIn)
                     .arg(earOut)
                     .arg(joinToAudio)
                     .arg(cpuShare * 100.0, 0, 'f', 1));
    // No upper bound here, only that both directions were measured; the encrypted test holds the
    // delays to 150 ms.
    EXPECT_GT(earIn, 0);
    EXPECT_GT(earOut, 0);

    const QString token = standIn.token(identity, roomName);
    for (const auto& line : log.lines()) {
        EXPECT_FALSE(line.contains(standIn.secret)) << line.toStdString();
        // Sections are counted from 0, so this is the third part of the token: c of a.b.c, which
        // in a JSON Web Token is the signature.
        EXPECT_FALSE(line.contains(token.section('.', 2))) << line.toStdString();
    }
}

TEST_F(CallRoomEndToEnd, EncryptedMouthToEarStaysWithin150Ms) {
    const QString key = QStringLiteral("the call's shared key ✓");
    LiveKitPeer peer(standIn, roomName, QStringLiteral("bea"), {QStringLiteral("--e2ee-key"), key});
    ASSERT_TRUE(peer.waitForEvent("connected")) << peer.errors().constData();
    peer.send({{"cmd", "publish"}, {"frequency", 660}});
    ASSERT_TRUE(peer.waitForEvent("published"));
    peer.send({{"cmd", "tone"}, {"on", true}});
    RoomConnectOptions options;
    // The same key as the peer's; without it neither side could make sense of the other's tone.
    options.e2eeKey = key;
    connect(options);
    // Hearing the right pitch shows that frames are being decrypted, so the measurement starts on
    // a call that already works.
    ASSERT_TRUE(waitFor([&] { return std::abs(devices.heard().frequency - 660) < 20; }, 20s))
        << "heard " << devices.heard().frequency << " Hz";

    const auto figures = measureMouthToEar(peer);
    ASSERT_GT(figures.out, 0) << "the peer heard nothing of us";
    printFigures(QStringLiteral("calls-e2e figures: mouth-to-ear with encryption %1 ms in (peer to us), %2 ms out "
                                "(us to peer)")
                     .arg(figures.in)
                     .arg(figures.out));
    // Returns after the figures are printed, so a sanitized build still reports them and is only
    // spared the bounds.
    if (testing_support::sanitizedBuild()) return;
    EXPECT_LE(figures.in, 150);
    EXPECT_LE(figures.out, 150);
}

TEST_F(CallRoomEndToEnd, EncryptedAudioIsHeardOnlyWithTheSameKey) {
    // What the peer is given and what must follow. An empty peerKey means a peer started without
    // encryption, which is different from one with another key. Our side uses the same key in all
    // cases.
    struct Case {
        const char* what;
        std::optional<QString> peerKey;
        bool heard;
    };
    const QString key = QStringLiteral("the call's shared key ✓");
    testing_support::LogCapture log;
    // Runs however the test ends, including after a failed assertion, and looks at the lines of
    // all cases together. The capture is declared first, so it is still there.
    const auto noKeyLogged = qScopeGuard([&] {
        for (const auto& line : log.lines()) EXPECT_FALSE(line.contains(key)) << line.toStdString();
    });
    const Case cases[] = {
        {"the same key", key, true},
        {"another key", QStringLiteral("another key"), false},
        {"a peer without encryption", std::nullopt, false},
    };
    // Our tone as the peer reports it, with the usual 20 Hz to either side. The identity is
    // compared too, since the peer reports on whomever it hears.
    const auto heardAt = [](const QJsonObject& e, const QString& who, double frequency) {
        return isEvent(e, "heard") && e.value("identity").toString() == who &&
               std::abs(e.value("frequency").toDouble() - frequency) < 20;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The distance from the start of the array is the case's index, so the rooms end in 0, 1
        // and 2. This needs c to be a reference to the element: a copy would have an unrelated
        // address. Separate rooms keep one case's peer out of the next.
        const QString name = roomName + QString::number(&c - cases);
        QStringList extra;
        if (c.peerKey) extra << QStringLiteral("--e2ee-key") << *c.peerKey;
        // Gives back the peer with both sides sounding, or nothing when that failed, so it is
        // checked before use.
        const auto speaking = tonesBothWays(name, extra, key);
        ASSERT_TRUE(speaking);
        LiveKitPeer& peer = *speaking;

        // Our track reaches the peer marked as encrypted whatever its key.
        const auto subscribed = peer.waitFor([&](const QJsonObject& e) {
            return isEvent(e, "subscribed") && e.value("identity").toString() == identity;
        });
        ASSERT_TRUE(subscribed);
        // Encryption is declared by the sender, so this holds in the failing cases as well and
        // cannot replace listening to what arrives.
        EXPECT_EQ(subscribed->value("encryption").toString(), "GCM");
        EXPECT_EQ(subscribed->value("kind").toString(), "KIND_AUDIO");

        if (c.heard) {
            EXPECT_TRUE(peer.waitFor([&](const QJsonObject& e) { return heardAt(e, identity, 440); }, 20s));
            EXPECT_TRUE(waitFor([&] { return std::abs(devices.heard().frequency - 660) < 20; }, 20s))
                << "heard " << devices.heard().frequency << " Hz";
        } else {
            // Both sides run for a few seconds: no 440 Hz tone reaches the peer,
            // and nothing that passes our decryption reaches our speaker. What
            // the peer decodes of frames it cannot decrypt is noise, whose
            // zero crossings can land near 440 Hz in one half-second window;
            // a tone holds its pitch window after window.
            waitFor([] { return false; }, 4s);
            // Length of the current run of windows near 440 Hz. Windows of 440, 300, 440 Hz give
            // 1, 0, 1 and pass; 440 followed by 445 gives 2 and fails.
            int steady = 0;
            for (const QJsonObject& e : peer.events) {
                // Other events are skipped without ending the run, so reports that lie between two
                // of ours do not hide a steady tone.
                if (!isEvent(e, "heard") || e.value("identity").toString() != identity) continue;
                steady = heardAt(e, identity, 440) ? steady + 1 : 0;
                EXPECT_LT(steady, 2) << "the peer heard a steady 440 Hz tone";
            }
            // 0 means that nothing loud was played at all, which is stricter than the absence of a
            // 660 Hz tone.
            EXPECT_EQ(devices.heard().firstLoudMs, 0) << "heard " << devices.heard().frequency << " Hz";
        }
    }
}

TEST_F(CallRoomEndToEnd, EncryptedCamerasAreDecodedBothWaysOnlyWithTheSameKey) {
    const QString key = QStringLiteral("the call's shared key ✓");
    struct Case {
        const char* what;
        QString peerKey;
        bool decoded;
    };
    const Case cases[] = {{"the same key", key, true}, {"another key", QStringLiteral("another key"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A room for each case, named by its index as in the audio test, with a letter before the
        // number.
        const QString name = roomName + QStringLiteral("v") + QString::number(&c - cases);
        LiveKitPeer peer(standIn, name, QStringLiteral("bea"), {QStringLiteral("--e2ee-key"), c.peerKey});
        ASSERT_TRUE(peer.waitForEvent("connected")) << peer.errors().constData();
        // The peer's picture is 640 by 360 and ours 1280 by 720, so the sizes checked below also
        // tell the two directions apart.
        peer.send({{"cmd", "camera"}, {"width", 640}, {"height", 360}});
        ASSERT_TRUE(peer.waitForEvent("camera_published"));

        // The second case replaces the room of the first, which is left properly before its object
        // goes.
        if (room) await(room->disconnect());
        room = CallRooms::create();
        // Chosen before the camera is switched on, so that capture begins on the test camera and
        // does not look for a real one.
        room->setVideoInput(QStringLiteral(QUORVEL_TEST_CAMERA));
        RoomConnectOptions options;
        options.e2eeKey = key;
        await(room->connect(standIn.url, standIn.token(identity, name), options), 40s);
        await(room->setCameraEnabled(true), 20s);
        EXPECT_TRUE(room->cameraEnabled());

        // Looked up anew on each call, because the participant, the publication and its track
        // appear at different moments. Null until all three are there.
        const auto theirTrack = [&]() -> std::shared_ptr<IVideoTrack> {
            for (const auto& p : room->participants())
                for (const auto& publication : p.videoPublications)
                    if (p.identity == "bea" && publication.source == VideoSource::Camera) return publication.track;
            return nullptr;
        };
        // The peer sends this event for pictures it has decoded. A subscription alone does not
        // bring it, which is what separates the two cases below.
        const auto ourVideo = [&](const QJsonObject& e) {
            return isEvent(e, "video") && e.value("identity").toString() == identity;
        };
        const auto subscribed = peer.waitFor([&](const QJsonObject& e) {
            return isEvent(e, "subscribed") && e.value("identity").toString() == identity &&
                   e.value("kind").toString() == "KIND_VIDEO";
        });
        ASSERT_TRUE(subscribed);
        EXPECT_EQ(subscribed->value("encryption").toString(), "GCM");
        EXPECT_EQ(subscribed->value("source").toString(), "SOURCE_CAMERA");
        ASSERT_TRUE(waitFor([&] { return theirTrack() != nullptr; }, 20s)) << "their camera never came";
        if (c.decoded) {
            const auto seen = peer.waitFor(ourVideo, 20s);
            ASSERT_TRUE(seen) << "the peer decoded nothing of ours";
            EXPECT_EQ(seen->value("width").toInt(), 1280);
            EXPECT_EQ(seen->value("height").toInt(), 720);
            // The frame stays null until a first picture has been decoded, so the size is read
            // only after this wait.
            ASSERT_TRUE(waitFor([&] { return !theirTrack()->frame().isNull(); }, 20s)) << "we decoded nothing";
            EXPECT_EQ(theirTrack()->frame().size(), QSize(640, 360));

            // Their live picture in a participant tile, for a person to look at.
            RoomParticipant bea;
            for (const auto& p : room->participants())
                if (p.identity == "bea") bea = p;
            CallParticipantTile tile({bea, QStringLiteral("Bea Ortiz"), false, nullptr});
            tile.resize(480, 300);
            tile.show();
            // A copy to compare with: QImage's comparison looks at the pixels, so a new frame with
            // the same picture would not count as movement.
            const QImage before = theirTrack()->frame();
            EXPECT_TRUE(waitFor([&] { return theirTrack()->frame() != before; }, 5s)) << "the picture does not move";
            // Without the variable the picture goes to a screenshots folder beside the one holding
            // the test program.
            const QString folder = qEnvironmentVariable(
                "QUORVEL_SCREENSHOTS", QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
            QDir().mkpath(folder);
            EXPECT_TRUE(tile.grab().save(folder + QStringLiteral("/call_tile_live_video.png")));

            // A late subscriber sees its first picture within a second of subscribing.
            LiveKitPeer late(standIn, name, QStringLiteral("cy"), {QStringLiteral("--e2ee-key"), key});
            const auto lateSubscribed = late.waitFor([&](const QJsonObject& e) {
                return isEvent(e, "subscribed") && e.value("identity").toString() == identity &&
                       e.value("kind").toString() == "KIND_VIDEO";
            });
            ASSERT_TRUE(lateSubscribed) << late.errors().constData();
            // Taken when the subscription event has been seen, so the late peer's own start and
            // join are not counted.
            const qint64 subscribedAt = QDateTime::currentMSecsSinceEpoch();
            ASSERT_TRUE(late.waitFor(ourVideo, 10s));
            // A decoder can begin only at a key frame. The bound therefore also limits how long a
            // newcomer waits for one, even though our camera has been sending for some time.
            EXPECT_LT(QDateTime::currentMSecsSinceEpoch() - subscribedAt, 1000);
        } else {
            // Must see nothing for the full 4 s. The next check relies on that wait: our side has
            // had the same time to decode the peer's camera. The track itself was found above, so
            // it is not null.
            EXPECT_FALSE(peer.waitFor(ourVideo, 4s)) << "a peer with another key decoded our camera";
            EXPECT_TRUE(theirTrack()->frame().isNull()) << "we decoded a camera with another key";
        }
    }
}

TEST_F(CallRoomEndToEnd, OurShareOfTheScreenIsSeenAsAScreenShare) {
    // Declared before the peer, so it outlives it; the room belongs to the fixture and lives
    // longer still, which is why it is disconnected by hand at the end.
    SharedDesktop desktop;
    // This size is what the peer must decode below, which shows that the whole screen is sent and
    // not scaled.
    ASSERT_TRUE(desktop.start(1280, 720));

    LiveKitPeer peer(standIn, roomName, QStringLiteral("bea"));
    ASSERT_TRUE(peer.waitForEvent("connected")) << peer.errors().constData();
    connect();
    await(room->setScreenShareEnabled(true, QStringLiteral("screen:0")), 20s);
    EXPECT_TRUE(room->screenShareEnabled());
    // The local participant comes first in the list.
    const auto local = room->participants().first();
    // An assertion, because first() on an empty list is not allowed. The count also shows that
    // sharing the screen has not published a camera with it.
    ASSERT_EQ(local.videoPublications.size(), 1);
    EXPECT_EQ(local.videoPublications.first().source, VideoSource::ScreenShare);

    const auto subscribed = peer.waitFor([&](const QJsonObject& e) {
        return isEvent(e, "subscribed") && e.value("identity").toString() == identity &&
               e.value("kind").toString() == "KIND_VIDEO";
    });
    ASSERT_TRUE(subscribed);
    // A receiver tells a shared screen from a camera by this field; both arrive as KIND_VIDEO.
    EXPECT_EQ(subscribed->value("source").toString(), "SOURCE_SCREENSHARE");
    const auto seen = peer.waitFor(
        [&](const QJsonObject& e) { return isEvent(e, "video") && e.value("identity").toString() == identity; }, 20s);
    ASSERT_TRUE(seen) << "the peer decoded nothing of our screen";
    EXPECT_EQ(seen->value("width").toInt(), 1280);
    EXPECT_EQ(seen->value("height").toInt(), 720);

    // Pausing the share tells the others.
    await(room->setScreenShareEnabled(false));
    // Ending the share is seen by the peer as muted: the test waits for that event and not for the
    // track to disappear.
    EXPECT_FALSE(room->screenShareEnabled());
    EXPECT_TRUE(peer.waitFor([&](const QJsonObject& e) {
        return isEvent(e, "muted") && e.value("identity").toString() == identity && e.value("muted").toBool();
    }));
    // The capture ends before its X server does.
    await(room->disconnect());
}

TEST_F(CallRoomEndToEnd, PeopleComeAndGoAndTextAndAttributesGoBothWays) {
    // Kind and attributes are given at the peer's start, so they must already be in the list when
    // our connect() returns, with no further event needed.
    LiveKitPeer peer(standIn, roomName, QStringLiteral("bea"),
                     {QStringLiteral("--kind"), QStringLiteral("agent"), QStringLiteral("--attributes"),
                      QStringLiteral(R"({"quorvel.role":"guest"})")});
    ASSERT_TRUE(peer.waitForEvent("connected")) << peer.errors().constData();
    connect();

    const auto people = room->participants();
    // Fatal, since the lines below index the list: 0 is us, 1 the peer that was there before.
    ASSERT_EQ(people.size(), 2);
    EXPECT_TRUE(people[0].isLocal);
    EXPECT_EQ(people[0].identity, identity);
    EXPECT_EQ(people[1].identity, "bea");
    EXPECT_EQ(people[1].kind, ParticipantKind::Agent);
    EXPECT_EQ(people[1].attributes.at("quorvel.role"), "guest");

    {
        // The inner block ends this peer's life, and with it its stay in the room. The join must
        // be seen inside the block, the leaving after it.
        LiveKitPeer other(standIn, roomName, QStringLiteral("cy"));
        ASSERT_TRUE(other.waitForEvent("connected"));
        EXPECT_TRUE(sawEvent(RoomEvent::Kind::ParticipantJoined,
                             [](const RoomEvent& e) { return e.participant->identity == "cy"; }));
    }
    EXPECT_TRUE(
        sawEvent(RoomEvent::Kind::ParticipantLeft, [](const RoomEvent& e) { return e.participant->identity == "cy"; }));
    // Back to the two from the beginning: the one that left is removed from the list and not just
    // reported.
    EXPECT_EQ(room->participants().size(), 2);

    await(room->sendText(QStringLiteral("hello ünïcode"), QStringLiteral("lk.chat")));
    const auto atPeer = peer.waitFor([](const QJsonObject& e) { return isEvent(e, "text"); });
    ASSERT_TRUE(atPeer);
    EXPECT_EQ(atPeer->value("text").toString(), "hello ünïcode");
    EXPECT_EQ(atPeer->value("from").toString(), identity);
    peer.send({{"cmd", "text"}, {"topic", "lk.chat"}, {"text", "hello ünïcode"}});
    EXPECT_TRUE(sawEvent(RoomEvent::Kind::TextReceived, [](const RoomEvent& e) {
        // Compares topic, text and sender at once. The text has letters outside ASCII, in both
        // directions.
        return *e.text == RoomText{"lk.chat", "hello ünïcode", "bea"};
    }));

    peer.send({{"cmd", "attributes"}, {"attributes", QJsonObject{{"lk.agent.state", "speaking"}}}});
    EXPECT_TRUE(sawEvent(RoomEvent::Kind::ParticipantChanged, [](const RoomEvent& e) {
        const auto& attributes = e.participant->attributes;
        // Changes without this key may come first. They are passed over by the count, which also
        // keeps at() from throwing on a missing key.
        return e.participant->identity == "bea" && attributes.count("lk.agent.state") &&
               attributes.at("lk.agent.state") == "speaking";
    }));
    await(room->setAttributes({{QStringLiteral("quorvel.role"), QStringLiteral("host")}}));
    const auto seen = peer.waitFor([&](const QJsonObject& e) {
        return isEvent(e, "attributes") && e.value("identity").toString() == identity &&
               e.value("attributes").toObject().value("quorvel.role").toString() == "host";
    });
    EXPECT_TRUE(seen);
    // Our own entry shows the new value as well, not just the peer's view of us.
    EXPECT_EQ(room->participants().first().attributes.at("quorvel.role"), "host");
}

TEST_F(CallRoomEndToEnd, ADroppedSignalConnectionResumesWithTheAudioOn) {
    LiveKitPeer peer(standIn, roomName, QStringLiteral("bea"));
    ASSERT_TRUE(peer.waitForEvent("connected")) << peer.errors().constData();
    connect();
    await(room->setMicrophoneEnabled(true));
    devices.tone(440, 1);
    // Waits for a report of our sound at or after the given position in the peer's events. Earlier
    // ones stay in the list, so the position decides whether old audio can satisfy the wait.
    const auto heardFromUs = [&](qsizetype from) {
        return peer.waitFor(
            [&](const QJsonObject& e) { return isEvent(e, "heard") && e.value("identity").toString() == identity; },
            30s, from);
    };
    // Audio must flow before the connection is cut; otherwise its coming back would prove nothing
    // about the resume.
    ASSERT_TRUE(heardFromUs(0));

    // Forgets the events of the first connect, so the checks below see only what the drop caused.
    events.clear();
    // Cuts our signal connection by our identity; the peer's stays up and goes on reporting what
    // it hears.
    ASSERT_TRUE(standIn.control({{"drop", identity}}));
    // Seen first, because the room may still say Connected right after the drop, and the next wait
    // would then end at once.
    ASSERT_TRUE(sawEvent(RoomEvent::Kind::StateChanged,
                         [](const RoomEvent& e) { return e.state == RoomConnectionState::Reconnecting; }));
    ASSERT_TRUE(waitFor([&] { return room->state() == RoomConnectionState::Connected; }, 30s));
    // A resume keeps the call: going through Disconnected would mean that the room was left and
    // joined again.
    for (const auto& event : events) EXPECT_NE(event.kind, RoomEvent::Kind::Disconnected);
    // Starts at the end of the list as it is now: with 40 events so far the search begins at index
    // 40, so a report from before the drop cannot match.
    ASSERT_TRUE(heardFromUs(peer.events.size())) << "no audio after the resume";

    // Muting reaches the peer.
    await(room->setMicrophoneEnabled(false));
    EXPECT_TRUE(peer.waitFor([&](const QJsonObject& e) {
        return isEvent(e, "muted") && e.value("identity").toString() == identity && e.value("muted").toBool();
    }));
}

TEST_F(CallRoomEndToEnd, ASecondJoinWithOurIdentityEndsOursWithDuplicateIdentity) {
    connect();
    // Joins under our own identity. The SFU keeps one participant for each identity, so the
    // newcomer stays and our room is ended with a reason the call can act on.
    LiveKitPeer twin(standIn, roomName, identity);
    ASSERT_TRUE(twin.waitForEvent("connected")) << twin.errors().constData();
    EXPECT_TRUE(sawEvent(RoomEvent::Kind::Disconnected,
                         [](const RoomEvent& e) { return e.reason == RoomDisconnectReason::DuplicateIdentity; }));
    EXPECT_EQ(room->state(), RoomConnectionState::Disconnected);
}

TEST_F(CallRoomEndToEnd, ARefusedJoinFailsAndOneDelayedPastTheTimeOutTimesOut) {
    // Asserted, because if the command were lost the join would succeed and the failure would
    // point at the wrong place.
    ASSERT_TRUE(standIn.control({{"refuseJoins", 1}}));
    try {
        connect();
        // Reached only when connect() returns normally. It records the failure without leaving the
        // test, so the SFU is still set back below.
        ADD_FAILURE() << "a refused join connected";
    } catch (const RoomError& error) {
        EXPECT_EQ(error.kind(), RoomError::Kind::Refused) << error.what();
        // The HTTP status of the refusal is kept in the error's text.
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("403")) << error.what();
    }
    // Taken back before the second half, where the join has to be delayed and not refused.
    standIn.control({{"refuseJoins", 0}});
    EXPECT_EQ(room->state(), RoomConnectionState::Disconnected);

    // Longer than the room's own time-out, so the room has to give up before the answer comes.
    ASSERT_TRUE(standIn.control({{"delayJoinMs", 12000}}));
    QElapsedTimer clock;
    clock.start();
    try {
        connect();
        ADD_FAILURE() << "a join delayed past the time-out connected";
    } catch (const RoomError& error) {
        EXPECT_EQ(error.kind(), RoomError::Kind::Timeout) << error.what();
    }
    // The two bounds together show who ended the wait: not before 10 s, so it was not an early
    // error, and before 12 s, so it was not the delayed answer.
    EXPECT_GE(clock.elapsed(), 10000);
    EXPECT_LT(clock.elapsed(), 12000);
    EXPECT_EQ(room->state(), RoomConnectionState::Disconnected);
}

// The call controller as the call page drives it, against a fake chat
// service that names a room of the stand-in with the call's key, and
// LiveKit's own client holding the same key: our encrypted microphone reaches
// it, muting is seen, and hanging up sends the leave request and takes us out
// of the room.
TEST_F(CallRoomEndToEnd, TheCallControllerStartsAnEncryptedCallAndLeavesIt) {
    testing_support::LogCapture log;
    const auto showLog = qScopeGuard([&] {
        if (HasFailure()) std::printf("the call's log:\n%s\n", qPrintable(log.all()));
    });
    // Contains the room's name, so the key is different in each run and a match in the log can
    // only come from this call.
    const QString key = QStringLiteral("e2e-call-key-") + roomName;
    const QString me = QStringLiteral("sso-7");
    FakeChatService chat;
    auto& http = chat.http;
    auto& locator = common::ServiceLocator::instance();
    // The service's answer names the room, our identity and the key. The controller is given none
    // of them directly, so the encrypted call below shows that it took them from here.
    http.on("POST", QStringLiteral("/chat/api/conversations/conv-1/calls/"),
            testing_support::FakeReply::json(201, FakeChatService::session(standIn, roomName, me, key)));
    const QString leavePath = QStringLiteral("/chat/api/calls/%1/leave/").arg(roomName);
    // The leave request has an answer ready, since hanging up waits for it; the path is kept to
    // count the requests later.
    http.on("POST", leavePath, testing_support::FakeReply::empty(204));

    LiveKitPeer peer(standIn, roomName, QStringLiteral("bea"), {QStringLiteral("--e2ee-key"), key});
    ASSERT_TRUE(peer.waitForEvent("connected")) << peer.errors().constData();
    peer.send({{"cmd", "publish"}, {"frequency", 660}});
    ASSERT_TRUE(peer.waitForEvent("published"));
    peer.send({{"cmd", "tone"}, {"on", true}});

    // Controllers are kept for the whole process; this clears what an earlier test may have left
    // before ours is put in.
    shared::Controllers::reset();
    // The registry owns the controller. The plain pointer is valid until the reset at the end of
    // the test.
    auto* controller = shared::Controllers::put(std::make_unique<CallLiveKitController>(), QStringLiteral("call_e2e"));
    ASSERT_TRUE(await(controller->start(QStringLiteral("conv-1"), QStringLiteral("E2E"), false), 60s));
    EXPECT_TRUE(controller->connected.value());

    // Our microphone reaches the peer, encrypted with the call's key.
    const auto subscribed = peer.waitFor([&](const QJsonObject& e) {
        return isEvent(e, "subscribed") && e.value("identity").toString() == me &&
               e.value("kind").toString() == QStringLiteral("KIND_AUDIO");
    });
    ASSERT_TRUE(subscribed);
    EXPECT_EQ(subscribed->value("encryption").toString(), QStringLiteral("GCM"));
    // Us and the peer. Waited for, because the controller's list may follow the connection a
    // moment later, and fatal because the next line takes the second entry.
    ASSERT_TRUE(waitFor([&] { return controller->participants.value().size() == 2; }));
    EXPECT_EQ(controller->nameOf(controller->participants.value()[1]), QStringLiteral("bea"));

    // Muted, as the peer sees it.
    await(controller->toggleMicrophone());
    // The controller's own switch must agree with what the peer is told in the next check.
    EXPECT_FALSE(controller->micOn.value());
    EXPECT_TRUE(peer.waitFor([&](const QJsonObject& e) {
        return isEvent(e, "muted") && e.value("identity").toString() == me && e.value("muted").toBool();
    }));

    // Hung up: the service is told and the peer sees us go.
    await(controller->hangUp());
    EXPECT_FALSE(controller->connected.value());
    // Checked without waiting: the request has been made by the time hangUp() finishes, and
    // exactly once.
    EXPECT_EQ(http.requestsTo(leavePath).size(), 1);
    EXPECT_TRUE(
        peer.waitFor([&](const QJsonObject& e) { return isEvent(e, "left") && e.value("identity").toString() == me; }));
    for (const QString& secret : {key, standIn.token(me, roomName)})
        EXPECT_FALSE(log.contains(secret)) << "a log line carries a secret";
    // The controller is destroyed while the services are still registered, and the locator is
    // emptied after it.
    shared::Controllers::reset();
    locator.reset();
}
