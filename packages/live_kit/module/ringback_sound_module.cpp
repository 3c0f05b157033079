// The ringback module (data/modules/ringback_sound.so): loops the ringback
// tone through Qt Multimedia, which loads with this module at the first call
// that rings back.
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include "calls/ringback_sound_entry.h"

namespace {

class MultimediaRingback : public live_kit::RingbackSoundModulePlayer {
public:
    MultimediaRingback() { m_player.setAudioOutput(&m_output); }

    void playLooping(const QString& path) override {
        const QUrl source = QUrl::fromLocalFile(path);
        if (m_player.source() != source) m_player.setSource(source);
        m_player.setLoops(QMediaPlayer::Infinite);
        m_player.setPosition(0);
        m_player.play();
    }
    void stop() override { m_player.stop(); }

private:
    QAudioOutput m_output;
    QMediaPlayer m_player;
};

}  // namespace

extern "C" Q_DECL_EXPORT live_kit::RingbackSoundModulePlayer* quorvel_create_ringback_sound_player() {
    return new MultimediaRingback;
}
