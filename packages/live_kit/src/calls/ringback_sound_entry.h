#pragma once

#include <QString>

namespace live_kit {

// The looping player of the ringback, made by the ringback_sound module
// (data/modules/ringback_sound.so), which links Qt Multimedia; the package
// opens it the first time a call rings back.
class RingbackSoundModulePlayer {
public:
    virtual ~RingbackSoundModulePlayer() = default;
    virtual void playLooping(const QString& path) = 0;
    virtual void stop() = 0;
};

using CreateRingbackSoundPlayer = RingbackSoundModulePlayer*();
inline constexpr const char* kCreateRingbackSoundPlayer = "quorvel_create_ringback_sound_player";

}  // namespace live_kit
