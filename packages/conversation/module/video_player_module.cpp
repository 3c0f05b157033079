// The video player module (data/modules/video_player.so): plays chat videos
// through Qt Multimedia, which loads with this module the first time a video
// is played. Pictures arrive in a QVideoSink and are turned into images only
// when the views paint them.
#include <algorithm>

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QMediaTimeRange>
#include <QObject>
#include <QVideoFrame>
#include <QVideoSink>

#include "pending_load.h"
#include "video/video_media.h"

namespace {

using conversation::VideoPlayback;

// Wraps one QMediaPlayer and funnels its signals into a single callback without arguments; the
// owner then reads position, duration, loaded range and picture back through the getters. The
// result of a load travels separately, through m_load.
class MultimediaVideoPlayback : public VideoPlayback {
public:
    MultimediaVideoPlayback() {
        m_player.setAudioOutput(&m_output);
        m_player.setVideoSink(&m_sink);
        // Looks m_changed up at each signal, so setting or clearing the callback later needs no
        // reconnecting.
        const auto tell = [this] {
            if (m_changed) m_changed();
        };
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, &m_context, [this, tell](const QVideoFrame& frame) {
            // Only the frame is kept here; dropping the old image makes frame() convert the new
            // one when it is first asked for.
            m_frame = frame;
            m_image = QImage();
            tell();
        });
        QObject::connect(&m_player, &QMediaPlayer::positionChanged, &m_context, tell);
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_context, tell);
        QObject::connect(&m_player, &QMediaPlayer::bufferProgressChanged, &m_context, tell);
        QObject::connect(&m_player, &QMediaPlayer::playbackStateChanged, &m_context, tell);
        // Connected before the tell below, so for one status change the load is answered first and
        // the change is announced second.
        m_load.watch(m_player, &m_context);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_context, tell);
    }

    ~MultimediaVideoPlayback() override {
        m_changed = nullptr;
        // The signals are cut before stop(), whose state change would otherwise reach a
        // half-released object. A load still waiting is answered last, so that its caller is not
        // left hanging.
        m_player.disconnect();
        m_sink.disconnect();
        m_player.stop();
        m_load.finish(QStringLiteral("the player was released"));
    }

    void setChanged(std::function<void()> changed) override { m_changed = std::move(changed); }

    void load(const QUrl& source, std::function<void(const QString&)> done) override {
        m_load.start(std::move(done));
        m_player.setSource(source);
    }

    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void seek(qint64 ms) override { m_player.setPosition(ms); }
    qint64 position() override { return m_player.position(); }
    qint64 duration() override { return std::max<qint64>(0, m_player.duration()); }
    bool playing() override { return m_player.playbackState() == QMediaPlayer::PlayingState; }

    qint64 bufferedUntil() override {
        if (m_player.source().isLocalFile()) return duration();
        qint64 until = m_player.position();
        // Extends the end through ranges that reach it. At position 5000 with 0-8000 and
        // 12000-15000 loaded the answer is 8000, since the second range starts beyond it.
        for (const auto& interval : m_player.bufferedTimeRange().intervals())
            if (interval.start() <= until) until = std::max(until, interval.end());
        return until;
    }

    QImage frame() override {
        if (m_image.isNull() && m_frame.isValid()) m_image = m_frame.toImage();
        return m_image;
    }

private:
    QObject m_context;
    QAudioOutput m_output;
    QVideoSink m_sink;
    QMediaPlayer m_player;
    QVideoFrame m_frame;
    QImage m_image;
    std::function<void()> m_changed;
    conversation::PendingLoad m_load;
};

}  // namespace

// C linkage keeps the exported name unmangled for lookup by name. The caller owns the returned
// object.
extern "C" Q_DECL_EXPORT conversation::VideoPlayback* quorvel_create_video_playback() {
    return new MultimediaVideoPlayback;
}
