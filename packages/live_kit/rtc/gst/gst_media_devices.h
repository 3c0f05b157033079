#pragma once

#include <functional>

#include <gst/gst.h>
#include <QObject>

#include "live_kit/room/media_devices.h"

namespace live_kit::rtc::gst {

// The desktop's audio devices from GStreamer's device monitor (PulseAudio,
// PipeWire, ALSA, or whatever provider is registered), with a change stream
// fed by the monitor's bus. It also makes the capture and playback elements
// of a device for the rooms.
class GstMediaDevices : public QObject, public IMediaDevices {
    Q_OBJECT
public:
    using LogFunction = std::function<void(const QString& line)>;
    explicit GstMediaDevices(LogFunction log);
    ~GstMediaDevices() override;

    QCoro::Task<QList<MediaDevice>> enumerate() override;
    common::Stream<QList<MediaDevice>> changes() override { return m_changes.stream(); }
    std::optional<QString> defaultInputId() const override;
    std::optional<QString> defaultOutputId() const override;

    // The device list now, without waiting.
    QList<MediaDevice> list() const;
    // A new source (input) or sink (output) element for the device with
    // `deviceId`; the system's default device when the id is empty or
    // unknown. Floating reference.
    GstElement* createElement(const QString& deviceId, bool input) const;
    // A new source element for the camera with `deviceId` (the first V4L2
    // camera when the id is empty or unknown). Floating reference.
    GstElement* createCamera(const QString& deviceId) const;

    // The id a GStreamer device is known by here.
    static QString idOf(GstDevice* device);

private:
    std::optional<QString> defaultOf(bool input) const;
    GstDevice* find(const QString& deviceId, const QString& kind) const;
    static GstBusSyncReply onBus(GstBus* bus, GstMessage* message, gpointer self);

    LogFunction m_log;
    GstDeviceMonitor* m_monitor = nullptr;
    common::StreamController<QList<MediaDevice>> m_changes;
};

}  // namespace live_kit::rtc::gst
