#pragma once

#include <QString>

#include "live_kit/room/call_room.h"
#include "live_kit/room/desktop_capturer.h"
#include "live_kit/room/media_devices.h"

// The entries of the call media module (data/modules/call_room.so). Both
// objects belong to the caller; the room uses `devices` to find the devices
// it captures from and plays to, which must outlive it. `log` writes one line
// of the program's log.
namespace live_kit {

using RoomLogFunction = void(const QString& line);
using CreateMediaDevicesEntry = IMediaDevices*(RoomLogFunction* log);
using CreateCallRoomEntry = ICallRoom*(const RoomAudioOptions& audio, IMediaDevices* devices, RoomLogFunction* log);
// `screenName`: what a desktop that lists no screens of its own calls the
// one it offers (the portal's, whose picker chooses).
using CreateDesktopCapturerEntry = IDesktopCapturer*(const QString& screenName);

}  // namespace live_kit
