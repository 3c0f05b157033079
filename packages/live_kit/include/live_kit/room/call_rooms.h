#pragma once

#include <functional>
#include <memory>

#include "live_kit/room/call_room.h"
#include "live_kit/room/desktop_capturer.h"
#include "live_kit/room/media_devices.h"

namespace live_kit {

// Where rooms and the desktop's devices come from. By default both come from
// the call media module (data/modules/call_room.so, on GStreamer), opened
// when the first room or the device list is asked for; tests install fakes.
// What is installed, and the capturer made, belong to the service locator's
// wiring: a reset locator has the module's again.
class CallRooms {
public:
    using RoomFactory = std::function<std::unique_ptr<ICallRoom>(const RoomAudioOptions& audio)>;

    // A new room, not connected. Throws RoomError (kind Media) when the media
    // module cannot be opened.
    static std::unique_ptr<ICallRoom> create(const RoomAudioOptions& audio = {});
    // The desktop's devices (one object for the process unless installed). Throws RoomError
    // (kind Media) when the media module cannot be opened.
    static std::shared_ptr<IMediaDevices> devices();
    // The desktop's screens and windows for screen sharing (one object for
    // the wiring). Throws RoomError (kind Media) when the media module
    // cannot be opened.
    static std::shared_ptr<IDesktopCapturer> desktopCapturer();

    // Replaces the media module with `factory` and `devices`; empty ones bring
    // the module back.
    static void install(RoomFactory factory, std::shared_ptr<IMediaDevices> devices);
};

}  // namespace live_kit
