#pragma once

#include <functional>

#include <QMediaPlayer>
#include <QString>

namespace conversation {

// The answer to one load of a media player: an empty text once the media
// can play, else the reason it cannot. Told at most once per load.
class PendingLoad {
public:
    void start(std::function<void(const QString&)> done) { m_done = std::move(done); }

    void finish(const QString& error) {
        if (!m_done) return;
        auto done = std::move(m_done);
        m_done = nullptr;
        done(error);
    }

    // Finishes by the player's new status: loaded, or media it cannot read.
    void follow(const QMediaPlayer& player, QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
            finish(QString());
        else if (status == QMediaPlayer::InvalidMedia)
            finish(player.errorString().isEmpty() ? QStringLiteral("invalid media") : player.errorString());
    }

    // Follows the player's status and errors for as long as `context` lives.
    void watch(const QMediaPlayer& player, QObject* context) {
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, context,
                         [this, &player](QMediaPlayer::MediaStatus status) { follow(player, status); });
        QObject::connect(&player, &QMediaPlayer::errorOccurred, context,
                         [this](QMediaPlayer::Error, const QString& text) { finish(text); });
    }

private:
    std::function<void(const QString&)> m_done;
};

}  // namespace conversation
