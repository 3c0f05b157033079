// The call media module (data/modules/call_room.so): the LiveKit room client,
// its signalling (Qt WebSockets, protobuf) and its media (GStreamer's
// webrtcbin), which load with this module when the first room is made.
#include <QGuiApplication>

#include "desktop/portal_desktop_capturer.h"
#include "desktop/x11_desktop_capturer.h"
#include "gst/gst_media_devices.h"
#include "gst/gst_media_engine.h"
#include "gst/gst_util.h"
#include "room/call_room_entry.h"
#include "session/rtc_room.h"

using namespace live_kit;

namespace {

std::function<void(const QString&)> logger(RoomLogFunction* log) {
    return [log](const QString& line) {
        if (log) log(line);
    };
}

void start() {
    QString error;
    if (!rtc::gst::ensureInitialised(&error))
        throw RoomError(RoomError::Kind::Media, QStringLiteral("GStreamer does not start: ") + error);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) IMediaDevices* quorvel_create_media_devices(RoomLogFunction* log) {
    start();
    return new rtc::gst::GstMediaDevices(logger(log));
}

extern "C" __attribute__((visibility("default"))) ICallRoom* quorvel_create_call_room(const RoomAudioOptions& audio,
                                                                                      IMediaDevices* devices,
                                                                                      RoomLogFunction* log) {
    start();
    auto* gstDevices = dynamic_cast<rtc::gst::GstMediaDevices*>(devices);
    if (!gstDevices) throw RoomError(RoomError::Kind::Media, QStringLiteral("the devices are not the module's own"));
    auto engine = std::make_unique<rtc::gst::GstMediaEngine>(gstDevices, audio, logger(log));
    return new rtc::RtcRoom(std::move(engine), audio, logger(log));
}

extern "C" __attribute__((visibility("default"))) IDesktopCapturer* quorvel_create_desktop_capturer(
    const QString& screenName) {
    // Only X11 lists its screens and windows to anyone who asks; on Wayland
    // the desktop portal offers one screen through its own picker. Any other
    // platform (offscreen beside an X server, as the tests run) reads X11.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return new rtc::PortalDesktopCapturer(screenName);
    return new rtc::X11DesktopCapturer();
}
