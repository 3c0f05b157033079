/*
 * Turns the sizes that views paint remote videos at into track settings for the server. watch
 * wraps the engine's track, and the wrapper reports each painted size to paintedSizeChanged. That
 * stores the size and restarts one timer shared by all tracks; when it runs out, sendChanges sends
 * what differs from the last settings sent.
 */
#include "session/adaptive_stream.h"

#include <QPointer>

namespace live_kit::rtc {

namespace {

// A remote video track as the views see it: the frames are the engine's
// track's; the painted size goes to the adaptive stream as well.
class WatchedVideoTrack : public IVideoTrack {
public:
    using Report = std::function<void(QSize)>;

    WatchedVideoTrack(std::shared_ptr<IVideoTrack> track, Report report)
        : m_track(std::move(track)), m_report(std::move(report)) {}

    QImage frame() const override { return m_track->frame(); }
    common::Stream<QImage> frames() override { return m_track->frames(); }
    void setPaintedSize(QSize size) override {
        m_track->setPaintedSize(size);
        m_report(size);
    }

private:
    std::shared_ptr<IVideoTrack> m_track;
    Report m_report;
};

}  // namespace

AdaptiveStream::AdaptiveStream(Send send, QObject* parent) : QObject(parent), m_send(std::move(send)) {
    m_calm.setSingleShot(true);
    m_calm.setInterval(kCalm);
    QObject::connect(&m_calm, &QTimer::timeout, this, &AdaptiveStream::sendChanges);
}

std::shared_ptr<IVideoTrack> AdaptiveStream::watch(const QString& trackSid, std::shared_ptr<IVideoTrack> track) {
    // Watching a sid again starts from a fresh entry, so its settings are sent anew.
    m_tracks.insert(trackSid, Watched{});
    m_calm.start();
    // The views may keep the track after the room let it go.
    QPointer<AdaptiveStream> self(this);
    return std::make_shared<WatchedVideoTrack>(std::move(track), [self, trackSid](QSize size) {
        if (self) self->paintedSizeChanged(trackSid, size);
    });
}

void AdaptiveStream::clear() {
    m_tracks.clear();
    m_calm.stop();
}

void AdaptiveStream::paintedSizeChanged(const QString& trackSid, QSize size) {
    auto it = m_tracks.find(trackSid);
    if (it == m_tracks.end()) return;
    // Every size that shows nothing, 0x0 or 0x90 alike, becomes the default QSize, so they compare
    // equal and do not restart the timer.
    if (!size.isValid() || size.isEmpty()) size = {};
    if (it->painted == size) return;
    it->painted = size;
    m_calm.start();
}

void AdaptiveStream::sendChanges() {
    for (auto it = m_tracks.begin(); it != m_tracks.end(); ++it) {
        Watched& watched = it.value();
        // A new track has equal default sizes in both fields; without sentOnce a video that nobody
        // paints would not be reported as disabled.
        if (watched.sentOnce && watched.sent == watched.painted) continue;
        livekit::UpdateTrackSettings settings;
        settings.add_track_sids(it.key().toStdString());
        if (watched.painted.isEmpty()) {
            settings.set_disabled(true);
            settings.set_quality(livekit::HIGH);
        } else {
            settings.set_width(uint32_t(watched.painted.width()));
            settings.set_height(uint32_t(watched.painted.height()));
        }
        watched.sentOnce = true;
        watched.sent = watched.painted;
        m_send(settings);
    }
}

}  // namespace live_kit::rtc
