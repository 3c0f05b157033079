// The desktop's devices through GStreamer's device monitor, with the test
// plug-in's provider (GST_PLUGIN_PATH) standing in for a sound server.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <gst/gst.h>

#include "devices/test_devices.h"
#include "gst/gst_media_devices.h"
#include "gst/gst_util.h"
#include "testing/await.h"

using namespace live_kit;
using namespace live_kit::rtc::gst;
using testing_support::await;

namespace {

std::optional<MediaDevice> byId(const QList<MediaDevice>& devices, const QString& id) {
    for (const auto& device : devices)
        if (device.deviceId == id) return device;
    return std::nullopt;
}

}  // namespace

TEST(GstMediaDevices, ListsTheProvidersDevicesAndAnnouncesANewOne) {
    ASSERT_TRUE(ensureInitialised());
    QList<QString> logged;
    GstMediaDevices devices([&](const QString& line) { logged.append(line); });

    const auto listed = await(devices.enumerate());
    const auto microphone = byId(listed, QStringLiteral(QUORVEL_TEST_MICROPHONE));
    const auto speaker = byId(listed, QStringLiteral(QUORVEL_TEST_SPEAKER));
    ASSERT_TRUE(microphone) << "the test provider's devices are missing (GST_PLUGIN_PATH?)";
    ASSERT_TRUE(speaker);
    EXPECT_EQ(*microphone, (MediaDevice{QUORVEL_TEST_MICROPHONE, "Test microphone", "audioinput", "quorvel-test"}));
    EXPECT_EQ(speaker->kind, "audiooutput");
    EXPECT_EQ(speaker->label, "Test speaker");

    // A device chosen by id makes the provider's element; an unknown id falls
    // back to the default device of that direction.
    GstElement* source = devices.createElement(QStringLiteral(QUORVEL_TEST_MICROPHONE), true);
    ASSERT_TRUE(source);
    GstElementFactory* factory = gst_element_get_factory(source);
    EXPECT_STREQ(GST_OBJECT_NAME(factory), "audiotestsrc");
    gst_object_unref(gst_object_ref_sink(source));
    ASSERT_TRUE(devices.defaultInputId());
    ASSERT_TRUE(devices.defaultOutputId());

    // A microphone plugged in: the whole list again on the change stream.
    QList<QList<MediaDevice>> changes;
    auto subscription = devices.changes().listen([&](const QList<MediaDevice>& list) { changes.append(list); });
    void* plugin = dlopen(QUORVEL_TEST_GST_PLUGIN_DIR "/libgstquorveltestdevices.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(plugin);
    auto* add = reinterpret_cast<QuorvelTestAddMicrophoneFunction*>(dlsym(plugin, "quorvel_test_add_microphone"));
    ASSERT_TRUE(add);
    add("quorvel-test-headset", "Headset microphone");
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return !changes.isEmpty() && byId(changes.last(), QStringLiteral("quorvel-test-headset")); },
        std::chrono::seconds(10)));
    EXPECT_EQ(byId(changes.last(), QStringLiteral("quorvel-test-headset"))->label, "Headset microphone");
    EXPECT_TRUE(byId(changes.last(), QStringLiteral(QUORVEL_TEST_MICROPHONE)));
}
