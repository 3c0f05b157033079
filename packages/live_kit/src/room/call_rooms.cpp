#include "live_kit/room/call_rooms.h"

#include "common/logger.h"
#include "common/on_demand_library.h"
#include "room/call_room_entry.h"
#include "shared/framework/translations.h"

namespace live_kit {

namespace {

struct Installed {
    CallRooms::RoomFactory factory;
    std::shared_ptr<IMediaDevices> devices;
};

Installed& installed() {
    static Installed slot;
    return slot;
}

common::OnDemandLibrary& mediaModule() {
    static common::OnDemandLibrary module(QStringLiteral("call_room"));
    return module;
}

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
    auto& slot = installed();
    if (!slot.devices) {
        auto* create = entry<CreateMediaDevicesEntry>("quorvel_create_media_devices");
        slot.devices.reset(create(&logLine));
    }
    return slot.devices;
}

std::unique_ptr<ICallRoom> CallRooms::create(const RoomAudioOptions& audio) {
    if (installed().factory) return installed().factory(audio);
    auto shared = devices();
    auto* create = entry<CreateCallRoomEntry>("quorvel_create_call_room");
    return std::unique_ptr<ICallRoom>(create(audio, shared.get(), &logLine));
}

std::shared_ptr<IDesktopCapturer> CallRooms::desktopCapturer() {
    static std::shared_ptr<IDesktopCapturer> capturer;
    if (!capturer) {
        auto* create = entry<CreateDesktopCapturerEntry>("quorvel_create_desktop_capturer");
        capturer.reset(create(shared::tr(QStringLiteral("call_share_portal_screen"))));
    }
    return capturer;
}

void CallRooms::install(RoomFactory factory, std::shared_ptr<IMediaDevices> devices) {
    installed() = {std::move(factory), std::move(devices)};
}

}  // namespace live_kit
