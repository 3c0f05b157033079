// The message sound module (data/modules/message_sound.so): plays the
// desktop's message sound through Qt Multimedia, which loads with this
// module the first time a message alert sounds.
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

#include "list/message_sound_entry.h"

namespace {

class MultimediaMessageSound : public conversation::MessageSoundPlayer {
public:
    MultimediaMessageSound() {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_context,
                         [this](QMediaPlayer::Error, const QString& text) {
                             if (m_onFailure) m_onFailure(text);
                         });
    }

    void play(const QString& path, std::function<void(const QString&)> onFailure) override {
        m_onFailure = std::move(onFailure);
        const QUrl source = QUrl::fromLocalFile(path);
        if (m_player.source() != source) m_player.setSource(source);
        m_player.setPosition(0);
        m_player.play();
    }

private:
    QObject m_context;
    QAudioOutput m_output;
    QMediaPlayer m_player;
    std::function<void(const QString&)> m_onFailure;
};

}  // namespace

extern "C" Q_DECL_EXPORT conversation::MessageSoundPlayer* quorvel_create_message_sound_player() {
    return new MultimediaMessageSound;
}
