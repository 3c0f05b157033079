// Our webrtcbin peer connection's audio offer: RED over Opus ("red/48000/2",
// fmtp "111/111") before Opus when the room wants RED, plain Opus when not;
// and our subscriber takes RED when a server offers it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>

#include <QRegularExpression>

#include "devices/test_devices.h"
#include "gst/gst_media_devices.h"
#include "gst/gst_util.h"
#include "gst/webrtc_peer_connection.h"
#include "testing/await.h"

using namespace live_kit;
using namespace live_kit::rtc;
using namespace live_kit::rtc::gst;
using testing_support::await;

namespace {

// The lines of the first audio section of `sdp`.
QStringList audioSection(const QString& sdp) {
    QStringList lines;
    bool inAudio = false;
    for (const auto& line : sdp.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1String("m="))) {
            if (inAudio) break;
            inAudio = line.startsWith(QLatin1String("m=audio"));
        }
        if (inAudio) lines.append(line);
    }
    return lines;
}

}  // namespace

TEST(WebrtcPeerConnection, OffersRedBeforeOpusOnlyWhenTheRoomWantsItAndTakesItWhenOffered) {
    ASSERT_TRUE(ensureInitialised());
    GstMediaDevices devices([](const QString&) {});
    const auto log = [](const QString&) {};
    for (const bool red : {true, false}) {
        SCOPED_TRACE(red ? "RED on" : "RED off");
        MediaSettings settings;
        settings.options.red = red;
        // No processing: webrtcdsp would look for a playback's echo probe.
        settings.options.echoCancellation = settings.options.noiseSuppression = settings.options.autoGainControl =
            false;
        settings.devices = &devices;
        settings.inputId = QStringLiteral(QUORVEL_TEST_MICROPHONE);
        settings.outputId = QStringLiteral(QUORVEL_TEST_SPEAKER);
        settings.echoProbeName = QStringLiteral("red-offer-probe-%1").arg(int(red));
        WebrtcPeerConnection publisher(MediaEngine::Role::Publisher, {}, settings, log);
        await(publisher.addMicrophone(QStringLiteral("TR_mic")));
        const QString offer = await(publisher.createOffer());
        const QStringList audio = audioSection(offer);
        ASSERT_FALSE(audio.isEmpty()) << offer.toStdString();
        const QStringList formats = audio.first().split(QLatin1Char(' ')).mid(3);
        if (red) {
            ASSERT_GE(formats.size(), 2) << audio.first().toStdString();
            EXPECT_EQ(formats.mid(0, 2), (QStringList{"63", "111"}));
            EXPECT_TRUE(audio.contains(QStringLiteral("a=rtpmap:63 red/48000/2"))) << offer.toStdString();
            EXPECT_TRUE(audio.contains(QStringLiteral("a=fmtp:63 111/111"))) << offer.toStdString();
        } else {
            EXPECT_FALSE(offer.contains(QStringLiteral("red/"), Qt::CaseInsensitive)) << offer.toStdString();
            EXPECT_EQ(formats.value(0), QStringLiteral("111"));
        }
        EXPECT_TRUE(audio.contains(QStringLiteral("a=rtpmap:111 OPUS/48000/2"))) << offer.toStdString();

        // Our subscriber, offered what we offer, answers with RED and the
        // Opus inside it exactly when RED was offered.
        settings.echoProbeName += QStringLiteral("-sub");
        WebrtcPeerConnection subscriber(MediaEngine::Role::Subscriber, {}, settings, log);
        const QString answer = await(subscriber.answerOffer(offer));
        const QStringList answered = audioSection(answer);
        ASSERT_FALSE(answered.isEmpty()) << answer.toStdString();
        const QStringList answeredFormats = answered.first().split(QLatin1Char(' ')).mid(3);
        if (red) {
            EXPECT_EQ(answeredFormats, (QStringList{"63", "111"})) << answer.toStdString();
            EXPECT_TRUE(answered.contains(QStringLiteral("a=fmtp:63 111/111"))) << answer.toStdString();
            EXPECT_EQ(answered.filter(QStringLiteral("a=fmtp:63")).size(), 1) << answer.toStdString();
            EXPECT_EQ(answered
                          .filter(QRegularExpression(QStringLiteral("^a=rtpmap:111 OPUS/48000"),
                                                     QRegularExpression::CaseInsensitiveOption))
                          .size(),
                      1)
                << answer.toStdString();
        } else {
            EXPECT_EQ(answeredFormats, QStringList{"111"}) << answer.toStdString();
            EXPECT_FALSE(answer.contains(QStringLiteral("red/"), Qt::CaseInsensitive)) << answer.toStdString();
        }
        await(publisher.acceptAnswer(answer));
    }
}

// A microphone that cannot open ends its stream before it says its format:
// it fails to start without a GStreamer critical or warning (the level meter
// would time the end of a stream it never had).
TEST(WebrtcPeerConnection, AMicrophoneThatEndsBeforeItsFormatRaisesNoCritical) {
    ASSERT_TRUE(ensureInitialised());
    GstMediaDevices devices([](const QString&) {});
    void* plugin = dlopen(QUORVEL_TEST_GST_PLUGIN_DIR "/libgstquorveltestdevices.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(plugin) << "the test devices plug-in is not loaded (GST_PLUGIN_PATH?)";
    auto* add = reinterpret_cast<QuorvelTestAddMicrophoneFunction*>(dlsym(plugin, "quorvel_test_add_microphone"));
    ASSERT_TRUE(add);
    const QString broken = QStringLiteral(QUORVEL_TEST_BROKEN_PREFIX "microphone");
    add(broken.toUtf8().constData(), "Broken microphone");
    // The provider's device list takes the new microphone on its own thread.
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        GstElement* source = devices.createElement(broken, true);
        const bool ours = source && QLatin1String(GST_OBJECT_NAME(gst_element_get_factory(source))) == "appsrc";
        if (source) gst_object_unref(gst_object_ref_sink(source));
        return ours;
    }));

    std::atomic<int> criticals = 0;
    const guint handler = g_log_set_handler(
        "GStreamer", GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer count) { ++*static_cast<std::atomic<int>*>(count); },
        &criticals);
    {
        MediaSettings settings;
        settings.options.echoCancellation = settings.options.noiseSuppression = settings.options.autoGainControl =
            false;
        settings.devices = &devices;
        settings.inputId = broken;
        settings.outputId = QStringLiteral(QUORVEL_TEST_SPEAKER);
        settings.echoProbeName = QStringLiteral("broken-microphone-probe");
        WebrtcPeerConnection publisher(MediaEngine::Role::Publisher, {}, settings, [](const QString&) {});
        // It never starts (the call then joins muted), and the end of its
        // stream has passed the meter by then.
        EXPECT_THROW(await(publisher.addMicrophone(QStringLiteral("TR_mic"))), std::exception);
    }
    g_log_remove_handler("GStreamer", handler);
    EXPECT_EQ(criticals.load(), 0);
}
