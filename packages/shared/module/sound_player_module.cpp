// The sound module (data/modules/sound_player.so): plays the program's sounds
// through Qt Multimedia, which loads with this module at the first sound.
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

#include "sound/sound_player_entry.h"

namespace {

class MultimediaSound : public shared::SoundModulePlayer {
public:
    MultimediaSound() {
        m_player.setAudioOutput(&m_output);
        // The class is not a QObject, so m_context stands in as the receiver and the connection
        // ends with it.
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_context,
                         [this](QMediaPlayer::Error, const QString& text) {
                             if (m_onFailure) m_onFailure(text);
                         });
    }

    void play(const QString& path, bool looping, std::function<void(const QString&)> onFailure) override {
        // Replaced before the source changes, so an error in opening the new file reaches the new
        // caller.
        m_onFailure = std::move(onFailure);
        const QUrl source = QUrl::fromLocalFile(path);
        // A repeat of the same path keeps the media already set, so the rewind below is what makes
        // it start from the beginning.
        if (m_player.source() != source) m_player.setSource(source);
        m_player.setLoops(looping ? QMediaPlayer::Infinite : QMediaPlayer::Once);
        m_player.setPosition(0);
        m_player.play();
    }

    void stop() override { m_player.stop(); }

private:
    QObject m_context;
    QAudioOutput m_output;
    QMediaPlayer m_player;
    std::function<void(const QString&)> m_onFailure;
};

}  // namespace

// Nothing here keeps the pointer; the caller owns the new player.
extern "C" Q_DECL_EXPORT shared::SoundModulePlayer* quorvel_create_sound_player() { return new MultimediaSound; }
