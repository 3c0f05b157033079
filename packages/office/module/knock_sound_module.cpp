// The knock sound module (data/modules/knock_sound.so): loops the office's
// knock sound through Qt Multimedia, which loads with this module at the
// first knock.
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

#include "knocks/knock_sound_entry.h"

namespace {

class MultimediaKnockSound : public office::KnockSoundModulePlayer {
public:
    MultimediaKnockSound() {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_context,
                         [this](QMediaPlayer::Error, const QString& text) {
                             // Playback errors go to the callback of the latest playLooping();
                             // before the first call there is none.
                             if (m_onFailure) m_onFailure(text);
                         });
    }

    void playLooping(const QString& path, std::function<void(const QString&)> onFailure) override {
        m_onFailure = std::move(onFailure);
        const QUrl source = QUrl::fromLocalFile(path);
        // The same file is not set again, so a repeated knock reuses the source already loaded.
        if (m_player.source() != source) m_player.setSource(source);
        m_player.setLoops(QMediaPlayer::Infinite);
        // Playing again while the sound still runs starts it over from the beginning.
        m_player.setPosition(0);
        m_player.play();
    }

    void stop() override { m_player.stop(); }

private:
    QObject m_context;
    QAudioOutput m_output;
    // Declared after the output it plays through, so it is destroyed before it.
    QMediaPlayer m_player;
    std::function<void(const QString&)> m_onFailure;
};

}  // namespace

// C linkage keeps the exported name unmangled for lookup by name. The caller owns the returned
// object.
extern "C" Q_DECL_EXPORT office::KnockSoundModulePlayer* quorvel_create_knock_sound_player() {
    return new MultimediaKnockSound;
}
