// The calls tests' GStreamer plug-in: a device provider with a test
// microphone (a live tone that the test switches on and off) and a test
// speaker (an analyser of what is played). See test_devices.h.
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <vector>

#include "test_devices.h"

namespace {

// Wall-clock time, used both for the tone's switch and for the first loud block, so that a test
// can subtract one from the other.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Guards the three variables below, which GStreamer's streaming threads and the tests' calls both
// touch.
std::mutex lock;
std::vector<GstElement*> sources;  // weak: removed when finalised
QuorvelTestHearing hearing{};
// Running sums for the half second being measured; onSample turns them into a frequency and an RMS
// once enough samples are in.
struct Window {
    int64_t samples = 0;
    int64_t crossings = 0;
    double energy = 0;
    int previous = 0;
} window;

// Weak-reference callback: the element is already going away, so its address is only compared and
// never used as an element.
void forgetSource(gpointer, GObject* gone) {
    std::lock_guard<std::mutex> guard(lock);
    std::erase(sources, reinterpret_cast<GstElement*>(gone));
}

// Called on the streaming thread for each buffer that reaches the speaker. Its arithmetic relies
// on the caps set on the sink: 16-bit mono at 48 kHz.
GstFlowReturn onSample(GstAppSink* sink, gpointer) {
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample) return GST_FLOW_OK;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const auto* samples = reinterpret_cast<const int16_t*>(map.data);
        const size_t count = map.size / 2;
        std::lock_guard<std::mutex> guard(lock);
        // 10 ms blocks at 48 kHz.
        for (size_t start = 0; start < count; start += 480) {
            const size_t end = std::min(count, start + 480);
            double energy = 0;
            for (size_t i = start; i < end; ++i) {
                const int value = samples[i];
                energy += double(value) * value;
                // A crossing is a change of sign, with zero counted as positive, so pure silence
                // adds none.
                if ((window.previous < 0) != (value < 0)) ++window.crossings;
                window.previous = value;
            }
            window.energy += energy;
            window.samples += int64_t(end - start);
            const double rms = std::sqrt(energy / double(std::max<size_t>(1, end - start)));
            // The test tone at volume 0.4 peaks near 13100, an RMS of about 9300, so it passes
            // this level easily if it arrives at roughly its own volume, while silence does not.
            if (rms >= 1000) {
                ++hearing.loudBlocks;
                if (hearing.firstLoudMs == 0) hearing.firstLoudMs = nowMs();
            }
        }
        if (window.samples >= 24000) {
            // A sine crosses zero twice per cycle: 440 crossings in 24000 samples are 220 cycles
            // in 0.5 s, or 440 Hz. The real sample count is used because the check runs once per
            // buffer and a window can exceed 24000.
            hearing.frequency = double(window.crossings) / 2.0 / (double(window.samples) / 48000.0);
            hearing.rms = std::sqrt(window.energy / double(window.samples));
            // The last sample is carried over so that a sign change between two windows is still
            // counted.
            window = Window{0, 0, 0, window.previous};
        }
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

}  // namespace

// --- the device --------------------------------------------------------------

G_BEGIN_DECLS
#define QUORVEL_TYPE_TEST_DEVICE (quorvel_test_device_get_type())
G_DECLARE_FINAL_TYPE(QuorvelTestDevice, quorvel_test_device, QUORVEL, TEST_DEVICE, GstDevice)
#define QUORVEL_TYPE_TEST_DEVICE_PROVIDER (quorvel_test_device_provider_get_type())
G_DECLARE_FINAL_TYPE(QuorvelTestDeviceProvider, quorvel_test_device_provider, QUORVEL, TEST_DEVICE_PROVIDER,
                     GstDeviceProvider)
G_END_DECLS

struct _QuorvelTestDevice {
    // Must stay the first member, since GObject casts between the two types by address.
    GstDevice parent;
    gboolean input;
    // Cameras are made with `input` set too, so this flag has to be tested before it.
    gboolean camera;
    gboolean broken;
};
G_DEFINE_TYPE(QuorvelTestDevice, quorvel_test_device, GST_TYPE_DEVICE)

static GstElement* quorvel_test_device_create_element(GstDevice* device, const gchar* name) {
    // The order of these tests matters: cameras and broken microphones also have `input` set and
    // would otherwise become ordinary tone sources.
    if (QUORVEL_TEST_DEVICE(device)->camera) {
        // A live moving pattern at the camera's own size.
        GstElement* camera = gst_element_factory_make("videotestsrc", name);
        gst_util_set_object_arg(G_OBJECT(camera), "pattern", "ball");
        g_object_set(camera, "is-live", TRUE, nullptr);
        return camera;
    }
    if (QUORVEL_TEST_DEVICE(device)->broken) {
        // No format, and the end of its stream as soon as it runs.
        GstElement* source = gst_element_factory_make("appsrc", name);
        g_object_set(source, "is-live", TRUE, nullptr);
        gst_app_src_end_of_stream(GST_APP_SRC(source));
        return source;
    }
    if (QUORVEL_TEST_DEVICE(device)->input) {
        GstElement* source = gst_element_factory_make("audiotestsrc", name);
        // Each new source starts silent, even if a tone was switched on before it was created. Its
        // buffers of 480 samples are 10 ms at 48 kHz.
        gst_util_set_object_arg(G_OBJECT(source), "wave", "silence");
        g_object_set(source, "is-live", TRUE, "samplesperbuffer", 480, "volume", 0.4, nullptr);
        std::lock_guard<std::mutex> guard(lock);
        sources.push_back(source);
        // The list holds no reference, so the pipeline alone decides how long the source lives;
        // this callback removes the entry before it can dangle.
        g_object_weak_ref(G_OBJECT(source), forgetSource, nullptr);
        return source;
    }
    GstElement* sink = gst_element_factory_make("appsink", name);
    // Fixed caps make whatever plays be converted upstream or fail to link, so onSample never has
    // to look at the format.
    GstCaps* caps = gst_caps_from_string("audio/x-raw,format=S16LE,rate=48000,channels=1,layout=interleaved");
    // With "sync" on, samples are handed over at their playing time, so firstLoudMs tells when a
    // sound was due to be heard and not when its buffer arrived.
    g_object_set(sink, "caps", caps, "sync", TRUE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = onSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, nullptr, nullptr);
    return sink;
}

static void quorvel_test_device_class_init(QuorvelTestDeviceClass* klass) {
    GST_DEVICE_CLASS(klass)->create_element = quorvel_test_device_create_element;
}

static void quorvel_test_device_init(QuorvelTestDevice*) {}

// Makes a device with a floating reference, which the provider takes over when the device is
// added. The flags are set after construction, before anyone can ask the device for an element.
static GstDevice* makeDevice(const char* id, const char* label, gboolean input, gboolean camera = FALSE) {
    GstCaps* caps = gst_caps_from_string(camera ? "video/x-raw" : "audio/x-raw");
    GstStructure* properties = gst_structure_new("properties", "device.id", G_TYPE_STRING, id, "device.bus_path",
                                                 G_TYPE_STRING, "quorvel-test", nullptr);
    auto* device = QUORVEL_TEST_DEVICE(g_object_new(QUORVEL_TYPE_TEST_DEVICE, "display-name", label, "device-class",
                                                    camera  ? "Video/Source"
                                                    : input ? "Audio/Source"
                                                            : "Audio/Sink",
                                                    "caps", caps, "properties", properties, nullptr));
    device->input = input;
    device->camera = camera;
    // The id alone decides this, so a test gets a failing microphone by adding one as
    // "quorvel-test-broken-1", for example.
    device->broken = g_str_has_prefix(id, QUORVEL_TEST_BROKEN_PREFIX);
    // The device keeps its own reference to the caps and its own copy of the properties.
    gst_caps_unref(caps);
    gst_structure_free(properties);
    return GST_DEVICE(device);
}

// --- the provider --------------------------------------------------------------

struct _QuorvelTestDeviceProvider {
    GstDeviceProvider parent;
};
G_DEFINE_TYPE(QuorvelTestDeviceProvider, quorvel_test_device_provider, GST_TYPE_DEVICE_PROVIDER)

static GstDeviceProvider* provider = nullptr;

// Makes new device objects at each call and lists only the three fixed devices, not microphones
// that a test added.
static GList* quorvel_test_device_provider_probe(GstDeviceProvider*) {
    GList* devices = nullptr;
    devices = g_list_append(devices, makeDevice(QUORVEL_TEST_MICROPHONE, "Test microphone", TRUE));
    devices = g_list_append(devices, makeDevice(QUORVEL_TEST_SPEAKER, "Test speaker", FALSE));
    devices = g_list_append(devices, makeDevice(QUORVEL_TEST_CAMERA, "Test camera", TRUE, TRUE));
    return devices;
}

static gboolean quorvel_test_device_provider_start(GstDeviceProvider* self) {
    // Remembered so that quorvel_test_add_microphone can announce devices while the provider runs.
    provider = self;
    GList* devices = quorvel_test_device_provider_probe(self);
    for (GList* item = devices; item; item = item->next) gst_device_provider_device_add(self, GST_DEVICE(item->data));
    // Frees the list cells only; the provider now owns the devices.
    g_list_free(devices);
    return TRUE;
}

static void quorvel_test_device_provider_stop(GstDeviceProvider* self) {
    // The comparison keeps a stopping provider from clearing a newer one that has started since.
    if (provider == self) provider = nullptr;
}

static void quorvel_test_device_provider_class_init(QuorvelTestDeviceProviderClass* klass) {
    auto* base = GST_DEVICE_PROVIDER_CLASS(klass);
    base->probe = quorvel_test_device_provider_probe;
    base->start = quorvel_test_device_provider_start;
    base->stop = quorvel_test_device_provider_stop;
    gst_device_provider_class_set_static_metadata(base, "Quorvel test devices", "Source/Sink/Audio/Video",
                                                  "A test microphone and speaker", "Quorvel");
}

static void quorvel_test_device_provider_init(QuorvelTestDeviceProvider*) {}

static gboolean plugin_init(GstPlugin* plugin) {
    return gst_device_provider_register(plugin, "quorveltestdeviceprovider", GST_RANK_PRIMARY,
                                        QUORVEL_TYPE_TEST_DEVICE_PROVIDER);
}

// GST_PLUGIN_DEFINE expands to code that needs this macro, so it has to come first.
#define PACKAGE "quorvel"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, quorveltestdevices, "The calls tests' audio devices",
                  plugin_init, "1.0", "LGPL", "quorvel", "https://quorvel.test")

// --- the tests' side -----------------------------------------------------------

extern "C" __attribute__((visibility("default"))) int64_t quorvel_test_tone(double frequency, int on) {
    std::lock_guard<std::mutex> guard(lock);
    for (GstElement* source : sources) {
        // The frequency is set before the wave, so the tone does not start at the old pitch.
        g_object_set(source, "freq", frequency, nullptr);
        gst_util_set_object_arg(G_OBJECT(source), "wave", on ? "sine" : "silence");
    }
    // Read after the last source is switched, and returned even when there is none.
    return nowMs();
}

// Copies the whole struct under the lock, so its figures belong to the same moment.
extern "C" __attribute__((visibility("default"))) void quorvel_test_hearing(QuorvelTestHearing* out) {
    std::lock_guard<std::mutex> guard(lock);
    *out = hearing;
}

extern "C" __attribute__((visibility("default"))) void quorvel_test_reset_hearing() {
    std::lock_guard<std::mutex> guard(lock);
    // The frequency and RMS then read 0 until the window now filling reaches 24000 samples.
    hearing = QuorvelTestHearing{};
}

// Does nothing unless the provider has been started and not stopped.
extern "C" __attribute__((visibility("default"))) void quorvel_test_add_microphone(const char* id, const char* label) {
    if (provider) gst_device_provider_device_add(provider, makeDevice(id, label, TRUE));
}
