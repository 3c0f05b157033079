#pragma once

#include <functional>

#include <QString>

namespace office {

// The looping player of the knock sound, made by the knock_sound module
// (data/modules/knock_sound.so), which links Qt Multimedia; the package
// opens it the first time a knock sounds.
class KnockSoundModulePlayer {
public:
    virtual ~KnockSoundModulePlayer() = default;
    // Plays the file from its start, over and over; `onFailure` gets the player's error.
    virtual void playLooping(const QString& path, std::function<void(const QString&)> onFailure) = 0;
    virtual void stop() = 0;
};

using CreateKnockSoundPlayer = KnockSoundModulePlayer*();
inline constexpr const char* kCreateKnockSoundPlayer = "quorvel_create_knock_sound_player";

}  // namespace office
