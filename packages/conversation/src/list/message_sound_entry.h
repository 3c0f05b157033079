#pragma once

#include <functional>

#include <QString>

namespace conversation {

// The player of the message sound, made by the message_sound module
// (data/modules/message_sound.so), which links Qt Multimedia; the package
// opens it the first time a sound plays.
class MessageSoundPlayer {
public:
    virtual ~MessageSoundPlayer() = default;
    // Plays the file from its start; `onFailure` gets the player's error.
    virtual void play(const QString& path, std::function<void(const QString&)> onFailure) = 0;
};

using CreateMessageSoundPlayer = MessageSoundPlayer*();
inline constexpr const char* kCreateMessageSoundPlayer = "quorvel_create_message_sound_player";

}  // namespace conversation
