#pragma once

#include <functional>

#include <QString>

namespace shared {

// The player that the sound_player module (data/modules/sound_player.so),
// which links Qt Multimedia, makes for each SoundPlayer.
class SoundModulePlayer {
public:
    virtual ~SoundModulePlayer() = default;
    // Plays the file from its start, once or in a loop; `onFailure` gets the
    // media's errors.
    virtual void play(const QString& path, bool looping, std::function<void(const QString&)> onFailure) = 0;
    virtual void stop() = 0;
};

using CreateSoundModulePlayer = SoundModulePlayer*();
inline constexpr const char* kCreateSoundModulePlayer = "quorvel_create_sound_player";

}  // namespace shared
