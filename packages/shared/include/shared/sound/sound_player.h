#pragma once

#include <functional>
#include <memory>

#include <QString>

namespace shared {

class SoundModulePlayer;

// One sound of the program (a message alert, a knock, a ringback, a ring)
// played from a file through Qt Multimedia, which lives in the sound_player
// module (data/modules/sound_player.so) and loads with the first sound.
// A player plays one file at a time; it is used on the thread that made it.
//
//     shared::SoundPlayer ring([](const QString& error) { log(error); });
//     ring.loop(common::assetPath(QStringLiteral("sounds/ring.wav")));
//     ...
//     ring.stop();
class SoundPlayer {
public:
    using FailureCallback = std::function<void(const QString& error)>;

    explicit SoundPlayer(FailureCallback onFailure = {});
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Opens the module and makes its player, once; throws std::runtime_error
    // when the module cannot be opened. `play` and `loop` open it themselves
    // and tell such a failure to the failure callback.
    void open();
    bool isOpen() const { return m_player != nullptr; }

    // Plays the file from its start, once or over and over until stopped.
    // The media's errors (a file that is missing or cannot be read) go to the
    // failure callback.
    void play(const QString& path);
    void loop(const QString& path);
    void stop();

    // Replaces the failure callback, for the sounds that follow.
    void setOnFailure(FailureCallback onFailure);

private:
    void start(const QString& path, bool looping);

    FailureCallback m_onFailure;
    std::unique_ptr<SoundModulePlayer> m_player;
};

}  // namespace shared
