/*
 * Watches audio sources, audio sinks and video sources through one device monitor and answers
 * queries from its current devices. The list, the default lookup and the search by id each ask the
 * monitor afresh, so there is no cache to keep in step. An id handed out in the list can later be
 * given to createElement or createCamera, because find compares with the same idOf. Bus messages
 * may come in on other threads; they are posted to this object's thread, which then sends out the
 * whole list again.
 */
#include "gst/gst_media_devices.h"

#include "gst/gst_util.h"

namespace live_kit::rtc::gst {

namespace {

// "audioinput", "audiooutput" or "videoinput".
QString kindOf(GstDevice* device) {
    // The monitor's filters admit three classes, so what is neither a video nor an audio source is
    // taken as an audio sink.
    if (gst_device_has_classes(device, "Video/Source")) return QStringLiteral("videoinput");
    return gst_device_has_classes(device, "Audio/Source") ? QStringLiteral("audioinput")
                                                          : QStringLiteral("audiooutput");
}

QString audioKind(bool input) { return input ? QStringLiteral("audioinput") : QStringLiteral("audiooutput"); }

QString deviceProperty(GstDevice* device, const char* key) {
    GstStructure* properties = gst_device_get_properties(device);
    if (!properties) return {};
    QString value;
    // The string belongs to the structure and is copied before that is freed. A missing key, or
    // one whose value is not a string, gives an empty result.
    if (const gchar* text = gst_structure_get_string(properties, key)) value = QString::fromUtf8(text);
    gst_structure_free(properties);
    return value;
}

}  // namespace

GstMediaDevices::GstMediaDevices(LogFunction log) : m_log(std::move(log)) {
    m_monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(m_monitor, "Audio/Source", nullptr);
    gst_device_monitor_add_filter(m_monitor, "Audio/Sink", nullptr);
    gst_device_monitor_add_filter(m_monitor, "Video/Source", nullptr);
    GstBus* bus = gst_device_monitor_get_bus(m_monitor);
    // Installed before the monitor starts, so that changes reported from the start on reach onBus.
    gst_bus_set_sync_handler(bus, &GstMediaDevices::onBus, this, nullptr);
    gst_object_unref(bus);
    if (!gst_device_monitor_start(m_monitor)) m_log(QStringLiteral("LiveKit: the device monitor did not start"));
}

GstMediaDevices::~GstMediaDevices() {
    GstBus* bus = gst_device_monitor_get_bus(m_monitor);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_device_monitor_stop(m_monitor);
    gst_object_unref(m_monitor);
}

GstBusSyncReply GstMediaDevices::onBus(GstBus*, GstMessage* message, gpointer data) {
    auto* self = static_cast<GstMediaDevices*>(data);
    const auto type = GST_MESSAGE_TYPE(message);
    if (type == GST_MESSAGE_DEVICE_ADDED || type == GST_MESSAGE_DEVICE_REMOVED || type == GST_MESSAGE_DEVICE_CHANGED) {
        // The message serves only as a signal: the list is read when the posted work runs, so
        // several quick changes may each send the same final state.
        post(self, [self] { self->m_changes.add(self->list()); });
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

QString GstMediaDevices::idOf(GstDevice* device) {
    // The first non-empty property wins, and the order matters. A device with no device.id but a
    // node.name of "mic0" is known as "mic0"; one with none of the four goes by its display name.
    // Changing the order would change ids that callers may have kept.
    for (const char* key : {"device.id", "node.name", "device.name", "device.string"}) {
        const QString value = deviceProperty(device, key);
        if (!value.isEmpty()) return value;
    }
    return takeString(gst_device_get_display_name(device));
}

QList<MediaDevice> GstMediaDevices::list() const {
    QList<MediaDevice> devices;
    GList* all = gst_device_monitor_get_devices(m_monitor);
    for (GList* item = all; item; item = item->next) {
        auto* device = GST_DEVICE(item->data);
        MediaDevice entry;
        entry.deviceId = idOf(device);
        entry.label = takeString(gst_device_get_display_name(device));
        entry.kind = kindOf(device);
        entry.groupId = deviceProperty(device, "device.bus_path");
        devices.append(entry);
    }
    // The monitor returns a new list with a reference on each device, so both the references and
    // the list nodes are released here.
    g_list_free_full(all, gst_object_unref);
    return devices;
}

QCoro::Task<QList<MediaDevice>> GstMediaDevices::enumerate() { co_return list(); }

// Gives the first device of the wanted kind that is marked is-default, else the first of that
// kind, else nothing. With inputs A and B and only B marked, A is remembered in `first` but B is
// returned; with neither marked, A is.
std::optional<QString> GstMediaDevices::defaultOf(bool input) const {
    std::optional<QString> first;
    GList* all = gst_device_monitor_get_devices(m_monitor);
    std::optional<QString> chosen;
    for (GList* item = all; item && !chosen; item = item->next) {
        auto* device = GST_DEVICE(item->data);
        if (kindOf(device) != audioKind(input)) continue;
        if (!first) first = idOf(device);
        GstStructure* properties = gst_device_get_properties(device);
        gboolean isDefault = FALSE;
        if (properties && gst_structure_get_boolean(properties, "is-default", &isDefault) && isDefault)
            chosen = idOf(device);
        if (properties) gst_structure_free(properties);
    }
    g_list_free_full(all, gst_object_unref);
    return chosen ? chosen : first;
}

std::optional<QString> GstMediaDevices::defaultInputId() const { return defaultOf(true); }

std::optional<QString> GstMediaDevices::defaultOutputId() const { return defaultOf(false); }

GstDevice* GstMediaDevices::find(const QString& deviceId, const QString& kind) const {
    GstDevice* found = nullptr;
    GList* all = gst_device_monitor_get_devices(m_monitor);
    for (GList* item = all; item && !found; item = item->next) {
        auto* device = GST_DEVICE(item->data);
        // The extra reference keeps the device alive past the release of the list; the caller has
        // to unref it.
        if (kindOf(device) == kind && idOf(device) == deviceId) found = GST_DEVICE(gst_object_ref(device));
    }
    g_list_free_full(all, gst_object_unref);
    return found;
}

GstElement* GstMediaDevices::createElement(const QString& deviceId, bool input) const {
    QString id = deviceId;
    if (id.isEmpty()) id = defaultOf(input).value_or(QString());
    // Only an empty id goes through defaultOf. An unknown id makes find return null, and a device
    // may also fail to make an element; both end at the automatic element below.
    if (GstDevice* device = id.isEmpty() ? nullptr : find(id, audioKind(input))) {
        GstElement* element = gst_device_create_element(device, nullptr);
        gst_object_unref(device);
        if (element) return element;
    }
    return makeElement(input ? "autoaudiosrc" : "autoaudiosink");
}

GstElement* GstMediaDevices::createCamera(const QString& deviceId) const {
    // Cameras have no default lookup here: an empty id skips the search and goes straight to
    // v4l2src with its own default device.
    if (GstDevice* device = deviceId.isEmpty() ? nullptr : find(deviceId, QStringLiteral("videoinput"))) {
        GstElement* element = gst_device_create_element(device, nullptr);
        gst_object_unref(device);
        if (element) return element;
    }
    return makeElement("v4l2src");
}

}  // namespace live_kit::rtc::gst
