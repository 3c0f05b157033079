/*
 * Hands out the rooms, media devices and desktop capturer for calls. Rooms and devices come from
 * the installed wiring if it has them, otherwise from a library opened on demand and reached
 * through named entry functions. The module's devices last for the process, while the capturer
 * lives in the wiring state.
 */
#include "live_kit/room/call_rooms.h"

#include "common/logger.h"
#include "common/on_demand_library.h"
#include "common/service_locator.h"
#include "room/call_room_entry.h"
#include "shared/framework/translations.h"

namespace live_kit {

namespace {

// What the service locator's wiring installed in place of the module, and
// the capturer it made; a reset locator holds none.
struct Installed {
    CallRooms::RoomFactory factory;
    std::shared_ptr<IMediaDevices> devices;
    std::shared_ptr<IDesktopCapturer> capturer;
};

std::shared_ptr<Installed> installed() { return common::wiringState<Installed>(); }

common::OnDemandLibrary& mediaModule() {
    static common::OnDemandLibrary module(QStringLiteral("call_room"));  // process-wide: a library opens once a run
    return module;
}

// Looks up an entry function of the module and turns a failure to open it into a RoomError of kind
// Media, so callers handle one error type.
template <class Entry>
Entry* entry(const char* symbol) {
    try {
        return mediaModule().function<Entry>(symbol);
    } catch (const std::exception& error) {
        throw RoomError(RoomError::Kind::Media,
                        QStringLiteral("the call media module cannot be opened: ") + QString::fromUtf8(error.what()));
    }
}

void logLine(const QString& line) { common::log(line); }

}  // namespace

std::shared_ptr<IMediaDevices> CallRooms::devices() {
    if (auto devices = installed()->devices) return devices;
    // process-wide: the desktop has one set of devices, and the module's rooms hold them
    static std::shared_ptr<IMediaDevices> moduleDevices;
    // If the lookup throws, the pointer stays empty and the next call tries again.
    if (!moduleDevices) {
        auto* create = entry<CreateMediaDevicesEntry>("quorvel_create_media_devices");
        moduleDevices.reset(create(&logLine));
    }
    return moduleDevices;
}

std::unique_ptr<ICallRoom> CallRooms::create(const RoomAudioOptions& audio) {
    if (const auto factory = installed()->factory) return factory(audio);
    auto shared = devices();
    auto* create = entry<CreateCallRoomEntry>("quorvel_create_call_room");
    // The room gets a bare pointer to the devices; for the module's own, the static in devices()
    // keeps them alive.
    return std::unique_ptr<ICallRoom>(create(audio, shared.get(), &logLine));
}

std::shared_ptr<IDesktopCapturer> CallRooms::desktopCapturer() {
    const auto slot = installed();
    if (!slot->capturer) {
        auto* create = entry<CreateDesktopCapturerEntry>("quorvel_create_desktop_capturer");
        // The screen name is translated once, when the capturer is made, and later calls return
        // the same object.
        slot->capturer.reset(create(shared::tr(QStringLiteral("call_share_portal_screen"))));
    }
    return slot->capturer;
}

void CallRooms::install(RoomFactory factory, std::shared_ptr<IMediaDevices> devices) {
    const auto slot = installed();
    slot->factory = std::move(factory);
    slot->devices = std::move(devices);
}

}  // namespace live_kit
